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

#ifndef RCLCPP__PARAMETER_HPP_
#define RCLCPP__PARAMETER_HPP_

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "rcl_interfaces/msg/parameter.hpp"
#include "rcl_interfaces/msg/parameter_value.hpp"
#include "rclcpp/exceptions/exceptions.hpp"
#include "rclcpp/parameter_value.hpp"

namespace rclcpp
{

/// A named parameter value.
class Parameter
{
public:
  /// An empty name and no value.
  Parameter();
  /// No value.
  explicit Parameter(const std::string & name);
  Parameter(const std::string & name, const ParameterValue & value);

  /// The value as ParameterValue's constructor for that type makes it.
  template<typename ValueTypeT>
  Parameter(const std::string & name, ValueTypeT value)
  : Parameter(name, ParameterValue(value))
  {}

  bool operator==(const Parameter & rhs) const;
  bool operator!=(const Parameter & rhs) const;

  ParameterType get_type() const;
  /// to_string(get_type()).
  std::string get_type_name() const;
  const std::string & get_name() const;
  rcl_interfaces::msg::ParameterValue get_value_message() const;
  const ParameterValue & get_parameter_value() const;

  /// The value as the type named; throws ParameterTypeException when it holds another.
  template<ParameterType ParamT>
  decltype(auto) get_value() const
  {
    return value_.get<ParamT>();
  }

  /// The value as ParameterValue::get<T>() reads it; when it holds another type, throws
  /// exceptions::InvalidParameterTypeException with the name and "expected [..] got [..]".
  template<typename T>
  decltype(auto) get_value() const
  {
    try {
      return value_.get<T>();
    } catch (const ParameterTypeException & error) {
      throw exceptions::InvalidParameterTypeException(name_, error.what());
    }
  }

  // Each throws ParameterTypeException when the value is of another type.
  bool as_bool() const;
  int64_t as_int() const;
  double as_double() const;
  const std::string & as_string() const;
  const std::vector<uint8_t> & as_byte_array() const;
  const std::vector<bool> & as_bool_array() const;
  const std::vector<int64_t> & as_integer_array() const;
  const std::vector<double> & as_double_array() const;
  const std::vector<std::string> & as_string_array() const;

  /// Throws std::runtime_error ("Unknown type: <n>") for a type number outside 0..9.
  static Parameter from_parameter_msg(const rcl_interfaces::msg::Parameter & parameter);
  rcl_interfaces::msg::Parameter to_parameter_msg() const;
  /// to_string(get_parameter_value()).
  std::string value_to_string() const;

private:
  std::string name_;
  ParameterValue value_;
};

/// What std::to_string gives for them.
std::ostream & operator<<(std::ostream & os, const Parameter & parameter);
std::ostream & operator<<(std::ostream & os, const std::vector<Parameter> & parameters);

}  // namespace rclcpp

namespace std
{

/// {"name": "<name>", "type": "<type>", "value": "<value>"}
std::string to_string(const rclcpp::Parameter & parameter);

/// {"<name>": {"type": "<type>", "value": "<value>"}, ...}
std::string to_string(const std::vector<rclcpp::Parameter> & parameters);

}  // namespace std

#endif  // RCLCPP__PARAMETER_HPP_
