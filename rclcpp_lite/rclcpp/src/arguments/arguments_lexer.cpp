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

#include "arguments/arguments_lexer.hpp"

#include <cstring>
#include <initializer_list>

namespace rclcpp
{
namespace detail
{
namespace ros_arguments
{
namespace
{

bool is_alpha(char c) {return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');}
bool is_digit(char c) {return c >= '0' && c <= '9';}
bool is_alnum(char c) {return is_alpha(c) || is_digit(c);}

bool starts_with(const char * text, const char * prefix)
{
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// An unrecognised lexeme spans the character that broke it, but never the terminating NUL.
size_t none_length(const char * text, size_t offending)
{
  return text[offending] == '\0' ? offending : offending + 1;
}

}  // namespace

Lexeme analyze(const char * text, size_t * length)
{
  const char c = text[0];
  if (c == '\0') {
    *length = 0;
    return Lexeme::Eof;
  }
  if (starts_with(text, "rostopic://")) {
    *length = 11;
    return Lexeme::UrlTopic;
  }
  if (starts_with(text, "rosservice://")) {
    *length = 13;
    return Lexeme::UrlService;
  }
  switch (c) {
    case '~':
      if (text[1] == '/') {
        *length = 2;
        return Lexeme::TildeSlash;
      }
      *length = none_length(text, 1);
      return Lexeme::None;
    case '\\':
      if (text[1] >= '1' && text[1] <= '9') {
        *length = 2;
        return static_cast<Lexeme>(static_cast<int>(Lexeme::Br1) + (text[1] - '1'));
      }
      *length = none_length(text, 1);
      return Lexeme::None;
    case ':':
      *length = text[1] == '=' ? 2 : 1;
      return text[1] == '=' ? Lexeme::Separator : Lexeme::Colon;
    case '*':
      *length = text[1] == '*' ? 2 : 1;
      return text[1] == '*' ? Lexeme::WildMulti : Lexeme::WildOne;
    case '/':
      *length = 1;
      return Lexeme::ForwardSlash;
    case '.':
      *length = 1;
      return Lexeme::Dot;
    default:
      break;
  }
  if (c == '_' && text[1] == '_') {
    if (starts_with(text, "__node") || starts_with(text, "__name")) {
      *length = 6;
      return Lexeme::Node;
    }
    if (starts_with(text, "__ns")) {
      *length = 4;
      return Lexeme::Ns;
    }
    size_t matched = 2;
    for (const char * keyword : {"__node", "__name", "__ns"}) {
      size_t i = 0;
      while (keyword[i] != '\0' && text[i] == keyword[i]) {
        ++i;
      }
      matched = i > matched ? i : matched;
    }
    *length = none_length(text, matched);
    return Lexeme::None;
  }
  if (is_alpha(c) || c == '_') {
    size_t i = 1;
    bool after_underscore = c == '_';
    while (true) {
      if (is_alnum(text[i])) {
        after_underscore = false;
      } else if (text[i] == '_' && !after_underscore) {
        after_underscore = true;
      } else {
        break;
      }
      ++i;
    }
    *length = i;
    return Lexeme::Token;
  }
  *length = 1;
  return Lexeme::None;
}

}  // namespace ros_arguments
}  // namespace detail
}  // namespace rclcpp
