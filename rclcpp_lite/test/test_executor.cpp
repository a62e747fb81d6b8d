// Copyright 2026 The base_exercise authors
//
// Licensed under the Apache License, Version 2.0 (the "License");
// you may not use this file except in compliance with the License.
// You may obtain a copy of the License at
//
//     http://www.apache.org/licenses/LICENSE-2.0
//
// Unless required by applicable law or agreed to in writing, software
// distributed under the License is distributed on an "AS IS" BASIS,
// WITHOUT WARRANTIES OR CONDITIONS OF ANY KIND, either express or implied.
// See the License for the specific language governing permissions and
// limitations under the License.

// How spin serves a node: timers on time, entities added while it waits, and an orderly stop
// when the context is shut down from another thread.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "rclcpp/rclcpp.hpp"

namespace
{

using namespace std::chrono_literals;

/// A context of its own on a domain of its own, held to loopback.
class Spin : public ::testing::Test
{
protected:
  void SetUp() override
  {
    setenv("ROS_LOCALHOST_ONLY", "1", 1);
    unsetenv("CYCLONEDDS_URI");
    const char * argv[] = {"test_executor"};
    rclcpp::InitOptions options;
    options.set_domain_id(62);
    context_ = std::make_shared<rclcpp::Context>();
    context_->init(1, argv, options);
  }

  void TearDown() override
  {
    context_->shutdown("test done");
  }

  rclcpp::Node::SharedPtr make_node(const char * name)
  {
    return std::make_shared<rclcpp::Node>(name, rclcpp::NodeOptions().context(context_));
  }

  void shut_down_after(std::chrono::milliseconds delay)
  {
    stopper_ = std::thread(
      [this, delay]() {
        std::this_thread::sleep_for(delay);
        context_->shutdown("stop");
      });
  }

  void join_stopper()
  {
    if (stopper_.joinable()) {
      stopper_.join();
    }
  }

  rclcpp::Context::SharedPtr context_;
  std::thread stopper_;
};

TEST_F(Spin, ShutdownFromAnotherThreadLetsTheRunningCallbackFinish)
{
  auto node = make_node("slow");
  std::atomic_int started{0};
  std::atomic_int finished{0};
  auto timer = node->create_wall_timer(
    50ms, [&]() {
      ++started;
      std::this_thread::sleep_for(300ms);
      ++finished;
    });
  shut_down_after(100ms);
  rclcpp::spin(node);
  join_stopper();
  EXPECT_EQ(started.load(), 1);
  EXPECT_EQ(finished.load(), 1);
  EXPECT_FALSE(rclcpp::ok(context_));
}

TEST_F(Spin, TimerMadeFromAnotherThreadWakesTheWaitingSpin)
{
  // Nothing else would end the wait: the node has no other entity.
  auto node = make_node("late_timer");
  rclcpp::TimerBase::SharedPtr late_timer;
  std::atomic_bool late_ran{false};
  std::thread maker(
    [&]() {
      std::this_thread::sleep_for(100ms);
      late_timer = node->create_wall_timer(20ms, [&]() {late_ran = true;});
      for (int i = 0; i < 500 && !late_ran; ++i) {
        std::this_thread::sleep_for(10ms);
      }
      context_->shutdown("done");
    });
  rclcpp::spin(node);
  maker.join();
  EXPECT_TRUE(late_ran.load());
}

TEST_F(Spin, PeriodicTimerKeepsItsGrid)
{
  auto node = make_node("grid");
  std::vector<std::chrono::steady_clock::time_point> ticks;
  const auto created = std::chrono::steady_clock::now();
  auto timer = node->create_wall_timer(
    100ms, [&]() {
      ticks.push_back(std::chrono::steady_clock::now());
      if (ticks.size() == 5) {
        context_->shutdown("enough");
      }
    });
  rclcpp::spin(node);
  ASSERT_EQ(ticks.size(), 5u);
  // Loose bounds: the schedule is anchored on creation and does not drift with each call.
  const auto first = std::chrono::duration_cast<std::chrono::milliseconds>(ticks[0] - created);
  const auto fifth = std::chrono::duration_cast<std::chrono::milliseconds>(ticks[4] - created);
  EXPECT_GE(first.count(), 100);
  EXPECT_LT(first.count(), 400);
  EXPECT_GE(fifth.count(), 500);
  EXPECT_LT(fifth.count(), 800);
}

TEST_F(Spin, SpinningANodeTwiceAtOnceIsRefused)
{
  auto node = make_node("twice");
  rclcpp::executors::SingleThreadedExecutor executor(
    [this]() {
      rclcpp::ExecutorOptions options;
      options.context = context_;
      return options;
    }());
  executor.add_node(node);
  EXPECT_THROW(rclcpp::spin(node), std::runtime_error);
}

}  // namespace
