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


#ifndef RCLCPP__NODE_INTERFACES__NODE_TIMERS_INTERFACE_HPP_
#define RCLCPP__NODE_INTERFACES__NODE_TIMERS_INTERFACE_HPP_

#include <memory>
#include <utility>

#include "rclcpp/callback_group.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/timer.hpp"

namespace rclcpp
{
namespace node_interfaces
{

/// Where a node's timers go, for code that makes timers without the node itself.
class NodeTimersInterface
{
public:
  RCLCPP_SMART_PTR_ALIASES_ONLY(NodeTimersInterface)

  explicit NodeTimersInterface(NodeBaseInterface::SharedPtr node_base)
  : node_base_(std::move(node_base)) {}
  virtual ~NodeTimersInterface() = default;
  RCLCPP_DISABLE_COPY(NodeTimersInterface)

  /// Served in `callback_group`, the node's default group when empty. Throws
  /// std::runtime_error when the group is not the node's.
  virtual void add_timer(TimerBase::SharedPtr timer, CallbackGroup::SharedPtr callback_group)
  {
    node_base_->add_timer(timer, callback_group);
  }

private:
  NodeBaseInterface::SharedPtr node_base_;
};

}  // namespace node_interfaces
}  // namespace rclcpp

#endif  // RCLCPP__NODE_INTERFACES__NODE_TIMERS_INTERFACE_HPP_
