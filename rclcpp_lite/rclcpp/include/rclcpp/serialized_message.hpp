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

#ifndef RCLCPP__SERIALIZED_MESSAGE_HPP_
#define RCLCPP__SERIALIZED_MESSAGE_HPP_

#include <cstddef>

#include "rcl/types.h"
#include "rclcpp/init_options.hpp"
#include "rclcpp/macros.hpp"

namespace rclcpp
{

/// A message in its serialized form, as the middleware carries it: CDR, the 4-byte
/// encapsulation header first. It owns its buffer.
class SerializedMessage
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(SerializedMessage)

  explicit SerializedMessage(const rcl_allocator_t & allocator = rcl_get_default_allocator());
  /// Empty, with room for `initial_capacity` bytes.
  SerializedMessage(
    size_t initial_capacity, const rcl_allocator_t & allocator = rcl_get_default_allocator());
  SerializedMessage(const SerializedMessage & other);
  explicit SerializedMessage(const rcl_serialized_message_t & other);
  SerializedMessage(SerializedMessage && other);
  /// Takes over `other`'s buffer.
  explicit SerializedMessage(rcl_serialized_message_t && other);
  SerializedMessage & operator=(const SerializedMessage & other);
  SerializedMessage & operator=(const rcl_serialized_message_t & other);
  SerializedMessage & operator=(SerializedMessage && other);
  SerializedMessage & operator=(rcl_serialized_message_t && other);
  virtual ~SerializedMessage();

  rcl_serialized_message_t & get_rcl_serialized_message() {return serialized_message_;}
  const rcl_serialized_message_t & get_rcl_serialized_message() const
  {
    return serialized_message_;
  }

  /// How many bytes the message has.
  size_t size() const {return serialized_message_.buffer_length;}
  size_t capacity() const {return serialized_message_.buffer_capacity;}
  /// Makes room for `capacity` bytes; a smaller capacity cuts the message to it.
  void reserve(size_t capacity);
  /// Gives the buffer away, to be freed with rmw_serialized_message_fini; this one is left
  /// empty.
  rcl_serialized_message_t release_rcl_serialized_message();

private:
  rcl_serialized_message_t serialized_message_;
};

}  // namespace rclcpp

#endif  // RCLCPP__SERIALIZED_MESSAGE_HPP_
