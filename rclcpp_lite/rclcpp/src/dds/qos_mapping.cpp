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

#include "dds/qos_mapping.hpp"

#include <dds/dds.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

#include "rclcpp/exceptions/exceptions.hpp"

namespace rclcpp
{
namespace detail
{

namespace
{

dds_duration_t to_dds_duration(const rclcpp::Duration & duration)
{
  // Unspecified (0) is the middleware's default; the longest one saturates to infinity.
  return duration.nanoseconds() ==
         0 ? DDS_INFINITY : static_cast<dds_duration_t>(duration.nanoseconds());
}

}  // namespace

const char * unsupported_qos(const QoS & qos)
{
  if (qos.history() == HistoryPolicy::Unknown || qos.reliability() == ReliabilityPolicy::Unknown ||
    qos.durability() == DurabilityPolicy::Unknown || qos.liveliness() == LivelinessPolicy::Unknown)
  {
    return "unsupported QoS policy value";
  }
  if (qos.history() != HistoryPolicy::KeepAll &&
    qos.depth() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
  {
    return "unsupported history depth";
  }
  return nullptr;
}

void check_endpoint_qos(const QoS & qos, const char * what)
{
  if (const char * reason = unsupported_qos(qos)) {
    exceptions::throw_from_rcl_error(
      exceptions::RCLErrorBase(exceptions::RCL_RET_ERROR, reason, __FILE__, __LINE__), what);
  }
}

std::string dds_topic_name(const std::string & ros_topic_name, const QoS & qos)
{
  return qos.avoid_ros_namespace_conventions() ? ros_topic_name : "rt" + ros_topic_name;
}

dds_qos_t * make_endpoint_qos(const QoS & qos)
{
  dds_qos_t * dds_qos = dds_create_qos();
  dds_qset_writer_data_lifecycle(dds_qos, false);
  switch (qos.history()) {
    case HistoryPolicy::KeepAll:
      dds_qset_history(dds_qos, DDS_HISTORY_KEEP_ALL, DDS_LENGTH_UNLIMITED);
      break;
    default:
      dds_qset_history(
        dds_qos, DDS_HISTORY_KEEP_LAST, qos.depth() == 0 ? 1 : static_cast<int32_t>(qos.depth()));
      break;
  }
  if (qos.reliability() == ReliabilityPolicy::BestEffort) {
    dds_qset_reliability(dds_qos, DDS_RELIABILITY_BEST_EFFORT, 0);
  } else {
    dds_qset_reliability(dds_qos, DDS_RELIABILITY_RELIABLE, DDS_INFINITY);
  }
  if (qos.durability() == DurabilityPolicy::TransientLocal) {
    dds_qset_durability(dds_qos, DDS_DURABILITY_TRANSIENT_LOCAL);
    const bool keep_all = qos.history() == HistoryPolicy::KeepAll;
    dds_qset_durability_service(
      dds_qos, 0, keep_all ? DDS_HISTORY_KEEP_ALL : DDS_HISTORY_KEEP_LAST,
      keep_all ? DDS_LENGTH_UNLIMITED : (qos.depth() == 0 ? 1 : static_cast<int32_t>(qos.depth())),
      DDS_LENGTH_UNLIMITED, DDS_LENGTH_UNLIMITED, DDS_LENGTH_UNLIMITED);
  } else {
    dds_qset_durability(dds_qos, DDS_DURABILITY_VOLATILE);
  }
  if (qos.deadline().nanoseconds() != 0) {
    dds_qset_deadline(dds_qos, to_dds_duration(qos.deadline()));
  }
  if (qos.lifespan().nanoseconds() != 0) {
    dds_qset_lifespan(dds_qos, to_dds_duration(qos.lifespan()));
  }
  dds_qset_liveliness(
    dds_qos,
    qos.liveliness() == LivelinessPolicy::ManualByTopic ?
    DDS_LIVELINESS_MANUAL_BY_TOPIC : DDS_LIVELINESS_AUTOMATIC,
    to_dds_duration(qos.liveliness_lease_duration()));
  const dds_data_representation_id_t xcdr1 = DDS_DATA_REPRESENTATION_XCDR1;
  dds_qset_data_representation(dds_qos, 1, &xcdr1);
  return dds_qos;
}

rmw_qos_policy_kind_t policy_kind_from_dds(uint32_t policy_id)
{
  switch (policy_id) {
    case DDS_DURABILITY_QOS_POLICY_ID: return RMW_QOS_POLICY_DURABILITY;
    case DDS_DEADLINE_QOS_POLICY_ID: return RMW_QOS_POLICY_DEADLINE;
    case DDS_LIVELINESS_QOS_POLICY_ID: return RMW_QOS_POLICY_LIVELINESS;
    case DDS_RELIABILITY_QOS_POLICY_ID: return RMW_QOS_POLICY_RELIABILITY;
    case DDS_HISTORY_QOS_POLICY_ID: return RMW_QOS_POLICY_HISTORY;
    case DDS_LIFESPAN_QOS_POLICY_ID: return RMW_QOS_POLICY_LIFESPAN;
    default: return RMW_QOS_POLICY_INVALID;
  }
}

}  // namespace detail
}  // namespace rclcpp
