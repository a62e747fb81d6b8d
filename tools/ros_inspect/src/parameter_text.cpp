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

#include "ros_inspect/parameter_text.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "rcl_interfaces/msg/parameter_type.hpp"
#include "ros_inspect/yaml_printer.hpp"

namespace ros_inspect
{

namespace
{

using rcl_interfaces::msg::ParameterType;

/// What PyYAML makes of one scalar.
struct Scalar
{
  // Kind tells which of the value fields below is meaningful; the others keep their defaults.
  // kOther has no field, as it covers nulls, nested collections and mappings, which have no
  // parameter type of their own here.
  enum class Kind { kBool, kInteger, kFloat, kString, kOther };
  // A Scalar that nobody fills in counts as kOther, which resolve_plain uses to report a null.
  Kind kind = Kind::kOther;
  bool boolean = false;
  int64_t integer = 0;
  double floating = 0.0;
  std::string string;
};

// Text made of blanks alone gives an empty string. Past that check a non-blank character is known
// to exist, so the search from the end cannot fail.
std::string trim(const std::string & text)
{
  const char * blanks = " \t\r\n";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) {
    return std::string();
  }
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// YAML 1.1 allows underscores between digits, as in "1_000", but neither the digit loop in
// resolve_integer nor strtod understands them.
std::string without_underscores(std::string text)
{
  text.erase(std::remove(text.begin(), text.end(), '_'), text.end());
  return text;
}

/// YAML 1.1's integer forms; throws std::invalid_argument when the value needs more than 64
/// bits, where Python would hold it and a parameter cannot.
std::optional<int64_t> resolve_integer(const std::string & text)
{
  static const std::regex binary("[-+]?0b[0-1_]+");
  // Octal needs a character after the leading zero, so "0" is decimal and "010" is 8. "08" matches
  // none of the four patterns, nor a float, and ends up a string.
  static const std::regex octal("[-+]?0[0-7_]+");
  static const std::regex decimal("[-+]?(0|[1-9][0-9_]*)");
  static const std::regex hexadecimal("[-+]?0x[0-9a-fA-F_]+");
  int base = 0;
  // The number of characters between the sign and the digits: two for "0x" and "0b", one for the
  // octal zero, none for decimal.
  size_t prefix = 0;
  if (std::regex_match(text, binary)) {
    base = 2;
    prefix = 2;
  } else if (std::regex_match(text, hexadecimal)) {
    base = 16;
    prefix = 2;
  } else if (std::regex_match(text, decimal)) {
    base = 10;
  } else if (std::regex_match(text, octal)) {
    base = 8;
    prefix = 1;
  } else {
    return std::nullopt;
  }
  const bool negative = text[0] == '-';
  const size_t sign = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  // For "-0x1_F" this skips the sign and the two prefix characters and leaves "1F".
  const std::string digits = without_underscores(text.substr(sign + prefix));
  // The patterns also accept text with underscores in place of digits, such as "0x_". With nothing
  // left to convert it is not an integer.
  if (digits.empty()) {
    return std::nullopt;
  }
  // The magnitude, which may be one more than INT64_MAX for a negative value.
  const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + negative;
  uint64_t magnitude = 0;
  for (const char c : digits) {
    // Letters appear in hexadecimal text alone, where 'a' to 'f' in either case map to 10 to 15.
    const uint64_t digit = static_cast<uint64_t>(
      std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
    // The test is arranged to run before the multiplication, so the unsigned arithmetic cannot
    // wrap. For "9223372036854775808" the last step compares 922337203685477580 with
    // (9223372036854775807 - 8) / 10 = 922337203685477579 and throws. With a minus sign the limit
    // is one higher, the quotient is 922337203685477580, and the value is accepted.
    if (magnitude > (limit - digit) / static_cast<uint64_t>(base)) {
      throw std::invalid_argument("integer '" + text + "' does not fit in 64 bits");
    }
    magnitude = magnitude * static_cast<uint64_t>(base) + digit;
  }
  // The negation is done in unsigned arithmetic because the magnitude of INT64_MIN, 2^63, has no
  // positive int64_t to negate.
  return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

/// YAML 1.1's float forms as PyYAML has them: a '.' is needed, an exponent needs its sign.
std::optional<double> resolve_float(const std::string & text)
{
  // "1." and "1.5e+3" match, while "1e5" and "1.5e3" do not and stay strings. The sign belongs to
  // the first alternative alone, so "-.5" is a string too.
  static const std::regex number(
    "[-+]?[0-9][0-9_]*\\.[0-9_]*([eE][-+][0-9]+)?|\\.[0-9][0-9_]*([eE][-+][0-9]+)?");
  static const std::regex infinity("[-+]?\\.(inf|Inf|INF)");
  static const std::regex not_a_number("\\.(nan|NaN|NAN)");
  // The words for infinity and NaN are handled before strtod because their YAML spelling starts
  // with a dot, which strtod does not accept.
  if (std::regex_match(text, infinity)) {
    return text[0] == '-' ? -std::numeric_limits<double>::infinity() :
           std::numeric_limits<double>::infinity();
  }
  if (std::regex_match(text, not_a_number)) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  if (std::regex_match(text, number)) {
    // The pattern has already vetted the whole text, so no end pointer is needed to look for
    // trailing characters.
    return std::strtod(without_underscores(text).c_str(), nullptr);
  }
  return std::nullopt;
}

// Tries null, boolean, integer and float in turn, and what fits none of them is a string. The text
// must already be trimmed, since the patterns and word lists match it whole: " 5" would be a
// string. An integer beyond 64 bits throws from here instead of falling through to a string.
Scalar resolve_plain(const std::string & text)
{
  // The words are compared exactly, so "True" is a boolean but "tRUE" is a string, and so is a
  // single "y".
  static const std::set<std::string> truths = {
    "yes", "Yes", "YES", "true", "True", "TRUE", "on", "On", "ON"};
  static const std::set<std::string> falsehoods = {
    "no", "No", "NO", "false", "False", "FALSE", "off", "Off", "OFF"};
  static const std::set<std::string> nulls = {"", "~", "null", "Null", "NULL"};
  Scalar scalar;
  if (nulls.count(text)) {
    return scalar;
  }
  if (truths.count(text) || falsehoods.count(text)) {
    scalar.kind = Scalar::Kind::kBool;
    scalar.boolean = truths.count(text) > 0;
  } else if (const auto integer = resolve_integer(text)) {
    scalar.kind = Scalar::Kind::kInteger;
    scalar.integer = *integer;
  } else if (const auto floating = resolve_float(text)) {
    scalar.kind = Scalar::Kind::kFloat;
    scalar.floating = *floating;
  } else {
    scalar.kind = Scalar::Kind::kString;
    scalar.string = text;
  }
  return scalar;
}

/// A whole quoted scalar, unquoted; nullopt when `text` is not exactly one.
std::optional<std::string> unquote(const std::string & text)
{
  // The size check rejects a lone quote character, which would count as both its opening and its
  // closing. The caller has to make sure that the first character is a quote, since it is not
  // tested here.
  if (text.size() < 2 || text.back() != text.front()) {
    return std::nullopt;
  }
  const char quote = text.front();
  std::string out;
  // Runs over the characters between the outer quotes.
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    const char c = text[i];
    if (quote == '\'' && c == '\'') {
      // '' is a quote inside single quotes; a lone one would have ended the scalar.
      if (i + 2 >= text.size() || text[i + 1] != '\'') {
        return std::nullopt;
      }
      out += '\'';
      // The second quote of the pair is consumed here, so 'it''s' gives it's with a single quote.
      ++i;
    } else if (quote == '"' && c == '"') {
      // An unescaped double quote ends the scalar early, leaving text after it. Escaped ones do
      // not get here, as the branch below consumes them together with their backslash.
      return std::nullopt;
    } else if (quote == '"' && c == '\\') {
      // A backslash right before the last character escapes the closing quote, which leaves the
      // scalar without an end.
      if (i + 2 >= text.size()) {
        return std::nullopt;
      }
      const char escaped = text[++i];
      switch (escaped) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '0': out += '\0'; break;
        // This covers the escaped double quote and the escaped backslash, which stand for
        // themselves.
        default: out += escaped;
      }
    } else {
      out += c;
    }
  }
  return out;
}

/// The items of a flow sequence "[a, b]"; nullopt for text PyYAML would not read as one.
std::optional<std::vector<Scalar>> flow_sequence(const std::string & text)
{
  // Works in two passes: the text between the brackets is split at its top-level commas, then each
  // item is classified. Scalars of mixed kinds are fine here; array_value decides whether they
  // form an array.
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') {
    return std::nullopt;
  }
  std::vector<std::string> items;
  std::string item;
  char quote = 0;
  int depth = 0;
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      // Inside quotes just the matching quote character counts, so commas and brackets there are
      // plain text. A doubled single quote closes and at once reopens the quoting, which leaves
      // the split unaffected.
      quote = c == quote ? 0 : quote;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '[' || c == '{') {
      ++depth;
    } else if (c == ']' || c == '}') {
      // A closing bracket without its opening one means that the outer pair do not belong
      // together: "[a], [b]" starts and ends correctly but drops below zero at the first ']'.
      if (--depth < 0) {
        return std::nullopt;
      }
    } else if (c == ',' && depth == 0) {
      // Empty items are stored too, so that the second pass can reject "[a,,b]". Commas inside
      // nested brackets are left in the item.
      items.push_back(trim(item));
      item.clear();
      continue;
    }
    item += c;
  }
  // An unclosed quote or bracket would have swallowed the commas after it, so the items cannot be
  // relied on.
  if (quote != 0 || depth != 0) {
    return std::nullopt;
  }
  const std::string last = trim(item);
  // "[a, b,]" is two items, "[]" none; an empty item anywhere else does not parse.
  if (!last.empty()) {
    items.push_back(last);
  }
  std::vector<Scalar> scalars;
  for (const auto & entry : items) {
    if (entry.empty()) {
      return std::nullopt;
    }
    Scalar scalar;
    // Reading the first and last characters is fine because empty entries have already returned.
    const bool nested = entry.front() == '[' || entry.front() == '{';
    const bool mapping = entry.find(": ") != std::string::npos || entry.back() == ':';
    // Quotes are tested before the mapping check, so 'a: b' in quotes is a string and not a
    // mapping.
    if (entry.front() == '\'' || entry.front() == '"') {
      const auto unquoted = unquote(entry);
      if (!unquoted) {
        return std::nullopt;
      }
      scalar.kind = Scalar::Kind::kString;
      scalar.string = *unquoted;
    } else if (nested || mapping) {
      // The content of a nested item is not parsed. Its kind is enough to keep array_value from
      // choosing an array type, and the whole text then becomes a string.
      scalar.kind = Scalar::Kind::kOther;
    } else {
      scalar = resolve_plain(entry);
    }
    scalars.push_back(scalar);
  }
  return scalars;
}

// True for an empty list, whatever the kinds, which is why "[]" becomes an empty boolean array in
// array_value.
bool all_of_kind(const std::vector<Scalar> & items, std::initializer_list<Scalar::Kind> kinds)
{
  return std::all_of(
    items.begin(), items.end(), [&](const Scalar & item) {
      return std::find(kinds.begin(), kinds.end(), item.kind) != kinds.end();
    });
}

/// ros2's choice among the array types, in its order: Python's bools are also its ints.
rclcpp::ParameterValue array_value(const std::vector<Scalar> & items, const std::string & text)
{
  using Kind = Scalar::Kind;
  // This must come before the integer case, which accepts booleans as well and would turn [true,
  // false] into [1, 0].
  if (all_of_kind(items, {Kind::kBool})) {
    std::vector<bool> values;
    for (const auto & item : items) {
      values.push_back(item.boolean);
    }
    return rclcpp::ParameterValue(values);
  }
  if (all_of_kind(items, {Kind::kInteger, Kind::kBool})) {
    std::vector<int64_t> values;
    for (const auto & item : items) {
      // In a mixed list the booleans become 0 or 1: [2, true] gives [2, 1].
      values.push_back(item.kind == Kind::kBool ? int64_t{item.boolean} : item.integer);
    }
    return rclcpp::ParameterValue(values);
  }
  // Integers are not widened, so [1.0, 2] matches no array type and ends up as a string.
  if (all_of_kind(items, {Kind::kFloat})) {
    std::vector<double> values;
    for (const auto & item : items) {
      values.push_back(item.floating);
    }
    return rclcpp::ParameterValue(values);
  }
  if (all_of_kind(items, {Kind::kString})) {
    std::vector<std::string> values;
    for (const auto & item : items) {
      values.push_back(item.string);
    }
    return rclcpp::ParameterValue(values);
  }
  // The fallback keeps the text as typed, with its brackets and blanks.
  return rclcpp::ParameterValue(text);
}

// Gives the repr of a Python bytes object of length one. The single quote is the one value written
// in double quotes, so it needs no backslash.
std::string python_bytes(uint8_t byte)
{
  switch (byte) {
    case '\\': return "b'\\\\'";
    case '\'': return "b\"'\"";
    case '\t': return "b'\\t'";
    case '\n': return "b'\\n'";
    case '\r': return "b'\\r'";
    default:
      break;
  }
  if (byte >= 0x20 && byte < 0x7F) {
    return std::string("b'") + static_cast<char>(byte) + "'";
  }
  // The longest result, such as b'\x00', has seven characters and takes all eight with the
  // terminating null.
  char escaped[8];
  std::snprintf(escaped, sizeof(escaped), "b'\\x%02x'", byte);
  return escaped;
}

// The format function turns one element into text, so the same loop serves bytes, booleans,
// numbers and strings.
template<typename T, typename FormatT>
std::string python_list(const std::vector<T> & values, FormatT format)
{
  std::string out = "[";
  for (size_t i = 0; i < values.size(); ++i) {
    out += (i == 0 ? "" : ", ") + format(values[i]);
  }
  return out + "]";
}

/// rclpy keeps numeric sequences in Python arrays, whose repr names the element type.
template<typename T, typename FormatT>
std::string python_array(char typecode, const std::vector<T> & values, FormatT format)
{
  const std::string start = std::string("array('") + typecode + "'";
  // Python leaves out the list for an empty array: array('q') against array('q', [1, 2]).
  return values.empty() ? start + ")" : start + ", " + python_list(values, format) + ")";
}

}  // namespace

// The kind is judged on the trimmed text, but a string value is made from the untrimmed one: " 5 "
// is the integer 5, while " abc " keeps its blanks. Text that does not parse becomes a string. The
// exception is an integer too large for 64 bits, alone or in a list, for which
// std::invalid_argument reaches the caller.
rclcpp::ParameterValue parse_parameter_value(const std::string & text)
{
  const std::string trimmed = trim(text);
  if (!trimmed.empty() && trimmed.front() == '[') {
    const auto items = flow_sequence(trimmed);
    return items ? array_value(*items, text) : rclcpp::ParameterValue(text);
  }
  if (!trimmed.empty() && (trimmed.front() == '\'' || trimmed.front() == '"')) {
    // ros2 sends what was typed, quotes and all, for every string.
    return rclcpp::ParameterValue(text);
  }
  const Scalar scalar = resolve_plain(trimmed);
  switch (scalar.kind) {
    case Scalar::Kind::kBool:
      return rclcpp::ParameterValue(scalar.boolean);
    case Scalar::Kind::kInteger:
      return rclcpp::ParameterValue(scalar.integer);
    case Scalar::Kind::kFloat:
      return rclcpp::ParameterValue(scalar.floating);
    // Nulls land here together with strings, so "null" or "~" sets a string of those characters
    // and does not unset the parameter.
    default:
      return rclcpp::ParameterValue(text);
  }
}

// Follows Python's repr of a string, so that string arrays print as a Python list of them.
std::string python_string(const std::string & value)
{
  const bool single = value.find('\'') != std::string::npos;
  const bool dual = value.find('"') != std::string::npos;
  // Double quotes are used just when they avoid escaping. If both kinds occur, single quotes
  // enclose the text and the ones inside get a backslash.
  const char quote = single && !dual ? '"' : '\'';
  std::string out(1, quote);
  for (const char c : value) {
    // As a plain char, a byte of a multi-byte UTF-8 character could be negative and pass the test
    // for control characters below. Unsigned, such bytes are 0x80 or more and are copied
    // unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == quote || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof(escaped), "\\x%02x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + quote;
}

// Each case sets a label and a text that are joined at the end, or the text alone with hide_type.
// The two cases without a value return early, because they have no label to drop.
std::string format_parameter_value(
  const rcl_interfaces::msg::ParameterValue & value, bool hide_type)
{
  std::string label;
  std::string text;
  switch (value.type) {
    case ParameterType::PARAMETER_BOOL:
      label = "Boolean value is:";
      text = value.bool_value ? "True" : "False";
      break;
    case ParameterType::PARAMETER_INTEGER:
      label = "Integer value is:";
      text = std::to_string(value.integer_value);
      break;
    case ParameterType::PARAMETER_DOUBLE:
      label = "Double value is:";
      text = python_float(value.double_value);
      break;
    case ParameterType::PARAMETER_STRING:
      label = "String value is:";
      // A single string is printed as it is, without quotes or escapes; strings inside an array go
      // through python_string.
      text = value.string_value;
      break;
    case ParameterType::PARAMETER_BYTE_ARRAY:
      label = "Byte values are:";
      text = python_list(value.byte_array_value, python_bytes);
      break;
    case ParameterType::PARAMETER_BOOL_ARRAY:
      label = "Boolean values are:";
      text = python_list(
        value.bool_array_value, [](bool item) {return std::string(item ? "True" : "False");});
      break;
    case ParameterType::PARAMETER_INTEGER_ARRAY:
      label = "Integer values are:";
      text = python_array(
        'q', value.integer_array_value, [](int64_t item) {return std::to_string(item);});
      break;
    case ParameterType::PARAMETER_DOUBLE_ARRAY:
      label = "Double values are:";
      text = python_array('d', value.double_array_value, python_float);
      break;
    case ParameterType::PARAMETER_STRING_ARRAY:
      label = "String values are:";
      text = python_list(value.string_array_value, python_string);
      break;
    case ParameterType::PARAMETER_NOT_SET:
      return hide_type ? "None" : "Parameter not set.";
    default:
      // The type is a small unsigned number, and to_string prints it as digits where a stream
      // could print a character. The message is the same with and without hide_type.
      return "Unknown parameter type '" + std::to_string(value.type) + "'";
  }
  return hide_type ? text : label + " " + text;
}

// Sorts its own copy by bytes, which puts upper-case ASCII letters before lower-case ones. No
// names give an empty string.
std::string format_parameter_names(std::vector<std::string> names)
{
  std::sort(names.begin(), names.end());
  std::string out;
  for (const auto & name : names) {
    out += "  " + name + "\n";
  }
  return out;
}

}  // namespace ros_inspect
