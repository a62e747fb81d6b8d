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

// Malformed RTPS below the middleware: real traffic between the programs is captured inside
// their hosts' namespaces, damaged in every way a parser has to expect (bits, lengths, counts,
// ids, fragments, sizes) and sent from a third host on the same link to every UDP port the
// programs have open. A robust stack drops what it cannot parse and goes on delivering.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/child_process.hpp"
#include "support/dds_peer.hpp"
#include "support/host_programs.hpp"
#include "support/netns.hpp"
#include "support/rtps_garbage.hpp"

namespace e2e
{
namespace
{

using std::chrono::seconds;

constexpr int kDomain = 31;
constexpr milliseconds kDiscovery(30000);
constexpr char kDiscoveryGroup[] = "239.255.0.1";

bool long_run()
{
  const char * value = std::getenv("BASE_EXERCISE_LONG_NETWORK_TESTS");
  return value != nullptr && std::string(value) == "1";
}

// The same choices of datagram, kind and damage on every run unless another seed is asked for.
uint32_t seed()
{
  const char * value = std::getenv("BASE_EXERCISE_GARBAGE_SEED");
  return value != nullptr ? static_cast<uint32_t>(std::strtoul(value, nullptr, 10)) : 20261221u;
}

// Only the kinds named in BASE_EXERCISE_GARBAGE_KINDS (comma-separated), to narrow a failure
// down; all the malformed kinds otherwise. The forgeries are sent only when named there.
bool kind_wanted(const std::string & name)
{
  const char * value = std::getenv("BASE_EXERCISE_GARBAGE_KINDS");
  if (value == nullptr || *value == '\0') {
    return true;
  }
  const std::string list = std::string(",") + value + ",";
  return list.find("," + name + ",") != std::string::npos;
}

struct Target
{
  std::string program;
  std::string address;
  uint16_t port;
};

TEST(RtpsGarbage, ProgramsKeepRunningAndDeliveringUnderMalformedDatagrams)
{
  if (const auto reason = netns_unavailable({})) {
    GTEST_SKIP() << *reason;
  }
  // Host 0: twirldrive; host 1: simbase and gyrowatch; host 2 sends the garbage.
  Network network(3);
  // On host 1 both directions of the link pass, and the loopback traffic between the base and
  // gyrowatch. Caught from before the programs start, it holds discovery with its heartbeats and
  // acknowledgements, then /cmd_vel and /imu.
  std::vector<Datagram> captured;
  std::string capture_failure;
  std::thread capturer([&]() {
      try {
        captured = capture_rtps(network.host(1), milliseconds(8000), 6000);
      } catch (const std::exception & e) {
        capture_failure = e.what();
      }
    });
  std::optional<HostPrograms> started;
  std::optional<Clock::time_point> first;
  try {
    started.emplace(network, Placement{0, 1, 1}, kDomain);
    first = wait_until_following(
      *started->twirldrive, *started->gyrowatch, Clock::time_point(), kDiscovery);
  } catch (...) {
    capturer.join();
    throw;
  }
  capturer.join();
  HostPrograms & programs = *started;
  ASSERT_EQ(capture_failure, "");
  ASSERT_TRUE(first.has_value()) << programs.ended() << "\n" << programs.outputs();
  std::map<uint8_t, size_t> kinds;
  for (const auto & datagram : captured) {
    for (const auto & s : submessages(datagram.payload)) {
      ++kinds[s.id];
    }
  }
  for (const uint8_t id : {rtps_id::kData, rtps_id::kHeartbeat, rtps_id::kAckNack}) {
    ASSERT_GT(kinds[id], 0u) << "no submessage " << static_cast<int>(id) << " among " <<
      captured.size() << " captured datagrams";
  }

  std::vector<Target> targets;
  const std::pair<const char *, std::pair<ChildProcess *, size_t>> owners[] = {
    {"twirldrive", {programs.twirldrive.get(), 0}},
    {"simbase", {programs.simbase.get(), 1}},
    {"gyrowatch", {programs.gyrowatch.get(), 1}},
  };
  for (const auto & [name, owner] : owners) {
    const auto ports = udp_ports_of(owner.first->pid());
    ASSERT_FALSE(ports.empty()) << name << " has no UDP port";
    for (const uint16_t port : ports) {
      targets.push_back({name, Network::address(owner.second), port});
    }
  }
  // Cyclone's discovery and data ports for the domain: 7400 + 250 d, and the next one.
  for (const int offset : {0, 1}) {
    targets.push_back(
      {"every participant", kDiscoveryGroup, static_cast<uint16_t>(7400 + 250 * kDomain + offset)});
  }
  std::set<uint16_t> captured_ports;
  for (const auto & datagram : captured) {
    captured_ports.insert(datagram.port);
  }
  for (const auto & target : targets) {
    std::cout << "target " << target.program << " " << target.address << ":" << target.port <<
      (captured_ports.count(target.port) ? " (seen in the capture)" : "") << "\n";
  }

  const char * per_kind_text = std::getenv("BASE_EXERCISE_GARBAGE_PER_KIND");
  const size_t per_kind = per_kind_text != nullptr ? std::strtoul(per_kind_text, nullptr, 10) :
    long_run() ? 3000 : 300;
  const auto storm_length = long_run() ? seconds(120) : seconds(12);
  std::vector<Mutation> table;
  for (const auto & m : mutations()) {
    if (kind_wanted(m.name)) {
      table.push_back(m);
    }
  }
  for (const auto & m : forgeries()) {
    if (std::getenv("BASE_EXERCISE_GARBAGE_KINDS") != nullptr && kind_wanted(m.name)) {
      table.push_back(m);
    }
  }
  ASSERT_FALSE(table.empty()) << "BASE_EXERCISE_GARBAGE_KINDS names no kind";
  const size_t total = per_kind * table.size();
  std::mt19937 rng(seed());
  std::cout << "seed " << seed() << " (BASE_EXERCISE_GARBAGE_SEED), " << captured.size() <<
    " captured datagrams, " << total << " mutants to " << targets.size() << " ports\n";

  DatagramSender sender(network.host(2), Network::address(2));
  // BASE_EXERCISE_GARBAGE_DUMP=FILE keeps every mutant with its time into the storm.
  const char * dump_path = std::getenv("BASE_EXERCISE_GARBAGE_DUMP");
  std::ofstream dump;
  if (dump_path != nullptr && *dump_path != '\0') {
    dump.open(dump_path);
  }
  std::vector<size_t> made(table.size(), 0);
  size_t refused = 0;
  const auto storm_start = Clock::now();
  for (size_t n = 0; n < total; ++n) {
    // Kinds in turn, so that every stretch of the storm holds every kind.
    const size_t kind = n % table.size();
    std::optional<Octets> mutant;
    for (int attempt = 0; attempt < 1000 && !mutant; ++attempt) {
      mutant = table[kind].apply(captured[rng() % captured.size()].payload, rng);
    }
    if (!mutant) {
      continue;
    }
    ++made[kind];
    if (dump) {
      dump << seconds_between(storm_start, Clock::now()) << " " << table[kind].name << " " <<
        to_hex(*mutant) << "\n";
    }
    for (const auto & target : targets) {
      if (!sender.send(target.address, target.port, *mutant)) {
        ++refused;
      }
    }
    std::this_thread::sleep_until(
      storm_start + std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(storm_length) * (static_cast<double>(n + 1) / total)));
  }
  const auto storm_end = Clock::now();
  for (size_t kind = 0; kind < table.size(); ++kind) {
    EXPECT_GT(made[kind], per_kind / 2) << "too few mutants of kind '" << table[kind].name <<
      "': the capture lacks what it damages";
    std::cout << "  " << table[kind].name << ": " << made[kind] << "\n";
  }
  EXPECT_LE(refused, total * targets.size() / 100) << "the kernel refused many datagrams";

  ASSERT_EQ(programs.ended(), "") << "a program ended under the garbage (seed " << seed() <<
    ")\n" << programs.outputs();

  // gyrowatch went on hearing the base on its own host throughout.
  const auto seen = readings(*programs.gyrowatch);
  Clock::time_point previous = storm_start;
  double longest_gap = 0;
  for (const auto & reading : seen) {
    if (reading.when > storm_start && reading.when < storm_end) {
      longest_gap = std::max(longest_gap, seconds_between(previous, reading.when));
      previous = reading.when;
    }
  }
  longest_gap = std::max(longest_gap, seconds_between(previous, storm_end));
  EXPECT_LT(longest_gap, 5.0) << "gyrowatch heard nothing for " << longest_gap << " s";

  // Commands went on crossing the link during the storm and after it.
  std::this_thread::sleep_for(seconds(5) + kFollowWithin);
  const auto missing = unfollowed(
    *programs.twirldrive, *programs.gyrowatch, storm_start, Clock::now() - kFollowWithin);
  EXPECT_TRUE(missing.empty()) << "commands gyrowatch did not follow during or after the "
    "garbage (seed " << seed() << "): " << describe(missing) << "\n" << programs.outputs();

  EXPECT_EQ(programs.ended(), "") << programs.outputs();
  EXPECT_EQ(programs.stop_with_sigint(), "");
}

}  // namespace
}  // namespace e2e
