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

#ifndef RCLCPP_ACTION__DETAIL__CLIENT_CORE_BASE_HPP_
#define RCLCPP_ACTION__DETAIL__CLIENT_CORE_BASE_HPP_

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "action_msgs/msg/goal_status_array.hpp"
#include "action_msgs/srv/cancel_goal.hpp"
#include "rcl_action/action_client.h"
#include "rclcpp/callback_group.hpp"
#include "rclcpp/client.hpp"
#include "rclcpp/logger.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/node_interfaces/node_logging_interface.hpp"
#include "rclcpp/subscription.hpp"

namespace rclcpp_action
{
namespace detail
{

/// The part of an action client its action type does not shape: the cancel service, the
/// status topic, and whether the server is there. It lives as long as any of its entities'
/// callbacks may run, which reach it weakly.
class ClientCoreBase : public std::enable_shared_from_this<ClientCoreBase>
{
public:
  using CancelGoal = action_msgs::srv::CancelGoal;
  using CancelCallback = std::function<void (typename CancelGoal::Response::SharedPtr)>;

  ClientCoreBase(
    rclcpp::node_interfaces::NodeBaseInterface::SharedPtr node_base,
    rclcpp::node_interfaces::NodeLoggingInterface::SharedPtr node_logging,
    const std::string & name, const rcl_action_client_options_t & options,
    rclcpp::CallbackGroup::SharedPtr group);
  virtual ~ClientCoreBase();

  /// All three services have a matched server, and feedback and status a publisher.
  bool action_server_is_ready() const;
  /// Polls action_server_is_ready() until `timeout` (negative: no limit) or shutdown.
  bool wait_for_action_server_nanoseconds(std::chrono::nanoseconds timeout);

  std::shared_future<typename CancelGoal::Response::SharedPtr> async_cancel(
    typename CancelGoal::Request::SharedPtr request, CancelCallback callback);

protected:
  /// Makes the entities common to every action type; once, from a shared_ptr.
  void start_common();

  /// A status sample: the server's goals and their states.
  virtual void on_status(const action_msgs::msg::GoalStatusArray & message) = 0;
  /// Every status publisher is gone: no server will answer the results still awaited.
  virtual void on_server_gone() = 0;

  rclcpp::node_interfaces::NodeBaseInterface::SharedPtr node_base_;
  rclcpp::Logger logger_;
  const std::string name_;
  const rcl_action_client_options_t options_;
  const rclcpp::CallbackGroup::SharedPtr group_;
  std::shared_ptr<rclcpp::ClientBase> goal_client_base_;
  std::shared_ptr<rclcpp::ClientBase> result_client_base_;
  std::shared_ptr<rclcpp::SubscriptionBase> feedback_subscription_base_;

private:
  rclcpp::Client<CancelGoal>::SharedPtr cancel_client_;
  rclcpp::Subscription<action_msgs::msg::GoalStatusArray>::SharedPtr status_subscription_;
};

}  // namespace detail
}  // namespace rclcpp_action

#endif  // RCLCPP_ACTION__DETAIL__CLIENT_CORE_BASE_HPP_
