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

#include "arguments/names.hpp"

#include <stdexcept>
#include <string>
#include <vector>

#include "rclcpp/exceptions/exceptions.hpp"

namespace rclcpp
{
namespace detail
{
namespace
{

using rclcpp::exceptions::InvalidNamespaceError;
using rclcpp::exceptions::InvalidNodeNameError;
using rclcpp::exceptions::InvalidServiceNameError;
using rclcpp::exceptions::InvalidTopicNameError;

// A name of exactly 255 characters is still accepted; the checks below reject only what is longer.
constexpr size_t kNodeNameMaxLength = 255;
// 255 minus the longest DDS prefix the middleware puts in front of a topic name.
constexpr size_t kTopicMaxLength = 247;
// Leaves room for a '/' and a one-character name.
constexpr size_t kNamespaceMaxLength = kTopicMaxLength - 2;
// Larger than the topic limit, which is why namespace_problem_kind() applies its own limit instead
// of relying on the one in full_name_problem().
constexpr size_t kEnclaveMaxLength = 255;

// Locale-independent on purpose: names must mean the same everywhere.
bool is_digit(char c) {return c >= '0' && c <= '9';}
bool is_alnum(char c)
{
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Returns the message for the first problem found, or null for a valid name. `*index` is set only
// with a problem. The order of the checks decides what is reported: a 300-character name with a
// space in it is reported for the space, not for its length.
const char * node_name_problem(const std::string & name, size_t * index)
{
  if (name.empty()) {
    *index = 0;
    return "node name must not be empty";
  }
  for (size_t i = 0; i < name.size(); ++i) {
    if (!is_alnum(name[i]) && name[i] != '_') {
      *index = i;
      return "node name must not contain characters other than alphanumerics or '_'";
    }
  }
  // The empty case has already returned, so reading the first character is allowed.
  if (is_digit(name[0])) {
    *index = 0;
    return "node name must not start with a number";
  }
  // The index is that of the last character that still fits, 254, and not the first one too many.
  if (name.size() > kNodeNameMaxLength) {
    *index = kNodeNameMaxLength - 1;
    return "node name length should not exceed '255'";
  }
  return nullptr;
}

// The kind of problem is kept apart from its wording, because topics, namespaces and enclaves
// share the checks but word their messages differently.
enum class FullNameProblem
{
  None,
  Empty,
  NotAbsolute,
  EndsWithSlash,
  UnallowedCharacter,
  RepeatedSlash,
  TokenStartsWithNumber,
  TooLong,
};

// Checks a name that is already fully expanded. The order matters: the later steps rely on the
// name being non-empty, and the first problem found is the one reported. A lone `/` counts as
// ending with a slash, so callers that allow the root must handle it beforehand.
FullNameProblem full_name_problem(const std::string & name, size_t * index)
{
  if (name.empty()) {
    *index = 0;
    return FullNameProblem::Empty;
  }
  if (name[0] != '/') {
    *index = 0;
    return FullNameProblem::NotAbsolute;
  }
  if (name.back() == '/') {
    *index = name.size() - 1;
    return FullNameProblem::EndsWithSlash;
  }
  for (size_t i = 0; i < name.size(); ++i) {
    if (!is_alnum(name[i]) && name[i] != '_' && name[i] != '/') {
      *index = i;
      return FullNameProblem::UnallowedCharacter;
    }
  }
  // Looks at the character after each slash. `/a//b` gives index 3, the second slash of the pair,
  // and `/a/1b` gives index 3, the digit.
  for (size_t i = 0; i + 1 < name.size(); ++i) {
    if (name[i] != '/') {
      continue;
    }
    if (name[i + 1] == '/') {
      *index = i + 1;
      return FullNameProblem::RepeatedSlash;
    }
    if (is_digit(name[i + 1])) {
      *index = i + 1;
      return FullNameProblem::TokenStartsWithNumber;
    }
  }
  // Length comes last, so a namespace check that gets TooLong knows that everything else about the
  // name was fine.
  if (name.size() > kTopicMaxLength) {
    *index = kTopicMaxLength - 1;
    return FullNameProblem::TooLong;
  }
  return FullNameProblem::None;
}

const char * full_topic_name_problem(const std::string & name, size_t * index)
{
  switch (full_name_problem(name, index)) {
    case FullNameProblem::None:
      return nullptr;
    case FullNameProblem::Empty:
      return "topic name must not be empty";
    case FullNameProblem::NotAbsolute:
      return "topic name must be absolute, it must lead with a '/'";
    case FullNameProblem::EndsWithSlash:
      return "topic name must not end with a '/'";
    case FullNameProblem::UnallowedCharacter:
      return "topic name must not contain characters other than alphanumerics, '_', or '/'";
    case FullNameProblem::RepeatedSlash:
      return "topic name must not contain repeated '/'";
    case FullNameProblem::TokenStartsWithNumber:
      return "topic name must not have a token that starts with a number";
    case FullNameProblem::TooLong:
    default:
      return "topic length should not exceed '255U - 8U'";
  }
}

/// A namespace is a full topic name, except that "/" is fine and the length limit is its own.
FullNameProblem namespace_problem_kind(
  const std::string & name, size_t max_length, size_t * index)
{
  // The root must be let through first, since full_name_problem() would reject it for its trailing
  // slash.
  if (name == "/") {
    return FullNameProblem::None;
  }
  const FullNameProblem problem = full_name_problem(name, index);
  // TooLong is measured against the topic limit, not `max_length`, so it is set aside and the
  // length is tested again below. An enclave of 250 characters is TooLong for a topic but passes
  // here, as 250 is not above 255. `*index` may then have been written although the result is
  // None, so it means something only with a problem.
  if (problem != FullNameProblem::None && problem != FullNameProblem::TooLong) {
    return problem;
  }
  if (name.size() > max_length) {
    *index = max_length - 1;
    return FullNameProblem::TooLong;
  }
  return FullNameProblem::None;
}

const char * namespace_problem(const std::string & name, size_t * index)
{
  switch (namespace_problem_kind(name, kNamespaceMaxLength, index)) {
    case FullNameProblem::None:
      return nullptr;
    case FullNameProblem::Empty:
      return "namespace must not be empty";
    case FullNameProblem::NotAbsolute:
      return "namespace must be absolute, it must lead with a '/'";
    case FullNameProblem::EndsWithSlash:
      return "namespace must not end with a '/', unless only a '/'";
    case FullNameProblem::UnallowedCharacter:
      return "namespace must not contain characters other than alphanumerics, '_', or '/'";
    case FullNameProblem::RepeatedSlash:
      return "namespace must not contain repeated '/'";
    case FullNameProblem::TokenStartsWithNumber:
      return "namespace must not have a token that starts with a number";
    case FullNameProblem::TooLong:
    default:
      // The macro name is what users of the real middleware read, typo and all.
      return "namespace should not exceed 'RMW_NAMESPACE_MAX_NAME_LENGTH'";
  }
}

const char * enclave_problem(const std::string & name, size_t * index)
{
  switch (namespace_problem_kind(name, kEnclaveMaxLength, index)) {
    case FullNameProblem::None:
      return nullptr;
    case FullNameProblem::Empty:
      return "context name must not be empty";
    case FullNameProblem::NotAbsolute:
      return "context name must be absolute, it must lead with a '/'";
    case FullNameProblem::EndsWithSlash:
      return "context name must not end with a '/', unless only a '/'";
    case FullNameProblem::UnallowedCharacter:
      return "context name must not contain characters other than alphanumerics, '_', or '/'";
    case FullNameProblem::RepeatedSlash:
      return "context name must not contain repeated '/'";
    case FullNameProblem::TokenStartsWithNumber:
      return "context name must not have a token that starts with a number";
    case FullNameProblem::TooLong:
    default:
      return "context name should not exceed '255'";
  }
}

/// The checks on a name as the user wrote it, before `~`, `{}` and the namespace are applied.
const char * topic_name_problem(const std::string & name, size_t * index)
{
  // These checks are looser than those on a full name: relative names, `~` and braces pass.
  // Repeated slashes pass too, so `a//b` is caught only once the expanded name is checked.
  if (name.empty()) {
    *index = 0;
    return "topic name must not be empty string";
  }
  if (is_digit(name[0])) {
    *index = 0;
    return "topic name token must not start with a number";
  }
  // This also turns down a lone `/`, which can be a namespace but not a topic.
  if (name.back() == '/') {
    *index = name.size() - 1;
    return "topic name must not end with a forward slash";
  }
  const char * const bad_substitution =
    "substitution name must not contain characters other than alphanumerics or '_'";
  // One flag is enough to track the braces, because nesting is refused: a second `{` before the
  // `}` is an error.
  bool in_braces = false;
  size_t opening_brace = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (is_alnum(c)) {
      // Only the first character inside the braces is barred from being a digit: `{1a}` fails at
      // index 1, while `{a1}` passes.
      if (is_digit(c) && in_braces && i == opening_brace + 1) {
        *index = i;
        return "substitution name must not start with a number";
      }
    } else if (c == '_') {
    } else if (c == '/') {
      if (in_braces) {
        *index = i;
        return bad_substitution;
      }
    } else if (c == '~') {
      if (i != 0) {
        *index = i;
        return "topic name must not have tilde '~' unless it is the first character";
      }
    } else if (c == '{') {
      if (in_braces) {
        *index = i;
        return bad_substitution;
      }
      // Remembered for two uses: finding the first character of the substitution, and pointing at
      // the brace if it is never closed.
      opening_brace = i;
      in_braces = true;
    } else if (c == '}') {
      if (!in_braces) {
        *index = i;
        return "topic name must not have unmatched (unbalanced) curly braces '{}'";
      }
      // Nothing here requires text between the braces or a known word, so `{}` and `{foo}` pass
      // and are turned down by expand() as unknown substitutions.
      in_braces = false;
    } else {
      *index = i;
      return in_braces ? bad_substitution :
             "topic name must not contain characters other than alphanumerics, '_', '~', '{', "
             "or '}'";
    }
  }
  if (in_braces) {
    *index = opening_brace;
    return "topic name must not have unmatched (unbalanced) curly braces '{}'";
  }
  // The last character needs no look ahead, since a trailing slash was refused above. In `a/1b`
  // the slash at 1 is followed by a digit, so the index is 2.
  for (size_t i = 0; i + 1 < name.size(); ++i) {
    if (name[i] == '/') {
      if (is_digit(name[i + 1])) {
        *index = i + 1;
        return "topic name token must not start with a number";
      }
    } else if (i == 1 && name[0] == '~') {
      *index = 1;
      return "topic name must not have a tilde '~' that is not followed by a forward slash '/'";
    }
  }
  return nullptr;
}

// Says which input stopped the expansion but carries no message. expand_topic_name() runs the
// matching check again to get the text and index for its exception.
enum class Expansion
{
  Ok,
  TopicInvalid,
  NodeNameInvalid,
  NamespaceInvalid,
  UnknownSubstitution,
};

void replace_all(std::string & text, const std::string & from, const std::string & to)
{
  // The search resumes after the inserted text, so the replacement is never scanned again, and a
  // `to` that contained `from` could not loop forever.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

/// `~` first, then the `{}` substitutions, then the namespace in front of a relative result.
Expansion expand(
  const std::string & topic, const std::string & node_name, const std::string & node_namespace,
  std::string * expanded)
{
  size_t index;
  // All three inputs are checked before anything is built, so even an absolute topic fails with a
  // bad node name or namespace. `index` is discarded, and `*expanded` is written only on Ok.
  if (topic_name_problem(topic, &index) != nullptr) {
    return Expansion::TopicInvalid;
  }
  if (node_name_problem(node_name, &index) != nullptr) {
    return Expansion::NodeNameInvalid;
  }
  if (namespace_problem(node_namespace, &index) != nullptr) {
    return Expansion::NamespaceInvalid;
  }
  const bool has_substitution = topic.find('{') != std::string::npos;
  // An absolute name with braces, such as `/{node}/out`, still has to go through the substitution
  // loop.
  if (topic[0] == '/' && !has_substitution) {
    *expanded = topic;
    return Expansion::Ok;
  }
  // Root namespace: no separating '/' of its own.
  const std::string ns_prefix = node_namespace.size() == 1 ? node_namespace : node_namespace + "/";
  std::string result = topic;
  if (topic[0] == '~') {
    // `~/out` for node `talker` in `/robot` becomes `/robot/` + `talker` + `/out`, that is
    // `/robot/talker/out`. In the root namespace it is `/talker/out`.
    result = ns_prefix + node_name + topic.substr(1);
  }
  // The search starts from the front each time because replacing shifts the positions. Each pass
  // removes every copy of one substitution, and the validated node name and namespace contain no
  // braces, so the loop ends.
  for (size_t open = result.find('{'); open != std::string::npos; open = result.find('{')) {
    // Validation guarantees balanced, unnested braces, so the first '}' closes this one.
    const size_t close = result.find('}');
    const std::string substitution = result.substr(open, close - open + 1);
    if (substitution == "{node}") {
      replace_all(result, substitution, node_name);
    } else if (substitution == "{ns}" || substitution == "{namespace}") {
      // The namespace goes in with its leading slash. `{ns}/x` gives `/robot/x` in `/robot`, but
      // `//x` in the root namespace, which the full-name checks of the callers then reject.
      replace_all(result, substitution, node_namespace);
    } else {
      return Expansion::UnknownSubstitution;
    }
  }
  // A result that became absolute through `~` or a substitution is left alone. `{node}/out` is
  // still relative at this point and gets the namespace in front.
  if (result[0] != '/') {
    result = ns_prefix + result;
  }
  *expanded = result;
  return Expansion::Ok;
}

// Topics and services share the checks and the messages; only the exception type tells the caller
// which of them was meant.
[[noreturn]] void throw_name_error(
  const std::string & name, const char * message, size_t index, bool is_service)
{
  if (is_service) {
    throw InvalidServiceNameError(name.c_str(), message, index);
  }
  throw InvalidTopicNameError(name.c_str(), message, index);
}

bool rule_applies_to_node(const RemapRule & rule, const std::string & node_name)
{
  return rule.node_name.empty() || rule.node_name == node_name;
}

// Node name and namespace rules fall to the default, so they never take part in resolving a topic
// or service, whose `match` they leave empty.
bool rule_applies_to_kind(const RemapRule & rule, bool is_service)
{
  switch (rule.kind) {
    case RemapRule::Kind::TopicOrService:
      return true;
    case RemapRule::Kind::Topic:
      return !is_service;
    case RemapRule::Kind::Service:
      return is_service;
    default:
      return false;
  }
}

// Command-line order decides: the first rule of this kind that fits the node wins. The pointer
// refers into `rules` and holds only as long as that vector is unchanged; null means that no rule
// applies.
const RemapRule * first_rule(
  const std::vector<RemapRule> & rules, RemapRule::Kind kind, const std::string & node_name)
{
  for (const auto & rule : rules) {
    if (rule.kind == kind && rule_applies_to_node(rule, node_name)) {
      return &rule;
    }
  }
  return nullptr;
}

[[noreturn]] void throw_node_creation_error(const std::string & message, int line)
{
  using rclcpp::exceptions::RCLErrorBase;
  // The middleware's own text is nested inside the node layer's, as both add their location.
  const RCLErrorBase base(
    rclcpp::exceptions::RCL_RET_ERROR,
    message + ", at " + __FILE__ + ":" + std::to_string(line), __FILE__,
    static_cast<size_t>(line));
  rclcpp::exceptions::throw_from_rcl_error(base, "failed to initialize rcl node");
}

}  // namespace

void validate_node_name(const std::string & node_name)
{
  size_t index = 0;
  // `index` is filled in by the call in this condition and is passed on only when a problem was
  // found.
  if (const char * problem = node_name_problem(node_name, &index)) {
    throw InvalidNodeNameError(node_name.c_str(), problem, index);
  }
}

// Gives an absolute namespace: an empty one becomes `/`, and `robot` becomes `/robot`. Nothing
// else is repaired, so `/robot/` throws for its trailing slash.
std::string normalize_namespace(const std::string & node_namespace)
{
  std::string normalized = node_namespace;
  if (normalized.empty()) {
    normalized = "/";
  } else if (normalized[0] != '/') {
    normalized = "/" + normalized;
  }
  size_t index = 0;
  if (namespace_problem(normalized, &index) == nullptr) {
    return normalized;
  }
  // The error names the namespace as the user wrote it, so a relative one reads as relative.
  if (const char * problem = namespace_problem(node_namespace, &index)) {
    throw InvalidNamespaceError(node_namespace.c_str(), problem, index);
  }
  throw std::runtime_error("valid rmw node namespace but invalid rcl node namespace");
}

// A rule's node prefix is compared with the name given here, before renaming. The replacement is
// returned unchecked; validate_remapped_node() tests the outcome.
std::string remap_node_name(const std::vector<RemapRule> & rules, const std::string & node_name)
{
  const RemapRule * rule = first_rule(rules, RemapRule::Kind::NodeName, node_name);
  return rule != nullptr ? rule->replacement : node_name;
}

// `node_name` serves only to select the rule. The replacement is used as given, without the
// leading slash that normalize_namespace() would add, so a relative one fails in
// validate_remapped_node().
std::string remap_namespace(
  const std::vector<RemapRule> & rules, const std::string & node_name,
  const std::string & node_namespace)
{
  const RemapRule * rule = first_rule(rules, RemapRule::Kind::Namespace, node_name);
  return rule != nullptr ? rule->replacement : node_namespace;
}

// Failures are raised as node creation errors, not as the InvalidNodeNameError and
// InvalidNamespaceError thrown for names before remapping. The node name is checked first, so it
// is the one reported when both are bad.
void validate_remapped_node(const std::string & node_name, const std::string & node_namespace)
{
  size_t index = 0;
  if (const char * problem = node_name_problem(node_name, &index)) {
    throw_node_creation_error(std::string("invalid node name: ") + problem, __LINE__);
  }
  if (const char * problem = namespace_problem(node_namespace, &index)) {
    throw_node_creation_error(std::string("invalid node namespace: ") + problem, __LINE__);
  }
}

void validate_enclave(const std::string & enclave)
{
  size_t index = 0;
  // The root `/` is a valid enclave; an empty string is not. The offending index goes into the
  // message text, as the exception has no field for it here.
  if (const char * problem = enclave_problem(enclave, &index)) {
    const rclcpp::exceptions::RCLErrorBase base(
      rclcpp::exceptions::RCL_RET_ERROR,
      std::string("Enclave name is not valid: '") + problem + "'. Invalid index: " +
      std::to_string(index), __FILE__, __LINE__);
    rclcpp::exceptions::throw_from_rcl_error(base, "failed to initialize rcl");
  }
}

// Expands without applying remap rules, and throws for every failure. resolve_topic_name() also
// calls it just for its exception, so each result other than Ok has to end in a throw.
std::string expand_topic_name(
  const std::string & topic_name, const std::string & node_name,
  const std::string & node_namespace, bool is_service)
{
  std::string expanded;
  size_t index = 0;
  switch (expand(topic_name, node_name, node_namespace, &expanded)) {
    case Expansion::Ok:
      break;
    case Expansion::TopicInvalid:
    case Expansion::UnknownSubstitution:
      // The syntax check is repeated because expand() returned only the kind of failure, and the
      // exception needs the message and position.
      if (const char * problem = topic_name_problem(topic_name, &index)) {
        throw_name_error(topic_name, problem, index, is_service);
      }
      // An unknown `{substitution}` passes the syntax check: this is what the user gets.
      throw std::runtime_error("topic name unexpectedly valid");
    case Expansion::NodeNameInvalid:
      // Throws the error that carries the text and index for the bad node name.
      validate_node_name(node_name);
      throw std::runtime_error("invalid rcl node name but valid rmw node name");
    case Expansion::NamespaceInvalid:
    default:
      if (const char * problem = namespace_problem(node_namespace, &index)) {
        throw InvalidNamespaceError(node_namespace.c_str(), problem, index);
      }
      throw std::runtime_error("invalid rcl namespace but valid rmw namespace");
  }
  // Catches what shows only after expansion. A namespace of 245 characters plus `/` and `ab` makes
  // 248, one above the topic limit of 247. The error quotes the expanded name, since the index
  // refers to it.
  if (const char * problem = full_topic_name_problem(expanded, &index)) {
    throw_name_error(expanded, problem, index, is_service);
  }
  return expanded;
}

// Expands the name, applies at most one remap rule and checks the final name. The rules are tried
// in order against the name before remapping, so they do not chain: with `a:=b` and `b:=c`, the
// name `a` resolves to `/b` in the root namespace.
std::string resolve_topic_name(
  const std::vector<RemapRule> & rules, const std::string & topic_name,
  const std::string & node_name, const std::string & node_namespace, bool is_service)
{
  std::string expanded;
  if (expand(topic_name, node_name, node_namespace, &expanded) != Expansion::Ok) {
    // Called for its exception: it repeats the same expansion and throws with the details that
    // expand() left out.
    expand_topic_name(topic_name, node_name, node_namespace, is_service);
    throw std::runtime_error("topic name unexpectedly valid");
  }
  // Rules compare fully qualified names: each match is expanded for this node first.
  std::string resolved = expanded;
  for (const auto & rule : rules) {
    if (!rule_applies_to_kind(rule, is_service) || !rule_applies_to_node(rule, node_name)) {
      continue;
    }
    std::string match;
    // A rule whose match cannot be expanded for this node is passed over without an error.
    if (expand(rule.match, node_name, node_namespace, &match) == Expansion::Ok &&
      match == expanded)
    {
      // The replacement is expanded like any other name, so `~/out` or a relative one ends up
      // under this node or its namespace. Unlike a bad match, a bad replacement throws, and the
      // error then quotes the replacement.
      if (expand(rule.replacement, node_name, node_namespace, &resolved) != Expansion::Ok) {
        expand_topic_name(rule.replacement, node_name, node_namespace, is_service);
      }
      // Stopping here makes the first matching rule win and keeps later rules from overwriting
      // `resolved`.
      break;
    }
  }
  size_t index = 0;
  if (const char * problem = full_topic_name_problem(resolved, &index)) {
    // The name as written is reported first when it alone is already wrong.
    expand_topic_name(topic_name, node_name, node_namespace, is_service);
    // Reached when the name as written is fine by itself, so the fault lies in the remapped name,
    // and that is the one quoted.
    throw_name_error(resolved, problem, index, is_service);
  }
  return resolved;
}

// Builds a dotted logger name: `talker` in `/robot/arm` becomes `robot.arm.talker`.
std::string node_logger_name(const std::string & node_name, const std::string & node_namespace)
{
  // Covers both an empty namespace and the root, where the result is the node name without a
  // leading dot.
  if (node_namespace.size() <= 1) {
    return node_name;
  }
  // Drops the leading slash, which would otherwise turn into a dot at the front.
  std::string logger = node_namespace.substr(1);
  for (char & c : logger) {
    if (c == '/') {
      c = '.';
    }
  }
  return logger + "." + node_name;
}

}  // namespace detail
}  // namespace rclcpp
