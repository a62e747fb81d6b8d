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

QoS::QoS(const QoSInitialization & qos_initialization)
: history_(qos_initialization.history_policy), depth_(qos_initialization.depth)
{}

QoS::QoS(size_t history_depth)
: QoS(KeepLast(history_depth))
{}

// Changes the policy alone and leaves depth_ as it was, unlike keep_last() and keep_all(). Like
// the other setters it returns *this so that calls can be chained.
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

// Clearing the depth matters to operator==: without it QoS(5).keep_all() and QoS(10).keep_all()
// would differ.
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

// The value is stored as given and split into seconds and nanoseconds only in
// get_rmw_qos_profile(), so it must not be negative. The same holds for lifespan() and
// liveliness_lease_duration().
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

// depth_ counts even under KeepAll. A new policy field must be added here too, or two profiles
// that differ only in it would compare equal.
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
  // Runs after the base is built, so it replaces the reliability set there; the argument's history
  // and depth stay.
  best_effort();
}

SystemDefaultsQoS::SystemDefaultsQoS(const QoSInitialization & qos_initialization)
: QoS(qos_initialization)
{
  // Replaces the argument's history policy but not its depth: KeepLast(7) ends as SystemDefault
  // with depth 7. Deadline, lifespan and liveliness keep what the base constructor gave them.
  history(HistoryPolicy::SystemDefault);
  reliability(ReliabilityPolicy::SystemDefault);
  durability(DurabilityPolicy::SystemDefault);
}

// Returns string literals, so the pointer stays valid and must not be freed. A kind without a case
// gives "INVALID_QOS_POLICY", not null.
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
