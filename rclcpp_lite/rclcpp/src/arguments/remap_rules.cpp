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

#include "arguments/remap_rules.hpp"

#include <string>

#include "arguments/arguments_lookahead.hpp"
#include "rcutils/logging_macros.h"

namespace rclcpp
{
namespace detail
{
namespace ros_arguments
{
namespace
{

ParseResult parse_match_token(Lookahead & lex)
{
  const Lexeme lexeme = lex.peek();
  if (lexeme == Lexeme::Token) {
    lex.accept();
    return ParseResult::Ok;
  }
  if (lexeme == Lexeme::WildOne) {
    lex.error().set("Wildcard '*' is not implemented", __FILE__, __LINE__);
    return ParseResult::Error;
  }
  if (lexeme == Lexeme::WildMulti) {
    lex.error().set("Wildcard '**' is not implemented", __FILE__, __LINE__);
    return ParseResult::Error;
  }
  lex.error().set("Expecting token or wildcard", __FILE__, __LINE__);
  return ParseResult::WrongLexeme;
}

ParseResult parse_resource_match(Lookahead & lex, std::string * match)
{
  const size_t start = lex.index();
  const Lexeme lexeme = lex.peek();
  if (lexeme == Lexeme::TildeSlash || lexeme == Lexeme::ForwardSlash) {
    lex.accept();
  }
  ParseResult ret = parse_match_token(lex);
  if (ret != ParseResult::Ok) {
    return ret;
  }
  while (lex.expect(Lexeme::ForwardSlash) == ParseResult::Ok) {
    ret = parse_match_token(lex);
    if (ret != ParseResult::Ok) {
      return ret;
    }
  }
  lex.error().reset();
  *match = lex.since(start);
  return ParseResult::Ok;
}

ParseResult parse_replacement_token(Lookahead & lex)
{
  const Lexeme lexeme = lex.peek();
  const int value = static_cast<int>(lexeme);
  if (value >= static_cast<int>(Lexeme::Br1) && value <= static_cast<int>(Lexeme::Br9)) {
    lex.error().set("Backreferences are not implemented", __FILE__, __LINE__);
    return ParseResult::Error;
  }
  if (lexeme == Lexeme::Token) {
    lex.accept();
    return ParseResult::Ok;
  }
  // rcl reports no message of its own here; the caller's text then says "error not set".
  return ParseResult::InvalidRemapRule;
}

ParseResult parse_replacement(Lookahead & lex, std::string * replacement)
{
  const size_t start = lex.index();
  const Lexeme lexeme = lex.peek();
  if (lexeme == Lexeme::TildeSlash || lexeme == Lexeme::ForwardSlash) {
    lex.accept();
  }
  ParseResult ret = parse_replacement_token(lex);
  if (ret != ParseResult::Ok) {
    return ret;
  }
  while (lex.peek() == Lexeme::ForwardSlash) {
    lex.accept();
    ret = parse_replacement_token(lex);
    if (ret != ParseResult::Ok) {
      return ret;
    }
  }
  *replacement = lex.since(start);
  return ParseResult::Ok;
}

ParseResult parse_name_remap(Lookahead & lex, RemapRule * rule)
{
  const Lexeme lexeme = lex.peek();
  rule->kind = RemapRule::Kind::TopicOrService;
  if (lexeme == Lexeme::UrlService) {
    rule->kind = RemapRule::Kind::Service;
    lex.accept();
  } else if (lexeme == Lexeme::UrlTopic) {
    rule->kind = RemapRule::Kind::Topic;
    lex.accept();
  }
  ParseResult ret = parse_resource_match(lex, &rule->match);
  if (ret != ParseResult::Ok) {
    return ret == ParseResult::WrongLexeme ? ParseResult::InvalidRemapRule : ret;
  }
  ret = lex.expect(Lexeme::Separator);
  if (ret != ParseResult::Ok) {
    return ret;
  }
  return parse_replacement(lex, &rule->replacement);
}

ParseResult parse_node_replacement(Lookahead & lex, RemapRule * rule)
{
  ParseResult ret = lex.expect(Lexeme::Node);
  if (ret != ParseResult::Ok) {
    return ret;
  }
  ret = lex.expect(Lexeme::Separator);
  if (ret != ParseResult::Ok) {
    return ret;
  }
  ret = lex.expect(Lexeme::Token, &rule->replacement);
  if (ret == ParseResult::WrongLexeme) {
    RCUTILS_LOG_WARN_NAMED("rcl", "Node name not remapped to invalid name: '%s'", lex.rest());
    return ret;
  }
  rule->kind = RemapRule::Kind::NodeName;
  return ret;
}

ParseResult parse_fully_qualified_namespace(Lookahead & lex)
{
  if (lex.expect(Lexeme::ForwardSlash) != ParseResult::Ok) {
    return ParseResult::InvalidRemapRule;
  }
  // Tokens and slashes in turn; a trailing slash is allowed, not required.
  while (lex.expect(Lexeme::Token) == ParseResult::Ok &&
    lex.expect(Lexeme::ForwardSlash) == ParseResult::Ok)
  {
  }
  lex.error().reset();
  return ParseResult::Ok;
}

ParseResult parse_namespace_replacement(Lookahead & lex, RemapRule * rule)
{
  ParseResult ret = lex.expect(Lexeme::Ns);
  if (ret != ParseResult::Ok) {
    return ret;
  }
  ret = lex.expect(Lexeme::Separator);
  if (ret != ParseResult::Ok) {
    return ret;
  }
  const size_t start = lex.index();
  ret = parse_fully_qualified_namespace(lex);
  if (ret == ParseResult::Ok) {
    ret = lex.expect(Lexeme::Eof);
    if (ret != ParseResult::Ok) {
      // It did start with a slash, but something after it is not part of a namespace.
      ret = ParseResult::InvalidRemapRule;
    }
  }
  if (ret != ParseResult::Ok) {
    RCUTILS_LOG_WARN_NAMED(
      "rcl", "Namespace not remapped to a fully qualified name (found: %s)", lex.text_from(start));
    return ret;
  }
  rule->replacement = lex.since(start);
  rule->kind = RemapRule::Kind::Namespace;
  return ParseResult::Ok;
}

}  // namespace

ParseResult parse_remap_rule(const char * arg, ErrorState & error, RemapRule * rule)
{
  Lookahead lex(arg, error);
  ParseResult ret = accept_node_prefix(lex, &rule->node_name);
  if (ret != ParseResult::Ok) {
    return ret;
  }
  switch (lex.peek()) {
    case Lexeme::Node:
      ret = parse_node_replacement(lex, rule);
      break;
    case Lexeme::Ns:
      ret = parse_namespace_replacement(lex, rule);
      break;
    default:
      ret = parse_name_remap(lex, rule);
      break;
  }
  if (ret != ParseResult::Ok) {
    return ret;
  }
  return lex.expect(Lexeme::Eof);
}

}  // namespace ros_arguments
}  // namespace detail
}  // namespace rclcpp
