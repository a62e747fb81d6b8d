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

#ifndef RCLCPP_ACTION__CLIENT_HPP_
#define RCLCPP_ACTION__CLIENT_HPP_

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "action_msgs/msg/goal_status.hpp"
#include "rcl_action/action_client.h"
#include "rclcpp/callback_group.hpp"
#include "rclcpp/client.hpp"
#include "rclcpp/logging.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/node_interfaces/node_graph_interface.hpp"
#include "rclcpp/node_interfaces/node_logging_interface.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp/subscription.hpp"
#include "rclcpp/time.hpp"
#include "rclcpp_action/client_goal_handle.hpp"
#include "rclcpp_action/detail/client_core_base.hpp"
#include "rclcpp_action/exceptions.hpp"
#include "rclcpp_action/types.hpp"

namespace rclcpp_action
{

namespace detail
{

/// The part of the client its action type shapes: goals, their feedback and results.
template<typename ActionT>
class ClientCore : public ClientCoreBase
{
public:
  using Goal = typename ActionT::Goal;
  using GoalHandle = ClientGoalHandle<ActionT>;
  using WrappedResult = typename GoalHandle::WrappedResult;
  using GoalResponseCallback = std::function<void (typename GoalHandle::SharedPtr)>;
  using FeedbackCallback = typename GoalHandle::FeedbackCallback;
  using ResultCallback = typename GoalHandle::ResultCallback;

  using ClientCoreBase::ClientCoreBase;

  ~ClientCore() override
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto & entry : goal_handles_) {
      if (auto handle = entry.second.lock()) {
        handle->invalidate(exceptions::UnawareGoalHandleError());
      }
    }
  }

  /// Makes the endpoints; once, from a shared_ptr.
  void start()
  {
    start_common();
    std::weak_ptr<ClientCore> weak = std::static_pointer_cast<ClientCore>(shared_from_this());
    goal_client_ = std::make_shared<rclcpp::Client<SendGoalService>>(
      node_base_.get(), name_ + "/_action/send_goal", options_.goal_service_qos);
    node_base_->add_client(goal_client_, group_);
    goal_client_base_ = goal_client_;
    result_client_ = std::make_shared<rclcpp::Client<GetResultService>>(
      node_base_.get(), name_ + "/_action/get_result", options_.result_service_qos);
    node_base_->add_client(result_client_, group_);
    result_client_base_ = result_client_;

    rclcpp::AnySubscriptionCallback<FeedbackMessage, std::allocator<void>> on_feedback;
    on_feedback.set(
      [weak](typename FeedbackMessage::ConstSharedPtr message) {
        if (auto self = weak.lock()) {
          self->on_feedback(*message);
        }
      });
    const rmw_qos_profile_t & feedback_qos = options_.feedback_topic_qos;
    rclcpp::SubscriptionOptions subscription_options;
    subscription_options.use_intra_process_comm = rclcpp::IntraProcessSetting::Disable;
    feedback_subscription_ = std::make_shared<rclcpp::Subscription<FeedbackMessage>>(
      node_base_.get(), name_ + "/_action/feedback",
      rclcpp::QoS(rclcpp::QoSInitialization::from_rmw(feedback_qos), feedback_qos),
      std::move(on_feedback), subscription_options,
      rclcpp::Subscription<FeedbackMessage>::MessageMemoryStrategyType::create_default());
    node_base_->add_subscription(feedback_subscription_, group_);
    feedback_subscription_base_ = feedback_subscription_;
  }

  std::shared_future<typename GoalHandle::SharedPtr> async_send_goal(
    const Goal & goal, GoalResponseCallback goal_response_callback,
    FeedbackCallback feedback_callback, ResultCallback result_callback)
  {
    auto promise = std::make_shared<std::promise<typename GoalHandle::SharedPtr>>();
    std::shared_future<typename GoalHandle::SharedPtr> future = promise->get_future().share();
    auto request = std::make_shared<typename SendGoalService::Request>();
    request->goal_id.uuid = generate_goal_id();
    request->goal = goal;
    std::weak_ptr<ClientCore> weak = std::static_pointer_cast<ClientCore>(shared_from_this());
    goal_client_->async_send_request(
      request,
      [weak, request, promise, goal_response_callback = std::move(goal_response_callback),
      feedback_callback = std::move(feedback_callback),
      result_callback = std::move(result_callback)](
        typename rclcpp::Client<SendGoalService>::SharedFuture reply) {
        auto self = weak.lock();
        if (!self) {
          return;
        }
        auto response = reply.get();
        if (!response->accepted) {
          promise->set_value(nullptr);
          if (goal_response_callback) {
            goal_response_callback(nullptr);
          }
          return;
        }
        GoalInfo info;
        info.goal_id.uuid = request->goal_id.uuid;
        info.stamp = response->stamp;
        typename GoalHandle::SharedPtr handle(
          new GoalHandle(info, feedback_callback, result_callback));
        {
          std::lock_guard<std::mutex> lock(self->mutex_);
          self->goal_handles_[handle->get_goal_id()] = handle;
        }
        promise->set_value(handle);
        if (goal_response_callback) {
          goal_response_callback(handle);
        }
        if (result_callback) {
          self->make_result_aware(handle);
        }
      });
    return future;
  }

  std::shared_future<WrappedResult> async_get_result(
    typename GoalHandle::SharedPtr goal_handle, ResultCallback result_callback)
  {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!goal_handle || goal_handles_.count(goal_handle->get_goal_id()) == 0) {
        throw exceptions::UnknownGoalHandleError();
      }
    }
    if (result_callback) {
      goal_handle->set_result_callback(std::move(result_callback));
    }
    make_result_aware(goal_handle);
    return goal_handle->async_get_result();
  }

  /// Throws UnknownGoalHandleError for a handle this client does not know.
  void check_known(const typename GoalHandle::SharedPtr & goal_handle)
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!goal_handle || goal_handles_.count(goal_handle->get_goal_id()) == 0) {
      throw exceptions::UnknownGoalHandleError();
    }
  }

private:
  using SendGoalService = typename ActionT::Impl::SendGoalService;
  using GetResultService = typename ActionT::Impl::GetResultService;
  using FeedbackMessage = typename ActionT::Impl::FeedbackMessage;

  /// Asks the server for the goal's result, once per goal.
  void make_result_aware(const typename GoalHandle::SharedPtr & handle)
  {
    if (handle->set_result_awareness(true)) {
      return;
    }
    auto request = std::make_shared<typename GetResultService::Request>();
    request->goal_id.uuid = handle->get_goal_id();
    std::weak_ptr<ClientCore> weak = std::static_pointer_cast<ClientCore>(shared_from_this());
    std::lock_guard<std::mutex> lock(handle->mutex_);
    handle->result_request_ = result_client_->async_send_request(
      request,
      [weak, handle](typename rclcpp::Client<GetResultService>::SharedFuture reply) {
        auto response = reply.get();
        WrappedResult wrapped;
        wrapped.goal_id = handle->get_goal_id();
        wrapped.code = static_cast<ResultCode>(response->status);
        wrapped.result = std::make_shared<typename ActionT::Result>(response->result);
        handle->set_result(wrapped);
        if (auto self = weak.lock()) {
          std::lock_guard<std::mutex> lock(self->mutex_);
          self->goal_handles_.erase(handle->get_goal_id());
        }
      }).request_id;
  }

  typename GoalHandle::SharedPtr find(const GoalUUID & uuid)
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = goal_handles_.find(uuid);
    if (found == goal_handles_.end()) {
      return nullptr;
    }
    auto handle = found->second.lock();
    if (!handle) {
      goal_handles_.erase(found);
    }
    return handle;
  }

  void on_feedback(const FeedbackMessage & message)
  {
    auto handle = find(message.goal_id.uuid);
    if (!handle) {
      RCLCPP_DEBUG(logger_, "Received feedback for unknown goal. Ignoring...");
      return;
    }
    handle->call_feedback_callback(
      handle, std::make_shared<const typename ActionT::Feedback>(message.feedback));
  }

  void on_status(const action_msgs::msg::GoalStatusArray & message) override
  {
    for (const auto & status : message.status_list) {
      auto handle = find(status.goal_info.goal_id.uuid);
      if (!handle) {
        RCLCPP_DEBUG(logger_, "Received status for unknown goal. Ignoring...");
        continue;
      }
      handle->set_status(status.status);
    }
  }

  void on_server_gone() override
  {
    std::vector<typename GoalHandle::SharedPtr> awaiting;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (auto & entry : goal_handles_) {
        auto handle = entry.second.lock();
        if (handle && handle->is_result_aware() && !handle->has_result()) {
          awaiting.push_back(handle);
        }
      }
    }
    // Results the server sent before it went may still wait to be taken.
    for (size_t i = 0; i < awaiting.size(); ++i) {
      result_client_->take_and_dispatch();
    }
    for (const auto & handle : awaiting) {
      if (handle->has_result()) {
        continue;
      }
      int64_t request_id = -1;
      {
        std::lock_guard<std::mutex> lock(handle->mutex_);
        request_id = handle->result_request_;
      }
      result_client_->remove_pending_request(request_id);
      RCLCPP_WARN(
        logger_, "The server of action '%s' went away before goal %s finished: ending it as "
        "UNKNOWN", name_.c_str(), to_string(handle->get_goal_id()).c_str());
      WrappedResult wrapped;
      wrapped.goal_id = handle->get_goal_id();
      wrapped.code = ResultCode::UNKNOWN;
      wrapped.result = std::make_shared<typename ActionT::Result>();
      handle->set_result(wrapped);
      std::lock_guard<std::mutex> lock(mutex_);
      goal_handles_.erase(handle->get_goal_id());
    }
  }

  std::mutex mutex_;
  std::map<GoalUUID, typename GoalHandle::WeakPtr> goal_handles_;
  typename rclcpp::Client<SendGoalService>::SharedPtr goal_client_;
  typename rclcpp::Client<GetResultService>::SharedPtr result_client_;
  typename rclcpp::Subscription<FeedbackMessage>::SharedPtr feedback_subscription_;
};

}  // namespace detail

/// What every action client is, whatever its type.
class ClientBase
{
public:
  RCLCPP_SMART_PTR_ALIASES_ONLY(ClientBase)
  virtual ~ClientBase() = default;

  /// The server is there: its three services matched, and its feedback and status topics.
  virtual bool action_server_is_ready() const = 0;

  /// Waits until action_server_is_ready(), at most `timeout` (negative: no limit). False when
  /// the time is up or the context is shut down meanwhile.
  template<typename RepT = int64_t, typename RatioT = std::milli>
  bool wait_for_action_server(
    std::chrono::duration<RepT, RatioT> timeout = std::chrono::duration<RepT, RatioT>(-1))
  {
    return wait_for_action_server_nanoseconds(
      std::chrono::duration_cast<std::chrono::nanoseconds>(timeout));
  }

protected:
  virtual bool wait_for_action_server_nanoseconds(std::chrono::nanoseconds timeout) = 0;
};

/// An action client: sends goals to the server of `<name>/_action/`, and hands their feedback
/// and results to the callbacks of SendGoalOptions, inside the executor of its node. When
/// every server of the action goes away, a result still awaited ends with ResultCode::UNKNOWN.
template<typename ActionT>
class Client : public ClientBase
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(Client<ActionT>)

  using Goal = typename ActionT::Goal;
  using Feedback = typename ActionT::Feedback;
  using GoalHandle = ClientGoalHandle<ActionT>;
  using WrappedResult = typename GoalHandle::WrappedResult;
  using GoalResponseCallback = std::function<void (typename GoalHandle::SharedPtr)>;
  using FeedbackCallback = typename GoalHandle::FeedbackCallback;
  using ResultCallback = typename GoalHandle::ResultCallback;
  using CancelRequest = typename ActionT::Impl::CancelGoalService::Request;
  using CancelResponse = typename ActionT::Impl::CancelGoalService::Response;
  using CancelCallback = std::function<void (typename CancelResponse::SharedPtr)>;

  struct SendGoalOptions
  {
    SendGoalOptions()
    : goal_response_callback(nullptr), feedback_callback(nullptr), result_callback(nullptr) {}

    /// With the goal's handle, or nullptr when the server rejected it.
    GoalResponseCallback goal_response_callback;
    FeedbackCallback feedback_callback;
    /// Given one, the client asks for the result as soon as the goal is accepted.
    ResultCallback result_callback;
  };

  /// Use create_client().
  Client(
    rclcpp::node_interfaces::NodeBaseInterface::SharedPtr node_base,
    rclcpp::node_interfaces::NodeGraphInterface::SharedPtr /*node_graph*/,
    rclcpp::node_interfaces::NodeLoggingInterface::SharedPtr node_logging,
    const std::string & action_name,
    const rcl_action_client_options_t & client_options = rcl_action_client_get_default_options(),
    rclcpp::CallbackGroup::SharedPtr group = nullptr)
  : core_(
      std::make_shared<detail::ClientCore<ActionT>>(
        std::move(node_base), std::move(node_logging), action_name, client_options,
        std::move(group)))
  {
    core_->start();
  }

  ~Client() override = default;

  bool action_server_is_ready() const override {return core_->action_server_is_ready();}

  /// The future holds the goal's handle once the server accepted it, nullptr when it rejected
  /// it.
  std::shared_future<typename GoalHandle::SharedPtr> async_send_goal(
    const Goal & goal, const SendGoalOptions & options = SendGoalOptions())
  {
    return core_->async_send_goal(
      goal, options.goal_response_callback, options.feedback_callback, options.result_callback);
  }

  /// Throws exceptions::UnknownGoalHandleError for a goal this client does not know, or
  /// whose result it already delivered.
  std::shared_future<WrappedResult> async_get_result(
    typename GoalHandle::SharedPtr goal_handle, ResultCallback result_callback = nullptr)
  {
    return core_->async_get_result(std::move(goal_handle), std::move(result_callback));
  }

  /// Throws exceptions::UnknownGoalHandleError for a goal this client does not know.
  std::shared_future<typename CancelResponse::SharedPtr> async_cancel_goal(
    typename GoalHandle::SharedPtr goal_handle, CancelCallback cancel_callback = nullptr)
  {
    core_->check_known(goal_handle);
    auto request = std::make_shared<CancelRequest>();
    request->goal_info.goal_id.uuid = goal_handle->get_goal_id();
    return core_->async_cancel(std::move(request), std::move(cancel_callback));
  }

  std::shared_future<typename CancelResponse::SharedPtr> async_cancel_all_goals(
    CancelCallback cancel_callback = nullptr)
  {
    return core_->async_cancel(std::make_shared<CancelRequest>(), std::move(cancel_callback));
  }

  /// Cancels the goals accepted at or before `stamp`.
  std::shared_future<typename CancelResponse::SharedPtr> async_cancel_goals_before(
    const rclcpp::Time & stamp, CancelCallback cancel_callback = nullptr)
  {
    auto request = std::make_shared<CancelRequest>();
    request->goal_info.stamp = stamp;
    return core_->async_cancel(std::move(request), std::move(cancel_callback));
  }

protected:
  bool wait_for_action_server_nanoseconds(std::chrono::nanoseconds timeout) override
  {
    return core_->wait_for_action_server_nanoseconds(timeout);
  }

private:
  // Held apart so that a callback running while the client is let go finishes safely.
  std::shared_ptr<detail::ClientCore<ActionT>> core_;
};

}  // namespace rclcpp_action

#endif  // RCLCPP_ACTION__CLIENT_HPP_
