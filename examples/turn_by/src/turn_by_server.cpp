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

// turn_by_server: turns the base in place by the angle a TurnBy goal asks for. It commands a
// turn rate on /cmd_vel and integrates the gyro's yaw rate from /imu until the angle is
// reached, then stops the base. A goal that takes longer than `time_limit` is aborted, and a
// canceled one ends at once; both stop the base first. One goal at a time.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>

#include "geometry_msgs/msg/twist.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rclcpp_action/rclcpp_action.hpp"
#include "sensor_msgs/msg/imu.hpp"
#include "turn_by/action/turn_by.hpp"

using namespace std::chrono_literals;
using TurnBy = turn_by::action::TurnBy;
using GoalHandle = rclcpp_action::ServerGoalHandle<TurnBy>;

class TurnByServer : public rclcpp::Node
{
public:
  TurnByServer()
  : Node("turn_by_server")
  {
    max_rate_ = declare_parameter("max_rate", 0.5);
    gain_ = declare_parameter("gain", 2.0);
    tolerance_ = declare_parameter("tolerance", 0.01);
    time_limit_ = declare_parameter("time_limit", 30.0);
    command_publisher_ = create_publisher<geometry_msgs::msg::Twist>("/cmd_vel", 10);
    imu_subscription_ = create_subscription<sensor_msgs::msg::Imu>(
      "/imu", rclcpp::SensorDataQoS(),
      [this](sensor_msgs::msg::Imu::ConstSharedPtr imu) {integrate(*imu);});
    server_ = rclcpp_action::create_server<TurnBy>(
      this, "turn_by",
      [this](const rclcpp_action::GoalUUID &, std::shared_ptr<const TurnBy::Goal> goal) {
        if (!std::isfinite(goal->angle) || active_) {
          RCLCPP_WARN(get_logger(), "Rejected a goal of %f rad", goal->angle);
          return rclcpp_action::GoalResponse::REJECT;
        }
        return rclcpp_action::GoalResponse::ACCEPT_AND_EXECUTE;
      },
      [](std::shared_ptr<GoalHandle>) {return rclcpp_action::CancelResponse::ACCEPT;},
      [this](std::shared_ptr<GoalHandle> goal) {start(goal);});
    control_timer_ = create_wall_timer(50ms, [this]() {control();});
  }

private:
  void start(const std::shared_ptr<GoalHandle> & goal)
  {
    active_ = goal;
    turned_ = 0.0;
    last_stamp_.reset();
    started_ = now();
    RCLCPP_INFO(get_logger(), "Turning by %.3f rad", goal->get_goal()->angle);
  }

  void integrate(const sensor_msgs::msg::Imu & imu)
  {
    const rclcpp::Time stamp(imu.header.stamp, get_clock()->get_clock_type());
    if (active_ && last_stamp_ && stamp > *last_stamp_) {
      turned_ += imu.angular_velocity.z * (stamp - *last_stamp_).seconds();
    }
    last_stamp_ = stamp;
  }

  void control()
  {
    if (!active_) {
      return;
    }
    auto result = std::make_shared<TurnBy::Result>();
    result->turned = turned_;
    const double target = active_->get_goal()->angle;
    const double remaining = target - turned_;
    if (active_->is_canceling()) {
      stop();
      active_->canceled(result);
      RCLCPP_INFO(get_logger(), "Canceled after %.3f rad", turned_);
    } else if (std::abs(remaining) <= tolerance_) {
      stop();
      active_->succeed(result);
      RCLCPP_INFO(get_logger(), "Turned %.3f rad", turned_);
    } else if ((now() - started_).seconds() > time_limit_) {
      stop();
      active_->abort(result);
      RCLCPP_WARN(
        get_logger(), "Aborted after %.3f rad: over the %.1f s time limit",
        turned_, time_limit_);
    } else {
      geometry_msgs::msg::Twist command;
      command.angular.z = std::clamp(gain_ * remaining, -max_rate_, max_rate_);
      command_publisher_->publish(command);
      auto feedback = std::make_shared<TurnBy::Feedback>();
      feedback->turned = turned_;
      active_->publish_feedback(feedback);
      return;
    }
    active_.reset();
  }

  void stop()
  {
    command_publisher_->publish(geometry_msgs::msg::Twist());
  }

  double max_rate_;
  double gain_;
  double tolerance_;
  double time_limit_;
  rclcpp::Publisher<geometry_msgs::msg::Twist>::SharedPtr command_publisher_;
  rclcpp::Subscription<sensor_msgs::msg::Imu>::SharedPtr imu_subscription_;
  rclcpp_action::Server<TurnBy>::SharedPtr server_;
  rclcpp::TimerBase::SharedPtr control_timer_;
  std::shared_ptr<GoalHandle> active_;
  double turned_ = 0.0;
  std::optional<rclcpp::Time> last_stamp_;
  rclcpp::Time started_;
};

int main(int argc, char ** argv)
{
  rclcpp::init(argc, argv);
  int status = 0;
  try {
    rclcpp::spin(std::make_shared<TurnByServer>());
  } catch (const std::exception & error) {
    RCLCPP_ERROR(rclcpp::get_logger("turn_by_server"), "stopped on error: %s", error.what());
    status = 1;
  }
  rclcpp::shutdown();
  return status;
}
