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

#include "rclcpp_lifecycle/transition.hpp"

#include <string>
#include <utility>

namespace rclcpp_lifecycle
{

Transition::Transition(uint8_t id, const std::string & label, rcutils_allocator_t /*allocator*/)
: id_(id), label_(label) {}

Transition::Transition(
  uint8_t id, const std::string & label, State && start, State && goal,
  rcutils_allocator_t /*allocator*/)
: id_(id), label_(label), start_(std::move(start)), goal_(std::move(goal)) {}

}  // namespace rclcpp_lifecycle
