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

// Code that rclcpp on a robot refuses must not build here either. Each FAULT_* variant is one
// such mistake; without any, the same file builds, which shows the failure comes from the
// mistake alone.

#include <functional>
#include <memory>
#include <string>

#include "geometry_msgs/msg/twist.hpp"
#include "rclcpp/rclcpp.hpp"

class Checked : public rclcpp::Node
{
public:
  Checked()
  : Node("checked")
  {
    using geometry_msgs::msg::Twist;
#if defined(FAULT_MUTABLE_LAMBDA_SUBSCRIPTION)
    subscription_ = create_subscription<Twist>(
      "/in", 10, [count = 0](std::shared_ptr<const Twist>) mutable {++count;});
#elif defined(FAULT_GENERIC_LAMBDA_SUBSCRIPTION)
    subscription_ = create_subscription<Twist>("/in", 10, [](auto) {});
#elif defined(FAULT_NOEXCEPT_MEMBER_SUBSCRIPTION)
    subscription_ = create_subscription<Twist>(
      "/in", 10, std::bind(&Checked::on_twist_noexcept, this, std::placeholders::_1));
#else
    subscription_ = create_subscription<Twist>(
      "/in", 10, std::bind(&Checked::on_twist, this, std::placeholders::_1));
#endif

#if defined(FAULT_MUTABLE_LAMBDA_TIMER)
    timer_ = create_wall_timer(std::chrono::seconds(1), [count = 0]() mutable {++count;});
#elif defined(FAULT_NOEXCEPT_MEMBER_TIMER)
    timer_ = create_wall_timer(
      std::chrono::seconds(1), std::bind(&Checked::on_timer_noexcept, this));
#else
    timer_ = create_wall_timer(std::chrono::seconds(1), std::bind(&Checked::on_timer, this));
#endif
  }

private:
  void on_twist(std::shared_ptr<const geometry_msgs::msg::Twist>) {}
  void on_twist_noexcept(std::shared_ptr<const geometry_msgs::msg::Twist>) noexcept {}

  void on_timer()
  {
#if defined(FAULT_LOGGER_NOT_A_LOGGER)
    RCLCPP_INFO(get_name(), "tick");
#elif defined(FAULT_STRING_FORMAT)
    const std::string format = "tick";
    RCLCPP_INFO(get_logger(), format);
#else
    RCLCPP_INFO(get_logger(), "tick %d", 1);
#endif
  }
  void on_timer_noexcept() noexcept {}

  rclcpp::Subscription<geometry_msgs::msg::Twist>::SharedPtr subscription_;
  rclcpp::TimerBase::SharedPtr timer_;
};

int main(int argc, char * argv[])
{
  rclcpp::init(argc, argv);
  rclcpp::spin(std::make_shared<Checked>());
  rclcpp::shutdown();
  return 0;
}
