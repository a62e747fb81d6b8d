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


#ifndef EXECUTORS__WAITABLE_WAIT_SET_HPP_
#define EXECUTORS__WAITABLE_WAIT_SET_HPP_

#include <memory>
#include <vector>

#include "rcl/wait.h"
#include "rclcpp/waitable.hpp"

namespace rclcpp
{
namespace detail
{

/// The guard conditions a waitable added to the wait set it was handed, which the executor
/// waits on for it.
struct WaitableWaitSet
{
  std::vector<const rcl_guard_condition_t *> guard_conditions;

  /// Asks `waitable` what it waits on.
  static std::shared_ptr<const WaitableWaitSet> collect(Waitable & waitable);

  /// Clears those of the guard conditions that were triggered and, when any was and that makes
  /// `waitable` ready, runs it. Safe from several threads at once.
  void run_if_ready(Waitable & waitable) const;
};

}  // namespace detail
}  // namespace rclcpp

#endif  // EXECUTORS__WAITABLE_WAIT_SET_HPP_
