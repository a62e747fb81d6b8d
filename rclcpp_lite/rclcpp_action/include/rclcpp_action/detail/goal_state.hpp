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

#ifndef RCLCPP_ACTION__DETAIL__GOAL_STATE_HPP_
#define RCLCPP_ACTION__DETAIL__GOAL_STATE_HPP_

#include <cstdint>
#include <mutex>

namespace rclcpp_action
{
namespace detail
{

/// What may happen to a goal on the server.
enum class GoalEvent
{
  EXECUTE,
  CANCEL_GOAL,
  SUCCEED,
  ABORT,
  CANCELED,
};

/// The status a goal moves to from `status` on `event`. Throws rclcpp::exceptions::RCLError
/// for a move the goal state machine does not have, such as EXECUTE once it is CANCELING.
int8_t next_goal_status(int8_t status, GoalEvent event);

/// Whether a goal of this status may still be canceled: ACCEPTED or EXECUTING.
bool is_cancelable(int8_t status);

/// Whether a goal of this status has not finished: ACCEPTED, EXECUTING or CANCELING.
bool is_active(int8_t status);

/// A goal's status, shared by the server's table and the goal's handle, which may be moved on
/// from any thread.
struct GoalState
{
  explicit GoalState(int8_t initial_status)
  : status(initial_status) {}

  /// Moves on by `event`; throws as next_goal_status does and then leaves the status alone.
  int8_t apply(GoalEvent event)
  {
    std::lock_guard<std::mutex> lock(mutex);
    status = next_goal_status(status, event);
    return status;
  }

  int8_t get() const
  {
    std::lock_guard<std::mutex> lock(mutex);
    return status;
  }

  mutable std::mutex mutex;
  int8_t status;
};

}  // namespace detail
}  // namespace rclcpp_action

#endif  // RCLCPP_ACTION__DETAIL__GOAL_STATE_HPP_
