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

#ifndef RCL_ACTION__TYPES_H_
#define RCL_ACTION__TYPES_H_

#include "rcl/time.h"
#include "rcutils/allocator.h"
#include "rmw/qos_profiles.h"

#ifdef __cplusplus
extern "C"
{
#endif

/// The number of bytes of a goal id.
#define UUID_SIZE 16

typedef rcutils_allocator_t rcl_allocator_t;

/// What an action server's five endpoints are made with, and how long it keeps a finished
/// goal's result.
typedef struct rcl_action_server_options_s
{
  rmw_qos_profile_t goal_service_qos;
  rmw_qos_profile_t cancel_service_qos;
  rmw_qos_profile_t result_service_qos;
  rmw_qos_profile_t feedback_topic_qos;
  rmw_qos_profile_t status_topic_qos;
  rcl_allocator_t allocator;
  /// Counted from the goal's acceptance: a finished goal older than this is forgotten.
  rcl_duration_t result_timeout;
} rcl_action_server_options_t;

/// What an action client's five endpoints are made with.
typedef struct rcl_action_client_options_s
{
  rmw_qos_profile_t goal_service_qos;
  rmw_qos_profile_t result_service_qos;
  rmw_qos_profile_t cancel_service_qos;
  rmw_qos_profile_t feedback_topic_qos;
  rmw_qos_profile_t status_topic_qos;
  rcl_allocator_t allocator;
} rcl_action_client_options_t;

/// The status topic keeps the latest status for clients that join late.
/// RELIABLE, KEEP_LAST 1, TRANSIENT_LOCAL.
extern const rmw_qos_profile_t rcl_action_qos_profile_status_default;

#ifdef __cplusplus
}
#endif

#endif  // RCL_ACTION__TYPES_H_
