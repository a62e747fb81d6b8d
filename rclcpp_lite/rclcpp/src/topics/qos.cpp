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

#include "rclcpp/qos.hpp"

#include <chrono>
#include <cstdint>

#include "rclcpp/qos_event.hpp"

namespace rclcpp
{

namespace
{

QoS::Duration from_rmw_time(const rmw_time_t & time)
{
  const auto max_seconds =
    std::chrono::duration_cast<std::chrono::seconds>(QoS::Duration::max()).count();
  if (time.sec >= static_cast<uint64_t>(max_seconds)) {
    return QoS::Duration::max();
  }
  return std::chrono::seconds(time.sec) + std::chrono::nanoseconds(time.nsec);
}

rmw_time_t to_rmw_time(QoS::Duration duration)
{
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
  return rmw_time_t{
    static_cast<uint64_t>(seconds.count()),
    static_cast<uint64_t>((duration - seconds).count())};
}

ReliabilityPolicy from_rmw(rmw_qos_reliability_policy_t policy)
{
  switch (policy) {
    case RMW_QOS_POLICY_RELIABILITY_RELIABLE: return ReliabilityPolicy::Reliable;
    case RMW_QOS_POLICY_RELIABILITY_BEST_EFFORT: return ReliabilityPolicy::BestEffort;
    case RMW_QOS_POLICY_RELIABILITY_SYSTEM_DEFAULT: return ReliabilityPolicy::SystemDefault;
    default: return ReliabilityPolicy::Unknown;
  }
}

DurabilityPolicy from_rmw(rmw_qos_durability_policy_t policy)
{
  switch (policy) {
    case RMW_QOS_POLICY_DURABILITY_VOLATILE: return DurabilityPolicy::Volatile;
    case RMW_QOS_POLICY_DURABILITY_TRANSIENT_LOCAL: return DurabilityPolicy::TransientLocal;
    case RMW_QOS_POLICY_DURABILITY_SYSTEM_DEFAULT: return DurabilityPolicy::SystemDefault;
    default: return DurabilityPolicy::Unknown;
  }
}

LivelinessPolicy from_rmw(rmw_qos_liveliness_policy_t policy)
{
  switch (policy) {
    case RMW_QOS_POLICY_LIVELINESS_AUTOMATIC: return LivelinessPolicy::Automatic;
    case RMW_QOS_POLICY_LIVELINESS_MANUAL_BY_TOPIC: return LivelinessPolicy::ManualByTopic;
    case RMW_QOS_POLICY_LIVELINESS_SYSTEM_DEFAULT: return LivelinessPolicy::SystemDefault;
    default: return LivelinessPolicy::Unknown;
  }
}

}  // namespace

QoSInitialization QoSInitialization::from_rmw(const rmw_qos_profile_t & rmw_qos)
{
  switch (rmw_qos.history) {
    case RMW_QOS_POLICY_HISTORY_KEEP_ALL:
      return KeepAll();
    case RMW_QOS_POLICY_HISTORY_KEEP_LAST:
    default:
      return KeepLast(rmw_qos.depth);
  }
}

QoS::QoS(const QoSInitialization & qos_initialization, const rmw_qos_profile_t & initial_profile)
: history_(qos_initialization.history_policy), depth_(qos_initialization.depth),
  reliability_(from_rmw(initial_profile.reliability)),
  durability_(from_rmw(initial_profile.durability)),
  deadline_(from_rmw_time(initial_profile.deadline)),
  lifespan_(from_rmw_time(initial_profile.lifespan)),
  liveliness_(from_rmw(initial_profile.liveliness)),
  liveliness_lease_duration_(from_rmw_time(initial_profile.liveliness_lease_duration)),
  avoid_ros_namespace_conventions_(initial_profile.avoid_ros_namespace_conventions)
{}

rmw_qos_profile_t QoS::get_rmw_qos_profile() const
{
  rmw_qos_profile_t profile{};
  switch (history_) {
    case HistoryPolicy::KeepLast: profile.history = RMW_QOS_POLICY_HISTORY_KEEP_LAST; break;
    case HistoryPolicy::KeepAll: profile.history = RMW_QOS_POLICY_HISTORY_KEEP_ALL; break;
    case HistoryPolicy::SystemDefault:
      profile.history = RMW_QOS_POLICY_HISTORY_SYSTEM_DEFAULT; break;
    default: profile.history = RMW_QOS_POLICY_HISTORY_UNKNOWN; break;
  }
  profile.depth = depth_;
  switch (reliability_) {
    case ReliabilityPolicy::Reliable:
      profile.reliability = RMW_QOS_POLICY_RELIABILITY_RELIABLE; break;
    case ReliabilityPolicy::BestEffort:
      profile.reliability = RMW_QOS_POLICY_RELIABILITY_BEST_EFFORT; break;
    case ReliabilityPolicy::SystemDefault:
      profile.reliability = RMW_QOS_POLICY_RELIABILITY_SYSTEM_DEFAULT; break;
    default: profile.reliability = RMW_QOS_POLICY_RELIABILITY_UNKNOWN; break;
  }
  switch (durability_) {
    case DurabilityPolicy::Volatile:
      profile.durability = RMW_QOS_POLICY_DURABILITY_VOLATILE; break;
    case DurabilityPolicy::TransientLocal:
      profile.durability = RMW_QOS_POLICY_DURABILITY_TRANSIENT_LOCAL; break;
    case DurabilityPolicy::SystemDefault:
      profile.durability = RMW_QOS_POLICY_DURABILITY_SYSTEM_DEFAULT; break;
    default: profile.durability = RMW_QOS_POLICY_DURABILITY_UNKNOWN; break;
  }
  profile.deadline = to_rmw_time(deadline_);
  profile.lifespan = to_rmw_time(lifespan_);
  switch (liveliness_) {
    case LivelinessPolicy::Automatic:
      profile.liveliness = RMW_QOS_POLICY_LIVELINESS_AUTOMATIC; break;
    case LivelinessPolicy::ManualByTopic:
      profile.liveliness = RMW_QOS_POLICY_LIVELINESS_MANUAL_BY_TOPIC; break;
    case LivelinessPolicy::SystemDefault:
      profile.liveliness = RMW_QOS_POLICY_LIVELINESS_SYSTEM_DEFAULT; break;
    default: profile.liveliness = RMW_QOS_POLICY_LIVELINESS_UNKNOWN; break;
  }
  profile.liveliness_lease_duration = to_rmw_time(liveliness_lease_duration_);
  profile.avoid_ros_namespace_conventions = avoid_ros_namespace_conventions_;
  return profile;
}

QoS::QoS(size_t history_depth)
: QoS(KeepLast(history_depth))
{}

QoS & QoS::history(HistoryPolicy history)
{
  history_ = history;
  return *this;
}

QoS & QoS::keep_last(size_t depth)
{
  history_ = HistoryPolicy::KeepLast;
  depth_ = depth;
  return *this;
}

QoS & QoS::keep_all()
{
  history_ = HistoryPolicy::KeepAll;
  depth_ = 0;
  return *this;
}

QoS & QoS::reliability(ReliabilityPolicy reliability)
{
  reliability_ = reliability;
  return *this;
}

QoS & QoS::reliable() {return reliability(ReliabilityPolicy::Reliable);}
QoS & QoS::best_effort() {return reliability(ReliabilityPolicy::BestEffort);}

QoS & QoS::durability(DurabilityPolicy durability)
{
  durability_ = durability;
  return *this;
}

QoS & QoS::durability_volatile() {return durability(DurabilityPolicy::Volatile);}
QoS & QoS::transient_local() {return durability(DurabilityPolicy::TransientLocal);}

QoS & QoS::deadline(Duration deadline)
{
  deadline_ = deadline;
  return *this;
}

QoS & QoS::lifespan(Duration lifespan)
{
  lifespan_ = lifespan;
  return *this;
}

QoS & QoS::liveliness(LivelinessPolicy liveliness)
{
  liveliness_ = liveliness;
  return *this;
}

QoS & QoS::liveliness_lease_duration(Duration liveliness_lease_duration)
{
  liveliness_lease_duration_ = liveliness_lease_duration;
  return *this;
}

QoS & QoS::avoid_ros_namespace_conventions(bool avoid_ros_namespace_conventions)
{
  avoid_ros_namespace_conventions_ = avoid_ros_namespace_conventions;
  return *this;
}

bool QoS::operator==(const QoS & other) const
{
  return history_ == other.history_ && depth_ == other.depth_ &&
         reliability_ == other.reliability_ && durability_ == other.durability_ &&
         deadline_ == other.deadline_ && lifespan_ == other.lifespan_ &&
         liveliness_ == other.liveliness_ &&
         liveliness_lease_duration_ == other.liveliness_lease_duration_ &&
         avoid_ros_namespace_conventions_ == other.avoid_ros_namespace_conventions_;
}

SensorDataQoS::SensorDataQoS(const QoSInitialization & qos_initialization)
: QoS(qos_initialization)
{
  best_effort();
}

ClockQoS::ClockQoS(const QoSInitialization & qos_initialization)
: QoS(qos_initialization, rmw_qos_profile_sensor_data)
{}

ServicesQoS::ServicesQoS(const QoSInitialization & qos_initialization)
: QoS(qos_initialization, rmw_qos_profile_services_default)
{}

ParametersQoS::ParametersQoS(const QoSInitialization & qos_initialization)
: QoS(qos_initialization, rmw_qos_profile_parameters)
{}

ParameterEventsQoS::ParameterEventsQoS(const QoSInitialization & qos_initialization)
: QoS(qos_initialization, rmw_qos_profile_parameter_events)
{}

SystemDefaultsQoS::SystemDefaultsQoS(const QoSInitialization & qos_initialization)
: QoS(qos_initialization)
{
  history(HistoryPolicy::SystemDefault);
  reliability(ReliabilityPolicy::SystemDefault);
  durability(DurabilityPolicy::SystemDefault);
}

const char * qos_policy_name_from_kind(QosPolicyKind policy_kind)
{
  switch (policy_kind) {
    case QosPolicyKind::Durability: return "DURABILITY_QOS_POLICY";
    case QosPolicyKind::Deadline: return "DEADLINE_QOS_POLICY";
    case QosPolicyKind::Liveliness: return "LIVELINESS_QOS_POLICY";
    case QosPolicyKind::Reliability: return "RELIABILITY_QOS_POLICY";
    case QosPolicyKind::History: return "HISTORY_QOS_POLICY";
    case QosPolicyKind::Lifespan: return "LIFESPAN_QOS_POLICY";
    default: return "INVALID_QOS_POLICY";
  }
}

}  // namespace rclcpp
