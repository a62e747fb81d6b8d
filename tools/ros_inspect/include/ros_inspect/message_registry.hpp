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

#ifndef ROS_INSPECT__MESSAGE_REGISTRY_HPP_
#define ROS_INSPECT__MESSAGE_REGISTRY_HPP_

// The message types this build carries an interface definition for, by the names the graph
// gives them ("geometry_msgs/msg/Twist"), each with its introspection type support.

#include <string>
#include <vector>

#include "rosidl_runtime_c/message_type_support_struct.h"

namespace ros_inspect
{

/// The introspection type support of the type, or nullptr for a type the build lacks.
const rosidl_message_type_support_t * find_message_type(const std::string & type_name);

/// Every type there is, sorted.
std::vector<std::string> known_message_types();

}  // namespace ros_inspect

#endif  // ROS_INSPECT__MESSAGE_REGISTRY_HPP_
