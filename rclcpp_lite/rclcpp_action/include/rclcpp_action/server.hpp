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

#ifndef RCLCPP_ACTION__SERVER_HPP_
#define RCLCPP_ACTION__SERVER_HPP_

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "action_msgs/msg/goal_status.hpp"
#include "rcl_action/action_server.h"
#include "rclcpp/any_service_callback.hpp"
#include "rclcpp/callback_group.hpp"
#include "rclcpp/logging.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/node_interfaces/node_clock_interface.hpp"
#include "rclcpp/node_interfaces/node_logging_interface.hpp"
#include "rclcpp/publisher.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp/service.hpp"
#include "rclcpp_action/detail/server_core_base.hpp"
#include "rclcpp_action/server_goal_handle.hpp"
#include "rclcpp_action/types.hpp"

namespace rclcpp_action
{

/// The user's answer to a new goal.
enum class GoalResponse : int8_t
{
  REJECT = 1,
  /// Accepted, and EXECUTING at once.
  ACCEPT_AND_EXECUTE = 2,
  /// Accepted; ServerGoalHandle::execute() starts it later.
  ACCEPT_AND_DEFER = 3,
};

/// The user's answer to a request to cancel a goal.
enum class CancelResponse : int8_t
{
  REJECT = 1,
  ACCEPT = 2,
};

namespace detail
{

/// The part of the server its action type shapes: the goal and result services and the
/// feedback topic.
template<typename ActionT>
class ServerCore : public ServerCoreBase
{
public:
  using GoalHandle = ServerGoalHandle<ActionT>;
  using GoalCallback = std::function<GoalResponse(
        const GoalUUID &, std::shared_ptr<const typename ActionT::Goal>)>;
  using CancelCallback = std::function<CancelResponse(std::shared_ptr<GoalHandle>)>;
  using AcceptedCallback = std::function<void (std::shared_ptr<GoalHandle>)>;

  ServerCore(
    rclcpp::node_interfaces::NodeBaseInterface::SharedPtr node_base,
    rclcpp::node_interfaces::NodeClockInterface::SharedPtr node_clock,
    rclcpp::node_interfaces::NodeLoggingInterface::SharedPtr node_logging,
    const std::string & name, const rcl_action_server_options_t & options,
    rclcpp::CallbackGroup::SharedPtr group, GoalCallback handle_goal,
    CancelCallback handle_cancel, AcceptedCallback handle_accepted)
  : ServerCoreBase(
      std::move(node_base), std::move(node_clock), std::move(node_logging), name, options,
      std::move(group)),
    handle_goal_(std::move(handle_goal)), handle_cancel_(std::move(handle_cancel)),
    handle_accepted_(std::move(handle_accepted))
  {}

  /// Makes the endpoints; once, from a shared_ptr.
  void start()
  {
    start_common();
    std::weak_ptr<ServerCore> weak =
      std::static_pointer_cast<ServerCore>(shared_from_this());

    rclcpp::AnyServiceCallback<SendGoalService> on_goal;
    on_goal.set(
      [weak](
        const std::shared_ptr<rmw_request_id_t> request_id,
        const std::shared_ptr<typename SendGoalService::Request> request) {
        if (auto self = weak.lock()) {
          self->on_goal_request(*request_id, *request);
        }
      });
    goal_service_ = std::make_shared<rclcpp::Service<SendGoalService>>(
      node_base_.get(), name_ + "/_action/send_goal", std::move(on_goal),
      options_.goal_service_qos);
    node_base_->add_service(goal_service_, group_);

    rclcpp::AnyServiceCallback<GetResultService> on_result;
    on_result.set(
      [weak](
        const std::shared_ptr<rmw_request_id_t> request_id,
        const std::shared_ptr<typename GetResultService::Request> request) {
        if (auto self = weak.lock()) {
          self->on_result_request(*request_id, *request);
        }
      });
    result_service_ = std::make_shared<rclcpp::Service<GetResultService>>(
      node_base_.get(), name_ + "/_action/get_result", std::move(on_result),
      options_.result_service_qos);
    node_base_->add_service(result_service_, group_);

    rclcpp::PublisherOptions publisher_options;
    publisher_options.use_intra_process_comm = rclcpp::IntraProcessSetting::Disable;
    feedback_publisher_ = std::make_shared<rclcpp::Publisher<FeedbackMessage>>(
      node_base_.get(), name_ + "/_action/feedback",
      rclcpp::QoS(
        rclcpp::QoSInitialization::from_rmw(options_.feedback_topic_qos),
        options_.feedback_topic_qos),
      publisher_options);
    node_base_->add_publisher(feedback_publisher_, group_);
  }

private:
  using SendGoalService = typename ActionT::Impl::SendGoalService;
  using GetResultService = typename ActionT::Impl::GetResultService;
  using FeedbackMessage = typename ActionT::Impl::FeedbackMessage;
  using ResultResponse = typename GetResultService::Response;

  void on_goal_request(
    rmw_request_id_t & request_id, const typename SendGoalService::Request & request)
  {
    const GoalUUID uuid = request.goal_id.uuid;
    typename SendGoalService::Response response;
    bool known = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      known = find_locked(uuid) != nullptr;
    }
    if (known) {
      RCLCPP_WARN(
        logger_, "Refused goal %s of action '%s': this server already has a goal with that id",
        to_string(uuid).c_str(), name_.c_str());
      goal_service_->send_response(request_id, response);
      return;
    }
    auto goal = std::make_shared<const typename ActionT::Goal>(request.goal);
    const GoalResponse decision = handle_goal_(uuid, goal);
    response.accepted = decision != GoalResponse::REJECT;
    // The reply goes first; the goal is stamped once accepted, as rcl_action does.
    goal_service_->send_response(request_id, response);
    if (!response.accepted) {
      return;
    }
    const int8_t status = decision == GoalResponse::ACCEPT_AND_EXECUTE ?
      action_msgs::msg::GoalStatus::STATUS_EXECUTING :
      action_msgs::msg::GoalStatus::STATUS_ACCEPTED;
    std::shared_ptr<GoalHandle> handle;
    keep_goal(
      uuid, status, [&](std::shared_ptr<GoalState> state) {
        handle.reset(new GoalHandle(std::move(state), uuid, goal, handle_callbacks()));
        return handle;
      });
    handle_accepted_(std::move(handle));
  }

  void on_result_request(
    rmw_request_id_t & request_id, const typename GetResultService::Request & request)
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Goal * goal = find_locked(request.goal_id.uuid);
    if (goal == nullptr) {
      ResultResponse unknown;
      unknown.status = action_msgs::msg::GoalStatus::STATUS_UNKNOWN;
      result_service_->send_response(request_id, unknown);
    } else if (goal->result) {
      send_result(request_id, goal->result.get());
    } else {
      goal->waiting_for_result.push_back(request_id);
    }
  }

  typename GoalHandle::Callbacks handle_callbacks()
  {
    std::weak_ptr<ServerCore> weak = std::static_pointer_cast<ServerCore>(shared_from_this());
    typename GoalHandle::Callbacks callbacks;
    callbacks.terminal = [weak](const GoalUUID & uuid, std::shared_ptr<const ResultResponse> r) {
        if (auto self = weak.lock()) {
          self->finish_goal(uuid, std::move(r));
        }
      };
    callbacks.executing = [weak](const GoalUUID &) {
        if (auto self = weak.lock()) {
          self->publish_status();
        }
      };
    callbacks.publish_feedback = [weak](std::shared_ptr<FeedbackMessage> message) {
        if (auto self = weak.lock()) {
          self->feedback_publisher_->publish(*message);
        }
      };
    return callbacks;
  }

  bool accepts_cancel(const std::shared_ptr<ServerGoalHandleBase> & handle) override
  {
    return handle_cancel_(std::static_pointer_cast<GoalHandle>(handle)) ==
           CancelResponse::ACCEPT;
  }

  void send_result(rmw_request_id_t & request_id, const void * result_response) override
  {
    // send_response takes the response by reference but only reads it.
    result_service_->send_response(
      request_id,
      *static_cast<ResultResponse *>(const_cast<void *>(result_response)));
  }

  GoalCallback handle_goal_;
  CancelCallback handle_cancel_;
  AcceptedCallback handle_accepted_;
  typename rclcpp::Service<SendGoalService>::SharedPtr goal_service_;
  typename rclcpp::Service<GetResultService>::SharedPtr result_service_;
  typename rclcpp::Publisher<FeedbackMessage>::SharedPtr feedback_publisher_;
};

}  // namespace detail

/// What every action server is, whatever its type.
class ServerBase
{
public:
  RCLCPP_SMART_PTR_ALIASES_ONLY(ServerBase)
  virtual ~ServerBase() = default;
};

/// An action server: the three services and two topics of `<name>/_action/`, served by the
/// executor of the node it was made on. The user's callbacks decide on new goals and cancel
/// requests; an accepted goal's handle goes to `handle_accepted`, whose owner ends the goal.
template<typename ActionT>
class Server : public ServerBase, public std::enable_shared_from_this<Server<ActionT>>
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(Server)

  using GoalCallback = typename detail::ServerCore<ActionT>::GoalCallback;
  using CancelCallback = typename detail::ServerCore<ActionT>::CancelCallback;
  using AcceptedCallback = typename detail::ServerCore<ActionT>::AcceptedCallback;

  /// Use create_server().
  Server(
    rclcpp::node_interfaces::NodeBaseInterface::SharedPtr node_base,
    rclcpp::node_interfaces::NodeClockInterface::SharedPtr node_clock,
    rclcpp::node_interfaces::NodeLoggingInterface::SharedPtr node_logging,
    const std::string & name, const rcl_action_server_options_t & options,
    GoalCallback handle_goal, CancelCallback handle_cancel, AcceptedCallback handle_accepted,
    rclcpp::CallbackGroup::SharedPtr group = nullptr)
  : core_(
      std::make_shared<detail::ServerCore<ActionT>>(
        std::move(node_base), std::move(node_clock), std::move(node_logging), name, options,
        std::move(group), std::move(handle_goal), std::move(handle_cancel),
        std::move(handle_accepted)))
  {
    core_->start();
  }

  ~Server() override = default;

private:
  // Held apart so that a callback running while the server is let go finishes safely.
  std::shared_ptr<detail::ServerCore<ActionT>> core_;
};

}  // namespace rclcpp_action

#endif  // RCLCPP_ACTION__SERVER_HPP_
