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

// A signal in each state a program passes through: while it starts, before its first timer tick,
// at a tick, inside a callback, under a 2 kHz flood, in a session or a background job of its own,
// and a second signal hard on the first. test_lifecycle.cpp has a signal to a program that is
// idle or trafficked, and one started with SIGINT ignored.
//
// What holds in every state: the program ends, never hangs, never dumps core, every line it
// wrote is whole, and no callback starts once it has written the signal line. One callback may
// be running when the signal comes (the executor has one thread), so its record may follow the
// signal line.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.hpp"
#include "support/dds_peer.hpp"
#include "support/imu_stream.hpp"
#include "support/process_probe.hpp"
#include "support/programs.hpp"
#include "support/wire_samples.hpp"

namespace e2e
{
namespace
{

// The domain this executable owns; ctest's lock on it keeps the other owners out meanwhile.
constexpr int kDomain = 79;
constexpr milliseconds kWait(15000);
// The product's bound for SIGINT to end a running program.
constexpr milliseconds kStopBound(1000);

enum class Program { kTwirldrive, kGyrowatch };

std::string path_of(Program program)
{
  return program == Program::kTwirldrive ? twirldrive_path() : gyrowatch_path();
}

const char * name_of(Program program)
{
  return program == Program::kTwirldrive ? "twirldrive" : "gyrowatch";
}

bool is_record(const std::string & line)
{
  return line.find("INFO twirldrive: Published cmd_vel") == 0 ||
         line.find("INFO gyrowatch: IMU angular velocity") == 0;
}

// Starts numbered IMU messages at `rate` a second from a process of its own; ends it on exit.
ChildProcess::Options imu_source_at(int rate)
{
  ChildProcess::Options options;
  options.args = {std::to_string(kDomain), "1", "0", std::to_string(rate), "all"};
  return options;
}

// Checks what a program wrote once it has ended: whole lines only, nothing from the program's
// error path, and at most `allowed_after` records after the (first) signal line.
void expect_orderly_output(const ChildProcess & program, size_t allowed_after)
{
  const auto lines = program.lines();
  std::optional<size_t> signal_line;
  size_t records_after = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string & text = lines[i].text;
    if (text.rfind("e2e_signal_injector: ", 0) == 0 ||
      (!E2E_BUNDLED_RCLCPP && is_humble_rosout_shutdown_note(text)))
    {
      continue;
    }
    EXPECT_TRUE(is_complete_known_line(text)) << "line " << i <<
      " is not a whole line the program writes: " << text;
    if (!signal_line && is_signal_line(text)) {
      signal_line = i;
    } else if (signal_line && is_record(text)) {
      ++records_after;
    }
  }
  EXPECT_LE(records_after, allowed_after) << "records started after the signal line:\n" <<
    program.output();
}

// The wait status must be a normal exit 0, or death by `signum` alone (no core).
void expect_exit_or_death_by(int status, int signum, const ChildProcess & program)
{
  const bool clean = exited_cleanly(status);
  const bool by_signal = WIFSIGNALED(status) && WTERMSIG(status) == signum && !WCOREDUMP(status);
  EXPECT_TRUE(clean || by_signal) << describe_status(status) << "\n" << program.output();
}

// --- While it starts ----------------------------------------------------------------------

// SIGINT this long after the process was started: before rclcpp::init has installed its
// handler the default action ends the process, as in Humble; after it, an orderly exit 0.
class StartupTest : public ::testing::TestWithParam<Program> {};

TEST_P(StartupTest, SigintAtAnyMomentOfStartEndsItWithoutHangOrCore)
{
  for (const int delay_ms : {0, 1, 2, 3, 5, 8, 12, 20, 30, 50, 80, 120}) {
    ChildProcess program(path_of(GetParam()), program_options(kDomain));
    std::this_thread::sleep_until(program.started() + milliseconds(delay_ms));
    const bool handled = catches_signal(program.pid(), SIGINT);
    ASSERT_TRUE(program.send_signal(SIGINT)) << "ended before the signal:\n" << program.output();
    const auto status = program.wait_exit(kWait);
    ASSERT_TRUE(status.has_value()) << "hangs after SIGINT " << delay_ms << " ms into start:\n" <<
      program.output();
    SCOPED_TRACE(
      "SIGINT " + std::to_string(delay_ms) + " ms into start: " +
      describe_status(*status));
    if (handled) {
      // Its handler was in place before the signal was sent.
      EXPECT_TRUE(exited_cleanly(*status)) << program.output();
    } else {
      expect_exit_or_death_by(*status, SIGINT, program);
    }
    program.wait_for_end_of_output(kWait);
    expect_orderly_output(program, 0);
  }
}

TEST_P(StartupTest, SigintRightAfterTheHandlerIsInstalledEndsItWithStatusZero)
{
  if (!E2E_BUNDLED_RCLCPP) {
    GTEST_SKIP() << "Humble's rclcpp deadlocks on a SIGINT this early: its signal handler logs "
      "and allocates while the signal interrupts an allocation inside participant creation";
  }
  // The handler goes in before the node and its middleware exist: a signal now comes while the
  // node is still being made.
  for (int run = 0; run < 5; ++run) {
    ChildProcess program(path_of(GetParam()), program_options(kDomain));
    const auto deadline = Clock::now() + kWait;
    while (!catches_signal(program.pid(), SIGINT) && program.running() &&
      Clock::now() < deadline)
    {
    }
    ASSERT_TRUE(program.send_signal(SIGINT)) << program.output();
    const auto status = program.wait_exit(kWait);
    ASSERT_TRUE(status.has_value()) << "hangs:\n" << program.output();
    program.wait_for_end_of_output(kWait);
    EXPECT_TRUE(exited_cleanly(*status)) << "run " << run << ": " << describe_status(*status) <<
      "\n" << program.output();
    expect_orderly_output(program, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
  Programs, StartupTest, ::testing::Values(Program::kTwirldrive, Program::kGyrowatch),
  [](const ::testing::TestParamInfo<Program> & info) {return std::string(name_of(info.param));});

// --- twirldrive's timer ---------------------------------------------------------------------

TEST(TimerSignalTest, SigintBeforeTheFirstTickEndsItWithoutATick)
{
  LoopbackPeer peer(kDomain);
  ChildProcess twirl(twirldrive_path(), program_options(kDomain));
  // Its publisher is announced once the node exists; the first tick is a second after that.
  ASSERT_TRUE(wait_for_remote_writer(peer, kCmdVelTopic, kWait)) << twirl.output();
  std::this_thread::sleep_for(milliseconds(200));
  ASSERT_TRUE(twirl.send_signal(SIGINT));
  const auto status = twirl.wait_exit(kStopBound);
  ASSERT_TRUE(status.has_value()) << "still running a second after SIGINT:\n" << twirl.output();
  EXPECT_TRUE(exited_cleanly(*status)) << describe_status(*status);
  twirl.wait_for_end_of_output(kWait);
  EXPECT_TRUE(twirl_values(twirl).empty()) << twirl.output();
  expect_orderly_output(twirl, 0);
}

// SIGINT this many milliseconds before (negative: after) the second tick is due.
class AtTickTest : public ::testing::TestWithParam<int> {};

TEST_P(AtTickTest, SigintAtTheTickEndsItWithStatusZero)
{
  ChildProcess twirl(twirldrive_path(), program_options(kDomain));
  const auto first = twirl.wait_for_text("Published cmd_vel", kWait);
  ASSERT_TRUE(first.has_value()) << twirl.output();
  const auto tick = twirl.lines()[*first].when + milliseconds(1000);
  std::this_thread::sleep_until(tick - milliseconds(GetParam()));
  ASSERT_TRUE(twirl.send_signal(SIGINT));
  const auto status = twirl.wait_exit(kStopBound);
  ASSERT_TRUE(status.has_value()) << "still running a second after SIGINT:\n" << twirl.output();
  EXPECT_TRUE(exited_cleanly(*status)) << describe_status(*status);
  twirl.wait_for_end_of_output(kWait);
  expect_orderly_output(twirl, 1);
}

INSTANTIATE_TEST_SUITE_P(
  Twirldrive, AtTickTest, ::testing::Values(3, 1, 0, -1),
  [](const ::testing::TestParamInfo<int> & info) {
    return info.param >= 0 ? std::to_string(info.param) + "msBefore" :
    std::to_string(-info.param) + "msAfter";
  });

// --- At moments only the program itself can pick ------------------------------------------

// The preloaded e2e_signal_injector makes the program signal itself at the moment chosen, and
// holds the thread that did so for 100 ms, so that the signal is handled while it is held.
std::optional<std::string> injector_preload()
{
  const std::string runtime = E2E_SANITIZER_RUNTIME;
  if (E2E_SANITIZED && runtime.empty()) {
    return std::nullopt;
  }
  // A sanitizer runtime refuses to run unless it is the first library loaded.
  return runtime.empty() ? std::string(SIGNAL_INJECTOR_PATH) :
         runtime + ":" + SIGNAL_INJECTOR_PATH;
}

struct InjectedCase
{
  const char * label;
  Program program;
  int signum;
  const char * at;      // SIGNAL_INJECT_AT_<what>
  const char * value;
  // Records that may follow the signal line: that of the one callback running when it is
  // written, if the signal comes while callbacks run.
  size_t records_after;
};

void PrintTo(const InjectedCase & c, std::ostream * os)
{
  *os << c.label;
}

class InjectedSignalTest : public ::testing::TestWithParam<InjectedCase> {};

TEST_P(InjectedSignalTest, EndsItWithStatusZeroAndNoCallbackAfterIt)
{
  const InjectedCase & c = GetParam();
  const auto preload = injector_preload();
  if (!preload) {
    GTEST_SKIP() << "sanitizer build without a known sanitizer runtime to preload first";
  }
  auto options = program_options(kDomain);
  options.env["LD_PRELOAD"] = *preload;
  options.env["SIGNAL_INJECT_SIGNAL"] = std::to_string(c.signum);
  options.env["SIGNAL_INJECT_HOLD_MS"] = "100";
  options.env[std::string("SIGNAL_INJECT_AT_") + c.at] = c.value;
  ChildProcess program(path_of(c.program), options);
  // Messages keep coming while gyrowatch is held.
  std::optional<ChildProcess> source;
  if (c.program == Program::kGyrowatch) {
    source.emplace(IMU_SOURCE_PATH, imu_source_at(500));
  }
  const auto raised = program.wait_for_text("e2e_signal_injector: raising", kWait);
  ASSERT_TRUE(raised.has_value()) << program.output();
  const auto status = program.wait_exit(kStopBound + milliseconds(100));
  ASSERT_TRUE(status.has_value()) << "still running a second after the signal:\n" <<
    program.output();
  program.wait_for_end_of_output(kWait);
  EXPECT_TRUE(exited_cleanly(*status)) << describe_status(*status) << "\n" << program.output();
  expect_orderly_output(program, c.records_after);
}

INSTANTIATE_TEST_SUITE_P(
  Programs, InjectedSignalTest,
  ::testing::Values(
    // The end of rclcpp::init: handlers in place, the node and its middleware not made yet.
    InjectedCase{"TwirldriveSigintAsInitEnds", Program::kTwirldrive, SIGINT, "HANDLER", "15", 0},
    InjectedCase{"GyrowatchSigintAsInitEnds", Program::kGyrowatch, SIGINT, "HANDLER", "15", 0},
    // Inside the callbacks: twirldrive's second tick draws, gyrowatch logs the first of its
    // messages numbered by a multiple of ten. Not one message in particular: a subscription
    // keeps the last 10, and a program held up on a loaded machine may skip a few.
    InjectedCase{"TwirldriveSigintInTimer", Program::kTwirldrive, SIGINT, "RAND", "2", 1},
    InjectedCase{"TwirldriveSigtermInTimer", Program::kTwirldrive, SIGTERM, "RAND", "2", 1},
    InjectedCase{"GyrowatchSigintInSubscription", Program::kGyrowatch, SIGINT, "TEXT",
      "0.000 rad/s", 1},
    InjectedCase{"GyrowatchSigtermInSubscription", Program::kGyrowatch, SIGTERM, "TEXT",
      "0.000 rad/s", 1}),
  [](const ::testing::TestParamInfo<InjectedCase> & info) {return std::string(info.param.label);});

// --- Under a 2 kHz flood --------------------------------------------------------------------

TEST(FloodSignalTest, SigintDuringA2kHzFloodEndsItWithinASecond)
{
  ChildProcess gyro(gyrowatch_path(), program_options(kDomain));
  ChildProcess source(IMU_SOURCE_PATH, imu_source_at(2000));
  ASSERT_TRUE(source.wait_for_text("matched", kWait)) << source.output();
  const auto first = gyro.wait_for_line(
    [](const std::string & line) {return sequence_of_record(line).has_value();}, kWait);
  ASSERT_TRUE(first.has_value()) << gyro.output();
  std::this_thread::sleep_for(milliseconds(1000));
  ASSERT_TRUE(gyro.send_signal(SIGINT));
  const auto status = gyro.wait_exit(kStopBound);
  ASSERT_TRUE(status.has_value()) << "still running a second after SIGINT";
  EXPECT_TRUE(exited_cleanly(*status)) << describe_status(*status);
  gyro.wait_for_end_of_output(kWait);
  expect_orderly_output(gyro, 1);
}

// --- Started in the background ------------------------------------------------------------

struct BackgroundCase
{
  const char * label;
  Program program;
  const char * mode;  // e2e_launcher's: "session" or "background"
  bool traffic;       // numbered IMU messages at 200 a second
};

void PrintTo(const BackgroundCase & c, std::ostream * os)
{
  *os << c.label;
}

class BackgroundTest : public ::testing::TestWithParam<BackgroundCase> {};

// The job the launcher forked is its child, not the test's: whatever ends the test, it is
// killed by pid while the launcher still waits for it (so the pid cannot have been reused),
// and the launcher reaps it.
struct JobGuard
{
  ChildProcess & launcher;
  pid_t job = -1;
  bool reaped = false;

  ~JobGuard()
  {
    if (job > 0 && !reaped && launcher.running()) {
      kill(job, SIGKILL);
      launcher.wait_for_text("e2e_launcher: status ", kWait);
    }
  }
};

TEST_P(BackgroundTest, SigintEndsItWithStatusZero)
{
  const BackgroundCase & c = GetParam();
  auto options = program_options(kDomain);
  options.args.insert(options.args.begin(), {c.mode, path_of(c.program)});
  ChildProcess launcher(LAUNCHER_PATH, options);
  JobGuard guard{launcher};
  pid_t pid = launcher.pid();
  if (std::string(c.mode) == "background") {
    const auto line = launcher.wait_for_text("e2e_launcher: pid ", kWait);
    ASSERT_TRUE(line.has_value()) << launcher.output();
    pid = std::stoi(launcher.lines()[*line].text.substr(std::string("e2e_launcher: pid ").size()));
    guard.job = pid;
  }
  std::optional<ChildProcess> source;
  if (c.traffic) {
    source.emplace(IMU_SOURCE_PATH, imu_source_at(200));
  }
  const auto ready = launcher.wait_for_line(is_record, kWait);
  ASSERT_TRUE(ready.has_value()) << launcher.output();

  ASSERT_EQ(kill(pid, SIGINT), 0);
  std::optional<int> status;
  if (pid == launcher.pid()) {
    status = launcher.wait_exit(kStopBound);
  } else {
    const auto line = launcher.wait_for_text("e2e_launcher: status ", kStopBound);
    if (line) {
      guard.reaped = true;
      status = std::stoi(
        launcher.lines()[*line].text.substr(std::string("e2e_launcher: status ").size()));
    }
  }
  ASSERT_TRUE(status.has_value()) << "still running a second after SIGINT:\n" << launcher.output();
  EXPECT_TRUE(exited_cleanly(*status)) << describe_status(*status) << "\n" << launcher.output();
  launcher.wait_exit(kWait);
  launcher.wait_for_end_of_output(kWait);
  std::vector<std::string> program_lines;
  for (const auto & line : launcher.lines()) {
    if (line.text.rfind("e2e_launcher: ", 0) != 0) {
      program_lines.push_back(line.text);
    }
  }
  size_t after = 0;
  bool signalled = false;
  for (const auto & text : program_lines) {
    EXPECT_TRUE(is_complete_known_line(text)) << "not a whole line the program writes: " << text;
    signalled = signalled || is_signal_line(text);
    after += signalled && is_record(text) ? 1 : 0;
  }
  EXPECT_TRUE(signalled) << launcher.output();
  EXPECT_LE(after, 1U) << launcher.output();
}

INSTANTIATE_TEST_SUITE_P(
  Programs, BackgroundTest,
  ::testing::Values(
    BackgroundCase{"TwirldriveInASessionOfItsOwn", Program::kTwirldrive, "session", false},
    BackgroundCase{"GyrowatchInASessionOfItsOwn", Program::kGyrowatch, "session", true},
    BackgroundCase{"TwirldriveAsABackgroundJob", Program::kTwirldrive, "background", false},
    BackgroundCase{"GyrowatchAsABackgroundJob", Program::kGyrowatch, "background", true}),
  [](const ::testing::TestParamInfo<BackgroundCase> & info) {
    return std::string(info.param.label);
  });

// --- A second signal hard on the first ----------------------------------------------------

struct SecondSignalCase
{
  const char * label;
  Program program;
  int first;
  int second;
  int gap_ms;
};

void PrintTo(const SecondSignalCase & c, std::ostream * os)
{
  *os << c.label;
}

class SecondSignalTest : public ::testing::TestWithParam<SecondSignalCase> {};

TEST_P(SecondSignalTest, IsAbsorbedOrEndsItByThatSignal)
{
  const SecondSignalCase & c = GetParam();
  ChildProcess program(path_of(c.program), program_options(kDomain));
  std::optional<ChildProcess> source;
  if (c.program == Program::kGyrowatch) {
    // Records in flight at 2 kHz: a record cut in half by the second signal would show.
    source.emplace(IMU_SOURCE_PATH, imu_source_at(2000));
  }
  ASSERT_TRUE(program.wait_for_line(is_record, kWait).has_value()) << program.output();
  std::this_thread::sleep_for(milliseconds(300));
  ASSERT_TRUE(program.send_signal(c.first));
  std::this_thread::sleep_for(milliseconds(c.gap_ms));
  program.send_signal(c.second);  // it may be gone already
  const auto status = program.wait_exit(kStopBound);
  ASSERT_TRUE(status.has_value()) << "still running a second after the signals:\n" <<
    program.output();
  expect_exit_or_death_by(*status, c.second, program);
  program.wait_for_end_of_output(kWait);
  expect_orderly_output(program, 1);
}

INSTANTIATE_TEST_SUITE_P(
  Programs, SecondSignalTest,
  ::testing::Values(
    SecondSignalCase{"GyrowatchTermThenInt1ms", Program::kGyrowatch, SIGTERM, SIGINT, 1},
    SecondSignalCase{"GyrowatchTermThenInt2ms", Program::kGyrowatch, SIGTERM, SIGINT, 2},
    SecondSignalCase{"GyrowatchTermThenInt3ms", Program::kGyrowatch, SIGTERM, SIGINT, 3},
    SecondSignalCase{"GyrowatchIntThenInt1ms", Program::kGyrowatch, SIGINT, SIGINT, 1},
    SecondSignalCase{"GyrowatchIntThenInt2ms", Program::kGyrowatch, SIGINT, SIGINT, 2},
    SecondSignalCase{"GyrowatchIntThenInt3ms", Program::kGyrowatch, SIGINT, SIGINT, 3},
    SecondSignalCase{"TwirldriveTermThenInt1ms", Program::kTwirldrive, SIGTERM, SIGINT, 1},
    SecondSignalCase{"TwirldriveTermThenInt3ms", Program::kTwirldrive, SIGTERM, SIGINT, 3},
    SecondSignalCase{"TwirldriveIntThenInt1ms", Program::kTwirldrive, SIGINT, SIGINT, 1},
    SecondSignalCase{"TwirldriveIntThenInt3ms", Program::kTwirldrive, SIGINT, SIGINT, 3}),
  [](const ::testing::TestParamInfo<SecondSignalCase> & info) {
    return std::string(info.param.label);
  });

}  // namespace
}  // namespace e2e
