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

// The programs under an address-space limit (RLIMIT_AS, as `prlimit --as` or a service
// manager's MemoryLimit sets it). Cyclone DDS reserves a full default-sized stack for each of
// its threads; when one cannot be had it aborts inside dds_create_domain, and the program would
// die of SIGABRT with a core instead of saying what is wrong. What is wanted instead: either the
// program runs (it asked for stacks that fit), or it ends with one clear line and status 1.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>

#include "support/child_process.hpp"
#include "support/dds_peer.hpp"
#include "support/programs.hpp"
#include "support/wire_samples.hpp"

namespace e2e
{
namespace
{

// The domain this executable owns; ctest's lock on it keeps the other owners out meanwhile.
constexpr int kDomain = 79;
constexpr milliseconds kWait(15000);

enum class Program { kTwirldrive, kGyrowatch };

struct LimitCase
{
  const char * label;
  Program program;
  const char * address_space;  // bytes
  bool must_run;               // the limit is ample: a refusal would be wrong
};

void PrintTo(const LimitCase & c, std::ostream * os)
{
  *os << c.label;
}

std::string lower(std::string text)
{
  std::transform(
    text.begin(), text.end(), text.begin(),
    [](unsigned char ch) {return static_cast<char>(std::tolower(ch));});
  return text;
}

class AddressSpaceTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(AddressSpaceTest, RunsOrRefusesWithOneClearLine)
{
  if (E2E_SANITIZED) {
    GTEST_SKIP() << "a sanitizer's shadow memory alone is larger than any such limit";
  }
  const LimitCase & c = GetParam();
  if (!E2E_BUNDLED_RCLCPP && !c.must_run) {
    GTEST_SKIP() << "on Humble, Cyclone DDS aborts the program (SIGABRT) when a thread's default "
      "stack does not fit under the limit; the bundled library sizes them to fit";
  }
  const bool twirl = c.program == Program::kTwirldrive;
  auto options = program_options(kDomain);
  options.args = {"--as", c.address_space, "plain", twirl ? twirldrive_path() : gyrowatch_path()};
  LoopbackPeer peer(kDomain);
  ChildProcess program(LAUNCHER_PATH, options);

  // Up and running is one acceptable outcome: its endpoint is announced.
  bool up = false;
  for (const auto deadline = Clock::now() + kWait; !up && program.running() &&
    Clock::now() < deadline; )
  {
    up = twirl ? wait_for_remote_writer(peer, kCmdVelTopic, milliseconds(100)).has_value() :
      wait_for_remote_reader(peer, kImuTopic, milliseconds(100)).has_value();
  }
  if (up) {
    ASSERT_TRUE(program.send_signal(SIGINT));
  }
  EXPECT_TRUE(up || !c.must_run) << "did not come up:\n" << program.output();
  const auto status = program.wait_exit(kWait);
  ASSERT_TRUE(status.has_value()) << "hangs:\n" << program.output();
  program.wait_for_end_of_output(kWait);
  const bool killed = WIFSIGNALED(*status);
  ASSERT_FALSE(killed) << describe_status(*status) <<
    " under an address-space limit of " << c.address_space << " bytes\n" << program.output();
  if (up) {
    EXPECT_TRUE(exited_cleanly(*status)) << describe_status(*status) << "\n" << program.output();
    return;
  }
  EXPECT_EQ(WEXITSTATUS(*status), 1) << program.output();
  const std::string own_line = std::string(twirl ? "twirldrive" : "gyrowatch") +
    ": stopped on error: ";
  const auto at = program.output().find(own_line);
  ASSERT_NE(at, std::string::npos) << program.output();
  const std::string cause = lower(program.output().substr(at + own_line.size()));
  EXPECT_TRUE(
    cause.find("address space") != std::string::npos ||
    cause.find("rlimit_as") != std::string::npos) <<
    "the error does not name the address-space limit:\n" << program.output();
}

INSTANTIATE_TEST_SUITE_P(
  Programs, AddressSpaceTest,
  ::testing::Values(
    // Too small for Cyclone's threads at their default stack size (8 MiB each).
    LimitCase{"TwirldriveIn60MB", Program::kTwirldrive, "60000000", false},
    LimitCase{"GyrowatchIn60MB", Program::kGyrowatch, "60000000", false},
    // Ample: a check must not refuse what works.
    LimitCase{"TwirldriveIn512MB", Program::kTwirldrive, "512000000", true},
    LimitCase{"GyrowatchIn512MB", Program::kGyrowatch, "512000000", true}),
  [](const ::testing::TestParamInfo<LimitCase> & info) {return std::string(info.param.label);});

}  // namespace
}  // namespace e2e
