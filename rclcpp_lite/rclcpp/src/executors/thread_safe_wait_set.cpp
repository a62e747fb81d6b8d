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

#include "rclcpp/thread_safe_wait_set.hpp"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace rclcpp
{

ThreadSafeWaitSet::ThreadSafeWaitSet(
  const std::vector<SubscriptionEntry> & subscriptions,
  const std::vector<GuardCondition::SharedPtr> & guard_conditions,
  const std::vector<TimerBase::SharedPtr> & timers,
  const std::vector<ClientBase::SharedPtr> & clients,
  const std::vector<ServiceBase::SharedPtr> & services, Context::SharedPtr context)
: wake_up_(std::make_shared<GuardCondition>(context)),
  wait_set_(subscriptions, guard_conditions, timers, clients, services, context)
{
  // Last, after the user's guard conditions, where it stays.
  wait_set_.add_guard_condition(wake_up_);
}

ThreadSafeWaitSet::~ThreadSafeWaitSet() = default;

template<typename ChangeT>
void ThreadSafeWaitSet::change(ChangeT && change_now)
{
  // Counted before the lock, which a wait in progress holds, and then woken.
  ++changes_pending_;
  wake_up_->trigger();
  std::unique_lock<std::mutex> lock(mutex_);
  struct Done
  {
    ThreadSafeWaitSet & self;
    ~Done()
    {
      --self.changes_pending_;
      self.no_changes_pending_.notify_all();
    }
  } done{*this};
  change_now();
}

void ThreadSafeWaitSet::add_subscription(
  std::shared_ptr<SubscriptionBase> subscription, SubscriptionWaitSetMask mask)
{
  change([&] {wait_set_.add_subscription(std::move(subscription), mask);});
}

void ThreadSafeWaitSet::add_guard_condition(std::shared_ptr<GuardCondition> guard_condition)
{
  change(
    [&] {
      wait_set_.add_guard_condition(std::move(guard_condition));
      // The wake-up stays last.
      wait_set_.remove_guard_condition(wake_up_);
      wait_set_.add_guard_condition(wake_up_);
    });
}

void ThreadSafeWaitSet::add_timer(std::shared_ptr<TimerBase> timer)
{
  change([&] {wait_set_.add_timer(std::move(timer));});
}

void ThreadSafeWaitSet::add_client(std::shared_ptr<ClientBase> client)
{
  change([&] {wait_set_.add_client(std::move(client));});
}

void ThreadSafeWaitSet::add_service(std::shared_ptr<ServiceBase> service)
{
  change([&] {wait_set_.add_service(std::move(service));});
}

void ThreadSafeWaitSet::remove_subscription(
  std::shared_ptr<SubscriptionBase> subscription, SubscriptionWaitSetMask mask)
{
  change([&] {wait_set_.remove_subscription(std::move(subscription), mask);});
}

void ThreadSafeWaitSet::remove_guard_condition(std::shared_ptr<GuardCondition> guard_condition)
{
  change([&] {wait_set_.remove_guard_condition(std::move(guard_condition));});
}

void ThreadSafeWaitSet::remove_timer(std::shared_ptr<TimerBase> timer)
{
  change([&] {wait_set_.remove_timer(std::move(timer));});
}

void ThreadSafeWaitSet::remove_client(std::shared_ptr<ClientBase> client)
{
  change([&] {wait_set_.remove_client(std::move(client));});
}

void ThreadSafeWaitSet::remove_service(std::shared_ptr<ServiceBase> service)
{
  change([&] {wait_set_.remove_service(std::move(service));});
}

void ThreadSafeWaitSet::prune_deleted_entities()
{
  change([&] {wait_set_.prune_deleted_entities();});
}

bool ThreadSafeWaitSet::only_woken_by_a_change() const
{
  const rcl_wait_set_t & ready = wait_set_.get_rcl_wait_set();
  auto none = [](auto ** slots, size_t count) {
      for (size_t i = 0; i < count; ++i) {
        if (slots[i] != nullptr) {
          return false;
        }
      }
      return true;
    };
  const size_t last = ready.size_of_guard_conditions - 1;
  return ready.size_of_guard_conditions > 0 &&
         ready.guard_conditions[last] == &wake_up_->get_rcl_guard_condition() &&
         none(ready.subscriptions, ready.size_of_subscriptions) &&
         none(ready.guard_conditions, last) && none(ready.timers, ready.size_of_timers) &&
         none(ready.clients, ready.size_of_clients) &&
         none(ready.services, ready.size_of_services);
}

WaitResult<ThreadSafeWaitSet> ThreadSafeWaitSet::wait_nanoseconds(
  std::chrono::nanoseconds time_to_wait)
{
  const auto deadline = std::chrono::steady_clock::now() + time_to_wait;
  for (;; ) {
    std::unique_lock<std::mutex> lock(mutex_);
    no_changes_pending_.wait(lock, [this] {return changes_pending_ == 0;});
    std::chrono::nanoseconds left = time_to_wait;
    if (time_to_wait > std::chrono::nanoseconds::zero()) {
      left = std::max(
        std::chrono::nanoseconds::zero(),
        std::chrono::duration_cast<std::chrono::nanoseconds>(
          deadline - std::chrono::steady_clock::now()));
    }
    switch (wait_set_.wait(left).kind()) {
      case WaitResultKind::Ready:
        if (!only_woken_by_a_change()) {
          return WaitResult<ThreadSafeWaitSet>::from_ready_wait_result_kind(*this);
        }
        if (time_to_wait >= std::chrono::nanoseconds::zero() &&
          std::chrono::steady_clock::now() >= deadline)
        {
          return WaitResult<ThreadSafeWaitSet>::from_timeout_wait_result_kind();
        }
        break;  // a change came: wait again, with the entities as they are now
      case WaitResultKind::Timeout:
        return WaitResult<ThreadSafeWaitSet>::from_timeout_wait_result_kind();
      default:
        return WaitResult<ThreadSafeWaitSet>::from_empty_wait_result_kind();
    }
  }
}

}  // namespace rclcpp
