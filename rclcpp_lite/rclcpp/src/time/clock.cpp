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

#include <memory>
#include <mutex>
#include <string>

#include "rclcpp/clock.hpp"
#include "rclcpp/exceptions/exceptions.hpp"
#include "rcutils/error_handling.h"
#include "rcutils/time.h"

namespace rclcpp
{

namespace
{

[[noreturn]] void throw_error(
  exceptions::rcl_ret_t ret, const std::string & message, const std::string & prefix)
{
  exceptions::throw_from_rcl_error(
    exceptions::RCLErrorBase(ret, message, __FILE__, __LINE__), prefix);
}

using ReadClock = rcutils_ret_t (*)(rcutils_time_point_value_t *);

rcl_time_point_value_t read(ReadClock read_clock)
{
  rcutils_time_point_value_t now = 0;
  if (read_clock(&now) != RCUTILS_RET_OK) {
    const std::string detail = rcutils_get_error_string().str;
    rcutils_reset_error();
    throw_error(exceptions::RCL_RET_ERROR, detail, "could not get current time stored");
  }
  return now;
}

}  // namespace

class Clock::Impl
{
public:
  explicit Impl(rcl_clock_type_t clock_type)
  : type(clock_type) {}

  // Throws unless this is a ROS time clock; `action` completes the error text.
  void expect_ros_time(const char * action, const char * prefix) const
  {
    if (type != RCL_ROS_TIME) {
      throw_error(
        exceptions::RCL_RET_ERROR,
        std::string("Clock is not of type RCL_ROS_TIME, cannot ") + action + ".", prefix);
    }
  }

  const rcl_clock_type_t type;
  // The override is written by the time source's thread while others read the clock.
  std::mutex mutex;
  bool ros_time_active = false;
  rcl_time_point_value_t ros_time = 0;
};

Clock::Clock(rcl_clock_type_t clock_type)
{
  switch (clock_type) {
    case RCL_CLOCK_UNINITIALIZED:
    case RCL_ROS_TIME:
    case RCL_SYSTEM_TIME:
    case RCL_STEADY_TIME:
      break;
    default:
      throw_error(
        exceptions::RCL_RET_INVALID_ARGUMENT,
        "unknown clock type " + std::to_string(static_cast<int>(clock_type)),
        "failed to initialize rcl clock");
  }
  impl_ = std::make_shared<Impl>(clock_type);
}

Clock::~Clock() = default;

Time Clock::now() const
{
  switch (impl_->type) {
    case RCL_SYSTEM_TIME:
      return Time(read(rcutils_system_time_now), RCL_SYSTEM_TIME);
    case RCL_STEADY_TIME:
      return Time(read(rcutils_steady_time_now), RCL_STEADY_TIME);
    case RCL_ROS_TIME:
      {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        if (impl_->ros_time_active) {
          return Time(impl_->ros_time, RCL_ROS_TIME);
        }
      }
      return Time(read(rcutils_system_time_now), RCL_ROS_TIME);
    default:
      throw_error(
        exceptions::RCL_RET_ERROR,
        "Clock is not initialized or does not have get_now registered.",
        "could not get current time stored");
  }
}

bool Clock::ros_time_is_active() const
{
  impl_->expect_ros_time("query override state", "Failed to check ros_time_override_status");
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->ros_time_active;
}

rcl_clock_type_t Clock::get_clock_type() const noexcept
{
  return impl_->type;
}

void Clock::enable_ros_time_override()
{
  impl_->expect_ros_time("enable override", "Failed to enable ros_time_override");
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->ros_time_active = true;
}

void Clock::disable_ros_time_override()
{
  impl_->expect_ros_time("disable override", "Failed to disable ros_time_override");
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->ros_time_active = false;
}

void Clock::set_ros_time_override(rcl_time_point_value_t nanoseconds)
{
  impl_->expect_ros_time("set time override", "Failed to set ros_time_override");
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->ros_time = nanoseconds;
}

}  // namespace rclcpp
