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


#ifndef TIME__TIME_SOURCE_HPP_
#define TIME__TIME_SOURCE_HPP_

#include <memory>

#include "rclcpp/clock.hpp"
#include "rclcpp/subscription.hpp"

namespace rclcpp
{

class Node;

namespace detail
{

/// Makes a node's clock follow /clock while the node's use_sim_time is true, and the system
/// clock otherwise. It hears of changes to use_sim_time through /parameter_events, as ROS 2's
/// time source does, so its subscription there is every node's.
class TimeSource
{
public:
  /// Throws std::invalid_argument when use_sim_time is not a boolean.
  TimeSource(Node & node, Clock::SharedPtr clock);
  TimeSource(const TimeSource &) = delete;
  TimeSource & operator=(const TimeSource &) = delete;

private:
  void use_sim_time(bool enabled);

  Node & node_;
  Clock::SharedPtr clock_;
  std::shared_ptr<SubscriptionBase> parameter_events_subscription_;
  std::shared_ptr<SubscriptionBase> clock_subscription_;
};

}  // namespace detail
}  // namespace rclcpp

#endif  // TIME__TIME_SOURCE_HPP_
