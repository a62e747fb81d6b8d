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

#ifndef CONTEXT__CONTEXT_INTERNAL_HPP_
#define CONTEXT__CONTEXT_INTERNAL_HPP_

#include <memory>

#include "rclcpp/context.hpp"

namespace rclcpp
{
namespace detail
{

/// What rcl reports for a node made on a context that is not (or no longer) initialised.
[[noreturn]] void throw_context_not_valid();

/// Shuts down every initialised context whose InitOptions::shutdown_on_signal is set.
void shutdown_contexts_on_signal();

/// The parts of a context that only the library reaches.
struct ContextInternals
{
  static const ParsedArguments & arguments(const Context & context)
  {
    return context.get_arguments();
  }

  static std::shared_ptr<Participant> participant(Context & context)
  {
    return context.get_participant();
  }

  static std::shared_ptr<experimental::IntraProcessManager> intra_process_manager(
    Context & context)
  {
    return context.get_intra_process_manager();
  }
};

}  // namespace detail
}  // namespace rclcpp

#endif  // CONTEXT__CONTEXT_INTERNAL_HPP_
