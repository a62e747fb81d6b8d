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

// The programs when the processes around them fail: an IMU driver that crashes and comes back,
// a gyrowatch that is killed next to a running twirldrive, a publisher that sends faster than
// gyrowatch can take. A killed process says no goodbye on the wire; the others only learn of
// it when its 10 s lease runs out, so the tests watch past that moment.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.hpp"
#include "support/dds_peer.hpp"
#include "support/imu_stream.hpp"
#include "support/programs.hpp"
#include "support/wire_samples.hpp"

namespace e2e
{
namespace
{

// The domain this executable owns; ctest's lock on it keeps the other owner out meanwhile.
constexpr int kDomain = 80;
constexpr milliseconds kWait(15000);
// Cyclone's default participant lease, and a margin past it.
constexpr milliseconds kPastLease(11500);
// Each run of a restarted publisher numbers its messages from its run's multiple of this.
constexpr uint64_t kGeneration = 1000000;

ChildProcess::Options source_options(
  uint64_t first, uint64_t count, int rate, const std::string & history)
{
  ChildProcess::Options options;
  options.args = {std::to_string(kDomain), std::to_string(first), std::to_string(count),
    std::to_string(rate), history};
  return options;
}

// Lines of a program's output that are not a complete line it is known to write, or that
// are a warning or an error of its own.
std::vector<std::string> unexpected_lines(const ChildProcess & program)
{
  std::vector<std::string> result;
  for (const auto & line : program.lines()) {
    if (!E2E_BUNDLED_RCLCPP && is_humble_rosout_shutdown_note(line.text)) {
      continue;
    }
    if (!is_complete_known_line(line.text) || line.text.rfind("WARN", 0) == 0 ||
      line.text.rfind("ERROR", 0) == 0)
    {
      result.push_back(line.text);
    }
  }
  return result;
}

void expect_sigint_ends_it_cleanly(ChildProcess & program, milliseconds bound)
{
  ASSERT_TRUE(program.send_signal(SIGINT));
  const auto status = program.wait_exit(bound);
  ASSERT_TRUE(status.has_value()) << "still running " << bound.count() << " ms after SIGINT";
  EXPECT_TRUE(exited_cleanly(*status)) << describe_status(*status);
}

TEST(PeerFaultTest, RecordsResumeAfterEachCrashOfTheImuPublisher)
{
  constexpr int kRestarts = 5;
  ChildProcess gyro(gyrowatch_path(), program_options(kDomain));
  std::optional<Clock::time_point> first_kill;
  size_t from = 0;

  for (int g = 1; g <= kRestarts + 1; ++g) {
    const uint64_t first = g * kGeneration;
    ChildProcess source(IMU_SOURCE_PATH, source_options(first, 0, 500, "all"));
    ASSERT_TRUE(source.wait_for_text("matched", kWait)) << "run " << g << ":\n" << source.output();
    auto of_this_run = [first](const std::string & line) {
        const auto sequence = sequence_of_record(line);
        return sequence && *sequence >= first && *sequence < first + kGeneration;
      };
    const auto resumed = gyro.wait_for_line(of_this_run, kWait, from);
    ASSERT_TRUE(resumed.has_value()) << "no record from run " << g << " of the publisher; " <<
      "gyrowatch " << (gyro.running() ? "runs" : "has ended") << "\n" << source.output();
    // Killed in the middle of its stream, not at a quiet moment: more records of it first.
    std::optional<size_t> line = resumed;
    for (int i = 0; i < 20 && line; ++i) {
      line = gyro.wait_for_line(of_this_run, kWait, *line + 1);
    }
    ASSERT_TRUE(line.has_value()) << "run " << g << " stopped being recorded";
    from = *line + 1;
    if (g <= kRestarts) {
      ASSERT_TRUE(source.send_signal(SIGKILL));
      const auto status = source.wait_exit(kWait);
      ASSERT_TRUE(status && WIFSIGNALED(*status)) << source.output();
      if (!first_kill) {
        first_kill = Clock::now();
      }
      continue;
    }
    // The last run goes on while the crashed publishers' leases run out in gyrowatch.
    const auto leases_gone = *first_kill + kPastLease;
    std::this_thread::sleep_until(leases_gone);
    const auto after = gyro.wait_for_line(of_this_run, kWait, gyro.line_count());
    ASSERT_TRUE(after.has_value()) << "records stopped once the crashed publishers' leases ran out";
  }

  EXPECT_TRUE(gyro.running());
  expect_sigint_ends_it_cleanly(gyro, milliseconds(1000));
  gyro.wait_for_end_of_output(kWait);
  const auto unexpected = unexpected_lines(gyro);
  EXPECT_TRUE(unexpected.empty()) << "gyrowatch wrote, of its own:\n" << unexpected.front();
}

TEST(PeerFaultTest, TwirldriveKeepsItsBeatWhenGyrowatchIsKilled)
{
  LoopbackPeer peer(kDomain);
  RawReader cmd_vel(peer, kCmdVelTopic, twist_type());
  // gyrowatch first: the discovery look-up sees only the first sixteen endpoints of others.
  ChildProcess gyro(gyrowatch_path(), program_options(kDomain));
  ASSERT_TRUE(wait_for_remote_reader(peer, kImuTopic, kWait)) << gyro.output();
  ChildProcess twirl(twirldrive_path(), program_options(kDomain));
  // Two beats with both programs up, so that each has discovered the other.
  auto beat = twirl.wait_for_text("Published cmd_vel", kWait);
  ASSERT_TRUE(beat.has_value()) << twirl.output();
  beat = twirl.wait_for_text("Published cmd_vel", kWait, *beat + 1);
  ASSERT_TRUE(beat.has_value()) << twirl.output();

  ASSERT_TRUE(gyro.send_signal(SIGKILL));
  ASSERT_TRUE(gyro.wait_exit(kWait).has_value());
  const auto killed = Clock::now();
  const size_t samples_before = cmd_vel.samples().size();
  const size_t lines_before = twirl.line_count();
  std::this_thread::sleep_until(killed + kPastLease);

  std::vector<Clock::time_point> beats;
  const auto lines = twirl.lines();
  for (size_t i = lines_before; i < lines.size(); ++i) {
    if (lines[i].text.find("Published cmd_vel") != std::string::npos) {
      beats.push_back(lines[i].when);
    }
  }
  // Eleven and a half seconds hold eleven beats of a 1 s timer; gaps of 1.5 s allow for a
  // loaded machine but not for a missed beat.
  EXPECT_GE(beats.size(), 11U) << twirl.output();
  for (size_t i = 1; i < beats.size(); ++i) {
    EXPECT_LT(beats[i] - beats[i - 1], milliseconds(1500)) << "beat " << i << " after the kill";
  }
  if (!beats.empty()) {
    EXPECT_LT(beats.front() - killed, milliseconds(1500));
  }
  // Each beat's command goes out on /cmd_vel too; one may have been counted before the window.
  EXPECT_GE(cmd_vel.samples().size() - samples_before + 1, beats.size()) << "commands on /cmd_vel";

  expect_sigint_ends_it_cleanly(twirl, milliseconds(1000));
  twirl.wait_for_end_of_output(kWait);
  const auto unexpected = unexpected_lines(twirl);
  EXPECT_TRUE(unexpected.empty()) << "twirldrive wrote, of its own:\n" << unexpected.front();
}

TEST(PeerFaultTest, StaysResponsiveUnderAFloodFasterThanItTakes)
{
  ChildProcess gyro(gyrowatch_path(), program_options(kDomain));
  ChildProcess source(IMU_SOURCE_PATH, source_options(1, 0, 0, "all"));
  ASSERT_TRUE(source.wait_for_text("matched", kWait)) << source.output();
  ASSERT_TRUE(
    gyro.wait_for_line(
      [](const std::string & l) {
        return sequence_of_record(l).has_value();
      }, kWait))
    << gyro.output();
  std::this_thread::sleep_for(milliseconds(2000));

  // The flood must really outrun gyrowatch, or this tests nothing: its history overwrote some.
  uint64_t previous = 0;
  uint64_t overwritten = 0;
  for (const auto & line : gyro.lines()) {
    if (const auto sequence = sequence_of_record(line.text)) {
      overwritten += previous > 0 && *sequence > previous + 1 ? *sequence - previous - 1 : 0;
      previous = *sequence;
    }
  }
  ASSERT_GT(overwritten, 0U) << "the publisher did not send faster than gyrowatch takes";

  expect_sigint_ends_it_cleanly(gyro, milliseconds(1000));
  EXPECT_TRUE(source.running()) << "the publisher is to outlast it:\n" << source.output();
  gyro.wait_for_end_of_output(kWait);
  const auto unexpected = unexpected_lines(gyro);
  EXPECT_TRUE(unexpected.empty()) << "gyrowatch wrote:\n" << unexpected.front();
}

}  // namespace
}  // namespace e2e
