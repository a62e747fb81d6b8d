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


#include "rclcpp/wait_set.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "dds/guard.hpp"
#include "dds/wait_set.hpp"
#include "rclcpp/logging.hpp"

namespace rclcpp
{

namespace
{

// Wait-set tokens: (index << 3) | kind.
enum Kind : intptr_t {kSubscription = 1, kGuardCondition = 2, kClient = 3, kService = 4};
// Three bits leave room for kinds up to 7, and wait_nanoseconds undoes the packing. The
// subscription at index 5 gets (5 << 3) | 1 = 41; on waking, 41 >> 3 gives index 5 and 41 & 7
// gives kind 1.
constexpr int kKindBits = 3;

// Claims the entity, then stores it weakly, so the wait set does not keep it alive between waits.
// The exchange tests and sets the in-use flag in one call; since the flag is per entity, adding
// the same one twice to one wait set throws just as adding it to a second one does.
template<typename T>
void add_entity(
  std::vector<std::weak_ptr<T>> & entities, const std::shared_ptr<T> & entity, const char * kind)
{
  if (!entity) {
    throw std::invalid_argument(std::string(kind) + " is nullptr");
  }
  if (entity->exchange_in_use_by_wait_set_state(true)) {
    throw std::runtime_error(std::string(kind) + " already associated with a wait set");
  }
  entities.push_back(entity);
}

// Finds the entity by identity and gives up the claim add_entity made. The flag is cleared only
// once the entry was found here, so a failed removal leaves a claim held by another wait set
// untouched.
template<typename T>
void remove_entity(
  std::vector<std::weak_ptr<T>> & entities, const std::shared_ptr<T> & entity, const char * kind)
{
  if (!entity) {
    throw std::invalid_argument(std::string(kind) + " is nullptr");
  }
  const auto found = std::find_if(
    entities.begin(), entities.end(), [&entity](const std::weak_ptr<T> & held) {
      // An expired entry locks to null and `entity` is not null at this point, so dead entries
      // never match.
      return held.lock() == entity;
    });
  if (found == entities.end()) {
    throw std::runtime_error(std::string(kind) + " not in wait set");
  }
  entities.erase(found);
  entity->exchange_in_use_by_wait_set_state(false);
}

// Gives up the claims of the entities still alive, so that they can join another wait set. Expired
// entries have no flag left to reset and are just dropped.
template<typename T>
void release_all(std::vector<std::weak_ptr<T>> & entities)
{
  for (const auto & held : entities) {
    if (auto entity = held.lock()) {
      entity->exchange_in_use_by_wait_set_state(false);
    }
  }
  entities.clear();
}

// Drops expired entries and keeps the others in order. Later entries move down, so an index taken
// before a prune may name another entity after it.
template<typename T>
void prune(std::vector<std::weak_ptr<T>> & entities)
{
  entities.erase(
    std::remove_if(
      entities.begin(), entities.end(),
      [](const std::weak_ptr<T> & held) {return held.expired();}),
    entities.end());
}

// Keeps a null in the place of each expired entry instead of skipping it. Index i therefore means
// the same entity here, in the stored vector and in the ready vector, which the tokens rely on;
// callers have to test for null.
template<typename T>
std::vector<std::shared_ptr<T>> lock_all(const std::vector<std::weak_ptr<T>> & entities)
{
  std::vector<std::shared_ptr<T>> locked;
  for (const auto & held : entities) {
    locked.push_back(held.lock());
  }
  return locked;
}

}  // namespace

// Goes through the add methods, so a null entity or one already in use is refused here with the
// same exceptions.
WaitSet::WaitSet(
  const std::vector<SubscriptionEntry> & subscriptions,
  const std::vector<GuardCondition::SharedPtr> & guard_conditions,
  const std::vector<TimerBase::SharedPtr> & timers,
  const std::vector<ClientBase::SharedPtr> & clients,
  const std::vector<ServiceBase::SharedPtr> & services, Context::SharedPtr context)
: context_(std::move(context)), dds_wait_set_(std::make_unique<detail::WaitSet>())
{
  for (const auto & entry : subscriptions) {
    add_subscription(entry.subscription, entry.mask);
  }
  for (const auto & guard_condition : guard_conditions) {
    add_guard_condition(guard_condition);
  }
  for (const auto & timer : timers) {
    add_timer(timer);
  }
  for (const auto & client : clients) {
    add_client(client);
  }
  for (const auto & service : services) {
    add_service(service);
  }
}

WaitSet::~WaitSet()
{
  release_all(subscriptions_);
  release_all(guard_conditions_);
  release_all(timers_);
  release_all(clients_);
  release_all(services_);
}

// The entity is stored first because add_entity also rejects null, before the checks below
// dereference the pointer. The mask does not change what is stored or waited on; it only decides
// whether a warning is logged.
void WaitSet::add_subscription(
  std::shared_ptr<SubscriptionBase> subscription, SubscriptionWaitSetMask mask)
{
  add_entity(subscriptions_, subscription, "subscription");
  if (mask.include_events && subscription->has_event_callbacks()) {
    RCLCPP_WARN(
      rclcpp::get_logger("rclcpp"),
      "the wait set waits for the messages of subscription '%s' only, not for its QoS events",
      subscription->get_topic_name());
  }
  if (mask.include_intra_process_waitable && subscription->get_intra_process_waitable()) {
    RCLCPP_WARN(
      rclcpp::get_logger("rclcpp"),
      "the wait set waits for the messages of subscription '%s' that come through the "
      "middleware only, not for those handed to it within the process: an executor serves "
      "those", subscription->get_topic_name());
  }
}

void WaitSet::add_guard_condition(std::shared_ptr<GuardCondition> guard_condition)
{
  add_entity(guard_conditions_, guard_condition, "guard condition");
}

void WaitSet::add_timer(std::shared_ptr<TimerBase> timer)
{
  add_entity(timers_, timer, "timer");
}

void WaitSet::add_client(std::shared_ptr<ClientBase> client)
{
  add_entity(clients_, client, "client");
}

void WaitSet::add_service(std::shared_ptr<ServiceBase> service)
{
  add_entity(services_, service, "service");
}

// The mask is ignored: a subscription has a single entry whatever mask it was added with.
void WaitSet::remove_subscription(
  std::shared_ptr<SubscriptionBase> subscription, SubscriptionWaitSetMask mask)
{
  (void)mask;
  remove_entity(subscriptions_, subscription, "subscription");
}

void WaitSet::remove_guard_condition(std::shared_ptr<GuardCondition> guard_condition)
{
  remove_entity(guard_conditions_, guard_condition, "guard condition");
}

void WaitSet::remove_timer(std::shared_ptr<TimerBase> timer)
{
  remove_entity(timers_, timer, "timer");
}

void WaitSet::remove_client(std::shared_ptr<ClientBase> client)
{
  remove_entity(clients_, client, "client");
}

void WaitSet::remove_service(std::shared_ptr<ServiceBase> service)
{
  remove_entity(services_, service, "service");
}

// Shifts positions in the entity vectors, while the ready vectors keep the layout of the last wait
// until the next one rebuilds them in clear_ready.
void WaitSet::prune_deleted_entities()
{
  prune(subscriptions_);
  prune(guard_conditions_);
  prune(timers_);
  prune(clients_);
  prune(services_);
}

// Gives every stored entry a slot, null meaning not ready, and wipes the results of an earlier
// wait.
void WaitSet::clear_ready()
{
  ready_subscriptions_.assign(subscriptions_.size(), nullptr);
  ready_guard_conditions_.assign(guard_conditions_.size(), nullptr);
  ready_timers_.assign(timers_.size(), nullptr);
  ready_clients_.assign(clients_.size(), nullptr);
  ready_services_.assign(services_.size(), nullptr);
  // Has to follow the assigns: they may reallocate, and this struct holds raw pointers into the
  // ready vectors. The last three values stand for no events and no impl.
  rcl_wait_set_ = rcl_wait_set_t{
    ready_subscriptions_.data(), ready_subscriptions_.size(),
    ready_guard_conditions_.data(), ready_guard_conditions_.size(),
    ready_timers_.data(), ready_timers_.size(),
    ready_clients_.data(), ready_clients_.size(),
    ready_services_.data(), ready_services_.size(),
    nullptr, 0, nullptr};
}

// A negative time waits without limit and zero polls once. Each round marks due timers, sleeps
// until something triggers or the nearest timer is due, and fills the ready slots from the
// returned tokens; the rounds go on until something is ready or the deadline passes.
WaitResult<WaitSet> WaitSet::wait_nanoseconds(std::chrono::nanoseconds time_to_wait)
{
  // Held for the wait, so that nothing waited on goes away meanwhile.
  const auto subscriptions = lock_all(subscriptions_);
  const auto guard_conditions = lock_all(guard_conditions_);
  const auto timers = lock_all(timers_);
  const auto clients = lock_all(clients_);
  const auto services = lock_all(services_);
  clear_ready();

  detail::WaitSet & dds = *dds_wait_set_;
  // Attachments are rebuilt for each wait, because tokens carry indexes and those may have shifted
  // since the last one.
  dds.detach_all();
  bool empty = true;
  const auto token = [](size_t index, Kind kind) {
      return static_cast<intptr_t>((index << kKindBits) | kind);
    };
  for (size_t i = 0; i < subscriptions.size(); ++i) {
    if (subscriptions[i]) {
      dds.attach_message(subscriptions[i]->get_reader(), token(i, kSubscription));
      empty = false;
    }
  }
  for (size_t i = 0; i < guard_conditions.size(); ++i) {
    if (guard_conditions[i]) {
      dds.attach_guard(guard_conditions[i]->get_guard().handle(), token(i, kGuardCondition));
      empty = false;
    }
  }
  for (size_t i = 0; i < clients.size(); ++i) {
    if (clients[i]) {
      dds.attach_replies(clients[i]->get_client(), token(i, kClient));
      empty = false;
    }
  }
  for (size_t i = 0; i < services.size(); ++i) {
    if (services[i]) {
      dds.attach_requests(services[i]->get_server(), token(i, kService));
      empty = false;
    }
  }
  // Timers are not attached to the DDS wait set, but a living one still counts as something to
  // wait for.
  for (const auto & timer : timers) {
    empty = empty && !timer;
  }
  // Returns at once, whatever the time given: with nothing alive to wake it, a wait without limit
  // would never end.
  if (empty) {
    return WaitResult<WaitSet>::from_empty_wait_result_kind();
  }

  // The deadline is fixed once, so further rounds do not lengthen the wait. It is not read when
  // waiting forever.
  const bool forever = time_to_wait.count() < 0;
  const auto deadline = std::chrono::steady_clock::now() + time_to_wait;
  for (;; ) {
    // Timers are waited for by the timeout: the earliest due one bounds the wait.
    std::chrono::nanoseconds timeout = forever ? std::chrono::nanoseconds(-1) :
      std::max(deadline - std::chrono::steady_clock::now(), std::chrono::nanoseconds(0));
    bool ready = false;
    for (size_t i = 0; i < timers.size(); ++i) {
      if (!timers[i]) {
        continue;
      }
      const auto until = timers[i]->time_until_trigger();
      if (until.count() <= 0) {
        // The pointer is the address of the rclcpp object under an rcl type, as for the other
        // kinds below. It serves as a handle to cast back, not as a real rcl object to read.
        ready_timers_[i] = reinterpret_cast<const rcl_timer_t *>(timers[i].get());
        ready = true;
      } else if (timeout.count() < 0 || until < timeout) {
        // With 100 ms left and a timer due in 30 ms, the round sleeps 30 ms at most. A timeout of
        // -1 gives way to any timer.
        timeout = until;
      }
    }
    // A due timer turns the wait into a poll, so that whatever else is ready now is reported with
    // it.
    for (const intptr_t triggered : dds.wait(ready ? std::chrono::nanoseconds(0) : timeout)) {
      const size_t index = static_cast<size_t>(triggered >> kKindBits);
      switch (triggered & ((1 << kKindBits) - 1)) {
        case kSubscription:
          ready_subscriptions_[index] =
            reinterpret_cast<const rcl_subscription_t *>(subscriptions[index].get());
          ready = true;
          break;
        case kGuardCondition:
          // Reporting a guard condition consumes its trigger. If take() returns false there was
          // nothing left to take, and this token alone does not end the wait.
          if (guard_conditions[index]->get_guard().take()) {
            ready_guard_conditions_[index] =
              reinterpret_cast<const rcl_guard_condition_t *>(guard_conditions[index].get());
            ready = true;
          }
          break;
        case kClient:
          ready_clients_[index] = reinterpret_cast<const rcl_client_t *>(clients[index].get());
          ready = true;
          break;
        case kService:
          ready_services_[index] = reinterpret_cast<const rcl_service_t *>(services[index].get());
          ready = true;
          break;
      }
    }
    if (ready) {
      return WaitResult<WaitSet>::from_ready_wait_result_kind(*this);
    }
    // Tested after the wait, so a zero time still polls once. A round cut short for a timer falls
    // through to the next, which finds the timer due.
    if (!forever && std::chrono::steady_clock::now() >= deadline) {
      return WaitResult<WaitSet>::from_timeout_wait_result_kind();
    }
  }
}

}  // namespace rclcpp
