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

#include "ros_inspect/command_line.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ros_inspect/parameter_text.hpp"

namespace ros_inspect
{

namespace
{

/// The options one subcommand takes; --spin-time and --help go with every one.
struct Option
{
  // Also the name apply() branches on, so an option given in its short form acts exactly as the
  // long one does.
  const char * long_name;
  // nullptr when the option has no short form; the lookup in parse_command_line() checks for that
  // before comparing.
  const char * short_name;
  // Tells apart two options that share a spelling: `--count` is a plain flag for `action info` but
  // carries a number for `topic echo`.
  bool takes_value;
};

// One row of the table that drives both the parsing and the lists of commands in error messages.
// The help text in usage() is written by hand, so a change to a row needs a matching change there.
struct Subcommand
{
  const char * group;
  const char * verb;
  Command::Verb command;
  /// What each positional argument is, in order; the first `required` of them must be given.
  std::vector<const char *> positionals;
  // May be smaller than the number of positionals, as for `param list`, where the node can be left
  // out (0 of 1), but must not be larger: the error for a missing argument indexes `positionals`
  // by how many were given.
  size_t required;
  std::vector<Option> options;
};

// The table is built on the first call and never changes, so pointers to its rows stay valid for
// the rest of the program.
const std::vector<Subcommand> & subcommands()
{
  static const std::vector<Subcommand> table = {
    {"node", "list", Command::Verb::kNodeList, {}, 0,
      {{"--all", "-a", false}, {"--count-nodes", "-c", false}}},
    {"node", "info", Command::Verb::kNodeInfo, {"a node name"}, 1, {}},
    {"topic", "list", Command::Verb::kTopicList, {}, 0,
      {{"--show-types", "-t", false}, {"--count-topics", "-c", false},
        {"--include-hidden-topics", nullptr, false}}},
    {"topic", "info", Command::Verb::kTopicInfo, {"a topic name"}, 1,
      {{"--verbose", "-v", false}}},
    {"topic", "echo", Command::Verb::kTopicEcho, {"a topic name"}, 1,
      {{"--field", nullptr, true}, {"--once", nullptr, false}, {"--count", nullptr, true}}},
    {"service", "list", Command::Verb::kServiceList, {}, 0,
      {{"--show-types", "-t", false}, {"--count-services", "-c", false},
        {"--include-hidden-services", nullptr, false}}},
    {"param", "list", Command::Verb::kParamList, {"a node name"}, 0,
      {{"--include-hidden-nodes", nullptr, false}}},
    {"param", "get", Command::Verb::kParamGet, {"a node name", "a parameter name"}, 2,
      {{"--hide-type", nullptr, false}, {"--include-hidden-nodes", nullptr, false}}},
    {"param", "set", Command::Verb::kParamSet,
      {"a node name", "a parameter name", "a value"}, 3,
      {{"--include-hidden-nodes", nullptr, false}}},
    {"action", "list", Command::Verb::kActionList, {}, 0,
      {{"--show-types", "-t", false}, {"--count-actions", "-c", false}}},
    {"action", "info", Command::Verb::kActionInfo, {"an action name"}, 1,
      {{"--show-types", "-t", false}, {"--count", "-c", false}}},
    {"lifecycle", "nodes", Command::Verb::kLifecycleNodes, {}, 0,
      {{"--all", "-a", false}, {"--count-nodes", "-c", false},
        {"--include-hidden-nodes", nullptr, false}}},
    {"lifecycle", "get", Command::Verb::kLifecycleGet, {"a node name"}, 0,
      {{"--include-hidden-nodes", nullptr, false}}},
    {"lifecycle", "set", Command::Verb::kLifecycleSet, {"a node name", "a transition"}, 2,
      {{"--include-hidden-nodes", nullptr, false}}},
    {"lifecycle", "list", Command::Verb::kLifecycleList, {"a node name"}, 1,
      {{"--all", "-a", false}, {"--include-hidden-nodes", nullptr, false}}},
  };
  return table;
}

/// "'node', 'topic', 'service' or 'param'".
std::string groups()
{
  std::vector<std::string> names;
  for (const auto & subcommand : subcommands()) {
    // The element type is std::string, so this compares text and not pointers. Each group is kept
    // once, in the order it first appears in the table.
    if (std::find(names.begin(), names.end(), subcommand.group) == names.end()) {
      names.push_back(subcommand.group);
    }
  }
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    // The separator goes before each name: nothing before the first, " or " before the last, ", "
    // otherwise. The present table gives "'node', 'topic', 'service', 'param', 'action' or
    // 'lifecycle'".
    text += std::string(i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + "'" +
      names[i] + "'";
  }
  return text;
}

// Joins the verbs of one group in table order, such as "list or info or echo" for `topic`. An
// empty result means that no row has this group, which is how parse_command_line() recognises an
// unknown command.
std::string verbs_of(const std::string & group)
{
  std::string verbs;
  for (const auto & subcommand : subcommands()) {
    if (group == subcommand.group) {
      verbs += std::string(verbs.empty() ? "" : " or ") + subcommand.verb;
    }
  }
  return verbs;
}

/// An option, unlike "-", "-1.5" or "-.5", which argparse too takes for values: a value set
/// with `param set` may well be a negative number.
bool looks_like_option(const std::string & arg)
{
  // The size test comes first so that arg[1] exists. The cast is needed because std::isdigit is
  // undefined for negative char values, which bytes outside ASCII can have.
  return arg.size() >= 2 && arg[0] == '-' &&
         !(std::isdigit(static_cast<unsigned char>(arg[1])) || arg[1] == '.');
}

size_t positive_count(const std::string & option, const std::string & text)
{
  // Only digits pass, so a sign, a space or a decimal point is refused, and std::stoul below
  // cannot throw for text that is not a number.
  const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  // Nine digits at most: far more messages than anyone waits for, and no overflow.
  if (!digits || text.size() > 9 || std::stoul(text) == 0) {
    throw UsageError("option '" + option + "' needs a whole number from 1, not '" + text + "'");
  }
  // Leading zeros count towards the length but not the value: "007" gives 7.
  return static_cast<size_t>(std::stoul(text));
}

std::chrono::milliseconds seconds_to_wait(const std::string & option, const std::string & text)
{
  char * end = nullptr;
  // Empty text skips strtod and leaves `end` null, which is why the next condition tests for empty
  // text before it reads *end.
  const double seconds = text.empty() ? -1.0 : std::strtod(text.c_str(), &end);
  // *end is the first character strtod did not use, so "1.5s" is refused for its trailing 's'.
  // Infinity and NaN do parse, hence the isfinite test.
  if (text.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0.0 ||
    seconds > 3600.0)
  {
    throw UsageError(
            "option '" + option + "' needs a number of seconds from 0 to 3600, not '" + text +
            "'");
  }
  // Rounds to the nearest millisecond where a plain cast would cut off: 0.0006 s is 0.6 ms and
  // becomes 1 ms, not 0.
  return std::chrono::milliseconds(static_cast<int64_t>(std::llround(seconds * 1000.0)));
}

// Stores one recognised option in the command. `once` is kept outside the command because it can
// only be weighed against `--count` when all options have been read. A name that matches no branch
// changes nothing, so a new option in the table needs a branch here too.
void apply(Command & command, const Option & given, const std::string & value, bool & once)
{
  const std::string option = given.long_name;
  if (option == "--spin-time") {
    command.spin_time = seconds_to_wait(option, value);
  } else if (option == "--all") {
    // The prefix, with its final hyphen, covers `--count-nodes`, `--count-topics` and the like.
    // The `--count` that takes a value fails both tests and reaches the last branch.
    command.all = true;
  } else if (option.rfind("--count-", 0) == 0 || (option == "--count" && !given.takes_value)) {
    command.count_only = true;
  } else if (option == "--show-types") {
    command.show_types = true;
  } else if (option.rfind("--include-hidden-", 0) == 0) {
    command.include_hidden = true;
  } else if (option == "--hide-type") {
    command.hide_type = true;
  } else if (option == "--verbose") {
    command.verbose = true;
  } else if (option == "--field") {
    // Reached by `--field=` or an empty argument. An empty `field` is also what the command holds
    // when the option is absent, so the two could not be told apart later.
    if (value.empty()) {
      throw UsageError("option '--field' needs a member path such as 'angular.z'");
    }
    command.field = value;
  } else if (option == "--once") {
    once = true;
  } else if (option == "--count") {
    command.max_messages = positive_count(option, value);
  }
}

}  // namespace

Command parse_command_line(const std::vector<std::string> & args)
{
  // Help wins over every other check: it is found anywhere on the line, even after `--` or beside
  // mistakes. The default Command already has the verb kHelp.
  for (const auto & arg : args) {
    if (arg == "-h" || arg == "--help") {
      return Command{};
    }
  }
  if (args.empty()) {
    throw UsageError("missing command: " + groups() + " (see --help)");
  }
  const std::string & group = args[0];
  const std::string verbs = verbs_of(group);
  if (verbs.empty()) {
    throw UsageError("unknown command '" + group + "': " + groups() + " (see --help)");
  }
  if (args.size() < 2) {
    throw UsageError("'" + group + "' needs a subcommand: " + verbs);
  }
  // Points into the static table, so it outlives this loop. Each pair of group and verb occurs
  // once there, so at most one row matches.
  const Subcommand * subcommand = nullptr;
  for (const auto & candidate : subcommands()) {
    if (group == candidate.group && args[1] == candidate.verb) {
      subcommand = &candidate;
    }
  }
  if (subcommand == nullptr) {
    throw UsageError(
            "unknown subcommand '" + group + " " + args[1] + "': " + verbs + " (see --help)");
  }
  const std::string where = group + " " + args[1];

  Command command;
  command.verb = subcommand->command;
  bool once = false;
  std::vector<std::string> positionals;
  bool options_ended = false;
  // A copy, so that the common option can be added without touching the shared table. It must be
  // complete before the loop below, which takes pointers to its elements.
  std::vector<Option> options = subcommand->options;
  options.push_back({"--spin-time", nullptr, true});
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string & arg = args[i];
    // Only the first `--` is swallowed; a second one is an ordinary positional argument.
    if (arg == "--" && !options_ended) {
      options_ended = true;
      continue;
    }
    if (options_ended || !looks_like_option(arg)) {
      // Checked before storing, so there are never more positionals than the subcommand names; for
      // `topic list`, which names none, the first one is already refused.
      if (positionals.size() == subcommand->positionals.size()) {
        throw UsageError("unexpected argument '" + arg + "' for '" + where + "'");
      }
      positionals.push_back(arg);
      continue;
    }
    // "--name=value" or "--name value"; short options stand alone.
    const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    // Without an '=' `equals` is npos and the name is the whole argument. For "--count=3" it is 7,
    // giving the name "--count" and later the value "3". "-c=3" is not split and so matches no
    // option.
    const std::string name = arg.substr(0, equals);
    const Option * option = nullptr;
    for (const auto & candidate : options) {
      if (name == candidate.long_name ||
        (candidate.short_name != nullptr && name == candidate.short_name))
      {
        option = &candidate;
      }
    }
    if (option == nullptr) {
      throw UsageError("unknown option '" + arg + "' for '" + where + "'");
    }
    std::string value;
    if (option->takes_value) {
      if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        // Takes the next argument whatever it looks like, so a value may start with '-'; advancing
        // `i` keeps it from being read again as an argument of its own.
        value = args[++i];
      } else {
        throw UsageError("option '" + name + "' needs a value");
      }
    } else if (equals != std::string::npos) {
      // Also refuses "--all=", since it is the '=' that counts and not whether text follows it.
      throw UsageError("option '" + name + "' takes no value");
    }
    apply(command, *option, value, once);
  }
  if (positionals.size() < subcommand->required) {
    // The number given so far is the index of the first one missing: `param get /talker` has one
    // and reports "a parameter name".
    throw UsageError("'" + where + "' needs " + subcommand->positionals[positionals.size()]);
  }
  // Three is the most any subcommand takes. Padding with empty strings makes the fixed indexes
  // below valid and leaves `name` empty when an optional node is not given.
  positionals.resize(3);
  command.name = positionals[0];
  command.parameter_name = positionals[1];
  if (command.verb == Command::Verb::kParamSet) {
    command.value_text = positionals[2];
    // Turns the parser's exception into a UsageError, the one kind of failure this function
    // promises its callers.
    try {
      command.value = parse_parameter_value(command.value_text);
    } catch (const std::invalid_argument & e) {
      throw UsageError("cannot set '" + command.parameter_name + "': " + e.what());
    }
  }
  // Done after the loop so that the order of the two options does not matter: `--once --count 1`
  // agrees and passes, while `--count 5 --once` is refused in either order.
  if (once) {
    if (command.max_messages > 1) {
      throw UsageError("options '--once' and '--count' ask for different numbers of messages");
    }
    command.max_messages = 1;
  }
  return command;
}

// The program name is the only part that varies; the rest is fixed text, whose default for
// `--spin-time` repeats the initial value of Command::spin_time and has to follow it.
std::string usage(const std::string & program)
{
  return "usage: " + program + " <command> [options] [--ros-args ...]\n"
         "\n"
         "Looks at the ROS 2 graph, and at nodes' parameters, as the ros2 command line does, on\n"
         "machines without ROS 2.\n"
         "\n"
         "commands:\n"
         "  node list [-a|--all] [-c|--count-nodes]\n"
         "      the nodes, sorted; those whose name starts with '_' only with --all\n"
         "  node info <node>\n"
         "      the topics a node publishes and subscribes to, the services it serves and calls\n"
         "  topic list [-t|--show-types] [-c|--count-topics] [--include-hidden-topics]\n"
         "      the topics, sorted, with their types with --show-types\n"
         "  topic info [-v|--verbose] <topic>\n"
         "      a topic's type and endpoint counts; every endpoint and its QoS with --verbose\n"
         "  topic echo <topic> [--field <a.b>] [--once] [--count <n>]\n"
         "      the messages on a topic as YAML, each followed by '---', until Ctrl-C or\n"
         "      <n> messages (one with --once); with --field, only that member\n"
         "  service list [-t|--show-types] [-c|--count-services] [--include-hidden-services]\n"
         "      the services, sorted, with their types with --show-types\n"
         "  param list [<node>] [--include-hidden-nodes]\n"
         "      the parameters of a node, or of every node, sorted\n"
         "  param get <node> <name> [--hide-type] [--include-hidden-nodes]\n"
         "      a parameter's value, with its type unless --hide-type\n"
         "  param set <node> <name> <value> [--include-hidden-nodes]\n"
         "      sets a parameter; the value is read as YAML: true/false, integers, floats,\n"
         "      [lists] of one of these or of strings, else a string ('--' before a value\n"
         "      that starts with '-' and is not a number)\n"
         "  action list [-t|--show-types] [-c|--count-actions]\n"
         "      the actions, sorted, with their types with --show-types\n"
         "  action info <action> [-t|--show-types] [-c|--count]\n"
         "      an action's clients and servers\n"
         "  lifecycle nodes [-a|--all] [-c|--count-nodes] [--include-hidden-nodes]\n"
         "      the lifecycle nodes, sorted\n"
         "  lifecycle get [<node>] [--include-hidden-nodes]\n"
         "      a lifecycle node's state, or every lifecycle node's\n"
         "  lifecycle set <node> <transition> [--include-hidden-nodes]\n"
         "      triggers a transition, by its label or its id\n"
         "  lifecycle list <node> [-a|--all] [--include-hidden-nodes]\n"
         "      the transitions from the node's state; every transition with --all\n"
         "\n"
         "options of every command:\n"
         "  --spin-time <seconds>  the longest wait for discovery to settle (default 2)\n"
         "  -h, --help             this text\n"
         "\n"
         "ROS arguments after --ros-args apply to the program's own node; ROS_DOMAIN_ID and\n"
         "ROS_LOCALHOST_ONLY select the graph.\n";
}

}  // namespace ros_inspect
