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

// gyrowatch fed by peers that use the IMU's type name but send bytes that are no Imu: such
// samples must be refused without a record and without harm to the program, and be reported
// on standard error without flooding it. One publisher per kind of malformed sample, each
// followed by a well-formed sample from a good publisher, so that every kind is seen to have
// been dealt with before the next one starts.

#include <gtest/gtest.h>
#include <signal.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.hpp"
#include "support/dds_peer.hpp"
#include "support/domain_ids.hpp"
#include "support/programs.hpp"
#include "support/raw_payloads.hpp"
#include "support/wire_samples.hpp"

namespace e2e
{
namespace
{

constexpr milliseconds kWait(15000);

// How often each malformed sample is sent.
constexpr int kRepeats = 20;

// A yaw rate no case uses, sent until it shows up: the good publisher's path is open.
constexpr double kProbeRate = 12345.0;

// The well-formed sample that closes each case.
constexpr double kAllClear = 0.777;

// What the library writes to stderr when it drops a sample it cannot read.
constexpr char kMalformedReport[] = "malformed sample";

// A publisher of one case's bytes, a DDS writer of its own: the library counts refusals per
// publisher, so the cases are told apart.
struct HostilePublisher
{
  HostilePublisher(LoopbackPeer & peer, const RawImuCase & c)
  : type(*c.raw_type, kImuTypeName),
    // Deep enough that no sample of the burst leaves the writer before it is acknowledged.
    writer(peer, kImuTopic, type.descriptor(), PeerQos{true, false, kRepeats})
  {
  }

  ImpostorType type;
  Writer writer;
};

// The lines that belong to one case: from before its first sample up to the record of the
// well-formed sample that followed it.
struct CaseLines
{
  const RawImuCase * c;
  size_t first;
  size_t closing;
};

class HostilePeerTest : public ::testing::Test
{
protected:
  // Starts gyrowatch with its stderr read apart and plays every case against it.
  void play_cases(DomainId domain)
  {
    peer_.emplace(domain);
    auto options = program_options(domain);
    options.separate_stderr = true;
    gyro_.emplace(gyrowatch_path(), options);

    for (const auto & c : cases_) {
      // The publisher is announced before the good one made for this case. Discovery data
      // arrives in order, so once the good one's samples are logged, gyrowatch's reader knows
      // the hostile publisher too, and nothing that it sends is lost to a late match.
      hostile_.push_back(std::make_unique<HostilePublisher>(*peer_, c));
      Writer & hostile = hostile_.back()->writer;
      Writer good(*peer_, kImuTopic, imu_type());
      ASSERT_TRUE(open_path(good)) << c.label << ":\n" << gyro_->output();
      ASSERT_TRUE(hostile.wait_matched(kWait)) << c.label << ":\n" << gyro_->output();

      CaseLines lines{&c, gyro_->line_count(), 0};
      const int repeats = c.accepted_z ? 1 : kRepeats;
      for (int i = 0; i < repeats; ++i) {
        hostile.write_serialized(c.payload);
        std::this_thread::sleep_for(milliseconds(5));
      }
      // In gyrowatch's reader before the well-formed sample is written, so that its record
      // comes after whatever the case's samples make the program write.
      ASSERT_TRUE(hostile.wait_for_acks(kWait)) << c.label << ":\n" << gyro_->output();
      const Imu all_clear = imu_with_angular_z(kAllClear);
      good.write(&all_clear);
      const auto closing = wait_for_record(*gyro_, gyro_record(kAllClear), kWait, lines.first);
      ASSERT_TRUE(closing) << c.label << ": the well-formed sample after it was not logged:\n" <<
        gyro_->output();
      lines.closing = *closing;
      case_lines_.push_back(lines);
    }
  }

  bool open_path(Writer & good)
  {
    const Imu probe = imu_with_angular_z(kProbeRate);
    const size_t from = gyro_->line_count();
    const auto deadline = Clock::now() + kWait;
    while (Clock::now() < deadline && gyro_->running()) {
      good.write(&probe);
      if (wait_for_record(*gyro_, gyro_record(kProbeRate), milliseconds(200), from)) {
        return true;
      }
    }
    return false;
  }

  // The records gyrowatch must have written, in order: each accepted sample, then the
  // well-formed one after each case. Nothing of a refused sample.
  std::vector<std::string> expected_values() const
  {
    std::vector<std::string> values;
    for (const auto & c : cases_) {
      if (c.accepted_z) {
        values.push_back(fixed3(*c.accepted_z));
      }
      values.push_back(fixed3(kAllClear));
    }
    return values;
  }

  std::vector<std::string> logged_values() const
  {
    std::vector<std::string> values;
    for (const auto & v : gyro_values(*gyro_)) {
      if (v != fixed3(kProbeRate)) {
        values.push_back(v);
      }
    }
    return values;
  }

  // Lines on stderr that report a malformed sample, among the lines of one case.
  size_t malformed_reports(const CaseLines & lines) const
  {
    const auto all = gyro_->lines();
    size_t count = 0;
    for (size_t i = lines.first; i < lines.closing && i < all.size(); ++i) {
      if (all[i].stream == Stream::kStderr &&
        all[i].text.find(kMalformedReport) != std::string::npos)
      {
        ++count;
      }
    }
    return count;
  }

  const std::vector<RawImuCase> cases_ = hostile_imu_cases();
  // Torn down in reverse: the program first, then the writers, then the participant that holds
  // them.
  std::optional<LoopbackPeer> peer_;
  std::vector<std::unique_ptr<HostilePublisher>> hostile_;
  std::optional<ChildProcess> gyro_;
  std::vector<CaseLines> case_lines_;
};

TEST_F(HostilePeerTest, LogsOnlyWellFormedSamplesAndKeepsRunning)
{
  play_cases(kHostileRecords);
  if (HasFatalFailure()) {
    return;
  }
  // No record for a malformed sample, whatever value it would have made; one for the frame_id
  // of length 0, before the well-formed sample that followed it.
  if (E2E_BUNDLED_RCLCPP) {
    EXPECT_EQ(logged_values(), expected_values()) << gyro_->output();
  }

  ASSERT_TRUE(gyro_->running()) << gyro_->output();
  ASSERT_TRUE(gyro_->send_signal(SIGINT));
  const auto status = gyro_->wait_exit(kWait);
  ASSERT_TRUE(status.has_value()) << "still running after SIGINT:\n" << gyro_->output();
  EXPECT_TRUE(exited_cleanly(*status)) << describe_status(*status) << "\n" << gyro_->output();
  gyro_->wait_for_end_of_output(kWait);
  const std::string output = gyro_->output();
  for (const char * crash : {"terminate called", "Sanitizer", "runtime error:"}) {
    EXPECT_EQ(output.find(crash), std::string::npos) << crash << " in:\n" << output;
  }
  if (!E2E_BUNDLED_RCLCPP) {
    GTEST_SKIP() << "Humble hands malformed samples on as zero-filled messages (gyrowatch records "
      "0.000 for them): only that it lives on and stops cleanly is checked";
  }
}

// The library's log of refused samples: each kind of malformed sample is reported on stderr
// exactly once although it was sent kRepeats times, and a well-formed one not at all. The only
// check here that needs the library to report what it refuses; the others hold as well for one
// that drops malformed samples silently.
TEST_F(HostilePeerTest, ReportsEachMalformedKindOnceOnStderr)
{
  if (!E2E_BUNDLED_RCLCPP) {
    GTEST_SKIP() << "the report of refused samples is the bundled client library's own";
  }
  play_cases(kHostileReports);
  if (HasFatalFailure()) {
    return;
  }
  std::vector<std::string> reported;
  std::vector<std::string> expected;
  for (const auto & lines : case_lines_) {
    const std::string label = std::string(lines.c->label) + ": ";
    reported.push_back(label + std::to_string(malformed_reports(lines)));
    expected.push_back(label + (lines.c->accepted_z ? "0" : "1"));
  }
  EXPECT_EQ(reported, expected) <<
    "lines on stderr with \"" << kMalformedReport << "\" per case, each malformed one sent " <<
    kRepeats << " times; the output:\n" << gyro_->output();
}

}  // namespace
}  // namespace e2e
