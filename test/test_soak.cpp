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

// gyrowatch under a long stream from a reliable keep-all publisher: every message is recorded
// or overwritten in its keep-last-10 history, nothing else; it keeps the threads and
// descriptors it had after warming up; and at the end it still stops at once on SIGINT.
// SOAK_MESSAGES sets the length (`make soak` sends a million).

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/dds_peer.hpp"
#include "support/imu_stream.hpp"
#include "support/process_probe.hpp"
#include "support/programs.hpp"

namespace e2e
{
namespace
{

// The domain this executable owns; ctest's lock on it keeps the other owner out meanwhile.
constexpr int kDomain = 79;
constexpr milliseconds kWait(15000);
// Generous: a whole block's records on a loaded two-core machine.
constexpr milliseconds kBlockWait(120000);
constexpr uint64_t kDefaultMessages = 200000;
// Messages sent flat out between two quiet points.
constexpr uint64_t kBlock = 10000;
// gyrowatch's history: a message is overwritten only once this many newer ones have arrived.
constexpr uint64_t kDepth = 10;

uint64_t soak_messages()
{
  const char * text = std::getenv("SOAK_MESSAGES");
  if (text == nullptr || *text == '\0') {
    return kDefaultMessages;
  }
  char * end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);  // NOLINT(runtime/int)
  return *end == '\0' ? static_cast<uint64_t>(value) : 0;
}

// Everything gyrowatch wrote, read once, line by line.
struct Tally
{
  uint64_t first = 0;          // messages first..last are the soak
  uint64_t last = 0;
  uint64_t previous = 0;       // last message recorded
  uint64_t recorded = 0;
  uint64_t overwritten = 0;    // gaps in the recorded numbers
  uint64_t largest_gap = 0;
  std::deque<uint64_t> tail;   // the last kDepth messages recorded
  std::vector<std::string> wrong;  // lines that are no complete record, or out of order

  // Returns the message number of a record of the soak, if the line is one.
  std::optional<uint64_t> read(const std::string & line)
  {
    if (!is_complete_known_line(line) || line.rfind("WARN", 0) == 0 ||
      line.rfind("ERROR", 0) == 0)
    {
      wrong.push_back(line);
      return std::nullopt;
    }
    const auto sequence = sequence_of_record(line);
    if (!sequence || *sequence < first) {
      return std::nullopt;  // the records that opened the path
    }
    if (*sequence > last || *sequence <= previous) {
      wrong.push_back(line + "   <- after message " + std::to_string(previous));
      return std::nullopt;
    }
    const uint64_t gap = *sequence - (previous < first ? first : previous + 1);
    overwritten += gap;
    largest_gap = gap > largest_gap ? gap : largest_gap;
    previous = *sequence;
    ++recorded;
    tail.push_back(*sequence);
    if (tail.size() > kDepth) {
      tail.pop_front();
    }
    return sequence;
  }
};

TEST(SoakTest, RecordsOrAccountsForEveryMessageAndKeepsItsResources)
{
  const uint64_t total = soak_messages();
  ASSERT_GT(total, 0U) << "SOAK_MESSAGES must be a positive whole number";

  LoopbackPeer peer(kDomain);
  ImuStream stream(peer, true);
  ChildProcess gyro(gyrowatch_path(), program_options(kDomain));
  ASSERT_TRUE(stream.wait_matched(kWait)) << gyro.output();

  // Until gyrowatch also knows the writer, a message may go nowhere: numbered messages are sent
  // one at a time until one is recorded, and the soak starts after it.
  uint64_t sequence = 1;
  size_t from = 0;
  bool open = false;
  for (; !open && sequence < 1000 && gyro.running(); ++sequence) {
    stream.send(sequence);
    const auto line = wait_for_record(
      gyro, "IMU angular velocity z = " + std::to_string(sequence) + ".000 rad/s",
      milliseconds(200), from);
    if (line) {
      open = true;
      from = *line + 1;
    }
  }
  ASSERT_TRUE(open) << gyro.output();

  Tally tally;
  tally.first = sequence;
  tally.last = sequence + total - 1;
  const pid_t pid = gyro.pid();
  std::optional<size_t> threads;
  std::optional<size_t> descriptors;
  std::string descriptors_after_warm_up;
  bool resources_changed = false;

  for (uint64_t block_start = tally.first; block_start <= tally.last; block_start += kBlock) {
    const uint64_t block_end = std::min(block_start + kBlock - 1, tally.last);
    for (uint64_t s = block_start; s <= block_end; ++s) {
      stream.send(s);
    }
    // A quiet point: nothing more is sent until the block's last message is recorded, so its
    // last ten can never be overwritten and must all be there.
    const auto line = gyro.wait_for_line(
      [&tally, block_end](const std::string & text) {return tally.read(text) == block_end;},
      kBlockWait, from);
    ASSERT_TRUE(line.has_value()) << "message " << block_end << " was never recorded; " <<
      tally.recorded << " recorded, the last was " << tally.previous << "; gyrowatch " <<
      (gyro.running() ? "runs" : "has ended");
    from = *line + 1;
    const uint64_t tail_first = block_end + 1 - std::min(kDepth, block_end + 1 - block_start);
    std::vector<uint64_t> expected_tail;
    for (uint64_t s = tail_first; s <= block_end; ++s) {
      expected_tail.push_back(s);
    }
    const size_t kept = std::min(tally.tail.size(), expected_tail.size());
    const std::vector<uint64_t> tail(
      tally.tail.end() - static_cast<std::ptrdiff_t>(kept), tally.tail.end());
    ASSERT_EQ(tail, expected_tail) <<
      "a message with fewer than ten newer ones was lost: keep-last-10 cannot drop it";

    if (!threads) {
      // The first block is the warm-up: whatever the program sets up on first use is there now.
      threads = thread_count(pid);
      descriptors = descriptor_count(pid);
      descriptors_after_warm_up = descriptor_list(pid);
    } else if (!resources_changed) {
      const size_t threads_now = thread_count(pid);
      const size_t descriptors_now = descriptor_count(pid);
      resources_changed = threads_now != *threads || descriptors_now != *descriptors;
      EXPECT_EQ(threads_now, *threads) << "threads after message " << block_end;
      EXPECT_EQ(descriptors_now, *descriptors) << "descriptors after message " << block_end <<
        "\nafter warm-up:\n" << descriptors_after_warm_up << "now:\n" << descriptor_list(pid);
    }
  }

  EXPECT_TRUE(tally.wrong.empty()) << tally.wrong.size() << " lines out of place, the first:\n" <<
    tally.wrong.front();
  EXPECT_EQ(tally.previous, tally.last) << "the last message is always recorded";
  EXPECT_EQ(tally.recorded + tally.overwritten, total);
  std::cout << total << " messages: " << tally.recorded << " recorded, " << tally.overwritten <<
    " overwritten in the history (largest run " << tally.largest_gap << "); " <<
    threads.value_or(0) << " threads, " << descriptors.value_or(0) << " descriptors" << std::endl;
  RecordProperty("messages", std::to_string(total));
  RecordProperty("recorded", std::to_string(tally.recorded));
  RecordProperty("overwritten", std::to_string(tally.overwritten));

  const auto signalled = Clock::now();
  ASSERT_TRUE(gyro.send_signal(SIGINT));
  const auto status = gyro.wait_exit(milliseconds(1000));
  ASSERT_TRUE(status.has_value()) << "SIGINT did not end it within a second";
  EXPECT_TRUE(exited_cleanly(*status)) << describe_status(*status);
  std::cout << "SIGINT ended it in " <<
    std::chrono::duration_cast<milliseconds>(Clock::now() - signalled).count() << " ms" <<
    std::endl;
}

}  // namespace
}  // namespace e2e
