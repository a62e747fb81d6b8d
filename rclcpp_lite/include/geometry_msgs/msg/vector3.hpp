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

#ifndef GEOMETRY_MSGS__MSG__VECTOR3_HPP_
#define GEOMETRY_MSGS__MSG__VECTOR3_HPP_

#include "rclcpp/detail/message_aliases.hpp"

namespace geometry_msgs
{
namespace msg
{

struct Vector3
{
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  RCLCPP_LITE_MESSAGE_ALIASES(Vector3)

  bool operator==(const Vector3 & other) const
  {
    return x == other.x && y == other.y && z == other.z;
  }
  bool operator!=(const Vector3 & other) const {return !(*this == other);}
};

}  // namespace msg
}  // namespace geometry_msgs

#endif  // GEOMETRY_MSGS__MSG__VECTOR3_HPP_
