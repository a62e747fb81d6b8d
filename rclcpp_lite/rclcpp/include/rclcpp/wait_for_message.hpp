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


#ifndef RCLCPP__WAIT_FOR_MESSAGE_HPP_
#define RCLCPP__WAIT_FOR_MESSAGE_HPP_

#include <chrono>
#include <memory>
#include <string>

#include "rclcpp/context.hpp"
#include "rclcpp/guard_condition.hpp"
#include "rclcpp/message_info.hpp"
#include "rclcpp/node.hpp"
#include "rclcpp/subscription.hpp"
#include "rclcpp/wait_set.hpp"

namespace rclcpp
{

/// Waits for the next message of `subscription` and takes it into `out`: true once one is
/// taken, false when `time_to_wait` passes first (negative: no limit) or `context` is shut
/// down. The subscription's callback does not run for it.
template<class MsgT, class Rep = int64_t, class Period = std::milli>
bool wait_for_message(
  MsgT & out, std::shared_ptr<rclcpp::Subscription<MsgT>> subscription,
  std::shared_ptr<rclcpp::Context> context,
  std::chrono::duration<Rep, Period> time_to_wait = std::chrono::duration<Rep, Period>(-1))
{
  auto shutdown = std::make_shared<rclcpp::GuardCondition>(context);
  std::weak_ptr<rclcpp::GuardCondition> weak_shutdown = shutdown;
  const auto handle = context->add_on_shutdown_callback(
    [weak_shutdown]() {
      if (auto guard = weak_shutdown.lock()) {
        guard->trigger();
      }
    });
  struct RemoveOnReturn
  {
    rclcpp::Context & context;
    rclcpp::Context::OnShutdownCallbackHandle handle;
    ~RemoveOnReturn() {context.remove_on_shutdown_callback(handle);}
  } remove_on_return{*context, handle};
  if (!context->is_valid()) {
    return false;
  }

  rclcpp::WaitSet wait_set;
  wait_set.add_subscription(subscription);
  wait_set.add_guard_condition(shutdown);
  const auto deadline = std::chrono::steady_clock::now() + time_to_wait;
  for (;; ) {
    auto left = time_to_wait;
    if (time_to_wait.count() >= 0) {
      left = std::chrono::duration_cast<std::chrono::duration<Rep, Period>>(
        deadline - std::chrono::steady_clock::now());
      if (left.count() < 0) {
        left = std::chrono::duration<Rep, Period>(0);
      }
    }
    const auto result = wait_set.wait(left);
    if (result.kind() != rclcpp::WaitResultKind::Ready ||
      wait_set.get_rcl_wait_set().guard_conditions[0] != nullptr)
    {
      return false;
    }
    rclcpp::MessageInfo info;
    if (subscription->take(out, info)) {
      return true;
    }
    // Ready, but another taker was first (or the sample was refused): wait on.
  }
}

/// The same on a subscription of its own to `topic`, of depth 1, which lasts for the call:
/// only a message published after the call began is taken.
template<class MsgT, class Rep = int64_t, class Period = std::milli>
bool wait_for_message(
  MsgT & out, rclcpp::Node::SharedPtr node, const std::string & topic,
  std::chrono::duration<Rep, Period> time_to_wait = std::chrono::duration<Rep, Period>(-1))
{
  auto subscription = node->create_subscription<MsgT>(
    topic, 1, [](const std::shared_ptr<const MsgT>) {});
  return wait_for_message<MsgT, Rep, Period>(
    out, subscription, node->get_node_base_interface()->get_context(), time_to_wait);
}

}  // namespace rclcpp

#endif  // RCLCPP__WAIT_FOR_MESSAGE_HPP_
