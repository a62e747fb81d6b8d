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


#ifndef RCLCPP__WAIT_SET_HPP_
#define RCLCPP__WAIT_SET_HPP_

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "rcl/wait.h"
#include "rclcpp/client.hpp"
#include "rclcpp/context.hpp"
#include "rclcpp/contexts/default_context.hpp"
#include "rclcpp/guard_condition.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/service.hpp"
#include "rclcpp/subscription.hpp"
#include "rclcpp/subscription_wait_set_mask.hpp"
#include "rclcpp/timer.hpp"
#include "rclcpp/wait_result.hpp"
#include "rclcpp/wait_result_kind.hpp"

namespace rclcpp
{

namespace detail
{
class WaitSet;
}  // namespace detail

/// Waits on the thread that calls wait() for any of its entities to be ready, without running
/// anything: the caller takes what is ready. Entities are added and removed at will, each to
/// one wait set at a time, and held weakly: one that goes away leaves the set.
///
/// Thread safety: one thread at a time, as rclcpp's WaitSet; triggering a guard condition is
/// safe from any thread.
class WaitSet
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(WaitSet)

  class SubscriptionEntry
  {
public:
    SubscriptionEntry(
      std::shared_ptr<SubscriptionBase> subscription_in = nullptr,
      const SubscriptionWaitSetMask & mask_in = {})
    : subscription(std::move(subscription_in)), mask(mask_in) {}

    std::shared_ptr<SubscriptionBase> subscription;
    SubscriptionWaitSetMask mask;
  };

  /// Throws as the add_* calls do.
  explicit WaitSet(
    const std::vector<SubscriptionEntry> & subscriptions = {},
    const std::vector<GuardCondition::SharedPtr> & guard_conditions = {},
    const std::vector<TimerBase::SharedPtr> & timers = {},
    const std::vector<ClientBase::SharedPtr> & clients = {},
    const std::vector<ServiceBase::SharedPtr> & services = {},
    Context::SharedPtr context = contexts::get_global_default_context());
  ~WaitSet();
  RCLCPP_DISABLE_COPY(WaitSet)

  /// Each throws std::invalid_argument for an empty pointer and std::runtime_error for an
  /// entity already in a wait set.
  void add_subscription(
    std::shared_ptr<SubscriptionBase> subscription, SubscriptionWaitSetMask mask = {});
  void add_guard_condition(std::shared_ptr<GuardCondition> guard_condition);
  void add_timer(std::shared_ptr<TimerBase> timer);
  void add_client(std::shared_ptr<ClientBase> client);
  void add_service(std::shared_ptr<ServiceBase> service);

  /// Each throws std::invalid_argument for an empty pointer and std::runtime_error for an
  /// entity not in this wait set.
  void remove_subscription(
    std::shared_ptr<SubscriptionBase> subscription, SubscriptionWaitSetMask mask = {});
  void remove_guard_condition(std::shared_ptr<GuardCondition> guard_condition);
  void remove_timer(std::shared_ptr<TimerBase> timer);
  void remove_client(std::shared_ptr<ClientBase> client);
  void remove_service(std::shared_ptr<ServiceBase> service);

  /// Lets go of the entities that have gone away.
  void prune_deleted_entities();

  /// Blocks until an entity is ready (Ready), `time_to_wait` has passed (Timeout; negative:
  /// no limit, zero: only a look) or returns Empty at once with nothing to wait on. After a
  /// Ready wait, get_rcl_wait_set() has a non-null slot for each ready entity, in the order
  /// they were added; a triggered guard condition is cleared by the wait that reports it.
  template<class Rep = int64_t, class Period = std::milli>
  WaitResult<WaitSet> wait(
    std::chrono::duration<Rep, Period> time_to_wait = std::chrono::duration<Rep, Period>(-1))
  {
    return wait_nanoseconds(std::chrono::duration_cast<std::chrono::nanoseconds>(time_to_wait));
  }

  const rcl_wait_set_t & get_rcl_wait_set() const {return rcl_wait_set_;}

private:
  WaitResult<WaitSet> wait_nanoseconds(std::chrono::nanoseconds time_to_wait);
  void clear_ready();

  Context::SharedPtr context_;
  std::unique_ptr<detail::WaitSet> dds_wait_set_;
  std::vector<std::weak_ptr<SubscriptionBase>> subscriptions_;
  std::vector<std::weak_ptr<GuardCondition>> guard_conditions_;
  std::vector<std::weak_ptr<TimerBase>> timers_;
  std::vector<std::weak_ptr<ClientBase>> clients_;
  std::vector<std::weak_ptr<ServiceBase>> services_;
  // What the last wait found, as get_rcl_wait_set() shows it.
  std::vector<const rcl_subscription_t *> ready_subscriptions_;
  std::vector<const rcl_guard_condition_t *> ready_guard_conditions_;
  std::vector<const rcl_timer_t *> ready_timers_;
  std::vector<const rcl_client_t *> ready_clients_;
  std::vector<const rcl_service_t *> ready_services_;
  rcl_wait_set_t rcl_wait_set_{};
};

}  // namespace rclcpp

#endif  // RCLCPP__WAIT_SET_HPP_
