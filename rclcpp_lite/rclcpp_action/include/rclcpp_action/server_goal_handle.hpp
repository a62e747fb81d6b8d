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

#ifndef RCLCPP_ACTION__SERVER_GOAL_HANDLE_HPP_
#define RCLCPP_ACTION__SERVER_GOAL_HANDLE_HPP_

#include <functional>
#include <memory>
#include <utility>

#include "action_msgs/msg/goal_status.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp_action/detail/goal_state.hpp"
#include "rclcpp_action/types.hpp"

namespace rclcpp_action
{

template<typename ActionT>
class Server;

namespace detail
{
template<typename ActionT>
class ServerCore;
}  // namespace detail

/// A goal as the server's user sees it; its status may be moved on from any thread.
class ServerGoalHandleBase
{
public:
  RCLCPP_DISABLE_COPY(ServerGoalHandleBase)
  virtual ~ServerGoalHandleBase() = default;

  /// A cancel request was accepted for the goal, and it has not finished.
  bool is_canceling() const;
  /// The goal has not finished: ACCEPTED, EXECUTING or CANCELING.
  bool is_active() const;
  bool is_executing() const;

protected:
  explicit ServerGoalHandleBase(std::shared_ptr<detail::GoalState> state)
  : state_(std::move(state)) {}

  /// Throws rclcpp::exceptions::RCLError when the goal cannot take `event` in its status.
  void apply(detail::GoalEvent event) {state_->apply(event);}
  /// For a handle let go before its goal finished: moves an active goal to CANCELED. False
  /// when it had finished.
  bool try_canceling() noexcept;

  std::shared_ptr<detail::GoalState> state_;
};

/// The server's handle of one accepted goal: the user executes it and ends it with succeed(),
/// abort() or canceled(). A handle let go before that ends its goal CANCELED with a default
/// result.
template<typename ActionT>
class ServerGoalHandle : public ServerGoalHandleBase
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(ServerGoalHandle)

  using Goal = typename ActionT::Goal;
  using Feedback = typename ActionT::Feedback;
  using Result = typename ActionT::Result;
  using FeedbackMessage = typename ActionT::Impl::FeedbackMessage;
  using ResultResponse = typename ActionT::Impl::GetResultService::Response;

  /// Sent at once to every client, the goal id filled in.
  void publish_feedback(std::shared_ptr<Feedback> feedback_msg)
  {
    auto message = std::make_shared<FeedbackMessage>();
    message->goal_id.uuid = uuid_;
    if (feedback_msg) {
      message->feedback = *feedback_msg;
    }
    callbacks_.publish_feedback(message);
  }

  void succeed(typename Result::SharedPtr result_msg)
  {
    apply(detail::GoalEvent::SUCCEED);
    finish(action_msgs::msg::GoalStatus::STATUS_SUCCEEDED, std::move(result_msg));
  }

  void abort(typename Result::SharedPtr result_msg)
  {
    apply(detail::GoalEvent::ABORT);
    finish(action_msgs::msg::GoalStatus::STATUS_ABORTED, std::move(result_msg));
  }

  /// Only once a cancel request was accepted for the goal.
  void canceled(typename Result::SharedPtr result_msg)
  {
    apply(detail::GoalEvent::CANCELED);
    finish(action_msgs::msg::GoalStatus::STATUS_CANCELED, std::move(result_msg));
  }

  /// Starts a goal that was accepted to be executed later.
  void execute()
  {
    apply(detail::GoalEvent::EXECUTE);
    callbacks_.executing(uuid_);
  }

  const std::shared_ptr<const Goal> get_goal() const {return goal_;}
  const GoalUUID & get_goal_id() const {return uuid_;}

  ~ServerGoalHandle() override
  {
    if (try_canceling()) {
      try {
        finish(action_msgs::msg::GoalStatus::STATUS_CANCELED, nullptr);
      } catch (...) {
        // A destructor cannot report it; the goal stays CANCELED without a stored result.
      }
    }
  }

private:
  friend class detail::ServerCore<ActionT>;

  /// How the handle reaches its server, which may be gone by then.
  struct Callbacks
  {
    std::function<void(const GoalUUID &, std::shared_ptr<const ResultResponse>)> terminal;
    std::function<void(const GoalUUID &)> executing;
    std::function<void(std::shared_ptr<FeedbackMessage>)> publish_feedback;
  };

  ServerGoalHandle(
    std::shared_ptr<detail::GoalState> state, const GoalUUID & uuid,
    std::shared_ptr<const Goal> goal, Callbacks callbacks)
  : ServerGoalHandleBase(std::move(state)), uuid_(uuid), goal_(std::move(goal)),
    callbacks_(std::move(callbacks)) {}

  void finish(int8_t status, typename Result::SharedPtr result_msg)
  {
    auto response = std::make_shared<ResultResponse>();
    response->status = status;
    if (result_msg) {
      response->result = *result_msg;
    }
    callbacks_.terminal(uuid_, std::move(response));
  }

  const GoalUUID uuid_;
  const std::shared_ptr<const Goal> goal_;
  Callbacks callbacks_;
};

}  // namespace rclcpp_action

#endif  // RCLCPP_ACTION__SERVER_GOAL_HANDLE_HPP_
