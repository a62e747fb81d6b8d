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

// Reports the yaw rate the base's IMU measures: one line for every message on /imu.

#include <cstdio>
#include <exception>
#include <functional>
#include <memory>

#include "rclcpp/rclcpp.hpp"
#include "sensor_msgs/msg/imu.hpp"

class GyroWatch : public rclcpp::Node
{
public:
  GyroWatch()
  : Node("gyrowatch")
  {
    subscription_ = create_subscription<sensor_msgs::msg::Imu>(
      "/imu", 10, std::bind(&GyroWatch::topic_callback, this, std::placeholders::_1));
  }

private:
  void topic_callback(std::shared_ptr<sensor_msgs::msg::Imu> msg)
  {
    const double z = msg->angular_velocity.z;
    RCLCPP_INFO(get_logger(), "IMU angular velocity z = %.3f rad/s", z);
  }

  rclcpp::Subscription<sensor_msgs::msg::Imu>::SharedPtr subscription_;
};

int main(int argc, char * argv[])
{
  try {
    rclcpp::init(argc, argv);
    rclcpp::spin(std::make_shared<GyroWatch>());
  } catch (const std::exception & e) {
    // A signal while the node is being made shuts the context down under it: an orderly stop.
    const bool stopped_by_signal = rclcpp::signal_handlers_installed() && !rclcpp::ok();
    if (!stopped_by_signal) {
      // A bad argument or a middleware failure ends the program with one line, not a core dump.
      std::fprintf(stderr, "gyrowatch: stopped on error: %s\n", e.what());
    }
    rclcpp::shutdown();
    return stopped_by_signal ? 0 : 1;
  }
  rclcpp::shutdown();
  return 0;
}
