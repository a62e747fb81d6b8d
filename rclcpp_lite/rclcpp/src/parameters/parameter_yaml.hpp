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

#ifndef PARAMETERS__PARAMETER_YAML_HPP_
#define PARAMETERS__PARAMETER_YAML_HPP_

#include <map>
#include <string>
#include <vector>

#include "arguments/arguments.hpp"
#include "rclcpp/parameter_value.hpp"

namespace rclcpp
{
namespace detail
{

/// The typed value of an override's YAML text, as rcl types it: a scalar is a bool, an
/// integer, a double or a string; a sequence is an array of its elements' type. Texts the
/// argument parser let through always have one of these forms.
rclcpp::ParameterValue parameter_value_from_yaml(const std::string & yaml_text);

/// Whether a node key such as "/**", "/*", "/ns/*", "/node" or "node" matches the fully
/// qualified node name: "*" stands for one name token, "**" for any number of them.
bool node_key_matches(const std::string & node_key, const std::string & fully_qualified_name);

/// Applies the overrides of one source to `values`: matching node keys in the order each key
/// first appeared, so that for one name the last key applied wins.
void apply_parameter_overrides(
  const std::vector<ParameterOverride> & overrides, const std::string & fully_qualified_name,
  std::map<std::string, rclcpp::ParameterValue> & values);

}  // namespace detail
}  // namespace rclcpp

#endif  // PARAMETERS__PARAMETER_YAML_HPP_
