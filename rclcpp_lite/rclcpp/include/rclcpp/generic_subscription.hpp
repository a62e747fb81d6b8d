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

#ifndef RCLCPP__GENERIC_SUBSCRIPTION_HPP_
#define RCLCPP__GENERIC_SUBSCRIPTION_HPP_

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "rclcpp/detail/message_type_library.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/message_info.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp/serialized_message.hpp"
#include "rclcpp/subscription.hpp"
#include "rclcpp/subscription_options.hpp"

namespace rclcpp
{

/// A subscription of a type known only by its name at run time; its callback gets each
/// message serialized. Made with Node::create_generic_subscription.
class GenericSubscription : private detail::HoldsMessageTypeLibrary, public SubscriptionBase
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(GenericSubscription)

  GenericSubscription(
    node_interfaces::NodeBaseInterface * node_base,
    std::shared_ptr<detail::MessageTypeLibrary> type_library, const std::string & topic_name,
    const QoS & qos, std::function<void(std::shared_ptr<SerializedMessage>)> callback,
    const SubscriptionOptionsBase & options)
  : HoldsMessageTypeLibrary(std::move(type_library)),
    SubscriptionBase(node_base, topic_name, library_->type_support(), qos, options),
    callback_(std::move(callback)) {}

  void take_and_dispatch() override
  {
    auto message = std::make_shared<SerializedMessage>();
    MessageInfo message_info;
    if (take_serialized(*message, message_info)) {
      callback_(std::move(message));
    }
  }

private:
  std::function<void(std::shared_ptr<SerializedMessage>)> callback_;
};

}  // namespace rclcpp

#endif  // RCLCPP__GENERIC_SUBSCRIPTION_HPP_
