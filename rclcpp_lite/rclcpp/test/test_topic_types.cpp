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

// One topic name, two message types in one process: each endpoint keeps to its own type. And
// one type whose messages change size from one to the next: each arrives as it was sent.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "geometry_msgs/msg/twist.hpp"
#include "rclcpp/rclcpp.hpp"
#include "sensor_msgs/msg/imu.hpp"

namespace
{

using namespace std::chrono_literals;

std::shared_ptr<rclcpp::Context> init_context()
{
  setenv("ROS_LOCALHOST_ONLY", "1", 1);
  unsetenv("CYCLONEDDS_URI");
  const char * argv[] = {"test_topic_types"};
  rclcpp::InitOptions options;
  options.set_domain_id(67);
  auto context = std::make_shared<rclcpp::Context>();
  context->init(1, argv, options);
  return context;
}

TEST(TopicTypes, SubscriptionNeverReadsAnotherTypesSamples)
{
  auto context = init_context();
  {
    auto node = std::make_shared<rclcpp::Node>("mixed", rclcpp::NodeOptions().context(context));
    int twists = 0;
    int imus = 0;
    auto publisher = node->create_publisher<geometry_msgs::msg::Twist>("/x", 10);
    auto imu_subscription = node->create_subscription<sensor_msgs::msg::Imu>(
      "/x", 10, [&imus](sensor_msgs::msg::Imu::ConstSharedPtr) {++imus;});
    auto twist_subscription = node->create_subscription<geometry_msgs::msg::Twist>(
      "/x", 10, [&twists](geometry_msgs::msg::Twist::ConstSharedPtr) {++twists;});

    rclcpp::ExecutorOptions executor_options;
    executor_options.context = context;
    rclcpp::executors::SingleThreadedExecutor executor(executor_options);
    executor.add_node(node);
    geometry_msgs::msg::Twist twist;
    twist.angular.z = 0.5;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (twists < 3 && std::chrono::steady_clock::now() < deadline) {
      publisher->publish(twist);
      executor.spin_some();
      std::this_thread::sleep_for(50ms);
      executor.spin_some();
    }
    EXPECT_GE(twists, 3);
    EXPECT_EQ(imus, 0);
    EXPECT_EQ(imu_subscription->get_publisher_count(), 0u);
    EXPECT_EQ(twist_subscription->get_publisher_count(), 1u);
  }
  context->shutdown("test done");
}

TEST(TopicTypes, MessagesOfChangingSizeArriveAsSent)
{
  auto context = init_context();
  {
    auto node = std::make_shared<rclcpp::Node>("sizes", rclcpp::NodeOptions().context(context));
    // Long after short, empty after long, one past any buffer a sample keeps, and back: each
    // message is made and read in storage an earlier one of another size used.
    const std::vector<size_t> lengths = {300, 2, 0, 5000, 1, 300, 4100, 7};
    std::vector<std::string> received;
    const auto qos = rclcpp::QoS(rclcpp::KeepAll()).reliable();
    auto publisher = node->create_publisher<sensor_msgs::msg::Imu>("/sizes", qos);
    auto subscription = node->create_subscription<sensor_msgs::msg::Imu>(
      "/sizes", qos, [&received](sensor_msgs::msg::Imu::ConstSharedPtr message) {
        received.push_back(message->header.frame_id);
      });

    rclcpp::ExecutorOptions executor_options;
    executor_options.context = context;
    rclcpp::executors::SingleThreadedExecutor executor(executor_options);
    executor.add_node(node);
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (publisher->get_subscription_count() == 0 &&
      std::chrono::steady_clock::now() < deadline)
    {
      std::this_thread::sleep_for(10ms);
    }
    ASSERT_EQ(publisher->get_subscription_count(), 1u);
    std::vector<std::string> sent;
    for (size_t round = 0; round < 3; ++round) {
      for (size_t i = 0; i < lengths.size(); ++i) {
        sensor_msgs::msg::Imu message;
        message.header.frame_id = std::string(lengths[i], static_cast<char>('a' + i));
        publisher->publish(message);
        sent.push_back(message.header.frame_id);
      }
    }
    deadline = std::chrono::steady_clock::now() + 20s;
    while (received.size() < sent.size() && std::chrono::steady_clock::now() < deadline) {
      executor.spin_some();
      std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(received, sent);
  }
  context->shutdown("test done");
}

}  // namespace
