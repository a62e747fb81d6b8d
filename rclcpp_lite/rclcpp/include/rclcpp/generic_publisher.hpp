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

#ifndef RCLCPP__GENERIC_PUBLISHER_HPP_
#define RCLCPP__GENERIC_PUBLISHER_HPP_

#include <memory>
#include <string>
#include <utility>

#include "rclcpp/detail/message_type_library.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/publisher.hpp"
#include "rclcpp/publisher_options.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp/serialized_message.hpp"

namespace rclcpp
{

/// A publisher of a type known only by its name at run time; it publishes serialized messages.
/// Made with Node::create_generic_publisher.
class GenericPublisher : private detail::HoldsMessageTypeLibrary, public PublisherBase
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(GenericPublisher)

  GenericPublisher(
    node_interfaces::NodeBaseInterface * node_base,
    std::shared_ptr<detail::MessageTypeLibrary> type_library, const std::string & topic_name,
    const QoS & qos, const PublisherOptionsBase & options)
  : HoldsMessageTypeLibrary(std::move(type_library)),
    PublisherBase(node_base, topic_name, library_->type_support(), qos, options) {}

  /// A message of the publisher's type, serialized; its bytes go out as they are.
  void publish(const SerializedMessage & message)
  {
    publish_serialized(message.get_rcl_serialized_message());
  }
};

}  // namespace rclcpp

#endif  // RCLCPP__GENERIC_PUBLISHER_HPP_
