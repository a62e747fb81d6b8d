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

#include "arguments.hpp"

#include <yaml.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "rcutils/allocator.h"
#include "rcutils/error_handling.h"
#include "rcutils/logging.h"
#include "rcutils/logging_macros.h"

#include "rclcpp/exceptions/exceptions.hpp"

namespace rclcpp
{
namespace detail
{
namespace
{

using rclcpp::exceptions::RCLErrorBase;

// The attribute makes GCC and Clang check each call's arguments against a literal format string,
// which a plain variadic function would not get.
std::string format(const char * fmt, ...) __attribute__((format(printf, 1, 2)));

// Formats in two passes: the first call to vsnprintf writes nothing and returns the length needed,
// the second fills a string of that size. A formatting failure or an empty result gives an empty
// string.
std::string format(const char * fmt, ...)
{
  va_list args;
  va_start(args, fmt);
  va_list sizing;
  // vsnprintf uses up the va_list it is given, so the measuring pass works on a copy and leaves
  // `args` intact for the writing pass.
  va_copy(sizing, args);
  const int size = std::vsnprintf(nullptr, 0, fmt, sizing);
  va_end(sizing);
  std::string text(size > 0 ? static_cast<size_t>(size) : 0u, '\0');
  if (size > 0) {
    // The extra byte is for the NUL that vsnprintf appends; it lands on the string's own
    // terminator, so `text` keeps exactly `size` characters.
    std::vsnprintf(&text[0], text.size() + 1, fmt, args);
  }
  va_end(args);
  return text;
}

/// One error at a time, wrapped by each caller in its own text: the user reads the same nested
/// "..., at file:line" chain as from rcl, and "error not set" where rcl has no message either.
class ErrorState
{
public:
  // Replaces whatever was set before. Callers pass their own __LINE__, because using it in here
  // would give the same line for each error.
  void set(const std::string & message, int line)
  {
    text_ = message + ", at " + __FILE__ + ":" + std::to_string(line);
  }

  void reset() {text_.clear();}

  std::string text() const {return text_.empty() ? "error not set" : text_;}

private:
  std::string text_;
};

// Outcome of a parsing step. WrongLexeme comes from a grammar mismatch, and some callers turn it
// into the Invalid...Rule value of their own kind. The top-level loop only tests for Ok, so the
// different failure values matter just between the parsers, while the user-visible detail travels
// in ErrorState.
enum class Ret
{
  Ok,
  Error,
  WrongLexeme,
  InvalidRemapRule,
  InvalidParamRule,
  InvalidLogLevelRule,
};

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
  // The values 10 to 16 between Br1 and Br9 have no names but do occur: analyze() computes them
  // from the digit, and parse_replacement_token() tests the whole range.
  Br1 = 9,
  Br9 = 17,
  Token = 18,
  ForwardSlash = 19,
  WildOne = 20,
  WildMulti = 21,
  Dot = 22,
};

// Plain ASCII ranges instead of the <cctype> calls, so the locale has no say and a byte outside
// ASCII is simply not a letter, even where char is signed.
bool is_alpha(char c) {return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');}
bool is_digit(char c) {return c >= '0' && c <= '9';}
bool is_alnum(char c) {return is_alpha(c) || is_digit(c);}

// strncmp stops at the NUL of `text`, so a text shorter than the prefix is a mismatch and is not
// read past its end.
bool starts_with(const char * text, const char * prefix)
{
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// An unrecognised lexeme spans the character that broke it, but never the terminating NUL.
size_t none_length(const char * text, size_t offending)
{
  return text[offending] == '\0' ? offending : offending + 1;
}

/// The longest lexeme at the start of `text`. A token is
/// (([a-zA-Z](_)?)|_)([0-9a-zA-Z](_)?)*, so "__" can only begin a keyword.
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
      // Reading text[1] is within bounds because text[0] is not NUL; at worst it is the
      // terminator, and none_length() then leaves it out of the lexeme.
      if (text[1] == '/') {
        *length = 2;
        return Lexeme::TildeSlash;
      }
      *length = none_length(text, 1);
      return Lexeme::None;
    case '\\':
      if (text[1] >= '1' && text[1] <= '9') {
        *length = 2;
        // Maps the digit onto the consecutive Br values: "\3" gives 9 + ('3' - '1') = 11.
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
  // This has to come before the token branch, which would otherwise take the first underscore of
  // "__ns" as a token of its own. The keywords are matched as prefixes: "__nodes" yields Node with
  // length 6 and leaves "s" for the next lexeme.
  if (c == '_' && text[1] == '_') {
    if (starts_with(text, "__node") || starts_with(text, "__name")) {
      *length = 6;
      return Lexeme::Node;
    }
    if (starts_with(text, "__ns")) {
      *length = 4;
      return Lexeme::Ns;
    }
    // Finds how far the text agrees with the closest keyword, so that the bad lexeme ends at the
    // character that broke it. For "__nx" the three keywords agree on 3 characters, and with the
    // offending 'x' the length is 4. For "__n" the text ends there and the length stays 3.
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
    // Tracks whether the previous character was an underscore, since a second one in a row ends
    // the token. "a__b" is therefore two tokens, "a_" and "_b", which makes it invalid as one part
    // of a remap name.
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

/// Two-lexeme lookahead over one argument; errors land in the shared ErrorState.
class Lookahead
{
public:
  // Keeps the pointer and the reference without copying, so both the argument text and the
  // ErrorState must outlive this object.
  Lookahead(const char * text, ErrorState & error)
  : text_(text), error_(error) {}

  // Analyses the text afresh on each call and leaves the position alone, so peeking can be
  // repeated freely.
  Lexeme peek() const
  {
    size_t length;
    return analyze(text_ + index_, &length);
  }

  // The second lexeme is only looked at when the first one is a real lexeme.
  std::pair<Lexeme, Lexeme> peek2() const
  {
    size_t length;
    const Lexeme first = analyze(text_ + index_, &length);
    // Neither the end nor a broken lexeme has a meaningful successor, so the same value is
    // returned twice and a caller's test on a pair of real lexemes fails.
    if (first == Lexeme::None || first == Lexeme::Eof) {
      return {first, first};
    }
    size_t second_length;
    return {first, analyze(text_ + index_ + length, &second_length)};
  }

  // Steps over the next lexeme whatever it is, even an unrecognised one, so callers peek first. At
  // the end of the text the position stays put.
  void accept()
  {
    size_t length;
    if (analyze(text_ + index_, &length) != Lexeme::Eof) {
      index_ += length;
    }
  }

  // Consumes the next lexeme if it has the wanted type. On a mismatch the position does not move,
  // so callers can also use this as a test or report the refused text through rest(). The mismatch
  // does leave a message in the ErrorState, which a caller that treats it as normal has to reset.
  Ret expect(Lexeme type, std::string * lexeme_text = nullptr)
  {
    size_t length;
    const Lexeme found = analyze(text_ + index_, &length);
    if (found != type) {
      if (found == Lexeme::None || found == Lexeme::Eof) {
        error_.set(
          format(
            "Expected lexeme type (%d) not found, search ended at index %zu",
            static_cast<int>(type), index_), __LINE__);
      } else {
        error_.set(
          format(
            "Expected lexeme type %d, got %d at index %zu",
            static_cast<int>(type), static_cast<int>(found), index_), __LINE__);
      }
      return Ret::WrongLexeme;
    }
    // Written only on success and before the position moves on, because the lexeme starts at the
    // current index.
    if (lexeme_text != nullptr) {
      *lexeme_text = std::string(text_ + index_, length);
    }
    if (found != Lexeme::Eof) {
      index_ += length;
    }
    return Ret::Ok;
  }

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

// ---- remap rules ------------------------------------------------------------------------------

Ret parse_match_token(Lookahead & lex)
{
  const Lexeme lexeme = lex.peek();
  if (lexeme == Lexeme::Token) {
    lex.accept();
    return Ret::Ok;
  }
  if (lexeme == Lexeme::WildOne) {
    lex.error().set("Wildcard '*' is not implemented", __LINE__);
    return Ret::Error;
  }
  if (lexeme == Lexeme::WildMulti) {
    lex.error().set("Wildcard '**' is not implemented", __LINE__);
    return Ret::Error;
  }
  lex.error().set("Expecting token or wildcard", __LINE__);
  return Ret::WrongLexeme;
}

// Reads an optional leading "~/" or "/", then tokens separated by single slashes. A slash must be
// followed by a token, so "a/" and "a//b" fail. `match` is written only when the whole name has
// been read, and it includes the leading part.
Ret parse_resource_match(Lookahead & lex, std::string * match)
{
  const size_t start = lex.index();
  const Lexeme lexeme = lex.peek();
  if (lexeme == Lexeme::TildeSlash || lexeme == Lexeme::ForwardSlash) {
    lex.accept();
  }
  Ret ret = parse_match_token(lex);
  if (ret != Ret::Ok) {
    return ret;
  }
  // The loop ends through a failed expect(), which is the normal way to notice that the name is
  // over.
  while (lex.expect(Lexeme::ForwardSlash) == Ret::Ok) {
    ret = parse_match_token(lex);
    if (ret != Ret::Ok) {
      return ret;
    }
  }
  // Drops the message of that last failed expect(). Left in place, it could be reported as the
  // cause of a later failure that sets no text.
  lex.error().reset();
  *match = lex.since(start);
  return Ret::Ok;
}

Ret parse_replacement_token(Lookahead & lex)
{
  const Lexeme lexeme = lex.peek();
  const int value = static_cast<int>(lexeme);
  // A range test, because the backreferences between the first and the last have no enumerators to
  // list.
  if (value >= static_cast<int>(Lexeme::Br1) && value <= static_cast<int>(Lexeme::Br9)) {
    lex.error().set("Backreferences are not implemented", __LINE__);
    return Ret::Error;
  }
  if (lexeme == Lexeme::Token) {
    lex.accept();
    return Ret::Ok;
  }
  // rcl reports no message of its own here; the caller's text then says "error not set".
  return Ret::InvalidRemapRule;
}

// Has the same shape as parse_resource_match(), but checks for slashes with peek() and accept().
// These set no message, so there is nothing to reset and a bad token here really ends as "error
// not set".
Ret parse_replacement(Lookahead & lex, std::string * replacement)
{
  const size_t start = lex.index();
  const Lexeme lexeme = lex.peek();
  if (lexeme == Lexeme::TildeSlash || lexeme == Lexeme::ForwardSlash) {
    lex.accept();
  }
  Ret ret = parse_replacement_token(lex);
  if (ret != Ret::Ok) {
    return ret;
  }
  while (lex.peek() == Lexeme::ForwardSlash) {
    lex.accept();
    ret = parse_replacement_token(lex);
    if (ret != Ret::Ok) {
      return ret;
    }
  }
  *replacement = lex.since(start);
  return Ret::Ok;
}

Ret parse_name_remap(Lookahead & lex, RemapRule * rule)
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
  Ret ret = parse_resource_match(lex, &rule->match);
  if (ret != Ret::Ok) {
    return ret == Ret::WrongLexeme ? Ret::InvalidRemapRule : ret;
  }
  ret = lex.expect(Lexeme::Separator);
  if (ret != Ret::Ok) {
    return ret;
  }
  return parse_replacement(lex, &rule->replacement);
}

Ret parse_node_replacement(Lookahead & lex, RemapRule * rule)
{
  Ret ret = lex.expect(Lexeme::Node);
  if (ret != Ret::Ok) {
    return ret;
  }
  ret = lex.expect(Lexeme::Separator);
  if (ret != Ret::Ok) {
    return ret;
  }
  ret = lex.expect(Lexeme::Token, &rule->replacement);
  if (ret == Ret::WrongLexeme) {
    // The failed expect() did not move the position, so rest() is the refused name itself. The
    // name test covers only its first token; in "a/b" the token "a" passes here and the leftover
    // is caught by the end check in parse_remap_rule().
    RCUTILS_LOG_WARN_NAMED("rcl", "Node name not remapped to invalid name: '%s'", lex.rest());
    return ret;
  }
  rule->kind = RemapRule::Kind::NodeName;
  return ret;
}

// Accepts "/" alone, "/a", "/a/b" and "/a/b/", and stops without failing at the first lexeme that
// does not fit. The caller must check that the text ends there.
Ret parse_fully_qualified_namespace(Lookahead & lex)
{
  if (lex.expect(Lexeme::ForwardSlash) != Ret::Ok) {
    return Ret::InvalidRemapRule;
  }
  // Tokens and slashes in turn; a trailing slash is allowed, not required.
  while (lex.expect(Lexeme::Token) == Ret::Ok && lex.expect(Lexeme::ForwardSlash) == Ret::Ok) {
  }
  // Whichever expect() ended the loop left a message that is not an error at this point.
  lex.error().reset();
  return Ret::Ok;
}

Ret parse_namespace_replacement(Lookahead & lex, RemapRule * rule)
{
  Ret ret = lex.expect(Lexeme::Ns);
  if (ret != Ret::Ok) {
    return ret;
  }
  ret = lex.expect(Lexeme::Separator);
  if (ret != Ret::Ok) {
    return ret;
  }
  const size_t start = lex.index();
  ret = parse_fully_qualified_namespace(lex);
  if (ret == Ret::Ok) {
    // The end is checked here as well as in parse_remap_rule(), so that a namespace such as "/a-b"
    // gets the warning below: "/a" is accepted and the '-' is what fails.
    ret = lex.expect(Lexeme::Eof);
    if (ret != Ret::Ok) {
      // It did start with a slash, but something after it is not part of a namespace.
      ret = Ret::InvalidRemapRule;
    }
  }
  if (ret != Ret::Ok) {
    // Prints from the saved start, not from the current position, which may already be past the
    // valid part of the namespace.
    RCUTILS_LOG_WARN_NAMED(
      "rcl", "Namespace not remapped to a fully qualified name (found: %s)", lex.text_from(start));
    return ret;
  }
  rule->replacement = lex.since(start);
  rule->kind = RemapRule::Kind::Namespace;
  return Ret::Ok;
}

// Parses one complete rule: an optional "node:" prefix, then a node name, namespace or name remap
// chosen by the next lexeme. On failure `rule` may be partly filled, so callers must discard it
// unless Ok is returned.
Ret parse_remap_rule(const char * arg, ErrorState & error, RemapRule * rule)
{
  Lookahead lex(arg, error);
  const auto next = lex.peek2();
  // One lexeme is not enough to see the prefix, since "talker:a:=b" and "chatter:=b" both start
  // with a token. The second lexeme decides: Colon means a node prefix, Separator means that the
  // token is the name to match.
  if (next.first == Lexeme::Token && next.second == Lexeme::Colon) {
    Ret ret = lex.expect(Lexeme::Token, &rule->node_name);
    if (ret == Ret::Ok) {
      ret = lex.expect(Lexeme::Colon);
    }
    if (ret != Ret::Ok) {
      return ret;
    }
  }
  Ret ret;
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
  if (ret != Ret::Ok) {
    return ret;
  }
  // The whole argument has to be used up. In "a:=b c" the rule is complete after "b", and the
  // space then fails this check at index 4.
  return lex.expect(Lexeme::Eof);
}

// ---- YAML values ------------------------------------------------------------------------------

// Longer scalars are refused by rcl's YAML reader, on the command line and in files alike.
constexpr size_t kMaxScalarSize = 256;
// Beyond any real parameter file; keeps a hostile one from exhausting the stack.
constexpr int kMaxYamlDepth = 128;

// Unknown stands for a sequence that has had no element yet; scalar_type() does not return it.
enum class ValueType
{
  Unknown,
  Bool,
  Integer,
  Double,
  String,
};

const char * value_type_name(ValueType type)
{
  switch (type) {
    case ValueType::Bool:
      return "bool";
    case ValueType::Integer:
      return "integer";
    case ValueType::Double:
      return "double";
    case ValueType::String:
      return "string";
    default:
      return "unknown";
  }
}

bool is_one_of(const char * value, std::initializer_list<const char *> words)
{
  for (const char * word : words) {
    if (std::strcmp(value, word) == 0) {
      return true;
    }
  }
  return false;
}

// Base 0 lets strtol read the 0x and leading-zero forms. errno is cleared first because strtol
// sets it only on failure, and the end pointer must reach the NUL so that "42abc" is refused. A
// number too big for long fails with ERANGE, so "99999999999999999999" is typed as a double
// instead.
bool parses_completely_as_integer(const char * value)
{
  errno = 0;
  char * end = nullptr;
  static_cast<void>(std::strtol(value, &end, 0));
  return errno == 0 && end != value && *value != '\0' && *end == '\0';
}

// Works like the integer test. strtod also reads "1e3", "inf" and "nan", so those are doubles even
// without the leading dot, while "1e400" overflows and ends up as a string.
bool parses_completely_as_double(const char * value)
{
  errno = 0;
  char * end = nullptr;
  static_cast<void>(std::strtod(value, &end));
  return errno == 0 && end != value && *value != '\0' && *end == '\0';
}

/// How rcl types a scalar: YAML 1.1 booleans, then strtol (so 0x10 and 010 are integers), then
/// strtod and the .inf/.nan spellings; a quoted scalar and anything else is a string.
ValueType scalar_type(const char * value, bool quoted)
{
  // Quoting is decided first, so '42' and "true" in quotes are not looked at any further.
  if (quoted) {
    return ValueType::String;
  }
  if (is_one_of(
      value, {"Y", "y", "yes", "Yes", "YES", "true", "True", "TRUE", "on", "On", "ON",
        "N", "n", "no", "No", "NO", "false", "False", "FALSE", "off", "Off", "OFF"}))
  {
    return ValueType::Bool;
  }
  // Must come before the double test, since strtod would accept "42" as well and no integer would
  // be left.
  if (parses_completely_as_integer(value)) {
    return ValueType::Integer;
  }
  if (is_one_of(
      value, {".nan", ".NaN", ".NAN", ".inf", ".Inf", ".INF", "+.inf", "+.Inf", "+.INF",
        "-.inf", "-.Inf", "-.INF"}) ||
    parses_completely_as_double(value))
  {
    return ValueType::Double;
  }
  return ValueType::String;
}

// libyaml counts lines from 0, while the messages count from 1.
int event_line(const yaml_event_t & event)
{
  return static_cast<int>(event.start_mark.line) + 1;
}

// The event's data is a union, so this and scalar_text() may only be called on a scalar event.
bool is_quoted(const yaml_event_t & event)
{
  return event.data.scalar.style == YAML_SINGLE_QUOTED_SCALAR_STYLE ||
         event.data.scalar.style == YAML_DOUBLE_QUOTED_SCALAR_STYLE;
}

const char * scalar_text(const yaml_event_t & event)
{
  return reinterpret_cast<const char *>(event.data.scalar.value);
}

/// Checks one scalar value; inside a sequence every element must have the first one's type.
bool check_scalar_value(
  const yaml_event_t & event, bool in_sequence, ValueType * sequence_type, ValueType * type,
  ErrorState & error)
{
  const size_t size = event.data.scalar.length;
  const int line = event_line(event);
  if (size > kMaxScalarSize) {
    error.set(
      format("Scalar value at line %d is bigger than %zu bytes", line, kMaxScalarSize), __LINE__);
    return false;
  }
  // An empty plain scalar is what libyaml delivers when a value is missing, whereas an explicit ''
  // or "" is a valid empty string.
  if (size == 0 && !is_quoted(event)) {
    error.set(format("No value at line %d", line), __LINE__);
    return false;
  }
  *type = scalar_type(scalar_text(event), is_quoted(event));
  if (in_sequence) {
    // The first element fixes the type and later ones are compared with it. In [1, 2.0] the 1 sets
    // Integer and the 2.0 is a Double, so the list is refused; integers are not widened.
    if (*sequence_type == ValueType::Unknown) {
      *sequence_type = *type;
    } else if (*sequence_type != *type) {
      error.set(
        format(
          "Sequence should be of same type. Value type '%s' do not belong at line_num %d",
          value_type_name(*type), line), __LINE__);
      return false;
    }
  }
  return true;
}

/// A YAML text that reads back as the same typed value: strings are always quoted, so that a
/// quoted "42" in a file stays a string.
std::string render_scalar(const yaml_event_t & event, ValueType type)
{
  // Built with the explicit length, so a NUL inside the scalar does not cut the text short.
  const std::string value(scalar_text(event), event.data.scalar.length);
  if (type != ValueType::String) {
    return value;
  }
  std::string quoted = "'";
  // Within single quotes YAML's only escape is a doubled quote, so it's becomes 'it''s'.
  for (char c : value) {
    quoted += c;
    if (c == '\'') {
      quoted += '\'';
    }
  }
  return quoted + "'";
}

/// Owns one libyaml event.
class Event
{
public:
  Event() = default;
  Event(const Event &) = delete;
  Event & operator=(const Event &) = delete;
  ~Event()
  {
    if (owned_) {
      yaml_event_delete(&raw_);
    }
  }

  // Meant to be called once per object: a second successful read would overwrite the first event
  // without deleting it. The loops below therefore create a new Event for each read. After a
  // failed read there is nothing to delete, which owned_ records.
  bool read(yaml_parser_t * parser)
  {
    owned_ = yaml_parser_parse(parser, &raw_) != 0;
    return owned_;
  }

  const yaml_event_t & raw() const {return raw_;}
  yaml_event_type_t type() const {return raw_.type;}
  int line() const {return event_line(raw_);}

private:
  yaml_event_t raw_{};
  bool owned_ = false;
};

/// Owns one libyaml parser.
class YamlParser
{
public:
  // The result is kept because the destructor must not delete a parser that failed to initialise;
  // callers check ok() before they use get().
  YamlParser() {ok_ = yaml_parser_initialize(&parser_) != 0;}
  YamlParser(const YamlParser &) = delete;
  YamlParser & operator=(const YamlParser &) = delete;
  ~YamlParser()
  {
    if (ok_) {
      yaml_parser_delete(&parser_);
    }
  }

  bool ok() const {return ok_;}
  yaml_parser_t * get() {return &parser_;}

private:
  yaml_parser_t parser_{};
  bool ok_ = false;
};

/// The value of a `-p name:=value` rule: one scalar or a flat sequence of scalars of one type.
bool check_yaml_value(const std::string & text, ErrorState & error)
{
  // No message is set here, so the user sees "error not set" for a rule such as "x:=".
  if (text.empty()) {
    return false;
  }
  YamlParser parser;
  if (!parser.ok()) {
    error.set("Could not initialize the parser", __LINE__);
    return false;
  }
  // libyaml reads straight from this buffer and makes no copy, so `text` has to stay unchanged
  // while events are being read.
  yaml_parser_set_input_string(
    parser.get(), reinterpret_cast<const unsigned char *>(text.c_str()), text.size());
  bool in_sequence = false;
  ValueType sequence_type = ValueType::Unknown;
  while (true) {
    Event event;
    if (!event.read(parser.get())) {
      error.set("Error parsing an event", __LINE__);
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
        error.set("Received an empty event", __LINE__);
        return false;
      // Mappings and aliases end up here, so a value such as "{a: 1}" is refused on the command
      // line even though files may nest parameters.
      default:
        error.set("Unknown YAML event", __LINE__);
        return false;
    }
  }
}

/// Reads a parameter file: node names (nested keys joined with '/') down to `ros__parameters`,
/// then parameters (nested keys joined with '.') with scalar or sequence values.
class ParamsFileReader
{
public:
  // The parser and the error object are borrowed and must outlive the reader. The parser must
  // already have its input set.
  ParamsFileReader(yaml_parser_t * parser, ErrorState & error)
  : parser_(parser), error_(error) {}

  // Pulls events until the end of the stream while the nested readers collect entries in
  // overrides_. The result is handed over only at the end, so a failure half way leaves
  // `overrides` untouched. As the entries are moved out and the parser is used up, one reader
  // serves one file.
  bool read(std::vector<ParameterOverride> * overrides)
  {
    while (true) {
      Event event;
      if (!next(event)) {
        return false;
      }
      switch (event.type()) {
        case YAML_STREAM_START_EVENT:
        case YAML_DOCUMENT_START_EVENT:
        case YAML_DOCUMENT_END_EVENT:
          break;
        case YAML_STREAM_END_EVENT:
          *overrides = std::move(overrides_);
          return true;
        case YAML_MAPPING_START_EVENT:
          // The start event of the mapping has been consumed already; the map readers rely on that
          // and read up to the matching end event. The root mapping counts as depth 1.
          if (!read_node_map("", 1)) {
            return false;
          }
          break;
        case YAML_SCALAR_EVENT:
          // A lone key: nothing to apply, but the same checks as any node-level key.
          if (!check_key(event) || !check_not_params_key(event, "")) {
            return false;
          }
          break;
        default:
          return fail_on_key(event);
      }
    }
  }

private:
  bool next(Event & event)
  {
    // A failed read yields no usable event, so the message names the line of the last event that
    // was read, hence "near".
    if (!event.read(parser_)) {
      return fail(format("Error parsing a event near line %d", last_line_), __LINE__);
    }
    last_line_ = event.line();
    return true;
  }

  // Returns false so that callers can record the error and leave in one statement.
  bool fail(const std::string & message, int line)
  {
    error_.set(message, line);
    return false;
  }

  // Both map readers call this for the value of each key before they recurse. A mapping at depth
  // 128 may still hold values; at depth 129 the first one is refused, which bounds the recursion.
  bool check_depth(int depth, const Event & event)
  {
    if (depth > kMaxYamlDepth) {
      return fail(format("Mappings nested too deeply at line %d", event.line()), __LINE__);
    }
    return true;
  }

  bool check_key(const Event & event)
  {
    // Applies to quoted keys too: unlike a value, a key may not be empty even when written as ''.
    if (event.raw().data.scalar.length == 0) {
      return fail(format("No key at line %d", event.line()), __LINE__);
    }
    return true;
  }

  bool check_not_params_key(const Event & event, const std::string & node)
  {
    // An empty `node` means the key is at the top level, where no node has been named yet for the
    // parameters to belong to.
    if (node.empty() && std::strcmp(scalar_text(event.raw()), "ros__parameters") == 0) {
      return fail(
        format("There are no node names before ros__parameters at line %d", event.line()),
        __LINE__);
    }
    return true;
  }

  bool fail_on_key(const Event & event)
  {
    switch (event.type()) {
      case YAML_SEQUENCE_START_EVENT:
        return fail(format("Sequences cannot be key at line %d", event.line()), __LINE__);
      case YAML_ALIAS_EVENT:
        return fail_on_alias(event);
      case YAML_MAPPING_START_EVENT:
        return fail(format("Mappings cannot be key at line %d", event.line()), __LINE__);
      default:
        return fail(format("Unknown YAML event at line %d", event.line()), __LINE__);
    }
  }

  bool fail_on_alias(const Event & event)
  {
    return fail(format("Will not support aliasing at line %d", event.line()), __LINE__);
  }

  // Walks the node-name levels by recursion, extending `node` on the way down. For {a: {b:
  // {ros__parameters: {x: 1}}}} it calls itself with "a" and then "a/b", and read_params_map()
  // stores x for "a/b". Returns true once its own mapping ends.
  bool read_node_map(const std::string & node, int depth)
  {
    while (true) {
      Event key;
      if (!next(key)) {
        return false;
      }
      if (key.type() == YAML_MAPPING_END_EVENT) {
        return true;
      }
      if (key.type() != YAML_SCALAR_EVENT) {
        return fail_on_key(key);
      }
      if (!check_key(key) || !check_not_params_key(key, node)) {
        return false;
      }
      const std::string name = scalar_text(key.raw());
      Event value;
      if (!next(value) || !check_depth(depth, value)) {
        return false;
      }
      // Tested before the general switch because a mapping under this key holds parameters and not
      // another level of node names. The loop then goes on, so one node can have both parameters
      // and nested names.
      if (name == "ros__parameters") {
        if (value.type() == YAML_MAPPING_START_EVENT) {
          if (!read_params_map(node, "", depth + 1)) {
            return false;
          }
          continue;
        }
        // Nothing written after "ros__parameters:" arrives as an empty plain scalar and gets its
        // own message; any other non-mapping value, a quoted '' included, falls through to the
        // next one.
        if (value.type() == YAML_SCALAR_EVENT && value.raw().data.scalar.length == 0 &&
          !is_quoted(value.raw()))
        {
          return fail(format("No value at line %d", value.line()), __LINE__);
        }
        return fail(
          format("Expected a mapping of parameters after ros__parameters at line %d", key.line()),
          __LINE__);
      }
      switch (value.type()) {
        case YAML_MAPPING_START_EVENT: {
            // A key that already ends with '/' gets no second one, as rcl joins node names.
            std::string child = name;
            if (!node.empty()) {
              child = node + (node.back() == '/' ? "" : "/") + name;
            }
            if (!read_node_map(child, depth + 1)) {
              return false;
            }
            break;
          }
        case YAML_SCALAR_EVENT:
          return fail(
            format("Cannot have a value before ros__parameters at line %d", value.line()),
            __LINE__);
        case YAML_SEQUENCE_START_EVENT:
          return fail(
            format(
              "Sequences can only be values and not keys in params. Error at line %d",
              value.line()), __LINE__);
        case YAML_ALIAS_EVENT:
          return fail_on_alias(value);
        default:
          return fail(format("Unknown YAML event at line %d", value.line()), __LINE__);
      }
    }
  }

  // Collects the parameters of one node. `node` stays the same during the recursion while `prefix`
  // grows, so {a: {b: 1}} is stored under the name "a.b". In here "ros__parameters" is an ordinary
  // key.
  bool read_params_map(const std::string & node, const std::string & prefix, int depth)
  {
    while (true) {
      Event key;
      if (!next(key)) {
        return false;
      }
      if (key.type() == YAML_MAPPING_END_EVENT) {
        return true;
      }
      if (key.type() != YAML_SCALAR_EVENT) {
        return fail_on_key(key);
      }
      if (!check_key(key)) {
        return false;
      }
      const std::string key_text = scalar_text(key.raw());
      const std::string name = prefix.empty() ? key_text : prefix + "." + key_text;
      Event value;
      if (!next(value) || !check_depth(depth, value)) {
        return false;
      }
      switch (value.type()) {
        case YAML_SCALAR_EVENT: {
            // Needed only as an argument: with in_sequence false the check neither reads nor
            // changes it.
            ValueType sequence_type = ValueType::Unknown;
            ValueType type;
            if (!check_scalar_value(value.raw(), false, &sequence_type, &type, error_)) {
              return false;
            }
            // Entries are appended in file order without looking for duplicates, so a repeated key
            // gives two entries.
            overrides_.push_back({node, name, render_scalar(value.raw(), type)});
            break;
          }
        case YAML_SEQUENCE_START_EVENT:
          if (!read_sequence(node, name)) {
            return false;
          }
          break;
        case YAML_MAPPING_START_EVENT:
          if (!read_params_map(node, name, depth + 1)) {
            return false;
          }
          break;
        case YAML_ALIAS_EVENT:
          return fail_on_alias(value);
        default:
          return fail(format("Unknown YAML event at line %d", value.line()), __LINE__);
      }
    }
  }

  // Rebuilds the list as YAML text on one line, rendering each element by its type: a block list
  // of a and b becomes "['a', 'b']", and an empty list becomes "[]". The override is stored only
  // when the end event arrives.
  bool read_sequence(const std::string & node, const std::string & name)
  {
    std::string text = "[";
    ValueType sequence_type = ValueType::Unknown;
    while (true) {
      Event element;
      if (!next(element)) {
        return false;
      }
      if (element.type() == YAML_SEQUENCE_END_EVENT) {
        overrides_.push_back({node, name, text + "]"});
        return true;
      }
      if (element.type() == YAML_ALIAS_EVENT) {
        return fail_on_alias(element);
      }
      if (element.type() != YAML_SCALAR_EVENT) {
        return fail(
          format("Sequences can only hold scalar values at line %d", element.line()), __LINE__);
      }
      ValueType type;
      if (!check_scalar_value(element.raw(), true, &sequence_type, &type, error_)) {
        return false;
      }
      // The text starts as "[", so a size above 1 means that an element has already been written
      // and a comma is due.
      text += (text.size() > 1 ? ", " : "") + render_scalar(element.raw(), type);
    }
  }

  yaml_parser_t * parser_;
  ErrorState & error_;
  std::vector<ParameterOverride> overrides_;
  int last_line_ = 0;
};

bool read_params_file(
  const std::string & path, ErrorState & error, std::vector<ParameterOverride> * overrides)
{
  YamlParser parser;
  if (!parser.ok()) {
    error.set("Could not initialize the parser", __LINE__);
    return false;
  }
  // Opened only after the parser is known to work, so the early return above has no file to close.
  FILE * file = std::fopen(path.c_str(), "r");
  if (file == nullptr) {
    error.set("Error opening YAML file", __LINE__);
    return false;
  }
  yaml_parser_set_input_file(parser.get(), file);
  const bool ok = ParamsFileReader(parser.get(), error).read(overrides);
  // libyaml does not close the file it is given. It reads from it bit by bit while events are
  // pulled, so the close has to wait until the reader is done.
  std::fclose(file);
  return ok;
}

// ---- parameters, log levels, switches ---------------------------------------------------------

Ret parse_param_name_token(Lookahead & lex)
{
  Lexeme lexeme = lex.peek();
  if (lexeme != Lexeme::Token && lexeme != Lexeme::ForwardSlash) {
    if (lexeme == Lexeme::WildOne) {
      lex.error().set("Wildcard '*' is not implemented", __LINE__);
      return Ret::Error;
    }
    if (lexeme == Lexeme::WildMulti) {
      lex.error().set("Wildcard '**' is not implemented", __LINE__);
      return Ret::Error;
    }
    lex.error().set("Expecting token or wildcard", __LINE__);
    return Ret::WrongLexeme;
  }
  // Takes any run of tokens and slashes, not strict alternation. That is looser than for remap
  // names: "a__b", which is two tokens in a row, is accepted as part of a parameter name.
  do {
    lex.accept();
    lexeme = lex.peek();
  } while (lexeme == Lexeme::Token || lexeme == Lexeme::ForwardSlash);
  return Ret::Ok;
}

// Reads parts joined by dots up to ":=", which is left for the caller. Each round either consumes
// a dot and a part or returns, so a text without ":=" ends in an error at its end and does not
// loop.
Ret parse_param_name(Lookahead & lex, std::string * name)
{
  const size_t start = lex.index();
  Ret ret = parse_param_name_token(lex);
  if (ret != Ret::Ok) {
    return ret;
  }
  while (lex.peek() != Lexeme::Separator) {
    ret = lex.expect(Lexeme::Dot);
    if (ret == Ret::Ok) {
      ret = parse_param_name_token(lex);
    }
    if (ret != Ret::Ok) {
      return ret;
    }
  }
  *name = lex.since(start);
  return Ret::Ok;
}

Ret parse_param_rule(const char * arg, ErrorState & error, ParameterOverride * rule)
{
  Lookahead lex(arg, error);
  const auto next = lex.peek2();
  // The node prefix is a single token, so "talker:x:=1" is for "talker". In "/ns/talker:x:=1" the
  // first lexeme is a slash; the text is then read as a parameter name and fails at the colon.
  if (next.first == Lexeme::Token && next.second == Lexeme::Colon) {
    Ret ret = lex.expect(Lexeme::Token, &rule->node_name);
    if (ret == Ret::Ok) {
      ret = lex.expect(Lexeme::Colon);
    }
    if (ret != Ret::Ok) {
      return ret == Ret::WrongLexeme ? Ret::InvalidParamRule : ret;
    }
  } else {
    // Without a prefix the override gets this wildcard as its node name instead of an empty
    // string.
    rule->node_name = "/**";
  }
  Ret ret = parse_param_name(lex, &rule->name);
  if (ret != Ret::Ok) {
    return ret == Ret::WrongLexeme ? Ret::InvalidParamRule : ret;
  }
  if (lex.expect(Lexeme::Separator) != Ret::Ok) {
    return Ret::InvalidParamRule;
  }
  // The value is YAML and not part of the lexer's grammar, so everything after the first ":=" is
  // taken as it stands. It is then checked but not rewritten, unlike values from files, which go
  // through render_scalar().
  rule->yaml_value = lex.rest();
  return check_yaml_value(rule->yaml_value, error) ? Ret::Ok : Ret::InvalidParamRule;
}

bool severity_from_string(const std::string & text, int * level)
{
  const rcutils_ret_t ret = rcutils_logging_severity_level_from_string(
    text.c_str(), rcutils_get_default_allocator(), level);
  if (ret != RCUTILS_RET_OK) {
    // Clears the error held by rcutils, as the callers report the failure with a message of their
    // own and a stale one would otherwise remain set.
    rcutils_reset_error();
    return false;
  }
  return true;
}

// Every lexeme up to the first ":=" belongs to the logger name, so "a.b-c" is fine.
Ret parse_logger_name(Lookahead & lex, std::string * name)
{
  const size_t start = lex.index();
  Lexeme lexeme = lex.peek();
  while (lexeme != Lexeme::Separator) {
    // Expecting the type that was just peeked always succeeds, so this just steps forward, even
    // over unrecognised characters.
    const Ret ret = lex.expect(lexeme);
    if (ret != Ret::Ok) {
      return ret;
    }
    lexeme = lex.peek();
    // Reaching the end means there is no ":=", and parse_log_level() takes that as a sign that the
    // argument is a bare level. An empty argument also gets here, as the end can be accepted
    // without moving.
    if (lexeme == Lexeme::Eof) {
      return Ret::InvalidLogLevelRule;
    }
  }
  *name = lex.since(start);
  return Ret::Ok;
}

// Accepts either a bare level, "debug", for the default or "name:=debug" for one logger. It writes
// to `parsed` only after the level has been recognised.
Ret parse_log_level(const char * arg, ErrorState & error, ParsedArguments * parsed)
{
  Lookahead lex(arg, error);
  std::string logger;
  int level = 0;
  if (parse_logger_name(lex, &logger) != Ret::Ok) {
    error.reset();
    if (!severity_from_string(arg, &level)) {
      error.set("Argument does not use a valid severity level", __LINE__);
      return Ret::Error;
    }
    parsed->default_log_level = level;
    return Ret::Ok;
  }
  // Happens for ":=debug", where the separator comes first and the name loop never runs.
  if (logger.empty()) {
    error.set("Argument has an invalid logger item that name is empty", __LINE__);
    return Ret::Error;
  }
  std::string level_text;
  // Order matters here, as each call consumes its lexeme. The level must be a single token with
  // nothing after it, so "a:=b:=info" is refused at the second ":=".
  if (lex.expect(Lexeme::Separator) != Ret::Ok ||
    lex.expect(Lexeme::Token, &level_text) != Ret::Ok ||
    lex.expect(Lexeme::Eof) != Ret::Ok)
  {
    return Ret::InvalidLogLevelRule;
  }
  if (!severity_from_string(level_text, &level)) {
    error.set("Argument does not use a valid severity level", __LINE__);
    return Ret::Error;
  }
  // One entry per logger, keeping where it first appeared; a repeated setting replaces it.
  for (auto & setting : parsed->logger_log_levels) {
    if (setting.first == logger) {
      setting.second = level;
      return Ret::Ok;
    }
  }
  parsed->logger_log_levels.emplace_back(logger, level);
  return Ret::Ok;
}

/// `--enable-<suffix>` / `--disable-<suffix>`; false when `arg` is neither.
bool parse_switch(const std::string & arg, const char * suffix, bool * enabled)
{
  // `enabled` is written only on a match, so parse() can try several suffixes in turn without
  // disturbing the switches that do not apply.
  if (arg == std::string("--enable-") + suffix) {
    *enabled = true;
    return true;
  }
  if (arg == std::string("--disable-") + suffix) {
    *enabled = false;
    return true;
  }
  return false;
}

/// Where the arguments come from decides how a failure is reported.
enum class Origin
{
  Global,  // rclcpp::init: rcl_init logs an ERROR, rclcpp says "failed to initialize rcl"
  Node,    // NodeOptions::arguments(): no log, rclcpp says "failed to parse arguments"
};

// `line` is passed in so that the error names the place where the problem was found, not this
// helper.
[[noreturn]] void throw_error(
  Origin origin, rclcpp::exceptions::rcl_ret_t ret, const std::string & message, int line)
{
  if (origin == Origin::Global) {
    RCUTILS_LOG_ERROR_NAMED("rcl", "Failed to parse global arguments");
  }
  rclcpp::exceptions::throw_from_rcl_error(
    RCLErrorBase(ret, message, __FILE__, static_cast<size_t>(line)),
    origin == Origin::Global ? "failed to initialize rcl" : "failed to parse arguments");
}

/// Flags that take the next argument as their value.
enum class ValueFlag
{
  Param,
  Remap,
  ParamsFile,
  LogLevel,
  LogConfigFile,
  Enclave,
};

// Recognises the short and long spellings by exact comparison. `flag` is left unset when the
// result is false, so it may be read only after true.
bool value_flag(const std::string & arg, ValueFlag * flag)
{
  if (arg == "-p" || arg == "--param") {
    *flag = ValueFlag::Param;
  } else if (arg == "-r" || arg == "--remap") {
    *flag = ValueFlag::Remap;
  } else if (arg == "--params-file") {
    *flag = ValueFlag::ParamsFile;
  } else if (arg == "--log-level") {
    *flag = ValueFlag::LogLevel;
  } else if (arg == "--log-config-file") {
    *flag = ValueFlag::LogConfigFile;
  } else if (arg == "-e" || arg == "--enclave") {
    *flag = ValueFlag::Enclave;
  } else {
    return false;
  }
  return true;
}

// `arg` is the flag as the user typed it, so the message shows "-p" or "--param" accordingly.
std::string trailing_flag_message(ValueFlag flag, const char * arg)
{
  switch (flag) {
    case ValueFlag::Param:
      return format("Couldn't parse trailing %s flag. No parameter override rule found.", arg);
    case ValueFlag::Remap:
      return format("Couldn't parse trailing %s flag. No remap rule found.", arg);
    case ValueFlag::ParamsFile:
    case ValueFlag::LogConfigFile:
      return format("Couldn't parse trailing %s flag. No file path provided.", arg);
    case ValueFlag::LogLevel:
      return format("Couldn't parse trailing log level flag: '%s'. No log level provided.", arg);
    case ValueFlag::Enclave:
    default:
      return format("Couldn't parse trailing %s flag. No enclave path provided.", arg);
  }
}

// Each format takes exactly three strings, in this order: the flag, its value and the inner error.
// It reaches format() as a runtime value, so the compiler may not catch a mismatch.
const char * bad_value_format(ValueFlag flag)
{
  switch (flag) {
    case ValueFlag::Param:
      return "Couldn't parse parameter override rule: '%s %s'. Error: %s";
    case ValueFlag::Remap:
      return "Couldn't parse remap rule: '%s %s'. Error: %s";
    case ValueFlag::ParamsFile:
      return "Couldn't parse params file: '%s %s'. Error: %s";
    case ValueFlag::LogLevel:
      return "Couldn't parse log level: '%s %s'. Error: %s";
    case ValueFlag::LogConfigFile:
      return "Couldn't parse log configuration file: '%s %s'. Error: %s";
    case ValueFlag::Enclave:
    default:
      return "Couldn't parse enclave name: '%s %s'. Error: %s";
  }
}

// Applies one flag with its value. Rules are built in locals and appended only on success. Log
// levels, the log configuration path and the enclave are settings, so a later flag replaces an
// earlier one.
Ret apply_value_flag(
  ValueFlag flag, const char * value, ErrorState & error, ParsedArguments * parsed)
{
  switch (flag) {
    case ValueFlag::Param: {
        ParameterOverride rule;
        const Ret ret = parse_param_rule(value, error, &rule);
        if (ret == Ret::Ok) {
          parsed->parameter_overrides.push_back(std::move(rule));
        }
        return ret;
      }
    case ValueFlag::Remap: {
        RemapRule rule;
        const Ret ret = parse_remap_rule(value, error, &rule);
        if (ret == Ret::Ok) {
          parsed->remap_rules.push_back(std::move(rule));
        }
        return ret;
      }
    case ValueFlag::ParamsFile: {
        std::vector<ParameterOverride> overrides;
        // A file that fails to read adds neither its path nor any of its entries.
        if (!read_params_file(value, error, &overrides)) {
          return Ret::Error;
        }
        parsed->parameter_files.push_back(value);
        // Entries from files go into the same list as -p rules, so the list keeps the order of the
        // command line across both sources.
        for (auto & rule : overrides) {
          parsed->parameter_overrides.push_back(std::move(rule));
        }
        return Ret::Ok;
      }
    case ValueFlag::LogLevel:
      return parse_log_level(value, error, parsed);
    case ValueFlag::LogConfigFile:
      parsed->log_config_file = value;
      return Ret::Ok;
    case ValueFlag::Enclave:
    default:
      parsed->enclave = value;
      return Ret::Ok;
  }
}

ParsedArguments parse(int argc, const char * const * argv, Origin origin)
{
  using rclcpp::exceptions::RCL_RET_INVALID_ARGUMENT;
  using rclcpp::exceptions::RCL_RET_INVALID_ROS_ARGS;
  // A negative count with a null argv passes the checks in parse_arguments() and is caught here.
  if (argc < 0) {
    throw_error(origin, RCL_RET_INVALID_ARGUMENT, "Argument count cannot be negative", __LINE__);
  }

  ParsedArguments parsed;
  ErrorState error;
  bool in_ros_section = false;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (!in_ros_section) {
      if (arg == "--ros-args") {
        in_ros_section = true;
        continue;
      }
      // Outside a ROS section a remap rule is still taken, in its old bare form.
      RemapRule rule;
      // Each ordinary argument is tried as a rule, the program name included, so failing is the
      // usual case and not an error.
      if (parse_remap_rule(argv[i], error, &rule) == Ret::Ok) {
        RCUTILS_LOG_WARN_NAMED(
          "rcl", "Found remap rule '%s'. This syntax is deprecated. Use '%s %s %s' instead.",
          argv[i], "--ros-args", "--remap", argv[i]);
        parsed.remap_rules.push_back(std::move(rule));
      } else {
        // Without this the leftover message would be shown for a later failure that sets none,
        // such as "-p x:=".
        error.reset();
        parsed.non_ros_args.push_back(arg);
      }
      continue;
    }
    if (arg == "--ros-args") {
      continue;
    }
    // Closes the section and is itself not stored. Outside a section "--" is an ordinary argument
    // and is kept.
    if (arg == "--") {
      in_ros_section = false;
      continue;
    }
    ValueFlag flag;
    if (value_flag(arg, &flag)) {
      if (i + 1 >= argc) {
        throw_error(
          origin, RCL_RET_INVALID_ROS_ARGS, trailing_flag_message(flag, argv[i]), __LINE__);
      }
      // The next argument is taken as the value whatever it looks like, even if it is another flag
      // or "--".
      if (apply_value_flag(flag, argv[i + 1], error, &parsed) != Ret::Ok) {
        const std::string inner = error.text();
        error.reset();
        throw_error(
          origin, RCL_RET_INVALID_ROS_ARGS,
          format(bad_value_format(flag), argv[i], argv[i + 1], inner.c_str()), __LINE__);
      }
      // Skips the value just used, which would otherwise be read as an argument in its own right.
      ++i;
      continue;
    }
    if (parse_switch(arg, "stdout-logs", &parsed.stdout_logs) ||
      parse_switch(arg, "rosout-logs", &parsed.rosout_logs) ||
      parse_switch(arg, "external-lib-logs", &parsed.external_lib_logs))
    {
      continue;
    }
    // Unrecognised arguments in a ROS section are not an error here; they are collected for the
    // caller to judge.
    parsed.unknown_ros_args.push_back(arg);
  }
  return parsed;
}

// Unlike throw_error() for global arguments, this writes no log line before throwing.
[[noreturn]] void throw_init_error(
  rclcpp::exceptions::rcl_ret_t ret, const std::string & message, int line)
{
  rclcpp::exceptions::throw_from_rcl_error(
    RCLErrorBase(ret, message, __FILE__, static_cast<size_t>(line)), "failed to initialize rcl");
}

}  // namespace

ParsedArguments parse_arguments(int argc, const char * const * argv)
{
  // rcl_init's own checks, made before it parses anything.
  using rclcpp::exceptions::RCL_RET_INVALID_ARGUMENT;
  if (argc > 0) {
    if (argv == nullptr) {
      throw_init_error(RCL_RET_INVALID_ARGUMENT, "argv argument is null", __LINE__);
    }
    // parse() builds a std::string from each element, which is undefined for a null pointer, so
    // all of them are checked first.
    for (int i = 0; i < argc; ++i) {
      if (argv[i] == nullptr) {
        throw_init_error(RCL_RET_INVALID_ARGUMENT, "argv[i] argument is null", __LINE__);
      }
    }
  } else if (argv != nullptr) {
    // No arguments must come with a null argv; a count of 0 and a null pointer together are valid
    // and give an empty result.
    throw_init_error(RCL_RET_INVALID_ARGUMENT, "argc is <= 0, but argv is not NULL", __LINE__);
  }
  return parse(argc, argv, Origin::Global);
}

ParsedArguments parse_node_arguments(const std::vector<std::string> & arguments)
{
  // Holds pointers into the caller's strings, which stay valid because `arguments` is not changed
  // during the call. The copies that parse() makes outlive them.
  std::vector<const char *> argv;
  for (const auto & argument : arguments) {
    argv.push_back(argument.c_str());
  }
  return parse(static_cast<int>(argv.size()), argv.empty() ? nullptr : argv.data(), Origin::Node);
}

}  // namespace detail
}  // namespace rclcpp
