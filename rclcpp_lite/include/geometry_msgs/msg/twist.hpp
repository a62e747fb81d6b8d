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

#ifndef GEOMETRY_MSGS__MSG__TWIST_HPP_
#define GEOMETRY_MSGS__MSG__TWIST_HPP_

#include "geometry_msgs/msg/vector3.hpp"
#include "rclcpp/detail/message_aliases.hpp"

namespace geometry_msgs
{
namespace msg
{

struct Twist
{
  geometry_msgs::msg::Vector3 linear;
  geometry_msgs::msg::Vector3 angular;

  RCLCPP_LITE_MESSAGE_ALIASES(Twist)

  bool operator==(const Twist & other) const
  {
    return linear == other.linear && angular == other.angular;
  }
  bool operator!=(const Twist & other) const {return !(*this == other);}
};

}  // namespace msg
}  // namespace geometry_msgs

RCLCPP_LITE_MESSAGE_TRAITS(geometry_msgs::msg::Twist, "geometry_msgs/msg/Twist")

#endif  // GEOMETRY_MSGS__MSG__TWIST_HPP_
