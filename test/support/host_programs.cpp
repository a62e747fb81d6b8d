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

#include "host_programs.hpp"

#include <signal.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "programs.hpp"

namespace e2e
{

namespace
{

ChildProcess::Options on_link(int domain_id, const std::vector<std::string> & args = {})
{
  ChildProcess::Options options = program_options(domain_id, args);
  // The host's link is the only way out of its namespace: no loopback restriction, and Cyclone
  // told which interface that is rather than left to choose.
  options.env["ROS_LOCALHOST_ONLY"] = std::nullopt;
  options.env["CYCLONEDDS_URI"] = link_config();
  return options;
}

const std::vector<std::string> kExactBase = {
  "--ros-args", "-p", "time_constant_s:=0.0", "-p", "max_accel_rad_s2:=100.0",
  "-p", "gyro_noise_rad_s:=0.0", "-p", "gyro_bias_rad_s:=0.0", "-p", "cmd_timeout_s:=60.0"};

std::vector<Stamped> stamped_values(const ChildProcess & process, const std::string & prefix)
{
  static const std::string suffix = " rad/s";
  std::vector<Stamped> result;
  for (const auto & line : process.lines()) {
    const auto record = parse_record(line.text);
    if (!record) {
      continue;
    }
    const std::string & m = record->message;
    if (m.size() > prefix.size() + suffix.size() && m.compare(0, prefix.size(), prefix) == 0 &&
      m.compare(m.size() - suffix.size(), suffix.size(), suffix) == 0)
    {
      result.push_back(
        {line.when, m.substr(prefix.size(), m.size() - prefix.size() - suffix.size())});
    }
  }
  return result;
}

}  // namespace

std::string simbase_path()
{
  return SIMBASE_PATH;
}

HostPrograms::HostPrograms(Network & network, const Placement & placement, int domain_id)
{
  simbase = network.host(placement.simbase).start(simbase_path(), on_link(domain_id, kExactBase));
  gyrowatch = network.host(placement.gyrowatch).start(gyrowatch_path(), on_link(domain_id));
  twirldrive = network.host(placement.twirldrive).start(twirldrive_path(), on_link(domain_id));
}

std::vector<ChildProcess *> HostPrograms::all() const
{
  return {twirldrive.get(), simbase.get(), gyrowatch.get()};
}

std::string HostPrograms::ended() const
{
  std::string result;
  const char * names[] = {"twirldrive", "simbase", "gyrowatch"};
  const auto programs = all();
  for (size_t i = 0; i < programs.size(); ++i) {
    if (auto status = programs[i]->wait_exit(milliseconds(0))) {
      result += std::string(result.empty() ? "" : "; ") + names[i] + " " +
        describe_status(*status);
    }
  }
  return result;
}

std::string HostPrograms::stop_with_sigint() const
{
  const char * names[] = {"twirldrive", "simbase", "gyrowatch"};
  const auto programs = all();
  for (auto * program : programs) {
    program->send_signal(SIGINT);
  }
  std::string result;
  for (size_t i = 0; i < programs.size(); ++i) {
    const auto status = programs[i]->wait_exit(milliseconds(10000));
    if (!status) {
      result += std::string(names[i]) + " did not end on SIGINT\n";
    } else if (!exited_cleanly(*status)) {
      result += std::string(names[i]) + " " + describe_status(*status) + "\n" +
        programs[i]->output();
    }
  }
  return result;
}

std::string HostPrograms::outputs() const
{
  auto tail = [](const ChildProcess & p) {
      const auto lines = p.lines();
      std::string text;
      for (size_t i = lines.size() > 15 ? lines.size() - 15 : 0; i < lines.size(); ++i) {
        text += "  " + lines[i].text + "\n";
      }
      return text;
    };
  return "twirldrive (last lines):\n" + tail(*twirldrive) + "simbase:\n" + tail(*simbase) +
         "gyrowatch:\n" + tail(*gyrowatch);
}

std::vector<Stamped> commands(const ChildProcess & twirldrive)
{
  return stamped_values(twirldrive, "Published cmd_vel angular z = ");
}

std::vector<Stamped> readings(const ChildProcess & gyrowatch)
{
  return stamped_values(gyrowatch, "IMU angular velocity z = ");
}

std::vector<std::string> unfollowed(
  const ChildProcess & twirldrive, const ChildProcess & gyrowatch, Clock::time_point from,
  Clock::time_point to)
{
  const auto sent = commands(twirldrive);
  const auto seen = readings(gyrowatch);
  std::vector<std::string> missing;
  size_t cursor = 0;
  for (const auto & command : sent) {
    if (command.when < from || command.when >= to) {
      continue;
    }
    bool found = false;
    // The pipes are read on their own threads: gyrowatch's line may be read a little before
    // twirldrive's, though written after it.
    for (size_t j = cursor; j < seen.size(); ++j) {
      if (seen[j].when > command.when + kFollowWithin) {
        break;
      }
      if (seen[j].value == command.value && seen[j].when + milliseconds(1000) >= command.when) {
        cursor = j;
        found = true;
        break;
      }
    }
    if (!found) {
      missing.push_back(command.value);
    }
  }
  return missing;
}

std::optional<Clock::time_point> wait_until_following(
  const ChildProcess & twirldrive, const ChildProcess & gyrowatch, Clock::time_point after,
  milliseconds timeout)
{
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    const auto sent = commands(twirldrive);
    const auto seen = readings(gyrowatch);
    for (const auto & command : sent) {
      if (command.when <= after) {
        continue;
      }
      // A base still holding an older command of the same value would show this one as
      // followed before any command got through: such a command proves nothing.
      const bool shown_before = std::any_of(
        seen.begin(), seen.end(), [&command](const Stamped & reading) {
          return reading.value == command.value &&
          reading.when + milliseconds(2000) >= command.when &&
          reading.when + milliseconds(1000) < command.when;
        });
      if (shown_before) {
        continue;
      }
      const auto missing = unfollowed(
        twirldrive, gyrowatch, command.when, command.when + milliseconds(1));
      if (missing.empty()) {
        return command.when;
      }
    }
    std::this_thread::sleep_for(milliseconds(200));
  }
  return std::nullopt;
}

std::string describe(const std::vector<std::string> & values)
{
  std::string text;
  for (const auto & v : values) {
    text += (text.empty() ? "" : ", ") + v;
  }
  return "[" + text + "]";
}

double seconds_between(Clock::time_point from, Clock::time_point to)
{
  return std::chrono::duration<double>(to - from).count();
}

}  // namespace e2e
