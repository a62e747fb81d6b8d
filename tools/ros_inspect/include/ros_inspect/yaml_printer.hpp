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

#ifndef ROS_INSPECT__YAML_PRINTER_HPP_
#define ROS_INSPECT__YAML_PRINTER_HPP_

// Messages of any type as `ros2 topic echo` shows them: YAML in block layout, read off the
// introspection members of the message type, so that no type needs code of its own.

#include <string>
#include <vector>

#include "rosidl_typesupport_introspection_cpp/message_introspection.hpp"

namespace ros_inspect
{

using rosidl_typesupport_introspection_cpp::MessageMember;
using rosidl_typesupport_introspection_cpp::MessageMembers;

/// A double as Python's repr() writes it: "0.537", "10.0", "1e-05", "1.5e+16", "inf", "nan".
std::string python_float(double value);

/// A float as Python's repr() writes it, with PyYAML's touches: "0.537", "1.0", "1.0e+16",
/// ".inf", "-.inf", ".nan".
std::string yaml_float(double value);

/// A string as a YAML scalar: plain where a YAML reader would take it back as that same string,
/// in single quotes where it would not (''), in double quotes with escapes where it holds
/// control characters.
std::string yaml_string(const std::string & value);

/// The message as YAML mappings, nested messages indented by two more spaces, arrays as
/// "- item" lists (an empty one as []). Every line ends with '\n'.
std::string message_to_yaml(const MessageMembers & members, const void * message);

/// A path of member names into a message type, such as "angular.z", checked once against the
/// type and then applied to each message.
class FieldPath
{
public:
  /// Throws std::invalid_argument, with a message naming what is wrong, for an empty path, an
  /// empty name, a name the type lacks, and a path that goes on past a value or an array.
  FieldPath(const MessageMembers & members, const std::string & path);

  /// The value the path leads to: a single value on one line, a message or an array as
  /// message_to_yaml() lays them out at the left margin. Ends with '\n'.
  std::string to_yaml(const void * message) const;

private:
  std::vector<const MessageMember *> members_;
};

}  // namespace ros_inspect

#endif  // ROS_INSPECT__YAML_PRINTER_HPP_
