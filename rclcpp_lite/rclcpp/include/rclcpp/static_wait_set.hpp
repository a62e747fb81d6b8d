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

#ifndef RCLCPP__STATIC_WAIT_SET_HPP_
#define RCLCPP__STATIC_WAIT_SET_HPP_

#include <array>
#include <chrono>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "rclcpp/wait_set.hpp"

namespace rclcpp
{

/// A wait set whose entities are fixed when it is made, and held by it as long as it lives.
/// Waitables are not among what a wait set here holds: their count must be 0.
template<
  std::size_t NumberOfSubscriptions, std::size_t NumberOfGuardCondtions,
  std::size_t NumberOfTimers, std::size_t NumberOfClients, std::size_t NumberOfServices,
  std::size_t NumberOfWaitables>
class StaticWaitSet
{
public:
  static_assert(NumberOfWaitables == 0, "wait sets of this library hold no waitables");

  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(StaticWaitSet)

  using SubscriptionEntry = WaitSet::SubscriptionEntry;
  struct WaitableEntry
  {
    std::shared_ptr<void> waitable;
    std::shared_ptr<void> associated_entity;
  };
  using ArrayOfSubscriptions = std::array<SubscriptionEntry, NumberOfSubscriptions>;
  using ArrayOfGuardConditions =
    std::array<std::shared_ptr<GuardCondition>, NumberOfGuardCondtions>;
  using ArrayOfTimers = std::array<std::shared_ptr<TimerBase>, NumberOfTimers>;
  using ArrayOfClients = std::array<std::shared_ptr<ClientBase>, NumberOfClients>;
  using ArrayOfServices = std::array<std::shared_ptr<ServiceBase>, NumberOfServices>;
  using ArrayOfWaitables = std::array<WaitableEntry, NumberOfWaitables>;

  /// Throws as WaitSet's constructor does, for an empty pointer or an entity already in a
  /// wait set.
  explicit StaticWaitSet(
    const ArrayOfSubscriptions & subscriptions = {},
    const ArrayOfGuardConditions & guard_conditions = {}, const ArrayOfTimers & timers = {},
    const ArrayOfClients & clients = {}, const ArrayOfServices & services = {},
    const ArrayOfWaitables & /*waitables*/ = {},
    Context::SharedPtr context = contexts::get_global_default_context())
  : subscriptions_(subscriptions), guard_conditions_(guard_conditions), timers_(timers),
    clients_(clients), services_(services),
    wait_set_(
      std::vector<SubscriptionEntry>(subscriptions.begin(), subscriptions.end()),
      std::vector<GuardCondition::SharedPtr>(guard_conditions.begin(), guard_conditions.end()),
      std::vector<TimerBase::SharedPtr>(timers.begin(), timers.end()),
      std::vector<ClientBase::SharedPtr>(clients.begin(), clients.end()),
      std::vector<ServiceBase::SharedPtr>(services.begin(), services.end()), std::move(context))
  {}

  /// As WaitSet::wait.
  template<class Rep = int64_t, class Period = std::milli>
  WaitResult<StaticWaitSet> wait(
    std::chrono::duration<Rep, Period> time_to_wait = std::chrono::duration<Rep, Period>(-1))
  {
    switch (wait_set_.wait(time_to_wait).kind()) {
      case WaitResultKind::Ready:
        return WaitResult<StaticWaitSet>::from_ready_wait_result_kind(*this);
      case WaitResultKind::Timeout:
        return WaitResult<StaticWaitSet>::from_timeout_wait_result_kind();
      default:
        return WaitResult<StaticWaitSet>::from_empty_wait_result_kind();
    }
  }

  const rcl_wait_set_t & get_rcl_wait_set() const {return wait_set_.get_rcl_wait_set();}

private:
  // Held for the wait set's life, as the entities of a static wait set are.
  const ArrayOfSubscriptions subscriptions_;
  const ArrayOfGuardConditions guard_conditions_;
  const ArrayOfTimers timers_;
  const ArrayOfClients clients_;
  const ArrayOfServices services_;
  WaitSet wait_set_;
};

}  // namespace rclcpp

#endif  // RCLCPP__STATIC_WAIT_SET_HPP_
