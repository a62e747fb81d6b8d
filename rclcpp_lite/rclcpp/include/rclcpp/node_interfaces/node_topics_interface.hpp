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


#ifndef RCLCPP__NODE_INTERFACES__NODE_TOPICS_INTERFACE_HPP_
#define RCLCPP__NODE_INTERFACES__NODE_TOPICS_INTERFACE_HPP_

#include <memory>
#include <string>
#include <utility>

#include "rclcpp/callback_group.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/node_interfaces/node_timers_interface.hpp"
#include "rclcpp/publisher.hpp"
#include "rclcpp/subscription.hpp"

namespace rclcpp
{
namespace node_interfaces
{

/// Where a node's publishers and subscriptions go, and how it names their topics.
class NodeTopicsInterface
{
public:
  RCLCPP_SMART_PTR_ALIASES_ONLY(NodeTopicsInterface)

  NodeTopicsInterface(NodeBaseInterface::SharedPtr node_base, NodeTimersInterface::SharedPtr timers)
  : node_base_(std::move(node_base)), node_timers_(std::move(timers)) {}
  virtual ~NodeTopicsInterface() = default;
  RCLCPP_DISABLE_COPY(NodeTopicsInterface)

  virtual void add_publisher(PublisherBase::SharedPtr publisher, CallbackGroup::SharedPtr group)
  {
    node_base_->add_publisher(publisher, group);
  }
  virtual void add_subscription(
    SubscriptionBase::SharedPtr subscription, CallbackGroup::SharedPtr group)
  {
    node_base_->add_subscription(subscription, group);
  }

  virtual NodeBaseInterface * get_node_base_interface() const {return node_base_.get();}
  virtual NodeTimersInterface * get_node_timers_interface() const {return node_timers_.get();}

  /// The topic name as the node's publishers and subscriptions use it: expanded, remapped and
  /// validated; only expanded and validated with `only_expand`.
  virtual std::string resolve_topic_name(const std::string & name, bool only_expand = false) const
  {
    return node_base_->resolve_topic_name(name, false, only_expand);
  }

private:
  NodeBaseInterface::SharedPtr node_base_;
  NodeTimersInterface::SharedPtr node_timers_;
};

}  // namespace node_interfaces
}  // namespace rclcpp

#endif  // RCLCPP__NODE_INTERFACES__NODE_TOPICS_INTERFACE_HPP_
