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

#ifndef RCLCPP__TIME_HPP_
#define RCLCPP__TIME_HPP_

#include "builtin_interfaces/msg/time.hpp"
#include "rcl/time.h"
#include "rclcpp/duration.hpp"

namespace rclcpp
{

/// A point in time of one kind of clock, held as int64_t nanoseconds since that clock's epoch.
class Time
{
public:
  /// Throws std::runtime_error for negative `seconds`.
  Time(int32_t seconds, uint32_t nanoseconds, rcl_clock_type_t clock_type = RCL_SYSTEM_TIME);

  explicit Time(int64_t nanoseconds = 0, rcl_clock_type_t clock_type = RCL_SYSTEM_TIME);

  /// A stamp from a message; throws std::runtime_error for a negative `sec`.
  Time(
    const builtin_interfaces::msg::Time & time_msg, rcl_clock_type_t clock_type = RCL_ROS_TIME);

  Time(const Time & rhs) = default;
  Time & operator=(const Time & rhs) = default;
  /// Takes the stamp and the ROS time clock type, as the constructor from a message does.
  Time & operator=(const builtin_interfaces::msg::Time & time_msg);

  virtual ~Time() = default;

  /// Whole seconds rounded down and a nanosecond part in [0, 999999999].
  operator builtin_interfaces::msg::Time() const;

  /// These throw std::runtime_error for times of different clock types.
  bool operator==(const Time & rhs) const;
  bool operator!=(const Time & rhs) const;
  bool operator<(const Time & rhs) const;
  bool operator<=(const Time & rhs) const;
  bool operator>=(const Time & rhs) const;
  bool operator>(const Time & rhs) const;

  /// Throws std::overflow_error or std::underflow_error where int64_t cannot hold the result.
  Time operator+(const Duration & rhs) const;
  Time & operator+=(const Duration & rhs);
  Time operator-(const Duration & rhs) const;
  Time & operator-=(const Duration & rhs);
  /// Also throws std::runtime_error for times of different clock types.
  Duration operator-(const Time & rhs) const;

  rcl_time_point_value_t nanoseconds() const;
  double seconds() const;
  rcl_clock_type_t get_clock_type() const;

  /// The latest time a builtin_interfaces Time holds: INT32_MAX s and 999999999 ns.
  static Time max(rcl_clock_type_t clock_type = RCL_SYSTEM_TIME);  // NOLINT: not std::max

private:
  rcl_time_point_value_t nanoseconds_;
  rcl_clock_type_t clock_type_;
};

/// Duration + Time, as Time + Duration.
Time operator+(const Duration & lhs, const Time & rhs);

}  // namespace rclcpp

#endif  // RCLCPP__TIME_HPP_
