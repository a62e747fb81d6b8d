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

#include "programs.hpp"

#include <cstdio>
#include <string>
#include <vector>

namespace e2e
{

namespace
{

constexpr char kTwirlPrefix[] = "Published cmd_vel angular z = ";
constexpr char kGyroPrefix[] = "IMU angular velocity z = ";
constexpr char kSuffix[] = " rad/s";

std::vector<std::string> values_after(const ChildProcess & process, const std::string & prefix)
{
  std::vector<std::string> values;
  const std::string suffix(kSuffix);
  for (const auto & record : records(process)) {
    const std::string & m = record.message;
    if (m.size() > prefix.size() + suffix.size() && m.compare(0, prefix.size(), prefix) == 0 &&
      m.compare(m.size() - suffix.size(), suffix.size(), suffix) == 0)
    {
      values.push_back(m.substr(prefix.size(), m.size() - prefix.size() - suffix.size()));
    }
  }
  return values;
}

}  // namespace

std::string twirldrive_path()
{
  return TWIRLDRIVE_PATH;
}

std::string gyrowatch_path()
{
  return GYROWATCH_PATH;
}

ChildProcess::Options program_options(
  int domain_id, const std::vector<std::string> & args, bool plain_records)
{
  ChildProcess::Options options;
  options.args = args;
  options.env["ROS_DOMAIN_ID"] = std::to_string(domain_id);
  options.env["ROS_LOCALHOST_ONLY"] = "1";
  // Built against a real ROS 2, the programs must talk through Cyclone DDS, as the peers do.
  options.env["RMW_IMPLEMENTATION"] = "rmw_cyclonedds_cpp";
  // The programs pick 127.0.0.1 themselves; a second selection of the same interface through
  // a configuration file makes Cyclone refuse to start.
  options.env["CYCLONEDDS_URI"] = std::nullopt;
  options.env["RCUTILS_COLORIZED_OUTPUT"] = "0";
  options.env["RCUTILS_LOGGING_USE_STDOUT"] = std::nullopt;
  options.env["RCUTILS_LOGGING_BUFFERED_STREAM"] = std::nullopt;
  // Security only where a test asks for it, whatever the shell that runs the tests exports.
  for (const char * name : {"ROS_SECURITY_ENABLE", "ROS_SECURITY_STRATEGY",
      "ROS_SECURITY_KEYSTORE", "ROS_SECURITY_ENCLAVE_OVERRIDE"})
  {
    options.env[name] = std::nullopt;
  }
  options.env["SCRIPTED_TIME"] = std::nullopt;
  options.env["SCRIPTED_RAND"] = std::nullopt;
  if (plain_records) {
    options.env["RCUTILS_CONSOLE_OUTPUT_FORMAT"] = "{severity} {name}: {message}";
  } else {
    options.env["RCUTILS_CONSOLE_OUTPUT_FORMAT"] = std::nullopt;
  }
  return options;
}

std::optional<Record> parse_record(const std::string & line)
{
  static const char * const severities[] = {"DEBUG", "INFO", "WARN", "ERROR", "FATAL"};
  for (const char * severity : severities) {
    const std::string prefix = std::string(severity) + " ";
    if (line.compare(0, prefix.size(), prefix) != 0) {
      continue;
    }
    const auto colon = line.find(": ", prefix.size());
    if (colon == std::string::npos) {
      return std::nullopt;
    }
    return Record{severity, line.substr(prefix.size(), colon - prefix.size()),
      line.substr(colon + 2)};
  }
  return std::nullopt;
}

std::vector<Record> records(const ChildProcess & process)
{
  std::vector<Record> result;
  for (const auto & line : process.lines()) {
    if (auto record = parse_record(line.text)) {
      result.push_back(*record);
    }
  }
  return result;
}

std::string fixed3(double value)
{
  // The largest doubles take over three hundred digits.
  const int length = std::snprintf(nullptr, 0, "%.3f", value);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.3f", value);
  text.resize(static_cast<size_t>(length));
  return text;
}

std::string twirl_record(double angular_z)
{
  return kTwirlPrefix + fixed3(angular_z) + kSuffix;
}

std::string gyro_record(double angular_z)
{
  return kGyroPrefix + fixed3(angular_z) + kSuffix;
}

std::vector<std::string> twirl_values(const ChildProcess & process)
{
  return values_after(process, kTwirlPrefix);
}

std::vector<std::string> gyro_values(const ChildProcess & process)
{
  return values_after(process, kGyroPrefix);
}

std::optional<size_t> wait_for_record(
  ChildProcess & process, const std::string & message, milliseconds timeout, size_t from)
{
  return process.wait_for_line(
    [&message](const std::string & line) {
      const auto record = parse_record(line);
      return record && record->message == message;
    }, timeout, from);
}

}  // namespace e2e
