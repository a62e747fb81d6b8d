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

#ifndef DDS__CDR_HPP_
#define DDS__CDR_HPP_

// The one serializer of every message type: it walks the introspection members that ROS 2's
// generators make for a type and writes or reads the XCDR1 payload that ROS 2 sends (a 4-byte
// encapsulation header, then classic CDR with alignment counted from after it).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "rosidl_typesupport_introspection_cpp/message_introspection.hpp"

namespace rclcpp
{
namespace detail
{
namespace cdr
{

using rosidl_typesupport_introspection_cpp::MessageMembers;

/// Replaces `out` with the little-endian payload of `message`, header included and zero-padded
/// to a multiple of 4 bytes. Throws std::runtime_error for a field type it cannot carry.
void serialize(const MessageMembers & members, const void * message, std::vector<uint8_t> & out);

/// Why a payload was refused, or nullptr when `message` now holds it. Reads either byte order,
/// never past `size`, and never allocates more than the payload could describe; bytes after
/// the last field are ignored. On refusal `message` holds a partial value.
const char * deserialize(
  const MessageMembers & members, const uint8_t * payload, size_t size, void * message);

/// Throws std::runtime_error when the type has a field the serializer cannot carry (wide
/// strings, long double), so that such a type fails when its endpoint is made.
void check_supported(const MessageMembers & members);

}  // namespace cdr
}  // namespace detail
}  // namespace rclcpp

#endif  // DDS__CDR_HPP_
