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

#ifndef RCLCPP__QOS_HPP_
#define RCLCPP__QOS_HPP_

#include <chrono>
#include <cstddef>

#include "rmw/qos_profiles.h"
#include "rmw/types.h"

namespace rclcpp
{

enum class HistoryPolicy { KeepLast, KeepAll, SystemDefault, Unknown };
enum class ReliabilityPolicy { BestEffort, Reliable, SystemDefault, Unknown };
enum class DurabilityPolicy { Volatile, TransientLocal, SystemDefault, Unknown };
enum class LivelinessPolicy { Automatic, ManualByTopic, SystemDefault, Unknown };

/// The history part a QoS starts from: keep-last of some depth, or keep-all.
struct QoSInitialization
{
  HistoryPolicy history_policy;
  size_t depth;

  QoSInitialization(HistoryPolicy history_policy_arg, size_t depth_arg)
  : history_policy(history_policy_arg), depth(depth_arg) {}

  /// The history part of a middleware profile.
  static QoSInitialization from_rmw(const rmw_qos_profile_t & rmw_qos);
};

struct KeepAll : public QoSInitialization
{
  KeepAll()
  : QoSInitialization(HistoryPolicy::KeepAll, 0) {}
};

struct KeepLast : public QoSInitialization
{
  explicit KeepLast(size_t depth)
  : QoSInitialization(HistoryPolicy::KeepLast, depth) {}
};

/// Quality of service of a publisher or subscription. Starts from ROS 2's default profile:
/// reliable, volatile, and deadline, lifespan and liveliness left to the middleware.
class QoS
{
public:
  using Duration = std::chrono::nanoseconds;

  /// The history from `qos_initialization`, every other policy from `initial_profile`.
  explicit QoS(
    const QoSInitialization & qos_initialization,
    const rmw_qos_profile_t & initial_profile = rmw_qos_profile_default);

  /// Lets a bare depth stand for a QoS, as in create_publisher<T>("topic", 10).
  QoS(size_t history_depth);  // NOLINT(runtime/explicit)

  QoS & history(HistoryPolicy history);
  QoS & keep_last(size_t depth);
  QoS & keep_all();
  QoS & reliability(ReliabilityPolicy reliability);
  QoS & reliable();
  QoS & best_effort();
  QoS & durability(DurabilityPolicy durability);
  QoS & durability_volatile();
  QoS & transient_local();
  QoS & deadline(Duration deadline);
  QoS & lifespan(Duration lifespan);
  QoS & liveliness(LivelinessPolicy liveliness);
  QoS & liveliness_lease_duration(Duration liveliness_lease_duration);
  QoS & avoid_ros_namespace_conventions(bool avoid_ros_namespace_conventions);

  HistoryPolicy history() const {return history_;}
  size_t depth() const {return depth_;}
  ReliabilityPolicy reliability() const {return reliability_;}
  DurabilityPolicy durability() const {return durability_;}
  /// Zero means "not specified": the middleware's default (infinite).
  Duration deadline() const {return deadline_;}
  Duration lifespan() const {return lifespan_;}
  LivelinessPolicy liveliness() const {return liveliness_;}
  Duration liveliness_lease_duration() const {return liveliness_lease_duration_;}
  bool avoid_ros_namespace_conventions() const {return avoid_ros_namespace_conventions_;}

  /// The same policies as a middleware profile.
  rmw_qos_profile_t get_rmw_qos_profile() const;

  bool operator==(const QoS & other) const;
  bool operator!=(const QoS & other) const {return !(*this == other);}

private:
  HistoryPolicy history_ = HistoryPolicy::KeepLast;
  size_t depth_ = 10;
  ReliabilityPolicy reliability_ = ReliabilityPolicy::Reliable;
  DurabilityPolicy durability_ = DurabilityPolicy::Volatile;
  Duration deadline_{0};
  Duration lifespan_{0};
  LivelinessPolicy liveliness_ = LivelinessPolicy::SystemDefault;
  Duration liveliness_lease_duration_{0};
  bool avoid_ros_namespace_conventions_ = false;
};

/// Keep-last 5, best effort, volatile: what sensor drivers commonly offer.
class SensorDataQoS : public QoS
{
public:
  explicit SensorDataQoS(const QoSInitialization & qos_initialization = KeepLast(5));
};

/// What /clock uses: the latest time only, best effort.
class ClockQoS : public QoS
{
public:
  explicit ClockQoS(const QoSInitialization & qos_initialization = KeepLast(1));
};

/// Everything left to the middleware.
class SystemDefaultsQoS : public QoS
{
public:
  explicit SystemDefaultsQoS(const QoSInitialization & qos_initialization = KeepLast(0));
};

/// What services use unless told otherwise: reliable, volatile, keep-last 10.
class ServicesQoS : public QoS
{
public:
  explicit ServicesQoS(
    const QoSInitialization & qos_initialization =
    QoSInitialization::from_rmw(rmw_qos_profile_services_default));
};

/// What parameter services use: reliable, volatile, keep-last 1000.
class ParametersQoS : public QoS
{
public:
  explicit ParametersQoS(
    const QoSInitialization & qos_initialization =
    QoSInitialization::from_rmw(rmw_qos_profile_parameters));
};

/// What /parameter_events uses: reliable, volatile, keep-last 1000.
class ParameterEventsQoS : public QoS
{
public:
  explicit ParameterEventsQoS(
    const QoSInitialization & qos_initialization =
    QoSInitialization::from_rmw(rmw_qos_profile_parameter_events));
};

}  // namespace rclcpp

#endif  // RCLCPP__QOS_HPP_
