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

#include "rclcpp/serialized_message.hpp"

#include <cstring>
#include <new>
#include <utility>

#include "rcutils/error_handling.h"

namespace rclcpp
{

namespace
{

rcl_serialized_message_t allocated(size_t capacity, const rcl_allocator_t & allocator)
{
  rcl_serialized_message_t message = rmw_get_zero_initialized_serialized_message();
  // A message given away or never initialized has no allocator of its own.
  rcl_allocator_t copy =
    rcutils_allocator_is_valid(&allocator) ? allocator : rcl_get_default_allocator();
  if (rmw_serialized_message_init(&message, capacity, &copy) != RCUTILS_RET_OK) {
    rcutils_reset_error();
    throw std::bad_alloc();
  }
  return message;
}

void copy_bytes(const rcl_serialized_message_t & from, rcl_serialized_message_t & to)
{
  if (from.buffer_length > 0) {
    std::memcpy(to.buffer, from.buffer, from.buffer_length);
  }
  to.buffer_length = from.buffer_length;
}

void release(rcl_serialized_message_t & message)
{
  if (message.buffer != nullptr) {
    rmw_serialized_message_fini(&message);
  }
  message = rmw_get_zero_initialized_serialized_message();
}

}  // namespace

SerializedMessage::SerializedMessage(const rcl_allocator_t & allocator)
: SerializedMessage(0u, allocator) {}

SerializedMessage::SerializedMessage(size_t initial_capacity, const rcl_allocator_t & allocator)
: serialized_message_(allocated(initial_capacity, allocator)) {}

SerializedMessage::SerializedMessage(const SerializedMessage & other)
: SerializedMessage(other.serialized_message_) {}

SerializedMessage::SerializedMessage(const rcl_serialized_message_t & other)
: serialized_message_(allocated(other.buffer_capacity, other.allocator))
{
  copy_bytes(other, serialized_message_);
}

SerializedMessage::SerializedMessage(SerializedMessage && other)
: serialized_message_(other.serialized_message_)
{
  other.serialized_message_ = rmw_get_zero_initialized_serialized_message();
}

SerializedMessage::SerializedMessage(rcl_serialized_message_t && other)
: serialized_message_(other)
{
  other = rmw_get_zero_initialized_serialized_message();
}

SerializedMessage & SerializedMessage::operator=(const SerializedMessage & other)
{
  return *this = other.serialized_message_;
}

SerializedMessage & SerializedMessage::operator=(const rcl_serialized_message_t & other)
{
  if (&other != &serialized_message_) {
    rcl_serialized_message_t fresh = allocated(other.buffer_capacity, other.allocator);
    copy_bytes(other, fresh);
    release(serialized_message_);
    serialized_message_ = fresh;
  }
  return *this;
}

SerializedMessage & SerializedMessage::operator=(SerializedMessage && other)
{
  return *this = std::move(other.serialized_message_);
}

SerializedMessage & SerializedMessage::operator=(rcl_serialized_message_t && other)
{
  if (&other != &serialized_message_) {
    release(serialized_message_);
    serialized_message_ = other;
    other = rmw_get_zero_initialized_serialized_message();
  }
  return *this;
}

SerializedMessage::~SerializedMessage()
{
  release(serialized_message_);
}

void SerializedMessage::reserve(size_t capacity)
{
  if (serialized_message_.buffer == nullptr) {
    serialized_message_ = allocated(capacity, rcl_get_default_allocator());
    return;
  }
  if (rmw_serialized_message_resize(&serialized_message_, capacity) != RCUTILS_RET_OK) {
    rcutils_reset_error();
    throw std::bad_alloc();
  }
}

rcl_serialized_message_t SerializedMessage::release_rcl_serialized_message()
{
  rcl_serialized_message_t released = serialized_message_;
  serialized_message_ = rmw_get_zero_initialized_serialized_message();
  return released;
}

}  // namespace rclcpp
