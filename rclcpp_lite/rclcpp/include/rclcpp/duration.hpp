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

#ifndef RCLCPP__DURATION_HPP_
#define RCLCPP__DURATION_HPP_

#include <chrono>

#include "builtin_interfaces/msg/duration.hpp"
#include "rcl/time.h"
#include "rmw/types.h"

namespace rclcpp
{

/// A signed span of time, held as int64_t nanoseconds.
class Duration
{
public:
  /// `seconds` whole seconds plus `nanoseconds` (which may exceed one second).
  Duration(int32_t seconds, uint32_t nanoseconds);

  explicit Duration(std::chrono::nanoseconds nanoseconds);

  /// Any std::chrono duration, truncated to whole nanoseconds.
  template<class Rep, class Period>
  Duration(const std::chrono::duration<Rep, Period> & duration)  // NOLINT(runtime/explicit)
  : Duration(std::chrono::duration_cast<std::chrono::nanoseconds>(duration))
  {}

  Duration(const builtin_interfaces::msg::Duration & duration_msg);  // NOLINT(runtime/explicit)

  Duration(const Duration & rhs) = default;
  Duration & operator=(const Duration & rhs) = default;
  Duration & operator=(const builtin_interfaces::msg::Duration & duration_msg);

  virtual ~Duration() = default;

  /// Whole seconds rounded down and a nanosecond part in [0, 999999999]: -0.5 s is {-1, 5e8}.
  operator builtin_interfaces::msg::Duration() const;

  bool operator==(const Duration & rhs) const;
  bool operator!=(const Duration & rhs) const;
  bool operator<(const Duration & rhs) const;
  bool operator<=(const Duration & rhs) const;
  bool operator>=(const Duration & rhs) const;
  bool operator>(const Duration & rhs) const;

  /// Throws std::overflow_error or std::underflow_error where int64_t cannot hold the result.
  Duration operator+(const Duration & rhs) const;
  Duration & operator+=(const Duration & rhs);
  Duration operator-(const Duration & rhs) const;
  Duration & operator-=(const Duration & rhs);
  /// Also throws std::runtime_error for a NaN or infinite scale.
  Duration operator*(double scale) const;
  Duration & operator*=(double scale);

  /// The longest duration a builtin_interfaces Duration holds: INT32_MAX s and 999999999 ns.
  static Duration max();

  /// Truncated toward zero to whole nanoseconds.
  static Duration from_seconds(double seconds);
  static Duration from_nanoseconds(rcl_duration_value_t nanoseconds);

  /// Longer than rcl_duration_value_t holds: the longest it holds.
  static Duration from_rmw_time(rmw_time_t duration);
  /// Throws std::runtime_error when negative.
  rmw_time_t to_rmw_time() const;

  rcl_duration_value_t nanoseconds() const;
  double seconds() const;

  template<class DurationT>
  DurationT to_chrono() const
  {
    return std::chrono::duration_cast<DurationT>(std::chrono::nanoseconds(nanoseconds_));
  }

private:
  Duration() = default;

  rcl_duration_value_t nanoseconds_ = 0;
};

}  // namespace rclcpp

#endif  // RCLCPP__DURATION_HPP_
