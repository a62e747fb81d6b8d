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


#ifndef RCLCPP__GUARD_CONDITION_HPP_
#define RCLCPP__GUARD_CONDITION_HPP_

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

#include "rcl/wait.h"
#include "rclcpp/context.hpp"
#include "rclcpp/contexts/default_context.hpp"
#include "rclcpp/macros.hpp"

namespace rclcpp
{

namespace detail
{
class Guard;
}  // namespace detail

/// A condition a wait set wakes for when any thread triggers it.
class GuardCondition
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(GuardCondition)

  /// Throws std::invalid_argument for an empty context and RCLError when the middleware cannot
  /// make it.
  explicit GuardCondition(Context::SharedPtr context = contexts::get_global_default_context());
  virtual ~GuardCondition();
  RCLCPP_DISABLE_COPY(GuardCondition)

  Context::SharedPtr get_context() const {return context_;}

  /// Wakes the wait sets it is in; safe from any thread.
  void trigger();

  /// Marks the condition taken by a wait set (true) or free (false); returns the state before.
  bool exchange_in_use_by_wait_set_state(bool in_use_state);

  /// Called on each trigger with 1; triggers from before it was set are handed to it at once,
  /// counted. An empty function stops the calls.
  void set_on_trigger_callback(std::function<void(size_t)> callback);

  /// What a waitable adds to the wait set it is handed (rcl_wait_set_add_guard_condition).
  rcl_guard_condition_t & get_rcl_guard_condition()
  {
    return *reinterpret_cast<rcl_guard_condition_t *>(this);
  }
  const rcl_guard_condition_t & get_rcl_guard_condition() const
  {
    return *reinterpret_cast<const rcl_guard_condition_t *>(this);
  }
  /// The guard condition behind what get_rcl_guard_condition() gave.
  static GuardCondition & from_rcl_guard_condition(const rcl_guard_condition_t & guard_condition)
  {
    auto * handle = const_cast<rcl_guard_condition_t *>(&guard_condition);
    return *reinterpret_cast<GuardCondition *>(handle);
  }

  /// For wait sets: the middleware's condition.
  detail::Guard & get_guard() const {return *guard_;}

private:
  Context::SharedPtr context_;
  std::unique_ptr<detail::Guard> guard_;
  std::atomic_bool in_use_by_wait_set_{false};
  std::mutex callback_mutex_;
  std::function<void(size_t)> on_trigger_;
  size_t unreported_triggers_ = 0;
};

}  // namespace rclcpp

#endif  // RCLCPP__GUARD_CONDITION_HPP_
