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


#include "rclcpp/qos_event.hpp"

namespace rclcpp
{

// Wraps an rmw_qos_profile_t in a chainable builder with typed getters. Setters store one policy
// and return the same object; their overloads for enum classes and Duration convert the argument
// and forward to the rmw form. Getters translate back, turning values they do not list into
// Unknown. The named profiles at the end start from a predefined rmw or rcl profile, or from the
// default one, and take their depth from a QoSInitialization, which from_rmw can derive from an
// existing profile.
QoSInitialization QoSInitialization::from_rmw(const rmw_qos_profile_t & rmw_qos)
{
  switch (rmw_qos.history) {
    case RMW_QOS_POLICY_HISTORY_KEEP_ALL:
      return KeepAll();
    // Every history except keep-all ends here, so a system-default history with depth 5 becomes
    // KeepLast(5).
    case RMW_QOS_POLICY_HISTORY_KEEP_LAST:
    default:
      return KeepLast(rmw_qos.depth);
  }
}

// Copies the whole profile first and then overwrites history and depth, so those two never come
// from initial_profile. The other policies do.
QoS::QoS(const QoSInitialization & qos_initialization, const rmw_qos_profile_t & initial_profile)
: rmw_qos_profile_(initial_profile)
{
  rmw_qos_profile_.history = qos_initialization.history_policy;
  rmw_qos_profile_.depth = qos_initialization.depth;
}

// A bare number means keep-last: QoS(10) equals QoS(KeepLast(10)).
QoS::QoS(size_t history_depth)
: QoS(KeepLast(history_depth))
{}

// Leaves the depth alone. After keep_all(), switching back with this setter keeps depth 0, which
// the intra-process checks reject; keep_last() sets both.
QoS & QoS::history(rmw_qos_history_policy_t history)
{
  rmw_qos_profile_.history = history;
  return *this;
}

// The cast requires HistoryPolicy to have the same numeric values as the rmw enum. The other enum
// class overloads depend on the same match.
QoS & QoS::history(HistoryPolicy history)
{
  return this->history(static_cast<rmw_qos_history_policy_t>(history));
}

QoS & QoS::keep_last(size_t depth)
{
  rmw_qos_profile_.history = RMW_QOS_POLICY_HISTORY_KEEP_LAST;
  rmw_qos_profile_.depth = depth;
  return *this;
}

QoS & QoS::keep_all()
{
  rmw_qos_profile_.history = RMW_QOS_POLICY_HISTORY_KEEP_ALL;
  // Clears any earlier depth, so that QoS(5).keep_all() and QoS(10).keep_all() compare equal.
  rmw_qos_profile_.depth = 0;
  return *this;
}

// Stores the value without checking it against the other policies; the same holds for the setters
// below.
QoS & QoS::reliability(rmw_qos_reliability_policy_t reliability)
{
  rmw_qos_profile_.reliability = reliability;
  return *this;
}

QoS & QoS::reliability(ReliabilityPolicy reliability)
{
  return this->reliability(static_cast<rmw_qos_reliability_policy_t>(reliability));
}

QoS & QoS::reliable() {return reliability(RMW_QOS_POLICY_RELIABILITY_RELIABLE);}
QoS & QoS::best_effort() {return reliability(RMW_QOS_POLICY_RELIABILITY_BEST_EFFORT);}

QoS & QoS::durability(rmw_qos_durability_policy_t durability)
{
  rmw_qos_profile_.durability = durability;
  return *this;
}

QoS & QoS::durability(DurabilityPolicy durability)
{
  return this->durability(static_cast<rmw_qos_durability_policy_t>(durability));
}

QoS & QoS::durability_volatile() {return durability(RMW_QOS_POLICY_DURABILITY_VOLATILE);}
QoS & QoS::transient_local() {return durability(RMW_QOS_POLICY_DURABILITY_TRANSIENT_LOCAL);}

QoS & QoS::deadline(rmw_time_t deadline)
{
  rmw_qos_profile_.deadline = deadline;
  return *this;
}

// Converts to the seconds and nanoseconds pair that the profile stores.
QoS & QoS::deadline(const rclcpp::Duration & deadline)
{
  return this->deadline(deadline.to_rmw_time());
}

QoS & QoS::lifespan(rmw_time_t lifespan)
{
  rmw_qos_profile_.lifespan = lifespan;
  return *this;
}

QoS & QoS::lifespan(const rclcpp::Duration & lifespan)
{
  return this->lifespan(lifespan.to_rmw_time());
}

QoS & QoS::liveliness(rmw_qos_liveliness_policy_t liveliness)
{
  rmw_qos_profile_.liveliness = liveliness;
  return *this;
}

QoS & QoS::liveliness(LivelinessPolicy liveliness)
{
  return this->liveliness(static_cast<rmw_qos_liveliness_policy_t>(liveliness));
}

QoS & QoS::liveliness_lease_duration(rmw_time_t liveliness_lease_duration)
{
  rmw_qos_profile_.liveliness_lease_duration = liveliness_lease_duration;
  return *this;
}

QoS & QoS::liveliness_lease_duration(const rclcpp::Duration & liveliness_lease_duration)
{
  return this->liveliness_lease_duration(liveliness_lease_duration.to_rmw_time());
}

QoS & QoS::avoid_ros_namespace_conventions(bool avoid_ros_namespace_conventions)
{
  rmw_qos_profile_.avoid_ros_namespace_conventions = avoid_ros_namespace_conventions;
  return *this;
}

// Intra-process subscriptions accept only KeepLast, so SystemDefault is refused there even if the
// middleware would resolve it to keep-last.
HistoryPolicy QoS::history() const
{
  switch (rmw_qos_profile_.history) {
    case RMW_QOS_POLICY_HISTORY_KEEP_LAST: return HistoryPolicy::KeepLast;
    case RMW_QOS_POLICY_HISTORY_KEEP_ALL: return HistoryPolicy::KeepAll;
    case RMW_QOS_POLICY_HISTORY_SYSTEM_DEFAULT: return HistoryPolicy::SystemDefault;
    default: return HistoryPolicy::Unknown;
  }
}

// Intra-process matching rejects only a BestEffort publisher with a Reliable subscription;
// SystemDefault and Unknown pass on either side.
ReliabilityPolicy QoS::reliability() const
{
  switch (rmw_qos_profile_.reliability) {
    case RMW_QOS_POLICY_RELIABILITY_RELIABLE: return ReliabilityPolicy::Reliable;
    case RMW_QOS_POLICY_RELIABILITY_BEST_EFFORT: return ReliabilityPolicy::BestEffort;
    case RMW_QOS_POLICY_RELIABILITY_SYSTEM_DEFAULT: return ReliabilityPolicy::SystemDefault;
    default: return ReliabilityPolicy::Unknown;
  }
}

// Both intra-process checks demand Volatile exactly, so SystemDefault and Unknown make them throw.
DurabilityPolicy QoS::durability() const
{
  switch (rmw_qos_profile_.durability) {
    case RMW_QOS_POLICY_DURABILITY_VOLATILE: return DurabilityPolicy::Volatile;
    case RMW_QOS_POLICY_DURABILITY_TRANSIENT_LOCAL: return DurabilityPolicy::TransientLocal;
    case RMW_QOS_POLICY_DURABILITY_SYSTEM_DEFAULT: return DurabilityPolicy::SystemDefault;
    default: return DurabilityPolicy::Unknown;
  }
}

LivelinessPolicy QoS::liveliness() const
{
  switch (rmw_qos_profile_.liveliness) {
    case RMW_QOS_POLICY_LIVELINESS_AUTOMATIC: return LivelinessPolicy::Automatic;
    case RMW_QOS_POLICY_LIVELINESS_MANUAL_BY_TOPIC: return LivelinessPolicy::ManualByTopic;
    case RMW_QOS_POLICY_LIVELINESS_SYSTEM_DEFAULT: return LivelinessPolicy::SystemDefault;
    default: return LivelinessPolicy::Unknown;
  }
}

// Builds a new Duration from the stored pair, so changing the result does not affect the profile.
rclcpp::Duration QoS::deadline() const
{
  return rclcpp::Duration::from_rmw_time(rmw_qos_profile_.deadline);
}

rclcpp::Duration QoS::lifespan() const
{
  return rclcpp::Duration::from_rmw_time(rmw_qos_profile_.lifespan);
}

rclcpp::Duration QoS::liveliness_lease_duration() const
{
  return rclcpp::Duration::from_rmw_time(rmw_qos_profile_.liveliness_lease_duration);
}

namespace
{

// Compares the fields without normalizing: 1 s and 0 ns differs from 0 s and 1000000000 ns,
// although both last one second.
bool same_time(const rmw_time_t & left, const rmw_time_t & right)
{
  return left.sec == right.sec && left.nsec == right.nsec;
}

}  // namespace

// Depth counts even under keep-all: QoS(10).history(HistoryPolicy::KeepAll) keeps depth 10 and so
// differs from QoS(10).keep_all(), which has depth 0.
bool operator==(const QoS & left, const QoS & right)
{
  const rmw_qos_profile_t & l = left.get_rmw_qos_profile();
  const rmw_qos_profile_t & r = right.get_rmw_qos_profile();
  return l.history == r.history && l.depth == r.depth && l.reliability == r.reliability &&
         l.durability == r.durability && same_time(l.deadline, r.deadline) &&
         same_time(l.lifespan, r.lifespan) && l.liveliness == r.liveliness &&
         same_time(l.liveliness_lease_duration, r.liveliness_lease_duration) &&
         l.avoid_ros_namespace_conventions == r.avoid_ros_namespace_conventions;
}

bool operator!=(const QoS & left, const QoS & right) {return !(left == right);}

SensorDataQoS::SensorDataQoS(const QoSInitialization & qos_initialization)
: QoS(qos_initialization, rmw_qos_profile_sensor_data)
{}

// Shares the sensor data profile, so it equals a SensorDataQoS built from the same initialization.
ClockQoS::ClockQoS(const QoSInitialization & qos_initialization)
: QoS(qos_initialization, rmw_qos_profile_sensor_data)
{}

ServicesQoS::ServicesQoS(const QoSInitialization & qos_initialization)
: QoS(qos_initialization, rmw_qos_profile_services_default)
{}

ParametersQoS::ParametersQoS(const QoSInitialization & qos_initialization)
: QoS(qos_initialization, rmw_qos_profile_parameters)
{}

RosoutQoS::RosoutQoS(const QoSInitialization & rosout_qos_initialization)
: QoS(rosout_qos_initialization, rcl_qos_profile_rosout_default)
{}

ParameterEventsQoS::ParameterEventsQoS(const QoSInitialization & qos_initialization)
: QoS(qos_initialization, rmw_qos_profile_parameter_events)
{}

SystemDefaultsQoS::SystemDefaultsQoS(const QoSInitialization & qos_initialization)
: QoS(qos_initialization)
{
  // Runs after the base constructor and replaces the history it took from the argument, so even
  // KeepAll() ends as SystemDefault. The depth from the argument stays, and policies not set here
  // keep the values of the default profile.
  history(HistoryPolicy::SystemDefault);
  reliability(ReliabilityPolicy::SystemDefault);
  durability(DurabilityPolicy::SystemDefault);
}

// Supplies the policy name in the default incompatible QoS warning. A kind not listed yields
// INVALID_QOS_POLICY instead of an error.
std::string qos_policy_name_from_kind(rmw_qos_policy_kind_t policy_kind)
{
  switch (policy_kind) {
    case RMW_QOS_POLICY_DURABILITY: return "DURABILITY_QOS_POLICY";
    case RMW_QOS_POLICY_DEADLINE: return "DEADLINE_QOS_POLICY";
    case RMW_QOS_POLICY_LIVELINESS: return "LIVELINESS_QOS_POLICY";
    case RMW_QOS_POLICY_RELIABILITY: return "RELIABILITY_QOS_POLICY";
    case RMW_QOS_POLICY_HISTORY: return "HISTORY_QOS_POLICY";
    case RMW_QOS_POLICY_LIFESPAN: return "LIFESPAN_QOS_POLICY";
    default: return "INVALID_QOS_POLICY";
  }
}

}  // namespace rclcpp
