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

// Makes a mobile base turn at random rates: once a second a fresh yaw rate in [-1, 1] rad/s
// goes out on /cmd_vel. The last command stays in force when the program stops.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <functional>
#include <memory>

#include "geometry_msgs/msg/twist.hpp"
#include "rclcpp/rclcpp.hpp"

using namespace std::chrono_literals;

class TwirlDrive : public rclcpp::Node
{
public:
  TwirlDrive()
  : Node("twirldrive")
  {
    // Seeded before the timer exists, so that every draw comes from this seed.
    srand(static_cast<unsigned int>(time(nullptr)));
    publisher_ = create_publisher<geometry_msgs::msg::Twist>("/cmd_vel", 10);
    timer_ = create_wall_timer(1s, std::bind(&TwirlDrive::timer_callback, this));
  }

private:
  void timer_callback()
  {
    geometry_msgs::msg::Twist message;
    // rand() by design: one generator, seeded once, on the one thread that draws.
    const double x = static_cast<double>(rand()) / 2147483647.0;  // NOLINT(runtime/threadsafe_fn)
    const double z = 2.0 * x - 1.0;
    message.angular.z = z;
    publisher_->publish(message);
    RCLCPP_INFO(get_logger(), "Published cmd_vel angular z = %.3f rad/s", z);
  }

  rclcpp::Publisher<geometry_msgs::msg::Twist>::SharedPtr publisher_;
  rclcpp::TimerBase::SharedPtr timer_;
};

int main(int argc, char * argv[])
{
  try {
    rclcpp::init(argc, argv);
    rclcpp::spin(std::make_shared<TwirlDrive>());
  } catch (const std::exception & e) {
    // A signal while the node is being made shuts the context down under it: an orderly stop.
    const bool stopped_by_signal = rclcpp::signal_handlers_installed() && !rclcpp::ok();
    if (!stopped_by_signal) {
      // A bad argument or a middleware failure ends the program with one line, not a core dump.
      std::fprintf(stderr, "twirldrive: stopped on error: %s\n", e.what());
    }
    rclcpp::shutdown();
    return stopped_by_signal ? 0 : 1;
  }
  rclcpp::shutdown();
  return 0;
}
