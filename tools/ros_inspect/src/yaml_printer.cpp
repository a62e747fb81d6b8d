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

#include "ros_inspect/yaml_printer.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "rosidl_typesupport_introspection_cpp/field_types.hpp"

namespace ros_inspect
{

namespace
{

namespace types = rosidl_typesupport_introspection_cpp;

// Follows a message field's type support handle to the member table of the nested type. The cast
// is unchecked: it holds only for a member whose type_id_ is ROS_TYPE_MESSAGE and whose handle
// comes from the introspection type support, so callers test the type first.
const MessageMembers & nested_members(const MessageMember & member)
{
  return *static_cast<const MessageMembers *>(member.members_->data);
}

// Turns the C++ namespace into the form the graph uses: "geometry_msgs::msg" and "Vector3" give
// "geometry_msgs/msg/Vector3".
std::string type_name(const MessageMembers & members)
{
  std::string name = members.message_namespace_;
  for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) {
    name.replace(at, 2, "/");
  }
  return name + "/" + members.message_name_;
}

/// The shortest decimal digits that read back as `value` (finite), and the power of ten of
/// the first digit: 0.537 is {"537", -1}.
void shortest_digits(double value, std::string & digits, int & exponent)
{
  char text[40];
  // Tries 1, 2, ... significant digits and stops at the first text that strtod reads back as
  // exactly the same double. 17 digits are enough for any finite double, so the loop ends with a
  // text that round-trips: 0.1 stops at one digit, while 0.1 + 0.2 needs all 17.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(text, sizeof(text), "%.*e", precision - 1, value);
    if (std::strtod(text, nullptr) == value) {
      break;
    }
  }
  // "-5.37e-01": an optional sign, digits around the point, then the exponent.
  digits.clear();
  const char * c = text;
  if (*c == '-') {
    ++c;
  }
  for (; *c != 'e'; ++c) {
    if (*c != '.') {
      digits += *c;
    }
  }
  exponent = std::atoi(c + 1);
  // A lone digit stays even when it is 0, so zero gives {"0", 0} rather than an empty string.
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
  }
}

// Converts UTF-16 to UTF-8, joining surrogate pairs first. An unpaired surrogate becomes U+FFFD,
// since UTF-8 has no encoding for it.
std::string utf8_of(const std::u16string & text)
{
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t code = text[i];
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() &&
      text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
    {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
      // second half is consumed here, so the index moves on once more.
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code < 0xE000) {
      code = 0xFFFD;  // a lone surrogate
    }
    // One to four bytes by size of the code point; each continuation byte takes six bits. U+00E9
    // becomes C3 A9.
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

// Reads the memory as a T without any check, so T must be the C++ type that the field's type_id
// stands for.
template<typename T>
const T & as(const void * value)
{
  return *static_cast<const T *>(value);
}

/// One value of a field that is not a message, at `value`.
std::string scalar(uint8_t type_id, const void * value)
{
  // Each case picks the C++ type the field is stored as. One-byte kinds print as numbers, because
  // std::to_string promotes them to int. ROS_TYPE_MESSAGE has no case and would end in the
  // exception, so callers branch off messages beforehand.
  switch (type_id) {
    case types::ROS_TYPE_FLOAT:
      // The float is widened to double before its digits are sought, so 0.1f prints as
      // 0.10000000149011612 and not as 0.1.
      return yaml_float(as<float>(value));
    case types::ROS_TYPE_DOUBLE:
      return yaml_float(as<double>(value));
    case types::ROS_TYPE_LONG_DOUBLE:
      return yaml_float(static_cast<double>(as<long double>(value)));
    case types::ROS_TYPE_CHAR:
      return std::to_string(as<unsigned char>(value));
    case types::ROS_TYPE_WCHAR:
      return std::to_string(static_cast<uint32_t>(as<char16_t>(value)));
    case types::ROS_TYPE_BOOLEAN:
      return as<bool>(value) ? "true" : "false";
    case types::ROS_TYPE_OCTET:
    case types::ROS_TYPE_UINT8:
      return std::to_string(as<uint8_t>(value));
    case types::ROS_TYPE_INT8:
      return std::to_string(as<int8_t>(value));
    case types::ROS_TYPE_UINT16:
      return std::to_string(as<uint16_t>(value));
    case types::ROS_TYPE_INT16:
      return std::to_string(as<int16_t>(value));
    case types::ROS_TYPE_UINT32:
      return std::to_string(as<uint32_t>(value));
    case types::ROS_TYPE_INT32:
      return std::to_string(as<int32_t>(value));
    case types::ROS_TYPE_UINT64:
      return std::to_string(as<uint64_t>(value));
    case types::ROS_TYPE_INT64:
      return std::to_string(as<int64_t>(value));
    case types::ROS_TYPE_STRING:
      return yaml_string(as<std::string>(value));
    case types::ROS_TYPE_WSTRING:
      return yaml_string(utf8_of(as<std::u16string>(value)));
    default:
      throw std::runtime_error("a field of unknown kind " + std::to_string(type_id));
  }
}

size_t element_count(const MessageMember & member, const void * field)
{
  // A size that is not an upper bound is a fixed length and is known from the type alone. Bounded
  // and unbounded sequences have to be asked for their current length.
  if (member.array_size_ > 0 && !member.is_upper_bound_) {
    return member.array_size_;
  }
  return member.size_function(field);
}

// Declared ahead because the calls are recursive: append_items calls it for message items, and it
// comes back to append_items through append_member. It appends nothing for a type without members,
// which its callers turn into "{}".
void append_members(
  std::string & out, const MessageMembers & members, const void * message, size_t indent);

/// Element `index` of an array field; a std::vector<bool> has no element with an address.
std::string element(const MessageMember & member, const void * field, size_t index)
{
  // Without a getter there is no element to point at, so the value is copied into a local bool and
  // printed from there.
  if (member.get_const_function == nullptr) {
    bool value = false;
    member.fetch_function(field, index, &value);
    return scalar(types::ROS_TYPE_BOOLEAN, &value);
  }
  return scalar(member.type_id_, member.get_const_function(field, index));
}

/// The items of an array field, each "- " at `indent`.
void append_items(
  std::string & out, const MessageMember & member, const void * field, size_t indent)
{
  const std::string pad(indent, ' ');
  const size_t count = element_count(member, field);
  for (size_t i = 0; i < count; ++i) {
    if (member.type_id_ != types::ROS_TYPE_MESSAGE) {
      out += pad + "- " + element(member, field, i) + "\n";
      continue;
    }
    // A message item is its mapping two further in, its first line marked with the dash.
    std::string item;
    // Built in a string of its own so that its first line can be altered and emptiness noticed. At
    // indent 0, "  id: 1\n  label: a\n" becomes "- id: 1\n  label: a\n".
    append_members(item, nested_members(member), member.get_const_function(field, i), indent + 2);
    if (item.empty()) {
      out += pad + "- {}\n";
    } else {
      // The item starts with indent + 2 spaces; overwriting the last two of them keeps the first
      // key aligned with the keys below it.
      item.replace(indent, 2, "- ");
      out += item;
    }
  }
}

void append_member(
  std::string & out, const MessageMember & member, const void * message, size_t indent)
{
  const std::string pad(indent, ' ');
  // Offsets count bytes from the start of the message that directly holds the member, so each
  // nesting level passes its own base address.
  const void * field = static_cast<const uint8_t *>(message) + member.offset_;
  if (member.is_array_) {
    // An empty array needs the explicit "[]", because a bare "name:" reads back as null.
    if (element_count(member, field) == 0) {
      out += pad + member.name_ + ": []\n";
    } else {
      out += pad + member.name_ + ":\n";
      // Items stand at the same indent as the field name, not two further in: "flags:\n- true\n".
      append_items(out, member, field, indent);
    }
  } else if (member.type_id_ == types::ROS_TYPE_MESSAGE) {
    std::string fields;
    // The nested fields are printed first, since the text after the name depends on whether there
    // are any.
    append_members(fields, nested_members(member), field, indent + 2);
    out += pad + member.name_ + (fields.empty() ? ": {}\n" : ":\n") + fields;
  } else {
    out += pad + member.name_ + ": " + scalar(member.type_id_, field) + "\n";
  }
}

void append_members(
  std::string & out, const MessageMembers & members, const void * message, size_t indent)
{
  for (uint32_t i = 0; i < members.member_count_; ++i) {
    append_member(out, members.members_[i], message, indent);
  }
}

// What a YAML 1.1 reader would take for something other than a string, when plain.
const std::regex & non_string_scalar()
{
  // Compiled once, on the first call, and shared by later ones. The alternatives are meant for
  // regex_match, which must cover the whole string: "123" matches, "1abc" does not.
  static const std::regex pattern(
    // null and booleans
    "~|null|Null|NULL|yes|Yes|YES|no|No|NO|true|True|TRUE|false|False|FALSE|"
    "on|On|ON|off|Off|OFF|"
    // integers: binary, octal, decimal, hexadecimal, sexagesimal
    "[-+]?0b[01_]+|[-+]?0[0-7_]+|[-+]?(0|[1-9][0-9_]*)|[-+]?0x[0-9a-fA-F_]+|"
    "[-+]?[1-9][0-9_]*(:[0-5]?[0-9])+|"
    // floats
    "[-+]?([0-9][0-9_]*)?\\.[0-9_]*([eE][-+]?[0-9]+)?|[-+]?[0-9][0-9_]*[eE][-+]?[0-9]+|"
    "[-+]?[0-9][0-9_]*(:[0-5]?[0-9])+\\.[0-9_]*|[-+]?\\.(inf|Inf|INF)|\\.(nan|NaN|NAN)|"
    // dates and times, merge keys, the value key
    "[0-9]{4}-[0-9]{1,2}-[0-9]{1,2}([Tt ].*)?|<<|=");
  return pattern;
}

// Decides whether plain text would be misread as YAML syntax or as another type. yaml_string has
// already dealt with control characters, so they are not looked for here.
bool needs_quotes(const std::string & value)
{
  if (value.empty() || value.front() == ' ' || value.back() == ' ' || value.back() == ':') {
    return true;
  }
  static const std::string indicators = "#,[]{}&*!|>'\"%@`";
  const char first = value.front();
  // '-', '?' and ':' are syntax only when nothing or a space follows, so "-x" stays plain and "-
  // x" is quoted. The size test also guards the access to value[1].
  const bool alone_or_spaced = value.size() == 1 || value[1] == ' ';
  if (indicators.find(first) != std::string::npos ||
    ((first == '-' || first == '?' || first == ':') && alone_or_spaced))
  {
    return true;
  }
  // A colon or '#' matters only next to a space: "a:b" is plain, "a: b" and "a #b" are not. The
  // rfind calls at position 0 test for a prefix, as "---" and "..." mark document boundaries.
  if (value.find(": ") != std::string::npos || value.find(" #") != std::string::npos ||
    value.rfind("---", 0) == 0 || value.rfind("...", 0) == 0)
  {
    return true;
  }
  return std::regex_match(value, non_string_scalar());
}

bool has_control_characters(const std::string & value)
{
  for (const char c : value) {
    // Compared as unsigned, so that the bytes of UTF-8 text from 0x80 up are not negative and do
    // not count as control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      return true;
    }
  }
  return false;
}

std::string double_quoted(const std::string & value)
{
  std::string out = "\"";
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\0': out += "\\0"; break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          char escape[8];
          // Takes four characters and the terminator, for example \x01, which fits in the buffer.
          std::snprintf(escape, sizeof(escape), "\\x%02X", byte);
          out += escape;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

}  // namespace

// Writes a double as Python's repr does: the shortest digits that round-trip, laid out with a
// point for exponents from -4 to 15 and in scientific form beyond. yaml_float builds on it.
std::string python_float(double value)
{
  if (std::isnan(value)) {
    return "nan";
  }
  if (std::isinf(value)) {
    return value > 0 ? "inf" : "-inf";
  }
  std::string digits;
  int exponent = 0;
  shortest_digits(value, digits, exponent);
  // signbit rather than a comparison with zero, so that -0.0 keeps its sign.
  std::string text = std::signbit(value) ? "-" : "";
  const int count = static_cast<int>(digits.size());
  if (exponent >= -4 && exponent < 16) {
    // Positional, always with a digit after the point.
    if (exponent < 0) {
      // For 0.0001 the digits are "1" and the exponent -4, so three zeros go between: "0." + "000"
      // + "1".
      text += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (count <= exponent + 1) {
      // All digits lie before the point. 100.0 has digits "1" and exponent 2, so two zeros fill
      // the places up to the point.
      text += digits + std::string(static_cast<size_t>(exponent + 1 - count), '0') + ".0";
    } else {
      // The point falls inside the digits: "12345" with exponent 3 splits into "1234" and "5".
      text += digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
        digits.substr(static_cast<size_t>(exponent + 1));
    }
    return text;
  }
  // Scientific, with a two-digit exponent at least.
  char power[16];
  std::snprintf(power, sizeof(power), "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  text += digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "") + power;
  return text;
}

std::string yaml_float(double value)
{
  if (std::isnan(value)) {
    return ".nan";
  }
  if (std::isinf(value)) {
    return value > 0 ? ".inf" : "-.inf";
  }
  // NaN and infinities are handled above because YAML spells them with a leading point.
  std::string text = python_float(value);
  // PyYAML gives a scientific float a point, so that YAML reads it back as a float.
  const size_t power = text.find('e');
  if (power != std::string::npos && text.find('.') == std::string::npos) {
    // 1e16 arrives as "1e+16" and leaves as "1.0e+16"; "1.5e-07" already has its point.
    text.insert(power, ".0");
  }
  return text;
}

std::string yaml_string(const std::string & value)
{
  // Control characters come first, since only double quotes can escape them. Other text is left
  // plain if possible, else put in single quotes, where the sole escape is a doubled quote.
  if (has_control_characters(value)) {
    return double_quoted(value);
  }
  if (!needs_quotes(value)) {
    return value;
  }
  std::string out = "'";
  for (const char c : value) {
    out += c == '\'' ? std::string("''") : std::string(1, c);
  }
  return out + "'";
}

std::string message_to_yaml(const MessageMembers & members, const void * message)
{
  std::string out;
  append_members(out, members, message, 0);
  return out.empty() ? "{}\n" : out;
}

// Resolves a dotted path against the type alone, before any message exists. Each step is stored as
// a pointer into the introspection tables, which must outlive this object. A path that does not
// fit throws, so a constructed FieldPath holds at least one member.
FieldPath::FieldPath(const MessageMembers & members, const std::string & path)
{
  if (path.empty()) {
    throw std::invalid_argument("the field path is empty");
  }
  const MessageMembers * current = &members;
  size_t start = 0;
  while (true) {
    const size_t dot = path.find('.', start);
    // A trailing dot leaves start at the end of the path, where substr gives an empty name that
    // the next check rejects.
    const std::string name = path.substr(start, dot == std::string::npos ? dot : dot - start);
    if (name.empty()) {
      throw std::invalid_argument("field '" + path + "' has an empty member name");
    }
    // Null means that the previous step ended in an array or a plain value. There is a previous
    // step then, so members_.back() exists.
    if (current == nullptr) {
      const MessageMember & last = *members_.back();
      throw std::invalid_argument(
              "field '" + path + "': '" + last.name_ + "' is " +
              (last.is_array_ ? "an array" : "not a message") + ", it has no member '" + name +
              "'");
    }
    const MessageMember * found = nullptr;
    for (uint32_t i = 0; i < current->member_count_ && found == nullptr; ++i) {
      if (name == current->members_[i].name_) {
        found = &current->members_[i];
      }
    }
    if (found == nullptr) {
      throw std::invalid_argument(
              "field '" + path + "': " + type_name(*current) + " has no member '" + name + "'");
    }
    members_.push_back(found);
    const bool message = found->type_id_ == types::ROS_TYPE_MESSAGE && !found->is_array_;
    // Arrays end the descent even if their items are messages, because a path has no way to name
    // an element.
    current = message ? &nested_members(*found) : nullptr;
    if (dot == std::string::npos) {
      return;
    }
    start = dot + 1;
  }
}

std::string FieldPath::to_yaml(const void * message) const
{
  const uint8_t * at = static_cast<const uint8_t *>(message);
  for (const MessageMember * member : members_) {
    // Adding the offsets is enough, because nested messages are stored inside their parent and an
    // array can only be the last step.
    at += member->offset_;
  }
  const MessageMember & last = *members_.back();
  if (last.is_array_) {
    if (element_count(last, at) == 0) {
      // The value stands without its field name, so the result starts at indent 0 whatever its
      // depth in the message.
      return "[]\n";
    }
    std::string out;
    append_items(out, last, at, 0);
    return out;
  }
  if (last.type_id_ == types::ROS_TYPE_MESSAGE) {
    return message_to_yaml(nested_members(last), at);
  }
  return scalar(last.type_id_, at) + "\n";
}

}  // namespace ros_inspect
