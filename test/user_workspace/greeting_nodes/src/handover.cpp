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

// Hands a numbered greeting on "greetings_handed" to its own subscription within the process
// ten times a second, and says whether each came as the very message published; anyone else
// on the topic gets it through the middleware. The subscription publishes its topic
// statistics.

#include <chrono>
#include <memory>
#include <string>

#include "greeting_interfaces/msg/greeting.hpp"
#include "rclcpp/rclcpp.hpp"

using namespace std::chrono_literals;
using greeting_interfaces::msg::Greeting;

class Handover : public rclcpp::Node
{
public:
  Handover()
  : Node("handover", rclcpp::NodeOptions().use_intra_process_comms(true))
  {
    publisher_ = create_publisher<Greeting>("greetings_handed", 10);
    rclcpp::SubscriptionOptions options;
    options.topic_stats_options.state = rclcpp::TopicStatisticsState::Enable;
    options.topic_stats_options.publish_period = 500ms;
    subscription_ = create_subscription<Greeting>(
      "greetings_handed", 10, [this](Greeting::UniquePtr greeting) {
        RCLCPP_INFO(
          get_logger(), "greeting #%u handed over %s", greeting->count,
          greeting.get() == last_published_ ? "as published" : "as a copy");
      }, options);
    timer_ = create_wall_timer(100ms, [this]() {hand_over();});
  }

private:
  void hand_over()
  {
    auto greeting = std::make_unique<Greeting>();
    greeting->header.frame_id = "handover";
    greeting->count = ++count_;
    greeting->text = "handed " + std::to_string(count_);
    last_published_ = greeting.get();
    publisher_->publish(std::move(greeting));
  }

  uint32_t count_ = 0;
  const Greeting * last_published_ = nullptr;
  rclcpp::Publisher<Greeting>::SharedPtr publisher_;
  rclcpp::Subscription<Greeting>::SharedPtr subscription_;
  rclcpp::TimerBase::SharedPtr timer_;
};

int main(int argc, char * argv[])
{
  rclcpp::init(argc, argv);
  rclcpp::spin(std::make_shared<Handover>());
  rclcpp::shutdown();
  return 0;
}
