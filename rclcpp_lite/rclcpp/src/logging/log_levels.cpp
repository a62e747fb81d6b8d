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

#include "logging/log_levels.hpp"

#include <string>

#include "arguments/arguments_lookahead.hpp"
#include "rcutils/allocator.h"
#include "rcutils/error_handling.h"
#include "rcutils/logging.h"

namespace rclcpp
{
namespace detail
{
namespace ros_arguments
{
namespace
{

bool severity_from_string(const std::string & text, int * level)
{
  const rcutils_ret_t ret = rcutils_logging_severity_level_from_string(
    text.c_str(), rcutils_get_default_allocator(), level);
  if (ret != RCUTILS_RET_OK) {
    rcutils_reset_error();
    return false;
  }
  return true;
}

// Every lexeme up to the first ":=" belongs to the logger name, so "a.b-c" is fine.
ParseResult parse_logger_name(Lookahead & lex, std::string * name)
{
  const size_t start = lex.index();
  Lexeme lexeme = lex.peek();
  while (lexeme != Lexeme::Separator) {
    const ParseResult ret = lex.expect(lexeme);
    if (ret != ParseResult::Ok) {
      return ret;
    }
    lexeme = lex.peek();
    if (lexeme == Lexeme::Eof) {
      return ParseResult::InvalidLogLevelRule;
    }
  }
  *name = lex.since(start);
  return ParseResult::Ok;
}

}  // namespace

ParseResult parse_log_level(const char * arg, ErrorState & error, ParsedArguments * parsed)
{
  Lookahead lex(arg, error);
  std::string logger;
  int level = 0;
  if (parse_logger_name(lex, &logger) != ParseResult::Ok) {
    error.reset();
    if (!severity_from_string(arg, &level)) {
      error.set("Argument does not use a valid severity level", __FILE__, __LINE__);
      return ParseResult::Error;
    }
    parsed->default_log_level = level;
    return ParseResult::Ok;
  }
  if (logger.empty()) {
    error.set("Argument has an invalid logger item that name is empty", __FILE__, __LINE__);
    return ParseResult::Error;
  }
  std::string level_text;
  if (lex.expect(Lexeme::Separator) != ParseResult::Ok ||
    lex.expect(Lexeme::Token, &level_text) != ParseResult::Ok ||
    lex.expect(Lexeme::Eof) != ParseResult::Ok)
  {
    return ParseResult::InvalidLogLevelRule;
  }
  if (!severity_from_string(level_text, &level)) {
    error.set("Argument does not use a valid severity level", __FILE__, __LINE__);
    return ParseResult::Error;
  }
  // One entry per logger, keeping where it first appeared; a repeated setting replaces it.
  for (auto & setting : parsed->logger_log_levels) {
    if (setting.first == logger) {
      setting.second = level;
      return ParseResult::Ok;
    }
  }
  parsed->logger_log_levels.emplace_back(logger, level);
  return ParseResult::Ok;
}

}  // namespace ros_arguments
}  // namespace detail
}  // namespace rclcpp
