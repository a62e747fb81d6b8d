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

#ifndef ROS_INSPECT__COMMAND_LINE_HPP_
#define ROS_INSPECT__COMMAND_LINE_HPP_

#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "rclcpp/parameter_value.hpp"

namespace ros_inspect
{

/// What the command line asks for, checked, before anything joins the ROS graph.
struct Command
{
  enum class Verb
  {
    kHelp, kNodeList, kNodeInfo, kTopicList, kTopicInfo, kTopicEcho, kServiceList,
    kParamList, kParamGet, kParamSet, kActionList, kActionInfo, kLifecycleNodes, kLifecycleGet,
    kLifecycleSet, kLifecycleList
  };

  Verb verb = Verb::kHelp;
  /// The node of `node info`, `param ...` and `lifecycle ...` (empty for all nodes in
  /// `param list` and `lifecycle get`), the topic of `topic info` and `topic echo`, the action
  /// of `action info`.
  std::string name;
  /// param get, param set: the parameter; lifecycle set: the transition, by label or id.
  std::string parameter_name;
  /// param set: the value as typed, and as it is sent.
  std::string value_text;
  rclcpp::ParameterValue value;
  /// node list, lifecycle nodes: also the hidden nodes; lifecycle list: every transition.
  bool all = false;
  /// node list, topic list, service list, action ..., lifecycle nodes: just how many there
  /// are.
  bool count_only = false;
  /// topic list, service list, action ...: with the types.
  bool show_types = false;
  /// topic list, service list: also the hidden topics or services; param ..., lifecycle ...:
  /// also the hidden nodes.
  bool include_hidden = false;
  /// param get: the value alone.
  bool hide_type = false;
  /// topic info: every endpoint, with its QoS.
  bool verbose = false;
  /// topic echo: only this member path of each message, e.g. "angular.z".
  std::string field;
  /// topic echo: stop after this many messages; 0 for no limit.
  size_t max_messages = 0;
  /// How long to wait, at most, for discovery to settle.
  std::chrono::milliseconds spin_time{2000};
};

/// A command line that cannot be run; what() says why in one line.
class UsageError : public std::runtime_error
{
public:
  explicit UsageError(const std::string & what)
  : std::runtime_error(what) {}
};

/// `args` is the command line without the program name and without ROS arguments. Throws
/// UsageError.
Command parse_command_line(const std::vector<std::string> & args);

/// The help text, ending with '\n'.
std::string usage(const std::string & program);

}  // namespace ros_inspect

#endif  // ROS_INSPECT__COMMAND_LINE_HPP_
