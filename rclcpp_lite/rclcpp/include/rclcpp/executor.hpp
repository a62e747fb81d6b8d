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

#ifndef RCLCPP__EXECUTOR_HPP_
#define RCLCPP__EXECUTOR_HPP_

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <vector>

#include "rclcpp/callback_group.hpp"
#include "rclcpp/context.hpp"
#include "rclcpp/executor_options.hpp"
#include "rclcpp/future_return_code.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/node.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"

namespace rclcpp
{

namespace detail
{
class WaitLoop;
}  // namespace detail

/// What every executor does: it serves nodes and callback groups, and runs their callbacks when
/// their timers are due and their messages, requests, replies and events arrive. The kinds
/// differ in spin(); the other spins run on the calling thread, one callback at a time.
///
/// Within one wake: due timers first, then waiting messages in the order the subscriptions
/// were made, then requests, replies and QoS events.
///
/// Thread safety: add_node, remove_node, add_callback_group, remove_callback_group and cancel
/// may be called from any thread, also while another thread spins; the executor takes the
/// change in at its next wake, which they cause. One spin at a time: a second one, from any
/// thread, throws std::runtime_error. Entities added to a served node from any thread are
/// taken in the same way.
class Executor
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(Executor)

  explicit Executor(const ExecutorOptions & options = ExecutorOptions());
  virtual ~Executor();
  RCLCPP_DISABLE_COPY(Executor)

  /// Until the context is shut down or cancel() is called. Throws std::runtime_error when
  /// already spinning.
  virtual void spin() = 0;

  /// Serves one group of a node, whether or not it is added automatically. Throws
  /// std::runtime_error when the group already has an executor.
  virtual void add_callback_group(
    CallbackGroup::SharedPtr group_ptr, node_interfaces::NodeBaseInterface::SharedPtr node_ptr,
    bool notify = true);
  virtual void remove_callback_group(CallbackGroup::SharedPtr group_ptr, bool notify = true);

  /// The groups served, those of nodes added whole and those added on their own.
  virtual std::vector<CallbackGroup::WeakPtr> get_all_callback_groups();
  virtual std::vector<CallbackGroup::WeakPtr> get_manually_added_callback_groups();
  virtual std::vector<CallbackGroup::WeakPtr> get_automatically_added_callback_groups_from_nodes();

  /// Serves the node's callback groups that are added automatically with it, also those it
  /// makes later. Throws std::runtime_error when the node already has an executor.
  virtual void add_node(node_interfaces::NodeBaseInterface::SharedPtr node_ptr, bool notify = true);
  virtual void add_node(std::shared_ptr<rclcpp::Node> node_ptr, bool notify = true);
  virtual void remove_node(
    node_interfaces::NodeBaseInterface::SharedPtr node_ptr, bool notify = true);
  virtual void remove_node(std::shared_ptr<rclcpp::Node> node_ptr, bool notify = true);

  /// Adds the node, spins once for at most `timeout`, and removes the node again.
  template<typename RepT = int64_t, typename T = std::milli>
  void spin_node_once(
    node_interfaces::NodeBaseInterface::SharedPtr node,
    std::chrono::duration<RepT, T> timeout = std::chrono::duration<RepT, T>(-1))
  {
    spin_node_once_nanoseconds(
      node, std::chrono::duration_cast<std::chrono::nanoseconds>(timeout));
  }
  template<typename NodeT = rclcpp::Node, typename RepT = int64_t, typename T = std::milli>
  void spin_node_once(
    std::shared_ptr<NodeT> node,
    std::chrono::duration<RepT, T> timeout = std::chrono::duration<RepT, T>(-1))
  {
    spin_node_once_nanoseconds(
      node->get_node_base_interface(),
      std::chrono::duration_cast<std::chrono::nanoseconds>(timeout));
  }
  /// Adds the node, runs what is ready, and removes the node again.
  void spin_node_some(node_interfaces::NodeBaseInterface::SharedPtr node);
  void spin_node_some(std::shared_ptr<rclcpp::Node> node);

  /// Runs what is ready now, without waiting for more, for at most `max_duration` (0: no
  /// limit). Returns when nothing that was ready is left, or the time is up.
  virtual void spin_some(std::chrono::nanoseconds max_duration = std::chrono::nanoseconds(0));
  /// Like spin_some, but looks again after each round and runs what has become ready
  /// meanwhile, until nothing is or `max_duration` is up (0: no limit). Throws
  /// std::invalid_argument for a negative `max_duration`.
  virtual void spin_all(std::chrono::nanoseconds max_duration);
  /// Waits at most `timeout` (negative: no limit) for work, and runs what one wake brings.
  virtual void spin_once(std::chrono::nanoseconds timeout = std::chrono::nanoseconds(-1));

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
    if (spinning.exchange(true)) {
      throw std::runtime_error("spin_until_future_complete() called while already spinning");
    }
    SpinningGuard guard{spinning};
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

  /// Makes the spin in progress return once its running callbacks are done; from any thread.
  virtual void cancel();

  bool is_spinning() {return spinning.load();}

protected:
  struct KeepSpinning;

  struct SpinningGuard
  {
    std::atomic_bool & spinning;
    ~SpinningGuard() {spinning.store(false);}
  };

  /// The context is up, nobody cancelled, and no signal is on its way to shutting it down.
  bool keep_spinning() const;
  /// One wait and what it brings; the caller holds `spinning`.
  void spin_once_impl(std::chrono::nanoseconds timeout);
  /// Until cancelled or shut down, one wake after another on the calling thread; the caller
  /// holds `spinning`.
  void spin_on_this_thread();
  void spin_some_impl(std::chrono::nanoseconds max_duration, bool exhaustive);
  void spin_node_once_nanoseconds(
    node_interfaces::NodeBaseInterface::SharedPtr node, std::chrono::nanoseconds timeout);

  // Named as in rclcpp, for executors derived from this one.
  std::atomic_bool spinning{false};
  Context::SharedPtr context_;
  // Shared with the context's shutdown callback and the nodes, which may call it from other
  // threads; it also holds what is served, behind its own lock.
  std::shared_ptr<detail::WaitLoop> wait_loop_;

private:
  /// Has the node wake this executor when its entities or timers change.
  void watch(const node_interfaces::NodeBaseInterface::SharedPtr & node);

  rclcpp::Context::OnShutdownCallbackHandle shutdown_callback_handle_;
};

}  // namespace rclcpp

#endif  // RCLCPP__EXECUTOR_HPP_
