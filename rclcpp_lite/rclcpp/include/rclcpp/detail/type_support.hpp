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

#ifndef RCLCPP__DETAIL__TYPE_SUPPORT_HPP_
#define RCLCPP__DETAIL__TYPE_SUPPORT_HPP_

#include "rosidl_runtime_c/message_type_support_struct.h"
#include "rosidl_runtime_c/service_type_support_struct.h"
#include "rosidl_typesupport_introspection_cpp/message_type_support_decl.hpp"
#include "rosidl_typesupport_introspection_cpp/service_type_support_decl.hpp"

namespace rclcpp
{
namespace detail
{

/// What the library's one serializer walks for a message type: the introspection type support
/// that ROS 2's generator makes with the message.
template<typename MessageT>
const rosidl_message_type_support_t * get_message_type_support()
{
  return rosidl_typesupport_introspection_cpp::get_message_type_support_handle<MessageT>();
}

/// The same for a service type: its request and response members.
template<typename ServiceT>
const rosidl_service_type_support_t * get_service_type_support()
{
  return rosidl_typesupport_introspection_cpp::get_service_type_support_handle<ServiceT>();
}

}  // namespace detail
}  // namespace rclcpp

#endif  // RCLCPP__DETAIL__TYPE_SUPPORT_HPP_
