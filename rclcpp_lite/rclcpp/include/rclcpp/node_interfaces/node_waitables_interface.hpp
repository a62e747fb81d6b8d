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


#ifndef RCLCPP__NODE_INTERFACES__NODE_WAITABLES_INTERFACE_HPP_
#define RCLCPP__NODE_INTERFACES__NODE_WAITABLES_INTERFACE_HPP_

#include <exception>
#include <memory>
#include <utility>

#include "rclcpp/callback_group.hpp"
#include "rclcpp/logging.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/waitable.hpp"

namespace rclcpp
{
namespace node_interfaces
{

/// Where a node's waitables go: its executor serves them with its other entities.
class NodeWaitablesInterface
{
public:
  RCLCPP_SMART_PTR_ALIASES_ONLY(NodeWaitablesInterface)

  explicit NodeWaitablesInterface(NodeBaseInterface::SharedPtr node_base)
  : node_base_(std::move(node_base)) {}
  virtual ~NodeWaitablesInterface() = default;
  RCLCPP_DISABLE_COPY(NodeWaitablesInterface)

  /// Served in `group`, the node's default group when empty, for as long as it lives. Throws
  /// std::runtime_error when the group is not the node's.
  virtual void add_waitable(Waitable::SharedPtr waitable_ptr, CallbackGroup::SharedPtr group)
  {
    node_base_->add_waitable(waitable_ptr, group);
  }

  virtual void remove_waitable(
    Waitable::SharedPtr waitable_ptr, CallbackGroup::SharedPtr group) noexcept
  {
    (void)group;  // a waitable is in one group only
    try {
      node_base_->remove_waitable(waitable_ptr);
    } catch (const std::exception & e) {
      // Removed all the same; the executor takes that in at its next wake.
      RCLCPP_ERROR(
        rclcpp::get_logger("rclcpp"), "removing a waitable could not wake its executor: %s",
        e.what());
    }
  }

private:
  NodeBaseInterface::SharedPtr node_base_;
};

}  // namespace node_interfaces
}  // namespace rclcpp

#endif  // RCLCPP__NODE_INTERFACES__NODE_WAITABLES_INTERFACE_HPP_
