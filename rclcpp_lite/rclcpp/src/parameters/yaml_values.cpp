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

#include "parameters/yaml_values.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "parameters/yaml_parser.hpp"

namespace rclcpp
{
namespace detail
{
namespace ros_arguments
{
namespace
{

const char * value_type_name(ValueType type)
{
  switch (type) {
    case ValueType::Bool:
      return "bool";
    case ValueType::Integer:
      return "integer";
    case ValueType::Double:
      return "double";
    case ValueType::String:
      return "string";
    default:
      return "unknown";
  }
}

bool is_one_of(const char * value, std::initializer_list<const char *> words)
{
  for (const char * word : words) {
    if (std::strcmp(value, word) == 0) {
      return true;
    }
  }
  return false;
}

bool parses_completely_as_integer(const char * value)
{
  errno = 0;
  char * end = nullptr;
  static_cast<void>(std::strtol(value, &end, 0));
  return errno == 0 && end != value && *value != '\0' && *end == '\0';
}

bool parses_completely_as_double(const char * value)
{
  errno = 0;
  char * end = nullptr;
  static_cast<void>(std::strtod(value, &end));
  return errno == 0 && end != value && *value != '\0' && *end == '\0';
}

}  // namespace

ValueType scalar_type(const char * value, bool quoted)
{
  if (quoted) {
    return ValueType::String;
  }
  if (is_one_of(
      value, {"Y", "y", "yes", "Yes", "YES", "true", "True", "TRUE", "on", "On", "ON",
        "N", "n", "no", "No", "NO", "false", "False", "FALSE", "off", "Off", "OFF"}))
  {
    return ValueType::Bool;
  }
  if (parses_completely_as_integer(value)) {
    return ValueType::Integer;
  }
  if (is_one_of(
      value, {".nan", ".NaN", ".NAN", ".inf", ".Inf", ".INF", "+.inf", "+.Inf", "+.INF",
        "-.inf", "-.Inf", "-.INF"}) ||
    parses_completely_as_double(value))
  {
    return ValueType::Double;
  }
  return ValueType::String;
}

bool is_quoted(const yaml_event_t & event)
{
  return event.data.scalar.style == YAML_SINGLE_QUOTED_SCALAR_STYLE ||
         event.data.scalar.style == YAML_DOUBLE_QUOTED_SCALAR_STYLE;
}

const char * scalar_text(const yaml_event_t & event)
{
  return reinterpret_cast<const char *>(event.data.scalar.value);
}

bool check_scalar_value(
  const yaml_event_t & event, bool in_sequence, ValueType * sequence_type, ValueType * type,
  ErrorState & error)
{
  const size_t size = event.data.scalar.length;
  const int line = event_line(event);
  if (size == 0 && !is_quoted(event)) {
    error.set(format("No value at line %d", line), __FILE__, __LINE__);
    return false;
  }
  *type = scalar_type(scalar_text(event), is_quoted(event));
  if (in_sequence) {
    if (*sequence_type == ValueType::Unknown) {
      *sequence_type = *type;
    } else if (*sequence_type != *type) {
      error.set(
        format(
          "Sequence should be of same type. Value type '%s' do not belong at line_num %d",
          value_type_name(*type), line), __FILE__, __LINE__);
      return false;
    }
  }
  return true;
}

std::string render_scalar(const yaml_event_t & event, ValueType type)
{
  const std::string value(scalar_text(event), event.data.scalar.length);
  if (type != ValueType::String) {
    return value;
  }
  std::string quoted = "'";
  for (char c : value) {
    quoted += c;
    if (c == '\'') {
      quoted += '\'';
    }
  }
  return quoted + "'";
}

}  // namespace ros_arguments
}  // namespace detail
}  // namespace rclcpp
