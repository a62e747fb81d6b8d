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

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <vector>

#include "rclcpp/callback_group.hpp"
#include "rclcpp/context.hpp"
#include "rclcpp/future_return_code.hpp"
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
  /// Waits at most `timeout` (negative: no limit) for work, and runs what one wake brings.
  void spin_once(std::chrono::nanoseconds timeout = std::chrono::nanoseconds(-1));

  /// Spins until `future` is ready (SUCCESS), `timeout` has passed (TIMEOUT; negative: no
  /// limit), or the context is shut down or cancel() is called (INTERRUPTED).
  template<typename FutureT, typename TimeRepT = int64_t, typename TimeT = std::milli>
  FutureReturnCode spin_until_future_complete(
    const FutureT & future,
    std::chrono::duration<TimeRepT, TimeT> timeout = std::chrono::duration<TimeRepT, TimeT>(-1))
  {
    if (future.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      return FutureReturnCode::SUCCESS;
    }
    const auto timeout_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(timeout);
    const auto end_time = std::chrono::steady_clock::now() + timeout_ns;
    if (spinning_.exchange(true)) {
      throw std::runtime_error("spin_until_future_complete() called while already spinning");
    }
    SpinningGuard guard{spinning_};
    while (keep_spinning()) {
      std::chrono::nanoseconds left(-1);
      if (timeout_ns.count() >= 0) {
        left = std::max(end_time - std::chrono::steady_clock::now(), std::chrono::nanoseconds(0));
      }
      spin_once_impl(left);
      if (future.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        return FutureReturnCode::SUCCESS;
      }
      if (timeout_ns.count() >= 0 && std::chrono::steady_clock::now() >= end_time) {
        return FutureReturnCode::TIMEOUT;
      }
    }
    return FutureReturnCode::INTERRUPTED;
  }

  void cancel();

private:
  struct SpinningGuard
  {
    std::atomic_bool & spinning;
    ~SpinningGuard() {spinning.store(false);}
  };

  /// The context is up, nobody cancelled, and no signal is on its way to shutting it down.
  bool keep_spinning() const;
  /// One wait and what it brings; the caller holds `spinning_`.
  void spin_once_impl(std::chrono::nanoseconds timeout);

  /// Has the node wake this executor when its entities or timers change.
  void watch(const node_interfaces::NodeBaseInterface::SharedPtr & node);

  Context::SharedPtr context_;
  // Shared with the context's shutdown callback and the nodes, which may call it from other
  // threads; it also holds what is served, behind its own lock.
  std::shared_ptr<detail::WaitLoop> wait_loop_;
  rclcpp::Context::OnShutdownCallbackHandle shutdown_callback_handle_;
  std::atomic_bool spinning_{false};
};

/// Serves the node with `executor` until the future is ready; see
/// SingleThreadedExecutor::spin_until_future_complete.
template<typename FutureT, typename TimeRepT = int64_t, typename TimeT = std::milli>
FutureReturnCode spin_node_until_future_complete(
  SingleThreadedExecutor & executor, node_interfaces::NodeBaseInterface::SharedPtr node_ptr,
  const FutureT & future,
  std::chrono::duration<TimeRepT, TimeT> timeout = std::chrono::duration<TimeRepT, TimeT>(-1))
{
  executor.add_node(node_ptr);
  struct RemoveNode
  {
    SingleThreadedExecutor & executor;
    node_interfaces::NodeBaseInterface::SharedPtr node;
    ~RemoveNode() {executor.remove_node(node);}
  } remove_node{executor, node_ptr};
  return executor.spin_until_future_complete(future, timeout);
}

template<typename NodeT = rclcpp::Node, typename FutureT, typename TimeRepT = int64_t,
  typename TimeT = std::milli>
FutureReturnCode spin_node_until_future_complete(
  SingleThreadedExecutor & executor, std::shared_ptr<NodeT> node_ptr, const FutureT & future,
  std::chrono::duration<TimeRepT, TimeT> timeout = std::chrono::duration<TimeRepT, TimeT>(-1))
{
  return spin_node_until_future_complete(
    executor, node_ptr->get_node_base_interface(), future, timeout);
}

}  // namespace executors

/// What executors are to the rest of the API, e.g. SyncParametersClient's.
using Executor = executors::SingleThreadedExecutor;

/// Serves the node with an executor of its own until the future is ready.
template<typename FutureT, typename TimeRepT = int64_t, typename TimeT = std::milli>
FutureReturnCode spin_until_future_complete(
  node_interfaces::NodeBaseInterface::SharedPtr node_ptr, const FutureT & future,
  std::chrono::duration<TimeRepT, TimeT> timeout = std::chrono::duration<TimeRepT, TimeT>(-1))
{
  ExecutorOptions options;
  options.context = node_ptr->get_context();
  executors::SingleThreadedExecutor executor(options);
  return executors::spin_node_until_future_complete(executor, node_ptr, future, timeout);
}

template<typename NodeT = rclcpp::Node, typename FutureT, typename TimeRepT = int64_t,
  typename TimeT = std::milli>
FutureReturnCode spin_until_future_complete(
  std::shared_ptr<NodeT> node_ptr, const FutureT & future,
  std::chrono::duration<TimeRepT, TimeT> timeout = std::chrono::duration<TimeRepT, TimeT>(-1))
{
  return rclcpp::spin_until_future_complete(
    node_ptr->get_node_base_interface(), future, timeout);
}

void spin(node_interfaces::NodeBaseInterface::SharedPtr node_ptr);
void spin(Node::SharedPtr node_ptr);
void spin_some(node_interfaces::NodeBaseInterface::SharedPtr node_ptr);
void spin_some(Node::SharedPtr node_ptr);

}  // namespace rclcpp

#endif  // RCLCPP__EXECUTORS_HPP_
