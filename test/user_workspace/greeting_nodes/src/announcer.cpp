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

// A component: publishes the greeting of its parameter `text` on "announcements" every
// `period_ms` milliseconds. It runs alone as the program `announcer`, or loaded into a
// component container.

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "greeting_interfaces/msg/greeting.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rclcpp_components/register_node_macro.hpp"

namespace greeting_nodes
{

class Announcer : public rclcpp::Node
{
public:
  explicit Announcer(const rclcpp::NodeOptions & options)
  : Node("announcer", options)
  {
    const int64_t period_ms = declare_parameter<int64_t>("period_ms", 500);
    if (period_ms <= 0) {
      throw std::invalid_argument("period_ms must be positive");
    }
    text_ = declare_parameter<std::string>("text", "hello");
    publisher_ = create_publisher<greeting_interfaces::msg::Greeting>("announcements", 10);
    timer_ = create_wall_timer(
      std::chrono::milliseconds(period_ms), [this]() {
        greeting_interfaces::msg::Greeting greeting;
        greeting.header.frame_id = get_name();
        greeting.text = text_;
        greeting.count = ++count_;
        publisher_->publish(greeting);
      });
  }

private:
  std::string text_;
  uint32_t count_ = 0;
  rclcpp::Publisher<greeting_interfaces::msg::Greeting>::SharedPtr publisher_;
  rclcpp::TimerBase::SharedPtr timer_;
};

}  // namespace greeting_nodes

RCLCPP_COMPONENTS_REGISTER_NODE(greeting_nodes::Announcer)
