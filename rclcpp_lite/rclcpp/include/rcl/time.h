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

#include <stdint.h>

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

#ifdef __cplusplus
}
#endif

#endif  // RCL__TIME_H_
