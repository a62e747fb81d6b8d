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


#ifndef RCLCPP__WAITABLE_HPP_
#define RCLCPP__WAITABLE_HPP_

#include <atomic>
#include <cstddef>
#include <memory>

#include "rcl/wait.h"
#include "rclcpp/macros.hpp"

namespace rclcpp
{

/// Something an executor waits for and runs that is not a plain entity: it adds what it waits
/// on to the wait set it is handed, is asked whether that made it ready, and then runs.
///
/// Here a waitable waits on guard conditions (rcl_wait_set_add_guard_condition with
/// GuardCondition::get_rcl_guard_condition()); add_to_wait_set() is called again whenever the
/// executor looks at its node's entities afresh, and must not make or remove entities. After a
/// wait, the wait set passed to is_ready() has a non-null slot for each of its guard conditions
/// that was triggered, which the wait clears.
class Waitable
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(Waitable)

  virtual ~Waitable() = default;

  virtual size_t get_number_of_ready_subscriptions() {return 0;}
  virtual size_t get_number_of_ready_timers() {return 0;}
  virtual size_t get_number_of_ready_clients() {return 0;}
  virtual size_t get_number_of_ready_events() {return 0;}
  virtual size_t get_number_of_ready_services() {return 0;}
  virtual size_t get_number_of_ready_guard_conditions() {return 0;}

  virtual void add_to_wait_set(rcl_wait_set_t * wait_set) = 0;
  virtual bool is_ready(rcl_wait_set_t * wait_set) = 0;
  /// What execute() works on, taken on the thread that found the waitable ready.
  virtual std::shared_ptr<void> take_data() = 0;
  virtual void execute(std::shared_ptr<void> & data) = 0;

  /// Marks the waitable taken by a wait set (true) or free (false); returns the state before.
  bool exchange_in_use_by_wait_set_state(bool in_use_state)
  {
    return in_use_by_wait_set_.exchange(in_use_state);
  }

private:
  std::atomic_bool in_use_by_wait_set_{false};
};

}  // namespace rclcpp

#endif  // RCLCPP__WAITABLE_HPP_
