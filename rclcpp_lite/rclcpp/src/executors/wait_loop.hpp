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

#ifndef EXECUTORS__WAIT_LOOP_HPP_
#define EXECUTORS__WAIT_LOOP_HPP_

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "dds/guard.hpp"
#include "dds/wait_set.hpp"
#include "executors/waitable_wait_set.hpp"
#include "hot_path.hpp"
#include "rclcpp/callback_group.hpp"
#include "rclcpp/client.hpp"
#include "rclcpp/guard_condition.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/publisher.hpp"
#include "rclcpp/service.hpp"
#include "rclcpp/subscription.hpp"
#include "rclcpp/timer.hpp"
#include "rclcpp/waitable.hpp"

namespace rclcpp
{
namespace detail
{

/// What an executor serves and how it waits for it: the nodes and callback groups added to it,
/// the wait set, and the entities attached to it. Wait-set tokens are (index << 3) | kind;
/// 0 is the wait set's own wake-up.
class WaitLoop
{
public:
  // In the order one wake serves them.
  enum TokenKind : intptr_t
  {
    kMessage = 1,
    kRequest = 2,
    kReply = 3,
    kSubscriptionEvent = 4,
    kPublisherEvent = 5,
    kReplyReader = 6,
    kWaitable = 7,
    kTimer = 8,  // never a wait-set token: timers are waited for by the timeout
  };
  static constexpr int kKindBits = 3;
  static constexpr intptr_t kKindMask = (1 << kKindBits) - 1;

  struct Source
  {
    node_interfaces::NodeBaseInterface::SharedPtr node;
    std::weak_ptr<CallbackGroup> group;
    bool whole_node;  // else only `group`
  };

  /// One callback handed to a thread of a multi-threaded executor, with what it needs to run.
  struct Executable
  {
    intptr_t kind = 0;
    std::shared_ptr<TimerBase> timer;
    std::shared_ptr<SubscriptionBase> subscription;
    std::shared_ptr<ServiceBase> service;
    std::shared_ptr<ClientBase> client;
    std::shared_ptr<PublisherBase> publisher;
    std::shared_ptr<Waitable> waitable;
    std::shared_ptr<const WaitableWaitSet> waitable_wait_set;
    CallbackGroup::SharedPtr group;

    bool same_work_as(const Executable & other) const
    {
      return kind == other.kind && timer == other.timer && subscription == other.subscription &&
             service == other.service && client == other.client &&
             publisher == other.publisher && waitable == other.waitable;
    }
  };

  /// `group` empty: every group of the node that is added with it automatically. Safe from
  /// any thread, as are the other calls on sources.
  void add_source(
    const node_interfaces::NodeBaseInterface::SharedPtr & node,
    const CallbackGroup::SharedPtr & group)
  {
    std::lock_guard<std::mutex> lock(mutex_);
    sources_.push_back(Source{node, group, group == nullptr});
    stale_ = true;
  }

  /// The node the group came with, or nothing when the group is not served here.
  node_interfaces::NodeBaseInterface::SharedPtr remove_group_source(
    const CallbackGroup::SharedPtr & group)
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = sources_.begin(); it != sources_.end(); ++it) {
      if (!it->whole_node && it->group.lock() == group) {
        auto node = it->node;
        sources_.erase(it);
        stale_ = true;
        return node;
      }
    }
    return nullptr;
  }

  bool remove_node_source(const node_interfaces::NodeBaseInterface::SharedPtr & node)
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = sources_.begin(); it != sources_.end(); ++it) {
      if (it->whole_node && it->node == node) {
        sources_.erase(it);
        stale_ = true;
        return true;
      }
    }
    return false;
  }

  bool serves_any_of(const node_interfaces::NodeBaseInterface::SharedPtr & node)
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto & source : sources_) {
      if (source.node == node) {
        return true;
      }
    }
    return false;
  }

  std::vector<Source> get_sources()
  {
    std::lock_guard<std::mutex> lock(mutex_);
    return sources_;
  }

  /// Empties the sources and hands them back, for the executor to let go of them.
  std::vector<Source> release_sources()
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Source> released;
    released.swap(sources_);
    stale_ = true;
    return released;
  }

  /// Safe from any thread.
  void wake()
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (wait_set_) {
      wait_set_->wake();
    }
    wake_pending_ = true;
    idle_.notify_all();
  }

  /// Waits for work for at most `timeout` (negative: until there is some) and runs it: due
  /// timers first, then messages in the order the subscriptions were made, then requests to
  /// services, then replies to clients, then QoS events, then responses that waited for their
  /// clients' readers;
  /// stops between callbacks once `keep_going` says so.
  ///
  /// Returns whether anything was ready.
  template<typename KeepGoing>
  RCLCPP_LITE_HOT bool wait_and_execute(std::chrono::nanoseconds timeout, KeepGoing keep_going)
  {
    refresh();
    // Reused from one wait to the next, so that serving a timer allocates nothing.
    std::vector<std::shared_ptr<TimerBase>> & timers = live_timers_;
    timers.clear();
    for (const auto & attached : timers_) {
      if (auto timer = attached.entity.lock()) {
        timeout = earlier_of(timeout, *timer);
        timers.push_back(timer);
      } else {
        stale_ = true;
      }
    }
    if (!wait(timeout)) {
      return false;
    }
    bool found = !ready_.empty();
    for (const auto & timer : timers) {
      if (!keep_going()) {
        return found;
      }
      if (timer->call_if_ready()) {
        found = true;
        timer->execute_callback();
      }
    }
    timers.clear();
    for (const intptr_t token : ready_) {
      if (!keep_going()) {
        return found;
      }
      execute(token, keep_going);
    }
    return found;
  }

  /// For executors with several threads, one thread at a time: hands out one callback whose
  /// group may run it now, waiting at most `timeout` (negative: until there is one) when none
  /// is ready. The callback's mutually exclusive group is busy until release() is called.
  bool next_executable(std::chrono::nanoseconds timeout, Executable & out)
  {
    refresh();
    if (take_ready(out)) {
      return true;
    }
    for (const auto & attached : timers_) {
      auto timer = attached.entity.lock();
      auto group = attached.group.lock();
      if (timer && group && may_run(*group)) {
        timeout = earlier_of(timeout, *timer);
      }
    }
    if (wait(timeout)) {
      for (const intptr_t token : ready_) {
        Executable executable;
        if (!resolve(token, executable)) {
          continue;
        }
        if (!may_run(*executable.group)) {
          // Work no thread may take yet would wake every wait until its group is free: the
          // wait set leaves it out until then.
          wait_set_->detach(token);
          parked_.push_back({token, executable.group});
        }
        if (std::none_of(
            pending_.begin(), pending_.end(), [&executable](const Executable & waiting) {
              return waiting.same_work_as(executable);
            }))
        {
          pending_.push_back(std::move(executable));
        }
      }
    }
    return take_ready(out);
  }

  /// Runs what next_executable() handed out: a timer's callback, or one message, request,
  /// reply or event.
  static void run(const Executable & executable)
  {
    switch (executable.kind) {
      case kTimer:
        executable.timer->execute_callback();
        break;
      case kMessage:
        executable.subscription->take_and_dispatch();
        break;
      case kSubscriptionEvent:
        executable.subscription->handle_events();
        break;
      case kRequest:
        executable.service->take_and_dispatch();
        break;
      case kReplyReader:
        executable.service->send_waiting_responses();
        break;
      case kReply:
        executable.client->take_and_dispatch();
        break;
      case kPublisherEvent:
        executable.publisher->handle_events();
        break;
      case kWaitable:
        executable.waitable_wait_set->run_if_ready(*executable.waitable);
        break;
    }
  }

  /// Frees the group of what next_executable() handed out, from the thread that ran it.
  void release(const Executable & executable)
  {
    if (executable.group->type() == CallbackGroupType::MutuallyExclusive) {
      executable.group->can_be_taken_from().store(true);
      regroup_ = true;
      wake();
    }
  }

private:
  template<typename T>
  struct Attached
  {
    std::weak_ptr<T> entity;
    std::weak_ptr<CallbackGroup> group;
  };

  static std::chrono::nanoseconds earlier_of(std::chrono::nanoseconds timeout, TimerBase & timer)
  {
    const auto until = std::max(timer.time_until_trigger(), std::chrono::nanoseconds(0));
    return timeout.count() < 0 || until < timeout ? until : timeout;
  }

  bool may_run(CallbackGroup & group) const
  {
    return group.type() == CallbackGroupType::Reentrant || group.can_be_taken_from().load();
  }

  /// Waits and leaves in ready_ the tokens of what triggered, sorted. False when there was
  /// nothing to wait on yet.
  RCLCPP_LITE_HOT bool wait(std::chrono::nanoseconds timeout)
  {
    ready_.clear();
    if (!wait_set_) {
      // No node yet, so nothing to wait on in the middleware: sleep until a node is added, a
      // shutdown wakes us or the time is up.
      std::unique_lock<std::mutex> lock(mutex_);
      const auto woken = [this]() {return wake_pending_;};
      if (timeout.count() < 0) {
        idle_.wait(lock, woken);
      } else if (timeout.count() > 0) {
        idle_.wait_for(lock, timeout, woken);
      }
      wake_pending_ = false;
      return false;
    }
    const std::vector<intptr_t> & triggered = wait_set_->wait(timeout);
    ready_.assign(triggered.begin(), triggered.end());
    // The middleware reports in an order of its own; tokens sort by kind, then by index.
    std::sort(
      ready_.begin(), ready_.end(), [](intptr_t left, intptr_t right) {
        const intptr_t left_kind = left & kKindMask;
        const intptr_t right_kind = right & kKindMask;
        return left_kind != right_kind ? left_kind < right_kind :
        (left >> kKindBits) < (right >> kKindBits);
      });
    return true;
  }

  /// A due timer first, then what the last wait found, in its order; the first whose group
  /// may run it now.
  bool take_ready(Executable & out)
  {
    for (const auto & attached : timers_) {
      auto timer = attached.entity.lock();
      auto group = attached.group.lock();
      if (timer && group && may_run(*group) && timer->call_if_ready()) {
        out = Executable{};
        out.kind = kTimer;
        out.timer = std::move(timer);
        out.group = std::move(group);
        claim(out);
        return true;
      }
    }
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
      if (may_run(*it->group)) {
        out = std::move(*it);
        pending_.erase(it);
        claim(out);
        return true;
      }
    }
    return false;
  }

  void claim(const Executable & executable)
  {
    if (executable.group->type() == CallbackGroupType::MutuallyExclusive) {
      executable.group->can_be_taken_from().store(false);
    }
  }

  template<typename T>
  static bool lock_attached(
    const std::vector<Attached<T>> & attached, size_t index, std::shared_ptr<T> & entity,
    CallbackGroup::SharedPtr & group)
  {
    if (index >= attached.size()) {
      return false;
    }
    entity = attached[index].entity.lock();
    group = attached[index].group.lock();
    return entity && group;
  }

  bool resolve(intptr_t token, Executable & executable)
  {
    const size_t index = static_cast<size_t>(token >> kKindBits);
    executable.kind = token & kKindMask;
    switch (executable.kind) {
      case kMessage:
      case kSubscriptionEvent:
        return lock_attached(subscriptions_, index, executable.subscription, executable.group);
      case kRequest:
      case kReplyReader:
        return lock_attached(services_, index, executable.service, executable.group);
      case kReply:
        return lock_attached(clients_, index, executable.client, executable.group);
      case kPublisherEvent:
        return lock_attached(publishers_, index, executable.publisher, executable.group);
      case kWaitable:
        if (!lock_attached(waitables_, index, executable.waitable, executable.group)) {
          return false;
        }
        executable.waitable_wait_set = waitable_wait_sets_[index];
        return true;
    }
    return false;
  }

  RCLCPP_LITE_HOT void refresh()
  {
    uint64_t generation_sum = 0;
    for (const auto & source : serving_) {
      generation_sum += source.node->get_entities_generation() + 1;
    }
    if (!stale_ && generation_sum == generation_sum_ && wait_set_) {
      // The same entities; a group became free, whose parked work waits again.
      if (regroup_.exchange(false)) {
        unpark();
      }
      return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Cleared before the entities are looked at, so that a change meanwhile refreshes again.
    stale_ = false;
    regroup_ = false;
    serving_ = sources_;
    if (!wait_set_) {
      if (serving_.empty()) {
        return;
      }
      wait_set_ = std::make_unique<WaitSet>();
      if (wake_pending_) {
        wait_set_->wake();
      }
    }
    timers_.clear();
    subscriptions_.clear();
    publishers_.clear();
    services_.clear();
    clients_.clear();
    waitables_.clear();
    waitable_wait_sets_.clear();
    generation_sum = 0;
    for (const auto & source : serving_) {
      generation_sum += source.node->get_entities_generation() + 1;
      const auto group = source.group.lock();
      if (!source.whole_node && !group) {
        continue;
      }
      auto entities = source.node->collect_entities(
        [&source, &group](const CallbackGroup & entity_group) {
          if (source.whole_node) {
            return entity_group.automatically_add_to_executor_with_node();
          }
          return &entity_group == group.get();
        });
      for (const auto & timer : entities.timers) {
        timers_.push_back({timer.entity, timer.group});
      }
      for (const auto & subscription : entities.subscriptions) {
        subscriptions_.push_back({subscription.entity, subscription.group});
      }
      for (const auto & service : entities.services) {
        services_.push_back({service.entity, service.group});
      }
      for (const auto & client : entities.clients) {
        clients_.push_back({client.entity, client.group});
      }
      for (const auto & publisher : entities.publishers) {
        publishers_.push_back({publisher.entity, publisher.group});
      }
      for (const auto & waitable : entities.waitables) {
        waitables_.push_back({waitable.entity, waitable.group});
        waitable_wait_sets_.push_back(WaitableWaitSet::collect(*waitable.entity));
      }
    }
    generation_sum_ = generation_sum;
    // Everything waits again: what was pending triggers again while it is still to be done (a
    // message, a request, an event, a guard condition stay until taken), and work of an entity
    // that has gone away is not run.
    pending_.clear();
    parked_.clear();
    attach_all();
  }

  /// Attaches again the parked work whose group may run now.
  void unpark()
  {
    for (auto it = parked_.begin(); it != parked_.end(); ) {
      const auto group = it->group.lock();
      if (!group) {
        it = parked_.erase(it);
      } else if (may_run(*group)) {
        attach_one(it->token);
        it = parked_.erase(it);
      } else {
        ++it;
      }
    }
  }

  /// Attaches what is served, as collected, to the wait set: tokens are indexes into the
  /// collected lists.
  RCLCPP_LITE_HOT void attach_all()
  {
    wait_set_->detach_all();
    for (size_t index = 0; index < subscriptions_.size(); ++index) {
      attach_one(token_of(index, kMessage));
      attach_one(token_of(index, kSubscriptionEvent));
    }
    for (size_t index = 0; index < services_.size(); ++index) {
      attach_one(token_of(index, kRequest));
      attach_one(token_of(index, kReplyReader));
    }
    for (size_t index = 0; index < clients_.size(); ++index) {
      attach_one(token_of(index, kReply));
    }
    for (size_t index = 0; index < publishers_.size(); ++index) {
      attach_one(token_of(index, kPublisherEvent));
    }
    for (size_t index = 0; index < waitables_.size(); ++index) {
      attach_one(token_of(index, kWaitable));
    }
  }

  /// Attaches what `token` stands for, when it is still there and has something to wait on.
  RCLCPP_LITE_HOT void attach_one(intptr_t token)
  {
    const size_t index = static_cast<size_t>(token >> kKindBits);
    switch (token & kKindMask) {
      case kMessage:
      case kSubscriptionEvent:
        if (const auto subscription = subscriptions_[index].entity.lock()) {
          if ((token & kKindMask) == kMessage) {
            wait_set_->attach_message(subscription->get_reader(), token);
          } else if (subscription->has_event_callbacks()) {
            wait_set_->attach_events(subscription->get_reader(), token);
          }
        }
        break;
      case kRequest:
      case kReplyReader:
        if (const auto service = services_[index].entity.lock()) {
          if ((token & kKindMask) == kRequest) {
            wait_set_->attach_requests(service->get_server(), token);
          } else {
            wait_set_->attach_reply_readers(service->get_server(), token);
          }
        }
        break;
      case kReply:
        if (const auto client = clients_[index].entity.lock()) {
          wait_set_->attach_replies(client->get_client(), token);
        }
        break;
      case kPublisherEvent:
        if (const auto publisher = publishers_[index].entity.lock()) {
          if (publisher->has_event_callbacks()) {
            wait_set_->attach_events(publisher->get_writer(), token);
          }
        }
        break;
      case kWaitable:
        if (!waitables_[index].entity.expired()) {
          for (const rcl_guard_condition_t * guard : waitable_wait_sets_[index]->guard_conditions) {
            wait_set_->attach_guard(
              GuardCondition::from_rcl_guard_condition(*guard).get_guard().handle(), token);
          }
        }
        break;
    }
  }

  static intptr_t token_of(size_t index, TokenKind kind)
  {
    return (static_cast<intptr_t>(index) << kKindBits) | kind;
  }

  template<typename KeepGoing>
  RCLCPP_LITE_HOT void execute(intptr_t token, KeepGoing & keep_going)
  {
    const size_t index = static_cast<size_t>(token >> kKindBits);
    switch (token & kKindMask) {
      case kMessage:
      case kSubscriptionEvent:
        if (index < subscriptions_.size()) {
          if (auto subscription = subscriptions_[index].entity.lock()) {
            if ((token & kKindMask) == kMessage) {
              take_waiting_messages(*subscription, keep_going);
            } else {
              subscription->handle_events();
            }
            return;
          }
        }
        break;
      case kRequest:
      case kReplyReader:
        if (index < services_.size()) {
          if (auto service = services_[index].entity.lock()) {
            if ((token & kKindMask) == kRequest) {
              service->take_and_dispatch();
            } else {
              service->send_waiting_responses();
            }
            return;
          }
        }
        break;
      case kReply:
        if (index < clients_.size()) {
          if (auto client = clients_[index].entity.lock()) {
            client->take_and_dispatch();
            return;
          }
        }
        break;
      case kPublisherEvent:
        if (index < publishers_.size()) {
          if (auto publisher = publishers_[index].entity.lock()) {
            publisher->handle_events();
            return;
          }
        }
        break;
      case kWaitable:
        if (index < waitables_.size()) {
          if (auto waitable = waitables_[index].entity.lock()) {
            waitable_wait_sets_[index]->run_if_ready(*waitable);
            return;
          }
        }
        break;
    }
    stale_ = true;
  }

  // Every message already waiting is taken without another wait, up to a bound so that a
  // subscription flooded faster than it is served cannot starve the timers and the others.
  static constexpr size_t kMaxTakesPerWake = 256;

  template<typename KeepGoing>
  RCLCPP_LITE_HOT static void take_waiting_messages(
    SubscriptionBase & subscription, KeepGoing & keep_going)
  {
    for (size_t taken = 0; taken < kMaxTakesPerWake; ++taken) {
      subscription.take_and_dispatch();
      if (!subscription.last_take_found_sample() || !keep_going()) {
        return;
      }
    }
  }

  // Guards sources_, the wake-up state and wait_set_'s creation; everything below it belongs
  // to the spinning thread (of several, the one that holds the executor's wait lock).
  std::mutex mutex_;
  std::vector<Source> sources_;
  std::condition_variable idle_;
  bool wake_pending_ = false;
  std::atomic_bool stale_{true};
  // A mutually exclusive group became free: its parked work is attached again.
  std::atomic_bool regroup_{false};

  std::vector<Source> serving_;
  std::unique_ptr<WaitSet> wait_set_;
  uint64_t generation_sum_ = 0;
  std::vector<Attached<TimerBase>> timers_;
  std::vector<std::shared_ptr<TimerBase>> live_timers_;
  std::vector<Attached<SubscriptionBase>> subscriptions_;
  std::vector<Attached<PublisherBase>> publishers_;
  std::vector<Attached<ServiceBase>> services_;
  std::vector<Attached<ClientBase>> clients_;
  std::vector<Attached<Waitable>> waitables_;
  std::vector<std::shared_ptr<const WaitableWaitSet>> waitable_wait_sets_;
  std::vector<intptr_t> ready_;
  // What a wait found that the groups did not let run yet, and what of it the wait set leaves
  // out meanwhile.
  std::vector<Executable> pending_;
  struct Parked
  {
    intptr_t token;
    std::weak_ptr<CallbackGroup> group;
  };
  std::vector<Parked> parked_;
};

}  // namespace detail

}  // namespace rclcpp

#endif  // EXECUTORS__WAIT_LOOP_HPP_
