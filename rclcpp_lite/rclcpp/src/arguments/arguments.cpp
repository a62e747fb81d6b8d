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

#include "arguments/arguments.hpp"

#include <string>
#include <utility>
#include <vector>

#include "arguments/arguments_errors.hpp"
#include "logging/log_levels.hpp"
#include "parameters/parameter_overrides.hpp"
#include "arguments/params_file.hpp"
#include "rcutils/logging_macros.h"
#include "arguments/remap_rules.hpp"

#include "rclcpp/exceptions/exceptions.hpp"

namespace rclcpp
{
namespace detail
{
namespace
{

using rclcpp::exceptions::RCLErrorBase;
using ros_arguments::ErrorState;
using ros_arguments::ParseResult;
using ros_arguments::format;

/// `--enable-<suffix>` / `--disable-<suffix>`; false when `arg` is neither.
bool parse_switch(const std::string & arg, const char * suffix, bool * enabled)
{
  // The match is on the whole argument, so `--enable-stdout-logs=1` or a longer suffix is no
  // switch.
  if (arg == std::string("--enable-") + suffix) {
    *enabled = true;
    return true;
  }
  if (arg == std::string("--disable-") + suffix) {
    *enabled = false;
    return true;
  }
  // `*enabled` stays untouched here, so a setting keeps its default, or its last switch, when
  // other arguments are tried against it.
  return false;
}

/// Where the arguments come from decides how a failure is reported.
enum class Origin
{
  Global,  // rclcpp::init: rcl_init logs an ERROR, rclcpp says "failed to initialize rcl"
  Node,    // NodeOptions::arguments(): no log, rclcpp says "failed to parse arguments"
};

// `line` is the caller's `__LINE__`, so the reported location is the check that failed and not
// this helper.
[[noreturn]] void throw_error(
  Origin origin, rclcpp::exceptions::rcl_ret_t ret, const std::string & message, int line)
{
  // The log has to be written before the throw, since control does not come back from the call
  // below.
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

// Only exact spellings count: `--param=a:=1` is not a flag here and ends up among the unknown ROS
// arguments. `*flag` is written only when the result is true, so callers must test the result
// before reading it.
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

// Used when argv ends right after a flag. `arg` is the spelling the user typed, so `-p` and
// `--param` each show up as written.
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

// Each format takes exactly three strings: the flag as typed, its value and the nested error text.
// The format is picked at run time, so the compiler cannot check the arguments in parse() against
// it; change both together.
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

// Applies one flag and its value to `parsed`. Rules are built in a local first and appended only
// on Ok, so a rule that failed never enters the lists. On failure the caller takes the details
// from `error`.
ParseResult apply_value_flag(
  ValueFlag flag, const char * value, ErrorState & error, ParsedArguments * parsed)
{
  switch (flag) {
    case ValueFlag::Param: {
        ParameterOverride rule;
        const ParseResult ret = ros_arguments::parse_param_rule(value, error, &rule);
        if (ret == ParseResult::Ok) {
          parsed->parameter_overrides.push_back(std::move(rule));
        }
        return ret;
      }
    case ValueFlag::Remap: {
        RemapRule rule;
        const ParseResult ret = ros_arguments::parse_remap_rule(value, error, &rule);
        if (ret == ParseResult::Ok) {
          parsed->remap_rules.push_back(std::move(rule));
        }
        return ret;
      }
    case ValueFlag::ParamsFile: {
        std::vector<ParameterOverride> overrides;
        // The file is read into a local list, so neither its path nor its values are recorded when
        // reading fails.
        if (!ros_arguments::read_params_file(value, error, &overrides)) {
          return ParseResult::Error;
        }
        parsed->parameter_files.push_back(value);
        // File values join the same list as `-p` rules, at the place of the flag. With `-p a:=1
        // --params-file f -p a:=3` and a file that sets `a` to 2, the entries are 1, 2, 3, and the
        // later one wins.
        for (auto & rule : overrides) {
          parsed->parameter_overrides.push_back(std::move(rule));
        }
        return ParseResult::Ok;
      }
    case ValueFlag::LogLevel:
      return ros_arguments::parse_log_level(value, error, parsed);
    case ValueFlag::LogConfigFile:
      // Just the path is stored; the file is not opened here. A repeated flag replaces the earlier
      // path.
      parsed->log_config_file = value;
      return ParseResult::Ok;
    case ValueFlag::Enclave:
    default:
      // The last enclave given wins. Its form is not checked here; validate_enclave() does that.
      parsed->enclave = value;
      return ParseResult::Ok;
  }
}

// Walks argv once with a single state, inside or outside a ROS section. For `prog --ros-args -r
// a:=b -- x`, the section opens at index 1, the flag consumes indexes 2 and 3, `--` closes the
// section, and `x` is handled as an outside argument again.
ParsedArguments parse(int argc, const char * const * argv, Origin origin)
{
  using rclcpp::exceptions::RCL_RET_INVALID_ARGUMENT;
  using rclcpp::exceptions::RCL_RET_INVALID_ROS_ARGS;
  // parse_arguments() lets a negative count with a null argv through, so this check is what stops
  // it. A count of zero skips the loop and returns the defaults.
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
      // A failed attempt is no error at this point: it only means that the argument is an ordinary
      // one.
      if (ros_arguments::parse_remap_rule(argv[i], error, &rule) == ParseResult::Ok) {
        RCUTILS_LOG_WARN_NAMED(
          "rcl", "Found remap rule '%s'. This syntax is deprecated. Use '%s %s %s' instead.",
          argv[i], "--ros-args", "--remap", argv[i]);
        parsed.remap_rules.push_back(std::move(rule));
      } else {
        // Drops the text of the failed attempt, so that it cannot turn up in the message of a
        // later, real failure.
        error.reset();
        parsed.non_ros_args.push_back(arg);
      }
      continue;
    }
    // Repeating the opening marker inside a section changes nothing, and it is not recorded as
    // unknown.
    if (arg == "--ros-args") {
      continue;
    }
    if (arg == "--") {
      in_ros_section = false;
      continue;
    }
    ValueFlag flag;
    if (value_flag(arg, &flag)) {
      // Only the end of argv makes a flag trailing. Otherwise the next argument is its value
      // whatever it looks like, so in `-p --` the `--` is parsed as a rule and does not close the
      // section.
      if (i + 1 >= argc) {
        throw_error(
          origin, RCL_RET_INVALID_ROS_ARGS, trailing_flag_message(flag, argv[i]), __LINE__);
      }
      if (apply_value_flag(flag, argv[i + 1], error, &parsed) != ParseResult::Ok) {
        // The nested text must be copied out before reset() clears it.
        const std::string inner = error.text();
        error.reset();
        throw_error(
          origin, RCL_RET_INVALID_ROS_ARGS,
          format(bad_value_format(flag), argv[i], argv[i + 1], inner.c_str()), __LINE__);
      }
      // Steps over the value, which would otherwise be read as an argument of its own.
      ++i;
      continue;
    }
    if (parse_switch(arg, "stdout-logs", &parsed.stdout_logs) ||
      parse_switch(arg, "rosout-logs", &parsed.rosout_logs) ||
      parse_switch(arg, "external-lib-logs", &parsed.external_lib_logs))
    {
      continue;
    }
    // An unknown flag is not known to take a value, so in `--foo bar` both words are recorded
    // here.
    parsed.unknown_ros_args.push_back(arg);
  }
  return parsed;
}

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
  // Every pointer is tested up front because parse() builds a std::string from each one, which
  // needs a non-null pointer.
  if (argc > 0) {
    if (argv == nullptr) {
      throw_init_error(RCL_RET_INVALID_ARGUMENT, "argv argument is null", __LINE__);
    }
    for (int i = 0; i < argc; ++i) {
      if (argv[i] == nullptr) {
        throw_init_error(RCL_RET_INVALID_ARGUMENT, "argv[i] argument is null", __LINE__);
      }
    }
  } else if (argv != nullptr) {
    throw_init_error(RCL_RET_INVALID_ARGUMENT, "argc is <= 0, but argv is not NULL", __LINE__);
  }
  return parse(argc, argv, Origin::Global);
}

// The pointers gathered here borrow from `arguments` and are needed only during parse(); the
// result holds its own strings.
ParsedArguments parse_node_arguments(const std::vector<std::string> & arguments)
{
  std::vector<const char *> argv;
  for (const auto & argument : arguments) {
    argv.push_back(argument.c_str());
  }
  // An empty list is passed as a null argv with count 0, for which the loop in parse() never reads
  // argv.
  return parse(static_cast<int>(argv.size()), argv.empty() ? nullptr : argv.data(), Origin::Node);
}

}  // namespace detail
}  // namespace rclcpp
