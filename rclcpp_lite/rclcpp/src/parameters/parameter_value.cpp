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

#include "rclcpp/parameter_value.hpp"

#include <cstdint>
#include <ios>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace rclcpp
{

// Holds one parameter value of a run-time type and turns types and values into text. A value is
// kept as a ParameterValue message whose type field says which of the other fields counts. Each
// constructor sets that type and at most the one matching field, leaving the rest at their
// defaults; comparison relies on this because it compares whole messages. Values arrive from C++
// types or from a received message, and go back out through to_value_msg or to_string.
std::string to_string(ParameterType type)
{
  switch (type) {
    case PARAMETER_NOT_SET:
      return "not set";
    case PARAMETER_BOOL:
      return "bool";
    case PARAMETER_INTEGER:
      return "integer";
    case PARAMETER_DOUBLE:
      return "double";
    case PARAMETER_STRING:
      return "string";
    case PARAMETER_BYTE_ARRAY:
      return "byte_array";
    case PARAMETER_BOOL_ARRAY:
      return "bool_array";
    case PARAMETER_INTEGER_ARRAY:
      return "integer_array";
    case PARAMETER_DOUBLE_ARRAY:
      return "double_array";
    case PARAMETER_STRING_ARRAY:
      return "string_array";
  }
  // Reached only by a number cast to ParameterType that matches no enumerator. Leaving out a
  // default label lets compilers point to an enumerator added later without a case.
  return "unknown type";
}

std::ostream & operator<<(std::ostream & os, ParameterType type)
{
  return os << to_string(type);
}

ParameterValue::ParameterValue()
{
  value_.type = PARAMETER_NOT_SET;
}

ParameterValue::ParameterValue(const rcl_interfaces::msg::ParameterValue & value)
{
  // Only the field the type names is taken, so that equal values compare equal and the
  // message built back carries nothing else.
  value_.type = value.type;
  switch (value.type) {
    case PARAMETER_NOT_SET:
      break;
    case PARAMETER_BOOL:
      value_.bool_value = value.bool_value;
      break;
    case PARAMETER_INTEGER:
      value_.integer_value = value.integer_value;
      break;
    case PARAMETER_DOUBLE:
      value_.double_value = value.double_value;
      break;
    case PARAMETER_STRING:
      value_.string_value = value.string_value;
      break;
    case PARAMETER_BYTE_ARRAY:
      value_.byte_array_value = value.byte_array_value;
      break;
    case PARAMETER_BOOL_ARRAY:
      value_.bool_array_value = value.bool_array_value;
      break;
    case PARAMETER_INTEGER_ARRAY:
      value_.integer_array_value = value.integer_array_value;
      break;
    case PARAMETER_DOUBLE_ARRAY:
      value_.double_array_value = value.double_array_value;
      break;
    case PARAMETER_STRING_ARRAY:
      value_.string_array_value = value.string_array_value;
      break;
    // A message can carry any number as its type, so an unlisted one is refused here: type 42
    // throws "Unknown type: 42". No object comes into being, and get_type can therefore rely on a
    // listed type.
    default:
      throw std::runtime_error("Unknown type: " + std::to_string(value.type));
  }
}

ParameterValue::ParameterValue(const bool bool_value)
{
  value_.type = PARAMETER_BOOL;
  value_.bool_value = bool_value;
}

// Without this overload a plain int would be ambiguous, since its conversions to bool, int64_t and
// double rank equally.
ParameterValue::ParameterValue(const int int_value)
: ParameterValue(static_cast<int64_t>(int_value))
{}

ParameterValue::ParameterValue(const int64_t int_value)
{
  value_.type = PARAMETER_INTEGER;
  value_.integer_value = int_value;
}

// Widening keeps the float's exact value, so 0.1f is stored as about 0.100000001 and does not
// equal a value made from the double 0.1.
ParameterValue::ParameterValue(const float double_value)
: ParameterValue(static_cast<double>(double_value))
{}

ParameterValue::ParameterValue(const double double_value)
{
  value_.type = PARAMETER_DOUBLE;
  value_.double_value = double_value;
}

ParameterValue::ParameterValue(const std::string & string_value)
{
  value_.type = PARAMETER_STRING;
  value_.string_value = string_value;
}

// Without this overload a string literal would become a bool, because the built-in pointer
// conversion is preferred to building a std::string. The pointer must not be null, as std::string
// cannot be built from one.
ParameterValue::ParameterValue(const char * string_value)
: ParameterValue(std::string(string_value))
{}

ParameterValue::ParameterValue(const std::vector<uint8_t> & byte_array_value)
{
  value_.type = PARAMETER_BYTE_ARRAY;
  value_.byte_array_value = byte_array_value;
}

ParameterValue::ParameterValue(const std::vector<bool> & bool_array_value)
{
  value_.type = PARAMETER_BOOL_ARRAY;
  value_.bool_array_value = bool_array_value;
}

ParameterValue::ParameterValue(const std::vector<int> & int_array_value)
{
  value_.type = PARAMETER_INTEGER_ARRAY;
  // Vectors of different element types do not convert to each other, so the elements are widened
  // one by one to 64 bits.
  value_.integer_array_value.assign(int_array_value.begin(), int_array_value.end());
}

ParameterValue::ParameterValue(const std::vector<int64_t> & int_array_value)
{
  value_.type = PARAMETER_INTEGER_ARRAY;
  value_.integer_array_value = int_array_value;
}

ParameterValue::ParameterValue(const std::vector<float> & double_array_value)
{
  value_.type = PARAMETER_DOUBLE_ARRAY;
  // Each float is widened to double, with the same effect on equality as in the single float
  // constructor.
  value_.double_array_value.assign(double_array_value.begin(), double_array_value.end());
}

ParameterValue::ParameterValue(const std::vector<double> & double_array_value)
{
  value_.type = PARAMETER_DOUBLE_ARRAY;
  value_.double_array_value = double_array_value;
}

ParameterValue::ParameterValue(const std::vector<std::string> & string_array_value)
{
  value_.type = PARAMETER_STRING_ARRAY;
  value_.string_array_value = string_array_value;
}

ParameterType ParameterValue::get_type() const
{
  return static_cast<ParameterType>(value_.type);
}

// The caller gets its own copy, so changing the returned message does not alter this value.
rcl_interfaces::msg::ParameterValue ParameterValue::to_value_msg() const
{
  return value_;
}

// The type takes part in the comparison, so integer 1 and double 1.0 differ. A double NaN is
// unequal even to itself.
bool ParameterValue::operator==(const ParameterValue & rhs) const
{
  return value_ == rhs.value_;
}

bool ParameterValue::operator!=(const ParameterValue & rhs) const
{
  return !(*this == rhs);
}

namespace
{

/// "[a, b, c]", each element as `write` puts it on the stream.
template<typename T, typename Write>
std::string array_to_string(const std::vector<T> & values, Write write)
{
  std::ostringstream text;
  text << "[";
  for (size_t i = 0; i < values.size(); ++i) {
    // The separator goes before each element except the first, so an empty vector gives "[]" and
    // nothing trails the last element.
    if (i > 0) {
      text << ", ";
    }
    // All elements share one stream, so a format flag set by `write` stays in force for the
    // elements after it.
    write(text, values[i]);
  }
  text << "]";
  return text.str();
}

}  // namespace

// The text is meant for reading, not for parsing back: strings get no quotes or escapes, so the
// string "true" and the bool true look alike.
std::string to_string(const ParameterValue & value)
{
  const auto plain = [](std::ostream & os, const auto & element) {os << element;};
  switch (value.get_type()) {
    case PARAMETER_NOT_SET:
      return "not set";
    case PARAMETER_BOOL:
      return value.get<PARAMETER_BOOL>() ? "true" : "false";
    case PARAMETER_INTEGER:
      return std::to_string(value.get<PARAMETER_INTEGER>());
    case PARAMETER_DOUBLE:
      // std::to_string writes six decimals, so 0.5 gives "0.500000" and 0.0000001 gives
      // "0.000000". Double arrays go through a stream instead, where 0.5 stays "0.5".
      return std::to_string(value.get<PARAMETER_DOUBLE>());
    case PARAMETER_STRING:
      return value.get<PARAMETER_STRING>();
    case PARAMETER_BYTE_ARRAY:
      return array_to_string(
        value.get<PARAMETER_BYTE_ARRAY>(), [](std::ostream & os, uint8_t byte) {
          // Without the cast a uint8_t would be written as a character. Bytes 10 and 255 give
          // "[0xa, 0xff]", while a zero byte is written as plain "0" because showbase adds no
          // prefix to zero.
          os << std::hex << std::showbase << static_cast<int>(byte);
        });
    case PARAMETER_BOOL_ARRAY:
      return array_to_string(
        value.get<PARAMETER_BOOL_ARRAY>(), [](std::ostream & os, bool flag) {
          os << (flag ? "true" : "false");
        });
    case PARAMETER_INTEGER_ARRAY:
      return array_to_string(value.get<PARAMETER_INTEGER_ARRAY>(), plain);
    case PARAMETER_DOUBLE_ARRAY:
      return array_to_string(value.get<PARAMETER_DOUBLE_ARRAY>(), plain);
    case PARAMETER_STRING_ARRAY:
      // Elements are joined as they are, so the two strings "a, b" and "c" give "[a, b, c]", the
      // same text as three separate strings.
      return array_to_string(value.get<PARAMETER_STRING_ARRAY>(), plain);
  }
  return "unknown type";
}

}  // namespace rclcpp
