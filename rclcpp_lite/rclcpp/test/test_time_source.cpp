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


// A node's clock: the system time by default, and /clock's time while use_sim_time is true,
// whether it is set at start-up or at run time.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "rcl_interfaces/msg/parameter_event.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rosgraph_msgs/msg/clock.hpp"

namespace
{

using namespace std::chrono_literals;

constexpr size_t kDomainId = 73;

class TimeSourceTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    rclcpp::InitOptions init_options;
    init_options.set_domain_id(kDomainId);
    context_ = std::make_shared<rclcpp::Context>();
    const char * argv[] = {"test_time_source"};
    context_->init(1, argv, init_options);
    clock_node_ = std::make_shared<rclcpp::Node>(
      "clock_source", rclcpp::NodeOptions().context(context_));
    clock_publisher_ =
      clock_node_->create_publisher<rosgraph_msgs::msg::Clock>("/clock", rclcpp::ClockQoS());
  }

  void TearDown() override {context_->shutdown("test over");}

  rclcpp::Node::SharedPtr make_node(bool use_sim_time)
  {
    return std::make_shared<rclcpp::Node>(
      "timed", rclcpp::NodeOptions().context(context_).append_parameter_override(
        "use_sim_time", use_sim_time));
  }

  // Publishes /clock at `seconds` until the node reads it, spinning the node meanwhile.
  bool node_reaches(const rclcpp::Node::SharedPtr & node, int32_t seconds)
  {
    rosgraph_msgs::msg::Clock message;
    message.clock.sec = seconds;
    rclcpp::ExecutorOptions options;
    options.context = context_;
    rclcpp::executors::SingleThreadedExecutor executor(options);
    executor.add_node(node);
    const auto give_up = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < give_up) {
      clock_publisher_->publish(message);
      executor.spin_once(20ms);
      if (node->now().nanoseconds() == int64_t{seconds} *1000000000) {
        return true;
      }
    }
    return false;
  }

  static int64_t system_now()
  {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::system_clock::now().time_since_epoch()).count();
  }

  rclcpp::Context::SharedPtr context_;
  rclcpp::Node::SharedPtr clock_node_;
  rclcpp::Publisher<rosgraph_msgs::msg::Clock>::SharedPtr clock_publisher_;
};

TEST_F(TimeSourceTest, ReadsTheSystemTimeByDefault)
{
  auto node = make_node(false);
  EXPECT_EQ(node->get_clock()->get_clock_type(), RCL_ROS_TIME);
  EXPECT_FALSE(node->get_clock()->ros_time_is_active());
  const int64_t before = system_now();
  const int64_t now = node->now().nanoseconds();
  EXPECT_GE(now, before);
  EXPECT_LE(now, system_now());
  EXPECT_EQ(node->count_subscribers("/clock"), 0u);
}

TEST_F(TimeSourceTest, FollowsClockWhenUseSimTimeIsSetAtStartUp)
{
  auto node = make_node(true);
  EXPECT_TRUE(node->get_clock()->ros_time_is_active());
  EXPECT_EQ(node->now().nanoseconds(), 0);  // no /clock heard yet
  ASSERT_TRUE(node_reaches(node, 42));
  ASSERT_TRUE(node_reaches(node, 43));
}

TEST_F(TimeSourceTest, FollowsUseSimTimeSetAtRunTime)
{
  auto node = make_node(false);
  ASSERT_TRUE(node->set_parameter(rclcpp::Parameter("use_sim_time", true)).successful);
  // The change reaches the time source through /parameter_events, in the node's executor.
  ASSERT_TRUE(node_reaches(node, 7));

  // The parameter events of a node with simulated time carry that time.
  rcl_interfaces::msg::ParameterEvent seen;
  auto events = clock_node_->create_subscription<rcl_interfaces::msg::ParameterEvent>(
    "/parameter_events", rclcpp::ParameterEventsQoS(),
    [&seen](std::shared_ptr<const rcl_interfaces::msg::ParameterEvent> event) {
      if (event->node == "/timed") {
        seen = *event;
      }
    });
  rclcpp::ExecutorOptions options;
  options.context = context_;
  rclcpp::executors::SingleThreadedExecutor executor(options);
  executor.add_node(clock_node_);
  const auto give_up = std::chrono::steady_clock::now() + 20s;
  // Events written before the subscription matched are lost: declare until one arrives.
  for (int marker = 0; seen.node.empty() && std::chrono::steady_clock::now() < give_up; ++marker) {
    node->declare_parameter("marker_" + std::to_string(marker), marker);
    executor.spin_once(50ms);
  }
  ASSERT_EQ(seen.node, "/timed");
  EXPECT_EQ(seen.stamp.sec, 7);

  ASSERT_TRUE(node->set_parameter(rclcpp::Parameter("use_sim_time", false)).successful);
  const int64_t before = system_now();
  executor.remove_node(clock_node_);
  executor.add_node(node);
  while (node->get_clock()->ros_time_is_active() && std::chrono::steady_clock::now() < give_up) {
    executor.spin_once(50ms);
  }
  EXPECT_FALSE(node->get_clock()->ros_time_is_active());
  EXPECT_GE(node->now().nanoseconds(), before);
}

TEST_F(TimeSourceTest, UseSimTimeOfAnotherTypeFailsTheNode)
{
  EXPECT_THROW(
    std::make_shared<rclcpp::Node>(
      "timed", rclcpp::NodeOptions().context(context_).append_parameter_override(
        "use_sim_time", int64_t{1})),
    rclcpp::exceptions::InvalidParameterTypeException);
}

// A timer on the node's clock runs on simulated time: each /clock step of more than its period
// makes it due once (on rcl's grid, which these steps never land on), however little wall time
// passes; a wall timer would not have fired yet.
TEST_F(TimeSourceTest, TimerOnTheNodesClockFollowsClock)
{
  auto node = make_node(true);
  int calls = 0;
  auto timer = rclcpp::create_timer(
    node, node->get_clock(), rclcpp::Duration(7s), [&calls]() {
      ++calls;
    });
  EXPECT_FALSE(timer->is_steady());
  EXPECT_EQ(timer->get_clock(), node->get_clock());
  for (int32_t seconds = 10; seconds <= 30; seconds += 10) {
    ASSERT_TRUE(node_reaches(node, seconds));
    rclcpp::ExecutorOptions options;
    options.context = context_;
    rclcpp::executors::SingleThreadedExecutor executor(options);
    executor.add_node(node);
    executor.spin_some();
    EXPECT_EQ(calls, seconds / 10);
  }
  EXPECT_THROW(
    rclcpp::create_timer(node, node->get_clock(), rclcpp::Duration(-1s), []() {}),
    std::invalid_argument);
}

}  // namespace
