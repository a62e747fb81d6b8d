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


#ifndef RCLCPP__CREATE_TIMER_HPP_
#define RCLCPP__CREATE_TIMER_HPP_

#include <chrono>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "rclcpp/callback_group.hpp"
#include "rclcpp/clock.hpp"
#include "rclcpp/duration.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/node_interfaces/node_timers_interface.hpp"
#include "rclcpp/timer.hpp"

namespace rclcpp
{

/// A timer paced by `clock`: a node's clock follows /clock under use_sim_time. Throws
/// std::invalid_argument for a negative period.
template<typename CallbackT>
typename rclcpp::TimerBase::SharedPtr create_timer(
  std::shared_ptr<node_interfaces::NodeBaseInterface> node_base,
  std::shared_ptr<node_interfaces::NodeTimersInterface> node_timers,
  rclcpp::Clock::SharedPtr clock, rclcpp::Duration period, CallbackT && callback,
  rclcpp::CallbackGroup::SharedPtr group = nullptr)
{
  if (period.nanoseconds() < 0) {
    throw std::invalid_argument("timer period cannot be negative");
  }
  // Held by value whatever was passed: a timer outlives the call that made it.
  using Callback = std::decay_t<CallbackT>;
  auto timer = std::make_shared<rclcpp::GenericTimer<Callback>>(
    std::move(clock), period.to_chrono<std::chrono::nanoseconds>(),
    Callback(std::forward<CallbackT>(callback)), node_base->get_context());
  node_timers->add_timer(timer, group);
  return timer;
}

/// The same, for a node (or a pointer to one) with the node interfaces.
template<typename NodeT, typename CallbackT>
typename rclcpp::TimerBase::SharedPtr create_timer(
  NodeT node, rclcpp::Clock::SharedPtr clock, rclcpp::Duration period, CallbackT && callback,
  rclcpp::CallbackGroup::SharedPtr group = nullptr)
{
  return create_timer(
    node->get_node_base_interface(), node->get_node_timers_interface(), std::move(clock), period,
    std::forward<CallbackT>(callback), group);
}

}  // namespace rclcpp

#endif  // RCLCPP__CREATE_TIMER_HPP_
