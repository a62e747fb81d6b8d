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

#ifndef ARGUMENTS__NAMES_HPP_
#define ARGUMENTS__NAMES_HPP_

#include <string>
#include <vector>

#include "arguments/arguments.hpp"

namespace rclcpp
{
namespace detail
{

/// Throws rclcpp::exceptions::InvalidNodeNameError when `node_name` breaks the ROS rules.
void validate_node_name(const std::string & node_name);

/// "" becomes "/", a relative namespace gets a leading '/'; the result is validated and
/// rclcpp::exceptions::InvalidNamespaceError thrown with the original text when it is invalid.
std::string normalize_namespace(const std::string & node_namespace);

/// The node's name after the first matching `__node` rule (prefix compared with `node_name`).
std::string remap_node_name(const std::vector<RemapRule> & rules, const std::string & node_name);

/// The namespace after the first matching `__ns` rule (prefix compared with the remapped name).
std::string remap_namespace(
  const std::vector<RemapRule> & rules, const std::string & node_name,
  const std::string & node_namespace);

/// Expands `~`, `{node}`, `{ns}` and a relative name into a fully qualified topic name.
/// Throws rclcpp::exceptions::InvalidTopicNameError (or InvalidServiceNameError when
/// `is_service`) with rcl's and rmw's texts for a name that is invalid before or after expansion.
std::string expand_topic_name(
  const std::string & topic_name, const std::string & node_name,
  const std::string & node_namespace, bool is_service = false);

/// Expands, then applies the first matching topic rule (or service rule), then validates the
/// result: what a publisher or subscription is created on.
std::string resolve_topic_name(
  const std::vector<RemapRule> & rules, const std::string & topic_name,
  const std::string & node_name, const std::string & node_namespace, bool is_service = false);

/// Throws RCLError "failed to initialize rcl: Enclave name is not valid: ..." when `enclave`
/// breaks the namespace rules (its length limit is 255, not a namespace's 245).
void validate_enclave(const std::string & enclave);

/// What the middleware checks when it creates the node: the remapped name and namespace are
/// not checked again before (a `__ns:=/a/` rule is accepted). Throws
/// rclcpp::exceptions::RCLError "failed to initialize rcl node: invalid node namespace: ...".
void validate_remapped_node(const std::string & node_name, const std::string & node_namespace);

/// The name of a node's logger: namespace without its leading '/', '/' turned into '.', then
/// the node name ("/a/b" + "c" gives "a.b.c").
std::string node_logger_name(const std::string & node_name, const std::string & node_namespace);

}  // namespace detail
}  // namespace rclcpp

#endif  // ARGUMENTS__NAMES_HPP_
