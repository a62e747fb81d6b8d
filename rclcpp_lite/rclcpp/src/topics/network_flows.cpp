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

#include "topics/network_flows.hpp"

#include <string>

#include "rclcpp/exceptions/exceptions.hpp"
#include "rclcpp/logging.hpp"

namespace rclcpp
{
namespace detail
{

void check_network_flow_requirement(
  rmw_unique_network_flow_endpoints_requirement_t requirement, const char * entity_kind,
  const std::string & topic_name, const std::string & logger_name)
{
  if (requirement == RMW_UNIQUE_NETWORK_FLOW_ENDPOINTS_STRICTLY_REQUIRED) {
    exceptions::throw_from_rcl_error(
      exceptions::RCLErrorBase(
        exceptions::RCL_RET_UNSUPPORTED,
        std::string("unique network flow endpoints are not supported for a ") + entity_kind +
        " on this middleware", __FILE__, __LINE__),
      std::string("could not create ") + entity_kind);
  }
  if (requirement == RMW_UNIQUE_NETWORK_FLOW_ENDPOINTS_OPTIONALLY_REQUIRED) {
    RCLCPP_WARN(
      rclcpp::get_logger(logger_name),
      "The %s on '%s' asked for unique network flow endpoints if possible: this middleware "
      "shares its participant's flows among all its entities", entity_kind, topic_name.c_str());
  }
}

void throw_network_flows_unsupported(const char * entity_kind)
{
  exceptions::throw_from_rcl_error(
    exceptions::RCLErrorBase(
      exceptions::RCL_RET_UNSUPPORTED,
      std::string("rmw_") + entity_kind + "_get_network_flow_endpoints not supported", __FILE__,
      __LINE__),
    std::string("error obtaining network flows of ") + entity_kind);
}

}  // namespace detail
}  // namespace rclcpp
