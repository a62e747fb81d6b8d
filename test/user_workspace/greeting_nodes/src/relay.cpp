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

// Passes every greeting heard on "greetings_in" on to "greetings_out", its text marked. It waits
// for the first greeting before it serves anything, then serves the relaying and a heartbeat on
// two threads, and says how many greeters are alive whenever that changes.

#include <atomic>
#include <chrono>
#include <memory>

#include "greeting_interfaces/msg/greeting.hpp"
#include "rclcpp/create_timer.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rclcpp/wait_for_message.hpp"

using namespace std::chrono_literals;
using greeting_interfaces::msg::Greeting;

class Relay : public rclcpp::Node
{
public:
  Relay()
  : Node("relay")
  {
    rclcpp::PublisherOptions publisher_options;
    publisher_options.qos_overriding_options =
      rclcpp::QosOverridingOptions::with_default_policies();
    publisher_ = create_publisher<Greeting>("greetings_out", 10, publisher_options);

    relaying_ = create_callback_group(rclcpp::CallbackGroupType::MutuallyExclusive);
    rclcpp::SubscriptionOptions subscription_options;
    subscription_options.callback_group = relaying_;
    subscription_options.event_callbacks.liveliness_callback =
      [this](rclcpp::QOSLivelinessChangedInfo & info) {
        RCLCPP_INFO(get_logger(), "greeters alive: %d", info.alive_count);
      };
    subscription_ = create_subscription<Greeting>(
      "greetings_in", 10, [this](Greeting::ConstSharedPtr greeting) {relay(*greeting);},
      subscription_options);

    heartbeat_group_ = create_callback_group(rclcpp::CallbackGroupType::Reentrant);
    heartbeat_ = rclcpp::create_timer(
      this, get_clock(), rclcpp::Duration(1s), [this]() {
        RCLCPP_INFO(get_logger(), "relayed %u so far", relayed_.load());
      }, heartbeat_group_);
  }

  void relay(const Greeting & greeting)
  {
    Greeting relayed = greeting;
    relayed.text = "relayed: " + greeting.text;
    publisher_->publish(relayed);
    ++relayed_;
  }

private:
  rclcpp::Publisher<Greeting>::SharedPtr publisher_;
  rclcpp::CallbackGroup::SharedPtr relaying_;
  rclcpp::CallbackGroup::SharedPtr heartbeat_group_;
  rclcpp::Subscription<Greeting>::SharedPtr subscription_;
  rclcpp::TimerBase::SharedPtr heartbeat_;
  std::atomic<unsigned> relayed_{0};
};

int main(int argc, char * argv[])
{
  rclcpp::init(argc, argv);
  auto relay = std::make_shared<Relay>();
  Greeting first;
  if (!rclcpp::wait_for_message(first, relay, "greetings_in", 30s)) {
    RCLCPP_ERROR(relay->get_logger(), "no greeting within 30 s");
    rclcpp::shutdown();
    return 1;
  }
  RCLCPP_INFO(relay->get_logger(), "first greeting: '%s'", first.text.c_str());
  relay->relay(first);
  rclcpp::executors::MultiThreadedExecutor executor(rclcpp::ExecutorOptions(), 2);
  executor.add_node(relay);
  executor.spin();
  rclcpp::shutdown();
  return 0;
}
