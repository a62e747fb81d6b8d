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

#include "state_machine.hpp"

#include <string>
#include <vector>

#include "lifecycle_msgs/msg/state.hpp"
#include "lifecycle_msgs/msg/transition.hpp"

namespace rclcpp_lifecycle
{
namespace detail
{

namespace
{
using S = lifecycle_msgs::msg::State;
using T = lifecycle_msgs::msg::Transition;
}  // namespace

// The table is built on the first call, which C++ makes thread-safe, and lives until the program
// ends, so references to it and its labels can be kept. The order is visible to clients. No label
// may be empty, because State objects are constructed from them.
const std::vector<StateEntry> & lifecycle_states()
{
  static const std::vector<StateEntry> states = {
    {S::PRIMARY_STATE_UNKNOWN, "unknown"},
    {S::PRIMARY_STATE_UNCONFIGURED, "unconfigured"},
    {S::PRIMARY_STATE_INACTIVE, "inactive"},
    {S::PRIMARY_STATE_ACTIVE, "active"},
    {S::PRIMARY_STATE_FINALIZED, "finalized"},
    {S::TRANSITION_STATE_CONFIGURING, "configuring"},
    {S::TRANSITION_STATE_CLEANINGUP, "cleaningup"},
    {S::TRANSITION_STATE_SHUTTINGDOWN, "shuttingdown"},
    {S::TRANSITION_STATE_ACTIVATING, "activating"},
    {S::TRANSITION_STATE_DEACTIVATING, "deactivating"},
    {S::TRANSITION_STATE_ERRORPROCESSING, "errorprocessing"},
  };
  return states;
}

// Holds two kinds of entries. Requests such as "configure" lead from a primary to a transitional
// state; outcomes lead on from there according to the callback's result. A new transitional state
// needs all three outcome entries, since change_state relies on finding them.
const std::vector<TransitionEntry> & lifecycle_transitions()
{
  // These strings must match what outcome_label returns in lifecycle_node.cpp, where they serve as
  // the lookup key.
  constexpr const char * kSuccess = "transition_success";
  constexpr const char * kFailure = "transition_failure";
  constexpr const char * kError = "transition_error";
  // Within one start state no id or label occurs twice, so the first match is the only one. Labels
  // do repeat across states: "shutdown" appears three times and each outcome label six times,
  // which is why a lookup needs the start state too. As an example, activate goes from inactive to
  // activating, and from there to active on success, back to inactive on failure, or to
  // errorprocessing on error.
  static const std::vector<TransitionEntry> transitions = {
    {T::TRANSITION_CONFIGURE, "configure", S::PRIMARY_STATE_UNCONFIGURED,
      S::TRANSITION_STATE_CONFIGURING},
    {T::TRANSITION_ON_CONFIGURE_SUCCESS, kSuccess, S::TRANSITION_STATE_CONFIGURING,
      S::PRIMARY_STATE_INACTIVE},
    {T::TRANSITION_ON_CONFIGURE_FAILURE, kFailure, S::TRANSITION_STATE_CONFIGURING,
      S::PRIMARY_STATE_UNCONFIGURED},
    {T::TRANSITION_ON_CONFIGURE_ERROR, kError, S::TRANSITION_STATE_CONFIGURING,
      S::TRANSITION_STATE_ERRORPROCESSING},
    {T::TRANSITION_CLEANUP, "cleanup", S::PRIMARY_STATE_INACTIVE, S::TRANSITION_STATE_CLEANINGUP},
    {T::TRANSITION_ON_CLEANUP_SUCCESS, kSuccess, S::TRANSITION_STATE_CLEANINGUP,
      S::PRIMARY_STATE_UNCONFIGURED},
    {T::TRANSITION_ON_CLEANUP_FAILURE, kFailure, S::TRANSITION_STATE_CLEANINGUP,
      S::PRIMARY_STATE_INACTIVE},
    {T::TRANSITION_ON_CLEANUP_ERROR, kError, S::TRANSITION_STATE_CLEANINGUP,
      S::TRANSITION_STATE_ERRORPROCESSING},
    {T::TRANSITION_ACTIVATE, "activate", S::PRIMARY_STATE_INACTIVE,
      S::TRANSITION_STATE_ACTIVATING},
    {T::TRANSITION_ON_ACTIVATE_SUCCESS, kSuccess, S::TRANSITION_STATE_ACTIVATING,
      S::PRIMARY_STATE_ACTIVE},
    {T::TRANSITION_ON_ACTIVATE_FAILURE, kFailure, S::TRANSITION_STATE_ACTIVATING,
      S::PRIMARY_STATE_INACTIVE},
    {T::TRANSITION_ON_ACTIVATE_ERROR, kError, S::TRANSITION_STATE_ACTIVATING,
      S::TRANSITION_STATE_ERRORPROCESSING},
    {T::TRANSITION_DEACTIVATE, "deactivate", S::PRIMARY_STATE_ACTIVE,
      S::TRANSITION_STATE_DEACTIVATING},
    {T::TRANSITION_ON_DEACTIVATE_SUCCESS, kSuccess, S::TRANSITION_STATE_DEACTIVATING,
      S::PRIMARY_STATE_INACTIVE},
    {T::TRANSITION_ON_DEACTIVATE_FAILURE, kFailure, S::TRANSITION_STATE_DEACTIVATING,
      S::PRIMARY_STATE_ACTIVE},
    {T::TRANSITION_ON_DEACTIVATE_ERROR, kError, S::TRANSITION_STATE_DEACTIVATING,
      S::TRANSITION_STATE_ERRORPROCESSING},
    {T::TRANSITION_UNCONFIGURED_SHUTDOWN, "shutdown", S::PRIMARY_STATE_UNCONFIGURED,
      S::TRANSITION_STATE_SHUTTINGDOWN},
    {T::TRANSITION_INACTIVE_SHUTDOWN, "shutdown", S::PRIMARY_STATE_INACTIVE,
      S::TRANSITION_STATE_SHUTTINGDOWN},
    {T::TRANSITION_ACTIVE_SHUTDOWN, "shutdown", S::PRIMARY_STATE_ACTIVE,
      S::TRANSITION_STATE_SHUTTINGDOWN},
    {T::TRANSITION_ON_SHUTDOWN_SUCCESS, kSuccess, S::TRANSITION_STATE_SHUTTINGDOWN,
      S::PRIMARY_STATE_FINALIZED},
    // A failed shutdown ends the node all the same.
    {T::TRANSITION_ON_SHUTDOWN_FAILURE, kFailure, S::TRANSITION_STATE_SHUTTINGDOWN,
      S::PRIMARY_STATE_FINALIZED},
    {T::TRANSITION_ON_SHUTDOWN_ERROR, kError, S::TRANSITION_STATE_SHUTTINGDOWN,
      S::TRANSITION_STATE_ERRORPROCESSING},
    {T::TRANSITION_ON_ERROR_SUCCESS, kSuccess, S::TRANSITION_STATE_ERRORPROCESSING,
      S::PRIMARY_STATE_UNCONFIGURED},
    {T::TRANSITION_ON_ERROR_FAILURE, kFailure, S::TRANSITION_STATE_ERRORPROCESSING,
      S::PRIMARY_STATE_FINALIZED},
    {T::TRANSITION_ON_ERROR_ERROR, kError, S::TRANSITION_STATE_ERRORPROCESSING,
      S::PRIMARY_STATE_FINALIZED},
  };
  return transitions;
}

// Returns a string literal that is neither null nor empty, so callers can pass it to a %s format
// or to the State constructor unchecked.
const char * state_label(uint8_t id)
{
  for (const StateEntry & state : lifecycle_states()) {
    if (state.id == id) {
      return state.label;
    }
  }
  // The same text as the entry for PRIMARY_STATE_UNKNOWN, so the label alone does not tell that
  // state from an id missing from the table.
  return "unknown";
}

// The result points into the static table: it stays valid, and the caller does not own it. From
// unconfigured, id 3 (activate) with an empty label finds nothing, because activate starts in
// inactive; the same id with the label "configure" finds the configure entry.
const TransitionEntry * find_transition(uint8_t state, uint8_t id, const std::string & label)
{
  for (const TransitionEntry & transition : lifecycle_transitions()) {
    // Checked first, so an id or label that exists for another state is not accepted here.
    if (transition.start != state) {
      continue;
    }
    // A given label decides alone and the id is then ignored, even if the two disagree. The
    // comparison is on the text, as the left side is a std::string.
    if (label.empty() ? transition.id == id : label == transition.label) {
      return &transition;
    }
  }
  // Any request from finalized ends here, since no entry starts in that state.
  return nullptr;
}

}  // namespace detail
}  // namespace rclcpp_lifecycle
