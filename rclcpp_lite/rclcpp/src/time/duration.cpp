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

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "rclcpp/duration.hpp"
#include "time/time_arithmetic.hpp"

namespace rclcpp
{

Duration::Duration(int32_t seconds, uint32_t nanoseconds)
: nanoseconds_(detail::to_nanoseconds(seconds, nanoseconds))
{}

Duration::Duration(std::chrono::nanoseconds nanoseconds)
: nanoseconds_(nanoseconds.count())
{}

Duration::Duration(const builtin_interfaces::msg::Duration & duration_msg)
: nanoseconds_(detail::to_nanoseconds(duration_msg.sec, duration_msg.nanosec))
{}

Duration & Duration::operator=(const builtin_interfaces::msg::Duration & duration_msg)
{
  *this = Duration(duration_msg);
  return *this;
}

Duration::operator builtin_interfaces::msg::Duration() const
{
  builtin_interfaces::msg::Duration msg;
  detail::split_nanoseconds(nanoseconds_, msg.sec, msg.nanosec);
  return msg;
}

bool Duration::operator==(const Duration & rhs) const
{
  return nanoseconds_ == rhs.nanoseconds_;
}

bool Duration::operator!=(const Duration & rhs) const
{
  return nanoseconds_ != rhs.nanoseconds_;
}

bool Duration::operator<(const Duration & rhs) const
{
  return nanoseconds_ < rhs.nanoseconds_;
}

bool Duration::operator<=(const Duration & rhs) const
{
  return nanoseconds_ <= rhs.nanoseconds_;
}

bool Duration::operator>=(const Duration & rhs) const
{
  return nanoseconds_ >= rhs.nanoseconds_;
}

bool Duration::operator>(const Duration & rhs) const
{
  return nanoseconds_ > rhs.nanoseconds_;
}

Duration Duration::operator+(const Duration & rhs) const
{
  return from_nanoseconds(detail::checked_add(nanoseconds_, rhs.nanoseconds_, "addition"));
}

Duration & Duration::operator+=(const Duration & rhs)
{
  *this = *this + rhs;
  return *this;
}

Duration Duration::operator-(const Duration & rhs) const
{
  return from_nanoseconds(
    detail::checked_subtract(nanoseconds_, rhs.nanoseconds_, "duration subtraction"));
}

Duration & Duration::operator-=(const Duration & rhs)
{
  *this = *this - rhs;
  return *this;
}

Duration Duration::operator*(double scale) const
{
  if (!std::isfinite(scale)) {
    throw std::runtime_error("abnormal scale in rclcpp::Duration");
  }
  // long double carries every int64_t exactly, so the product is checked before it is narrowed.
  const long double product = static_cast<long double>(nanoseconds_) * scale;
  const long double limit = -static_cast<long double>(std::numeric_limits<int64_t>::min());
  if (product >= limit) {
    throw std::overflow_error("duration scaling leads to int64_t overflow");
  }
  if (product < -limit) {
    throw std::underflow_error("duration scaling leads to int64_t underflow");
  }
  return from_nanoseconds(static_cast<rcl_duration_value_t>(product));
}

Duration & Duration::operator*=(double scale)
{
  *this = *this * scale;
  return *this;
}

Duration Duration::max()
{
  return Duration(std::numeric_limits<int32_t>::max(), 999999999u);
}

Duration Duration::from_seconds(double seconds)
{
  Duration duration;
  duration.nanoseconds_ = static_cast<rcl_duration_value_t>(seconds * 1e9);
  return duration;
}

Duration Duration::from_nanoseconds(rcl_duration_value_t nanoseconds)
{
  Duration duration;
  duration.nanoseconds_ = nanoseconds;
  return duration;
}

Duration Duration::from_rmw_time(rmw_time_t duration)
{
  constexpr uint64_t kLimit =
    static_cast<uint64_t>(std::numeric_limits<rcl_duration_value_t>::max());
  constexpr uint64_t kNanosecondsPerSecond = 1000000000;
  uint64_t total = kLimit;
  if (duration.sec <= kLimit / kNanosecondsPerSecond && duration.nsec <= kLimit) {
    const uint64_t whole = duration.sec * kNanosecondsPerSecond;
    total = duration.nsec > kLimit - whole ? kLimit : whole + duration.nsec;
  }
  return from_nanoseconds(static_cast<rcl_duration_value_t>(total));
}

rmw_time_t Duration::to_rmw_time() const
{
  if (nanoseconds_ < 0) {
    throw std::runtime_error("rmw_time_t cannot be negative");
  }
  constexpr rcl_duration_value_t kNanosecondsPerSecond = 1000000000;
  return rmw_time_t{
    static_cast<uint64_t>(nanoseconds_ / kNanosecondsPerSecond),
    static_cast<uint64_t>(nanoseconds_ % kNanosecondsPerSecond)};
}

rcl_duration_value_t Duration::nanoseconds() const
{
  return nanoseconds_;
}

double Duration::seconds() const
{
  return std::chrono::duration<double>(std::chrono::nanoseconds(nanoseconds_)).count();
}

}  // namespace rclcpp
