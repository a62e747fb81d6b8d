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

#include "rclcpp_action/server_goal_handle.hpp"

#include <mutex>

namespace rclcpp_action
{

using action_msgs::msg::GoalStatus;

bool ServerGoalHandleBase::is_canceling() const
{
  return state_->get() == GoalStatus::STATUS_CANCELING;
}

bool ServerGoalHandleBase::is_active() const
{
  return detail::is_active(state_->get());
}

bool ServerGoalHandleBase::is_executing() const
{
  return state_->get() == GoalStatus::STATUS_EXECUTING;
}

bool ServerGoalHandleBase::try_canceling() noexcept
{
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (!detail::is_active(state_->status)) {
    return false;
  }
  state_->status = GoalStatus::STATUS_CANCELED;
  return true;
}

}  // namespace rclcpp_action
