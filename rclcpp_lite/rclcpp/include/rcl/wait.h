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


#ifndef RCL__WAIT_H_
#define RCL__WAIT_H_

// What a wait set found ready, as rcl lays it out: for each kind of entity, one slot per entity
// in the order they were added, non-null when it is ready. The entity types are opaque here.
// Waitables add guard conditions to the wait set an executor hands them.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

typedef struct rcl_subscription_s rcl_subscription_t;
typedef struct rcl_guard_condition_s rcl_guard_condition_t;
typedef struct rcl_timer_s rcl_timer_t;
typedef struct rcl_client_s rcl_client_t;
typedef struct rcl_service_s rcl_service_t;
typedef struct rcl_event_s rcl_event_t;

typedef struct rcl_wait_set_s
{
  const rcl_subscription_t ** subscriptions;
  size_t size_of_subscriptions;
  const rcl_guard_condition_t ** guard_conditions;
  size_t size_of_guard_conditions;
  const rcl_timer_t ** timers;
  size_t size_of_timers;
  const rcl_client_t ** clients;
  size_t size_of_clients;
  const rcl_service_t ** services;
  size_t size_of_services;
  const rcl_event_t ** events;
  size_t size_of_events;
  // What the executor that made the wait set keeps of it.
  void * impl;
} rcl_wait_set_t;

/// Adds a guard condition (rclcpp's GuardCondition::get_rcl_guard_condition()) to a wait set an
/// executor handed a waitable; its slot is guard_conditions[*index] (index may be NULL). 0 when
/// added; 11 (rcl's RCL_RET_INVALID_ARGUMENT) for a null argument or a wait set of no executor.
int rcl_wait_set_add_guard_condition(
  rcl_wait_set_t * wait_set, const rcl_guard_condition_t * guard_condition, size_t * index);

#ifdef __cplusplus
}
#endif

#endif  // RCL__WAIT_H_
