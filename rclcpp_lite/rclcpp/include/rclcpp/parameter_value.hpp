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

#ifndef RCLCPP__PARAMETER_VALUE_HPP_
#define RCLCPP__PARAMETER_VALUE_HPP_

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "rcl_interfaces/msg/parameter_type.hpp"
#include "rcl_interfaces/msg/parameter_value.hpp"

namespace rclcpp
{

/// The kinds of parameter value; the numbers are those of rcl_interfaces/msg/ParameterType.
enum ParameterType : uint8_t
{
  PARAMETER_NOT_SET = rcl_interfaces::msg::ParameterType::PARAMETER_NOT_SET,
  PARAMETER_BOOL = rcl_interfaces::msg::ParameterType::PARAMETER_BOOL,
  PARAMETER_INTEGER = rcl_interfaces::msg::ParameterType::PARAMETER_INTEGER,
  PARAMETER_DOUBLE = rcl_interfaces::msg::ParameterType::PARAMETER_DOUBLE,
  PARAMETER_STRING = rcl_interfaces::msg::ParameterType::PARAMETER_STRING,
  PARAMETER_BYTE_ARRAY = rcl_interfaces::msg::ParameterType::PARAMETER_BYTE_ARRAY,
  PARAMETER_BOOL_ARRAY = rcl_interfaces::msg::ParameterType::PARAMETER_BOOL_ARRAY,
  PARAMETER_INTEGER_ARRAY = rcl_interfaces::msg::ParameterType::PARAMETER_INTEGER_ARRAY,
  PARAMETER_DOUBLE_ARRAY = rcl_interfaces::msg::ParameterType::PARAMETER_DOUBLE_ARRAY,
  PARAMETER_STRING_ARRAY = rcl_interfaces::msg::ParameterType::PARAMETER_STRING_ARRAY,
};

/// "not set", "bool", "integer", ... "string_array"; "unknown type" for any other number.
std::string to_string(ParameterType type);

std::ostream & operator<<(std::ostream & os, ParameterType type);

/// A value read as a type it does not hold.
class ParameterTypeException : public std::runtime_error
{
public:
  /// The text is "expected [<expected>] got [<actual>]".
  ParameterTypeException(ParameterType expected, ParameterType actual)
  : std::runtime_error("expected [" + to_string(expected) + "] got [" + to_string(actual) + "]")
  {}
};

namespace detail
{

/// Where a value of each type is kept in the message, and as what C++ type it is read.
template<ParameterType type>
struct ParameterField;

template<>
struct ParameterField<PARAMETER_BOOL>
{
  using type = bool;
  static const type & of(const rcl_interfaces::msg::ParameterValue & v) {return v.bool_value;}
};

template<>
struct ParameterField<PARAMETER_INTEGER>
{
  using type = int64_t;
  static const type & of(const rcl_interfaces::msg::ParameterValue & v) {return v.integer_value;}
};

template<>
struct ParameterField<PARAMETER_DOUBLE>
{
  using type = double;
  static const type & of(const rcl_interfaces::msg::ParameterValue & v) {return v.double_value;}
};

template<>
struct ParameterField<PARAMETER_STRING>
{
  using type = std::string;
  static const type & of(const rcl_interfaces::msg::ParameterValue & v) {return v.string_value;}
};

template<>
struct ParameterField<PARAMETER_BYTE_ARRAY>
{
  using type = std::vector<uint8_t>;
  static const type & of(const rcl_interfaces::msg::ParameterValue & v)
  {
    return v.byte_array_value;
  }
};

template<>
struct ParameterField<PARAMETER_BOOL_ARRAY>
{
  using type = std::vector<bool>;
  static const type & of(const rcl_interfaces::msg::ParameterValue & v)
  {
    return v.bool_array_value;
  }
};

template<>
struct ParameterField<PARAMETER_INTEGER_ARRAY>
{
  using type = std::vector<int64_t>;
  static const type & of(const rcl_interfaces::msg::ParameterValue & v)
  {
    return v.integer_array_value;
  }
};

template<>
struct ParameterField<PARAMETER_DOUBLE_ARRAY>
{
  using type = std::vector<double>;
  static const type & of(const rcl_interfaces::msg::ParameterValue & v)
  {
    return v.double_array_value;
  }
};

template<>
struct ParameterField<PARAMETER_STRING_ARRAY>
{
  using type = std::vector<std::string>;
  static const type & of(const rcl_interfaces::msg::ParameterValue & v)
  {
    return v.string_array_value;
  }
};

/// The type get<T>() reads a C++ type T as; PARAMETER_NOT_SET when T is none of them.
template<typename T>
constexpr ParameterType parameter_type_of()
{
  if (std::is_same<T, bool>::value) {
    return PARAMETER_BOOL;
  }
  if (std::is_integral<T>::value) {
    return PARAMETER_INTEGER;
  }
  if (std::is_floating_point<T>::value) {
    return PARAMETER_DOUBLE;
  }
  if (std::is_convertible<T, std::string>::value) {
    return PARAMETER_STRING;
  }
  if (std::is_convertible<T, const std::vector<uint8_t> &>::value) {
    return PARAMETER_BYTE_ARRAY;
  }
  if (std::is_convertible<T, const std::vector<bool> &>::value) {
    return PARAMETER_BOOL_ARRAY;
  }
  if (std::is_convertible<T, const std::vector<int> &>::value ||
    std::is_convertible<T, const std::vector<int64_t> &>::value)
  {
    return PARAMETER_INTEGER_ARRAY;
  }
  if (std::is_convertible<T, const std::vector<float> &>::value ||
    std::is_convertible<T, const std::vector<double> &>::value)
  {
    return PARAMETER_DOUBLE_ARRAY;
  }
  if (std::is_convertible<T, const std::vector<std::string> &>::value) {
    return PARAMETER_STRING_ARRAY;
  }
  return PARAMETER_NOT_SET;
}

}  // namespace detail

/// A parameter's value: nothing (PARAMETER_NOT_SET) or one value of one of the nine types.
class ParameterValue
{
public:
  /// No value: PARAMETER_NOT_SET.
  ParameterValue();
  /// Takes the field that the message's type names; throws std::runtime_error
  /// ("Unknown type: <n>") for a type number outside 0..9.
  explicit ParameterValue(const rcl_interfaces::msg::ParameterValue & value);
  explicit ParameterValue(const bool bool_value);
  /// An int is kept as an integer (int64_t).
  explicit ParameterValue(const int int_value);
  explicit ParameterValue(const int64_t int_value);
  /// A float is kept as a double.
  explicit ParameterValue(const float double_value);
  explicit ParameterValue(const double double_value);
  explicit ParameterValue(const std::string & string_value);
  explicit ParameterValue(const char * string_value);
  explicit ParameterValue(const std::vector<uint8_t> & byte_array_value);
  explicit ParameterValue(const std::vector<bool> & bool_array_value);
  explicit ParameterValue(const std::vector<int> & int_array_value);
  explicit ParameterValue(const std::vector<int64_t> & int_array_value);
  explicit ParameterValue(const std::vector<float> & double_array_value);
  explicit ParameterValue(const std::vector<double> & double_array_value);
  explicit ParameterValue(const std::vector<std::string> & string_array_value);

  ParameterType get_type() const;

  /// The value as a message: `type` and the one field it names; the others are left empty.
  rcl_interfaces::msg::ParameterValue to_value_msg() const;

  bool operator==(const ParameterValue & rhs) const;
  bool operator!=(const ParameterValue & rhs) const;

  /// The value as the type named; throws ParameterTypeException when it holds another type.
  template<ParameterType type>
  const typename detail::ParameterField<type>::type & get() const
  {
    if (get_type() != type) {
      throw ParameterTypeException(type, get_type());
    }
    return detail::ParameterField<type>::of(value_);
  }

  /// The value as the type a C++ type T stands for: bool; any other integral type (read as
  /// int64_t); any floating point type (read as double); anything convertible to std::string;
  /// or one of the vectors (std::vector<int> read as std::vector<int64_t>, std::vector<float>
  /// as std::vector<double>). Throws ParameterTypeException when it holds another type.
  template<typename T>
  const typename detail::ParameterField<detail::parameter_type_of<T>()>::type & get() const
  {
    return get<detail::parameter_type_of<T>()>();
  }

private:
  rcl_interfaces::msg::ParameterValue value_;
};

/// The value as text: true/false, decimal integers, doubles as std::to_string gives them, the
/// string itself, "[a, b]" for arrays (bytes in hexadecimal), "not set" for no value.
std::string to_string(const ParameterValue & value);

}  // namespace rclcpp

#endif  // RCLCPP__PARAMETER_VALUE_HPP_
