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

#include "rclcpp_action/detail/server_core_base.hpp"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rclcpp/exceptions.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp_action/server_goal_handle.hpp"

namespace rclcpp_action
{
namespace detail
{

namespace
{

using action_msgs::msg::GoalStatus;
using CancelResponse = action_msgs::srv::CancelGoal::Response;

bool is_zero(const GoalUUID & uuid)
{
  return std::all_of(uuid.begin(), uuid.end(), [](uint8_t byte) {return byte == 0;});
}

int64_t to_nanoseconds(const builtin_interfaces::msg::Time & stamp)
{
  return static_cast<int64_t>(stamp.sec) * 1000000000LL + stamp.nanosec;
}

rclcpp::QoS qos_of(const rmw_qos_profile_t & profile)
{
  return rclcpp::QoS(rclcpp::QoSInitialization::from_rmw(profile), profile);
}

}  // namespace

std::vector<size_t> select_goals_to_cancel(
  const std::vector<GoalSummary> & goals, const action_msgs::msg::GoalInfo & request,
  int8_t & return_code_if_none)
{
  const bool by_id = !is_zero(request.goal_id.uuid);
  const int64_t before = to_nanoseconds(request.stamp);
  std::vector<size_t> chosen;
  return_code_if_none = CancelResponse::ERROR_NONE;
  if (by_id && before == 0) {
    return_code_if_none = CancelResponse::ERROR_UNKNOWN_GOAL_ID;
  }
  for (size_t index = 0; index < goals.size(); ++index) {
    const GoalSummary & goal = goals[index];
    const bool named = by_id && goal.uuid == request.goal_id.uuid;
    if (named && before == 0 && !is_cancelable(goal.status)) {
      return_code_if_none = CancelResponse::ERROR_GOAL_TERMINATED;
    }
    const bool selected = named || (!by_id && before == 0) ||
      (before != 0 && to_nanoseconds(goal.stamp) <= before);
    if (selected && is_cancelable(goal.status)) {
      chosen.push_back(index);
    }
  }
  return chosen;
}

ServerCoreBase::ServerCoreBase(
  rclcpp::node_interfaces::NodeBaseInterface::SharedPtr node_base,
  rclcpp::node_interfaces::NodeClockInterface::SharedPtr node_clock,
  rclcpp::node_interfaces::NodeLoggingInterface::SharedPtr node_logging,
  const std::string & name, const rcl_action_server_options_t & options,
  rclcpp::CallbackGroup::SharedPtr group)
: node_base_(std::move(node_base)), clock_(node_clock->get_clock()),
  logger_(node_logging->get_logger()), name_(name), options_(options), group_(std::move(group))
{}

ServerCoreBase::~ServerCoreBase() = default;

void ServerCoreBase::start_common()
{
  std::weak_ptr<ServerCoreBase> weak = weak_from_this();
  // An action's topics go through the middleware alone, whatever the node's setting: the
  // status is transient local, which cannot be delivered within the process.
  rclcpp::PublisherOptions publisher_options;
  publisher_options.use_intra_process_comm = rclcpp::IntraProcessSetting::Disable;
  status_publisher_ = std::make_shared<rclcpp::Publisher<action_msgs::msg::GoalStatusArray>>(
    node_base_.get(), name_ + "/_action/status", qos_of(options_.status_topic_qos),
    publisher_options);
  node_base_->add_publisher(status_publisher_, group_);

  rclcpp::AnyServiceCallback<CancelGoal> on_cancel;
  on_cancel.set(
    [weak](
      const std::shared_ptr<rmw_request_id_t> request_id,
      const std::shared_ptr<CancelGoal::Request> request) {
      if (auto self = weak.lock()) {
        self->on_cancel_request(request_id, request);
      }
    });
  cancel_service_ = std::make_shared<rclcpp::Service<CancelGoal>>(
    node_base_.get(), name_ + "/_action/cancel_goal", std::move(on_cancel),
    options_.cancel_service_qos);
  node_base_->add_service(cancel_service_, group_);

  if (options_.result_timeout.nanoseconds > 0) {
    std::function<void()> on_expiry = [weak]() {
        if (auto self = weak.lock()) {
          self->forget_old_results();
        }
      };
    expiry_timer_ = std::make_shared<rclcpp::GenericTimer<std::function<void()>>>(
      clock_, std::chrono::nanoseconds(options_.result_timeout.nanoseconds),
      std::move(on_expiry), node_base_->get_context());
    expiry_timer_->cancel();
    node_base_->add_timer(expiry_timer_, group_);
  }
}

ServerCoreBase::Goal * ServerCoreBase::find_locked(const GoalUUID & uuid)
{
  for (const auto & goal : goals_) {
    if (goal->uuid == uuid) {
      return goal.get();
    }
  }
  return nullptr;
}

void ServerCoreBase::publish_status_locked()
{
  action_msgs::msg::GoalStatusArray message;
  message.status_list.reserve(goals_.size());
  for (const auto & goal : goals_) {
    action_msgs::msg::GoalStatus status;
    status.goal_info.goal_id.uuid = goal->uuid;
    status.goal_info.stamp = goal->stamp;
    status.status = goal->state->get();
    message.status_list.push_back(std::move(status));
  }
  status_publisher_->publish(message);
}

void ServerCoreBase::publish_status()
{
  std::lock_guard<std::mutex> lock(mutex_);
  publish_status_locked();
}

void ServerCoreBase::keep_goal(
  const GoalUUID & uuid, int8_t status, const MakeHandle & make_handle)
{
  std::lock_guard<std::mutex> lock(mutex_);
  auto goal = std::make_unique<Goal>();
  goal->uuid = uuid;
  goal->stamp = clock_->now();
  goal->state = std::make_shared<GoalState>(status);
  goal->handle = make_handle(goal->state);
  goals_.push_back(std::move(goal));
  publish_status_locked();
}

void ServerCoreBase::finish_goal(
  const GoalUUID & uuid, std::shared_ptr<const void> result_response)
{
  std::lock_guard<std::mutex> lock(mutex_);
  Goal * goal = find_locked(uuid);
  if (goal == nullptr) {
    return;
  }
  goal->result = std::move(result_response);
  for (rmw_request_id_t & request_id : goal->waiting_for_result) {
    send_result(request_id, goal->result.get());
  }
  goal->waiting_for_result.clear();
  publish_status_locked();
  if (expiry_timer_) {
    expiry_timer_->reset();
  } else {
    // No time to keep results for: answered, then forgotten.
    goals_.erase(
      std::remove_if(
        goals_.begin(), goals_.end(),
        [&uuid](const std::unique_ptr<Goal> & kept) {return kept->uuid == uuid;}),
      goals_.end());
  }
}

void ServerCoreBase::on_cancel_request(
  const std::shared_ptr<rmw_request_id_t> & request_id,
  const std::shared_ptr<CancelGoal::Request> & request)
{
  struct Candidate
  {
    std::shared_ptr<ServerGoalHandleBase> handle;
    std::shared_ptr<GoalState> state;
    action_msgs::msg::GoalInfo info;
  };
  std::vector<Candidate> candidates;
  int8_t return_code_if_none = CancelResponse::ERROR_NONE;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<GoalSummary> summaries;
    summaries.reserve(goals_.size());
    for (const auto & goal : goals_) {
      summaries.push_back(GoalSummary{goal->uuid, goal->stamp, goal->state->get()});
    }
    for (const size_t index : select_goals_to_cancel(
        summaries, request->goal_info, return_code_if_none))
    {
      const Goal & goal = *goals_[index];
      Candidate candidate;
      candidate.handle = goal.handle.lock();
      candidate.state = goal.state;
      candidate.info.goal_id.uuid = goal.uuid;
      candidate.info.stamp = goal.stamp;
      candidates.push_back(std::move(candidate));
    }
  }

  CancelResponse response;
  for (const Candidate & candidate : candidates) {
    // A handle already let go has ended its goal itself.
    if (!candidate.handle || !accepts_cancel(candidate.handle)) {
      continue;
    }
    try {
      candidate.state->apply(GoalEvent::CANCEL_GOAL);
    } catch (const rclcpp::exceptions::RCLError &) {
      continue;  // it finished while its user was asked
    }
    response.goals_canceling.push_back(candidate.info);
  }
  if (candidates.empty()) {
    response.return_code = return_code_if_none;
  } else if (response.goals_canceling.empty()) {
    response.return_code = CancelResponse::ERROR_REJECTED;
  } else {
    publish_status();
  }
  cancel_service_->send_response(*request_id, response);
}

void ServerCoreBase::forget_old_results()
{
  std::lock_guard<std::mutex> lock(mutex_);
  const int64_t now = clock_->now().nanoseconds();
  const int64_t timeout = options_.result_timeout.nanoseconds;
  goals_.erase(
    std::remove_if(
      goals_.begin(), goals_.end(),
      [now, timeout](const std::unique_ptr<Goal> & goal) {
        return goal->result && now - to_nanoseconds(goal->stamp) > timeout;
      }),
    goals_.end());
  const bool results_left = std::any_of(
    goals_.begin(), goals_.end(), [](const std::unique_ptr<Goal> & goal) {return goal->result;});
  if (!results_left) {
    expiry_timer_->cancel();
  }
}

}  // namespace detail
}  // namespace rclcpp_action
