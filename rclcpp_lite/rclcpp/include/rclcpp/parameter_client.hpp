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

#ifndef RCLCPP__PARAMETER_CLIENT_HPP_
#define RCLCPP__PARAMETER_CLIENT_HPP_

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "rcl_interfaces/msg/list_parameters_result.hpp"
#include "rcl_interfaces/msg/parameter_descriptor.hpp"
#include "rcl_interfaces/msg/parameter_event.hpp"
#include "rcl_interfaces/msg/set_parameters_result.hpp"
#include "rcl_interfaces/srv/describe_parameters.hpp"
#include "rcl_interfaces/srv/get_parameter_types.hpp"
#include "rcl_interfaces/srv/get_parameters.hpp"
#include "rcl_interfaces/srv/list_parameters.hpp"
#include "rcl_interfaces/srv/set_parameters.hpp"
#include "rcl_interfaces/srv/set_parameters_atomically.hpp"
#include "rclcpp/any_subscription_callback.hpp"
#include "rclcpp/callback_group.hpp"
#include "rclcpp/client.hpp"
#include "rclcpp/executors.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/parameter.hpp"
#include "rclcpp/parameter_value.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp/subscription.hpp"
#include "rclcpp/subscription_options.hpp"
#include "rmw/qos_profiles.h"

namespace rclcpp
{

/// The six parameter services of one node, "<remote node>/get_parameters" and the others, as
/// clients of a local node. Each call sends one request; its future completes when the reply
/// is taken by whichever executor serves the local node.
class AsyncParametersClient
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(AsyncParametersClient)

  /// An empty `remote_node_name` is the local node itself; a name without a leading '/' is in
  /// the local node's namespace, as every service name is. Throws what creating a client
  /// throws, e.g. InvalidServiceNameError for a name that makes no valid service name.
  AsyncParametersClient(
    const node_interfaces::NodeBaseInterface::SharedPtr node_base_interface,
    const std::string & remote_node_name = "",
    const rmw_qos_profile_t & qos_profile = rmw_qos_profile_parameters,
    rclcpp::CallbackGroup::SharedPtr group = nullptr);

  template<typename NodeT>
  explicit AsyncParametersClient(
    const std::shared_ptr<NodeT> node, const std::string & remote_node_name = "",
    const rmw_qos_profile_t & qos_profile = rmw_qos_profile_parameters,
    rclcpp::CallbackGroup::SharedPtr group = nullptr)
  : AsyncParametersClient(node->get_node_base_interface(), remote_node_name, qos_profile, group)
  {}

  template<typename NodeT>
  explicit AsyncParametersClient(
    NodeT * node, const std::string & remote_node_name = "",
    const rmw_qos_profile_t & qos_profile = rmw_qos_profile_parameters,
    rclcpp::CallbackGroup::SharedPtr group = nullptr)
  : AsyncParametersClient(node->get_node_base_interface(), remote_node_name, qos_profile, group)
  {}

  /// One Parameter a name, in the order asked; empty when the remote node has not declared one
  /// of them.
  std::shared_future<std::vector<rclcpp::Parameter>> get_parameters(
    const std::vector<std::string> & names,
    std::function<void(std::shared_future<std::vector<rclcpp::Parameter>>)> callback = nullptr);

  std::shared_future<std::vector<rcl_interfaces::msg::ParameterDescriptor>> describe_parameters(
    const std::vector<std::string> & names,
    std::function<void(std::shared_future<std::vector<rcl_interfaces::msg::ParameterDescriptor>>)>
    callback = nullptr);

  std::shared_future<std::vector<rclcpp::ParameterType>> get_parameter_types(
    const std::vector<std::string> & names,
    std::function<void(std::shared_future<std::vector<rclcpp::ParameterType>>)> callback =
    nullptr);

  /// One result a parameter: the remote node sets each on its own.
  std::shared_future<std::vector<rcl_interfaces::msg::SetParametersResult>> set_parameters(
    const std::vector<rclcpp::Parameter> & parameters,
    std::function<void(std::shared_future<std::vector<rcl_interfaces::msg::SetParametersResult>>)>
    callback = nullptr);

  /// All of them or none.
  std::shared_future<rcl_interfaces::msg::SetParametersResult> set_parameters_atomically(
    const std::vector<rclcpp::Parameter> & parameters,
    std::function<void(std::shared_future<rcl_interfaces::msg::SetParametersResult>)> callback =
    nullptr);

  /// Sets each name to no value, which undeclares it where the remote node allows that.
  std::shared_future<std::vector<rcl_interfaces::msg::SetParametersResult>> delete_parameters(
    const std::vector<std::string> & parameters_names);

  std::shared_future<rcl_interfaces::msg::ListParametersResult> list_parameters(
    const std::vector<std::string> & prefixes, uint64_t depth,
    std::function<void(std::shared_future<rcl_interfaces::msg::ListParametersResult>)> callback =
    nullptr);

  /// Subscribes the local node to "/parameter_events", where every node tells of its
  /// parameters' changes; the callback runs in the executor that serves the local node.
  template<typename CallbackT, typename AllocatorT = std::allocator<void>>
  typename rclcpp::Subscription<rcl_interfaces::msg::ParameterEvent, AllocatorT>::SharedPtr
  on_parameter_event(
    CallbackT && callback, const rclcpp::QoS & qos = rclcpp::ParameterEventsQoS(),
    const rclcpp::SubscriptionOptionsWithAllocator<AllocatorT> & options =
    rclcpp::SubscriptionOptionsWithAllocator<AllocatorT>())
  {
    using SubscriptionT = rclcpp::Subscription<rcl_interfaces::msg::ParameterEvent, AllocatorT>;
    rclcpp::AnySubscriptionCallback<rcl_interfaces::msg::ParameterEvent, AllocatorT> any_callback;
    any_callback.set(std::forward<CallbackT>(callback));
    auto subscription = std::make_shared<SubscriptionT>(
      node_base_interface_.get(), "/parameter_events", qos, std::move(any_callback), options,
      SubscriptionT::MessageMemoryStrategyType::create_default());
    node_base_interface_->add_subscription(subscription, options.callback_group);
    return subscription;
  }

  /// The same for any node, without a client.
  template<typename CallbackT, typename NodeT, typename AllocatorT = std::allocator<void>>
  static typename rclcpp::Subscription<rcl_interfaces::msg::ParameterEvent, AllocatorT>::SharedPtr
  on_parameter_event(
    NodeT && node, CallbackT && callback, const rclcpp::QoS & qos = rclcpp::ParameterEventsQoS(),
    const rclcpp::SubscriptionOptionsWithAllocator<AllocatorT> & options =
    rclcpp::SubscriptionOptionsWithAllocator<AllocatorT>())
  {
    return node->template create_subscription<rcl_interfaces::msg::ParameterEvent>(
      "/parameter_events", qos, std::forward<CallbackT>(callback), options);
  }

  /// All six services are there and matched, so requests sent now reach them.
  bool service_is_ready() const;

  /// Waits until service_is_ready(), at most `timeout` altogether (negative: no limit).
  template<typename RepT = int64_t, typename RatioT = std::milli>
  bool wait_for_service(
    std::chrono::duration<RepT, RatioT> timeout = std::chrono::duration<RepT, RatioT>(-1))
  {
    return wait_for_service_nanoseconds(
      std::chrono::duration_cast<std::chrono::nanoseconds>(timeout));
  }

protected:
  bool wait_for_service_nanoseconds(std::chrono::nanoseconds timeout);

private:
  std::vector<std::shared_ptr<rclcpp::ClientBase>> clients() const;

  node_interfaces::NodeBaseInterface::SharedPtr node_base_interface_;
  std::string remote_node_name_;
  rclcpp::Client<rcl_interfaces::srv::GetParameters>::SharedPtr get_parameters_client_;
  rclcpp::Client<rcl_interfaces::srv::GetParameterTypes>::SharedPtr get_parameter_types_client_;
  rclcpp::Client<rcl_interfaces::srv::SetParameters>::SharedPtr set_parameters_client_;
  rclcpp::Client<rcl_interfaces::srv::SetParametersAtomically>::SharedPtr
    set_parameters_atomically_client_;
  rclcpp::Client<rcl_interfaces::srv::ListParameters>::SharedPtr list_parameters_client_;
  rclcpp::Client<rcl_interfaces::srv::DescribeParameters>::SharedPtr describe_parameters_client_;
};

/// AsyncParametersClient's calls, each waiting for its reply while it spins the local node
/// with its executor; the node must not be served by another executor meanwhile (that throws
/// std::runtime_error). A call whose reply does not come within its timeout (negative: no
/// limit) returns an empty result, except set_parameters_atomically, list_parameters and
/// has_parameter, which throw std::runtime_error as they have no empty result to give.
class SyncParametersClient
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(SyncParametersClient)

  /// With an executor of its own, in the node's context.
  template<typename NodeT>
  explicit SyncParametersClient(
    std::shared_ptr<NodeT> node, const std::string & remote_node_name = "",
    const rmw_qos_profile_t & qos_profile = rmw_qos_profile_parameters)
  : SyncParametersClient(nullptr, node->get_node_base_interface(), remote_node_name, qos_profile)
  {}

  template<typename NodeT>
  SyncParametersClient(
    rclcpp::Executor::SharedPtr executor, std::shared_ptr<NodeT> node,
    const std::string & remote_node_name = "",
    const rmw_qos_profile_t & qos_profile = rmw_qos_profile_parameters)
  : SyncParametersClient(
      executor, node->get_node_base_interface(), remote_node_name, qos_profile)
  {}

  template<typename NodeT>
  explicit SyncParametersClient(
    NodeT * node, const std::string & remote_node_name = "",
    const rmw_qos_profile_t & qos_profile = rmw_qos_profile_parameters)
  : SyncParametersClient(nullptr, node->get_node_base_interface(), remote_node_name, qos_profile)
  {}

  template<typename NodeT>
  SyncParametersClient(
    rclcpp::Executor::SharedPtr executor, NodeT * node,
    const std::string & remote_node_name = "",
    const rmw_qos_profile_t & qos_profile = rmw_qos_profile_parameters)
  : SyncParametersClient(
      executor, node->get_node_base_interface(), remote_node_name, qos_profile)
  {}

  /// A null `executor` is one of its own, in the node's context.
  SyncParametersClient(
    rclcpp::Executor::SharedPtr executor,
    const node_interfaces::NodeBaseInterface::SharedPtr node_base_interface,
    const std::string & remote_node_name = "",
    const rmw_qos_profile_t & qos_profile = rmw_qos_profile_parameters);

  template<typename RepT = int64_t, typename RatioT = std::milli>
  std::vector<rclcpp::Parameter> get_parameters(
    const std::vector<std::string> & parameter_names,
    std::chrono::duration<RepT, RatioT> timeout = std::chrono::duration<RepT, RatioT>(-1))
  {
    return get_parameters_for(parameter_names, to_nanoseconds(timeout));
  }

  /// Whether the remote node has declared it. Throws std::runtime_error when no answer comes.
  template<typename RepT = int64_t, typename RatioT = std::milli>
  bool has_parameter(
    const std::string & parameter_name,
    std::chrono::duration<RepT, RatioT> timeout = std::chrono::duration<RepT, RatioT>(-1))
  {
    return !list_parameters_for({parameter_name}, 1, to_nanoseconds(timeout)).names.empty();
  }

  /// Throws std::runtime_error("Parameter not set") when it is undeclared, has no value, or
  /// no answer comes; InvalidParameterTypeException when its value is not a T.
  template<typename T>
  T get_parameter(const std::string & parameter_name)
  {
    return get_parameter_impl(
      parameter_name,
      std::function<T()>([]() -> T {throw std::runtime_error("Parameter not set");}));
  }

  /// `default_value` where get_parameter(name) throws std::runtime_error.
  template<typename T>
  T get_parameter(const std::string & parameter_name, const T & default_value)
  {
    return get_parameter_impl(
      parameter_name, std::function<T()>([&default_value]() -> T {return default_value;}));
  }

  template<typename T>
  T get_parameter_impl(
    const std::string & parameter_name, std::function<T()> parameter_not_found_handler)
  {
    const std::vector<rclcpp::Parameter> values = get_parameters({parameter_name});
    if (values.size() != 1 || values[0].get_type() == rclcpp::ParameterType::PARAMETER_NOT_SET) {
      return parameter_not_found_handler();
    }
    return static_cast<T>(values[0].get_value<T>());
  }

  template<typename RepT = int64_t, typename RatioT = std::milli>
  std::vector<rcl_interfaces::msg::ParameterDescriptor> describe_parameters(
    const std::vector<std::string> & parameter_names,
    std::chrono::duration<RepT, RatioT> timeout = std::chrono::duration<RepT, RatioT>(-1))
  {
    return describe_parameters_for(parameter_names, to_nanoseconds(timeout));
  }

  template<typename RepT = int64_t, typename RatioT = std::milli>
  std::vector<rclcpp::ParameterType> get_parameter_types(
    const std::vector<std::string> & parameter_names,
    std::chrono::duration<RepT, RatioT> timeout = std::chrono::duration<RepT, RatioT>(-1))
  {
    return get_parameter_types_for(parameter_names, to_nanoseconds(timeout));
  }

  template<typename RepT = int64_t, typename RatioT = std::milli>
  std::vector<rcl_interfaces::msg::SetParametersResult> set_parameters(
    const std::vector<rclcpp::Parameter> & parameters,
    std::chrono::duration<RepT, RatioT> timeout = std::chrono::duration<RepT, RatioT>(-1))
  {
    return set_parameters_for(parameters, to_nanoseconds(timeout));
  }

  template<typename RepT = int64_t, typename RatioT = std::milli>
  std::vector<rcl_interfaces::msg::SetParametersResult> delete_parameters(
    const std::vector<std::string> & parameters_names,
    std::chrono::duration<RepT, RatioT> timeout = std::chrono::duration<RepT, RatioT>(-1))
  {
    return delete_parameters_for(parameters_names, to_nanoseconds(timeout));
  }

  /// Throws std::runtime_error when no answer comes.
  template<typename RepT = int64_t, typename RatioT = std::milli>
  rcl_interfaces::msg::SetParametersResult set_parameters_atomically(
    const std::vector<rclcpp::Parameter> & parameters,
    std::chrono::duration<RepT, RatioT> timeout = std::chrono::duration<RepT, RatioT>(-1))
  {
    return set_parameters_atomically_for(parameters, to_nanoseconds(timeout));
  }

  /// Throws std::runtime_error when no answer comes.
  template<typename RepT = int64_t, typename RatioT = std::milli>
  rcl_interfaces::msg::ListParametersResult list_parameters(
    const std::vector<std::string> & parameter_prefixes, uint64_t depth,
    std::chrono::duration<RepT, RatioT> timeout = std::chrono::duration<RepT, RatioT>(-1))
  {
    return list_parameters_for(parameter_prefixes, depth, to_nanoseconds(timeout));
  }

  template<typename CallbackT>
  typename rclcpp::Subscription<rcl_interfaces::msg::ParameterEvent>::SharedPtr
  on_parameter_event(CallbackT && callback)
  {
    return async_parameters_client_->on_parameter_event(std::forward<CallbackT>(callback));
  }

  template<typename CallbackT, typename NodeT>
  static typename rclcpp::Subscription<rcl_interfaces::msg::ParameterEvent>::SharedPtr
  on_parameter_event(NodeT && node, CallbackT && callback)
  {
    return AsyncParametersClient::on_parameter_event(
      std::forward<NodeT>(node), std::forward<CallbackT>(callback));
  }

  bool service_is_ready() const
  {
    return async_parameters_client_->service_is_ready();
  }

  template<typename RepT = int64_t, typename RatioT = std::milli>
  bool wait_for_service(
    std::chrono::duration<RepT, RatioT> timeout = std::chrono::duration<RepT, RatioT>(-1))
  {
    return async_parameters_client_->wait_for_service(timeout);
  }

private:
  template<typename RepT, typename RatioT>
  static std::chrono::nanoseconds to_nanoseconds(std::chrono::duration<RepT, RatioT> timeout)
  {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(timeout);
  }

  /// Spins the node until `future` is ready; false when the time ran out or spinning ended.
  template<typename FutureT>
  bool spin_until_ready(const FutureT & future, std::chrono::nanoseconds timeout)
  {
    return rclcpp::executors::spin_node_until_future_complete(
      *executor_, node_base_interface_, future, timeout) == rclcpp::FutureReturnCode::SUCCESS;
  }

  std::vector<rclcpp::Parameter> get_parameters_for(
    const std::vector<std::string> & parameter_names, std::chrono::nanoseconds timeout);
  std::vector<rcl_interfaces::msg::ParameterDescriptor> describe_parameters_for(
    const std::vector<std::string> & parameter_names, std::chrono::nanoseconds timeout);
  std::vector<rclcpp::ParameterType> get_parameter_types_for(
    const std::vector<std::string> & parameter_names, std::chrono::nanoseconds timeout);
  std::vector<rcl_interfaces::msg::SetParametersResult> set_parameters_for(
    const std::vector<rclcpp::Parameter> & parameters, std::chrono::nanoseconds timeout);
  std::vector<rcl_interfaces::msg::SetParametersResult> delete_parameters_for(
    const std::vector<std::string> & parameters_names, std::chrono::nanoseconds timeout);
  rcl_interfaces::msg::SetParametersResult set_parameters_atomically_for(
    const std::vector<rclcpp::Parameter> & parameters, std::chrono::nanoseconds timeout);
  rcl_interfaces::msg::ListParametersResult list_parameters_for(
    const std::vector<std::string> & parameter_prefixes, uint64_t depth,
    std::chrono::nanoseconds timeout);

  rclcpp::Executor::SharedPtr executor_;
  node_interfaces::NodeBaseInterface::SharedPtr node_base_interface_;
  AsyncParametersClient::SharedPtr async_parameters_client_;
};

}  // namespace rclcpp

#endif  // RCLCPP__PARAMETER_CLIENT_HPP_
