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

// Parameter values and named parameters on their own: types, reads, texts and messages.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "rcl_interfaces/msg/parameter_descriptor.hpp"
#include "rcl_interfaces/msg/parameter_event.hpp"
#include "rcl_interfaces/srv/get_parameters.hpp"
#include "rcl_interfaces/srv/list_parameters.hpp"
#include "rcl_interfaces/srv/set_parameters_atomically.hpp"
#include "rclcpp/rclcpp.hpp"

namespace
{

using rclcpp::Parameter;
using rclcpp::ParameterType;
using rclcpp::ParameterValue;

// get<T>() hands out the stored type, whatever C++ type it was asked as.
static_assert(std::is_same<decltype(ParameterValue().get<int>()), const int64_t &>::value);
// A lone uint8_t reads as an integer, unlike std::vector<uint8_t>, which is a type of its own.
// decltype leaves its operand unevaluated, so the read of an empty value, which would throw at run
// time, never runs here.
static_assert(std::is_same<decltype(ParameterValue().get<uint8_t>()), const int64_t &>::value);
static_assert(std::is_same<decltype(ParameterValue().get<float>()), const double &>::value);
static_assert(
  std::is_same<decltype(ParameterValue().get<const char *>()), const std::string &>::value);
// Element types widen in the same way. As the result is a reference to the stored vector, a caller
// who asks for std::vector<int> still has to take it as a vector of int64_t.
static_assert(
  std::is_same<
    decltype(ParameterValue().get<std::vector<int>>()), const std::vector<int64_t> &>::value);
static_assert(
  std::is_same<
    decltype(ParameterValue().get<std::vector<float>>()), const std::vector<double> &>::value);
static_assert(
  std::is_same<
    decltype(Parameter().get_value<rclcpp::PARAMETER_BOOL>()), const bool &>::value);
// Pins the numbers as well as the names, since they travel in the type field of the messages, and
// shows that the enumerators are reachable with and without the enum's name.
static_assert(rclcpp::PARAMETER_STRING_ARRAY == 9 && ParameterType::PARAMETER_DOUBLE == 3);

// Sends a value of each type through its text, its message and a Parameter. A new type needs just
// another row, as the loop below holds the common checks.
TEST(ParameterValue, EachTypeReadsWritesAndPrints)
{
  struct Case
  {
    ParameterValue value;
    ParameterType type;
    std::string text;
    // A function and not an expected value, because the result type of get<T>() depends on T. The
    // row picks T, by C++ type or by enumerator.
    std::function<void(const ParameterValue &)> check_get;
  };
  // The texts differ in form: a lone double has six decimals (0.1 gives "0.100000"), doubles in an
  // array are short (2.0 gives "2"), and bytes are hexadecimal (255 gives "0xff"). The floats
  // 1.5f, 0.5f and 2.0f have exact binary forms, so widening them to double leaves them equal to
  // the literals.
  const std::vector<Case> cases = {
    {ParameterValue(), rclcpp::PARAMETER_NOT_SET, "not set", [](const ParameterValue &) {}},
    {ParameterValue(true), rclcpp::PARAMETER_BOOL, "true",
      [](const ParameterValue & v) {EXPECT_TRUE(v.get<bool>());}},
    {ParameterValue(false), rclcpp::PARAMETER_BOOL, "false",
      [](const ParameterValue & v) {EXPECT_FALSE(v.get<rclcpp::PARAMETER_BOOL>());}},
    {ParameterValue(5), rclcpp::PARAMETER_INTEGER, "5",
      [](const ParameterValue & v) {EXPECT_EQ(v.get<int>(), 5);}},
    {ParameterValue(int64_t{-9000000000}), rclcpp::PARAMETER_INTEGER, "-9000000000",
      [](const ParameterValue & v) {EXPECT_EQ(v.get<int64_t>(), -9000000000);}},
    {ParameterValue(1.5f), rclcpp::PARAMETER_DOUBLE, "1.500000",
      [](const ParameterValue & v) {EXPECT_EQ(v.get<double>(), 1.5);}},
    {ParameterValue(0.1), rclcpp::PARAMETER_DOUBLE, "0.100000",
      [](const ParameterValue & v) {EXPECT_EQ(v.get<float>(), 0.1);}},
    {ParameterValue("text"), rclcpp::PARAMETER_STRING, "text",
      [](const ParameterValue & v) {EXPECT_EQ(v.get<std::string>(), "text");}},
    {ParameterValue(std::string()), rclcpp::PARAMETER_STRING, "",
      [](const ParameterValue & v) {EXPECT_EQ(v.get<rclcpp::PARAMETER_STRING>(), "");}},
    {ParameterValue(std::vector<uint8_t>{0x1, 0xff}), rclcpp::PARAMETER_BYTE_ARRAY, "[0x1, 0xff]",
      [](const ParameterValue & v) {
        // The parentheses around the expected vector keep the comma inside its braces from
        // splitting the macro's arguments.
        EXPECT_EQ(v.get<std::vector<uint8_t>>(), (std::vector<uint8_t>{1, 255}));
      }},
    {ParameterValue(std::vector<bool>{true, false}), rclcpp::PARAMETER_BOOL_ARRAY, "[true, false]",
      [](const ParameterValue & v) {
        EXPECT_EQ(v.get<std::vector<bool>>(), (std::vector<bool>{true, false}));
      }},
    {ParameterValue(std::vector<int>{1, 2}), rclcpp::PARAMETER_INTEGER_ARRAY, "[1, 2]",
      [](const ParameterValue & v) {
        // Asked for as std::vector<int> but compared with a vector of int64_t. Vectors of
        // different element types have no operator==, so this compiles just because the stored
        // type is returned.
        EXPECT_EQ(v.get<std::vector<int>>(), (std::vector<int64_t>{1, 2}));
      }},
    {ParameterValue(std::vector<int64_t>{}), rclcpp::PARAMETER_INTEGER_ARRAY, "[]",
      [](const ParameterValue & v) {EXPECT_TRUE(v.get<std::vector<int64_t>>().empty());}},
    {ParameterValue(std::vector<float>{0.5f, 2.0f}), rclcpp::PARAMETER_DOUBLE_ARRAY, "[0.5, 2]",
      [](const ParameterValue & v) {
        EXPECT_EQ(v.get<std::vector<double>>(), (std::vector<double>{0.5, 2.0}));
      }},
    {ParameterValue(std::vector<double>{-1.25}), rclcpp::PARAMETER_DOUBLE_ARRAY, "[-1.25]",
      [](const ParameterValue & v) {
        EXPECT_EQ(v.get<rclcpp::PARAMETER_DOUBLE_ARRAY>(), std::vector<double>{-1.25});
      }},
    {ParameterValue(std::vector<std::string>{"x", "y"}), rclcpp::PARAMETER_STRING_ARRAY, "[x, y]",
      [](const ParameterValue & v) {
        EXPECT_EQ(v.get<std::vector<std::string>>(), (std::vector<std::string>{"x", "y"}));
      }},
  };
  for (const auto & c : cases) {
    // The rows share the same assertion lines, so the trace is what tells which row failed.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.value.get_type(), c.type);
    EXPECT_EQ(rclcpp::to_string(c.value), c.text);
    c.check_get(c.value);

    const auto message = c.value.to_value_msg();
    // Checked apart from the round trip below, which would also pass if both directions agreed on
    // the same wrong number.
    EXPECT_EQ(message.type, c.type);
    EXPECT_EQ(ParameterValue(message), c.value);
    const Parameter parameter("p", c.value);
    // A Parameter adds a name and must leave the value's message and text as they are. The name
    // has to survive the round trip too, since Parameter equality includes it.
    EXPECT_EQ(parameter.get_value_message(), message);
    EXPECT_EQ(Parameter::from_parameter_msg(parameter.to_parameter_msg()), parameter);
    EXPECT_EQ(parameter.value_to_string(), c.text);
  }
}

TEST(ParameterValue, MessageFieldsOtherThanTheTypesAreDropped)
{
  rcl_interfaces::msg::ParameterValue message;
  // The type field decides which member is read: 2.5 is taken, while the 7 and the "stray" set
  // below are ignored.
  message.type = rcl_interfaces::msg::ParameterType::PARAMETER_DOUBLE;
  message.double_value = 2.5;
  message.integer_value = 7;
  message.string_array_value = {"stray"};
  const ParameterValue value(message);
  EXPECT_EQ(value, ParameterValue(2.5));
  // Converting back gives the same message as a plain 2.5, so the stray members were not carried
  // along inside the value.
  EXPECT_EQ(value.to_value_msg(), ParameterValue(2.5).to_value_msg());
  // Equality covers the type, so the integer 5 and the double 5.0 differ although they are
  // numerically equal.
  EXPECT_NE(ParameterValue(5), ParameterValue(5.0));
  EXPECT_NE(ParameterValue(5), ParameterValue(6));
}

// Compares the exact exception class and the exact text of each failing read. Callers may catch by
// class and print the text, so a change in either one shows up here.
TEST(ParameterValue, WrongReadsThrowTheTypeAndTextOfRclcpp)
{
  struct Case
  {
    std::function<void()> read;
    // std::type_info cannot be copied into a table. std::type_index wraps it and compares by type.
    std::type_index error;
    std::string what;
  };
  // Which class is thrown depends on how the read is made. Reads by enumerator, through
  // ParameterValue or through the as_ accessors give the plain type error without a name.
  // Parameter::get_value<T>() with a C++ type gives the error that names the parameter, as for
  // 'rate'.
  const std::type_index type_error = typeid(rclcpp::ParameterTypeException);
  const std::type_index named_error = typeid(rclcpp::exceptions::InvalidParameterTypeException);
  const std::type_index runtime_error = typeid(std::runtime_error);
  rcl_interfaces::msg::ParameterValue unknown;
  // One above PARAMETER_STRING_ARRAY, which is 9. The number is refused while the value is being
  // built from the message, before a read is attempted.
  unknown.type = 10;
  rcl_interfaces::msg::Parameter unknown_parameter;
  unknown_parameter.value.type = 200;
  const std::vector<Case> cases = {
    {[] {ParameterValue(5).get<rclcpp::PARAMETER_DOUBLE>();}, type_error,
      "expected [double] got [integer]"},
    {[] {ParameterValue().get<bool>();}, type_error, "expected [bool] got [not set]"},
    {[] {ParameterValue("x").get<std::vector<std::string>>();}, type_error,
      "expected [string_array] got [string]"},
    {[] {Parameter("ival", 5).as_double();}, type_error, "expected [double] got [integer]"},
    {[] {Parameter("flag", true).as_string_array();}, type_error,
      "expected [string_array] got [bool]"},
    {[] {Parameter("ival", 5).get_value<rclcpp::PARAMETER_STRING>();}, type_error,
      "expected [string] got [integer]"},
    {[] {Parameter("rate", 2.0).get_value<int64_t>();}, named_error,
      "parameter 'rate' has invalid type: expected [integer] got [double]"},
    {[] {Parameter("ival", 5).get_value<double>();}, named_error,
      "parameter 'ival' has invalid type: expected [double] got [integer]"},
    {[unknown] {ParameterValue{unknown};}, runtime_error, "Unknown type: 10"},
    {[unknown_parameter] {Parameter::from_parameter_msg(unknown_parameter);}, runtime_error,
      "Unknown type: 200"},
  };
  for (const auto & c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.read();
      ADD_FAILURE() << "no exception";
    } catch (const std::exception & error) {
      // typeid on a reference to a polymorphic object gives the class that was thrown, so an
      // exception derived from the expected class fails the comparison instead of passing as its
      // base.
      EXPECT_EQ(std::type_index(typeid(error)), c.error);
      EXPECT_EQ(std::string(error.what()), c.what);
    }
  }
}

TEST(Parameter, NamesTypesAndAccessors)
{
  EXPECT_EQ(Parameter().get_name(), "");
  EXPECT_EQ(Parameter().get_type(), rclcpp::PARAMETER_NOT_SET);
  EXPECT_EQ(Parameter("only").get_name(), "only");
  EXPECT_EQ(Parameter("only").get_type_name(), "not set");
  EXPECT_EQ(Parameter("gain", 1.5f).get_type_name(), "double");

  EXPECT_TRUE(Parameter("b", true).as_bool());
  EXPECT_EQ(Parameter("i", 7).as_int(), 7);
  EXPECT_EQ(Parameter("d", 1.5f).as_double(), 1.5);
  EXPECT_EQ(Parameter("s", "hello").as_string(), "hello");
  EXPECT_EQ(Parameter("ba", std::vector<uint8_t>{3}).as_byte_array(), std::vector<uint8_t>{3});
  EXPECT_EQ(Parameter("bb", std::vector<bool>{true}).as_bool_array(), std::vector<bool>{true});
  EXPECT_EQ(Parameter("ia", std::vector<int>{4}).as_integer_array(), std::vector<int64_t>{4});
  EXPECT_EQ(Parameter("da", std::vector<float>{0.5f}).as_double_array(), std::vector<double>{0.5});
  EXPECT_EQ(
    Parameter("sa", std::vector<std::string>{"a"}).as_string_array(),
    std::vector<std::string>{"a"});
  EXPECT_EQ(Parameter("i", 7).get_value<int>(), 7);
  EXPECT_EQ(Parameter("i", 7).get_parameter_value(), ParameterValue(7));

  // int 7 and int64_t 7 are stored alike and compare equal. The next two lines change the name and
  // then the type, and either one is enough to make parameters differ.
  EXPECT_EQ(Parameter("i", 7), Parameter("i", ParameterValue(int64_t{7})));
  EXPECT_NE(Parameter("i", 7), Parameter("j", 7));
  EXPECT_NE(Parameter("i", 7), Parameter("i", 7.0));

  EXPECT_EQ(
    std::to_string(Parameter("ival", 5)), R"({"name": "ival", "type": "integer", "value": "5"})");
  // The text of a list is keyed by name and follows the order of the vector. Values are quoted
  // whatever their type, so 1.5 appears as "1.500000" in quotes.
  const std::vector<Parameter> two = {Parameter("a", 1.5), Parameter("b", "x")};
  const std::string two_text =
    R"({"a": {"type": "double", "value": "1.500000"}, "b": {"type": "string", "value": "x"}})";
  EXPECT_EQ(std::to_string(two), two_text);
  EXPECT_EQ(std::to_string(std::vector<Parameter>{}), "{}");

  std::ostringstream printed;
  // Streaming yields the same texts as std::to_string, and a ParameterType streams as its name,
  // not as its number.
  printed << rclcpp::PARAMETER_BYTE_ARRAY << " " << Parameter("ival", 5) << " " << two;
  EXPECT_EQ(
    printed.str(),
    "byte_array " + std::to_string(Parameter("ival", 5)) + " " + two_text);
  // A number without an enumerator gets a fallback text here, whereas building a ParameterValue
  // from a message with an unknown type throws.
  EXPECT_EQ(rclcpp::to_string(static_cast<ParameterType>(42)), "unknown type");
}

TEST(Interfaces, DefaultsConstantsAndBoundsOfTheParameterTypes)
{
  const rcl_interfaces::msg::ParameterDescriptor descriptor;
  EXPECT_FALSE(descriptor.read_only);
  EXPECT_FALSE(descriptor.dynamic_typing);
  // A copy, because the descriptor is const. The sequence holds at most one range: the first
  // push_back succeeds and the second throws.
  auto bounded = descriptor.floating_point_range;
  bounded.push_back(rcl_interfaces::msg::FloatingPointRange());
  EXPECT_THROW(bounded.push_back(rcl_interfaces::msg::FloatingPointRange()), std::length_error);
  EXPECT_EQ(rcl_interfaces::srv::ListParameters::Request::DEPTH_RECURSIVE, 0u);
  // A request left at its defaults therefore asks for the full recursive listing, not for an empty
  // one.
  EXPECT_EQ(rcl_interfaces::srv::ListParameters::Request().depth, 0u);
  // A result starts out as a failure, so code that accepts a set has to write true into it
  // explicitly.
  EXPECT_FALSE(rcl_interfaces::srv::SetParametersAtomically::Response().result.successful);
  EXPECT_TRUE(rcl_interfaces::srv::GetParameters::Response().values.empty());
  EXPECT_TRUE(rcl_interfaces::msg::ParameterEvent().deleted_parameters.empty());
}

}  // namespace
