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


#include "rclcpp/parameter_service.hpp"

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rclcpp/exceptions/exceptions.hpp"
#include "rclcpp/logging.hpp"

namespace rclcpp
{

namespace
{

using node_interfaces::NodeBaseInterface;
using node_interfaces::NodeParametersInterface;

template<typename ServiceT, typename CallbackT>
typename Service<ServiceT>::SharedPtr make_service(
  const std::shared_ptr<NodeBaseInterface> & node_base, const char * name,
  CallbackT && callback, const rmw_qos_profile_t & qos)
{
  AnyServiceCallback<ServiceT> any_callback;
  any_callback.set(std::forward<CallbackT>(callback));
  auto service = std::make_shared<Service<ServiceT>>(
    node_base.get(), std::string(node_base->get_name()) + "/" + name, std::move(any_callback),
    qos);
  node_base->add_service(service, nullptr);
  return service;
}

// Reads answer for every given name or for none: one undeclared name leaves the whole answer
// empty, as callers of these services expect.
void log_failed_read(const char * what, const std::exception & error)
{
  RCLCPP_DEBUG(rclcpp::get_logger("rclcpp"), "Failed to %s: %s", what, error.what());
}

rcl_interfaces::msg::SetParametersResult refusal(const std::string & reason)
{
  rcl_interfaces::msg::SetParametersResult result;
  result.successful = false;
  result.reason = reason;
  return result;
}

}  // namespace

ParameterService::ParameterService(
  const std::shared_ptr<NodeBaseInterface> node_base, NodeParametersInterface * node_params,
  const rmw_qos_profile_t & qos_profile)
{
  using rcl_interfaces::srv::DescribeParameters;
  using rcl_interfaces::srv::GetParameterTypes;
  using rcl_interfaces::srv::GetParameters;
  using rcl_interfaces::srv::ListParameters;
  using rcl_interfaces::srv::SetParameters;
  using rcl_interfaces::srv::SetParametersAtomically;

  get_parameters_service_ = make_service<GetParameters>(
    node_base, "get_parameters",
    [node_params](
      const std::shared_ptr<GetParameters::Request> request,
      std::shared_ptr<GetParameters::Response> response) {
      try {
        for (const auto & parameter : node_params->get_parameters(request->names)) {
          response->values.push_back(parameter.get_value_message());
        }
      } catch (const std::exception & error) {
        response->values.clear();
        log_failed_read("get parameters", error);
      }
    },
    qos_profile);

  get_parameter_types_service_ = make_service<GetParameterTypes>(
    node_base, "get_parameter_types",
    [node_params](
      const std::shared_ptr<GetParameterTypes::Request> request,
      std::shared_ptr<GetParameterTypes::Response> response) {
      try {
        response->types = node_params->get_parameter_types(request->names);
      } catch (const std::exception & error) {
        response->types.clear();
        log_failed_read("get parameter types", error);
      }
    },
    qos_profile);

  set_parameters_service_ = make_service<SetParameters>(
    node_base, "set_parameters",
    [node_params](
      const std::shared_ptr<SetParameters::Request> request,
      std::shared_ptr<SetParameters::Response> response) {
      // Each on its own: one refused parameter does not hold back the others.
      for (const auto & message : request->parameters) {
        try {
          response->results.push_back(
            node_params->set_parameters_atomically({Parameter::from_parameter_msg(message)}));
        } catch (const std::exception & error) {
          // Not declared, or a request no set could take (an unknown type, an empty name):
          // refused with the reason rather than ending the node.
          response->results.push_back(refusal(error.what()));
        }
      }
    },
    qos_profile);

  set_parameters_atomically_service_ = make_service<SetParametersAtomically>(
    node_base, "set_parameters_atomically",
    [node_params](
      const std::shared_ptr<SetParametersAtomically::Request> request,
      std::shared_ptr<SetParametersAtomically::Response> response) {
      try {
        std::vector<Parameter> parameters;
        for (const auto & message : request->parameters) {
          parameters.push_back(Parameter::from_parameter_msg(message));
        }
        response->result = node_params->set_parameters_atomically(parameters);
      } catch (const exceptions::ParameterNotDeclaredException &) {
        response->result =
        refusal("One or more parameters were not declared before setting");
      } catch (const std::exception & error) {
        response->result = refusal(error.what());
      }
    },
    qos_profile);

  describe_parameters_service_ = make_service<DescribeParameters>(
    node_base, "describe_parameters",
    [node_params](
      const std::shared_ptr<DescribeParameters::Request> request,
      std::shared_ptr<DescribeParameters::Response> response) {
      try {
        response->descriptors = node_params->describe_parameters(request->names);
      } catch (const std::exception & error) {
        response->descriptors.clear();
        log_failed_read("describe parameters", error);
      }
    },
    qos_profile);

  list_parameters_service_ = make_service<ListParameters>(
    node_base, "list_parameters",
    [node_params](
      const std::shared_ptr<ListParameters::Request> request,
      std::shared_ptr<ListParameters::Response> response) {
      try {
        response->result = node_params->list_parameters(request->prefixes, request->depth);
      } catch (const std::exception & error) {
        log_failed_read("list parameters", error);
      }
    },
    qos_profile);
}

}  // namespace rclcpp
