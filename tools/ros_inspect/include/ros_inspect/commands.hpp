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

#ifndef ROS_INSPECT__COMMANDS_HPP_
#define ROS_INSPECT__COMMANDS_HPP_

#include <memory>

#include "rclcpp/node.hpp"
#include "ros_inspect/command_line.hpp"

namespace ros_inspect
{

/// Runs the command as `node`, which looks at the graph, subscribes and calls other nodes'
/// parameter services; prints the results on stdout and what went wrong on stderr, one line.
/// Returns the exit status: 0, or 1 for what is not in the graph, does not answer or cannot be
/// shown (a refused `param set` is an answer: 0). A shutdown of the context (Ctrl-C) ends it
/// with 0.
int run_command(const Command & command, const std::shared_ptr<rclcpp::Node> & node);

}  // namespace ros_inspect

#endif  // ROS_INSPECT__COMMANDS_HPP_
