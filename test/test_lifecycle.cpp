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

// How the programs end: on SIGINT and SIGTERM, busy or idle, also when started the way a shell
// starts a background job; and how they refuse a command line or environment they cannot use.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.hpp"
#include "support/dds_peer.hpp"
#include "support/domain_ids.hpp"
#include "support/programs.hpp"
#include "support/wire_samples.hpp"

namespace e2e
{
namespace
{

constexpr milliseconds kWait(15000);

enum class Program { kTwirldrive, kGyrowatch };

const char * program_name(Program program)
{
  return program == Program::kTwirldrive ? "twirldrive" : "gyrowatch";
}

std::string path_of(Program program)
{
  return program == Program::kTwirldrive ? twirldrive_path() : gyrowatch_path();
}

struct SignalCase
{
  const char * label;
  DomainId domain;
  Program program;
  int signum;
  bool traffic;        // a peer exchanges messages with the program when the signal comes
  bool ignore_sigint;  // inherited disposition, as for `program &` in a shell
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const SignalCase & c, std::ostream * os)
{
  *os << c.label;
}

class SignalTest : public ::testing::TestWithParam<SignalCase> {};

// Keeps writing one sample a hundred times a second until it goes, whatever ends the test.
class Feeder
{
public:
  Feeder(Writer & writer, const Imu & sample)
  : thread_([this, &writer, sample]() {
        while (!stop_) {
          writer.write(&sample);
          std::this_thread::sleep_for(milliseconds(10));
        }
      })
  {
  }

  ~Feeder()
  {
    stop_ = true;
    thread_.join();
  }

private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST_P(SignalTest, EndsWithStatusZero)
{
  const SignalCase & c = GetParam();
  LoopbackPeer peer(c.domain);
  std::optional<RawReader> reader;
  std::optional<Writer> writer;
  if (c.traffic && c.program == Program::kTwirldrive) {
    reader.emplace(peer, kCmdVelTopic, twist_type());
  }
  if (c.traffic && c.program == Program::kGyrowatch) {
    writer.emplace(peer, kImuTopic, imu_type());
  }
  auto options = program_options(c.domain);
  options.ignore_sigint = c.ignore_sigint;
  ChildProcess program(path_of(c.program), options);

  std::optional<Feeder> feeder;  // declared after the writer, so it stops first
  if (c.program == Program::kTwirldrive) {
    // Its first record says it is spinning.
    ASSERT_TRUE(program.wait_for_text("Published cmd_vel", kWait)) << program.output();
    if (reader) {
      ASSERT_TRUE(reader->wait_for_samples(1, kWait)) << program.output();
    }
  } else if (writer) {
    const Imu imu = imu_with_angular_z(0.5);
    ASSERT_TRUE(writer->wait_matched(kWait)) << program.output();
    bool logged = false;
    for (int i = 0; i < 100 && !logged; ++i) {
      writer->write(&imu);
      logged = wait_for_record(program, gyro_record(0.5), milliseconds(100)).has_value();
    }
    ASSERT_TRUE(logged) << program.output();
    // Messages keep coming while the signal is handled.
    feeder.emplace(*writer, imu);
  } else {
    // Idle: its subscription is announced, nobody publishes.
    ASSERT_TRUE(wait_for_remote_reader(peer, kImuTopic, kWait)) << program.output();
    std::this_thread::sleep_for(milliseconds(500));
  }

  ASSERT_TRUE(program.send_signal(c.signum));
  const auto status = program.wait_exit(kWait);
  feeder.reset();
  ASSERT_TRUE(status.has_value()) << "still running after the signal:\n" << program.output();
  EXPECT_TRUE(exited_cleanly(*status)) << describe_status(*status) << "\n" << program.output();
  program.wait_for_end_of_output(kWait);
  EXPECT_EQ(program.output().find("terminate called"), std::string::npos) << program.output();

  // An orderly exit says goodbye on the wire: peers let go at once, not after the 10 s lease.
  if (reader) {
    EXPECT_TRUE(reader->wait_unmatched(milliseconds(5000)));
  }
  if (writer) {
    EXPECT_TRUE(writer->wait_unmatched(milliseconds(5000)));
  }
}

INSTANTIATE_TEST_SUITE_P(
  Programs, SignalTest,
  ::testing::Values(
    SignalCase{"TwirldriveSigintTraffic", kSignalTwirlIntTraffic, Program::kTwirldrive, SIGINT,
      true, false},
    SignalCase{"TwirldriveSigtermTraffic", kSignalTwirlTermTraffic, Program::kTwirldrive,
      SIGTERM, true, false},
    SignalCase{"TwirldriveSigintIdle", kSignalTwirlIntIdle, Program::kTwirldrive, SIGINT, false,
      false},
    SignalCase{"TwirldriveSigtermIdle", kSignalTwirlTermIdle, Program::kTwirldrive, SIGTERM,
      false, false},
    SignalCase{"TwirldriveSigintIgnoredAtStart", kSignalTwirlIntIgnored, Program::kTwirldrive,
      SIGINT, true, true},
    SignalCase{"GyrowatchSigintTraffic", kSignalGyroIntTraffic, Program::kGyrowatch, SIGINT,
      true, false},
    SignalCase{"GyrowatchSigtermTraffic", kSignalGyroTermTraffic, Program::kGyrowatch, SIGTERM,
      true, false},
    SignalCase{"GyrowatchSigintIdle", kSignalGyroIntIdle, Program::kGyrowatch, SIGINT, false,
      false},
    SignalCase{"GyrowatchSigtermIdle", kSignalGyroTermIdle, Program::kGyrowatch, SIGTERM, false,
      false},
    SignalCase{"GyrowatchSigintIgnoredAtStart", kSignalGyroIntIgnored, Program::kGyrowatch,
      SIGINT, true, true}),
  [](const ::testing::TestParamInfo<SignalCase> & info) {return std::string(info.param.label);});

struct BadInputCase
{
  const char * label;
  DomainId domain;
  Program program;
  std::vector<std::string> args;
  const char * bad_domain_id;  // replaces ROS_DOMAIN_ID when set
  const char * mentioned;      // what the error must name, compared without case
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const BadInputCase & c, std::ostream * os)
{
  *os << c.label;
}

class BadInputTest : public ::testing::TestWithParam<BadInputCase> {};

std::string lower(std::string text)
{
  std::transform(
    text.begin(), text.end(), text.begin(),
    [](unsigned char ch) {return static_cast<char>(std::tolower(ch));});
  return text;
}

TEST_P(BadInputTest, EndsWithOneErrorLineAndStatusOne)
{
  const BadInputCase & c = GetParam();
  auto options = program_options(c.domain, c.args);
  if (c.bad_domain_id != nullptr) {
    options.env["ROS_DOMAIN_ID"] = c.bad_domain_id;
  }
  ChildProcess program(path_of(c.program), options);
  const auto status = program.wait_exit(kWait);
  ASSERT_TRUE(status.has_value()) << "still running:\n" << program.output();
  program.wait_for_end_of_output(kWait);
  ASSERT_TRUE(WIFEXITED(*status)) << describe_status(*status) << "\n" << program.output();
  EXPECT_EQ(WEXITSTATUS(*status), 1) << program.output();
  // One line of the program's own, after whatever the library printed, and no abort.
  const std::string own_line = std::string(program_name(c.program)) + ": stopped on error: ";
  const auto line_start = program.output().find(own_line);
  ASSERT_NE(line_start, std::string::npos) << program.output();
  const std::string cause = program.output().substr(line_start + own_line.size());
  EXPECT_NE(lower(cause).find(lower(c.mentioned)), std::string::npos) <<
    "the error does not name \"" << c.mentioned << "\":\n" << program.output();
  EXPECT_EQ(program.output().find("terminate called"), std::string::npos) << program.output();
}

INSTANTIATE_TEST_SUITE_P(
  Programs, BadInputTest,
  ::testing::Values(
    BadInputCase{"UnknownRosArgument", kBadUnknownArgument, Program::kTwirldrive,
      {"--ros-args", "--no-such-flag"}, nullptr, "--no-such-flag"},
    BadInputCase{"TrailingRemapFlag", kBadTrailingRemap, Program::kGyrowatch,
      {"--ros-args", "-r"}, nullptr, "remap"},
    BadInputCase{"UnknownLogLevel", kBadLogLevel, Program::kTwirldrive,
      {"--ros-args", "--log-level", "loud"}, nullptr, "loud"},
    BadInputCase{"DomainIdNotANumber", kBadDomainId, Program::kGyrowatch,
      {}, "not-a-number", "ROS_DOMAIN_ID"},
    // Names that the grammar accepts but that are too long to be a ROS name.
    // Humble's rcl refuses the name without saying why.
    BadInputCase{"TopicNameTooLong", kBadTopicName, Program::kTwirldrive,
      {"--ros-args", "-r", "/cmd_vel:=/" + std::string(300, 'a')}, nullptr,
      E2E_BUNDLED_RCLCPP ? "Invalid topic name" : "could not create publisher: error not set"},
    BadInputCase{"NodeNameTooLong", kBadNodeName, Program::kGyrowatch,
      {"--ros-args", "-r", "__node:=" + std::string(300, 'a')}, nullptr,
      "invalid node name"}),
  [](const ::testing::TestParamInfo<BadInputCase> & info) {
    return std::string(info.param.label);
  });

}  // namespace
}  // namespace e2e
