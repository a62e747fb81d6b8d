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

#include "rclcpp_action/detail/client_core_base.hpp"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "rclcpp/qos.hpp"
#include "rclcpp/qos_event.hpp"
#include "rclcpp/subscription_options.hpp"
#include "rclcpp/utilities.hpp"

namespace rclcpp_action
{
namespace detail
{

ClientCoreBase::ClientCoreBase(
  rclcpp::node_interfaces::NodeBaseInterface::SharedPtr node_base,
  rclcpp::node_interfaces::NodeLoggingInterface::SharedPtr node_logging,
  const std::string & name, const rcl_action_client_options_t & options,
  rclcpp::CallbackGroup::SharedPtr group)
: node_base_(std::move(node_base)), logger_(node_logging->get_logger()), name_(name),
  options_(options), group_(std::move(group))
{}

ClientCoreBase::~ClientCoreBase() = default;

void ClientCoreBase::start_common()
{
  std::weak_ptr<ClientCoreBase> weak = weak_from_this();
  cancel_client_ = std::make_shared<rclcpp::Client<CancelGoal>>(
    node_base_.get(), name_ + "/_action/cancel_goal", options_.cancel_service_qos);
  node_base_->add_client(cancel_client_, group_);

  rclcpp::SubscriptionOptions subscription_options;
  // An action's topics go through the middleware alone, whatever the node's setting.
  subscription_options.use_intra_process_comm = rclcpp::IntraProcessSetting::Disable;
  // A status writer lost or deleted is how a client learns that its server went away.
  subscription_options.event_callbacks.liveliness_callback =
    [weak](rmw_liveliness_changed_status_t & status) {
      if (status.alive_count == 0 && status.alive_count_change < 0) {
        if (auto self = weak.lock()) {
          self->on_server_gone();
        }
      }
    };
  rclcpp::AnySubscriptionCallback<action_msgs::msg::GoalStatusArray, std::allocator<void>>
  on_status;
  on_status.set(
    [weak](action_msgs::msg::GoalStatusArray::ConstSharedPtr message) {
      if (auto self = weak.lock()) {
        self->on_status(*message);
      }
    });
  const rmw_qos_profile_t & status_qos = options_.status_topic_qos;
  status_subscription_ =
    std::make_shared<rclcpp::Subscription<action_msgs::msg::GoalStatusArray>>(
    node_base_.get(), name_ + "/_action/status",
    rclcpp::QoS(rclcpp::QoSInitialization::from_rmw(status_qos), status_qos),
    std::move(on_status), subscription_options,
    rclcpp::Subscription<action_msgs::msg::GoalStatusArray>::MessageMemoryStrategyType::
    create_default());
  node_base_->add_subscription(status_subscription_, group_);
}

bool ClientCoreBase::action_server_is_ready() const
{
  return goal_client_base_->service_is_ready() && result_client_base_->service_is_ready() &&
         cancel_client_->service_is_ready() &&
         feedback_subscription_base_->get_publisher_count() > 0 &&
         status_subscription_->get_publisher_count() > 0;
}

bool ClientCoreBase::wait_for_action_server_nanoseconds(std::chrono::nanoseconds timeout)
{
  const auto context = node_base_->get_context();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  constexpr std::chrono::nanoseconds poll = std::chrono::milliseconds(10);
  while (rclcpp::ok(context)) {
    if (action_server_is_ready()) {
      return true;
    }
    std::chrono::nanoseconds pause = poll;
    if (timeout >= std::chrono::nanoseconds::zero()) {
      const auto left = deadline - std::chrono::steady_clock::now();
      if (left <= std::chrono::nanoseconds::zero()) {
        return false;
      }
      pause = std::min<std::chrono::nanoseconds>(pause, left);
    }
    if (!context->sleep_for(pause)) {
      return false;
    }
  }
  return false;
}

std::shared_future<typename ClientCoreBase::CancelGoal::Response::SharedPtr>
ClientCoreBase::async_cancel(
  typename CancelGoal::Request::SharedPtr request, CancelCallback callback)
{
  auto promise = std::make_shared<std::promise<CancelGoal::Response::SharedPtr>>();
  std::shared_future<CancelGoal::Response::SharedPtr> future = promise->get_future().share();
  cancel_client_->async_send_request(
    std::move(request),
    [promise, callback = std::move(callback)](rclcpp::Client<CancelGoal>::SharedFuture reply) {
      auto response = reply.get();
      promise->set_value(response);
      if (callback) {
        callback(response);
      }
    });
  return future;
}

}  // namespace detail
}  // namespace rclcpp_action
