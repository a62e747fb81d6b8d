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

#include "ros_inspect/generic_subscription.hpp"

#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "rclcpp/message_info.hpp"
#include "rclcpp/subscription_options.hpp"
#include "rosidl_typesupport_introspection_cpp/identifier.hpp"

namespace ros_inspect
{

namespace
{

using rosidl_typesupport_introspection_cpp::MessageMembers;

/// One message of a type known by its members, initialised on construction and finalised on
/// destruction, in memory aligned for any member.
class MessageBuffer
{
public:
  explicit MessageBuffer(const MessageMembers & members)
  : members_(members), memory_(::operator new(members.size_of_))
  {
    try {
      members_.init_function(memory_, rosidl_runtime_cpp::MessageInitialization::ALL);
    } catch (...) {
      ::operator delete(memory_);
      throw;
    }
  }

  ~MessageBuffer()
  {
    members_.fini_function(memory_);
    ::operator delete(memory_);
  }

  MessageBuffer(const MessageBuffer &) = delete;
  MessageBuffer & operator=(const MessageBuffer &) = delete;

  void * get() {return memory_;}

private:
  const MessageMembers & members_;
  void * memory_;
};

}  // namespace

const MessageMembers & introspection_members(const rosidl_message_type_support_t * type_support)
{
  if (type_support == nullptr || type_support->data == nullptr ||
    std::strcmp(
      type_support->typesupport_identifier,
      rosidl_typesupport_introspection_cpp::typesupport_identifier) != 0)
  {
    throw std::invalid_argument("not an introspection type support of C++ messages");
  }
  return *static_cast<const MessageMembers *>(type_support->data);
}

const rosidl_message_type_support_t * GenericSubscription::checked(
  const rosidl_message_type_support_t * type_support)
{
  introspection_members(type_support);
  return type_support;
}

GenericSubscription::GenericSubscription(
  rclcpp::node_interfaces::NodeBaseInterface * node_base, const std::string & topic,
  const rosidl_message_type_support_t * type_support, const rclcpp::QoS & qos,
  Callback callback)
: rclcpp::SubscriptionBase(
    node_base, topic, checked(type_support), qos, rclcpp::SubscriptionOptions()),
  members_(introspection_members(type_support)),
  callback_(std::move(callback))
{}

void GenericSubscription::take_and_dispatch()
{
  // A fresh message for each take, as the typed subscriptions have.
  MessageBuffer message(members_);
  rclcpp::MessageInfo message_info;
  if (take_type_erased(message.get(), message_info)) {
    callback_(message.get());
  }
}

}  // namespace ros_inspect
