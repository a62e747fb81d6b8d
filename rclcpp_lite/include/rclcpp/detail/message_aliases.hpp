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

#ifndef RCLCPP__DETAIL__MESSAGE_ALIASES_HPP_
#define RCLCPP__DETAIL__MESSAGE_ALIASES_HPP_

#include <memory>
#include <type_traits>

#include "rclcpp/detail/type_support.hpp"

// The pointer aliases every ROS 2 message type carries.
#define RCLCPP_LITE_MESSAGE_ALIASES(Type) \
  using RawPtr = Type *; \
  using ConstRawPtr = const Type *; \
  using SharedPtr = std::shared_ptr<Type>; \
  using ConstSharedPtr = std::shared_ptr<const Type>; \
  template<typename Deleter = std::default_delete<Type>> \
  using UniquePtrWithDeleter = std::unique_ptr<Type, Deleter>; \
  using UniquePtr = UniquePtrWithDeleter<>; \
  template<typename Deleter = std::default_delete<Type>> \
  using ConstUniquePtrWithDeleter = std::unique_ptr<const Type, Deleter>; \
  using ConstUniquePtr = ConstUniquePtrWithDeleter<>; \
  using WeakPtr = std::weak_ptr<Type>; \
  using ConstWeakPtr = std::weak_ptr<const Type>;

// Declares a message type to the client library's templates.
#define RCLCPP_LITE_MESSAGE_TRAITS(Type, ros_name) \
  namespace rosidl_generator_traits \
  { \
  template<> \
  struct is_message<Type>: std::true_type {}; \
  template<> \
  inline const char * name<Type>() {return ros_name;} \
  template<> \
  inline const char * data_type<Type>() {return ros_name;} \
  } \
  namespace rclcpp \
  { \
  namespace detail \
  { \
  template<> \
  const MessageTypeSupport & get_message_type_support<Type>(); \
  } \
  }

#endif  // RCLCPP__DETAIL__MESSAGE_ALIASES_HPP_
