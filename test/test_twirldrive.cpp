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

// twirldrive as a ROS 2 peer sees it: what arrives on rt/cmd_vel, byte for byte, when, under
// which names, and how it relates to what the program logs.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.hpp"
#include "support/dds_peer.hpp"
#include "support/domain_ids.hpp"
#include "support/cases.hpp"
#include "support/programs.hpp"
#include "support/wire_samples.hpp"

namespace e2e
{
namespace
{

constexpr milliseconds kWait(15000);

double seconds_between(Clock::time_point from, Clock::time_point to)
{
  return std::chrono::duration<double>(to - from).count();
}

std::vector<double> angular_z_values(RawReader & reader)
{
  std::vector<double> values;
  for (const auto & sample : reader.samples()) {
    values.push_back(angular_z_of(sample.payload));
  }
  return values;
}

// Where the values seen on the wire sit, as one unbroken run, in the logged values.
std::optional<size_t> find_run(
  const std::vector<std::string> & logged, const std::vector<double> & sent)
{
  for (size_t start = 0; start + sent.size() <= logged.size(); ++start) {
    bool all = true;
    for (size_t i = 0; i < sent.size() && all; ++i) {
      all = logged[start + i] == fixed3(sent[i]);
    }
    if (all) {
      return start;
    }
  }
  return std::nullopt;
}

// Waits until the records show the values sent as a run. A record may be read from the pipe a
// little after its message arrived, and the last value sent may also be an earlier record's.
std::optional<size_t> run_in_records(ChildProcess & twirl, const std::vector<double> & sent)
{
  if (sent.empty()) {
    return std::nullopt;
  }
  const auto deadline = std::chrono::steady_clock::now() + kWait;
  while (true) {
    const auto run = find_run(twirl_values(twirl), sent);
    if (run.has_value() || std::chrono::steady_clock::now() >= deadline) {
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string describe(const std::vector<double> & values)
{
  std::string text;
  for (const double v : values) {
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.17g ", v);
    text += buffer;
  }
  return text;
}

// What the program computes from one draw of the generator.
double turn_rate_of_draw(int draw)
{
  return 2.0 * (static_cast<double>(draw) / 2147483647.0) - 1.0;
}

TEST(TwirldriveTest, PublishesTheLoggedTurnRateOnceASecond)
{
  LoopbackPeer peer(kTwirlPublishes);
  RawReader reader(peer, kCmdVelTopic, twist_type());
  ChildProcess twirl(twirldrive_path(), program_options(kTwirlPublishes));

  ASSERT_TRUE(reader.wait_for_samples(4, kWait)) << twirl.output();
  const std::vector<ReceivedSample> samples = reader.samples();
  const std::vector<double> sent = angular_z_values(reader);
  for (size_t i = 0; i < samples.size(); ++i) {
    // Five zero fields and angular.z, in Humble's layout: nothing else may differ.
    EXPECT_EQ(to_hex(samples[i].payload), to_hex(twist_with_angular_z(sent[i])));
    EXPECT_GE(sent[i], -1.0);
    EXPECT_LE(sent[i], 1.0);
  }

  const auto start = run_in_records(twirl, sent);
  ASSERT_TRUE(start.has_value()) << "sent " << describe(sent) << "\nlogged:\n" << twirl.output();
  for (const auto & record : records(twirl)) {
    if (record.message.rfind("Published", 0) == 0) {
      EXPECT_EQ(record.severity, "INFO");
      EXPECT_EQ(record.logger, "twirldrive");
    }
  }

  // The timer is made after the process starts, so the first record cannot come sooner than a
  // period after it; the upper bound only says "not stuck".
  const auto first = twirl.wait_for_text("Published cmd_vel angular z = ", kWait);
  ASSERT_TRUE(first.has_value());
  const double first_after = seconds_between(twirl.started(), twirl.lines()[*first].when);
  EXPECT_GE(first_after, 0.9);
  EXPECT_LE(first_after, 5.0);

  // The writer's own timestamps show the period without the test's scheduling in the way.
  for (size_t i = 1; i < samples.size(); ++i) {
    const double gap = static_cast<double>(
      samples[i].source_timestamp - samples[i - 1].source_timestamp) / 1e9;
    EXPECT_GT(gap, 0.5) << "between messages " << i - 1 << " and " << i;
    EXPECT_LT(gap, 1.5) << "between messages " << i - 1 << " and " << i;
  }
}

TEST(TwirldriveTest, AnnouncesTheRos2WireContract)
{
  LoopbackPeer peer(kTwirlWireContract);
  ChildProcess twirl(twirldrive_path(), program_options(kTwirlWireContract));

  const auto writer = wait_for_remote_writer(peer, kCmdVelTopic, kWait);
  ASSERT_TRUE(writer.has_value()) << twirl.output();
  EXPECT_EQ(writer->type, "geometry_msgs::msg::dds_::Twist_");

  const dds_qos_t * qos = writer->qos.get();
  expect_default_ros_qos(qos);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  dds_reliability_kind_t reliability;
  dds_duration_t max_blocking;
  ASSERT_TRUE(dds_qget_reliability(qos, &reliability, &max_blocking));
  EXPECT_EQ(max_blocking, DDS_INFINITY);
  dds_duration_t deadline;
  if (dds_qget_deadline(qos, &deadline)) {
    EXPECT_EQ(deadline, DDS_INFINITY);
  }
  dds_duration_t lifespan;
  if (dds_qget_lifespan(qos, &lifespan)) {
    EXPECT_EQ(lifespan, DDS_INFINITY);
  }
  dds_liveliness_kind_t liveliness;
  dds_duration_t lease;
  if (dds_qget_liveliness(qos, &liveliness, &lease)) {
    EXPECT_EQ(liveliness, DDS_LIVELINESS_AUTOMATIC);
  }
  uint32_t representations = 0;
  dds_data_representation_id_t * ids = nullptr;
  if (dds_qget_data_representation(qos, &representations, &ids) && representations > 0) {
    // A writer writes its first representation; ROS 2 readers take classic CDR only.
    EXPECT_EQ(ids[0], DDS_DATA_REPRESENTATION_XCDR1);
  }
  dds_free(ids);

  const auto user_data = wait_for_participant_user_data(peer, writer->participant, kWait);
  ASSERT_TRUE(user_data.has_value());
  EXPECT_EQ(std::string(user_data->begin(), user_data->end()), "enclave=/;");
}

TEST(TwirldriveTest, DefaultRecordFormatIsRcutils)
{
  ChildProcess twirl(
    twirldrive_path(), program_options(kTwirlDefaultFormat, {}, /*plain_records=*/ false));
  const auto line = twirl.wait_for_text("Published cmd_vel", kWait);
  ASSERT_TRUE(line.has_value()) << twirl.output();
  const std::string text = twirl.lines()[*line].text;

  // No colour on a pipe, a ten-digit second count and nine digits of nanoseconds.
  static const std::regex shape(
    R"(\[INFO\] \[([0-9]{10,})\.[0-9]{9}\] \[twirldrive\]: )"
    R"(Published cmd_vel angular z = -?[01]\.[0-9]{3} rad/s)");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(text, match, shape)) << text;
  const long long logged = std::stoll(match[1].str());  // NOLINT(runtime/int)
  const long long now = static_cast<long long>(std::time(nullptr));  // NOLINT(runtime/int)
  EXPECT_LE(std::llabs(now - logged), 300) << "the stamp is wall-clock time";
}

// Starts twirldrive with its C library's clock and generator scripted; empty if this build
// cannot preload (a sanitizer build whose runtime was not found).
std::optional<std::string> scripted_preload()
{
  const std::string runtime = E2E_SANITIZER_RUNTIME;
  if (E2E_SANITIZED && runtime.empty()) {
    return std::nullopt;
  }
  // A sanitizer runtime refuses to run unless it is the first library loaded.
  return runtime.empty() ? std::string(SCRIPTED_LIBC_PATH) :
         runtime + ":" + SCRIPTED_LIBC_PATH;
}

TEST(TwirldriveTest, DrawsMapOntoTheClosedInterval)
{
  const auto preload = scripted_preload();
  if (!preload) {
    GTEST_SKIP() << "sanitizer build without a known sanitizer runtime to preload first; "
      "configure with -DE2E_SANITIZER_RUNTIME=<path of libasan.so>";
  }
  // The extremes of the generator, and the two draws either side of the midpoint.
  const std::vector<int> draws = {0, 2147483647, 1073741823, 1073741824};
  std::vector<double> expected;
  for (const int draw : draws) {
    expected.push_back(turn_rate_of_draw(draw));
  }
  ASSERT_EQ(expected[0], -1.0);
  ASSERT_EQ(expected[1], 1.0);
  ASSERT_EQ(fixed3(expected[2]), "-0.000");
  ASSERT_EQ(fixed3(expected[3]), "0.000");

  LoopbackPeer peer(kTwirlScriptedDraws);
  RawReader reader(peer, kCmdVelTopic, twist_type());
  auto options = program_options(kTwirlScriptedDraws);
  options.env["LD_PRELOAD"] = *preload;
  options.env["SCRIPTED_TIME"] = "1700000000";
  options.env["SCRIPTED_RAND"] = "0,2147483647,1073741823,1073741824";
  ChildProcess twirl(twirldrive_path(), options);

  ASSERT_TRUE(reader.wait_for_samples(5, kWait)) << twirl.output();
  const std::vector<double> sent = angular_z_values(reader);
  ASSERT_TRUE(run_in_records(twirl, sent).has_value()) << twirl.output();

  const std::vector<std::string> logged = twirl_values(twirl);
  ASSERT_GE(logged.size(), draws.size());
  for (size_t i = 0; i < draws.size(); ++i) {
    EXPECT_EQ(logged[i], fixed3(expected[i])) << "draw " << draws[i];
  }
  // The script repeats, so the samples seen are the expected values from some point on,
  // bit for bit.
  size_t phase = 0;
  while (phase < expected.size() && expected[phase] != sent[0]) {
    ++phase;
  }
  ASSERT_LT(phase, expected.size()) << describe(sent);
  for (size_t i = 0; i < sent.size(); ++i) {
    const double want = expected[(phase + i) % expected.size()];
    EXPECT_EQ(sent[i], want) << describe(sent);
    EXPECT_EQ(to_hex(reader.samples()[i].payload), to_hex(twist_with_angular_z(want)));
  }
}

TEST(TwirldriveTest, SeedsTheGeneratorWithTheStartSecond)
{
  const auto preload = scripted_preload();
  if (!preload) {
    GTEST_SKIP() << "sanitizer build without a known sanitizer runtime to preload first; "
      "configure with -DE2E_SANITIZER_RUNTIME=<path of libasan.so>";
  }
  // Past 2106, so that only the low 32 bits of the seconds reach the seed.
  const int64_t start_second = (int64_t{1} << 32) + 1700000000;
  srand(static_cast<unsigned int>(start_second));
  std::vector<double> expected;
  for (int i = 0; i < 60; ++i) {
    // The very generator the program draws from, so the same seed gives the same draws.
    expected.push_back(turn_rate_of_draw(rand()));  // NOLINT(runtime/threadsafe_fn)
  }

  LoopbackPeer peer(kTwirlSeed);
  RawReader reader(peer, kCmdVelTopic, twist_type());
  auto options = program_options(kTwirlSeed);
  options.env["LD_PRELOAD"] = *preload;
  options.env["SCRIPTED_TIME"] = std::to_string(start_second);
  ChildProcess twirl(twirldrive_path(), options);

  ASSERT_TRUE(reader.wait_for_samples(3, kWait)) << twirl.output();
  const std::vector<double> sent = angular_z_values(reader);
  ASSERT_TRUE(run_in_records(twirl, sent).has_value()) << twirl.output();
  const std::vector<std::string> logged = twirl_values(twirl);
  ASSERT_LE(logged.size(), expected.size());
  for (size_t i = 0; i < logged.size(); ++i) {
    EXPECT_EQ(logged[i], fixed3(expected[i])) << "draw " << i;
  }
  const auto start = find_run(logged, sent);
  ASSERT_TRUE(start.has_value());
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i], expected[*start + i]) << describe(sent);
  }
}

class TwirldriveNamingTest : public ::testing::TestWithParam<NamingCase> {};

TEST_P(TwirldriveNamingTest, PublishesUnderTheResolvedNames)
{
  const NamingCase & c = GetParam();
  LoopbackPeer peer(c.domain);
  RawReader reader(peer, c.topic, twist_type());
  std::optional<RawReader> stray;
  if (c.stray_topic != nullptr) {
    stray.emplace(peer, c.stray_topic, twist_type());
  }
  ChildProcess twirl(twirldrive_path(), program_options(c.domain, c.args));

  ASSERT_TRUE(reader.wait_for_samples(2, kWait)) << twirl.output();
  const auto line = twirl.wait_for_text("Published cmd_vel angular z = ", kWait);
  ASSERT_TRUE(line.has_value()) << twirl.output();
  const auto record = parse_record(twirl.lines()[*line].text);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->logger, c.logger);
  if (stray) {
    // Discovery of the program's endpoints is long over once two messages have come.
    EXPECT_EQ(stray->total_matched(), 0u) << "a writer appeared on " << c.stray_topic;
    EXPECT_TRUE(stray->samples().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
  Twirldrive, TwirldriveNamingTest,
  ::testing::Values(
    // The topic is absolute, so a namespace leaves it alone but names the logger.
    NamingCase{"Namespace", kTwirlNamespace, {"--ros-args", "-r", "__ns:=/robot"},
      "rt/cmd_vel", "rt/robot/cmd_vel", "robot.twirldrive"},
    NamingCase{"TopicRemap", kTwirlRemap, {"--ros-args", "-r", "/cmd_vel:=/turn"},
      "rt/turn", "rt/cmd_vel", "twirldrive"},
    NamingCase{"NodeName", kTwirlNodeName, {"--ros-args", "-r", "__node:=spinner"},
      "rt/cmd_vel", nullptr, "spinner"}),
  case_label<NamingCase>);

class TwirldriveLogLevelTest : public ::testing::TestWithParam<LogLevelCase> {};

TEST_P(TwirldriveLogLevelTest, SilencesRecordsButKeepsPublishing)
{
  const LogLevelCase & c = GetParam();
  LoopbackPeer peer(c.domain);
  RawReader reader(peer, kCmdVelTopic, twist_type());
  ChildProcess twirl(twirldrive_path(), program_options(c.domain, c.args));

  ASSERT_TRUE(reader.wait_for_samples(3, kWait)) << twirl.output();
  EXPECT_TRUE(twirl.running());
  EXPECT_TRUE(twirl_values(twirl).empty()) << twirl.output();
}

INSTANTIATE_TEST_SUITE_P(
  Twirldrive, TwirldriveLogLevelTest,
  ::testing::Values(
    LogLevelCase{"DefaultLevel", kTwirlLogLevelWarn, {"--ros-args", "--log-level", "warn"}},
    LogLevelCase{"NodeLogger", kTwirlLogLevelLogger,
      {"--ros-args", "--log-level", "twirldrive:=warn"}}),
  case_label<LogLevelCase>);

TEST(TwirldriveTest, SubscriberThatJoinsLateGetsTheFollowingMessages)
{
  // The program first, the peer's participant only once it is well into its run.
  ChildProcess twirl(twirldrive_path(), program_options(kTwirlLateSubscriber));
  const auto second = twirl.wait_for_text(
    "Published cmd_vel", kWait,
    twirl.wait_for_text("Published cmd_vel", kWait).value_or(0) + 1);
  ASSERT_TRUE(second.has_value()) << twirl.output();

  LoopbackPeer peer(kTwirlLateSubscriber);
  RawReader reader(peer, kCmdVelTopic, twist_type());
  const size_t logged_before = twirl_values(twirl).size();

  ASSERT_TRUE(reader.wait_for_samples(2, kWait)) << twirl.output();
  const std::vector<double> sent = angular_z_values(reader);
  const auto start = run_in_records(twirl, sent);
  ASSERT_TRUE(start.has_value()) << "sent " << describe(sent) << "\nlogged:\n" << twirl.output();
  // Volatile: nothing from before the reader existed, except one published as it was made.
  EXPECT_GE(*start + 1, logged_before);
}

}  // namespace
}  // namespace e2e
