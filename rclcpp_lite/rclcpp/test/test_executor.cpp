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
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "geometry_msgs/msg/twist.hpp"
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

  /// A guard for tests that stop themselves: shuts the context down if it is still up after
  /// `limit`, and ends as soon as it is down.
  void give_up_after(std::chrono::milliseconds limit)
  {
    stopper_ = std::thread(
      [this, limit]() {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (rclcpp::ok(context_) && std::chrono::steady_clock::now() < deadline) {
          std::this_thread::sleep_for(10ms);
        }
        context_->shutdown("gave up");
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

TEST_F(Spin, TimerResetFromAnotherThreadWakesTheWaitingSpin)
{
  // A canceled timer leaves spin nothing to wait for, so only the reset can end the wait.
  auto node = make_node("reset");
  std::atomic<std::chrono::steady_clock::time_point::rep> fired_at{0};
  auto timer = node->create_wall_timer(
    200ms, [&]() {
      fired_at = std::chrono::steady_clock::now().time_since_epoch().count();
      context_->shutdown("fired");
    });
  timer->cancel();
  std::chrono::steady_clock::time_point reset_at;
  std::thread resetter(
    [&]() {
      std::this_thread::sleep_for(100ms);
      reset_at = std::chrono::steady_clock::now();
      timer->reset();
    });
  give_up_after(5s);
  rclcpp::spin(node);
  resetter.join();
  join_stopper();
  ASSERT_NE(fired_at.load(), 0) << "the reset timer never fired";
  const auto fired = std::chrono::steady_clock::time_point(
    std::chrono::steady_clock::duration(fired_at.load()));
  // One period after the reset, not after the timer was made.
  EXPECT_GE(fired - reset_at, 195ms);
}

TEST_F(Spin, GroupNotAddedWithItsNodeIsLeftToItsOwnExecutor)
{
  auto node = make_node("grouped");
  auto group = node->create_callback_group(rclcpp::CallbackGroupType::MutuallyExclusive, false);
  std::atomic_int group_ticks{0};
  std::atomic_int group_messages{0};
  auto group_timer = node->create_wall_timer(10ms, [&]() {++group_ticks;}, group);
  rclcpp::SubscriptionOptions options;
  options.callback_group = group;
  auto subscription = node->create_subscription<geometry_msgs::msg::Twist>(
    "/grouped", 10, [&](geometry_msgs::msg::Twist::ConstSharedPtr) {++group_messages;}, options);
  auto publisher = node->create_publisher<geometry_msgs::msg::Twist>("/grouped", 10);
  int ticks = 0;
  auto timer = node->create_wall_timer(
    20ms, [&]() {
      publisher->publish(geometry_msgs::msg::Twist());
      if (++ticks == 15) {
        context_->shutdown("enough");
      }
    });

  rclcpp::spin(node);
  EXPECT_EQ(ticks, 15);
  EXPECT_EQ(group_ticks.load(), 0);
  EXPECT_EQ(group_messages.load(), 0);
}

TEST_F(Spin, GroupAddedOnItsOwnIsServed)
{
  auto node = make_node("own_group");
  auto group = node->create_callback_group(rclcpp::CallbackGroupType::Reentrant, false);
  std::atomic_int group_messages{0};
  rclcpp::SubscriptionOptions subscription_options;
  subscription_options.callback_group = group;
  auto subscription = node->create_subscription<geometry_msgs::msg::Twist>(
    "/own_group", 10,
    [&](geometry_msgs::msg::Twist::ConstSharedPtr) {
      if (++group_messages == 3) {
        context_->shutdown("enough");
      }
    },
    subscription_options);
  auto publisher = node->create_publisher<geometry_msgs::msg::Twist>("/own_group", 10);
  auto group_timer = node->create_wall_timer(
    20ms, [&]() {publisher->publish(geometry_msgs::msg::Twist());}, group);
  auto other_group = make_node("other")->create_callback_group(
    rclcpp::CallbackGroupType::MutuallyExclusive);
  EXPECT_THROW(node->create_wall_timer(1s, []() {}, other_group), std::runtime_error);

  rclcpp::ExecutorOptions executor_options;
  executor_options.context = context_;
  rclcpp::executors::SingleThreadedExecutor executor(executor_options);
  executor.add_callback_group(group, node->get_node_base_interface());
  EXPECT_THROW(
    executor.add_callback_group(group, node->get_node_base_interface()), std::runtime_error);
  give_up_after(10s);
  executor.spin();
  join_stopper();
  EXPECT_EQ(group_messages.load(), 3);
}

TEST_F(Spin, NodesComeAndGoWhileAnotherThreadSpins)
{
  rclcpp::ExecutorOptions executor_options;
  executor_options.context = context_;
  rclcpp::executors::SingleThreadedExecutor executor(executor_options);
  std::thread spinner([&]() {executor.spin();});
  int served = 0;
  for (int round = 0; round < 30; ++round) {
    auto node = make_node("visitor");
    // Shared, not on this stack: a wake already under way may run the timer once more after
    // remove_node has returned, as in rclcpp.
    auto ran = std::make_shared<std::atomic_bool>(false);
    auto timer = node->create_wall_timer(1ms, [ran]() {*ran = true;});
    executor.add_node(node);
    for (int i = 0; i < 500 && !*ran; ++i) {
      std::this_thread::sleep_for(10ms);
    }
    served += *ran ? 1 : 0;
    executor.remove_node(node);
  }
  executor.cancel();
  spinner.join();
  EXPECT_EQ(served, 30);
}

TEST_F(Spin, OneWakeRunsMessagesInSubscriptionOrder)
{
  auto node = make_node("ordered");
  std::vector<char> order;
  auto first = node->create_subscription<geometry_msgs::msg::Twist>(
    "/first", 10, [&](geometry_msgs::msg::Twist::ConstSharedPtr) {order.push_back('1');});
  auto second = node->create_subscription<geometry_msgs::msg::Twist>(
    "/second", 10, [&](geometry_msgs::msg::Twist::ConstSharedPtr) {order.push_back('2');});
  auto third = node->create_subscription<geometry_msgs::msg::Twist>(
    "/third", 10, [&](geometry_msgs::msg::Twist::ConstSharedPtr) {order.push_back('3');});
  auto to_first = node->create_publisher<geometry_msgs::msg::Twist>("/first", 10);
  auto to_second = node->create_publisher<geometry_msgs::msg::Twist>("/second", 10);
  auto to_third = node->create_publisher<geometry_msgs::msg::Twist>("/third", 10);

  rclcpp::ExecutorOptions executor_options;
  executor_options.context = context_;
  rclcpp::executors::SingleThreadedExecutor executor(executor_options);
  executor.add_node(node);
  executor.spin_some();
  // Written last to first, so that all three wait when the executor next looks.
  to_third->publish(geometry_msgs::msg::Twist());
  to_second->publish(geometry_msgs::msg::Twist());
  to_first->publish(geometry_msgs::msg::Twist());
  std::this_thread::sleep_for(200ms);
  executor.spin_some();
  EXPECT_EQ(std::string(order.begin(), order.end()), "123");
}

// One spin takes every message already waiting, and fills a message again only when its
// callback did not keep it: kept messages stay as they were delivered.
TEST_F(Spin, WaitingMessagesAreTakenTogetherAndKeptOnesAreNeverRefilled)
{
  auto node = make_node("reuser");
  std::vector<const void *> passed;
  auto borrowing = node->create_subscription<geometry_msgs::msg::Twist>(
    "/borrowed", 10, [&](const geometry_msgs::msg::Twist & message) {passed.push_back(&message);});
  std::vector<geometry_msgs::msg::Twist::ConstSharedPtr> kept;
  auto keeping = node->create_subscription<geometry_msgs::msg::Twist>(
    "/kept", 10, [&](geometry_msgs::msg::Twist::ConstSharedPtr message) {kept.push_back(message);});
  auto to_borrowing = node->create_publisher<geometry_msgs::msg::Twist>("/borrowed", 10);
  auto to_keeping = node->create_publisher<geometry_msgs::msg::Twist>("/kept", 10);

  rclcpp::ExecutorOptions executor_options;
  executor_options.context = context_;
  rclcpp::executors::SingleThreadedExecutor executor(executor_options);
  executor.add_node(node);
  executor.spin_some();
  constexpr int kMessages = 5;
  geometry_msgs::msg::Twist message;
  for (int i = 0; i < kMessages; ++i) {
    message.angular.z = i;
    to_borrowing->publish(message);
    to_keeping->publish(message);
  }
  std::this_thread::sleep_for(200ms);
  executor.spin_some();

  ASSERT_EQ(passed.size(), static_cast<size_t>(kMessages));
  for (const void * address : passed) {
    EXPECT_EQ(address, passed.front());
  }
  ASSERT_EQ(kept.size(), static_cast<size_t>(kMessages));
  for (int i = 0; i < kMessages; ++i) {
    EXPECT_EQ(kept[static_cast<size_t>(i)]->angular.z, i);
  }
}

// Nothing but messages can end this spin's waits: no timer is due. A backlog larger than one
// round takes must be served to its end with nothing more arriving, and a message that comes
// once the spin sleeps must wake it.
TEST_F(Spin, BacklogIsServedToItsEndAndALaterMessageWakesTheSleepingSpin)
{
  constexpr int kBacklog = 600;
  auto node = make_node("backlog");
  auto publisher = node->create_publisher<geometry_msgs::msg::Twist>("/backlog", kBacklog);
  std::atomic_int received{0};
  std::thread late_writer;
  auto subscription = node->create_subscription<geometry_msgs::msg::Twist>(
    "/backlog", kBacklog, [&](const geometry_msgs::msg::Twist &) {
      const int count = ++received;
      if (count == kBacklog) {
        late_writer = std::thread(
          [&]() {
            std::this_thread::sleep_for(300ms);
            publisher->publish(geometry_msgs::msg::Twist());
          });
      } else if (count == kBacklog + 1) {
        context_->shutdown("done");
      }
    });
  for (int i = 0; i < kBacklog; ++i) {
    publisher->publish(geometry_msgs::msg::Twist());
  }
  give_up_after(30s);
  rclcpp::spin(node);
  join_stopper();
  if (late_writer.joinable()) {
    late_writer.join();
  }
  EXPECT_EQ(received.load(), kBacklog + 1);
}

// A callback that throws leaves spin_some or spin_once through the exception, and the next call
// serves the node again.
TEST_F(Spin, ACallbackThatThrowsLeavesTheExecutorUsable)
{
  const std::vector<std::pair<const char *, std::function<void(
      rclcpp::executors::SingleThreadedExecutor &)>>> spins = {
    {"spin_some", [](rclcpp::executors::SingleThreadedExecutor & executor) {
        executor.spin_some();
      }},
    {"spin_once", [](rclcpp::executors::SingleThreadedExecutor & executor) {
        executor.spin_once(1s);
      }},
  };
  for (const auto & spin : spins) {
    SCOPED_TRACE(spin.first);
    auto node = make_node("thrower");
    int calls = 0;
    auto timer = node->create_wall_timer(
      1ms, [&calls]() {
        if (++calls == 1) {
          throw std::runtime_error("from the callback");
        }
      });
    rclcpp::ExecutorOptions options;
    options.context = context_;
    rclcpp::executors::SingleThreadedExecutor executor(options);
    executor.add_node(node);
    std::this_thread::sleep_for(5ms);
    EXPECT_THROW(spin.second(executor), std::runtime_error);
    EXPECT_EQ(calls, 1);
    for (int i = 0; i < 1000 && calls < 2; ++i) {
      std::this_thread::sleep_for(2ms);
      ASSERT_NO_THROW(spin.second(executor));
    }
    EXPECT_EQ(calls, 2);
  }
}

// With no node there is nothing to wait on in the middleware; the timeout still holds.
TEST_F(Spin, ATimeoutHoldsWithNoNode)
{
  rclcpp::ExecutorOptions options;
  options.context = context_;
  rclcpp::executors::SingleThreadedExecutor executor(options);
  std::promise<void> never;
  std::atomic_bool returned{false};
  std::atomic<rclcpp::FutureReturnCode> code{rclcpp::FutureReturnCode::SUCCESS};
  std::thread spinner(
    [&]() {
      executor.spin_once(100ms);
      code = executor.spin_until_future_complete(never.get_future().share(), 100ms);
      returned = true;
    });
  for (int i = 0; i < 1000 && !returned; ++i) {
    std::this_thread::sleep_for(10ms);
  }
  const bool returned_by_itself = returned;
  // Frees the spinner if it hangs, so that the test can end: each cancel ends one of its calls.
  while (!returned) {
    executor.cancel();
    std::this_thread::sleep_for(10ms);
  }
  spinner.join();
  EXPECT_TRUE(returned_by_itself);
  EXPECT_EQ(code.load(), rclcpp::FutureReturnCode::TIMEOUT);
}

// One executor serves nodes of two contexts, each with a participant of its own.
TEST_F(Spin, OneExecutorServesNodesOfTwoContexts)
{
  const char * argv[] = {"test_executor"};
  rclcpp::InitOptions init_options;
  init_options.set_domain_id(62);
  auto other_context = std::make_shared<rclcpp::Context>();
  other_context->init(1, argv, init_options);
  auto talker = make_node("talker");
  auto listener = std::make_shared<rclcpp::Node>(
    "listener", rclcpp::NodeOptions().context(other_context));
  auto publisher = talker->create_publisher<geometry_msgs::msg::Twist>("/two_contexts", 10);
  std::atomic_int heard_by_talker{0};
  std::atomic_int heard_by_listener{0};
  auto own = talker->create_subscription<geometry_msgs::msg::Twist>(
    "/two_contexts", 10, [&](const geometry_msgs::msg::Twist &) {++heard_by_talker;});
  auto other = listener->create_subscription<geometry_msgs::msg::Twist>(
    "/two_contexts", 10, [&](const geometry_msgs::msg::Twist &) {++heard_by_listener;});

  rclcpp::ExecutorOptions options;
  options.context = context_;
  rclcpp::executors::SingleThreadedExecutor executor(options);
  executor.add_node(talker);
  executor.add_node(listener);
  for (int i = 0; i < 500 && (heard_by_talker == 0 || heard_by_listener == 0); ++i) {
    publisher->publish(geometry_msgs::msg::Twist());
    executor.spin_some();
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_GT(heard_by_talker.load(), 0);
  EXPECT_GT(heard_by_listener.load(), 0);
  executor.remove_node(listener);
  other.reset();
  listener.reset();
  other_context->shutdown("test done");
}

}  // namespace
