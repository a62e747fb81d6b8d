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

#include "parameters/parameter_yaml.hpp"

#include <yaml.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "rclcpp/exceptions/exceptions.hpp"
#include "parameters/yaml_parser.hpp"
#include "parameters/yaml_values.hpp"

namespace rclcpp
{
namespace detail
{
namespace
{

using ros_arguments::ValueType;

struct Scalar
{
  ValueType type = ValueType::Unknown;
  std::string text;
};

bool is_true_word(const std::string & text)
{
  for (const char * word : {"Y", "y", "yes", "Yes", "YES", "true", "True", "TRUE", "on", "On",
      "ON"})
  {
    if (text == word) {
      return true;
    }
  }
  return false;
}

double to_double(const std::string & text)
{
  const char * value = text.c_str();
  const char * unsigned_value = (*value == '+' || *value == '-') ? value + 1 : value;
  if (std::strcmp(unsigned_value, ".inf") == 0 || std::strcmp(unsigned_value, ".Inf") == 0 ||
    std::strcmp(unsigned_value, ".INF") == 0)
  {
    const double inf = std::numeric_limits<double>::infinity();
    return *value == '-' ? -inf : inf;
  }
  if (std::strcmp(value, ".nan") == 0 || std::strcmp(value, ".NaN") == 0 ||
    std::strcmp(value, ".NAN") == 0)
  {
    return std::numeric_limits<double>::quiet_NaN();
  }
  return std::strtod(value, nullptr);
}

int64_t to_integer(const std::string & text)
{
  return static_cast<int64_t>(std::strtoll(text.c_str(), nullptr, 0));
}

[[noreturn]] void throw_bad_yaml(const std::string & yaml_text)
{
  throw exceptions::InvalidParametersException(
          "failed to read the parameter value '" + yaml_text + "'");
}

Scalar read_scalar(const yaml_event_t & event)
{
  Scalar scalar;
  scalar.text.assign(ros_arguments::scalar_text(event), event.data.scalar.length);
  scalar.type = ros_arguments::scalar_type(scalar.text.c_str(), ros_arguments::is_quoted(event));
  return scalar;
}

rclcpp::ParameterValue scalar_value(const Scalar & scalar)
{
  switch (scalar.type) {
    case ValueType::Bool:
      return rclcpp::ParameterValue(is_true_word(scalar.text));
    case ValueType::Integer:
      return rclcpp::ParameterValue(to_integer(scalar.text));
    case ValueType::Double:
      return rclcpp::ParameterValue(to_double(scalar.text));
    default:
      return rclcpp::ParameterValue(scalar.text);
  }
}

rclcpp::ParameterValue array_value(const std::vector<Scalar> & elements)
{
  const ValueType type = elements.empty() ? ValueType::String : elements.front().type;
  switch (type) {
    case ValueType::Bool: {
        std::vector<bool> values;
        for (const auto & element : elements) {
          values.push_back(is_true_word(element.text));
        }
        return rclcpp::ParameterValue(values);
      }
    case ValueType::Integer: {
        std::vector<int64_t> values;
        for (const auto & element : elements) {
          values.push_back(to_integer(element.text));
        }
        return rclcpp::ParameterValue(values);
      }
    case ValueType::Double: {
        std::vector<double> values;
        for (const auto & element : elements) {
          values.push_back(to_double(element.text));
        }
        return rclcpp::ParameterValue(values);
      }
    default: {
        std::vector<std::string> values;
        for (const auto & element : elements) {
          values.push_back(element.text);
        }
        return rclcpp::ParameterValue(values);
      }
  }
}

std::vector<std::string> split_tokens(const std::string & name)
{
  std::vector<std::string> tokens;
  size_t start = 0;
  while (start <= name.size()) {
    const size_t slash = name.find('/', start);
    const size_t end = slash == std::string::npos ? name.size() : slash;
    if (end > start) {
      tokens.push_back(name.substr(start, end - start));
    }
    if (slash == std::string::npos) {
      break;
    }
    start = slash + 1;
  }
  return tokens;
}

// Whether the pattern's tokens ("*" one token, "**" any number) cover the name's. A table of
// which pattern suffixes match which name suffixes keeps it at pattern × name steps: trying
// every skip of each "**" in turn would take exponential time on keys like "/**/**/**/x".
bool tokens_match(const std::vector<std::string> & pattern, const std::vector<std::string> & name)
{
  // matches[n]: the pattern from index p on matches the name from index n on.
  std::vector<char> matches(name.size() + 1, 0);
  matches[name.size()] = 1;  // an empty pattern matches only the empty rest of a name
  for (size_t p = pattern.size(); p-- > 0; ) {
    std::vector<char> next(name.size() + 1, 0);
    for (size_t n = name.size() + 1; n-- > 0; ) {
      if (pattern[p] == "**") {
        // Either it stands for nothing here, or it takes this token and goes on.
        next[n] = matches[n] || (n < name.size() && next[n + 1]);
      } else {
        next[n] = n < name.size() && (pattern[p] == "*" || pattern[p] == name[n]) &&
          matches[n + 1];
      }
    }
    matches.swap(next);
  }
  return matches[0] != 0;
}

}  // namespace

rclcpp::ParameterValue parameter_value_from_yaml(const std::string & yaml_text)
{
  ros_arguments::YamlParser parser;
  if (!parser.ok()) {
    throw_bad_yaml(yaml_text);
  }
  yaml_parser_set_input_string(
    parser.get(), reinterpret_cast<const unsigned char *>(yaml_text.data()), yaml_text.size());
  bool in_sequence = false;
  std::vector<Scalar> elements;
  while (true) {
    ros_arguments::YamlEvent event;
    if (!event.read(parser.get())) {
      throw_bad_yaml(yaml_text);
    }
    switch (event.type()) {
      case YAML_STREAM_START_EVENT:
      case YAML_DOCUMENT_START_EVENT:
        break;
      case YAML_SEQUENCE_START_EVENT:
        if (in_sequence) {
          throw_bad_yaml(yaml_text);
        }
        in_sequence = true;
        break;
      case YAML_SCALAR_EVENT:
        if (!in_sequence) {
          return scalar_value(read_scalar(event.raw()));
        }
        elements.push_back(read_scalar(event.raw()));
        break;
      case YAML_SEQUENCE_END_EVENT:
        return array_value(elements);
      default:
        throw_bad_yaml(yaml_text);
    }
  }
}

bool node_key_matches(const std::string & node_key, const std::string & fully_qualified_name)
{
  return tokens_match(split_tokens(node_key), split_tokens(fully_qualified_name));
}

void apply_parameter_overrides(
  const std::vector<ParameterOverride> & overrides, const std::string & fully_qualified_name,
  std::map<std::string, rclcpp::ParameterValue> & values)
{
  std::vector<std::string> keys;
  for (const auto & entry : overrides) {
    bool seen = false;
    for (const auto & key : keys) {
      seen = seen || key == entry.node_name;
    }
    if (!seen) {
      keys.push_back(entry.node_name);
    }
  }
  for (const auto & key : keys) {
    if (!node_key_matches(key, fully_qualified_name)) {
      continue;
    }
    for (const auto & entry : overrides) {
      if (entry.node_name == key) {
        values[entry.name] = parameter_value_from_yaml(entry.yaml_value);
      }
    }
  }
}

}  // namespace detail
}  // namespace rclcpp
