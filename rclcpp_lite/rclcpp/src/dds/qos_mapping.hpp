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

#ifndef DDS__QOS_MAPPING_HPP_
#define DDS__QOS_MAPPING_HPP_

#include <dds/dds.h>

#include <cstdint>
#include <string>

#include "rclcpp/qos.hpp"
#include "rclcpp/qos_event.hpp"

namespace rclcpp
{
namespace detail
{

/// Why Cyclone cannot take `qos`, or nullptr when it can. Checked before mapping, so that no
/// value is ever wrapped into another.
const char * unsupported_qos(const QoS & qos);

/// Throws RCLError "<what>: <why>" when Cyclone cannot take `qos`, e.g. "could not create
/// publisher".
void check_endpoint_qos(const QoS & qos, const char * what);

/// The DDS topic of a ROS topic: "rt" + the name, or the name itself with
/// avoid_ros_namespace_conventions.
std::string dds_topic_name(const std::string & ros_topic_name, const QoS & qos);

/// rmw_cyclonedds' mapping of a ROS QoS, with XCDR1 pinned so that ROS peers understand us.
/// The caller deletes it.
dds_qos_t * make_endpoint_qos(const QoS & qos);

rmw_qos_policy_kind_t policy_kind_from_dds(uint32_t policy_id);

}  // namespace detail
}  // namespace rclcpp

#endif  // DDS__QOS_MAPPING_HPP_
