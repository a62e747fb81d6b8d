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

#include "parameters/parameter_overrides.hpp"

#include <yaml.h>

#include <string>

#include "arguments/arguments_lookahead.hpp"
#include "parameters/yaml_parser.hpp"
#include "parameters/yaml_values.hpp"

namespace rclcpp
{
namespace detail
{
namespace ros_arguments
{
namespace
{

/// The value of a `-p name:=value` rule: one scalar or a flat sequence of scalars of one type.
bool check_yaml_value(const std::string & text, ErrorState & error)
{
  if (text.empty()) {
    return false;
  }
  YamlParser parser;
  if (!parser.ok()) {
    error.set("Could not initialize the parser", __FILE__, __LINE__);
    return false;
  }
  yaml_parser_set_input_string(
    parser.get(), reinterpret_cast<const unsigned char *>(text.c_str()), text.size());
  bool in_sequence = false;
  ValueType sequence_type = ValueType::Unknown;
  while (true) {
    YamlEvent event;
    if (!event.read(parser.get())) {
      error.set("Error parsing an event", __FILE__, __LINE__);
      return false;
    }
    ValueType type;
    switch (event.type()) {
      case YAML_STREAM_END_EVENT:
        return true;
      case YAML_SCALAR_EVENT:
        if (!check_scalar_value(event.raw(), in_sequence, &sequence_type, &type, error)) {
          return false;
        }
        break;
      case YAML_SEQUENCE_START_EVENT:
        in_sequence = true;
        sequence_type = ValueType::Unknown;
        break;
      case YAML_SEQUENCE_END_EVENT:
        in_sequence = false;
        break;
      case YAML_STREAM_START_EVENT:
      case YAML_DOCUMENT_START_EVENT:
      case YAML_DOCUMENT_END_EVENT:
        break;
      case YAML_NO_EVENT:
        error.set("Received an empty event", __FILE__, __LINE__);
        return false;
      default:
        error.set("Unknown YAML event", __FILE__, __LINE__);
        return false;
    }
  }
}

ParseResult parse_param_name_token(Lookahead & lex)
{
  Lexeme lexeme = lex.peek();
  if (lexeme != Lexeme::Token && lexeme != Lexeme::ForwardSlash) {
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
  do {
    lex.accept();
    lexeme = lex.peek();
  } while (lexeme == Lexeme::Token || lexeme == Lexeme::ForwardSlash);
  return ParseResult::Ok;
}

ParseResult parse_param_name(Lookahead & lex, std::string * name)
{
  const size_t start = lex.index();
  ParseResult ret = parse_param_name_token(lex);
  if (ret != ParseResult::Ok) {
    return ret;
  }
  while (lex.peek() != Lexeme::Separator) {
    ret = lex.expect(Lexeme::Dot);
    if (ret == ParseResult::Ok) {
      ret = parse_param_name_token(lex);
    }
    if (ret != ParseResult::Ok) {
      return ret;
    }
  }
  *name = lex.since(start);
  return ParseResult::Ok;
}

}  // namespace

ParseResult parse_param_rule(const char * arg, ErrorState & error, ParameterOverride * rule)
{
  Lookahead lex(arg, error);
  rule->node_name = "/**";  // every node, unless a `nodename:` prefix says otherwise
  ParseResult ret = accept_node_prefix(lex, &rule->node_name);
  if (ret != ParseResult::Ok) {
    return ret == ParseResult::WrongLexeme ? ParseResult::InvalidParamRule : ret;
  }
  ret = parse_param_name(lex, &rule->name);
  if (ret != ParseResult::Ok) {
    return ret == ParseResult::WrongLexeme ? ParseResult::InvalidParamRule : ret;
  }
  if (lex.expect(Lexeme::Separator) != ParseResult::Ok) {
    return ParseResult::InvalidParamRule;
  }
  rule->yaml_value = lex.rest();
  if (!check_yaml_value(rule->yaml_value, error)) {
    return ParseResult::InvalidParamRule;
  }
  return ParseResult::Ok;
}

}  // namespace ros_arguments
}  // namespace detail
}  // namespace rclcpp
