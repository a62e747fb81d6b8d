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

// Publishes a numbered greeting on "greetings" five times a second, logs every greeting heard on
// "replies", and answers "count_letters".

#include <cctype>
#include <chrono>
#include <memory>
#include <string>

#include "greeting_interfaces/msg/greeting.hpp"
#include "greeting_interfaces/srv/count_letters.hpp"
#include "rclcpp/rclcpp.hpp"

using namespace std::chrono_literals;
using greeting_interfaces::msg::Greeting;
using greeting_interfaces::srv::CountLetters;

class Greeter : public rclcpp::Node
{
public:
  Greeter()
  : Node("greeter")
  {
    publisher_ = create_publisher<Greeting>("greetings", 10);
    subscription_ = create_subscription<Greeting>(
      "replies", 10, [this](Greeting::ConstSharedPtr reply) {
        RCLCPP_INFO(
          get_logger(), "heard '%s' #%u from %s at %d.%09u heading (%.2f, %.2f, %.2f)",
          reply->text.c_str(), reply->count, reply->header.frame_id.c_str(),
          reply->header.stamp.sec, reply->header.stamp.nanosec,
          reply->heading.x, reply->heading.y, reply->heading.z);
      });
    service_ = create_service<CountLetters>(
      "count_letters",
      [](const std::shared_ptr<CountLetters::Request> request,
      std::shared_ptr<CountLetters::Response> response) {
        response->letters = 0;
        for (const char c : request->text) {
          if (std::isalpha(static_cast<unsigned char>(c))) {
            ++response->letters;
          }
        }
        response->empty = request->text.empty();
      });
    timer_ = create_wall_timer(200ms, [this]() {greet();});
  }

private:
  void greet()
  {
    ++count_;
    Greeting greeting;
    greeting.header.frame_id = "greeter";
    greeting.header.stamp.sec = static_cast<int32_t>(count_);
    greeting.text = Greeting::DEFAULT_TEXT + std::string(" ") + std::to_string(count_);
    greeting.count = count_;
    greeting.heading.x = count_;
    greeting.heading.y = 0.5;
    greeting.heading.z = -1.0;
    publisher_->publish(greeting);
  }

  uint32_t count_ = 0;
  rclcpp::Publisher<Greeting>::SharedPtr publisher_;
  rclcpp::Subscription<Greeting>::SharedPtr subscription_;
  rclcpp::Service<CountLetters>::SharedPtr service_;
  rclcpp::TimerBase::SharedPtr timer_;
};

int main(int argc, char * argv[])
{
  rclcpp::init(argc, argv);
  rclcpp::spin(std::make_shared<Greeter>());
  rclcpp::shutdown();
  return 0;
}
