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

#ifndef RCLCPP__SERIALIZATION_HPP_
#define RCLCPP__SERIALIZATION_HPP_

#include <type_traits>

#include "rclcpp/detail/type_support.hpp"
#include "rclcpp/serialized_message.hpp"
#include "rosidl_runtime_c/message_type_support_struct.h"

namespace rclcpp
{

/// Turns messages of one type into their serialized form and back, with the bytes the
/// middleware sends.
class SerializationBase
{
public:
  /// Throws std::runtime_error for a null type support.
  explicit SerializationBase(const rosidl_message_type_support_t * type_support);
  virtual ~SerializationBase() = default;

  /// Replaces what `serialized_message` holds. Throws std::runtime_error for a null pointer.
  void serialize_message(const void * ros_message, SerializedMessage * serialized_message) const;

  /// Throws std::runtime_error for a null pointer, and rclcpp::exceptions::RCLError for bytes
  /// that are not a message of the type.
  void deserialize_message(const SerializedMessage * serialized_message, void * ros_message) const;

private:
  const rosidl_message_type_support_t * type_support_;
};

template<typename MessageT>
class Serialization : public SerializationBase
{
public:
  Serialization()
  : SerializationBase(detail::get_message_type_support<MessageT>())
  {
    static_assert(
      !std::is_same<MessageT, SerializedMessage>::value,
      "Serialization of serialized message to serialized message is not possible.");
  }
};

}  // namespace rclcpp

#endif  // RCLCPP__SERIALIZATION_HPP_
