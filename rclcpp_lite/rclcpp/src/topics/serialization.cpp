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

#include "rclcpp/serialization.hpp"

#include <cstring>
#include <stdexcept>
#include <vector>

#include "dds/cdr.hpp"
#include "dds/message_topic.hpp"
#include "rclcpp/exceptions/exceptions.hpp"

namespace rclcpp
{

SerializationBase::SerializationBase(const rosidl_message_type_support_t * type_support)
: type_support_(type_support)
{
  if (type_support_ == nullptr) {
    throw std::runtime_error("Typesupport is nullpointer.");
  }
  detail::cdr::check_supported(detail::message_members(type_support_));
}

void SerializationBase::serialize_message(
  const void * ros_message, SerializedMessage * serialized_message) const
{
  if (ros_message == nullptr) {
    throw std::runtime_error("ROS message is nullpointer.");
  }
  if (serialized_message == nullptr) {
    throw std::runtime_error("Serialized message is nullpointer.");
  }
  std::vector<uint8_t> bytes;
  detail::cdr::serialize(detail::message_members(type_support_), ros_message, bytes);
  if (serialized_message->capacity() < bytes.size()) {
    serialized_message->reserve(bytes.size());
  }
  rcl_serialized_message_t & out = serialized_message->get_rcl_serialized_message();
  std::memcpy(out.buffer, bytes.data(), bytes.size());
  out.buffer_length = bytes.size();
}

void SerializationBase::deserialize_message(
  const SerializedMessage * serialized_message, void * ros_message) const
{
  if (serialized_message == nullptr) {
    throw std::runtime_error("Serialized message is nullpointer.");
  }
  if (ros_message == nullptr) {
    throw std::runtime_error("ROS message is nullpointer.");
  }
  const rcl_serialized_message_t & in = serialized_message->get_rcl_serialized_message();
  const char * refused = detail::cdr::deserialize(
    detail::message_members(type_support_), in.buffer, in.buffer_length, ros_message);
  if (refused != nullptr) {
    throw exceptions::RCLError(
            exceptions::RCLErrorBase(exceptions::RCL_RET_ERROR, refused, __FILE__, __LINE__),
            "Failed to deserialize ROS message.");
  }
}

}  // namespace rclcpp
