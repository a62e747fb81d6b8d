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


#ifndef RMW__QOS_PROFILES_H_
#define RMW__QOS_PROFILES_H_

// The QoS profiles ROS 2 names, for the APIs that take a middleware profile.

#include "rmw/types.h"

#ifdef __cplusplus
extern "C"
{
#endif

#define RMW_LITE_QOS_PROFILE(history, depth, reliability, durability) \
  { \
    history, depth, reliability, durability, {0, 0}, {0, 0}, \
    RMW_QOS_POLICY_LIVELINESS_SYSTEM_DEFAULT, {0, 0}, false \
  }

static const rmw_qos_profile_t rmw_qos_profile_default = RMW_LITE_QOS_PROFILE(
  RMW_QOS_POLICY_HISTORY_KEEP_LAST, 10, RMW_QOS_POLICY_RELIABILITY_RELIABLE,
  RMW_QOS_POLICY_DURABILITY_VOLATILE);

static const rmw_qos_profile_t rmw_qos_profile_sensor_data = RMW_LITE_QOS_PROFILE(
  RMW_QOS_POLICY_HISTORY_KEEP_LAST, 5, RMW_QOS_POLICY_RELIABILITY_BEST_EFFORT,
  RMW_QOS_POLICY_DURABILITY_VOLATILE);

static const rmw_qos_profile_t rmw_qos_profile_services_default = RMW_LITE_QOS_PROFILE(
  RMW_QOS_POLICY_HISTORY_KEEP_LAST, 10, RMW_QOS_POLICY_RELIABILITY_RELIABLE,
  RMW_QOS_POLICY_DURABILITY_VOLATILE);

static const rmw_qos_profile_t rmw_qos_profile_parameters = RMW_LITE_QOS_PROFILE(
  RMW_QOS_POLICY_HISTORY_KEEP_LAST, 1000, RMW_QOS_POLICY_RELIABILITY_RELIABLE,
  RMW_QOS_POLICY_DURABILITY_VOLATILE);

static const rmw_qos_profile_t rmw_qos_profile_parameter_events = RMW_LITE_QOS_PROFILE(
  RMW_QOS_POLICY_HISTORY_KEEP_LAST, 1000, RMW_QOS_POLICY_RELIABILITY_RELIABLE,
  RMW_QOS_POLICY_DURABILITY_VOLATILE);

static const rmw_qos_profile_t rmw_qos_profile_system_default = RMW_LITE_QOS_PROFILE(
  RMW_QOS_POLICY_HISTORY_SYSTEM_DEFAULT, 0, RMW_QOS_POLICY_RELIABILITY_SYSTEM_DEFAULT,
  RMW_QOS_POLICY_DURABILITY_SYSTEM_DEFAULT);

static const rmw_qos_profile_t rmw_qos_profile_unknown = RMW_LITE_QOS_PROFILE(
  RMW_QOS_POLICY_HISTORY_UNKNOWN, 0, RMW_QOS_POLICY_RELIABILITY_UNKNOWN,
  RMW_QOS_POLICY_DURABILITY_UNKNOWN);

#undef RMW_LITE_QOS_PROFILE

#ifdef __cplusplus
}
#endif

#endif  // RMW__QOS_PROFILES_H_
