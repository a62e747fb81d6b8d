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

#ifndef ARGUMENTS__ARGUMENTS_HPP_
#define ARGUMENTS__ARGUMENTS_HPP_

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rclcpp
{
namespace detail
{

/// One `-r from:=to` rule (or a deprecated bare `from:=to`), as the user typed it.
struct RemapRule
{
  enum class Kind
  {
    TopicOrService,  // no url prefix
    Topic,           // rostopic://
    Service,         // rosservice://
    NodeName,        // __node:= or __name:=
    Namespace,       // __ns:=
  };

  Kind kind = Kind::TopicOrService;
  std::string node_name;    // the `nodename:` prefix, empty when the rule applies to every node
  std::string match;        // unexpanded, e.g. "cmd_vel", "/imu", "~/out"; empty for node/ns rules
  std::string replacement;  // unexpanded topic, the new node name, or the new namespace
};

/// A `-p name:=value` override; the value stays as the YAML text the user gave, already checked.
struct ParameterOverride
{
  std::string node_name;  // "/**" when no node prefix was given
  std::string name;
  std::string yaml_value;
};

/// Everything the ROS part of a command line says, parsed once per context.
struct ParsedArguments
{
  std::vector<RemapRule> remap_rules;  // command-line order; the first match wins
  // `-p` rules and the values read from each `--params-file`, in command-line order (a later
  // entry for the same node and name wins). File values are re-rendered as YAML that reads back
  // as the same type: strings quoted ('42' stays a string), sequences as "[a, b]".
  std::vector<ParameterOverride> parameter_overrides;
  std::vector<std::string> parameter_files;
  std::optional<int> default_log_level;  // rcutils severity; UNSET (0) is kept as given
  // One entry per logger, where it first appeared; a repeated setting replaces the level.
  std::vector<std::pair<std::string, int>> logger_log_levels;
  std::optional<std::string> log_config_file;
  std::optional<std::string> enclave;
  bool stdout_logs = true;
  bool rosout_logs = true;
  bool external_lib_logs = true;
  std::vector<std::string> unknown_ros_args;
  std::vector<std::string> non_ros_args;  // argv[0] and everything outside --ros-args sections
};

/// Parses argv the way rcl does. Throws rclcpp::exceptions::RCLInvalidROSArgsError with rcl's
/// texts for malformed arguments; unknown ROS arguments are recorded, not thrown.
ParsedArguments parse_arguments(int argc, const char * const * argv);

/// The same grammar for NodeOptions::arguments(), as rclcpp parses them for one node: failures
/// throw with the prefix "failed to parse arguments" and without the ERROR log that only
/// rcl_init writes. Unknown ROS arguments are recorded, not thrown.
ParsedArguments parse_node_arguments(const std::vector<std::string> & arguments);

}  // namespace detail
}  // namespace rclcpp

#endif  // ARGUMENTS__ARGUMENTS_HPP_
