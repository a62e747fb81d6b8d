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

// What nodes see of the ROS graph: their own participant's nodes and endpoints, and another
// participant's through its ros_discovery_info, as real tools see them.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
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

rclcpp::Context::SharedPtr make_context()
{
  const char * argv[] = {"test_graph"};
  rclcpp::InitOptions options;
  options.set_domain_id(68);
  auto context = std::make_shared<rclcpp::Context>();
  context->init(1, argv, options);
  return context;
}

/// Discovery takes a moment, even in one process: waits until `done` holds, for a while.
bool eventually(const std::function<bool()> & done)
{
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

bool contains(const std::vector<std::string> & names, const std::string & name)
{
  return std::find(names.begin(), names.end(), name) != names.end();
}

class Graph : public ::testing::Test
{
protected:
  void SetUp() override
  {
    setenv("ROS_LOCALHOST_ONLY", "1", 1);
    unsetenv("CYCLONEDDS_URI");
    driver_context_ = make_context();
    observer_context_ = make_context();
    driver_ = std::make_shared<rclcpp::Node>(
      "driver", rclcpp::NodeOptions().context(driver_context_));
    sensor_ = std::make_shared<rclcpp::Node>(
      "sensor", "/robot", rclcpp::NodeOptions().context(driver_context_));
    // A participant of its own: it only knows the others through discovery.
    observer_ = std::make_shared<rclcpp::Node>(
      "observer", rclcpp::NodeOptions().context(observer_context_));
  }

  void TearDown() override
  {
    driver_.reset();
    sensor_.reset();
    observer_.reset();
    driver_context_->shutdown("test done");
    observer_context_->shutdown("test done");
  }

  rclcpp::Context::SharedPtr driver_context_;
  rclcpp::Context::SharedPtr observer_context_;
  rclcpp::Node::SharedPtr driver_;
  rclcpp::Node::SharedPtr sensor_;
  rclcpp::Node::SharedPtr observer_;
};

TEST_F(Graph, NodesOfTheOwnAndOtherParticipantsAreListed)
{
  EXPECT_TRUE(contains(driver_->get_node_names(), "/driver"));
  EXPECT_TRUE(contains(driver_->get_node_names(), "/robot/sensor"));
  ASSERT_TRUE(
    eventually(
      [this]() {
        const auto names = observer_->get_node_names();
        return contains(names, "/driver") && contains(names, "/robot/sensor");
      }));
  const auto names = driver_->get_node_names();
  // One participant's nodes come in the order they were made.
  const auto driver_at = std::find(names.begin(), names.end(), "/driver");
  const auto sensor_at = std::find(names.begin(), names.end(), "/robot/sensor");
  EXPECT_LT(driver_at, sensor_at);

  sensor_.reset();
  EXPECT_TRUE(
    eventually([this]() {return !contains(observer_->get_node_names(), "/robot/sensor");}));
}

TEST_F(Graph, EndpointsCarryTheirNodeTypeGidAndQos)
{
  auto publisher = driver_->create_publisher<geometry_msgs::msg::Twist>("/cmd_vel", 10);
  auto subscription = sensor_->create_subscription<sensor_msgs::msg::Imu>(
    "/imu", rclcpp::SensorDataQoS(), [](sensor_msgs::msg::Imu::ConstSharedPtr) {});
  ASSERT_TRUE(
    eventually(
      [this]() {
        return observer_->count_publishers("/cmd_vel") == 1 &&
        observer_->count_subscribers("/imu") == 1;
      }));

  const auto topics = observer_->get_topic_names_and_types();
  ASSERT_EQ(topics.count("/cmd_vel"), 1u);
  EXPECT_EQ(topics.at("/cmd_vel"), std::vector<std::string>{"geometry_msgs/msg/Twist"});
  EXPECT_EQ(topics.count("ros_discovery_info"), 0u);

  const auto publishers = observer_->get_publishers_info_by_topic("/cmd_vel");
  ASSERT_EQ(publishers.size(), 1u);
  EXPECT_EQ(publishers[0].node_name(), "driver");
  EXPECT_EQ(publishers[0].node_namespace(), "/");
  EXPECT_EQ(publishers[0].topic_type(), "geometry_msgs/msg/Twist");
  EXPECT_EQ(publishers[0].endpoint_type(), rclcpp::EndpointType::Publisher);
  EXPECT_EQ(publishers[0].qos_profile().reliability(), rclcpp::ReliabilityPolicy::Reliable);
  EXPECT_EQ(publishers[0].qos_profile().depth(), 10u);
  const auto & gid = publishers[0].endpoint_gid();
  EXPECT_TRUE(std::all_of(gid.begin() + 16, gid.end(), [](uint8_t byte) {return byte == 0;}));
  EXPECT_FALSE(std::all_of(gid.begin(), gid.begin() + 16, [](uint8_t byte) {return byte == 0;}));

  const auto subscriptions = observer_->get_subscriptions_info_by_topic("/imu");
  ASSERT_EQ(subscriptions.size(), 1u);
  EXPECT_EQ(subscriptions[0].node_name(), "sensor");
  EXPECT_EQ(subscriptions[0].node_namespace(), "/robot");
  EXPECT_EQ(
    subscriptions[0].qos_profile().reliability(), rclcpp::ReliabilityPolicy::BestEffort);
  EXPECT_EQ(subscriptions[0].qos_profile().depth(), 5u);

  const auto by_node = observer_->get_node_graph_interface()->
    get_publisher_names_and_types_by_node("driver", "/");
  EXPECT_EQ(by_node.count("/cmd_vel"), 1u);
  EXPECT_THROW(
    observer_->get_node_graph_interface()->get_publisher_names_and_types_by_node("nobody", "/"),
    std::runtime_error);

  publisher.reset();
  EXPECT_TRUE(eventually([this]() {return observer_->count_publishers("/cmd_vel") == 0;}));
}

TEST_F(Graph, CountsExpandRelativeNamesWithTheNodesNamespace)
{
  auto publisher = sensor_->create_publisher<geometry_msgs::msg::Twist>("cmd_vel", 10);
  ASSERT_TRUE(eventually([this]() {return sensor_->count_publishers("cmd_vel") == 1;}));
  EXPECT_EQ(sensor_->count_publishers("/robot/cmd_vel"), 1u);
  EXPECT_EQ(driver_->count_publishers("cmd_vel"), 0u);
}

}  // namespace
