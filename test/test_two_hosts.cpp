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

// The programs on two hosts (network namespaces on one bridge, multicast discovery on that link
// only), over real Cyclone DDS: delivery across the link, with delay and jitter on it, and
// through partitions shorter and longer than the participant lease.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.hpp"
#include "support/host_programs.hpp"
#include "support/host_reader.hpp"
#include "support/netns.hpp"
#include "support/programs.hpp"

namespace e2e
{
namespace
{

using std::chrono::seconds;

constexpr milliseconds kDiscovery(30000);

// BASE_EXERCISE_LONG_NETWORK_TESTS=1 watches each phase for a minute instead of a few seconds.
bool long_run()
{
  const char * value = std::getenv("BASE_EXERCISE_LONG_NETWORK_TESTS");
  return value != nullptr && std::string(value) == "1";
}

seconds watch_for(seconds short_run)
{
  return long_run() ? seconds(60) : short_run;
}

#define SKIP_WITHOUT_NETNS(...) \
  do { \
    if (const auto reason = netns_unavailable({__VA_ARGS__})) { \
      GTEST_SKIP() << *reason; \
    } \
  } while (0)

// Every program still running, then ended by SIGINT on its own terms.
void expect_running_then_clean_exit(HostPrograms & programs)
{
  EXPECT_EQ(programs.ended(), "") << programs.outputs();
  EXPECT_EQ(programs.stop_with_sigint(), "");
}

struct DeliveryCase
{
  const char * name;
  Placement placement;
  int delay_ms;   // on host 0's link, each way; 0: a plain link
  int jitter_ms;
  int domain_id;
};

std::ostream & operator<<(std::ostream & out, const DeliveryCase & c)
{
  return out << c.name;
}

class Delivery : public ::testing::TestWithParam<DeliveryCase> {};

// Host 0 is the one with twirldrive; what crosses the link is /cmd_vel with the base on host 1,
// or /imu (50 Hz, reliable) with the base beside twirldrive.
const DeliveryCase kDeliveryCases[] = {
  {"CommandsCross", {0, 1, 1}, 0, 0, 7},
  {"ImuCrosses", {0, 0, 1}, 0, 0, 8},
  {"CommandsCrossDelayed", {0, 1, 1}, 80, 40, 9},
  {"ImuCrossesDelayed", {0, 0, 1}, 80, 40, 10},
};

TEST_P(Delivery, GyrowatchFollowsTwirldriveAcrossTheLink)
{
  const DeliveryCase & c = GetParam();
  if (c.delay_ms > 0) {
    SKIP_WITHOUT_NETNS("vde_switch", "wirefilter");
  } else {
    SKIP_WITHOUT_NETNS();
  }
  Network network(2);
  std::unique_ptr<LinkDelay> delay;
  if (c.delay_ms > 0) {
    delay = std::make_unique<LinkDelay>(network, 0, c.delay_ms, c.jitter_ms);
    // The delay must really be on the link, or this case would only repeat the plain one.
    const auto trips = udp_round_trips(network, 0, 1, 10);
    double shortest = 1e9;
    for (const auto & trip : trips) {
      ASSERT_TRUE(trip.has_value()) << "a datagram did not cross the delayed link\n" <<
        delay->logs();
      shortest = std::min(shortest, *trip);
    }
    EXPECT_GE(shortest, c.delay_ms - c.jitter_ms) << "the link is not delayed";
  }

  HostPrograms programs(network, c.placement, c.domain_id);
  const auto first = wait_until_following(
    *programs.twirldrive, *programs.gyrowatch, Clock::time_point(), kDiscovery);
  ASSERT_TRUE(first.has_value()) << "gyrowatch never showed one of twirldrive's commands; " <<
    programs.ended() << "\n" << programs.outputs();

  std::this_thread::sleep_for(watch_for(seconds(6)) + kFollowWithin);
  const auto missing = unfollowed(
    *programs.twirldrive, *programs.gyrowatch, *first, Clock::now() - kFollowWithin);
  EXPECT_TRUE(missing.empty()) << "commands gyrowatch did not follow: " << describe(missing) <<
    "\n" << programs.outputs();
  EXPECT_GE(commands(*programs.twirldrive).size(), 5u);
  expect_running_then_clean_exit(programs);
}

INSTANTIATE_TEST_SUITE_P(
  TwoHosts, Delivery, ::testing::ValuesIn(kDeliveryCases),
  [](const ::testing::TestParamInfo<DeliveryCase> & info) {return info.param.name;});

struct PartitionCase
{
  const char * name;
  seconds length;
  // Shorter than the lease: the endpoints stay matched and the writer's history is resent.
  bool within_lease;
  int domain_id;
};

std::ostream & operator<<(std::ostream & out, const PartitionCase & c)
{
  return out << c.name;
}

class PartitionOfTheLink : public ::testing::TestWithParam<PartitionCase> {};

// The participant lease is Cyclone's default, 10 s. twirldrive writes once a second, so what it
// writes during a partition within the lease fits in its keep-last-10 history.
const PartitionCase kPartitionCases[] = {
  {"ShorterThanLease", seconds(6), true, 11},
  {"LongerThanLease", seconds(16), false, 12},
};

constexpr seconds kCpuWindow(5);
constexpr double kMaxCpuShare = 0.5;

TEST_P(PartitionOfTheLink, DeliveryStopsQuietlyAndResumesAfterHealing)
{
  const PartitionCase & c = GetParam();
  SKIP_WITHOUT_NETNS("nft");
  Network network(2);
  HostPrograms programs(network, {0, 1, 1}, c.domain_id);
  // What crosses the link, sample by sample, seen beside the base.
  HostTwistReader crossed(network.host(1), static_cast<dds_domainid_t>(c.domain_id));

  const auto first = wait_until_following(
    *programs.twirldrive, *programs.gyrowatch, Clock::time_point(), kDiscovery);
  ASSERT_TRUE(first.has_value()) << programs.ended() << "\n" << programs.outputs();
  ASSERT_TRUE(crossed.wait_matched(kDiscovery));
  std::this_thread::sleep_for(seconds(2));

  const auto cut_at = Clock::now();
  Partition partition(network);
  std::this_thread::sleep_for(seconds(1));

  // No busy loop: while the peers cannot be reached, each program stays well below a core.
  const char * names[] = {"twirldrive", "simbase", "gyrowatch"};
  const auto all = programs.all();
  std::vector<double> before;
  for (auto * program : all) {
    before.push_back(cpu_seconds(program->pid()));
    // A quiet program may not have used one clock tick yet: only a failed read is negative.
    ASSERT_GE(before.back(), 0.0) << "no CPU time read for pid " << program->pid();
  }
  std::this_thread::sleep_for(kCpuWindow);
  for (size_t i = 0; i < all.size(); ++i) {
    const double share = (cpu_seconds(all[i]->pid()) - before[i]) / kCpuWindow.count();
    std::cout << names[i] << " used " << share * 100 << "% of a core during the partition\n";
    EXPECT_LT(share, kMaxCpuShare) << names[i] << " used " << share * 100 <<
      "% of a core during the partition";
  }
  const auto remaining = cut_at + c.length - Clock::now();
  if (remaining > Clock::duration::zero()) {
    std::this_thread::sleep_for(remaining);
  }
  const int32_t matched_at_end = crossed.matched_count();
  const auto healed_at = Clock::now();
  partition.heal();
  if (c.within_lease) {
    EXPECT_GT(matched_at_end, 0) << "the partition outlasted the lease it should be within";
  } else {
    EXPECT_EQ(matched_at_end, 0) << "the partition did not outlast the lease";
  }

  // During the partition: nothing crossed, and the base, held at its last command, went on
  // reporting to gyrowatch on its own host.
  const auto settled = cut_at + milliseconds(500);
  for (const auto & sample : crossed.samples()) {
    EXPECT_FALSE(sample.received > settled && sample.received < healed_at) <<
      "a command crossed the partition: " << sample.angular_z;
  }
  std::vector<std::string> held;
  for (const auto & reading : readings(*programs.gyrowatch)) {
    if (reading.when > settled + seconds(1) && reading.when < healed_at) {
      held.push_back(reading.value);
    }
  }
  EXPECT_GE(held.size(), 10u) << "gyrowatch stopped hearing the base on its own host";
  if (!held.empty()) {
    EXPECT_EQ(
      std::count(held.begin(), held.end(), held.front()),
      static_cast<std::ptrdiff_t>(held.size())) << "the base changed course while cut off";
  }

  std::vector<std::string> during;
  for (const auto & command : commands(*programs.twirldrive)) {
    if (command.when > settled && command.when + milliseconds(200) < healed_at) {
      during.push_back(command.value);
    }
  }
  ASSERT_GE(during.size(), static_cast<size_t>(c.length.count() - 2));

  const auto resumed = wait_until_following(
    *programs.twirldrive, *programs.gyrowatch, healed_at,
    c.within_lease ? kDiscovery : milliseconds(60000));
  ASSERT_TRUE(resumed.has_value()) << "delivery did not resume after healing; " <<
    programs.ended() << "\n" << programs.outputs();
  std::cout << "delivery resumed " << seconds_between(healed_at, *resumed) <<
    " s after healing\n";

  if (c.within_lease) {
    // Every command of the partition is still in the writer's history, and comes late, in order.
    // The resent history reaches each reader on its own heartbeat and acknowledgement exchange, so
    // the test's reader may get it after gyrowatch's side already follows again.
    const auto after_heal_of = [&]() {
        std::vector<std::string> values;
        for (const auto & sample : crossed.samples()) {
          if (sample.received >= healed_at) {
            values.push_back(fixed3(sample.angular_z));
          }
        }
        return values;
      };
    // The commands of the partition not found, in their order, among those seen after healing.
    const auto not_resent = [&](const std::vector<std::string> & after_heal) {
        std::vector<std::string> missing;
        auto cursor = after_heal.begin();
        for (const auto & value : during) {
          const auto found = std::find(cursor, after_heal.end(), value);
          if (found == after_heal.end()) {
            missing.push_back(value);
          } else {
            cursor = found;
          }
        }
        return missing;
      };
    const auto deadline = Clock::now() + kDiscovery;
    while (!not_resent(after_heal_of()).empty() && Clock::now() < deadline) {
      std::this_thread::sleep_for(milliseconds(100));
    }
    std::cout << "the partition's commands crossed " << seconds_between(healed_at, Clock::now()) <<
      " s after healing\n";
    const auto after_heal = after_heal_of();
    EXPECT_TRUE(not_resent(after_heal).empty()) << "commands of the partition not resent: " <<
      describe(not_resent(after_heal)) << "; partition: " << describe(during) <<
      ", after healing: " << describe(after_heal);
  } else {
    // The reader was unmatched: what was written meanwhile is not replayed to it.
    std::vector<std::string> stale;
    const auto fresh_within = milliseconds(2000);
    const auto written = commands(*programs.twirldrive);
    for (const auto & sample : crossed.samples()) {
      if (sample.received < healed_at) {
        continue;
      }
      const std::string value = fixed3(sample.angular_z);
      // A sample is fresh when twirldrive wrote a command with its value shortly before.
      const bool fresh = std::any_of(
        written.begin(), written.end(), [&](const Stamped & command) {
          // The two are stamped on different threads, so a little either way.
          return command.value == value &&
          command.when <= sample.received + milliseconds(1000) &&
          command.when + fresh_within >= sample.received;
        });
      if (!fresh) {
        stale.push_back(value);
      }
    }
    EXPECT_TRUE(stale.empty()) << "commands replayed after healing: " << describe(stale) <<
      "; partition: " << describe(during);
  }

  std::this_thread::sleep_for(watch_for(seconds(5)) + kFollowWithin);
  const auto missing = unfollowed(
    *programs.twirldrive, *programs.gyrowatch, *resumed, Clock::now() - kFollowWithin);
  EXPECT_TRUE(missing.empty()) << "after healing, commands gyrowatch did not follow: " <<
    describe(missing) << "\n" << programs.outputs();
  expect_running_then_clean_exit(programs);
}

INSTANTIATE_TEST_SUITE_P(
  TwoHosts, PartitionOfTheLink, ::testing::ValuesIn(kPartitionCases),
  [](const ::testing::TestParamInfo<PartitionCase> & info) {return info.param.name;});

}  // namespace
}  // namespace e2e
