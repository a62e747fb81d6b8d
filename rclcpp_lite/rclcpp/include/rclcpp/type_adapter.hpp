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

#ifndef RCLCPP__TYPE_ADAPTER_HPP_
#define RCLCPP__TYPE_ADAPTER_HPP_

#include <type_traits>

#include "rosidl_runtime_cpp/traits.hpp"

namespace rclcpp
{

/// How a type of the user's own (CustomType) is carried as a ROS message (ROSMessageType).
/// Specialize it for the pair with
///
///   using is_specialized = std::true_type;
///   using custom_type = CustomType;
///   using ros_message_type = ROSMessageType;
///   static void convert_to_ros_message(const custom_type &, ros_message_type &);
///   static void convert_to_custom(const ros_message_type &, custom_type &);
///
/// and publish and subscribe with `TypeAdapter<CustomType, ROSMessageType>` (or
/// `adapt_type<CustomType>::as<ROSMessageType>`) as the message type. Unspecialized, a type is
/// its own ROS message type.
template<typename CustomType, typename ROSMessageType = void, class Enable = void>
struct TypeAdapter
{
  using is_specialized = std::false_type;
  using custom_type = CustomType;
  using ros_message_type = CustomType;
};

template<typename T>
struct is_type_adapter : std::false_type {};

template<typename ... Ts>
struct is_type_adapter<TypeAdapter<Ts...>>: std::true_type {};

/// A TypeAdapter given as the message type stands for itself.
template<typename T>
struct TypeAdapter<T, void, std::enable_if_t<is_type_adapter<T>::value>>: T {};

namespace detail
{

template<typename CustomType, typename ROSMessageType>
struct assert_type_pair_is_specialized_type_adapter
{
  using type_adapter = TypeAdapter<CustomType, ROSMessageType>;
  static_assert(
    type_adapter::is_specialized::value,
    "No type adapter for this custom type/ros message type pair");
};

}  // namespace detail

/// `adapt_type<CustomType>::as<ROSMessageType>`: the TypeAdapter of the pair, which must exist.
template<typename CustomType>
struct adapt_type
{
  template<typename ROSMessageType>
  using as = typename detail::assert_type_pair_is_specialized_type_adapter<
    CustomType, ROSMessageType>::type_adapter;
};

/// Specialized by RCLCPP_USING_CUSTOM_TYPE_AS_ROS_MESSAGE_TYPE: a custom type that stands for
/// its ROS message type wherever a message type is given.
template<typename CustomType>
struct ImplicitTypeAdapter
{
  using is_specialized = std::false_type;
};

template<typename T>
struct TypeAdapter<T, void, std::enable_if_t<ImplicitTypeAdapter<T>::is_specialized::value>>
  : ImplicitTypeAdapter<T> {};

/// Whether MessageT (a ROS message, or a TypeAdapter, or a custom type made implicit) can be
/// published and subscribed to.
template<typename MessageT>
struct is_ros_compatible_type
{
  static constexpr bool value =
    rosidl_generator_traits::is_message<MessageT>::value ||
    TypeAdapter<MessageT>::is_specialized::value;
};

}  // namespace rclcpp

/// Makes CustomType stand for ROSMessageType as a message type; a TypeAdapter for the pair
/// must be specialized first.
#define RCLCPP_USING_CUSTOM_TYPE_AS_ROS_MESSAGE_TYPE(CustomType, ROSMessageType) \
  template<> \
  struct rclcpp::ImplicitTypeAdapter<CustomType> \
    : public ::rclcpp::TypeAdapter<CustomType, ROSMessageType> \
  { \
    static_assert( \
      is_specialized::value, \
      "Cannot use custom type as ros type when there is no TypeAdapter for that pair"); \
  }

#endif  // RCLCPP__TYPE_ADAPTER_HPP_
