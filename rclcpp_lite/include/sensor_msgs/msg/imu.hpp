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

#ifndef SENSOR_MSGS__MSG__IMU_HPP_
#define SENSOR_MSGS__MSG__IMU_HPP_

#include <array>

#include "geometry_msgs/msg/quaternion.hpp"
#include "geometry_msgs/msg/vector3.hpp"
#include "rclcpp/detail/message_aliases.hpp"
#include "std_msgs/msg/header.hpp"

namespace sensor_msgs
{
namespace msg
{

struct Imu
{
  std_msgs::msg::Header header;
  geometry_msgs::msg::Quaternion orientation;
  std::array<double, 9> orientation_covariance{};
  geometry_msgs::msg::Vector3 angular_velocity;
  std::array<double, 9> angular_velocity_covariance{};
  geometry_msgs::msg::Vector3 linear_acceleration;
  std::array<double, 9> linear_acceleration_covariance{};

  RCLCPP_LITE_MESSAGE_ALIASES(Imu)

  bool operator==(const Imu & other) const
  {
    return header == other.header && orientation == other.orientation &&
           orientation_covariance == other.orientation_covariance &&
           angular_velocity == other.angular_velocity &&
           angular_velocity_covariance == other.angular_velocity_covariance &&
           linear_acceleration == other.linear_acceleration &&
           linear_acceleration_covariance == other.linear_acceleration_covariance;
  }
  bool operator!=(const Imu & other) const {return !(*this == other);}
};

}  // namespace msg
}  // namespace sensor_msgs

RCLCPP_LITE_MESSAGE_TRAITS(sensor_msgs::msg::Imu, "sensor_msgs/msg/Imu")

#endif  // SENSOR_MSGS__MSG__IMU_HPP_
