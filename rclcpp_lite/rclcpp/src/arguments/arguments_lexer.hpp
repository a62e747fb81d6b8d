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

#ifndef ARGUMENTS__ARGUMENTS_LEXER_HPP_
#define ARGUMENTS__ARGUMENTS_LEXER_HPP_

#include <cstddef>

namespace rclcpp
{
namespace detail
{
namespace ros_arguments
{

// The numbers show up in the error texts users see, so they are rcl's.
enum class Lexeme : int
{
  None = 0,
  Eof = 1,
  TildeSlash = 2,
  UrlService = 3,
  UrlTopic = 4,
  Colon = 5,
  Node = 6,
  Ns = 7,
  Separator = 8,
  Br1 = 9,
  Br9 = 17,
  Token = 18,
  ForwardSlash = 19,
  WildOne = 20,
  WildMulti = 21,
  Dot = 22,
};

/// The longest lexeme at the start of `text`. A token is
/// (([a-zA-Z](_)?)|_)([0-9a-zA-Z](_)?)*, so "__" can only begin a keyword.
Lexeme analyze(const char * text, size_t * length);

}  // namespace ros_arguments
}  // namespace detail
}  // namespace rclcpp

#endif  // ARGUMENTS__ARGUMENTS_LEXER_HPP_
