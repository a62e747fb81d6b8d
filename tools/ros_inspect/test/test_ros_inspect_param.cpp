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

// ros_inspect's `param` and `service` commands run as processes against twirldrive and
// gyrowatch over loopback: what `ros2 param` and `ros2 service list` would print, on the
// stream they would print it on, with their exit statuses.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/programs.hpp"

namespace e2e
{
namespace
{

// DDS domains of these cases alone: 91..95 are given to this file.
constexpr int kParamCommands = 91;
constexpr int kParamNodeOrder = 92;
constexpr int kParamSimulatedBase = 93;

constexpr milliseconds kWait(15000);
constexpr milliseconds kRunLimit(60000);
// A run sees what discovery had found when its wait ended; on a loaded machine that may be too
// little, so checks of what is listed run the program again, up to this often.
constexpr int kAttempts = 5;

struct Outcome
{
  std::optional<int> status;
  std::vector<std::string> out;
  // The program's own lines on stderr, without the middleware's and the library's.
  std::vector<std::string> err;
  std::string transcript;
};

bool middleware_line(const std::string & line)
{
  static const std::regex cyclone(R"([0-9]+\.[0-9]+ \[[0-9]+\] .*)");
  return std::regex_match(line, cyclone) || parse_record(line).has_value();
}

Outcome inspect(int domain, const std::vector<std::string> & args)
{
  ChildProcess::Options options = program_options(domain, args);
  options.separate_stderr = true;
  ChildProcess program(ROS_INSPECT_PATH, options);
  Outcome run;
  run.status = program.wait_exit(kRunLimit);
  program.wait_for_end_of_output(kWait);
  for (const auto & line : program.lines()) {
    if (line.stream != Stream::kStderr) {
      run.out.push_back(line.text);
    } else if (!middleware_line(line.text)) {
      run.err.push_back(line.text);
    }
  }
  run.transcript = program.output();
  return run;
}

Outcome inspect_until(
  int domain, const std::vector<std::string> & args,
  const std::function<bool(const Outcome &)> & done)
{
  Outcome run;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    run = inspect(domain, args);
    if (done(run)) {
      break;
    }
  }
  return run;
}

/// The command, given all the time discovery may need to find the node it names: a run ends
/// its wait as soon as the node is there, so this costs nothing when the machine is quick.
std::vector<std::string> patiently(std::vector<std::string> args)
{
  args.insert(args.end(), {"--spin-time", "15"});
  return args;
}

int exit_status(const Outcome & run)
{
  return run.status && WIFEXITED(*run.status) ? WEXITSTATUS(*run.status) : -1;
}

using Lines = std::vector<std::string>;

const Lines kDefaultParameters = {
  "  qos_overrides./parameter_events.publisher.depth",
  "  qos_overrides./parameter_events.publisher.durability",
  "  qos_overrides./parameter_events.publisher.history",
  "  qos_overrides./parameter_events.publisher.reliability",
  "  use_sim_time"};

/// Starts a program and waits until it is at work; the test ends it by its pid.
class Program
{
public:
  Program(const std::string & path, int domain, const std::vector<std::string> & args)
  : process_(path, program_options(domain, args))
  {}

  ~Program()
  {
    process_.send_signal(SIGINT);
    // The destructor kills and reaps what is still there after this.
    process_.wait_exit(kWait);
  }

  ChildProcess & process() {return process_;}

private:
  ChildProcess process_;
};

TEST(RosInspectParamTest, ListsGetsAndSetsTwirldrivesParameters)
{
  Program twirl(twirldrive_path(), kParamCommands, {});
  ASSERT_TRUE(twirl.process().wait_for_text("Published cmd_vel", kWait))
    << twirl.process().output();

  const Outcome listed = inspect_until(
    kParamCommands, {"param", "list", "/twirldrive"},
    [](const Outcome & run) {return run.out == kDefaultParameters;});
  EXPECT_EQ(listed.out, kDefaultParameters) << listed.transcript;
  EXPECT_TRUE(listed.err.empty()) << listed.transcript;
  EXPECT_EQ(exit_status(listed), 0) << listed.transcript;

  // Without a node: each node's name, then its parameters; this program's own node is hidden.
  Lines everyone = {"/twirldrive:"};
  everyone.insert(everyone.end(), kDefaultParameters.begin(), kDefaultParameters.end());
  const Outcome all = inspect_until(
    kParamCommands, {"param", "list"},
    [&](const Outcome & run) {return run.out == everyone;});
  EXPECT_EQ(all.out, everyone) << all.transcript;

  struct Case
  {
    const char * label;
    std::vector<std::string> args;
    Lines out;
    Lines err;
    int status;
  };
  const std::string wrong_type =
    "Setting parameter failed: Wrong parameter type, parameter {use_sim_time} is of type "
    "{bool}, setting it to {string} is not allowed.";
  const Case cases[] = {
    {"Get", {"param", "get", "/twirldrive", "use_sim_time"}, {"Boolean value is: False"}, {}, 0},
    {"GetRelativeHideType",
      {"param", "get", "twirldrive", "qos_overrides./parameter_events.publisher.depth",
        "--hide-type"}, {"1000"}, {}, 0},
    {"GetString", {"param", "get", "/twirldrive",
        "qos_overrides./parameter_events.publisher.reliability"},
      {"String value is: reliable"}, {}, 0},
    {"GetUndeclared", {"param", "get", "/twirldrive", "missing"}, {}, {"Parameter not set"}, 1},
    // A refusal is printed on stderr, yet the command succeeded.
    {"SetWrongType", {"param", "set", "/twirldrive", "use_sim_time", "hello"}, {},
      {wrong_type}, 0},
    {"SetUndeclared", {"param", "set", "/twirldrive", "missing", "1"}, {},
      {"Setting parameter failed: parameter 'missing' cannot be set because it was not "
        "declared"}, 0},
    {"GetNobody", {"param", "get", "/nobody", "x", "--spin-time", "1"}, {}, {"Node not found"},
      1},
    {"SetNobody", {"param", "set", "/nobody", "x", "1", "--spin-time", "1"}, {},
      {"Node not found"}, 1},
    {"ListNobody", {"param", "list", "/nobody", "--spin-time", "1"}, {}, {"Node not found"}, 1},
  };
  for (const auto & c : cases) {
    SCOPED_TRACE(c.label);
    const bool found = c.err.empty() || c.err[0] != "Node not found";
    const Outcome run = inspect(kParamCommands, found ? patiently(c.args) : c.args);
    EXPECT_EQ(exit_status(run), c.status) << run.transcript;
    EXPECT_EQ(run.out, c.out) << run.transcript;
    EXPECT_EQ(run.err, c.err) << run.transcript;
  }

  // A read-only parameter: the node's reason, whatever its words, after ros2's.
  const Outcome read_only = inspect(
    kParamCommands, patiently(
      {"param", "set", "/twirldrive", "qos_overrides./parameter_events.publisher.depth", "5"}));
  EXPECT_EQ(exit_status(read_only), 0) << read_only.transcript;
  ASSERT_EQ(read_only.err.size(), 1u) << read_only.transcript;
  EXPECT_EQ(read_only.err[0].rfind("Setting parameter failed: ", 0), 0u) << read_only.err[0];

  const Outcome set =
    inspect(kParamCommands, patiently({"param", "set", "/twirldrive", "use_sim_time", "true"}));
  EXPECT_EQ(set.out, Lines{"Set parameter successful"}) << set.transcript;
  EXPECT_TRUE(set.err.empty()) << set.transcript;
  EXPECT_EQ(exit_status(set), 0) << set.transcript;
  const Outcome changed =
    inspect(kParamCommands, patiently({"param", "get", "/twirldrive", "use_sim_time"}));
  EXPECT_EQ(changed.out, Lines{"Boolean value is: True"}) << changed.transcript;
}

TEST(RosInspectParamTest, ServicesOfEveryNodeAndParametersInRos2sNodeOrder)
{
  // By name first, as ros2 param orders nodes: /gyrowatch before /a/twirldrive.
  Program twirl(
    twirldrive_path(), kParamNodeOrder, {"--ros-args", "-r", "__ns:=/a"});
  Program gyro(gyrowatch_path(), kParamNodeOrder, {});
  ASSERT_TRUE(twirl.process().wait_for_text("Published cmd_vel", kWait))
    << twirl.process().output();

  Lines everyone = {"/gyrowatch:"};
  everyone.insert(everyone.end(), kDefaultParameters.begin(), kDefaultParameters.end());
  everyone.push_back("/a/twirldrive:");
  everyone.insert(everyone.end(), kDefaultParameters.begin(), kDefaultParameters.end());
  const Outcome all = inspect_until(
    kParamNodeOrder, {"param", "list"},
    [&](const Outcome & run) {return run.out == everyone;});
  EXPECT_EQ(all.out, everyone) << all.transcript;
  EXPECT_EQ(exit_status(all), 0) << all.transcript;

  const Outcome namespaced =
    inspect(kParamNodeOrder, patiently({"param", "get", "a/twirldrive", "use_sim_time"}));
  EXPECT_EQ(namespaced.out, Lines{"Boolean value is: False"}) << namespaced.transcript;

  const std::vector<std::pair<std::string, std::string>> services = {
    {"describe_parameters", "DescribeParameters"}, {"get_parameter_types", "GetParameterTypes"},
    {"get_parameters", "GetParameters"}, {"list_parameters", "ListParameters"},
    {"set_parameters", "SetParameters"}, {"set_parameters_atomically", "SetParametersAtomically"}};
  Lines typed;
  for (const std::string node : {"/a/twirldrive", "/gyrowatch"}) {
    for (const auto & service : services) {
      typed.push_back(
        node + "/" + service.first + " [rcl_interfaces/srv/" + service.second + "]");
    }
  }
  // Sorted, without this program's own hidden node's services.
  const Outcome listed = inspect_until(
    kParamNodeOrder, {"service", "list", "-t"},
    [&](const Outcome & run) {return run.out == typed;});
  EXPECT_EQ(listed.out, typed) << listed.transcript;
  const Outcome counted = inspect_until(
    kParamNodeOrder, {"service", "list", "-c"},
    [](const Outcome & run) {return run.out == Lines{"12"};});
  EXPECT_EQ(counted.out, Lines{"12"}) << counted.transcript;

  Lines servers;
  for (const auto & service : services) {
    servers.push_back(
      "    /gyrowatch/" + service.first + ": rcl_interfaces/srv/" + service.second);
  }
  const Outcome info = inspect_until(
    kParamNodeOrder, patiently({"node", "info", "/gyrowatch"}), [&](const Outcome & run) {
      return std::search(run.out.begin(), run.out.end(), servers.begin(), servers.end()) !=
      run.out.end();
    });
  EXPECT_EQ(exit_status(info), 0) << info.transcript;
  const auto title = std::find(info.out.begin(), info.out.end(), "  Service Servers:");
  ASSERT_NE(title, info.out.end()) << info.transcript;
  ASSERT_GE(static_cast<size_t>(info.out.end() - title), servers.size() + 3) << info.transcript;
  EXPECT_EQ(Lines(title + 1, title + 1 + servers.size()), servers) << info.transcript;
  // No clients: an empty section, then the blank line.
  EXPECT_EQ(*(title + 1 + servers.size()), "  Service Clients:") << info.transcript;
  EXPECT_EQ(*(title + 2 + servers.size()), "") << info.transcript;
}

// The simulated base takes its settings at run time as `ros2 param set` gives them, and
// refuses a value of the wrong type with rclcpp's reason.
TEST(RosInspectParamTest, SetsTheSimulatedBasesParametersAtRunTime)
{
  Program base(SIMBASE_PATH, kParamSimulatedBase, {});
  const Outcome set = inspect(
    kParamSimulatedBase, patiently({"param", "set", "/simbase", "gyro_bias_rad_s", "0.25"}));
  EXPECT_EQ(exit_status(set), 0) << set.transcript;
  EXPECT_EQ(set.out, Lines{"Set parameter successful"}) << set.transcript;
  const Outcome got = inspect(
    kParamSimulatedBase, patiently({"param", "get", "/simbase", "gyro_bias_rad_s"}));
  EXPECT_EQ(got.out, Lines{"Double value is: 0.25"}) << got.transcript;

  const Outcome integer = inspect(
    kParamSimulatedBase, patiently({"param", "set", "/simbase", "rate_hz", "50"}));
  EXPECT_EQ(exit_status(integer), 0) << integer.transcript;
  EXPECT_EQ(
    integer.err, Lines{
        "Setting parameter failed: Wrong parameter type, parameter {rate_hz} is of type {double}, "
        "setting it to {integer} is not allowed."}) << integer.transcript;
  const Outcome rate = inspect(
    kParamSimulatedBase, patiently({"param", "get", "/simbase", "rate_hz"}));
  EXPECT_EQ(rate.out, Lines{"Double value is: 50.0"}) << rate.transcript;
}

}  // namespace
}  // namespace e2e
