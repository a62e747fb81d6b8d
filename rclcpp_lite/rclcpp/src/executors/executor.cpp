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


#include "rclcpp/executor.hpp"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "context/signal_handler.hpp"
#include "executors/wait_loop.hpp"
#include "hot_path.hpp"

namespace rclcpp
{

/// What every spin of this file asks between callbacks; one type for all of them, so that the
/// wait loop is built once.
struct Executor::KeepSpinning
{
  // A copy of this is called between callbacks, so a deadline stops further callbacks from
  // starting but does not interrupt one already running.
  const Executor * executor;
  // When false, `deadline` is ignored and may hold any value.
  bool limited;
  std::chrono::steady_clock::time_point deadline;

  RCLCPP_LITE_HOT bool operator()() const
  {
    // The stop conditions come first, and a spin without a limit never reads the clock.
    return executor->keep_spinning() &&
           (!limited || std::chrono::steady_clock::now() < deadline);
  }
};

Executor::Executor(const ExecutorOptions & options)
: context_(options.context ? options.context : contexts::get_global_default_context()),
  wait_loop_(std::make_shared<detail::WaitLoop>())
{
  // The context's callback holds only a weak pointer, so it neither keeps the wait loop alive nor
  // touches one that has gone. The wake makes a blocked spin look again at keep_spinning() once
  // the context shuts down.
  std::weak_ptr<detail::WaitLoop> weak_wait_loop = wait_loop_;
  shutdown_callback_handle_ = context_->add_on_shutdown_callback(
    [weak_wait_loop]() {
      if (auto wait_loop = weak_wait_loop.lock()) {
        wait_loop->wake();
      }
    });
}

Executor::~Executor()
{
  // Everything that points back here is undone: the shutdown callback first, then each source's
  // change callback and its association flag, so that nodes and groups that outlive this executor
  // can be added to another.
  context_->remove_on_shutdown_callback(shutdown_callback_handle_);
  for (const auto & source : wait_loop_->release_sources()) {
    source.node->set_on_entities_changed(nullptr);
    if (source.whole_node) {
      source.node->get_associated_with_executor_atomic().store(false);
    } else if (auto group = source.group.lock()) {
      group->get_associated_with_executor_atomic().store(false);
    }
  }
}

void Executor::watch(const node_interfaces::NodeBaseInterface::SharedPtr & node)
{
  std::weak_ptr<detail::WaitLoop> weak_wait_loop = wait_loop_;
  node->set_on_entities_changed(
    [weak_wait_loop]() {
      if (auto wait_loop = weak_wait_loop.lock()) {
        wait_loop->wake();
      }
    });
}

void Executor::add_node(node_interfaces::NodeBaseInterface::SharedPtr node_ptr, bool notify)
{
  // The exchange tests and claims in one step: of two threads adding the same node, just one sees
  // false and goes on.
  if (node_ptr->get_associated_with_executor_atomic().exchange(true)) {
    throw std::runtime_error(
            std::string("Node '") + node_ptr->get_fully_qualified_name() +
            "' has already been added to an executor.");
  }
  wait_loop_->add_source(node_ptr, nullptr);
  watch(node_ptr);
  if (notify) {
    wait_loop_->wake();
  }
}

void Executor::add_node(std::shared_ptr<rclcpp::Node> node_ptr, bool notify)
{
  add_node(node_ptr->get_node_base_interface(), notify);
}

void Executor::remove_node(node_interfaces::NodeBaseInterface::SharedPtr node_ptr, bool notify)
{
  // Removal comes before the flag is touched, so a node that belongs to another executor stays
  // claimed there when this throws.
  if (!wait_loop_->remove_node_source(node_ptr)) {
    throw std::runtime_error("Node needs to be associated with this executor.");
  }
  // Groups of this node added through add_callback_group() may still be served here, and then its
  // changes must go on waking the loop.
  if (!wait_loop_->serves_any_of(node_ptr)) {
    node_ptr->set_on_entities_changed(nullptr);
  }
  // Cleared after the change callback: once this is false another executor may claim the node and
  // install its own callback, which a later reset would wipe out.
  node_ptr->get_associated_with_executor_atomic().store(false);
  if (notify) {
    wait_loop_->wake();
  }
}

void Executor::remove_node(std::shared_ptr<rclcpp::Node> node_ptr, bool notify)
{
  remove_node(node_ptr->get_node_base_interface(), notify);
}

void Executor::add_callback_group(
  CallbackGroup::SharedPtr group_ptr, node_interfaces::NodeBaseInterface::SharedPtr node_ptr,
  bool notify)
{
  // The claim is on the group's own flag; the node's flag is neither checked nor set.
  if (group_ptr->get_associated_with_executor_atomic().exchange(true)) {
    throw std::runtime_error("Callback group has already been added to an executor.");
  }
  wait_loop_->add_source(node_ptr, group_ptr);
  watch(node_ptr);
  if (notify) {
    wait_loop_->wake();
  }
}

void Executor::remove_callback_group(CallbackGroup::SharedPtr group_ptr, bool notify)
{
  // Gives back the node the group was added with, or null when this executor has no such group.
  auto node = wait_loop_->remove_group_source(group_ptr);
  if (!node) {
    throw std::runtime_error("Callback group needs to be associated with this executor.");
  }
  group_ptr->get_associated_with_executor_atomic().store(false);
  if (!wait_loop_->serves_any_of(node)) {
    node->set_on_entities_changed(nullptr);
  }
  if (notify) {
    wait_loop_->wake();
  }
}

std::vector<CallbackGroup::WeakPtr> Executor::get_all_callback_groups()
{
  auto groups = get_manually_added_callback_groups();
  for (auto & group : get_automatically_added_callback_groups_from_nodes()) {
    groups.push_back(std::move(group));
  }
  return groups;
}

std::vector<CallbackGroup::WeakPtr> Executor::get_manually_added_callback_groups()
{
  std::vector<CallbackGroup::WeakPtr> groups;
  for (const auto & source : wait_loop_->get_sources()) {
    // Groups that have been destroyed since they were added are left out.
    if (!source.whole_node && !source.group.expired()) {
      groups.push_back(source.group);
    }
  }
  return groups;
}

std::vector<CallbackGroup::WeakPtr> Executor::get_automatically_added_callback_groups_from_nodes()
{
  std::vector<CallbackGroup::WeakPtr> groups;
  for (const auto & source : wait_loop_->get_sources()) {
    if (source.whole_node) {
      source.node->for_each_callback_group(
        [&groups](const CallbackGroup::SharedPtr & group) {
          // A group that opted out is served only if it is added by itself with
          // add_callback_group().
          if (group->automatically_add_to_executor_with_node()) {
            groups.push_back(group);
          }
        });
    }
  }
  return groups;
}

void Executor::spin_node_once_nanoseconds(
  node_interfaces::NodeBaseInterface::SharedPtr node, std::chrono::nanoseconds timeout)
{
  add_node(node, false);
  // Made only after add_node() has succeeded, so a node refused there is not removed. Its
  // destructor also runs when spin_once() throws, which releases the node again.
  struct RemoveNode
  {
    Executor & executor;
    node_interfaces::NodeBaseInterface::SharedPtr node;
    ~RemoveNode() {executor.remove_node(node, false);}
  } remove_node{*this, node};
  spin_once(timeout);
}

void Executor::spin_node_some(node_interfaces::NodeBaseInterface::SharedPtr node)
{
  add_node(node, false);
  struct RemoveNode
  {
    Executor & executor;
    node_interfaces::NodeBaseInterface::SharedPtr node;
    ~RemoveNode() {executor.remove_node(node, false);}
  } remove_node{*this, node};
  spin_some();
}

void Executor::spin_node_some(std::shared_ptr<rclcpp::Node> node)
{
  spin_node_some(node->get_node_base_interface());
}

void Executor::spin_some(std::chrono::nanoseconds max_duration)
{
  spin_some_impl(max_duration, false);
}

void Executor::spin_all(std::chrono::nanoseconds max_duration)
{
  // Zero is allowed and means no time limit, because spin_some_impl() sets a limit only for
  // durations above 0.
  if (max_duration.count() < 0) {
    throw std::invalid_argument("max_duration must be greater than or equal to 0");
  }
  spin_some_impl(max_duration, true);
}

void Executor::spin_some_impl(std::chrono::nanoseconds max_duration, bool exhaustive)
{
  if (spinning.exchange(true)) {
    throw std::runtime_error("spin_some() called while already spinning");
  }
  // Made after the check, so a refused call throws without a guard and leaves the running spin's
  // flag set.
  SpinningGuard guard{spinning};
  // With 5 ms the spin is limited and ends 5 ms from now; with 0 `limited` is false and the
  // computed deadline goes unused.
  const KeepSpinning keep_going{
    this, max_duration.count() > 0, std::chrono::steady_clock::now() + max_duration};
  while (keep_going()) {
    // Each round runs what one look without waiting finds; spin_all looks again after it.
    if (!wait_loop_->wait_and_execute(std::chrono::nanoseconds(0), keep_going) || !exhaustive) {
      return;
    }
  }
}

void Executor::spin_once(std::chrono::nanoseconds timeout)
{
  if (spinning.exchange(true)) {
    throw std::runtime_error("spin_once() called while already spinning");
  }
  SpinningGuard guard{spinning};
  spin_once_impl(timeout);
}

RCLCPP_LITE_HOT void Executor::spin_once_impl(std::chrono::nanoseconds timeout)
{
  const KeepSpinning keep_going{this, false, {}};
  // Checked before waiting, so a context already shut down returns at once instead of blocking for
  // `timeout`.
  if (keep_going()) {
    wait_loop_->wait_and_execute(timeout, keep_going);
  }
}

// Leaves `spinning` to the caller: unless it is already set, the loop ends before its first wait.
RCLCPP_LITE_HOT void Executor::spin_on_this_thread()
{
  const KeepSpinning keep_going{this, false, {}};
  while (keep_going()) {
    wait_loop_->wait_and_execute(std::chrono::nanoseconds(-1), keep_going);
  }
}

RCLCPP_LITE_HOT bool Executor::keep_spinning() const
{
  // A pending signal ends the spin even while the context is still valid, but only for contexts
  // that chose to shut down on signals.
  return context_->is_valid() && spinning.load() &&
         !(detail::signal_shutdown_pending() && context_->get_init_options().shutdown_on_signal);
}

void Executor::cancel()
{
  // Stored before the wake: in the other order a spinning thread could wake, still read true, and
  // block again.
  spinning.store(false);
  wait_loop_->wake();
}

}  // namespace rclcpp
