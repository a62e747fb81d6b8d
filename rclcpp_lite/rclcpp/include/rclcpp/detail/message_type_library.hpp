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

#ifndef RCLCPP__DETAIL__MESSAGE_TYPE_LIBRARY_HPP_
#define RCLCPP__DETAIL__MESSAGE_TYPE_LIBRARY_HPP_

#include <memory>
#include <string>
#include <utility>

#include "rosidl_runtime_c/message_type_support_struct.h"

namespace rclcpp
{
namespace detail
{

/// The type support of a message type found by its name, "<package>/msg/<Type>" (or
/// "<package>/<Type>"), and the library it came from, kept loaded while this lives: the
/// program's own, else `lib<package>__rosidl_typesupport_introspection_cpp.so` from the library
/// path or the `lib/` of a prefix in AMENT_PREFIX_PATH.
class MessageTypeLibrary
{
public:
  /// Throws std::runtime_error, saying why, when the name is malformed or the type is nowhere.
  explicit MessageTypeLibrary(const std::string & type);
  ~MessageTypeLibrary();
  MessageTypeLibrary(const MessageTypeLibrary &) = delete;
  MessageTypeLibrary & operator=(const MessageTypeLibrary &) = delete;

  const rosidl_message_type_support_t * type_support() const {return type_support_;}

private:
  void * library_ = nullptr;
  const rosidl_message_type_support_t * type_support_ = nullptr;
};

/// For entities over a type found by name: a base class before the entity's own, so that the
/// library is loaded before the entity is made and unloaded only after it is gone.
class HoldsMessageTypeLibrary
{
protected:
  explicit HoldsMessageTypeLibrary(std::shared_ptr<MessageTypeLibrary> library)
  : library_(std::move(library)) {}

  std::shared_ptr<MessageTypeLibrary> library_;
};

}  // namespace detail
}  // namespace rclcpp

#endif  // RCLCPP__DETAIL__MESSAGE_TYPE_LIBRARY_HPP_
