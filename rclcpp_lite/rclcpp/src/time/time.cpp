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
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "rclcpp/time.hpp"
#include "time/time_arithmetic.hpp"

namespace rclcpp
{

namespace
{

void check_same_clock_type(const Time & lhs, const Time & rhs, const char * operation)
{
  if (lhs.get_clock_type() != rhs.get_clock_type()) {
    const std::string what = std::string("can't ") + operation;
    throw std::runtime_error(what + " times with different time sources");
  }
}

}  // namespace

Time::Time(int32_t seconds, uint32_t nanoseconds, rcl_clock_type_t clock_type)
: nanoseconds_(0), clock_type_(clock_type)
{
  if (seconds < 0) {
    throw std::runtime_error("cannot store a negative time point in rclcpp::Time");
  }
  nanoseconds_ = detail::to_nanoseconds(seconds, nanoseconds);
}

Time::Time(int64_t nanoseconds, rcl_clock_type_t clock_type)
: nanoseconds_(nanoseconds), clock_type_(clock_type)
{}

Time::Time(const builtin_interfaces::msg::Time & time_msg, rcl_clock_type_t clock_type)
: Time(time_msg.sec, time_msg.nanosec, clock_type)
{}

Time & Time::operator=(const builtin_interfaces::msg::Time & time_msg)
{
  *this = Time(time_msg);
  return *this;
}

Time::operator builtin_interfaces::msg::Time() const
{
  builtin_interfaces::msg::Time msg;
  detail::split_nanoseconds(nanoseconds_, msg.sec, msg.nanosec);
  return msg;
}

bool Time::operator==(const Time & rhs) const
{
  check_same_clock_type(*this, rhs, "compare");
  return nanoseconds_ == rhs.nanoseconds_;
}

bool Time::operator!=(const Time & rhs) const
{
  return !(*this == rhs);
}

bool Time::operator<(const Time & rhs) const
{
  check_same_clock_type(*this, rhs, "compare");
  return nanoseconds_ < rhs.nanoseconds_;
}

bool Time::operator<=(const Time & rhs) const
{
  check_same_clock_type(*this, rhs, "compare");
  return nanoseconds_ <= rhs.nanoseconds_;
}

bool Time::operator>=(const Time & rhs) const
{
  check_same_clock_type(*this, rhs, "compare");
  return nanoseconds_ >= rhs.nanoseconds_;
}

bool Time::operator>(const Time & rhs) const
{
  check_same_clock_type(*this, rhs, "compare");
  return nanoseconds_ > rhs.nanoseconds_;
}

Time Time::operator+(const Duration & rhs) const
{
  return Time(detail::checked_add(nanoseconds_, rhs.nanoseconds(), "addition"), clock_type_);
}

Time & Time::operator+=(const Duration & rhs)
{
  *this = *this + rhs;
  return *this;
}

Time Time::operator-(const Duration & rhs) const
{
  return Time(
    detail::checked_subtract(nanoseconds_, rhs.nanoseconds(), "subtraction"), clock_type_);
}

Time & Time::operator-=(const Duration & rhs)
{
  *this = *this - rhs;
  return *this;
}

Duration Time::operator-(const Time & rhs) const
{
  check_same_clock_type(*this, rhs, "subtract");
  return Duration::from_nanoseconds(
    detail::checked_subtract(nanoseconds_, rhs.nanoseconds_, "time subtraction"));
}

rcl_time_point_value_t Time::nanoseconds() const
{
  return nanoseconds_;
}

double Time::seconds() const
{
  return std::chrono::duration<double>(std::chrono::nanoseconds(nanoseconds_)).count();
}

rcl_clock_type_t Time::get_clock_type() const
{
  return clock_type_;
}

Time Time::max(rcl_clock_type_t clock_type)
{
  return Time(std::numeric_limits<int32_t>::max(), 999999999u, clock_type);
}

Time operator+(const Duration & lhs, const Time & rhs)
{
  return rhs + lhs;
}

}  // namespace rclcpp
