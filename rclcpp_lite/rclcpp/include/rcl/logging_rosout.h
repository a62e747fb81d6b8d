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

#ifndef RCL__LOGGING_ROSOUT_H_
#define RCL__LOGGING_ROSOUT_H_

// rcl's QoS profile for /rosout, at the path rcl gives it.

#include "rmw/types.h"

#ifdef __cplusplus
extern "C"
{
#endif

/// rcl's profile for /rosout: a late subscriber still gets the last 10 s of records.
static const rmw_qos_profile_t rcl_qos_profile_rosout_default = {
  RMW_QOS_POLICY_HISTORY_KEEP_LAST, 1000, RMW_QOS_POLICY_RELIABILITY_RELIABLE,
  RMW_QOS_POLICY_DURABILITY_TRANSIENT_LOCAL, {0, 0}, {10, 0},
  RMW_QOS_POLICY_LIVELINESS_SYSTEM_DEFAULT, {0, 0}, false
};

#ifdef __cplusplus
}
#endif

#endif  // RCL__LOGGING_ROSOUT_H_
