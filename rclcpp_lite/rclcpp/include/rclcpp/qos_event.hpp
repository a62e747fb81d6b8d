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

#ifndef RCLCPP__QOS_EVENT_HPP_
#define RCLCPP__QOS_EVENT_HPP_

#include <cstdint>
#include <functional>
#include <string>

namespace rclcpp
{

/// Which QoS policy made a publisher and a subscription incompatible.
enum class QosPolicyKind
{
  Invalid = 1 << 0,
  Durability = 1 << 1,
  Deadline = 1 << 2,
  Liveliness = 1 << 3,
  Reliability = 1 << 4,
  History = 1 << 5,
  Lifespan = 1 << 6,
  Depth = 1 << 7,
  LivelinessLeaseDuration = 1 << 8,
  AvoidRosNamespaceConventions = 1 << 9,
};

/// The name ROS 2 tools print for a policy, e.g. "RELIABILITY_QOS_POLICY".
const char * qos_policy_name_from_kind(QosPolicyKind policy_kind);

struct QOSRequestedIncompatibleQoSInfo
{
  int32_t total_count = 0;
  int32_t total_count_change = 0;
  QosPolicyKind last_policy_kind = QosPolicyKind::Invalid;
};
using QOSOfferedIncompatibleQoSInfo = QOSRequestedIncompatibleQoSInfo;

using QOSRequestedIncompatibleQoSCallbackType =
  std::function<void (QOSRequestedIncompatibleQoSInfo &)>;
using QOSOfferedIncompatibleQoSCallbackType =
  std::function<void (QOSOfferedIncompatibleQoSInfo &)>;

struct PublisherEventCallbacks
{
  QOSOfferedIncompatibleQoSCallbackType incompatible_qos_callback;
};

struct SubscriptionEventCallbacks
{
  QOSRequestedIncompatibleQoSCallbackType incompatible_qos_callback;
};

}  // namespace rclcpp

#endif  // RCLCPP__QOS_EVENT_HPP_
