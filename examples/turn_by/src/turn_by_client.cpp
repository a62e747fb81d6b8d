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

// turn_by_client <angle in rad>: asks the turn_by server to turn the base, prints its
// feedback and result, and exits with 0 once the base turned, 1 otherwise.

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "rclcpp/rclcpp.hpp"
#include "rclcpp_action/rclcpp_action.hpp"
#include "turn_by/action/turn_by.hpp"

using namespace std::chrono_literals;
using TurnBy = turn_by::action::TurnBy;
using GoalHandle = rclcpp_action::ClientGoalHandle<TurnBy>;

const char * code_name(rclcpp_action::ResultCode code)
{
  switch (code) {
    case rclcpp_action::ResultCode::SUCCEEDED: return "SUCCEEDED";
    case rclcpp_action::ResultCode::CANCELED: return "CANCELED";
    case rclcpp_action::ResultCode::ABORTED: return "ABORTED";
    default: return "UNKNOWN";
  }
}

class TurnByClient : public rclcpp::Node
{
public:
  TurnByClient()
  : Node("turn_by_client"), client_(rclcpp_action::create_client<TurnBy>(this, "turn_by")) {}

  /// The exit status: 0 when the base turned by `angle`.
  int turn(double angle)
  {
    if (!client_->wait_for_action_server(std::chrono::seconds(20))) {
      RCLCPP_ERROR(get_logger(), "No turn_by server came up");
      return 1;
    }
    TurnBy::Goal goal;
    goal.angle = angle;
    rclcpp_action::Client<TurnBy>::SendGoalOptions options;
    options.feedback_callback =
      [this](GoalHandle::SharedPtr, const std::shared_ptr<const TurnBy::Feedback> feedback) {
        RCLCPP_INFO(get_logger(), "Turned %.3f rad so far", feedback->turned);
      };
    auto accepted = client_->async_send_goal(goal, options);
    auto self = shared_from_this();
    if (rclcpp::spin_until_future_complete(self, accepted) != rclcpp::FutureReturnCode::SUCCESS) {
      return 1;
    }
    GoalHandle::SharedPtr handle = accepted.get();
    if (!handle) {
      RCLCPP_ERROR(get_logger(), "The server rejected the goal of %.3f rad", angle);
      return 1;
    }
    auto result = client_->async_get_result(handle);
    if (rclcpp::spin_until_future_complete(self, result) != rclcpp::FutureReturnCode::SUCCESS) {
      return 1;
    }
    const auto & wrapped = result.get();
    RCLCPP_INFO(
      get_logger(), "Goal finished with status %s: turned %.3f rad", code_name(wrapped.code),
      wrapped.result->turned);
    return wrapped.code == rclcpp_action::ResultCode::SUCCEEDED ? 0 : 1;
  }

private:
  rclcpp_action::Client<TurnBy>::SharedPtr client_;
};

int main(int argc, char ** argv)
{
  const std::vector<std::string> arguments = rclcpp::init_and_remove_ros_arguments(argc, argv);
  char * end = nullptr;
  const double angle = arguments.size() == 2 ? std::strtod(arguments[1].c_str(), &end) : NAN;
  if (end == nullptr || *end != '\0' || !std::isfinite(angle)) {
    RCLCPP_ERROR(rclcpp::get_logger("turn_by_client"), "usage: turn_by_client <angle in rad>");
    rclcpp::shutdown();
    return 2;
  }
  int status = 1;
  try {
    status = std::make_shared<TurnByClient>()->turn(angle);
  } catch (const std::exception & error) {
    RCLCPP_ERROR(rclcpp::get_logger("turn_by_client"), "stopped on error: %s", error.what());
  }
  rclcpp::shutdown();
  return status;
}
