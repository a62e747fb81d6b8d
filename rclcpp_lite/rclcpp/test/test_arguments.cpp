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
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "rcutils/logging.h"

#include "arguments/arguments.hpp"
#include "rclcpp/exceptions/exceptions.hpp"

namespace
{

using rclcpp::detail::ParsedArguments;
using rclcpp::detail::RemapRule;
using rclcpp::exceptions::RCLInvalidArgument;
using rclcpp::exceptions::RCLInvalidROSArgsError;

// Runs command lines through the argument parser and checks the result as text. ArgumentsTest
// builds an argv from a list of strings; summarize flattens a successful parse into one line, and
// parse_error turns a refusal into its message, so tables of input and expected text cover both
// outcomes. Log output goes through capture_log into g_logs, which outlives each test and is
// therefore cleared in SetUp and again between the steps of a test that checks logs.
// ParamsFileTest adds parameter files in a scratch directory, deleted in TearDown.
std::vector<std::string> g_logs;

// The signature must match the rcutils output handler type, since SetUp installs this function as
// the handler. Location and timestamp are left unnamed because they vary from run to run and no
// expected log line holds them.
void capture_log(
  const rcutils_log_location_t *, int severity, const char * name, rcutils_time_point_value_t,
  const char * format, va_list * args)
{
  // vsnprintf cuts a message at 1023 characters plus the NUL, so an expected log text longer than
  // that could not match.
  char message[1024];
  va_list copy;
  // Formatting consumes a va_list. Working on a copy leaves the caller's list as it was, and each
  // va_copy needs its own va_end.
  va_copy(copy, *args);
  std::vsnprintf(message, sizeof(message), format, copy);
  va_end(copy);
  // Info, debug and fatal all become OTHER, so by level a test can tell only warnings and errors
  // apart.
  const char * level = severity == RCUTILS_LOG_SEVERITY_WARN ? "WARN" :
    severity == RCUTILS_LOG_SEVERITY_ERROR ? "ERROR" : "OTHER";
  // Builds entries such as "WARN rcl: text", the form that the expected lists in the log tests are
  // written in.
  g_logs.push_back(std::string(level) + " " + name + ": " + message);
}

/// Runs the parser on "prog" + args with rcutils' output captured.
class ArgumentsTest : public ::testing::Test
{
protected:
  // Order matters here: initialize the logging, save the current handler, then install the
  // capturing one.
  void SetUp() override
  {
    // The first initialization of rcutils logging installs its default handler. Were it to happen
    // later, on the first log call, it would replace capture_log and the messages would be missed.
    ASSERT_EQ(RCUTILS_RET_OK, rcutils_logging_initialize());
    previous_handler_ = rcutils_logging_get_output_handler();
    rcutils_logging_set_output_handler(capture_log);
    // The vector is a global, so without this the lines of an earlier test in the same process
    // would be compared too.
    g_logs.clear();
  }

  void TearDown() override
  {
    // Handlers are process-wide, so the saved one goes back before the next test saves its own.
    rcutils_logging_set_output_handler(previous_handler_);
  }

  // Puts "prog" at index 0, so an empty list still gives an argc of 1. A refusal leaves as an
  // exception, which parse_error or the calling test has to catch.
  static ParsedArguments parse(const std::vector<std::string> & args)
  {
    // These pointers borrow from the strings in args and stay valid for the whole call. No null
    // pointer closes the array, so argc alone marks its end.
    std::vector<const char *> argv{"prog"};
    for (const auto & arg : args) {
      argv.push_back(arg.c_str());
    }
    return rclcpp::detail::parse_arguments(static_cast<int>(argv.size()), argv.data());
  }

  // The rcl text without the ", at file:line" locations, which differ between builds.
  static std::string without_locations(const std::string & text)
  {
    // Cuts at the first location, which also drops whatever follows it. When there is none, find
    // returns npos and substr keeps the whole text.
    return text.substr(0, text.find(", at "));
  }

  // Gives the message of a refused command line with its locations removed. Only
  // RCLInvalidROSArgsError is caught; an exception of another type escapes and fails the test.
  static std::string parse_error(const std::vector<std::string> & args)
  {
    try {
      parse(args);
    } catch (const RCLInvalidROSArgsError & error) {
      // The return code is checked here once, so each row of the error tables covers it without
      // stating it.
      EXPECT_EQ(rclcpp::exceptions::RCL_RET_INVALID_ROS_ARGS, error.ret);
      return without_locations(error.what());
    }
    // Reached when the parser accepts the input. The text equals no expected message, so a
    // comparison with one fails and shows why.
    return "no error";
  }

  // Holds the handler that was active before SetUp, for TearDown to put back.
  rcutils_logging_output_handler_t previous_handler_ = nullptr;
};

/// One line per thing the command line said, in a fixed order, so a table can state results.
std::string summarize(const ParsedArguments & parsed)
{
  // Items are grouped by kind, not by position on the command line. Order within a kind is kept as
  // the parser stored it, but the order between, say, a remap rule and a parameter is not visible
  // in the summary.
  std::vector<std::string> items;
  for (const auto & rule : parsed.remap_rules) {
    // A rule without a node name gets no prefix: "r:cmd_vel=/turn" against
    // "r:twirldrive:cmd_vel=x".
    std::string text = "r:" + (rule.node_name.empty() ? "" : rule.node_name + ":");
    switch (rule.kind) {
      case RemapRule::Kind::Topic:
        text += "topic://";
        break;
      case RemapRule::Kind::Service:
        text += "service://";
        break;
      case RemapRule::Kind::NodeName:
        text += "__node";
        break;
      case RemapRule::Kind::Namespace:
        text += "__ns";
        break;
      // Rules limited to neither topics nor services print no marker, so "r:cmd_vel=x" also states
      // that the rule is of none of the kinds above.
      default:
        break;
    }
    // The match is printed for every kind. An expected "r:__node=other" therefore also requires an
    // empty match on node name rules, and the same goes for namespace rules.
    items.push_back(text + rule.match + "=" + rule.replacement);
  }
  // Values from -p and from parameter files share this list. The YAML text is printed as stored,
  // with its quotes, so a string '42' stays distinct from the number 42.
  for (const auto & p : parsed.parameter_overrides) {
    items.push_back("p:" + p.node_name + ":" + p.name + "=" + p.yaml_value);
  }
  for (const auto & file : parsed.parameter_files) {
    items.push_back("file:" + file);
  }
  // Tests for presence, not value: "--log-level unset" must still show as "level:0", while no flag
  // at all shows nothing.
  if (parsed.default_log_level) {
    items.push_back("level:" + std::to_string(*parsed.default_log_level));
  }
  for (const auto & setting : parsed.logger_log_levels) {
    items.push_back("logger:" + setting.first + "=" + std::to_string(setting.second));
  }
  if (parsed.log_config_file) {
    items.push_back("logcfg:" + *parsed.log_config_file);
  }
  if (parsed.enclave) {
    items.push_back("enclave:" + *parsed.enclave);
  }
  // The three switches print only when off. A row that expects an empty summary thus also checks
  // that all of them default to on.
  if (!parsed.stdout_logs) {
    items.push_back("-stdout");
  }
  if (!parsed.rosout_logs) {
    items.push_back("-rosout");
  }
  if (!parsed.external_lib_logs) {
    items.push_back("-extlib");
  }
  for (const auto & arg : parsed.unknown_ros_args) {
    items.push_back("unknown:" + arg);
  }
  // Starts at 1 to skip the program name, which first_argument_is_kept_for_the_program checks
  // instead. With an empty list the loop does not run.
  for (size_t i = 1; i < parsed.non_ros_args.size(); ++i) {
    items.push_back("rest:" + parsed.non_ros_args[i]);
  }
  std::string text;
  for (const auto & item : items) {
    // The separator depends on text being empty, which holds only before the first item because
    // every item has a prefix or a fixed text.
    text += (text.empty() ? "" : " ") + item;
  }
  return text;
}

// One accepted command line, without the leading "prog", and the complete summary it must give.
// Anything extra the parser reports makes the row fail as well.
struct ParseCase
{
  std::vector<std::string> args;
  std::string expected;
};

// Sections are the subtle part. In "a --ros-args -- b --ros-args -- --" the first "--" closes a
// section, so b is a program argument; the next pair opens and closes an empty one; the last "--"
// stands outside any section and is kept, giving "rest:a rest:b rest:--".
TEST_F(ArgumentsTest, accepted_command_lines)
{
  // Repeated settings are decided by the last one: info then fatal gives "level:50", and x:=info,
  // y:=warn, x:=error gives a single x at 40. Remap rules and parameters accumulate instead.
  const std::vector<ParseCase> cases = {
    {{}, ""},
    {{"plain", "-r", "x"}, "rest:plain rest:-r rest:x"},
    {{"--ros-args"}, ""},
    // remap rules
    {{"--ros-args", "-r", "cmd_vel:=/turn"}, "r:cmd_vel=/turn"},
    {{"--ros-args", "--remap", "/imu:=~/raw/imu"}, "r:/imu=~/raw/imu"},
    {{"--ros-args", "-r", "__ns:=/robot"}, "r:__ns=/robot"},
    {{"--ros-args", "-r", "__ns:=/"}, "r:__ns=/"},
    {{"--ros-args", "-r", "__ns:=/robot/arm/"}, "r:__ns=/robot/arm/"},
    {{"--ros-args", "-r", "__node:=other"}, "r:__node=other"},
    {{"--ros-args", "-r", "__name:=other"}, "r:__node=other"},
    {{"--ros-args", "-r", "twirldrive:cmd_vel:=x"}, "r:twirldrive:cmd_vel=x"},
    {{"--ros-args", "-r", "twirldrive:__node:=spin"}, "r:twirldrive:__node=spin"},
    {{"--ros-args", "-r", "rostopic://~/a/b:=/c"}, "r:topic://~/a/b=/c"},
    {{"--ros-args", "-r", "n:rosservice://s:=t"}, "r:n:service://s=t"},
    // Keyword look-alikes are ordinary tokens when the keyword is not complete.
    {{"--ros-args", "-r", "rostopic:=rosservice"}, "r:rostopic=rosservice"},
    {{"--ros-args", "-r", "_a_1:=B2_"}, "r:_a_1=B2_"},
    // parameters
    {{"--ros-args", "-p", "speed:=1.5"}, "p:/**:speed=1.5"},
    {{"--ros-args", "--param", "twirldrive:a.b:=[1, 2]"}, "p:twirldrive:a.b=[1, 2]"},
    {{"--ros-args", "-p", "/ns/x:=hello world"}, "p:/**:/ns/x=hello world"},
    {{"--ros-args", "-p", "q:='42'"}, "p:/**:q='42'"},
    // log levels
    {{"--ros-args", "--log-level", "warn"}, "level:30"},
    {{"--ros-args", "--log-level", "DeBuG"}, "level:10"},
    {{"--ros-args", "--log-level", "unset"}, "level:0"},
    {{"--ros-args", "--log-level", "info", "--log-level", "fatal"}, "level:50"},
    {{"--ros-args", "--log-level", "twirldrive:=error"}, "logger:twirldrive=40"},
    {{"--ros-args", "--log-level", "a.b-c:=DEBUG"}, "logger:a.b-c=10"},
    {
      {"--ros-args", "--log-level", "x:=info", "--log-level", "y:=warn", "--log-level",
        "x:=error"},
      "logger:x=40 logger:y=30"
    },
    // other flags and switches
    {{"--ros-args", "--log-config-file", "a.cfg", "--log-config-file", "b.cfg"}, "logcfg:b.cfg"},
    {{"--ros-args", "-e", "/one", "--enclave", "/two"}, "enclave:/two"},
    {{"--ros-args", "-e", "--ros-args"}, "enclave:--ros-args"},
    {
      {"--ros-args", "--disable-stdout-logs", "--disable-rosout-logs",
        "--disable-external-lib-logs"},
      "-stdout -rosout -extlib"
    },
    {{"--ros-args", "--disable-rosout-logs", "--enable-rosout-logs"}, ""},
    // unknown arguments, sections
    {{"--ros-args", "--foo", "bar"}, "unknown:--foo unknown:bar"},
    {{"--ros-args", "--disable-rosout"}, "unknown:--disable-rosout"},
    {
      {"--ros-args", "--log-level", "info", "--", "--log-level", "x"},
      "level:20 rest:--log-level rest:x"
    },
    {{"a", "--ros-args", "--", "b", "--ros-args", "--", "--"}, "rest:a rest:b rest:--"},
    {
      {"--ros-args", "-r", "a:=b", "--ros-args", "-r", "c:=d"},
      "r:a=b r:c=d"
    },
    // the old bare form, only outside a section
    {{"a:=b"}, "r:a=b"},
    {{"--ros-args", "a:=b"}, "unknown:a:=b"},
    {{"/usr/bin/x", "a:=b:=c", "--"}, "rest:/usr/bin/x rest:a:=b:=c rest:--"},
  };
  for (const auto & c : cases) {
    std::string args;
    for (const auto & arg : c.args) {
      args += " " + arg;
    }
    // Names the row in a failure message. EXPECT_EQ lets the remaining rows run after a mismatch.
    SCOPED_TRACE("args:" + args);
    EXPECT_EQ(c.expected, summarize(parse(c.args)));
  }
}

TEST_F(ArgumentsTest, first_argument_is_kept_for_the_program)
{
  const ParsedArguments parsed = parse({"--ros-args", "-r", "a:=b"});
  // Must be an ASSERT, since the next line reads element 0.
  ASSERT_EQ(1u, parsed.non_ros_args.size());
  EXPECT_EQ("prog", parsed.non_ros_args[0]);
}

// One refused command line and the message it must give, compared in full rather than by a
// fragment.
struct ErrorCase
{
  std::vector<std::string> args;  // after "prog --ros-args"
  std::string expected;           // after "failed to initialize rcl: "
};

TEST_F(ArgumentsTest, malformed_command_lines)
{
  // Indexes in the messages count from 0 within the flag's value. In "foo:=bar:=baz" the first
  // separator takes 3 and 4, bar takes 5 to 7, and the unexpected second separator is reported at
  // index 8.
  const std::vector<ErrorCase> cases = {
    // trailing flags
    {{"-r"}, "Couldn't parse trailing -r flag. No remap rule found."},
    {{"--remap"}, "Couldn't parse trailing --remap flag. No remap rule found."},
    {{"-p"}, "Couldn't parse trailing -p flag. No parameter override rule found."},
    {{"--params-file"}, "Couldn't parse trailing --params-file flag. No file path provided."},
    {
      {"--log-config-file"},
      "Couldn't parse trailing --log-config-file flag. No file path provided."
    },
    {
      {"--log-level"},
      "Couldn't parse trailing log level flag: '--log-level'. No log level provided."
    },
    {{"-e"}, "Couldn't parse trailing -e flag. No enclave path provided."},
    {
      {"-r", "a:=b", "--enclave"},
      "Couldn't parse trailing --enclave flag. No enclave path provided."
    },
    // remap rules
    {
      {"-r", "foo"},
      "Couldn't parse remap rule: '-r foo'. Error: Expected lexeme type (8) not found, search "
      "ended at index 3"
    },
    {
      {"-r", "foo:=bar:=baz"},
      "Couldn't parse remap rule: '-r foo:=bar:=baz'. Error: Expected lexeme type 1, got 8 at "
      "index 8"
    },
    {
      {"-r", "cmd vel:=x"},
      "Couldn't parse remap rule: '-r cmd vel:=x'. Error: Expected lexeme type (8) not found, "
      "search ended at index 3"
    },
    {
      {"-r", "a__b:=c"},
      "Couldn't parse remap rule: '-r a__b:=c'. Error: Expected lexeme type 8, got 18 at index 2"
    },
    {{"-r", "foo:="}, "Couldn't parse remap rule: '-r foo:='. Error: error not set"},
    {{"-r", "foo:=/"}, "Couldn't parse remap rule: '-r foo:=/'. Error: error not set"},
    {{"-r", ":=bar"}, "Couldn't parse remap rule: '-r :=bar'. Error: Expecting token or wildcard"},
    {
      {"-r", "{node}:=x"},
      "Couldn't parse remap rule: '-r {node}:=x'. Error: Expecting token or wildcard"
    },
    {
      {"-r", "foo:=\\1"},
      "Couldn't parse remap rule: '-r foo:=\\1'. Error: Backreferences are not implemented"
    },
    {
      {"-r", "*:=bar"},
      "Couldn't parse remap rule: '-r *:=bar'. Error: Wildcard '*' is not implemented"
    },
    {
      {"-r", "/**/x:=y"},
      "Couldn't parse remap rule: '-r /**/x:=y'. Error: Wildcard '**' is not implemented"
    },
    {
      {"-r", "__ns:=robot"},
      "Couldn't parse remap rule: '-r __ns:=robot'. Error: Expected lexeme type 19, got 18 at "
      "index 6"
    },
    {
      {"-r", "__ns:=/a/1b"},
      "Couldn't parse remap rule: '-r __ns:=/a/1b'. Error: Expected lexeme type (1) not found, "
      "search ended at index 9"
    },
    {
      {"-r", "__node:=1x"},
      "Couldn't parse remap rule: '-r __node:=1x'. Error: Expected lexeme type (18) not found, "
      "search ended at index 8"
    },
    {
      {"-r", "__node:=a/b"},
      "Couldn't parse remap rule: '-r __node:=a/b'. Error: Expected lexeme type 1, got 19 at "
      "index 9"
    },
    {
      {"-r", "__nodes:=x"},
      "Couldn't parse remap rule: '-r __nodes:=x'. Error: Expected lexeme type 8, got 18 at "
      "index 6"
    },
    {
      {"-r", "--"},
      "Couldn't parse remap rule: '-r --'. Error: Expecting token or wildcard"
    },
    // parameters
    {
      {"-p", "foo"},
      "Couldn't parse parameter override rule: '-p foo'. Error: Expected lexeme type (22) not "
      "found, search ended at index 3"
    },
    {{"-p", "foo:="}, "Couldn't parse parameter override rule: '-p foo:='. Error: error not set"},
    {
      {"-p", ":=1"},
      "Couldn't parse parameter override rule: '-p :=1'. Error: Expecting token or wildcard"
    },
    {
      {"-p", "*:x:=1"},
      "Couldn't parse parameter override rule: '-p *:x:=1'. Error: Wildcard '*' is not "
      "implemented"
    },
    {
      {"-p", "a.**:=1"},
      "Couldn't parse parameter override rule: '-p a.**:=1'. Error: Wildcard '**' is not "
      "implemented"
    },
    {
      {"-p", "foo:=[1, 2"},
      "Couldn't parse parameter override rule: '-p foo:=[1, 2'. Error: Error parsing an event"
    },
    {
      {"-p", "foo:=[1, a]"},
      "Couldn't parse parameter override rule: '-p foo:=[1, a]'. Error: Sequence should be of "
      "same type. Value type 'string' do not belong at line_num 1"
    },
    {
      {"-p", "foo:={a: 1}"},
      "Couldn't parse parameter override rule: '-p foo:={a: 1}'. Error: Unknown YAML event"
    },
    // log levels
    {
      {"--log-level", "loud"},
      "Couldn't parse log level: '--log-level loud'. Error: Argument does not use a valid "
      "severity level"
    },
    {
      {"--log-level", "warning"},
      "Couldn't parse log level: '--log-level warning'. Error: Argument does not use a valid "
      "severity level"
    },
    {
      {"--log-level", ":=info"},
      "Couldn't parse log level: '--log-level :=info'. Error: Argument has an invalid logger "
      "item that name is empty"
    },
    {
      {"--log-level", "x:=loud"},
      "Couldn't parse log level: '--log-level x:=loud'. Error: Argument does not use a valid "
      "severity level"
    },
    {
      {"--log-level", "x:=1"},
      "Couldn't parse log level: '--log-level x:=1'. Error: Expected lexeme type (18) not "
      "found, search ended at index 3"
    },
    {
      {"--log-level", "x:=info.y"},
      "Couldn't parse log level: '--log-level x:=info.y'. Error: Expected lexeme type 1, got 22 "
      "at index 7"
    },
    // files
    {
      {"--params-file", "/nonexistent/params.yaml"},
      "Couldn't parse params file: '--params-file /nonexistent/params.yaml'. Error: Error "
      "opening YAML file"
    },
    // the first problem is the one reported
    {
      {"-r", "bad", "-p"},
      "Couldn't parse remap rule: '-r bad'. Error: Expected lexeme type (8) not found, search "
      "ended at index 3"
    },
  };
  for (const auto & c : cases) {
    // Every row runs inside a ROS section, so rows leave the flag out. Outside one, "-r" would be
    // an ordinary program argument and nothing would be refused.
    std::vector<std::string> args{"--ros-args"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string shown;
    for (const auto & arg : args) {
      shown += " " + arg;
    }
    SCOPED_TRACE("args:" + shown);
    // The prefix common to all rows is added here, and parse_error has already removed the
    // locations.
    EXPECT_EQ("failed to initialize rcl: " + c.expected, parse_error(args));
  }
}

TEST_F(ArgumentsTest, error_text_carries_the_location_and_the_inner_error)
{
  try {
    // Calls parse directly because parse_error would strip the very locations this test looks for.
    parse({"--ros-args", "-r", "foo"});
    FAIL() << "no exception";
  } catch (const RCLInvalidROSArgsError & error) {
    const std::string text = error.what();
    // The inner lexer error and the outer parse error each name where they were raised.
    const size_t first = text.find(", at ");
    // Has to stop the test on failure: npos + 1 wraps to 0, so the second search would start again
    // from the beginning.
    ASSERT_NE(std::string::npos, first);
    EXPECT_NE(std::string::npos, text.find(", at ", first + 1));
    EXPECT_NE(std::string::npos, text.find("arguments.cpp:"));
  }
}

TEST_F(ArgumentsTest, logs_what_rcl_logs)
{
  // Both forms of rule are used, yet exactly one line is expected: the bare rule warns, the one
  // inside the section does not.
  parse({"a:=b", "--ros-args", "-r", "c:=d"});
  EXPECT_EQ(
    std::vector<std::string>{
      "WARN rcl: Found remap rule 'a:=b'. This syntax is deprecated. Use '--ros-args --remap a:=b' "
      "instead."}, g_logs);

  g_logs.clear();
  // The returned text is dropped since only the log counts here. The specific warning comes first
  // and the general error after it.
  parse_error({"--ros-args", "-r", "__ns:=robot"});
  EXPECT_EQ(
    (std::vector<std::string>{
      "WARN rcl: Namespace not remapped to a fully qualified name (found: robot)",
      "ERROR rcl: Failed to parse global arguments"}), g_logs);

  g_logs.clear();
  // A leading slash is not enough: the space makes the name invalid, and the warning is the same
  // as for a relative one.
  parse_error({"--ros-args", "-r", "__ns:=/a b"});
  EXPECT_EQ(
    (std::vector<std::string>{
      "WARN rcl: Namespace not remapped to a fully qualified name (found: /a b)",
      "ERROR rcl: Failed to parse global arguments"}), g_logs);

  g_logs.clear();
  parse_error({"--ros-args", "-r", "__node:=1x"});
  EXPECT_EQ(
    (std::vector<std::string>{
      "WARN rcl: Node name not remapped to invalid name: '1x'",
      "ERROR rcl: Failed to parse global arguments"}), g_logs);

  g_logs.clear();
  // A missing value has no warning of its own, so the general error stands alone.
  parse_error({"--ros-args", "--log-level"});
  EXPECT_EQ(std::vector<std::string>{"ERROR rcl: Failed to parse global arguments"}, g_logs);

  // Rules that only fail in their bare form are plain program arguments, yet still warn.
  g_logs.clear();
  // The parse succeeds, so no error line follows the warning.
  EXPECT_EQ("rest:__ns:=x", summarize(parse({"__ns:=x"})));
  EXPECT_EQ(
    std::vector<std::string>{
      "WARN rcl: Namespace not remapped to a fully qualified name (found: x)"}, g_logs);

  g_logs.clear();
  // Valid rules, unknown ROS arguments and plain arguments must all be accepted without a log
  // line.
  parse({"--ros-args", "-r", "a:=b", "--unknown", "--", "plain"});
  EXPECT_TRUE(g_logs.empty());
}

TEST_F(ArgumentsTest, node_arguments_report_failures_as_node_options_do)
{
  // This entry point takes the arguments without a program name, so the list starts directly with
  // "--ros-args".
  EXPECT_EQ(
    "r:__node=x unknown:--foo",
    summarize(rclcpp::detail::parse_node_arguments({"--ros-args", "-r", "__node:=x", "--foo"})));
  EXPECT_EQ("", summarize(rclcpp::detail::parse_node_arguments({})));
  try {
    // Caught by hand because parse_error goes through parse_arguments, whose messages begin with
    // "failed to initialize rcl" instead.
    rclcpp::detail::parse_node_arguments({"--ros-args", "-r"});
    FAIL() << "no exception";
  } catch (const RCLInvalidROSArgsError & error) {
    EXPECT_EQ(
      "failed to parse arguments: Couldn't parse trailing -r flag. No remap rule found.",
      without_locations(error.what()));
  }
  // Only rcl_init logs the parse failure.
  EXPECT_TRUE(g_logs.empty());
}

TEST_F(ArgumentsTest, argv_must_match_argc)
{
  // A count of zero with a null argv is the one empty form that is accepted; zero with a non-null
  // argv is refused below.
  EXPECT_EQ("", summarize(rclcpp::detail::parse_arguments(0, nullptr)));

  const char * argv[] = {"prog", nullptr};
  // A bad argc or argv raises RCLInvalidArgument, a different type from the one for malformed ROS
  // arguments, so parse_error cannot serve here.
  const auto error_of = [](int argc, const char * const * args) -> std::string {
      try {
        rclcpp::detail::parse_arguments(argc, args);
      } catch (const RCLInvalidArgument & error) {
        return without_locations(error.what());
      }
      return "no error";
    };
  EXPECT_EQ("failed to initialize rcl: argv argument is null", error_of(1, nullptr));
  // The first entry is valid and the second is null, which shows that each pointer is checked and
  // not just the array.
  EXPECT_EQ("failed to initialize rcl: argv[i] argument is null", error_of(2, argv));
  EXPECT_EQ("failed to initialize rcl: argc is <= 0, but argv is not NULL", error_of(0, argv));
  EXPECT_EQ("failed to initialize rcl: Argument count cannot be negative", error_of(-1, nullptr));
}

/// Parameter files written to a scratch directory that the test removes.
class ParamsFileTest : public ArgumentsTest
{
protected:
  // The base runs first so that log capture is in place before the directory is made.
  void SetUp() override
  {
    ArgumentsTest::SetUp();
    // mkdtemp overwrites the six X characters in place, so this has to be a writable array and not
    // a pointer to a literal.
    char pattern[] = "/tmp/test_arguments_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    dir_ = pattern;
  }

  void TearDown() override
  {
    // rmdir removes only an empty directory, so the files have to go first. A file made in dir_
    // without going through write would keep the directory alive.
    for (const auto & file : files_) {
      std::remove(file.c_str());
    }
    rmdir(dir_.c_str());
    ArgumentsTest::TearDown();
  }

  // Names files by how many were written before, p0.yaml then p1.yaml, so one test can write
  // several without overwriting. Returns the full path for use on the command line.
  std::string write(const std::string & content)
  {
    const std::string path = dir_ + "/p" + std::to_string(files_.size()) + ".yaml";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the parser opens it.
    std::ofstream(path) << content;
    // Recorded for removal in TearDown; the growing list also supplies the next file's number.
    files_.push_back(path);
    return path;
  }

  std::string dir_;
  std::vector<std::string> files_;
};

TEST_F(ParamsFileTest, values_keep_their_types_and_command_line_order)
{
  const std::string path = write(
    "twirldrive:\n"
    "  ros__parameters:\n"
    "    speed: 1.5\n"
    "    name: \"42\"\n"
    "    note: it's\n"
    "    enabled: yes\n"
    "    gains: [1, 0x2, 3]\n"
    "    labels: [a, 'b c']\n"
    "    nested:\n"
    "      depth: 3\n"
    "/robot/gyrowatch:\n"
    "  ros__parameters:\n"
    "    rate: 10\n"
    "/**:\n"
    "  ros__parameters:\n"
    "    use_sim_time: false\n"
    "robot:\n"
    "  gyro:\n"
    "    ros__parameters: {}\n"
    "  arm:\n"
    "    ros__parameters:\n"
    "      x: .inf\n");
  // The file stands between two -p flags, and its values must land between first and last, since
  // the order decides which override comes later.
  const ParsedArguments parsed =
    parse({"--ros-args", "-p", "first:=1", "--params-file", path, "-p", "last:=2"});
  // Strings come back in single quotes with inner quotes doubled, so it's becomes 'it''s', while
  // yes and 0x2 keep their spelling. Nested keys join with a dot and nested node names with a
  // slash. The empty robot/gyro adds nothing, and the file item is last because summarize lists
  // files after values.
  EXPECT_EQ(
    "p:/**:first=1 "
    "p:twirldrive:speed=1.5 p:twirldrive:name='42' p:twirldrive:note='it''s' "
    "p:twirldrive:enabled=yes p:twirldrive:gains=[1, 0x2, 3] p:twirldrive:labels=['a', 'b c'] "
    "p:twirldrive:nested.depth=3 p:/robot/gyrowatch:rate=10 p:/**:use_sim_time=false "
    "p:robot/arm:x=.inf p:/**:last=2 file:" + path, summarize(parsed));
}

// A robot description is routinely a string of a hundred kilobytes.
TEST_F(ParamsFileTest, long_strings_are_taken_whole)
{
  const std::string description = "<robot>" + std::string(100000, 'x') + "</robot>";
  const std::string path = write(
    "twirldrive:\n  ros__parameters:\n    robot_description: \"" + description + "\"\n");
  // The same text goes in both ways, by flag and by file, so neither path may shorten it.
  const ParsedArguments parsed = parse(
    {"--ros-args", "-p", "robot_description:=" + description, "--params-file", path});
  // The flag's value is kept as typed, without quotes, while the file's double-quoted string is
  // stored in single quotes.
  const std::string expected = "p:/**:robot_description=" + description +
    " p:twirldrive:robot_description='" + description + "' file:" + path;
  const std::string got = summarize(parsed);
  // Not printed whole when they differ: a hundred kilobytes each.
  const auto differ = std::mismatch(expected.begin(), expected.end(), got.begin(), got.end());
  // Prints the offset of the first difference and up to 40 bytes of each side from there.
  EXPECT_TRUE(got == expected) << "differs at byte " << differ.first - expected.begin() <<
    ": expected ..." << std::string(differ.first, std::min(differ.first + 40, expected.end())) <<
    ", got ..." << std::string(differ.second, std::min(differ.second + 40, got.end()));
}

TEST_F(ParamsFileTest, malformed_files)
{
  const std::vector<std::pair<std::string, std::string>> cases = {
    {"node:\n  ros__parameters:\n    a: 'open\n", "Error parsing a event near line 3"},
    {"ros__parameters:\n  a: 1\n", "There are no node names before ros__parameters at line 1"},
    {"node:\n  a: 1\n", "Cannot have a value before ros__parameters at line 2"},
    {"node:\n  - 1\n", "Sequences can only be values and not keys in params. Error at line 2"},
    {
      "node:\n  ros__parameters:\n    a: [1, x]\n",
      "Sequence should be of same type. Value type 'string' do not belong at line_num 3"
    },
    {"node:\n  ros__parameters:\n    a: &v 1\n    b: *v\n", "Will not support aliasing at line 4"},
    {"node:\n  ros__parameters:\n    a:\n", "No value at line 3"},
    {
      "node:\n  ros__parameters:\n    a: [[1]]\n",
      "Sequences can only hold scalar values at line 3"
    },
    {"node:\n  ros__parameters:\n    '': 1\n", "No key at line 3"},
  };
  for (const auto & c : cases) {
    SCOPED_TRACE("file:\n" + c.first);
    // Each row gets a file of its own, and the message quotes its path, so the expected text is
    // put together after writing.
    const std::string path = write(c.first);
    EXPECT_EQ(
      "failed to initialize rcl: Couldn't parse params file: '--params-file " + path +
      "'. Error: " + c.second, parse_error({"--ros-args", "--params-file", path}));
  }
}

}  // namespace
