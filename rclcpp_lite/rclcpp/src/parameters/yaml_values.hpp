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

#ifndef PARAMETERS__YAML_VALUES_HPP_
#define PARAMETERS__YAML_VALUES_HPP_

#include <yaml.h>

#include <string>

#include "arguments/arguments_errors.hpp"

namespace rclcpp
{
namespace detail
{
namespace ros_arguments
{

enum class ValueType
{
  Unknown,
  Bool,
  Integer,
  Double,
  String,
};

/// How rcl types a scalar: YAML 1.1 booleans, then strtol (so 0x10 and 010 are integers), then
/// strtod and the .inf/.nan spellings; a quoted scalar and anything else is a string.
ValueType scalar_type(const char * value, bool quoted);

bool is_quoted(const yaml_event_t & event);

const char * scalar_text(const yaml_event_t & event);

/// Checks one scalar value; inside a sequence every element must have the first one's type.
bool check_scalar_value(
  const yaml_event_t & event, bool in_sequence, ValueType * sequence_type, ValueType * type,
  ErrorState & error);

/// A YAML text that reads back as the same typed value: strings are always quoted, so that a
/// quoted "42" in a file stays a string.
std::string render_scalar(const yaml_event_t & event, ValueType type);

}  // namespace ros_arguments
}  // namespace detail
}  // namespace rclcpp

#endif  // PARAMETERS__YAML_VALUES_HPP_
