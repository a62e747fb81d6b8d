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

#ifndef RCLCPP_ACTION__CLIENT_GOAL_HANDLE_HPP_
#define RCLCPP_ACTION__CLIENT_GOAL_HANDLE_HPP_

#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <utility>

#include "action_msgs/msg/goal_status.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/time.hpp"
#include "rclcpp_action/exceptions.hpp"
#include "rclcpp_action/types.hpp"

namespace rclcpp_action
{

/// How a goal ended, as its result says.
enum class ResultCode : int8_t
{
  UNKNOWN = action_msgs::msg::GoalStatus::STATUS_UNKNOWN,
  SUCCEEDED = action_msgs::msg::GoalStatus::STATUS_SUCCEEDED,
  CANCELED = action_msgs::msg::GoalStatus::STATUS_CANCELED,
  ABORTED = action_msgs::msg::GoalStatus::STATUS_ABORTED,
};

template<typename ActionT>
class Client;

namespace detail
{
template<typename ActionT>
class ClientCore;
}  // namespace detail

/// The client's handle of a goal its server accepted: the status the server last published,
/// and the feedback and result callbacks.
template<typename ActionT>
class ClientGoalHandle
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(ClientGoalHandle)

  using Feedback = typename ActionT::Feedback;
  using Result = typename ActionT::Result;

  struct WrappedResult
  {
    GoalUUID goal_id;
    ResultCode code;
    typename ActionT::Result::SharedPtr result;
  };

  using FeedbackCallback = std::function<void (
        typename ClientGoalHandle<ActionT>::SharedPtr, const std::shared_ptr<const Feedback>)>;
  using ResultCallback = std::function<void (const WrappedResult & result)>;

  virtual ~ClientGoalHandle() = default;

  const GoalUUID & get_goal_id() const {return info_.goal_id.uuid;}
  /// When the server accepted the goal, as its reply said (zero from rclcpp servers).
  rclcpp::Time get_goal_stamp() const {return rclcpp::Time(info_.stamp);}

  int8_t get_status()
  {
    std::lock_guard<std::mutex> lock(mutex_);
    return status_;
  }

  bool is_feedback_aware()
  {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<bool>(feedback_callback_);
  }

  bool is_result_aware()
  {
    std::lock_guard<std::mutex> lock(mutex_);
    return is_result_aware_;
  }

private:
  friend class detail::ClientCore<ActionT>;

  ClientGoalHandle(
    const GoalInfo & info, FeedbackCallback feedback_callback, ResultCallback result_callback)
  : info_(info), result_future_(result_promise_.get_future()),
    feedback_callback_(std::move(feedback_callback)),
    result_callback_(std::move(result_callback)) {}

  std::shared_future<WrappedResult> async_get_result()
  {
    std::lock_guard<std::mutex> lock(mutex_);
    return result_future_;
  }

  /// The awareness before.
  bool set_result_awareness(bool awareness)
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool before = is_result_aware_;
    is_result_aware_ = awareness;
    return before;
  }

  void set_result_callback(ResultCallback callback)
  {
    std::lock_guard<std::mutex> lock(mutex_);
    result_callback_ = std::move(callback);
  }

  void set_status(int8_t status)
  {
    std::lock_guard<std::mutex> lock(mutex_);
    status_ = status;
  }

  bool has_result()
  {
    std::lock_guard<std::mutex> lock(mutex_);
    return has_result_;
  }

  /// The first result wins; later ones are dropped.
  void set_result(const WrappedResult & wrapped)
  {
    ResultCallback callback;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (has_result_) {
        return;
      }
      has_result_ = true;
      status_ = static_cast<int8_t>(wrapped.code);
      result_promise_.set_value(wrapped);
      callback = result_callback_;
    }
    if (callback) {
      callback(wrapped);
    }
  }

  /// Its client is gone: a result still awaited becomes this exception.
  void invalidate(const exceptions::UnawareGoalHandleError & error)
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (has_result_) {
      return;
    }
    has_result_ = true;
    status_ = action_msgs::msg::GoalStatus::STATUS_UNKNOWN;
    result_promise_.set_exception(std::make_exception_ptr(error));
  }

  void call_feedback_callback(
    typename ClientGoalHandle<ActionT>::SharedPtr self, std::shared_ptr<const Feedback> feedback)
  {
    FeedbackCallback callback;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      callback = feedback_callback_;
    }
    if (callback) {
      callback(std::move(self), std::move(feedback));
    }
  }

  const GoalInfo info_;
  std::mutex mutex_;
  std::promise<WrappedResult> result_promise_;
  std::shared_future<WrappedResult> result_future_;
  FeedbackCallback feedback_callback_;
  ResultCallback result_callback_;
  int8_t status_ = action_msgs::msg::GoalStatus::STATUS_ACCEPTED;
  bool is_result_aware_ = false;
  bool has_result_ = false;
  /// The GetResult request's number, while it is pending.
  int64_t result_request_ = -1;
};

}  // namespace rclcpp_action

#endif  // RCLCPP_ACTION__CLIENT_GOAL_HANDLE_HPP_
