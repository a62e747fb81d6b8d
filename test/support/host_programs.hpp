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

#ifndef SUPPORT__HOST_PROGRAMS_HPP_
#define SUPPORT__HOST_PROGRAMS_HPP_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "netns.hpp"

namespace e2e
{

std::string simbase_path();

// On which host each program runs.
struct Placement
{
  size_t twirldrive;
  size_t simbase;
  size_t gyrowatch;
};

// twirldrive, simbase and gyrowatch on the hosts of a Network, each on its host's link. The
// simulated base has no lag, noise or bias and holds a command until the next one, so that its
// gyro reads exactly the commanded rate and gyrowatch's records can be matched to twirldrive's.
struct HostPrograms
{
  HostPrograms(Network & network, const Placement & placement, int domain_id);

  std::unique_ptr<ChildProcess> twirldrive;
  std::unique_ptr<ChildProcess> simbase;
  std::unique_ptr<ChildProcess> gyrowatch;

  std::vector<ChildProcess *> all() const;
  // Names of the programs that have ended, with how.
  std::string ended() const;
  // Sends each program SIGINT; says which did not end within 10 s with status 0, and how.
  std::string stop_with_sigint() const;
  std::string outputs() const;
};

// One value out of a program's records, stamped when the test read it.
struct Stamped
{
  Clock::time_point when;
  std::string value;
};

std::vector<Stamped> commands(const ChildProcess & twirldrive);
std::vector<Stamped> readings(const ChildProcess & gyrowatch);

// How long after twirldrive's record gyrowatch's may show the command, generously.
constexpr milliseconds kFollowWithin(3000);

// The commands twirldrive wrote in [from, to) that gyrowatch's records do not show, in order,
// within kFollowWithin.
std::vector<std::string> unfollowed(
  const ChildProcess & twirldrive, const ChildProcess & gyrowatch, Clock::time_point from,
  Clock::time_point to);

// Waits until gyrowatch shows a command twirldrive wrote after `after`, one whose value it was
// not already showing before the command was written; returns when that command was written.
std::optional<Clock::time_point> wait_until_following(
  const ChildProcess & twirldrive, const ChildProcess & gyrowatch, Clock::time_point after,
  milliseconds timeout);

std::string describe(const std::vector<std::string> & values);
double seconds_between(Clock::time_point from, Clock::time_point to);

}  // namespace e2e

#endif  // SUPPORT__HOST_PROGRAMS_HPP_
