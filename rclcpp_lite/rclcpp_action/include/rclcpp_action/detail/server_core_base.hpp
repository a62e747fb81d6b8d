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

#ifndef RCLCPP_ACTION__DETAIL__SERVER_CORE_BASE_HPP_
#define RCLCPP_ACTION__DETAIL__SERVER_CORE_BASE_HPP_

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "action_msgs/msg/goal_status_array.hpp"
#include "action_msgs/srv/cancel_goal.hpp"
#include "builtin_interfaces/msg/time.hpp"
#include "rcl_action/action_server.h"
#include "rclcpp/callback_group.hpp"
#include "rclcpp/clock.hpp"
#include "rclcpp/logger.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/node_interfaces/node_clock_interface.hpp"
#include "rclcpp/node_interfaces/node_logging_interface.hpp"
#include "rclcpp/publisher.hpp"
#include "rclcpp/service.hpp"
#include "rclcpp/timer.hpp"
#include "rclcpp_action/detail/goal_state.hpp"
#include "rclcpp_action/types.hpp"
#include "rmw/types.h"

namespace rclcpp_action
{

class ServerGoalHandleBase;

namespace detail
{

/// A goal as a cancel request sees it.
struct GoalSummary
{
  GoalUUID uuid;
  builtin_interfaces::msg::Time stamp;
  int8_t status;
};

/// The goals a cancel request names, by index into `goals`, by rcl_action's rules: a nonzero
/// id names that goal, a nonzero stamp every goal accepted at or before it, both zero every
/// goal; only goals that may still be canceled are chosen. When none is, `return_code_if_none`
/// says why (ERROR_UNKNOWN_GOAL_ID or ERROR_GOAL_TERMINATED for an id alone, else ERROR_NONE).
std::vector<size_t> select_goals_to_cancel(
  const std::vector<GoalSummary> & goals, const action_msgs::msg::GoalInfo & request,
  int8_t & return_code_if_none);

/// The part of an action server its action type does not shape: the goals it keeps, the
/// status topic, the cancel service and the forgetting of old results. It lives as long as
/// any of its entities' callbacks may run, which reach it weakly.
class ServerCoreBase : public std::enable_shared_from_this<ServerCoreBase>
{
public:
  ServerCoreBase(
    rclcpp::node_interfaces::NodeBaseInterface::SharedPtr node_base,
    rclcpp::node_interfaces::NodeClockInterface::SharedPtr node_clock,
    rclcpp::node_interfaces::NodeLoggingInterface::SharedPtr node_logging,
    const std::string & name, const rcl_action_server_options_t & options,
    rclcpp::CallbackGroup::SharedPtr group);
  virtual ~ServerCoreBase();

protected:
  /// A goal the server keeps: active, or finished and not yet forgotten.
  struct Goal
  {
    GoalUUID uuid;
    builtin_interfaces::msg::Time stamp;
    std::shared_ptr<GoalState> state;
    std::weak_ptr<ServerGoalHandleBase> handle;
    /// The GetResult response, once the goal finished.
    std::shared_ptr<const void> result;
    /// GetResult requests that came while the goal was active.
    std::vector<rmw_request_id_t> waiting_for_result;
  };

  /// Makes the entities common to every action type; once, from a shared_ptr.
  void start_common();

  /// Under mutex_.
  Goal * find_locked(const GoalUUID & uuid);
  /// Under mutex_: the full list, in order of acceptance.
  void publish_status_locked();
  void publish_status();

  using MakeHandle =
    std::function<std::shared_ptr<ServerGoalHandleBase>(std::shared_ptr<GoalState>)>;
  /// Keeps a goal just accepted, stamped now, with the handle `make_handle` gives for its
  /// state, and publishes the status.
  void keep_goal(const GoalUUID & uuid, int8_t status, const MakeHandle & make_handle);
  /// Stores the result, answers the requests waiting for it, then publishes the status.
  void finish_goal(const GoalUUID & uuid, std::shared_ptr<const void> result_response);

  /// The user's answer to a cancel request for one goal: true for ACCEPT.
  virtual bool accepts_cancel(const std::shared_ptr<ServerGoalHandleBase> & handle) = 0;
  virtual void send_result(rmw_request_id_t & request_id, const void * result_response) = 0;

  rclcpp::node_interfaces::NodeBaseInterface::SharedPtr node_base_;
  rclcpp::Clock::SharedPtr clock_;
  rclcpp::Logger logger_;
  const std::string name_;
  const rcl_action_server_options_t options_;
  const rclcpp::CallbackGroup::SharedPtr group_;
  std::mutex mutex_;

private:
  using CancelGoal = action_msgs::srv::CancelGoal;

  void on_cancel_request(
    const std::shared_ptr<rmw_request_id_t> & request_id,
    const std::shared_ptr<CancelGoal::Request> & request);
  void forget_old_results();

  std::vector<std::unique_ptr<Goal>> goals_;
  rclcpp::Publisher<action_msgs::msg::GoalStatusArray>::SharedPtr status_publisher_;
  rclcpp::Service<CancelGoal>::SharedPtr cancel_service_;
  rclcpp::TimerBase::SharedPtr expiry_timer_;
};

}  // namespace detail
}  // namespace rclcpp_action

#endif  // RCLCPP_ACTION__DETAIL__SERVER_CORE_BASE_HPP_
