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

// imu_relay: a lifecycle node that relays /imu to /imu_relayed while it is active. Configuring
// makes its endpoints, cleaning up drops them; inactive, it takes /imu and passes nothing on.
// Built as a component, and as the program imu_relay that runs it alone.

#include <memory>

#include "rclcpp/rclcpp.hpp"
#include "rclcpp_components/register_node_macro.hpp"
#include "rclcpp_lifecycle/lifecycle_node.hpp"
#include "sensor_msgs/msg/imu.hpp"

namespace imu_relay
{

using CallbackReturn = rclcpp_lifecycle::node_interfaces::LifecycleNodeInterface::CallbackReturn;

class ImuRelay : public rclcpp_lifecycle::LifecycleNode
{
public:
  explicit ImuRelay(const rclcpp::NodeOptions & options = rclcpp::NodeOptions())
  : LifecycleNode("imu_relay", options) {}

  CallbackReturn on_configure(const rclcpp_lifecycle::State &) override
  {
    publisher_ = create_publisher<sensor_msgs::msg::Imu>("/imu_relayed", 10);
    subscription_ = create_subscription<sensor_msgs::msg::Imu>(
      "/imu", rclcpp::SensorDataQoS(), [this](sensor_msgs::msg::Imu::ConstSharedPtr imu) {
        if (publisher_->is_activated()) {
          publisher_->publish(*imu);
        }
      });
    return CallbackReturn::SUCCESS;
  }

  CallbackReturn on_activate(const rclcpp_lifecycle::State & previous_state) override
  {
    LifecycleNode::on_activate(previous_state);
    RCLCPP_INFO(get_logger(), "Relaying /imu to /imu_relayed");
    return CallbackReturn::SUCCESS;
  }

  CallbackReturn on_deactivate(const rclcpp_lifecycle::State & previous_state) override
  {
    LifecycleNode::on_deactivate(previous_state);
    RCLCPP_INFO(get_logger(), "Relaying paused");
    return CallbackReturn::SUCCESS;
  }

  CallbackReturn on_cleanup(const rclcpp_lifecycle::State &) override
  {
    subscription_.reset();
    publisher_.reset();
    return CallbackReturn::SUCCESS;
  }

  CallbackReturn on_shutdown(const rclcpp_lifecycle::State &) override
  {
    subscription_.reset();
    publisher_.reset();
    return CallbackReturn::SUCCESS;
  }

private:
  rclcpp_lifecycle::LifecyclePublisher<sensor_msgs::msg::Imu>::SharedPtr publisher_;
  rclcpp::Subscription<sensor_msgs::msg::Imu>::SharedPtr subscription_;
};

}  // namespace imu_relay

RCLCPP_COMPONENTS_REGISTER_NODE(imu_relay::ImuRelay)
