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

#ifndef TOPICS__NETWORK_FLOWS_HPP_
#define TOPICS__NETWORK_FLOWS_HPP_

#include <string>

#include "rmw/network_flow_endpoint.h"

namespace rclcpp
{
namespace detail
{

/// Cyclone DDS shares its participant's flows among all its entities. Throws RCLError for a
/// strict requirement of flows of the entity's own; warns for an optional one.
void check_network_flow_requirement(
  rmw_unique_network_flow_endpoints_requirement_t requirement, const char * entity_kind,
  const std::string & topic_name, const std::string & logger_name);

/// Throws RCLError, as the middleware reports no flows.
[[noreturn]] void throw_network_flows_unsupported(const char * entity_kind);

}  // namespace detail
}  // namespace rclcpp

#endif  // TOPICS__NETWORK_FLOWS_HPP_
