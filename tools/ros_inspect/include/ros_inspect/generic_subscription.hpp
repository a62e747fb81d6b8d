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

#ifndef ROS_INSPECT__GENERIC_SUBSCRIPTION_HPP_
#define ROS_INSPECT__GENERIC_SUBSCRIPTION_HPP_

// A subscription for a message type known only at run time, by its introspection type
// support: each message is made, taken and handed on through the type's own members.

#include <functional>
#include <memory>
#include <string>

#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp/subscription.hpp"
#include "rosidl_runtime_c/message_type_support_struct.h"
#include "rosidl_typesupport_introspection_cpp/message_introspection.hpp"

namespace ros_inspect
{

/// The members behind an introspection type support; throws std::invalid_argument for a type
/// support of another kind.
const rosidl_typesupport_introspection_cpp::MessageMembers & introspection_members(
  const rosidl_message_type_support_t * type_support);

class GenericSubscription : public rclcpp::SubscriptionBase
{
public:
  /// Called on the executor's thread with each message, a message of the subscription's type.
  using Callback = std::function<void (const void * message)>;

  /// Throws what the library throws for a topic name or a QoS it refuses.
  GenericSubscription(
    rclcpp::node_interfaces::NodeBaseInterface * node_base, const std::string & topic,
    const rosidl_message_type_support_t * type_support, const rclcpp::QoS & qos,
    Callback callback);

  void take_and_dispatch() override;

private:
  /// The type support, once its members are known to be there: before the library reads them.
  static const rosidl_message_type_support_t * checked(
    const rosidl_message_type_support_t * type_support);

  const rosidl_typesupport_introspection_cpp::MessageMembers & members_;
  Callback callback_;
};

}  // namespace ros_inspect

#endif  // ROS_INSPECT__GENERIC_SUBSCRIPTION_HPP_
