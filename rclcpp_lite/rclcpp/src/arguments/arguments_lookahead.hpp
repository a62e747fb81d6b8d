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

#ifndef ARGUMENTS__ARGUMENTS_LOOKAHEAD_HPP_
#define ARGUMENTS__ARGUMENTS_LOOKAHEAD_HPP_

#include <cstddef>
#include <string>
#include <utility>

#include "arguments/arguments_errors.hpp"
#include "arguments/arguments_lexer.hpp"

namespace rclcpp
{
namespace detail
{
namespace ros_arguments
{

/// Two-lexeme lookahead over one argument; errors land in the shared ErrorState.
class Lookahead
{
public:
  Lookahead(const char * text, ErrorState & error)
  : text_(text), error_(error) {}

  Lexeme peek() const;

  // The second lexeme is only looked at when the first one is a real lexeme.
  std::pair<Lexeme, Lexeme> peek2() const;

  void accept();

  /// Consumes the next lexeme if it is `type`, its text into `*lexeme_text` when given.
  ParseResult expect(Lexeme type, std::string * lexeme_text = nullptr);

  size_t index() const {return index_;}
  const char * text_from(size_t start) const {return text_ + start;}
  const char * rest() const {return text_ + index_;}
  std::string since(size_t start) const {return std::string(text_ + start, index_ - start);}
  ErrorState & error() {return error_;}

private:
  const char * text_;
  size_t index_ = 0;
  ErrorState & error_;
};

/// The optional `nodename:` in front of a `-r` or `-p` rule: read into `node_name` when it is
/// there, left alone when it is not.
ParseResult accept_node_prefix(Lookahead & lex, std::string * node_name);

}  // namespace ros_arguments
}  // namespace detail
}  // namespace rclcpp

#endif  // ARGUMENTS__ARGUMENTS_LOOKAHEAD_HPP_
