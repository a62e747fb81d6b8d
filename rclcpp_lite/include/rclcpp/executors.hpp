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

#ifndef RCLCPP__EXECUTORS_HPP_
#define RCLCPP__EXECUTORS_HPP_

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

#include "rclcpp/callback_group.hpp"
#include "rclcpp/context.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/node.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/utilities.hpp"

namespace rclcpp
{

namespace detail
{
class WaitLoop;
}  // namespace detail

struct ExecutorOptions
{
  ExecutorOptions()
  : context(contexts::get_global_default_context()) {}

  Context::SharedPtr context;
};

namespace executors
{

/// Runs the callbacks of its nodes one at a time on the thread that spins it. Within one wake:
/// due timers first, then waiting messages in the order the subscriptions were made, then QoS
/// events. Blocks in the middleware's wait while nothing is due.
///
/// Thread safety: add_node, remove_node, add_callback_group, remove_callback_group and
/// cancel may be called from any thread, also while another thread spins; the executor takes
/// the change in at its next wake, which they cause. spin and spin_some run on one thread at a
/// time. Entities added to a served node from any thread are taken in the same way.
class SingleThreadedExecutor
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(SingleThreadedExecutor)

  explicit SingleThreadedExecutor(const ExecutorOptions & options = ExecutorOptions());
  virtual ~SingleThreadedExecutor();
  RCLCPP_DISABLE_COPY(SingleThreadedExecutor)

  /// Serves the node's callback groups that are added automatically with it. Throws
  /// std::runtime_error when the node already has an executor.
  void add_node(node_interfaces::NodeBaseInterface::SharedPtr node_ptr, bool notify = true);
  void add_node(std::shared_ptr<rclcpp::Node> node_ptr, bool notify = true);
  void remove_node(node_interfaces::NodeBaseInterface::SharedPtr node_ptr, bool notify = true);
  void remove_node(std::shared_ptr<rclcpp::Node> node_ptr, bool notify = true);

  /// Serves one group of a node, whether or not it is added automatically. Throws
  /// std::runtime_error when the group already has an executor.
  void add_callback_group(
    CallbackGroup::SharedPtr group_ptr, node_interfaces::NodeBaseInterface::SharedPtr node_ptr,
    bool notify = true);
  void remove_callback_group(CallbackGroup::SharedPtr group_ptr, bool notify = true);

  /// Until the context is shut down or cancel() is called. Throws std::runtime_error when
  /// already spinning.
  void spin();
  /// Runs what is ready now, without waiting, for at most `max_duration` (0: no limit).
  void spin_some(std::chrono::nanoseconds max_duration = std::chrono::nanoseconds(0));
  void cancel();

private:
  /// Has the node wake this executor when its entities or timers change.
  void watch(const node_interfaces::NodeBaseInterface::SharedPtr & node);

  Context::SharedPtr context_;
  // Shared with the context's shutdown callback and the nodes, which may call it from other
  // threads; it also holds what is served, behind its own lock.
  std::shared_ptr<detail::WaitLoop> wait_loop_;
  rclcpp::Context::OnShutdownCallbackHandle shutdown_callback_handle_;
  std::atomic_bool spinning_{false};
};

}  // namespace executors

void spin(node_interfaces::NodeBaseInterface::SharedPtr node_ptr);
void spin(Node::SharedPtr node_ptr);
void spin_some(node_interfaces::NodeBaseInterface::SharedPtr node_ptr);
void spin_some(Node::SharedPtr node_ptr);

}  // namespace rclcpp

#endif  // RCLCPP__EXECUTORS_HPP_
