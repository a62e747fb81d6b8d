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

#include "rclcpp/executors.hpp"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "context/signal_handler.hpp"
#include "executors/wait_loop.hpp"
#include "hot_path.hpp"

namespace rclcpp
{
namespace executors
{

SingleThreadedExecutor::SingleThreadedExecutor(const ExecutorOptions & options)
: context_(options.context ? options.context : contexts::get_global_default_context()),
  wait_loop_(std::make_shared<detail::WaitLoop>())
{
  std::weak_ptr<detail::WaitLoop> weak_wait_loop = wait_loop_;
  shutdown_callback_handle_ = context_->add_on_shutdown_callback(
    [weak_wait_loop]() {
      if (auto wait_loop = weak_wait_loop.lock()) {
        wait_loop->wake();
      }
    });
}

SingleThreadedExecutor::~SingleThreadedExecutor()
{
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

void SingleThreadedExecutor::watch(const node_interfaces::NodeBaseInterface::SharedPtr & node)
{
  std::weak_ptr<detail::WaitLoop> weak_wait_loop = wait_loop_;
  node->set_on_entities_changed(
    [weak_wait_loop]() {
      if (auto wait_loop = weak_wait_loop.lock()) {
        wait_loop->wake();
      }
    });
}

void SingleThreadedExecutor::add_node(
  node_interfaces::NodeBaseInterface::SharedPtr node_ptr, bool notify)
{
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

void SingleThreadedExecutor::add_node(std::shared_ptr<rclcpp::Node> node_ptr, bool notify)
{
  add_node(node_ptr->get_node_base_interface(), notify);
}

void SingleThreadedExecutor::remove_node(
  node_interfaces::NodeBaseInterface::SharedPtr node_ptr, bool notify)
{
  if (!wait_loop_->remove_node_source(node_ptr)) {
    throw std::runtime_error("Node needs to be associated with this executor.");
  }
  if (!wait_loop_->serves_any_of(node_ptr)) {
    node_ptr->set_on_entities_changed(nullptr);
  }
  node_ptr->get_associated_with_executor_atomic().store(false);
  if (notify) {
    wait_loop_->wake();
  }
}

void SingleThreadedExecutor::remove_node(std::shared_ptr<rclcpp::Node> node_ptr, bool notify)
{
  remove_node(node_ptr->get_node_base_interface(), notify);
}

void SingleThreadedExecutor::add_callback_group(
  CallbackGroup::SharedPtr group_ptr, node_interfaces::NodeBaseInterface::SharedPtr node_ptr,
  bool notify)
{
  if (group_ptr->get_associated_with_executor_atomic().exchange(true)) {
    throw std::runtime_error("Callback group has already been added to an executor.");
  }
  wait_loop_->add_source(node_ptr, group_ptr);
  watch(node_ptr);
  if (notify) {
    wait_loop_->wake();
  }
}

void SingleThreadedExecutor::remove_callback_group(CallbackGroup::SharedPtr group_ptr, bool notify)
{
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

RCLCPP_LITE_HOT void SingleThreadedExecutor::spin()
{
  if (spinning_.exchange(true)) {
    throw std::runtime_error("spin() called while already spinning");
  }
  SpinningGuard guard{spinning_};

  auto keep_going = [this]() {return keep_spinning();};
  while (keep_going()) {
    wait_loop_->wait_and_execute(std::chrono::nanoseconds(-1), keep_going);
  }
}

void SingleThreadedExecutor::spin_some(std::chrono::nanoseconds max_duration)
{
  (void)max_duration;  // one round of whatever is ready is all it ever takes here
  if (spinning_.exchange(true)) {
    throw std::runtime_error("spin_some() called while already spinning");
  }
  SpinningGuard guard{spinning_};
  spin_once_impl(std::chrono::nanoseconds(0));
}

void SingleThreadedExecutor::spin_once(std::chrono::nanoseconds timeout)
{
  if (spinning_.exchange(true)) {
    throw std::runtime_error("spin_once() called while already spinning");
  }
  SpinningGuard guard{spinning_};
  spin_once_impl(timeout);
}

RCLCPP_LITE_HOT void SingleThreadedExecutor::spin_once_impl(std::chrono::nanoseconds timeout)
{
  auto keep_going = [this]() {return keep_spinning();};
  if (keep_going()) {
    wait_loop_->wait_and_execute(timeout, keep_going);
  }
}

RCLCPP_LITE_HOT bool SingleThreadedExecutor::keep_spinning() const
{
  return context_->is_valid() && spinning_.load() &&
         !(detail::signal_shutdown_pending() && context_->get_init_options().shutdown_on_signal);
}

void SingleThreadedExecutor::cancel()
{
  spinning_.store(false);
  wait_loop_->wake();
}

}  // namespace executors

void spin(node_interfaces::NodeBaseInterface::SharedPtr node_ptr)
{
  ExecutorOptions options;
  options.context = node_ptr->get_context();
  executors::SingleThreadedExecutor executor(options);
  executor.add_node(node_ptr, false);
  executor.spin();
  executor.remove_node(node_ptr, false);
}

void spin(Node::SharedPtr node_ptr)
{
  spin(node_ptr->get_node_base_interface());
}

void spin_some(node_interfaces::NodeBaseInterface::SharedPtr node_ptr)
{
  ExecutorOptions options;
  options.context = node_ptr->get_context();
  executors::SingleThreadedExecutor executor(options);
  executor.add_node(node_ptr, false);
  executor.spin_some();
  executor.remove_node(node_ptr, false);
}

void spin_some(Node::SharedPtr node_ptr)
{
  spin_some(node_ptr->get_node_base_interface());
}

}  // namespace rclcpp
