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


#ifndef RCLCPP__DETAIL__QOS_PARAMETERS_HPP_
#define RCLCPP__DETAIL__QOS_PARAMETERS_HPP_

#include <string>
#include <vector>

#include "rclcpp/node_interfaces/node_parameters_interface.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp/qos_event.hpp"
#include "rclcpp/qos_overriding_options.hpp"

namespace rclcpp
{
namespace detail
{

/// The QoS a publisher or subscription (`entity`) on the resolved `topic_name` is made with:
/// `qos`, with the policies `options` names taken from the node's parameters, which are
/// declared read-only with `qos` as their defaults. With no policies named, `qos` as it is,
/// and one WARN when the node was given overrides for the entity all the same. Throws
/// rclcpp::exceptions::InvalidQosOverridesException when the validation callback refuses the
/// result, std::invalid_argument for a value the policy does not have, and what declaring a
/// parameter throws.
rclcpp::QoS declare_qos_parameters(
  const QosOverridingOptions & options, node_interfaces::NodeParametersInterface & parameters,
  const std::string & topic_name, const rclcpp::QoS & qos, const char * entity);

/// The same for a fixed list of policies and no validation: the node's own /parameter_events
/// publisher.
rclcpp::QoS declare_qos_parameters(
  const std::vector<QosPolicyKind> & policies,
  node_interfaces::NodeParametersInterface & parameters, const std::string & topic_name,
  const rclcpp::QoS & qos, const char * entity);

}  // namespace detail
}  // namespace rclcpp

#endif  // RCLCPP__DETAIL__QOS_PARAMETERS_HPP_
