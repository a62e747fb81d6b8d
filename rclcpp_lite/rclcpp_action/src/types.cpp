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

#include "rclcpp_action/types.hpp"

#include <cstdio>
#include <mutex>
#include <random>
#include <string>

namespace rclcpp_action
{

std::string to_string(const GoalUUID & goal_id)
{
  std::string text;
  text.reserve(2 * goal_id.size());
  char digits[3];
  for (const uint8_t byte : goal_id) {
    std::snprintf(digits, sizeof(digits), "%02x", byte);
    text += digits;
  }
  return text;
}

GoalUUID generate_goal_id()
{
  static std::mutex mutex;
  static std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<int> byte(0, 255);
  GoalUUID uuid;
  std::lock_guard<std::mutex> lock(mutex);
  for (uint8_t & element : uuid) {
    element = static_cast<uint8_t>(byte(generator));
  }
  return uuid;
}

}  // namespace rclcpp_action
