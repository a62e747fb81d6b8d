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

// Types of the user's own, carried as ROS messages through a TypeAdapter.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "geometry_msgs/msg/twist.hpp"
#include "one_node_test.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rclcpp/type_adapter.hpp"

namespace
{
/// What a base's turn-rate command is, to a user who needs nothing else of a Twist.
struct TurnRate
{
  double rad_per_s = 0.0;
};
}  // namespace

template<>
struct rclcpp::TypeAdapter<TurnRate, geometry_msgs::msg::Twist>
{
  using is_specialized = std::true_type;
  using custom_type = TurnRate;
  using ros_message_type = geometry_msgs::msg::Twist;

  static void convert_to_ros_message(const custom_type & source, ros_message_type & destination)
  {
    destination.angular.z = source.rad_per_s;
  }

  static void convert_to_custom(const ros_message_type & source, custom_type & destination)
  {
    destination.rad_per_s = source.angular.z;
  }
};

RCLCPP_USING_CUSTOM_TYPE_AS_ROS_MESSAGE_TYPE(TurnRate, geometry_msgs::msg::Twist);

namespace
{

using namespace std::chrono_literals;
using geometry_msgs::msg::Twist;
using AdaptedTwist = rclcpp::adapt_type<TurnRate>::as<Twist>;

class TypeAdapters : public OneNodeTest
{
protected:
  TypeAdapters()
  : OneNodeTest("adapters", "adapter") {}

  /// Serves the node until `count` values came, or the time is up.
  void receive(const std::vector<std::string> & heard, size_t count)
  {
    spin_until([&heard, count] {return heard.size() >= count;});
  }
};

TEST_F(TypeAdapters, CustomTypesTravelAsTheirRosMessage)
{
  auto publisher = node_->create_publisher<AdaptedTwist>("/turn_rate", 10);
  std::vector<std::string> heard;
  auto as_ros = node_->create_subscription<Twist>(
    "/turn_rate", 10, [&heard](const Twist & twist) {
      heard.push_back("ros " + std::to_string(twist.angular.z));
    });
  auto as_custom = node_->create_subscription<AdaptedTwist>(
    "/turn_rate", 10, [&heard](const TurnRate & rate) {
      heard.push_back("custom " + std::to_string(rate.rad_per_s));
    });
  auto as_unique = node_->create_subscription<AdaptedTwist>(
    "/turn_rate", 10, [&heard](std::unique_ptr<TurnRate> rate) {
      heard.push_back("unique " + std::to_string(rate->rad_per_s));
    });
  auto adapted_as_ros = node_->create_subscription<AdaptedTwist>(
    "/turn_rate", 10, [&heard](Twist::ConstSharedPtr twist) {
      heard.push_back("adapted ros " + std::to_string(twist->angular.z));
    });
  // Implicit: the custom type alone names the pair.
  auto implicit = node_->create_subscription<TurnRate>(
    "/turn_rate", 10, [&heard](std::shared_ptr<const TurnRate> rate) {
      heard.push_back("implicit " + std::to_string(rate->rad_per_s));
    });
  for (const auto & subscription :
    std::vector<rclcpp::SubscriptionBase::SharedPtr>{
      as_ros, as_custom, as_unique, adapted_as_ros, implicit})
  {
    ASSERT_TRUE(matched(publisher, subscription));
  }
  EXPECT_EQ(
    node_->get_topic_names_and_types().at("/turn_rate"),
    std::vector<std::string>{"geometry_msgs/msg/Twist"});

  publisher->publish(TurnRate{0.5});
  receive(heard, 5);
  Twist twist;
  twist.angular.z = -0.25;
  publisher->publish(twist);  // the ROS message itself, too
  receive(heard, 10);
  std::sort(heard.begin(), heard.end());
  EXPECT_EQ(
    heard, (std::vector<std::string>{
      "adapted ros -0.250000", "adapted ros 0.500000", "custom -0.250000", "custom 0.500000",
      "implicit -0.250000", "implicit 0.500000", "ros -0.250000", "ros 0.500000",
      "unique -0.250000", "unique 0.500000"}));

  auto implicit_publisher = node_->create_publisher<TurnRate>("/turn_rate", 10);
  ASSERT_TRUE(matched(implicit_publisher, as_ros));
  heard.clear();
  implicit_publisher->publish(std::make_unique<TurnRate>(TurnRate{1.0}));
  receive(heard, 5);
  EXPECT_EQ(heard.size(), 5u);
}

}  // namespace
