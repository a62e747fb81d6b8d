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

#ifndef ROS_INSPECT__PARAMETER_TEXT_HPP_
#define ROS_INSPECT__PARAMETER_TEXT_HPP_

// Parameter values as `ros2 param` reads them from its command line and prints them: it is a
// Python program, so what it prints is Python's repr() of what it received.

#include <string>
#include <vector>

#include "rcl_interfaces/msg/parameter_value.hpp"
#include "rclcpp/parameter_value.hpp"

namespace ros_inspect
{

/// The value `ros2 param set` sends for `text`, read as a YAML 1.1 scalar or flow list would
/// be by PyYAML: true/yes/on and false/no/off (in three casings), integers (decimal, 0x, 0b,
/// a leading 0 for octal, '_' allowed), floats with a '.' (.inf, .nan), flow lists all of one
/// of these kinds or all strings; anything else is a string, exactly as given. Throws
/// std::invalid_argument for an integer beyond 64 bits, which no parameter can hold.
rclcpp::ParameterValue parse_parameter_value(const std::string & text);

/// A string as Python's repr() writes it, in single quotes unless it holds only the other kind.
std::string python_string(const std::string & value);

/// The line `ros2 param get` prints, without its '\n': "Double value is: 1.5",
/// "Integer values are: array('q', [1, 2])", "Parameter not set." for a value of no type, or
/// with `hide_type` the value alone ("None" for no value).
std::string format_parameter_value(
  const rcl_interfaces::msg::ParameterValue & value, bool hide_type);

/// The names as `ros2 param list` prints those of one node: sorted, one a line, indented by
/// two spaces.
std::string format_parameter_names(std::vector<std::string> names);

}  // namespace ros_inspect

#endif  // ROS_INSPECT__PARAMETER_TEXT_HPP_
