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

#ifndef RCLCPP__THREAD_SAFE_WAIT_SET_HPP_
#define RCLCPP__THREAD_SAFE_WAIT_SET_HPP_

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "rclcpp/wait_set.hpp"

namespace rclcpp
{

/// A WaitSet that other threads may change while one waits on it: a change wakes the wait,
/// which then goes on with the entities as they are now, until what is left of its time.
/// After the guard conditions given, get_rcl_wait_set() has one more, the one changes wake
/// the wait with.
class ThreadSafeWaitSet
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(ThreadSafeWaitSet)

  using SubscriptionEntry = WaitSet::SubscriptionEntry;

  /// Throws as WaitSet's constructor does.
  explicit ThreadSafeWaitSet(
    const std::vector<SubscriptionEntry> & subscriptions = {},
    const std::vector<GuardCondition::SharedPtr> & guard_conditions = {},
    const std::vector<TimerBase::SharedPtr> & timers = {},
    const std::vector<ClientBase::SharedPtr> & clients = {},
    const std::vector<ServiceBase::SharedPtr> & services = {},
    Context::SharedPtr context = contexts::get_global_default_context());
  ~ThreadSafeWaitSet();

  /// As WaitSet's, from any thread.
  void add_subscription(
    std::shared_ptr<SubscriptionBase> subscription, SubscriptionWaitSetMask mask = {});
  void add_guard_condition(std::shared_ptr<GuardCondition> guard_condition);
  void add_timer(std::shared_ptr<TimerBase> timer);
  void add_client(std::shared_ptr<ClientBase> client);
  void add_service(std::shared_ptr<ServiceBase> service);
  void remove_subscription(
    std::shared_ptr<SubscriptionBase> subscription, SubscriptionWaitSetMask mask = {});
  void remove_guard_condition(std::shared_ptr<GuardCondition> guard_condition);
  void remove_timer(std::shared_ptr<TimerBase> timer);
  void remove_client(std::shared_ptr<ClientBase> client);
  void remove_service(std::shared_ptr<ServiceBase> service);
  void prune_deleted_entities();

  /// As WaitSet::wait; a change from another thread does not end it.
  template<class Rep = int64_t, class Period = std::milli>
  WaitResult<ThreadSafeWaitSet> wait(
    std::chrono::duration<Rep, Period> time_to_wait = std::chrono::duration<Rep, Period>(-1))
  {
    return wait_nanoseconds(std::chrono::duration_cast<std::chrono::nanoseconds>(time_to_wait));
  }

  /// Only while no other thread changes the wait set.
  const rcl_wait_set_t & get_rcl_wait_set() const {return wait_set_.get_rcl_wait_set();}

private:
  WaitResult<ThreadSafeWaitSet> wait_nanoseconds(std::chrono::nanoseconds time_to_wait);
  /// Wakes a wait in progress and runs `change` once it has let go of the wait set.
  template<typename ChangeT>
  void change(ChangeT && change_now);
  /// Whether the last wait found only the wake-up of a change.
  bool only_woken_by_a_change() const;

  std::mutex mutex_;
  std::condition_variable no_changes_pending_;
  std::atomic<size_t> changes_pending_{0};
  std::shared_ptr<GuardCondition> wake_up_;
  WaitSet wait_set_;
};

}  // namespace rclcpp

#endif  // RCLCPP__THREAD_SAFE_WAIT_SET_HPP_
