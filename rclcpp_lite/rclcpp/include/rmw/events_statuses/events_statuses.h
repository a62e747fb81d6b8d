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


#ifndef RMW__EVENTS_STATUSES__EVENTS_STATUSES_H_
#define RMW__EVENTS_STATUSES__EVENTS_STATUSES_H_

// What a QoS event reports: each status counts since the endpoint was made (total_count) and
// since the event was last reported (the *_change fields).

#include <stddef.h>
#include <stdint.h>

#include "rmw/qos_policy_kind.h"

#ifdef __cplusplus
extern "C"
{
#endif

typedef struct rmw_qos_incompatible_event_status_s
{
  int32_t total_count;
  int32_t total_count_change;
  rmw_qos_policy_kind_t last_policy_kind;
} rmw_qos_incompatible_event_status_t;

typedef rmw_qos_incompatible_event_status_t rmw_requested_qos_incompatible_event_status_t;
typedef rmw_qos_incompatible_event_status_t rmw_offered_qos_incompatible_event_status_t;

/// Publishers of a subscription's topic that became alive or stopped asserting liveliness.
typedef struct rmw_liveliness_changed_status_s
{
  int32_t alive_count;
  int32_t not_alive_count;
  int32_t alive_count_change;
  int32_t not_alive_count_change;
} rmw_liveliness_changed_status_t;

/// Times a publisher failed to assert its liveliness within its lease.
typedef struct rmw_liveliness_lost_status_s
{
  int32_t total_count;
  int32_t total_count_change;
} rmw_liveliness_lost_status_t;

typedef struct rmw_message_lost_status_s
{
  size_t total_count;
  size_t total_count_change;
} rmw_message_lost_status_t;

/// Deadline periods that passed without a message, on the publishing side.
typedef struct rmw_offered_deadline_missed_status_s
{
  int32_t total_count;
  int32_t total_count_change;
} rmw_offered_deadline_missed_status_t;

/// Deadline periods that passed without a message, on the subscribing side.
typedef struct rmw_requested_deadline_missed_status_s
{
  int32_t total_count;
  int32_t total_count_change;
} rmw_requested_deadline_missed_status_t;

#ifdef __cplusplus
}
#endif

#endif  // RMW__EVENTS_STATUSES__EVENTS_STATUSES_H_
