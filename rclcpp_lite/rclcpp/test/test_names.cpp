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

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "arguments/arguments.hpp"
#include "arguments/names.hpp"
#include "rclcpp/exceptions/exceptions.hpp"

namespace
{

using rclcpp::detail::RemapRule;
using rclcpp::exceptions::NameValidationError;
using rclcpp::exceptions::RCLError;

/// The rules that `--ros-args` + `args` gives, as rclcpp::init would have them.
std::vector<RemapRule> rules(const std::vector<std::string> & args)
{
  // The cases list only what follows `--ros-args`, so the program name and that flag are put in
  // front here. With args {"-r", "a:=b"} the parser sees four entries.
  std::vector<const char *> argv{"prog", "--ros-args"};
  for (const auto & arg : args) {
    // Only the pointer is stored, not the text. It stays valid because `args` is const and
    // outlives the parse call; pushing a temporary string's c_str() here would leave a dangling
    // pointer.
    argv.push_back(arg.c_str());
  }
  // The array has no terminating null pointer, so the count passed has to be exact.
  return rclcpp::detail::parse_arguments(static_cast<int>(argv.size()), argv.data()).remap_rules;
}

// Builds the complete text expected from a name error: the kind of name, the complaint, the quoted
// name and a marker line. `index` is the zero-based position in `name` that the marker points at.
// Tests compare the whole text, final newline included.
std::string caret(
  const std::string & type, const std::string & message, const std::string & name,
  size_t index)
{
  // The name line starts with two spaces and a quote, hence the 3 in front of the index. For "my
  // node" with index 2 the marker line has five spaces, which puts the caret under the blank
  // between the words.
  return "Invalid " + type + ": " + message + ":\n  '" + name + "'\n" +
         std::string(3 + index, ' ') + "^\n";
}

// Cuts an error text at the first ", at ", so that the source positions following it do not have
// to be matched by the tests.
std::string without_locations(const std::string & text)
{
  // Without that marker find() gives npos, and substr(0, npos) returns the whole text unchanged.
  return text.substr(0, text.find(", at "));
}

// A valid name must pass silently; an invalid one must throw InvalidNodeNameError with exactly the
// expected text. Any other exception type is not caught below and so fails the test.
TEST(Names, node_name_validation)
{
  struct Case
  {
    std::string name;
    std::string error;  // empty when the name is valid
  };
  // The length limit is tested from both sides: 255 characters pass and 256 fail. The index
  // reported for the long name is 254, the last position that still fits, not the first one beyond
  // the limit.
  const std::vector<Case> cases = {
    {"twirldrive", ""},
    {"_private_1", ""},
    {std::string(255, 'a'), ""},
    {"", caret("node name", "node name must not be empty", "", 0)},
    {
      "my node",
      caret(
        "node name", "node name must not contain characters other than alphanumerics or '_'",
        "my node", 2)
    },
    {
      "ns/node",
      caret(
        "node name", "node name must not contain characters other than alphanumerics or '_'",
        "ns/node", 2)
    },
    {"1st", caret("node name", "node name must not start with a number", "1st", 0)},
    {
      std::string(256, 'a'),
      caret("node name", "node name length should not exceed '255'", std::string(256, 'a'), 254)
    },
  };
  for (const auto & c : cases) {
    // All rows share the same assertions, so the trace is what tells which row failed.
    SCOPED_TRACE("name: '" + c.name + "'");
    if (c.error.empty()) {
      EXPECT_NO_THROW(rclcpp::detail::validate_node_name(c.name));
      // Without this, a valid name would go on to the block below, where returning normally counts
      // as a failure.
      continue;
    }
    try {
      rclcpp::detail::validate_node_name(c.name);
      // ADD_FAILURE records the failure and lets the loop go on; FAIL would return from the test
      // and skip the remaining rows.
      ADD_FAILURE() << "no exception";
    } catch (const rclcpp::exceptions::InvalidNodeNameError & error) {
      EXPECT_EQ(c.error, error.what());
    }
  }
}

// An empty or relative namespace gets a leading '/', and the result must then be valid. Errors
// quote the text as given, not the version with the slash added.
TEST(Names, namespace_normalisation)
{
  struct Case
  {
    std::string given;
    std::string expected;  // the normalised namespace, or the error text
  };
  // With the slash this is 245 characters, the longest accepted. One more is refused, and the
  // caret then stands at index 244, the last position allowed.
  const std::string long_ok = "/" + std::string(244, 'a');
  const std::string too_long = "/" + std::string(245, 'a');
  const char * type = "namespace";
  const std::vector<Case> cases = {
    {"", "/"},
    {"/", "/"},
    {"robot", "/robot"},
    {"robot/arm", "/robot/arm"},
    {"/robot/arm", "/robot/arm"},
    {long_ok, long_ok},
    // A relative namespace is reported as written, so the first complaint is that it is relative.
    {"a b", caret(type, "namespace must be absolute, it must lead with a '/'", "a b", 0)},
    {"robot/", caret(type, "namespace must be absolute, it must lead with a '/'", "robot/", 0)},
    {"/robot/", caret(type, "namespace must not end with a '/', unless only a '/'", "/robot/", 6)},
    {"/a//b", caret(type, "namespace must not contain repeated '/'", "/a//b", 3)},
    {"/a/1b", caret(type, "namespace must not have a token that starts with a number", "/a/1b", 3)},
    {
      "/a.b",
      caret(
        type, "namespace must not contain characters other than alphanumerics, '_', or '/'",
        "/a.b", 2)
    },
    {
      too_long,
      caret(type, "namespace should not exceed 'RMW_NAMESPACE_MAX_NAME_LENGTH'", too_long, 244)
    },
  };
  for (const auto & c : cases) {
    SCOPED_TRACE("namespace: '" + c.given + "'");
    try {
      // Both outcomes are compared with the same field. If a bad namespace were accepted, the
      // returned value would differ from the expected error text, so no separate check for a
      // missing exception is needed.
      EXPECT_EQ(c.expected, rclcpp::detail::normalize_namespace(c.given));
    } catch (const rclcpp::exceptions::InvalidNamespaceError & error) {
      EXPECT_EQ(c.expected, error.what());
    }
  }
}

TEST(Names, node_name_and_namespace_remapping)
{
  struct Case
  {
    std::string name;
    std::string ns;
    std::vector<std::string> args;
    std::string expected;  // "name ns logger"
  };
  // Among matching rules the first one given wins, so `__node:=a` beats `__node:=b`. A prefix such
  // as `gyrowatch:` limits a rule to the node of that name. The logger name is the namespace and
  // the node name joined by dots without the leading slash: "/b/c" and "twirldrive" give
  // "b.c.twirldrive", while the root namespace adds nothing.
  const std::vector<Case> cases = {
    {"twirldrive", "/", {}, "twirldrive / twirldrive"},
    {"twirldrive", "/", {"-r", "__ns:=/robot"}, "twirldrive /robot robot.twirldrive"},
    {"twirldrive", "/a", {"-r", "__ns:=/b/c"}, "twirldrive /b/c b.c.twirldrive"},
    {"twirldrive", "/", {"-r", "__node:=other"}, "other / other"},
    {"twirldrive", "/", {"-r", "__name:=other"}, "other / other"},
    {"twirldrive", "/", {"-r", "gyrowatch:__node:=x"}, "twirldrive / twirldrive"},
    {"twirldrive", "/", {"-r", "twirldrive:__node:=x"}, "x / x"},
    {"twirldrive", "/", {"-r", "__node:=a", "-r", "__node:=b"}, "a / a"},
    // A namespace rule's prefix is compared with the name after its own remapping.
    {
      "twirldrive", "/",
      {"-r", "twirldrive:__ns:=/old", "-r", "__node:=other", "-r", "other:__ns:=/new"},
      "other /new new.other"
    },
    // Topic rules never rename the node.
    {"twirldrive", "/", {"-r", "twirldrive:=x"}, "twirldrive / twirldrive"},
  };
  for (const auto & c : cases) {
    SCOPED_TRACE("node " + c.name + " in " + c.ns);
    const auto given = rules(c.args);
    const std::string name = rclcpp::detail::remap_node_name(given, c.name);
    // Takes the remapped `name`, not `c.name`, so the order of these two calls matters. In the row
    // with /old and /new the node is already called "other" here, which skips the `twirldrive:`
    // rule and picks /new.
    const std::string ns = rclcpp::detail::remap_namespace(given, name, c.ns);
    EXPECT_EQ(c.expected, name + " " + ns + " " + rclcpp::detail::node_logger_name(name, ns));
  }
}

// A bad namespace found at this stage is reported as an RCLError with a plain sentence, not as a
// name error with a caret line.
TEST(Names, remapped_node_is_checked_where_the_middleware_checks_it)
{
  EXPECT_NO_THROW(rclcpp::detail::validate_remapped_node("other", "/robot"));
  try {
    rclcpp::detail::validate_remapped_node("other", "/robot/");
    FAIL() << "no exception";
  } catch (const RCLError & error) {
    EXPECT_EQ(
      "failed to initialize rcl node: invalid node namespace: namespace must not end with a '/', "
      "unless only a '/'", without_locations(error.what()));
  }
}

// Enclave names have a limit of their own: 255 characters with the slash pass and 256 fail.
// Failures come as RCLError, with the index written out in the text.
TEST(Names, enclave_validation)
{
  EXPECT_NO_THROW(rclcpp::detail::validate_enclave("/"));
  EXPECT_NO_THROW(rclcpp::detail::validate_enclave("/secure/robot"));
  // Longer than a namespace may be, but within an enclave's own limit.
  EXPECT_NO_THROW(rclcpp::detail::validate_enclave("/" + std::string(254, 'e')));
  // These texts are the tail of the message. The reason is quoted, its opening quote being in the
  // prefix added below, which is why each has a quote before ". Invalid index" and two in a row
  // where the reason itself ends in one.
  const std::vector<std::pair<std::string, std::string>> cases = {
    {"secure", "context name must be absolute, it must lead with a '/''. Invalid index: 0"},
    {"", "context name must not be empty'. Invalid index: 0"},
    {"/a/", "context name must not end with a '/', unless only a '/''. Invalid index: 2"},
    {"/" + std::string(255, 'e'), "context name should not exceed '255''. Invalid index: 254"},
  };
  for (const auto & c : cases) {
    SCOPED_TRACE("enclave: '" + c.first + "'");
    try {
      rclcpp::detail::validate_enclave(c.first);
      ADD_FAILURE() << "no exception";
    } catch (const RCLError & error) {
      EXPECT_EQ(
        "failed to initialize rcl: Enclave name is not valid: '" + c.second,
        without_locations(error.what()));
    }
  }
}

struct TopicCase
{
  std::string topic;
  std::string node;
  std::string ns;
  std::vector<std::string> args;
  std::string expected;  // the resolved name, or the complete error text
  bool is_service = false;
};

// Expansion, remapping and validation are tested through one call. Both sides of a rule are
// expanded for the node before use: for "twirldrive" in "/robot", "cmd_vel" becomes
// "/robot/cmd_vel", matches the rule of that name, and its replacement "~/turn" becomes
// "/robot/twirldrive/turn".
TEST(Names, topic_resolution)
{
  const char * topic = "topic name";
  // At most one rule is applied to a name: with `a:=b` and `b:=c`, "/a" ends as "/b", not "/c". In
  // the root namespace {ns} stands for "/", so "{ns}/x" turns into "//x" and is refused at index
  // 1.
  const std::vector<TopicCase> cases = {
    // expansion
    {"cmd_vel", "twirldrive", "/", {}, "/cmd_vel"},
    {"cmd_vel", "twirldrive", "/robot", {}, "/robot/cmd_vel"},
    {"/cmd_vel", "twirldrive", "/robot", {}, "/cmd_vel"},
    {"~/out", "talker", "/", {}, "/talker/out"},
    {"~/out", "talker", "/robot", {}, "/robot/talker/out"},
    {"~", "talker", "/robot", {}, "/robot/talker"},
    {"{node}/x", "talker", "/robot", {}, "/robot/talker/x"},
    {"{ns}/x", "talker", "/robot", {}, "/robot/x"},
    {"{namespace}/{node}/{node}", "talker", "/r", {}, "/r/talker/talker"},
    // remapping compares expanded names
    {"/cmd_vel", "twirldrive", "/", {"-r", "cmd_vel:=/turn"}, "/turn"},
    {"cmd_vel", "twirldrive", "/", {"-r", "/cmd_vel:=turn"}, "/turn"},
    {"/cmd_vel", "twirldrive", "/robot", {"-r", "cmd_vel:=/turn"}, "/cmd_vel"},
    {"cmd_vel", "twirldrive", "/robot", {"-r", "cmd_vel:=turn"}, "/robot/turn"},
    {"cmd_vel", "twirldrive", "/robot", {"-r", "/robot/cmd_vel:=~/turn"}, "/robot/twirldrive/turn"},
    {"/talker/out", "talker", "/", {"-r", "~/out:=/o"}, "/o"},
    {"/cmd_vel", "gyrowatch", "/", {"-r", "twirldrive:cmd_vel:=x"}, "/cmd_vel"},
    {"/cmd_vel", "twirldrive", "/", {"-r", "twirldrive:cmd_vel:=x"}, "/x"},
    {"/cmd_vel", "twirldrive", "/", {"-r", "cmd_vel:=/a", "-r", "cmd_vel:=/b"}, "/a"},
    {"/cmd_vel", "twirldrive", "/", {"-r", "imu:=/a", "-r", "cmd_vel:=/b"}, "/b"},
    {"/a", "n", "/", {"-r", "a:=b", "-r", "b:=c"}, "/b"},
    {"/cmd_vel", "twirldrive", "/", {"-r", "__node:=cmd_vel", "-r", "__ns:=/x"}, "/cmd_vel"},
    // topic-only and service-only rules
    {"/s", "n", "/", {"-r", "rostopic://s:=t"}, "/t"},
    {"/s", "n", "/", {"-r", "rostopic://s:=t"}, "/s", true},
    {"/s", "n", "/", {"-r", "rosservice://s:=t"}, "/s"},
    {"/s", "n", "/", {"-r", "rosservice://s:=t"}, "/t", true},
    {"/s", "n", "/", {"-r", "s:=t"}, "/t", true},
    // invalid as written
    {
      "cmd vel", "n", "/", {},
      caret(
        topic,
        "topic name must not contain characters other than alphanumerics, '_', '~', '{', or '}'",
        "cmd vel", 3)
    },
    {"", "n", "/", {}, caret(topic, "topic name must not be empty string", "", 0)},
    {
      "1abc", "n", "/", {},
      caret(topic, "topic name token must not start with a number", "1abc", 0)
    },
    {
      "/a/1b", "n", "/", {},
      caret(topic, "topic name token must not start with a number", "/a/1b", 3)
    },
    {"a/", "n", "/", {}, caret(topic, "topic name must not end with a forward slash", "a/", 1)},
    {
      "a~b", "n", "/", {},
      caret(topic, "topic name must not have tilde '~' unless it is the first character", "a~b", 1)
    },
    {
      "~ab", "n", "/", {},
      caret(
        topic, "topic name must not have a tilde '~' that is not followed by a forward slash '/'",
        "~ab", 1)
    },
    {
      "{x", "n", "/", {},
      caret(topic, "topic name must not have unmatched (unbalanced) curly braces '{}'", "{x", 0)
    },
    {
      "a}", "n", "/", {},
      caret(topic, "topic name must not have unmatched (unbalanced) curly braces '{}'", "a}", 1)
    },
    {
      "{a/b}", "n", "/", {},
      caret(
        topic, "substitution name must not contain characters other than alphanumerics or '_'",
        "{a/b}", 2)
    },
    {
      "{1a}", "n", "/", {},
      caret(topic, "substitution name must not start with a number", "{1a}", 1)
    },
    // invalid once expanded: the expanded name is shown
    {"{ns}/x", "n", "/", {}, caret(topic, "topic name must not contain repeated '/'", "//x", 1)},
    {
      "/{ns}/x", "n", "/r", {},
      caret(topic, "topic name must not contain repeated '/'", "//r/x", 1)
    },
    {
      "bad name", "n", "/", {},
      caret(
        "service name",
        "topic name must not contain characters other than alphanumerics, '_', '~', '{', or '}'",
        "bad name", 3),
      true
    },
  };
  for (const auto & c : cases) {
    SCOPED_TRACE(
      "topic '" + c.topic + "' of node '" + c.node + "' in '" + c.ns + "'" +
      (c.is_service ? " (service)" : ""));
    try {
      EXPECT_EQ(
        c.expected, rclcpp::detail::resolve_topic_name(
          rules(c.args), c.topic, c.node, c.ns, c.is_service));
    } catch (const NameValidationError & error) {
      // The base class is caught so that topic and service errors both arrive here and share the
      // text comparison.
      EXPECT_EQ(c.expected, error.what());
      // The pointer form of dynamic_cast gives null when the type does not match, so this requires
      // the service error for services and rules it out for topics.
      EXPECT_EQ(
        c.is_service,
        dynamic_cast<const rclcpp::exceptions::InvalidServiceNameError *>(&error) != nullptr);
    }
  }
}

// The prefix of a topic rule is compared with the node name passed to the resolver, so callers
// have to remap the node name first. Here "twirldrive" becomes "spinner", and the second topic
// rule applies although the other is listed before it.
TEST(Names, topic_rules_match_the_remapped_node_name)
{
  const auto given = rules(
    {"-r", "__node:=spinner", "-r", "twirldrive:cmd_vel:=/old",
      "-r", "spinner:cmd_vel:=/new"});
  const std::string name = rclcpp::detail::remap_node_name(given, "twirldrive");
  EXPECT_EQ("/new", rclcpp::detail::resolve_topic_name(given, "/cmd_vel", name, "/"));
}

TEST(Names, unknown_substitution_fails_as_rclcpp_does)
{
  // The name is well formed, so rclcpp has no precise complaint to make about it.
  try {
    // The empty braces are an empty rule list, so the failure can only come from expanding
    // {robot}.
    rclcpp::detail::resolve_topic_name({}, "{robot}/x", "n", "/");
    FAIL() << "no exception";
  } catch (const NameValidationError &) {
    FAIL() << "a name error for a well-formed name";
  } catch (const std::runtime_error & error) {
    // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ("topic name unexpectedly valid", error.what());
  }
}

TEST(Names, remapped_name_is_validated)
{
  // 251 characters with the slash, over the limit of 255 - 8 = 247. The caret therefore stands at
  // index 246, the last position allowed.
  const std::string long_name = "/" + std::string(250, 'a');
  try {
    // The short name "a" is fine as written and expands to "/a"; only the replacement is too long,
    // so the error shows that the length is checked after remapping.
    rclcpp::detail::resolve_topic_name(rules({"-r", "a:=" + long_name}), "a", "n", "/");
    FAIL() << "no exception";
  } catch (const rclcpp::exceptions::InvalidTopicNameError & error) {
    EXPECT_EQ(
      caret("topic name", "topic length should not exceed '255U - 8U'", long_name, 246),
      error.what());
  }
  // A name too long as written but remapped to a short one is fine.
  EXPECT_EQ(
    "/b", rclcpp::detail::resolve_topic_name(
      rules({"-r", long_name + ":=/b"}),
      long_name, "n", "/"));
}

TEST(Names, expansion_checks_the_node_too)
{
  // The tilde stands for the namespace and node name together, here "/r/n".
  EXPECT_EQ("/r/n/x", rclcpp::detail::expand_topic_name("~/x", "n", "/r"));
  // The topic "x" is valid in both of these calls, so the exception type tells which other
  // argument was refused.
  EXPECT_THROW(
    rclcpp::detail::expand_topic_name("x", "bad name", "/"),
    rclcpp::exceptions::InvalidNodeNameError);
  // The namespace has to be in its final form already: a trailing slash is refused, not trimmed.
  EXPECT_THROW(
    rclcpp::detail::expand_topic_name("x", "n", "/r/"), rclcpp::exceptions::InvalidNamespaceError);
}

}  // namespace
