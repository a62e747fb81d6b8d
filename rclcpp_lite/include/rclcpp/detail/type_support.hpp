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

#include <cstdint>
#include <type_traits>

namespace rclcpp
{
namespace detail
{

/// What a take learns besides the message itself.
struct TakenInfo
{
  int64_t source_timestamp = 0;
};

/// What the middleware layer needs of a message type. The functions are defined beside the
/// DDS code, so message headers stay free of it.
struct MessageTypeSupport
{
  const char * ros_type_name;  // "geometry_msgs/msg/Twist"
  const void * dds_descriptor;  // the DDS topic descriptor of the wire type
  /// dds_write of the message; returns the DDS return code.
  int32_t (* write)(int32_t writer, const void * message);
  /// Takes one sample into `message`. > 0: a message, 0: nothing to take, < 0: DDS error.
  int32_t (* take)(int32_t reader, void * message, TakenInfo * info);
};

/// Specialised for every message type in its header.
template<typename MessageT>
const MessageTypeSupport & get_message_type_support();

}  // namespace detail
}  // namespace rclcpp

namespace rosidl_generator_traits
{

template<typename T>
struct is_message : std::false_type {};

template<typename T>
inline const char * name();

template<typename T>
inline const char * data_type();

}  // namespace rosidl_generator_traits

#endif  // RCLCPP__DETAIL__TYPE_SUPPORT_HPP_
