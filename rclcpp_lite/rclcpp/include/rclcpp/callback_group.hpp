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

#ifndef RCLCPP__CALLBACK_GROUP_HPP_
#define RCLCPP__CALLBACK_GROUP_HPP_

#include <atomic>

#include "rclcpp/macros.hpp"

namespace rclcpp
{

enum class CallbackGroupType
{
  MutuallyExclusive,
  Reentrant
};

/// Groups a node's callbacks for executors. An executor serves the groups it is given: those
/// added automatically with their node, or the group itself. On an executor with several
/// threads, the callbacks of a mutually exclusive group run one at a time, those of a
/// reentrant group at once, one timer overlapping itself included.
class CallbackGroup
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(CallbackGroup)

  explicit CallbackGroup(
    CallbackGroupType group_type, bool automatically_add_to_executor_with_node = true)
  : type_(group_type), automatically_add_to_executor_with_node_(
      automatically_add_to_executor_with_node)
  {}

  CallbackGroupType type() const {return type_;}
  bool automatically_add_to_executor_with_node() const
  {
    return automatically_add_to_executor_with_node_;
  }

  /// Set while an executor serves this group on its own: one executor at a time.
  std::atomic_bool & get_associated_with_executor_atomic() {return associated_with_executor_;}

  /// Cleared while a callback of a mutually exclusive group runs on a multi-threaded
  /// executor, which hands out no other callback of the group until it is set again.
  std::atomic_bool & can_be_taken_from() {return can_be_taken_from_;}

private:
  CallbackGroupType type_;
  bool automatically_add_to_executor_with_node_;
  std::atomic_bool associated_with_executor_{false};
  std::atomic_bool can_be_taken_from_{true};
};

}  // namespace rclcpp

#endif  // RCLCPP__CALLBACK_GROUP_HPP_
