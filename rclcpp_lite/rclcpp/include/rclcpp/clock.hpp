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

#ifndef RCLCPP__CLOCK_HPP_
#define RCLCPP__CLOCK_HPP_

#include <functional>
#include <memory>

#include "rcl/time.h"
#include "rclcpp/context.hpp"
#include "rclcpp/contexts/default_context.hpp"
#include "rclcpp/duration.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/time.hpp"

namespace rclcpp
{

/// A callback pair a clock calls around a jump of its time that passes `notice_threshold`:
/// the pre callback before the clock changes, the post callback after, with the jump.
class JumpHandler
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(JumpHandler)

  using pre_callback_t = std::function<void ()>;
  using post_callback_t = std::function<void (const rcl_time_jump_t &)>;

  JumpHandler(
    pre_callback_t pre_callback, post_callback_t post_callback,
    const rcl_jump_threshold_t & threshold);

  pre_callback_t pre_callback;
  post_callback_t post_callback;
  rcl_jump_threshold_t notice_threshold;
};

/// Reads the time of one kind of clock. Copies share one clock, ROS time override included.
class Clock
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(Clock)

  /// Throws rclcpp::exceptions::RCLInvalidArgument for a value that is no clock type.
  explicit Clock(rcl_clock_type_t clock_type = RCL_SYSTEM_TIME);

  ~Clock();

  /// The current time, of this clock's type. A ROS time clock reads the system clock, or the
  /// override while one is enabled. Throws rclcpp::exceptions::RCLError for an uninitialized
  /// clock.
  Time now() const;

  /// Whether a ROS time clock reads the override; throws rclcpp::exceptions::RCLError for any
  /// other type of clock.
  bool ros_time_is_active() const;

  rcl_clock_type_t get_clock_type() const noexcept;

  /// Blocks until this clock reads `until` or later (true, at once when it already does), or
  /// `context` is shut down (false). A ROS time clock follows its override while one is
  /// enabled; switching the override on or off ends the sleep with false. Throws
  /// std::runtime_error when `until` is of another clock type or `context` is not valid.
  bool sleep_until(
    Time until, Context::SharedPtr context = contexts::get_global_default_context());
  /// sleep_until(now() + rel_time).
  bool sleep_for(
    Duration rel_time, Context::SharedPtr context = contexts::get_global_default_context());

  /// Calls the handler's callbacks around each jump of this clock that passes `threshold`,
  /// for as long as the returned handler lives. Jumps happen to ROS time clocks only: the
  /// override switched on or off, or set to another time. The callbacks run on the thread
  /// that changes the clock.
  JumpHandler::SharedPtr create_jump_callback(
    JumpHandler::pre_callback_t pre_callback, JumpHandler::post_callback_t post_callback,
    const rcl_jump_threshold_t & threshold);

  // The ROS time override, for the node's time source (use_sim_time and the /clock topic) only:
  // not part of rclcpp's API. Each throws rclcpp::exceptions::RCLError on a clock of a type
  // other than RCL_ROS_TIME. Safe to call while other threads read the clock.

  /// From now on now() returns the override value (0 until one is set).
  void enable_ros_time_override();
  /// From now on now() returns the system time again; the override value is kept.
  void disable_ros_time_override();
  /// The value now() returns while the override is enabled.
  void set_ros_time_override(rcl_time_point_value_t nanoseconds);

private:
  class Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace rclcpp

#endif  // RCLCPP__CLOCK_HPP_
