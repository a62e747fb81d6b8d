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

#ifndef DDS__MESSAGE_TOPIC_HPP_
#define DDS__MESSAGE_TOPIC_HPP_

// How any ROS message type travels through Cyclone DDS: a DDS type of our own (a sertype) whose
// samples are the C++ messages themselves. A write serializes the message straight into the
// sample Cyclone sends; a take deserializes straight from the sample Cyclone received. Keyless,
// XCDR1 only, and without type information, so that peers match on the type name alone, as
// with ROS 2's own Cyclone DDS layer.

#include <cstdint>
#include <string>
#include <vector>

#include "rosidl_runtime_c/message_type_support_struct.h"
#include "rosidl_typesupport_introspection_cpp/message_introspection.hpp"

struct ddsi_sertype;

namespace rclcpp
{
namespace detail
{

/// The introspection members behind a type support of ROS 2's introspection generator.
const rosidl_typesupport_introspection_cpp::MessageMembers & message_members(
  const rosidl_message_type_support_t * type_support);

/// "geometry_msgs::msg::dds_::Twist_", as ROS 2 names the DDS type of geometry_msgs/msg/Twist.
std::string dds_type_name(const rosidl_typesupport_introspection_cpp::MessageMembers & members);

/// What ROS 2's Cyclone DDS layer puts in front of every service request and reply: which
/// client asked, and its request number. Both little-endian on the wire, before the message.
struct RequestHeader
{
  uint64_t guid = 0;
  int64_t sequence = 0;
};

/// A sample as written on a framed topic (one carrying requests or replies).
struct FramedMessage
{
  RequestHeader header;
  const void * message = nullptr;
};

/// The topic `dds_topic_name` of the participant, carrying the message type; `framed` puts a
/// RequestHeader in front of each message, and its samples are written as FramedMessage. A
/// negative DDS return code on failure; throws std::runtime_error for a type that cannot be
/// carried.
int32_t create_message_topic(
  int32_t participant, const std::string & dds_topic_name,
  const rosidl_typesupport_introspection_cpp::MessageMembers & members, bool framed = false,
  const ddsi_sertype ** registered_type = nullptr);

/// What one take from a reader of a message topic found.
struct TakenSample
{
  /// > 0: a message was taken; 0: nothing to take, or only a sample without data (such as the
  /// notice that a writer went away), or a refused one; < 0: a DDS error.
  int32_t status = 0;
  /// Whether a sample was there to take at all, data or not, refused or not.
  bool found = false;
  /// Set when a received sample was refused: why.
  const char * refused = nullptr;
  uint64_t publication_handle = 0;
  int64_t source_timestamp = 0;
  /// Read from the sample of a framed topic.
  RequestHeader header;
};

/// Takes the next sample into `message`, a message of the reader's type; `framed` as the
/// reader's topic was made.
TakenSample take_message(
  int32_t reader, const rosidl_typesupport_introspection_cpp::MessageMembers & members,
  void * message, bool framed = false);

/// Writes `size` bytes as a sample of `type`, the writer's (unframed) type, as they are: a
/// message's payload, encapsulation header first. A DDS return code.
int32_t write_serialized_message(
  int32_t writer, const ddsi_sertype * type, const uint8_t * payload, size_t size);

/// As take_message, but the sample's payload is copied into `payload` as it came, unread.
TakenSample take_serialized_message(int32_t reader, std::vector<uint8_t> & payload);

}  // namespace detail
}  // namespace rclcpp

#endif  // DDS__MESSAGE_TOPIC_HPP_
