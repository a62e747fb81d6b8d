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

// gyrowatch fed by an IMU peer: what it logs for which bytes, whom it accepts as a publisher,
// and under which names it listens.

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.hpp"
#include "support/dds_peer.hpp"
#include "support/domain_ids.hpp"
#include "support/humble_payloads.hpp"
#include "support/cases.hpp"
#include "support/programs.hpp"
#include "support/wire_samples.hpp"

namespace e2e
{
namespace
{

constexpr milliseconds kWait(15000);

// A yaw rate no real case uses, sent until it shows up: then the path from this writer into
// gyrowatch's callback is known to be open both ways.
constexpr double kProbeRate = 12345.0;

std::optional<size_t> open_path(Writer & writer, ChildProcess & gyro)
{
  const Imu probe = imu_with_angular_z(kProbeRate);
  const auto deadline = Clock::now() + kWait;
  while (Clock::now() < deadline && gyro.running()) {
    writer.write(&probe);
    if (auto line = wait_for_record(gyro, gyro_record(kProbeRate), milliseconds(200))) {
      return line;
    }
  }
  return std::nullopt;
}

std::vector<std::string> values_other_than_probe(const ChildProcess & gyro)
{
  std::vector<std::string> values;
  for (const auto & v : gyro_values(gyro)) {
    if (v != fixed3(kProbeRate)) {
      values.push_back(v);
    }
  }
  return values;
}

struct YawCase
{
  const char * label;
  std::function<void(Writer &)> send;
  double expected;   // the angular_velocity.z that went out
};

YawCase with_z(const char * label, double z)
{
  return {label, [z](Writer & w) {const Imu imu = imu_with_angular_z(z); w.write(&imu);}, z};
}

TEST(GyrowatchTest, LogsTheYawRateOfEveryMessage)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<YawCase> cases = {
    {"all fields zero", [](Writer & w) {
        Imu imu = imu_with_angular_z(0.0);
        imu.orientation.w = 0.0;
        w.write(&imu);
      }, 0.0},
    with_z("30 degrees per second", 0.52359877),
    with_z("large and negative", -987.6543),
    // Just below and just above the rounding boundary once the decimal is made binary.
    with_z("1.0005", 1.0005),
    with_z("2.0005", 2.0005),
    with_z("tiny negative", -0.0004),
    with_z("negative zero", -0.0),
    with_z("NaN", nan),
    with_z("negative NaN", -nan),
    with_z("infinity", inf),
    with_z("negative infinity", -inf),
    // Over three hundred digits: a record longer than any fixed buffer.
    with_z("most negative double", -DBL_MAX),
    {"other fields set, covariance[0] = -1 (unknown)", [](Writer & w) {
        Imu imu = imu_with_angular_z(0.25);
        imu.angular_velocity_covariance[0] = -1.0;
        imu.orientation_covariance[0] = -1.0;
        imu.angular_velocity.x = 7.0;
        imu.linear_acceleration.z = 9.81;
        w.write(&imu);
      }, 0.25},
    {"bytes recorded from ROS 2 Humble", [](Writer & w) {
        w.write_serialized(from_hex(humble::kImuImuLink));
      }, 0.52359877},
  };

  LoopbackPeer peer(kGyroValues);
  Writer writer(peer, kImuTopic, imu_type());
  ChildProcess gyro(gyrowatch_path(), program_options(kGyroValues));
  auto line = open_path(writer, gyro);
  ASSERT_TRUE(line.has_value()) << gyro.output();

  for (const auto & c : cases) {
    c.send(writer);
    // One sample at a time, so that no history depth is ever in play.
    line = wait_for_record(gyro, gyro_record(c.expected), kWait, *line + 1);
    ASSERT_TRUE(line.has_value()) << c.label << ": expected the record \"" <<
      gyro_record(c.expected) << "\" in:\n" << gyro.output();
    const auto record = parse_record(gyro.lines()[*line].text);
    EXPECT_EQ(record->severity, "INFO");
    EXPECT_EQ(record->logger, "gyrowatch");
  }
  ASSERT_TRUE(writer.wait_for_acks(kWait));
  std::this_thread::sleep_for(milliseconds(300));
  // One record per message, no more.
  EXPECT_EQ(values_other_than_probe(gyro).size(), cases.size()) << gyro.output();
}

TEST(GyrowatchTest, AnnouncesTheRos2WireContract)
{
  LoopbackPeer peer(kGyroWireContract);
  ChildProcess gyro(gyrowatch_path(), program_options(kGyroWireContract));

  const auto reader = wait_for_remote_reader(peer, kImuTopic, kWait);
  ASSERT_TRUE(reader.has_value()) << gyro.output();
  EXPECT_EQ(reader->type, "sensor_msgs::msg::dds_::Imu_");

  const dds_qos_t * qos = reader->qos.get();
  expect_default_ros_qos(qos);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  uint32_t representations = 0;
  dds_data_representation_id_t * ids = nullptr;
  if (dds_qget_data_representation(qos, &representations, &ids) && representations > 0) {
    bool takes_xcdr1 = false;
    for (uint32_t i = 0; i < representations; ++i) {
      takes_xcdr1 = takes_xcdr1 || ids[i] == DDS_DATA_REPRESENTATION_XCDR1;
    }
    EXPECT_TRUE(takes_xcdr1);
  }
  dds_free(ids);

  const auto user_data = wait_for_participant_user_data(peer, reader->participant, kWait);
  ASSERT_TRUE(user_data.has_value());
  EXPECT_EQ(std::string(user_data->begin(), user_data->end()), "enclave=/;");
}

class GyrowatchNamingTest : public ::testing::TestWithParam<NamingCase> {};

TEST_P(GyrowatchNamingTest, SubscribesUnderTheResolvedNames)
{
  const NamingCase & c = GetParam();
  LoopbackPeer peer(c.domain);
  Writer writer(peer, c.topic, imu_type());
  Writer stray(peer, c.stray_topic, imu_type());
  ChildProcess gyro(gyrowatch_path(), program_options(c.domain, c.args));

  const auto line = open_path(writer, gyro);
  ASSERT_TRUE(line.has_value()) << gyro.output();
  const auto record = parse_record(gyro.lines()[*line].text);
  EXPECT_EQ(record->logger, c.logger);
  EXPECT_EQ(stray.matched_readers(), 0u) << "a reader appeared on " << c.stray_topic;
}

INSTANTIATE_TEST_SUITE_P(
  Gyrowatch, GyrowatchNamingTest,
  ::testing::Values(
    NamingCase{"Namespace", kGyroNamespace, {"--ros-args", "-r", "__ns:=/robot"},
      "rt/imu", "rt/robot/imu", "robot.gyrowatch"},
    NamingCase{"TopicRemap", kGyroRemap, {"--ros-args", "-r", "/imu:=/gyro"},
      "rt/gyro", "rt/imu", "gyrowatch"}),
  case_label<NamingCase>);

class GyrowatchLogLevelTest : public ::testing::TestWithParam<LogLevelCase> {};

TEST_P(GyrowatchLogLevelTest, SilencesRecordsButKeepsTakingMessages)
{
  const LogLevelCase & c = GetParam();
  LoopbackPeer peer(c.domain);
  Writer writer(peer, kImuTopic, imu_type());
  ChildProcess gyro(gyrowatch_path(), program_options(c.domain, c.args));

  ASSERT_TRUE(writer.wait_matched(kWait)) << gyro.output();
  for (int i = 0; i < 15; ++i) {
    const Imu imu = imu_with_angular_z(0.1 * i);
    writer.write(&imu);
    std::this_thread::sleep_for(milliseconds(100));
  }
  // Acknowledged by the program's reader, which keeps up, and the program lives on.
  EXPECT_TRUE(writer.wait_for_acks(kWait));
  std::this_thread::sleep_for(milliseconds(500));
  EXPECT_TRUE(gyro.running()) << gyro.output();
  EXPECT_TRUE(gyro_values(gyro).empty()) << gyro.output();
}

INSTANTIATE_TEST_SUITE_P(
  Gyrowatch, GyrowatchLogLevelTest,
  ::testing::Values(
    LogLevelCase{"DefaultLevel", kGyroLogLevelWarn, {"--ros-args", "--log-level", "warn"}},
    LogLevelCase{"NodeLogger", kGyroLogLevelLogger,
      {"--ros-args", "--log-level", "gyrowatch:=warn"}}),
  case_label<LogLevelCase>);

TEST(GyrowatchTest, WarnsAboutABestEffortPublisherAndTakesNothingFromIt)
{
  LoopbackPeer peer(kGyroBestEffort);
  PeerQos best_effort;
  best_effort.reliable = false;
  Writer sensor(peer, kImuTopic, imu_type(), best_effort);
  ChildProcess gyro(gyrowatch_path(), program_options(kGyroBestEffort));

  const std::string warning =
    "New publisher discovered on topic '/imu', offering incompatible QoS. "
    "No messages will be sent to it. Last incompatible policy: RELIABILITY_QOS_POLICY";
  const auto line = wait_for_record(gyro, warning, kWait);
  ASSERT_TRUE(line.has_value()) << gyro.output();
  const auto record = parse_record(gyro.lines()[*line].text);
  EXPECT_EQ(record->severity, "WARN");
  EXPECT_EQ(record->logger, "gyrowatch");
  // This side sees the mismatch too, once it has discovered the program's reader.
  const auto deadline = Clock::now() + kWait;
  while (sensor.offered_incompatible_qos_count() == 0 && Clock::now() < deadline) {
    std::this_thread::sleep_for(milliseconds(10));
  }
  EXPECT_GE(sensor.offered_incompatible_qos_count(), 1u);
  EXPECT_EQ(sensor.matched_readers(), 0u);

  const Imu refused = imu_with_angular_z(3.0);
  for (int i = 0; i < 10; ++i) {
    sensor.write(&refused);
    std::this_thread::sleep_for(milliseconds(100));
  }
  // A compatible publisher gets through, so the silence above is not a dead program.
  Writer reliable(peer, kImuTopic, imu_type());
  ASSERT_TRUE(open_path(reliable, gyro).has_value()) << gyro.output();
  EXPECT_TRUE(values_other_than_probe(gyro).empty()) << gyro.output();
}

TEST(GyrowatchTest, LateJoinerLogsOnlyWhatIsWrittenAfterIt)
{
  // A publisher that keeps its last samples for late joiners: the subscription is volatile, so
  // it must not ask for them.
  LoopbackPeer peer(kGyroLateJoiner);
  PeerQos keeps_history;
  keeps_history.transient_local = true;
  Writer writer(peer, kImuTopic, imu_type(), keeps_history);
  const Imu old_news = imu_with_angular_z(111.0);
  for (int i = 0; i < 5; ++i) {
    writer.write(&old_news);
  }

  ChildProcess gyro(gyrowatch_path(), program_options(kGyroLateJoiner));
  // Matched before anything new is written, so that only the old samples are history.
  ASSERT_TRUE(writer.wait_matched(kWait)) << gyro.output();
  ASSERT_TRUE(open_path(writer, gyro).has_value()) << gyro.output();
  const Imu fresh = imu_with_angular_z(222.0);
  writer.write(&fresh);
  ASSERT_TRUE(wait_for_record(gyro, gyro_record(222.0), kWait)) << gyro.output();
  EXPECT_EQ(values_other_than_probe(gyro), std::vector<std::string>{fixed3(222.0)});
}

TEST(GyrowatchTest, FindsAPublisherThatStartsAfterIt)
{
  ChildProcess gyro(gyrowatch_path(), program_options(kGyroPeerJoinsLater));
  // Nothing to observe before a peer exists; give the program time to be well into spinning.
  std::this_thread::sleep_for(milliseconds(2000));
  ASSERT_TRUE(gyro.running()) << gyro.output();

  LoopbackPeer peer(kGyroPeerJoinsLater);
  Writer writer(peer, kImuTopic, imu_type());
  ASSERT_TRUE(open_path(writer, gyro).has_value()) << gyro.output();
}

}  // namespace
}  // namespace e2e
