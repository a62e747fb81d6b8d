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

#include "rclcpp/parameter_client.hpp"

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace rclcpp
{

namespace
{

using node_interfaces::NodeBaseInterface;
using rcl_interfaces::msg::ListParametersResult;
using rcl_interfaces::msg::ParameterDescriptor;
using rcl_interfaces::msg::SetParametersResult;
using rcl_interfaces::srv::DescribeParameters;
using rcl_interfaces::srv::GetParameters;
using rcl_interfaces::srv::GetParameterTypes;
using rcl_interfaces::srv::ListParameters;
using rcl_interfaces::srv::SetParameters;
using rcl_interfaces::srv::SetParametersAtomically;

// Lets a program read and change the parameters of a node through its six parameter services. The
// asynchronous client makes one service client per operation; each call fills a request and gives
// it to send, which returns a shared future and completes it when the response arrives. The
// synchronous client wraps the asynchronous one and spins an executor until that future is ready
// or the time is up. Responses are handled only while some executor serves the node, so waiting on
// an asynchronous future without one spinning never ends.
template<typename ServiceT>
typename Client<ServiceT>::SharedPtr make_client(
  const NodeBaseInterface::SharedPtr & node_base, const std::string & remote_node_name,
  const char * service, const rmw_qos_profile_t & qos, const CallbackGroup::SharedPtr & group)
{
  auto client = std::make_shared<Client<ServiceT>>(
    node_base.get(), remote_node_name + "/" + service, qos);
  node_base->add_client(client, group);
  return client;
}

/// Sends `request` and completes the returned future with what `convert` makes of the
/// response, then runs `callback` with it. A response that cannot be converted (a value of a
/// type no ROS 2 knows) completes the future with that exception instead, for the caller's
/// get() to throw, rather than escaping into the executor.
template<typename ResultT, typename ServiceT, typename ConvertT>
std::shared_future<ResultT> send(
  Client<ServiceT> & client, typename ServiceT::Request::SharedPtr request,
  std::function<void(std::shared_future<ResultT>)> callback, ConvertT convert)
{
  // The promise is shared because std::promise cannot be copied, while the response handler that
  // captures it has to stay copyable. It also keeps the promise alive after send has returned.
  auto promise = std::make_shared<std::promise<ResultT>>();
  // The future is taken before the request goes out: the handler captures it and may run on
  // another thread before send returns.
  std::shared_future<ResultT> future = promise->get_future().share();
  client.async_send_request(
    request,
    [request, promise, future, callback, convert](
      typename Client<ServiceT>::SharedFuture response) {
      try {
        // The original request is passed along with the response because some responses make sense
        // only beside it, such as values that come without their names.
        promise->set_value(convert(*request, *response.get()));
      } catch (...) {
        promise->set_exception(std::current_exception());
      }
      // The callback runs after the promise is fulfilled, so its future is ready at once, with a
      // value or an exception. It stays outside the try block: an exception it threw would
      // otherwise lead to a second set_exception on a completed promise, which throws
      // std::future_error.
      if (callback) {
        callback(future);
      }
    });
  return future;
}

}  // namespace

// An empty remote name means the node's own parameters. node_base_interface is dereferenced here
// and must not be null.
AsyncParametersClient::AsyncParametersClient(
  const NodeBaseInterface::SharedPtr node_base_interface, const std::string & remote_node_name,
  const rmw_qos_profile_t & qos_profile, CallbackGroup::SharedPtr group)
: node_base_interface_(node_base_interface),
  remote_node_name_(
    remote_node_name.empty() ? node_base_interface->get_fully_qualified_name() :
    remote_node_name)
{
  const auto & node = node_base_interface;
  // The member is used rather than the argument, since the argument may be empty while the member
  // already holds the resolved name. The service names are built on it, so "/talker" leads to
  // "/talker/get_parameters".
  const auto & remote = remote_node_name_;
  get_parameters_client_ =
    make_client<GetParameters>(node, remote, "get_parameters", qos_profile, group);
  get_parameter_types_client_ =
    make_client<GetParameterTypes>(node, remote, "get_parameter_types", qos_profile, group);
  set_parameters_client_ =
    make_client<SetParameters>(node, remote, "set_parameters", qos_profile, group);
  set_parameters_atomically_client_ = make_client<SetParametersAtomically>(
    node, remote, "set_parameters_atomically", qos_profile, group);
  list_parameters_client_ =
    make_client<ListParameters>(node, remote, "list_parameters", qos_profile, group);
  describe_parameters_client_ =
    make_client<DescribeParameters>(node, remote, "describe_parameters", qos_profile, group);
}

// The result may be shorter than the list of names, so check its size before matching by position.
// A value that cannot be converted makes the future's get() throw.
std::shared_future<std::vector<Parameter>> AsyncParametersClient::get_parameters(
  const std::vector<std::string> & names,
  std::function<void(std::shared_future<std::vector<Parameter>>)> callback)
{
  auto request = std::make_shared<GetParameters::Request>();
  request->names = names;
  return send<std::vector<Parameter>>(
    *get_parameters_client_, request, std::move(callback),
    [](const GetParameters::Request & asked, const GetParameters::Response & answer) {
      // The values answer the names in order; a server that sends more than it was asked for
      // is not taken at its word for the surplus.
      std::vector<Parameter> parameters;
      // Three names answered by two values give two parameters, for the first two names; the third
      // is left out rather than filled with an unset value.
      const size_t count = std::min(asked.names.size(), answer.values.size());
      for (size_t i = 0; i < count; ++i) {
        rcl_interfaces::msg::Parameter parameter;
        parameter.name = asked.names[i];
        parameter.value = answer.values[i];
        parameters.push_back(Parameter::from_parameter_msg(parameter));
      }
      return parameters;
    });
}

// The descriptors are passed on as the server sent them, without comparing their number or names
// with the request.
std::shared_future<std::vector<ParameterDescriptor>> AsyncParametersClient::describe_parameters(
  const std::vector<std::string> & names,
  std::function<void(std::shared_future<std::vector<ParameterDescriptor>>)> callback)
{
  auto request = std::make_shared<DescribeParameters::Request>();
  request->names = names;
  return send<std::vector<ParameterDescriptor>>(
    *describe_parameters_client_, request, std::move(callback),
    [](const DescribeParameters::Request &, const DescribeParameters::Response & answer) {
      return answer.descriptors;
    });
}

std::shared_future<std::vector<ParameterType>> AsyncParametersClient::get_parameter_types(
  const std::vector<std::string> & names,
  std::function<void(std::shared_future<std::vector<ParameterType>>)> callback)
{
  auto request = std::make_shared<GetParameterTypes::Request>();
  request->names = names;
  return send<std::vector<ParameterType>>(
    *get_parameter_types_client_, request, std::move(callback),
    [](const GetParameterTypes::Request &, const GetParameterTypes::Response & answer) {
      std::vector<ParameterType> types;
      // The response carries the types as plain numbers, which become enum values one by one in
      // the order received.
      for (const uint8_t type : answer.types) {
        types.push_back(static_cast<ParameterType>(type));
      }
      return types;
    });
}

// The server answers with one result per parameter, so some may be accepted and others refused.
// Use set_parameters_atomically when they have to change together.
std::shared_future<std::vector<SetParametersResult>> AsyncParametersClient::set_parameters(
  const std::vector<Parameter> & parameters,
  std::function<void(std::shared_future<std::vector<SetParametersResult>>)> callback)
{
  auto request = std::make_shared<SetParameters::Request>();
  for (const auto & parameter : parameters) {
    request->parameters.push_back(parameter.to_parameter_msg());
  }
  return send<std::vector<SetParametersResult>>(
    *set_parameters_client_, request, std::move(callback),
    [](const SetParameters::Request &, const SetParameters::Response & answer) {
      return answer.results;
    });
}

// All the parameters travel in one request and share one result: either the whole list is accepted
// or none of it is.
std::shared_future<SetParametersResult> AsyncParametersClient::set_parameters_atomically(
  const std::vector<Parameter> & parameters,
  std::function<void(std::shared_future<SetParametersResult>)> callback)
{
  auto request = std::make_shared<SetParametersAtomically::Request>();
  for (const auto & parameter : parameters) {
    request->parameters.push_back(parameter.to_parameter_msg());
  }
  return send<SetParametersResult>(
    *set_parameters_atomically_client_, request, std::move(callback),
    [](const SetParametersAtomically::Request &, const SetParametersAtomically::Response & answer)
    {
      return answer.result;
    });
}

std::shared_future<std::vector<SetParametersResult>> AsyncParametersClient::delete_parameters(
  const std::vector<std::string> & parameters_names)
{
  std::vector<Parameter> parameters;
  for (const auto & name : parameters_names) {
    // A parameter made from a name alone has an unset value, and setting an unset value is how a
    // removal is requested. The results are therefore those of set_parameters, including refusals
    // for statically typed or read-only parameters.
    parameters.emplace_back(name);
  }
  return set_parameters(parameters);
}

// A depth of 0 asks for names at any depth. An empty prefix list asks about all parameters rather
// than none.
std::shared_future<ListParametersResult> AsyncParametersClient::list_parameters(
  const std::vector<std::string> & prefixes, uint64_t depth,
  std::function<void(std::shared_future<ListParametersResult>)> callback)
{
  auto request = std::make_shared<ListParameters::Request>();
  request->prefixes = prefixes;
  request->depth = depth;
  return send<ListParametersResult>(
    *list_parameters_client_, request, std::move(callback),
    [](const ListParameters::Request &, const ListParameters::Response & answer) {
      return answer.result;
    });
}

// Gathers the six typed clients under their common base, so that the readiness checks can treat
// them alike. A client added to the class has to be listed here too, or those checks pass it over.
std::vector<std::shared_ptr<ClientBase>> AsyncParametersClient::clients() const
{
  return {get_parameters_client_, get_parameter_types_client_, set_parameters_client_,
    set_parameters_atomically_client_, list_parameters_client_, describe_parameters_client_};
}

// One missing service is enough for false, since a remote node may have brought up only part of
// its services so far.
bool AsyncParametersClient::service_is_ready() const
{
  const auto all = clients();
  return std::all_of(
    all.begin(), all.end(),
    [](const std::shared_ptr<ClientBase> & client) {return client->service_is_ready();});
}

bool AsyncParametersClient::wait_for_service_nanoseconds(std::chrono::nanoseconds timeout)
{
  // One time budget for all six, not six of them.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (const auto & client : clients()) {
    // A negative timeout is handed to each client unchanged instead of being turned into a
    // deadline.
    std::chrono::nanoseconds left = timeout;
    if (timeout.count() >= 0) {
      // Each client gets what the ones before it left over: of 5 seconds, a first wait of 2 leaves
      // 3. The floor of zero matters once the deadline has passed, because a negative remainder
      // would read as a negative timeout, which has a meaning of its own.
      left = std::max(
        std::chrono::nanoseconds(0), std::chrono::duration_cast<std::chrono::nanoseconds>(
          deadline - std::chrono::steady_clock::now()));
    }
    if (!client->wait_for_service(left)) {
      return false;
    }
  }
  return true;
}

SyncParametersClient::SyncParametersClient(
  Executor::SharedPtr executor, const NodeBaseInterface::SharedPtr node_base_interface,
  const std::string & remote_node_name, const rmw_qos_profile_t & qos_profile)
: executor_(std::move(executor)), node_base_interface_(node_base_interface)
{
  if (!executor_) {
    // In the node's context, which need not be the global one: an executor of another
    // context would not spin at all.
    ExecutorOptions options;
    options.context = node_base_interface_->get_context();
    executor_ = std::make_shared<executors::SingleThreadedExecutor>(options);
  }
  // Built last because it takes the node stored above; the requests of all the blocking calls go
  // through it.
  async_parameters_client_ = std::make_shared<AsyncParametersClient>(
    node_base_interface_, remote_node_name, qos_profile);
}

// An empty list is returned when time runs out, which looks the same as an empty answer from the
// server. If the response arrived but could not be converted, get() throws here.
std::vector<Parameter> SyncParametersClient::get_parameters_for(
  const std::vector<std::string> & parameter_names, std::chrono::nanoseconds timeout)
{
  auto future = async_parameters_client_->get_parameters(parameter_names);
  return spin_until_ready(future, timeout) ? future.get() : std::vector<Parameter>();
}

std::vector<ParameterDescriptor> SyncParametersClient::describe_parameters_for(
  const std::vector<std::string> & parameter_names, std::chrono::nanoseconds timeout)
{
  auto future = async_parameters_client_->describe_parameters(parameter_names);
  return spin_until_ready(future, timeout) ? future.get() : std::vector<ParameterDescriptor>();
}

// As with the other calls that return a list, no answer in time gives an empty one, so compare its
// size with the number of names.
std::vector<ParameterType> SyncParametersClient::get_parameter_types_for(
  const std::vector<std::string> & parameter_names, std::chrono::nanoseconds timeout)
{
  auto future = async_parameters_client_->get_parameter_types(parameter_names);
  return spin_until_ready(future, timeout) ? future.get() : std::vector<ParameterType>();
}

// Running out of time does not withdraw the request: the server may still apply the values after
// the empty list has been returned.
std::vector<SetParametersResult> SyncParametersClient::set_parameters_for(
  const std::vector<Parameter> & parameters, std::chrono::nanoseconds timeout)
{
  auto future = async_parameters_client_->set_parameters(parameters);
  return spin_until_ready(future, timeout) ? future.get() : std::vector<SetParametersResult>();
}

// Names are removed one by one, each with its own result; an empty list for a non-empty request
// means that no results were obtained.
std::vector<SetParametersResult> SyncParametersClient::delete_parameters_for(
  const std::vector<std::string> & parameters_names, std::chrono::nanoseconds timeout)
{
  auto future = async_parameters_client_->delete_parameters(parameters_names);
  return spin_until_ready(future, timeout) ? future.get() : std::vector<SetParametersResult>();
}

SetParametersResult SyncParametersClient::set_parameters_atomically_for(
  const std::vector<Parameter> & parameters, std::chrono::nanoseconds timeout)
{
  auto future = async_parameters_client_->set_parameters_atomically(parameters);
  // A single result has no empty form that could stand for a missing answer, so this throws
  // instead. The exception does not mean that the values were refused; the server may yet apply
  // them.
  if (!spin_until_ready(future, timeout)) {
    throw std::runtime_error("Unable to get result of set parameters service call.");
  }
  return future.get();
}

ListParametersResult SyncParametersClient::list_parameters_for(
  const std::vector<std::string> & parameter_prefixes, uint64_t depth,
  std::chrono::nanoseconds timeout)
{
  auto future = async_parameters_client_->list_parameters(parameter_prefixes, depth);
  // Throws rather than returning an empty listing, which a caller could mistake for a node without
  // matching parameters.
  if (!spin_until_ready(future, timeout)) {
    throw std::runtime_error("Unable to get result of list parameters service call.");
  }
  return future.get();
}

}  // namespace rclcpp
