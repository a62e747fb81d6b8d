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

// The instruments before the measurements: the process fixture and the DDS peers are checked
// against each other and against bytes recorded from ROS 2 Humble, without the programs. A
// failure here means the end-to-end results cannot be trusted.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/dds_peer.hpp"
#include "support/domain_ids.hpp"
#include "support/humble_payloads.hpp"
#include "support/raw_payloads.hpp"
#include "support/wire_samples.hpp"

namespace e2e
{
namespace
{

constexpr milliseconds kWait(10000);

// Bit `signum` of the SigIgn mask a process reports about itself.
bool ignores(const ChildProcess & process, int signum)
{
  for (const auto & line : process.lines()) {
    if (line.text.rfind("SigIgn:", 0) == 0) {
      const unsigned long long mask = std::stoull(line.text.substr(7), nullptr, 16);  // NOLINT
      return (mask >> (signum - 1)) & 1u;
    }
  }
  ADD_FAILURE() << "no SigIgn line in:\n" << process.output();
  return false;
}

TEST(ChildProcessTest, CapturesBothStreamsAndSetsTheSigintDisposition)
{
  for (const bool ignore_sigint : {false, true}) {
    ChildProcess::Options options;
    options.args = {"-c", "echo to-stdout; echo to-stderr >&2; grep SigIgn /proc/self/status"};
    options.ignore_sigint = ignore_sigint;
    ChildProcess child("/bin/sh", options);
    const auto status = child.wait_exit(kWait);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(exited_cleanly(*status)) << describe_status(*status);
    // The pipe can still hold the last lines when the child has already been reaped.
    ASSERT_TRUE(child.wait_for_text("SigIgn:", kWait)) << child.output();
    EXPECT_TRUE(child.wait_for_text("to-stdout", kWait));
    EXPECT_TRUE(child.wait_for_text("to-stderr", kWait));
    // Whatever the test itself inherited, the child gets exactly what was asked for.
    EXPECT_EQ(ignores(child, SIGINT), ignore_sigint);
  }
}

TEST(ChildProcessTest, TellsTheStreamsApartWhenAsked)
{
  ChildProcess::Options options;
  options.args = {"-c", "echo out-1; echo err-1 >&2; echo out-2; printf err-tail >&2"};
  options.separate_stderr = true;
  ChildProcess child("/bin/sh", options);
  const auto status = child.wait_exit(kWait);
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(child.wait_for_end_of_output(kWait));
  std::vector<std::string> out;
  std::vector<std::string> err;
  for (const auto & line : child.lines()) {
    ASSERT_NE(line.stream, Stream::kMerged) << line.text;
    (line.stream == Stream::kStdout ? out : err).push_back(line.text);
  }
  EXPECT_EQ(out, (std::vector<std::string>{"out-1", "out-2"}));
  // A last line without its newline is kept.
  EXPECT_EQ(err, (std::vector<std::string>{"err-1", "err-tail"}));
}

TEST(ChildProcessTest, DestructorKillsAndReapsAChildThatIgnoresSignals)
{
  pid_t pid;
  {
    ChildProcess::Options options;
    options.args = {"-c", "trap '' INT TERM; echo ready; while :; do sleep 0.1; done"};
    ChildProcess child("/bin/sh", options);
    pid = child.pid();
    ASSERT_TRUE(child.wait_for_text("ready", kWait));
    EXPECT_TRUE(child.send_signal(SIGTERM));
    EXPECT_FALSE(child.wait_exit(milliseconds(300)).has_value());
  }
  // Reaped, not just killed: the pid no longer names even a zombie child of ours.
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST(ChildProcessTest, ReportsDeathBySignal)
{
  ChildProcess::Options options;
  options.args = {"-c", "echo ready; exec sleep 60"};
  ChildProcess child("/bin/sh", options);
  ASSERT_TRUE(child.wait_for_text("ready", kWait));
  ASSERT_TRUE(child.send_signal(SIGKILL));
  const auto status = child.wait_exit(kWait);
  ASSERT_TRUE(status.has_value());
  EXPECT_FALSE(exited_cleanly(*status));
  EXPECT_EQ(describe_status(*status), "killed by signal 9 (Killed)");
}

TEST(PeerWireTest, TwistTypeWritesHumbleBytes)
{
  LoopbackPeer peer(kHarnessTwist);
  RawReader reader(peer, kCmdVelTopic, twist_type());
  Writer writer(peer, kCmdVelTopic, twist_type());
  ASSERT_TRUE(writer.wait_matched(kWait));

  Twist zero{};
  Twist turn{};
  turn.angular.z = 0.537;
  Twist all{{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}};
  writer.write(&zero);
  writer.write(&turn);
  writer.write(&all);
  ASSERT_TRUE(reader.wait_for_samples(3, kWait));
  const auto & samples = reader.samples();
  EXPECT_EQ(to_hex(samples[0].payload), humble::kTwistDefault);
  EXPECT_EQ(to_hex(samples[1].payload), humble::kTwistAngularZ0537);
  EXPECT_EQ(to_hex(samples[2].payload), humble::kTwist123456);

  // The hand-built expectation used against twirldrive agrees with the recording too.
  EXPECT_EQ(to_hex(twist_with_angular_z(0.537)), humble::kTwistAngularZ0537);
  EXPECT_EQ(angular_z_of(from_hex(humble::kTwistAngularZ0537)), 0.537);
}

TEST(PeerWireTest, ImuTypeWritesHumbleBytesAndRawBytesGoOutUnchanged)
{
  LoopbackPeer peer(kHarnessImu);
  RawReader reader(peer, kImuTopic, imu_type());
  Writer writer(peer, kImuTopic, imu_type());
  ASSERT_TRUE(writer.wait_matched(kWait));

  const Imu link = imu_link_sample();
  const Imu plain = imu_with_angular_z(0.0);
  writer.write(&link);
  writer.write(&plain);
  writer.write_serialized(from_hex(humble::kImuImuLink));
  ASSERT_TRUE(reader.wait_for_samples(3, kWait));
  const auto & samples = reader.samples();
  EXPECT_EQ(to_hex(samples[0].payload), humble::kImuImuLink);
  EXPECT_EQ(to_hex(samples[1].payload), humble::kImuDefault);
  EXPECT_EQ(to_hex(samples[2].payload), humble::kImuImuLink);
}

TEST(PeerWireTest, HandBuiltImuBytesAgreeWithHumble)
{
  EXPECT_EQ(to_hex(imu_payload(1, std::string(1, '\0'), 0.0)), humble::kImuDefault);
  // The length field sits where the recording has "imu_link" counted: 9 bytes with its NUL.
  const Bytes link = from_hex(humble::kImuImuLink);
  EXPECT_EQ(
    to_hex(Bytes(link.begin() + kFrameIdLengthOffset, link.begin() + kFrameIdLengthOffset + 4)),
    "09000000");
  EXPECT_EQ(to_hex(with_frame_id_length(link, 9)), humble::kImuImuLink);
}

TEST(PeerWireTest, HostileImuPayloadsGoOutByteForByte)
{
  LoopbackPeer peer(kHarnessRawPayloads);
  for (const auto & c : hostile_imu_cases()) {
    SCOPED_TRACE(c.label);
    ASSERT_EQ(c.raw_type->m_size + 4u, c.payload.size()) << "the carrier type does not fit";
    const ImpostorType type(*c.raw_type, kImuTypeName);
    // A topic per case: announced without type information, the cases' types would all match
    // one another by name on one topic.
    const std::string topic = std::string("e2e_raw_") + c.label;
    RawReader reader(peer, topic, type.descriptor());
    Writer writer(peer, topic, type.descriptor());
    ASSERT_TRUE(writer.wait_matched(kWait));
    writer.write_serialized(c.payload);
    ASSERT_TRUE(reader.wait_for_samples(1, kWait));
    EXPECT_EQ(to_hex(reader.samples()[0].payload), to_hex(c.payload));
  }
}

}  // namespace
}  // namespace e2e
