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

#ifndef RCL__TIME_H_
#define RCL__TIME_H_

// The clock types and time values of ROS 2's C layer, as rclcpp's time classes take them.

#include <stdbool.h>
#include <stdint.h>

#include "rcutils/time.h"

#define RCL_S_TO_NS RCUTILS_S_TO_NS
#define RCL_MS_TO_NS RCUTILS_MS_TO_NS
#define RCL_US_TO_NS RCUTILS_US_TO_NS
#define RCL_NS_TO_S RCUTILS_NS_TO_S
#define RCL_NS_TO_MS RCUTILS_NS_TO_MS
#define RCL_NS_TO_US RCUTILS_NS_TO_US

#ifdef __cplusplus
extern "C"
{
#endif

/// The kind of clock a time point was read from.
typedef enum rcl_clock_type_e
{
  /// A clock not yet given a type.
  RCL_CLOCK_UNINITIALIZED = 0,
  /// The system clock, or the time the /clock topic publishes while ROS time is active.
  RCL_ROS_TIME,
  /// The wall clock (CLOCK_REALTIME).
  RCL_SYSTEM_TIME,
  /// The monotonic clock (CLOCK_MONOTONIC).
  RCL_STEADY_TIME
} rcl_clock_type_t;

/// A time point, in nanoseconds since the clock's epoch.
typedef int64_t rcl_time_point_value_t;
/// A duration, in nanoseconds.
typedef int64_t rcl_duration_value_t;

typedef struct rcl_duration_s
{
  rcl_duration_value_t nanoseconds;
} rcl_duration_t;

/// What a ROS time clock did besides moving on: ROS time switched on or off, or neither.
typedef enum rcl_clock_change_e
{
  RCL_ROS_TIME_NO_CHANGE = 1,
  RCL_ROS_TIME_ACTIVATED = 2,
  RCL_ROS_TIME_DEACTIVATED = 3,
  RCL_SYSTEM_TIME_NO_CHANGE = 4
} rcl_clock_change_t;

/// A jump of a clock's time, as jump callbacks get it.
typedef struct rcl_time_jump_s
{
  rcl_clock_change_t clock_change;
  rcl_duration_t delta;
} rcl_time_jump_t;

/// Which jumps a callback is told of: ROS time switched on or off, a jump forward of at least
/// `min_forward` (when positive), a jump back of at least `-min_backward` (when negative).
typedef struct rcl_jump_threshold_s
{
  bool on_clock_change;
  rcl_duration_t min_forward;
  rcl_duration_t min_backward;
} rcl_jump_threshold_t;

#ifdef __cplusplus
}
#endif

#endif  // RCL__TIME_H_
