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

#include "rclcpp_action/detail/goal_state.hpp"

#include <string>

#include "action_msgs/msg/goal_status.hpp"
#include "rclcpp/exceptions.hpp"

namespace rclcpp_action
{
namespace detail
{

namespace
{

using action_msgs::msg::GoalStatus;

const char * status_name(int8_t status)
{
  switch (status) {
    case GoalStatus::STATUS_ACCEPTED: return "ACCEPTED";
    case GoalStatus::STATUS_EXECUTING: return "EXECUTING";
    case GoalStatus::STATUS_CANCELING: return "CANCELING";
    case GoalStatus::STATUS_SUCCEEDED: return "SUCCEEDED";
    case GoalStatus::STATUS_CANCELED: return "CANCELED";
    case GoalStatus::STATUS_ABORTED: return "ABORTED";
    default: return "UNKNOWN";
  }
}

const char * event_name(GoalEvent event)
{
  switch (event) {
    case GoalEvent::EXECUTE: return "EXECUTE";
    case GoalEvent::CANCEL_GOAL: return "CANCEL_GOAL";
    case GoalEvent::SUCCEED: return "SUCCEED";
    case GoalEvent::ABORT: return "ABORT";
    case GoalEvent::CANCELED: return "CANCELED";
  }
  return "UNKNOWN";
}

}  // namespace

int8_t next_goal_status(int8_t status, GoalEvent event)
{
  switch (status) {
    case GoalStatus::STATUS_ACCEPTED:
      if (event == GoalEvent::EXECUTE) {
        return GoalStatus::STATUS_EXECUTING;
      }
      if (event == GoalEvent::CANCEL_GOAL) {
        return GoalStatus::STATUS_CANCELING;
      }
      break;
    case GoalStatus::STATUS_EXECUTING:
      if (event == GoalEvent::CANCEL_GOAL) {
        return GoalStatus::STATUS_CANCELING;
      }
      if (event == GoalEvent::SUCCEED) {
        return GoalStatus::STATUS_SUCCEEDED;
      }
      if (event == GoalEvent::ABORT) {
        return GoalStatus::STATUS_ABORTED;
      }
      break;
    case GoalStatus::STATUS_CANCELING:
      if (event == GoalEvent::SUCCEED) {
        return GoalStatus::STATUS_SUCCEEDED;
      }
      if (event == GoalEvent::ABORT) {
        return GoalStatus::STATUS_ABORTED;
      }
      if (event == GoalEvent::CANCELED) {
        return GoalStatus::STATUS_CANCELED;
      }
      break;
    default:
      break;
  }
  throw rclcpp::exceptions::RCLError(
          rclcpp::exceptions::RCLErrorBase(
            rclcpp::exceptions::RCL_RET_ERROR,
            std::string("goal_handle attempted invalid transition from state ") +
            status_name(status) + " with event " + event_name(event), __FILE__, __LINE__), "");
}

bool is_cancelable(int8_t status)
{
  return status == GoalStatus::STATUS_ACCEPTED || status == GoalStatus::STATUS_EXECUTING;
}

bool is_active(int8_t status)
{
  return is_cancelable(status) || status == GoalStatus::STATUS_CANCELING;
}

}  // namespace detail
}  // namespace rclcpp_action
