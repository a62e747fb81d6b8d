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

// Code written for rclcpp includes its headers by the paths rclcpp gives them, and uses what
// rclcpp/rclcpp.hpp brings of the standard library without including it itself. Nothing else is
// included here on purpose.

#include "rclcpp/rclcpp.hpp"
#include "rclcpp/contexts/default_context.hpp"
#include "rclcpp/create_timer.hpp"
#include "rclcpp/executor.hpp"
#include "rclcpp/executor_options.hpp"
#include "rclcpp/executors/multi_threaded_executor.hpp"
#include "rclcpp/executors/single_threaded_executor.hpp"
#include "rclcpp/executors/static_single_threaded_executor.hpp"
#include "rclcpp/guard_condition.hpp"
#include "rclcpp/node_interfaces/node_logging_interface.hpp"
#include "rclcpp/node_interfaces/node_timers_interface.hpp"
#include "rclcpp/node_interfaces/node_topics_interface.hpp"
#include "rclcpp/node_interfaces/node_waitables_interface.hpp"
#include "rclcpp/parameter_event_handler.hpp"
#include "rclcpp/publisher_base.hpp"
#include "rclcpp/qos_overriding_options.hpp"
#include "rclcpp/rate.hpp"
#include "rclcpp/subscription_base.hpp"
#include "rclcpp/visibility_control.hpp"
#include "rclcpp/wait_for_message.hpp"
#include "rclcpp/wait_result.hpp"
#include "rclcpp/wait_set.hpp"
#include "rclcpp/waitable.hpp"

namespace user_code
{

RCLCPP_PUBLIC int accumulated_ids(const std::vector<int> & ids)
{
  std::optional<int> first;
  if (!ids.empty()) {
    first = ids.front();
  }
  std::cout << "first " << first.value_or(0) << "\n";
  return std::accumulate(ids.begin(), ids.end(), 0);
}

std::shared_ptr<rclcpp::Executor> make_executor()
{
  rclcpp::ExecutorOptions options;
  options.context = rclcpp::contexts::get_global_default_context();
  return std::make_shared<rclcpp::executors::SingleThreadedExecutor>(options);
}

// The executors, as the base they share.
std::vector<std::shared_ptr<rclcpp::Executor>> every_executor()
{
  return {
    std::make_shared<rclcpp::executors::MultiThreadedExecutor>(rclcpp::ExecutorOptions(), 2),
    std::make_shared<rclcpp::executors::StaticSingleThreadedExecutor>()};
}

bool paced_wait(rclcpp::WallRate & rate, rclcpp::WaitSet & wait_set)
{
  rate.sleep();
  return wait_set.wait(std::chrono::milliseconds(10)).kind() == rclcpp::WaitResultKind::Ready;
}

std::function<void()> keeps(
  const rclcpp::PublisherBase::SharedPtr & publisher,
  const rclcpp::SubscriptionBase::SharedPtr & subscription)
{
  const std::chrono::milliseconds period(100);
  const std::string topic = publisher->get_topic_name();
  return [publisher, subscription, period, topic]() {};
}

}  // namespace user_code
