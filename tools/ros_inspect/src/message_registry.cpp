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

#include "ros_inspect/message_registry.hpp"

#include <map>
#include <string>
#include <vector>

#include "rosidl_typesupport_introspection_cpp/message_type_support_decl.hpp"

// The headers of every generated message type, listed by the build from the interface
// packages it generates.
#include "message_registry_includes.inc"

namespace ros_inspect
{

namespace
{

using Registry = std::map<std::string, const rosidl_message_type_support_t *>;

template<typename MessageT>
const rosidl_message_type_support_t * type_support()
{
  return rosidl_typesupport_introspection_cpp::get_message_type_support_handle<MessageT>();
}

const Registry & registry()
{
  static const Registry types = {
// One ROS_INSPECT_TYPE(package, Type) a type, listed by the build.
#define ROS_INSPECT_TYPE(pkg, type) {#pkg "/msg/" #type, type_support<pkg::msg::type>() \
},
#include "message_registry_types.inc"
#undef ROS_INSPECT_TYPE
  };
  return types;
}

}  // namespace

const rosidl_message_type_support_t * find_message_type(const std::string & type_name)
{
  const auto found = registry().find(type_name);
  return found == registry().end() ? nullptr : found->second;
}

std::vector<std::string> known_message_types()
{
  std::vector<std::string> names;
  for (const auto & entry : registry()) {
    names.push_back(entry.first);
  }
  return names;
}

}  // namespace ros_inspect
