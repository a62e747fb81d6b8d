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

#ifndef STATE_MACHINE_HPP_
#define STATE_MACHINE_HPP_

#include <cstdint>
#include <string>
#include <vector>

namespace rclcpp_lifecycle
{
namespace detail
{

struct StateEntry
{
  uint8_t id;
  const char * label;
};

struct TransitionEntry
{
  uint8_t id;
  const char * label;
  uint8_t start;
  uint8_t goal;
};

/// Every state, unknown included, in the order get_available_states lists them.
const std::vector<StateEntry> & lifecycle_states();

/// Every registered transition, in the order get_transition_graph lists them.
const std::vector<TransitionEntry> & lifecycle_transitions();

/// "unknown" for an id that is no state.
const char * state_label(uint8_t id);

/// The transition from `state` with `label` when it is not empty, else with `id`; nullptr
/// when the state has none.
const TransitionEntry * find_transition(uint8_t state, uint8_t id, const std::string & label);

}  // namespace detail
}  // namespace rclcpp_lifecycle

#endif  // STATE_MACHINE_HPP_
