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

#ifndef RCLCPP_LIFECYCLE__STATE_HPP_
#define RCLCPP_LIFECYCLE__STATE_HPP_

#include <cstdint>
#include <string>

#include "rcutils/allocator.h"

namespace rclcpp_lifecycle
{

/// A state of a lifecycle node: primary (unconfigured, inactive, active, finalized) or
/// transitional (configuring, activating, ...), by its lifecycle_msgs/msg/State id and label.
class State
{
public:
  explicit State(rcutils_allocator_t allocator = rcutils_get_default_allocator());
  /// Throws std::runtime_error for an empty label.
  State(
    uint8_t id, const std::string & label,
    rcutils_allocator_t allocator = rcutils_get_default_allocator());
  virtual ~State() = default;

  State(const State &) = default;
  State & operator=(const State &) = default;

  uint8_t id() const {return id_;}
  std::string label() const {return label_;}

private:
  uint8_t id_ = 0;
  std::string label_ = "unknown";
};

}  // namespace rclcpp_lifecycle

#endif  // RCLCPP_LIFECYCLE__STATE_HPP_
