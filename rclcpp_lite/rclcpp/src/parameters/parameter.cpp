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

#include "rclcpp/parameter.hpp"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace rclcpp
{

Parameter::Parameter()
: name_("")
{}

Parameter::Parameter(const std::string & name)
: name_(name)
{}

Parameter::Parameter(const std::string & name, const ParameterValue & value)
: name_(name), value_(value)
{}

bool Parameter::operator==(const Parameter & rhs) const
{
  return name_ == rhs.name_ && value_ == rhs.value_;
}

bool Parameter::operator!=(const Parameter & rhs) const
{
  return !(*this == rhs);
}

ParameterType Parameter::get_type() const
{
  return value_.get_type();
}

std::string Parameter::get_type_name() const
{
  return to_string(get_type());
}

const std::string & Parameter::get_name() const
{
  return name_;
}

rcl_interfaces::msg::ParameterValue Parameter::get_value_message() const
{
  return value_.to_value_msg();
}

const ParameterValue & Parameter::get_parameter_value() const
{
  return value_;
}

bool Parameter::as_bool() const
{
  return get_value<PARAMETER_BOOL>();
}

int64_t Parameter::as_int() const
{
  return get_value<PARAMETER_INTEGER>();
}

double Parameter::as_double() const
{
  return get_value<PARAMETER_DOUBLE>();
}

const std::string & Parameter::as_string() const
{
  return get_value<PARAMETER_STRING>();
}

const std::vector<uint8_t> & Parameter::as_byte_array() const
{
  return get_value<PARAMETER_BYTE_ARRAY>();
}

const std::vector<bool> & Parameter::as_bool_array() const
{
  return get_value<PARAMETER_BOOL_ARRAY>();
}

const std::vector<int64_t> & Parameter::as_integer_array() const
{
  return get_value<PARAMETER_INTEGER_ARRAY>();
}

const std::vector<double> & Parameter::as_double_array() const
{
  return get_value<PARAMETER_DOUBLE_ARRAY>();
}

const std::vector<std::string> & Parameter::as_string_array() const
{
  return get_value<PARAMETER_STRING_ARRAY>();
}

Parameter Parameter::from_parameter_msg(const rcl_interfaces::msg::Parameter & parameter)
{
  return Parameter(parameter.name, ParameterValue(parameter.value));
}

rcl_interfaces::msg::Parameter Parameter::to_parameter_msg() const
{
  rcl_interfaces::msg::Parameter message;
  message.name = name_;
  message.value = value_.to_value_msg();
  return message;
}

std::string Parameter::value_to_string() const
{
  return to_string(value_);
}

std::ostream & operator<<(std::ostream & os, const Parameter & parameter)
{
  return os << std::to_string(parameter);
}

std::ostream & operator<<(std::ostream & os, const std::vector<Parameter> & parameters)
{
  return os << std::to_string(parameters);
}

namespace
{

/// "type" and "value" of a parameter, as the entries of the texts below have them.
std::string type_and_value(const Parameter & parameter)
{
  return "\"type\": \"" + parameter.get_type_name() + "\", \"value\": \"" +
         parameter.value_to_string() + "\"";
}

}  // namespace

}  // namespace rclcpp

namespace std
{

std::string to_string(const rclcpp::Parameter & parameter)
{
  return "{\"name\": \"" + parameter.get_name() + "\", " +
         rclcpp::type_and_value(parameter) + "}";
}

std::string to_string(const std::vector<rclcpp::Parameter> & parameters)
{
  std::string text = "{";
  for (size_t i = 0; i < parameters.size(); ++i) {
    text += (i == 0 ? "\"" : ", \"") + parameters[i].get_name() + "\": {" +
      rclcpp::type_and_value(parameters[i]) + "}";
  }
  return text + "}";
}

}  // namespace std
