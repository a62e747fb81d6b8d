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

#include "arguments/arguments_lookahead.hpp"

#include <string>
#include <utility>

namespace rclcpp
{
namespace detail
{
namespace ros_arguments
{

Lexeme Lookahead::peek() const
{
  size_t length;
  return analyze(text_ + index_, &length);
}

std::pair<Lexeme, Lexeme> Lookahead::peek2() const
{
  size_t length;
  const Lexeme first = analyze(text_ + index_, &length);
  if (first == Lexeme::None || first == Lexeme::Eof) {
    return {first, first};
  }
  size_t second_length;
  return {first, analyze(text_ + index_ + length, &second_length)};
}

void Lookahead::accept()
{
  size_t length;
  if (analyze(text_ + index_, &length) != Lexeme::Eof) {
    index_ += length;
  }
}

ParseResult Lookahead::expect(Lexeme type, std::string * lexeme_text)
{
  size_t length;
  const Lexeme found = analyze(text_ + index_, &length);
  if (found != type) {
    if (found == Lexeme::None || found == Lexeme::Eof) {
      error_.set(
        format(
          "Expected lexeme type (%d) not found, search ended at index %zu",
          static_cast<int>(type), index_), __FILE__, __LINE__);
    } else {
      error_.set(
        format(
          "Expected lexeme type %d, got %d at index %zu",
          static_cast<int>(type), static_cast<int>(found), index_), __FILE__, __LINE__);
    }
    return ParseResult::WrongLexeme;
  }
  if (lexeme_text != nullptr) {
    *lexeme_text = std::string(text_ + index_, length);
  }
  if (found != Lexeme::Eof) {
    index_ += length;
  }
  return ParseResult::Ok;
}

ParseResult accept_node_prefix(Lookahead & lex, std::string * node_name)
{
  const auto next = lex.peek2();
  if (next.first != Lexeme::Token || next.second != Lexeme::Colon) {
    return ParseResult::Ok;
  }
  ParseResult ret = lex.expect(Lexeme::Token, node_name);
  if (ret == ParseResult::Ok) {
    ret = lex.expect(Lexeme::Colon);
  }
  return ret;
}

}  // namespace ros_arguments
}  // namespace detail
}  // namespace rclcpp
