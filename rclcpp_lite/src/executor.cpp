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

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "dds/participant.hpp"
#include "rclcpp/executors.hpp"
#include "rclcpp/publisher.hpp"
#include "rclcpp/subscription.hpp"
#include "rclcpp/timer.hpp"

namespace rclcpp
{
namespace detail
{

/// The executor's view of its nodes: the wait set and the entities attached to it. Wait-set
/// tokens are (index << 2) | kind; 0 is the wait set's own wake-up.
class WaitLoop
{
public:
  enum TokenKind : intptr_t
  {
    kMessage = 1,
    kSubscriptionEvent = 2,
    kPublisherEvent = 3,
  };

  /// Safe from the thread that shuts the context down.
  void wake()
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (wait_set_) {
      wait_set_->wake();
    }
    wake_pending_ = true;
    idle_.notify_all();
  }

  void mark_stale() {stale_ = true;}

  /// Waits for work on `nodes` for at most `timeout` (negative: until there is some) and runs
  /// it: due timers first, then messages, then QoS events; stops between callbacks once
  /// `keep_going` says so.
  template<typename KeepGoing>
  void wait_and_execute(
    const std::vector<node_interfaces::NodeBaseInterface::SharedPtr> & nodes,
    std::chrono::nanoseconds timeout, KeepGoing keep_going)
  {
    refresh(nodes);
    // Reused from one wait to the next, so that serving a timer allocates nothing.
    std::vector<std::shared_ptr<TimerBase>> & timers = live_timers_;
    timers.clear();
    for (const auto & weak_timer : timers_) {
      if (auto timer = weak_timer.lock()) {
        const auto until = std::max(timer->time_until_trigger(), std::chrono::nanoseconds(0));
        if (timeout.count() < 0 || until < timeout) {
          timeout = until;
        }
        timers.push_back(timer);
      } else {
        stale_ = true;
      }
    }
    if (!wait_set_) {
      // No node yet, so nothing to wait on in the middleware: sleep until add_node or a
      // shutdown wakes us.
      std::unique_lock<std::mutex> lock(mutex_);
      if (timeout.count() != 0) {
        idle_.wait(lock, [this]() {return wake_pending_;});
      }
      wake_pending_ = false;
      return;
    }
    const std::vector<intptr_t> & triggered = wait_set_->wait(timeout);
    for (const auto & timer : timers) {
      if (!keep_going()) {
        return;
      }
      if (timer->is_ready() && timer->call()) {
        timer->execute_callback();
      }
    }
    timers.clear();
    for (const intptr_t token : triggered) {
      if (!keep_going()) {
        return;
      }
      execute(token);
    }
  }

private:
  void refresh(const std::vector<node_interfaces::NodeBaseInterface::SharedPtr> & nodes)
  {
    uint64_t generation_sum = 0;
    for (const auto & node : nodes) {
      generation_sum += node->get_entities_generation() + 1;
    }
    if (!stale_ && generation_sum == generation_sum_ && wait_set_) {
      return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (!wait_set_) {
      if (nodes.empty()) {
        return;
      }
      participant_ = nodes.front()->get_participant();
      wait_set_ = std::make_unique<WaitSet>(*participant_);
      if (wake_pending_) {
        wait_set_->wake();
      }
    }
    wait_set_->detach_all();
    timers_.clear();
    subscriptions_.clear();
    publishers_.clear();
    for (const auto & node : nodes) {
      auto entities = node->collect_entities();
      for (const auto & timer : entities.timers) {
        timers_.push_back(timer);
      }
      for (const auto & subscription : entities.subscriptions) {
        const intptr_t index = static_cast<intptr_t>(subscriptions_.size());
        subscriptions_.push_back(subscription);
        wait_set_->attach(subscription->get_dds_read_condition(), (index << 2) | kMessage);
        if (subscription->has_incompatible_qos_handler()) {
          wait_set_->attach_incompatible_qos_status(
            subscription->get_dds_reader(), false, (index << 2) | kSubscriptionEvent);
        }
      }
      for (const auto & publisher : entities.publishers) {
        const intptr_t index = static_cast<intptr_t>(publishers_.size());
        publishers_.push_back(publisher);
        if (publisher->has_incompatible_qos_handler()) {
          wait_set_->attach_incompatible_qos_status(
            publisher->get_dds_writer(), true, (index << 2) | kPublisherEvent);
        }
      }
    }
    generation_sum_ = generation_sum;
    stale_ = false;
  }

  void execute(intptr_t token)
  {
    const size_t index = static_cast<size_t>(token >> 2);
    switch (token & 3) {
      case kMessage:
      case kSubscriptionEvent:
        if (index < subscriptions_.size()) {
          if (auto subscription = subscriptions_[index].lock()) {
            if ((token & 3) == kMessage) {
              subscription->take_and_dispatch();
            } else {
              subscription->handle_incompatible_qos_event();
            }
            return;
          }
        }
        break;
      case kPublisherEvent:
        if (index < publishers_.size()) {
          if (auto publisher = publishers_[index].lock()) {
            publisher->handle_incompatible_qos_event();
            return;
          }
        }
        break;
    }
    stale_ = true;
  }

  std::mutex mutex_;  // wait_set_ creation against wake()
  std::condition_variable idle_;
  bool wake_pending_ = false;
  std::shared_ptr<Participant> participant_;
  std::unique_ptr<WaitSet> wait_set_;
  std::atomic_bool stale_{true};  // add_node may come from another thread
  uint64_t generation_sum_ = 0;
  std::vector<std::weak_ptr<TimerBase>> timers_;
  std::vector<std::shared_ptr<TimerBase>> live_timers_;
  std::vector<std::weak_ptr<SubscriptionBase>> subscriptions_;
  std::vector<std::weak_ptr<PublisherBase>> publishers_;
};

}  // namespace detail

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
  for (const auto & node : nodes_) {
    node->set_on_entities_changed(nullptr);
    node->get_associated_with_executor_atomic().store(false);
  }
}

void SingleThreadedExecutor::add_node(
  node_interfaces::NodeBaseInterface::SharedPtr node_ptr, bool notify)
{
  if (node_ptr->get_associated_with_executor_atomic().exchange(true)) {
    throw std::runtime_error(
            std::string("Node '") + node_ptr->get_fully_qualified_name() +
            "' has already been added to an executor.");
  }
  nodes_.push_back(node_ptr);
  std::weak_ptr<detail::WaitLoop> weak_wait_loop = wait_loop_;
  node_ptr->set_on_entities_changed(
    [weak_wait_loop]() {
      if (auto wait_loop = weak_wait_loop.lock()) {
        wait_loop->wake();
      }
    });
  wait_loop_->mark_stale();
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
  auto found = std::find(nodes_.begin(), nodes_.end(), node_ptr);
  if (found == nodes_.end()) {
    throw std::runtime_error("Node needs to be associated with this executor.");
  }
  node_ptr->set_on_entities_changed(nullptr);
  node_ptr->get_associated_with_executor_atomic().store(false);
  nodes_.erase(found);
  wait_loop_->mark_stale();
  if (notify) {
    wait_loop_->wake();
  }
}

void SingleThreadedExecutor::remove_node(std::shared_ptr<rclcpp::Node> node_ptr, bool notify)
{
  remove_node(node_ptr->get_node_base_interface(), notify);
}

void SingleThreadedExecutor::spin()
{
  if (spinning_.exchange(true)) {
    throw std::runtime_error("spin() called while already spinning");
  }
  struct ResetSpinning
  {
    std::atomic_bool & spinning;
    ~ResetSpinning() {spinning.store(false);}
  } reset_spinning{spinning_};

  auto keep_going = [this]() {return context_->is_valid() && spinning_.load();};
  while (keep_going()) {
    wait_loop_->wait_and_execute(nodes_, std::chrono::nanoseconds(-1), keep_going);
  }
}

void SingleThreadedExecutor::spin_some(std::chrono::nanoseconds max_duration)
{
  (void)max_duration;  // one round of whatever is ready is all it ever takes here
  if (spinning_.exchange(true)) {
    throw std::runtime_error("spin_some() called while already spinning");
  }
  auto keep_going = [this]() {return context_->is_valid() && spinning_.load();};
  if (keep_going()) {
    wait_loop_->wait_and_execute(nodes_, std::chrono::nanoseconds(0), keep_going);
  }
  spinning_.store(false);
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
