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

// The simulated base: driven by twirldrive and watched by gyrowatch, as in the demo; what its
// /imu messages say while it turns, is limited and stops; and how it takes its parameters, at
// start and through the parameter service, right or wrong.

#include <dds/dds.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/cases.hpp"
#include "support/child_process.hpp"
#include "support/dds_peer.hpp"
#include "support/process_probe.hpp"
#include "support/domain_ids.hpp"
#include "support/programs.hpp"
#include "support/service_peer.hpp"
#include "support/wire_samples.hpp"

namespace e2e
{
namespace
{

constexpr milliseconds kWait(20000);
constexpr double kPi = 3.14159265358979323846;

std::string simbase_path()
{
  return SIMBASE_PATH;
}

// Noise and bias off, so that every value the base reports is exactly what it turns at.
std::vector<std::string> exact_gyro(std::vector<std::string> more = {})
{
  std::vector<std::string> args = {"--ros-args", "-p", "gyro_noise_rad_s:=0.0", "-p",
    "gyro_bias_rad_s:=0.0"};
  for (const auto & arg : more) {
    args.push_back("-p");
    args.push_back(arg);
  }
  return args;
}

// SIGINT is how `ros2 run` ends a node: each program must leave with status 0.
void stop(ChildProcess & program, const char * name)
{
  ASSERT_TRUE(program.send_signal(SIGINT)) << name;
  const auto status = program.wait_exit(kWait);
  ASSERT_TRUE(status.has_value()) << name << " still running after SIGINT:\n" <<
    program.output();
  EXPECT_TRUE(exited_cleanly(*status)) << name << ": " << describe_status(*status) << "\n" <<
    program.output();
}

template<typename Condition>
bool poll_until(Condition condition, milliseconds timeout)
{
  const auto deadline = Clock::now() + timeout;
  while (!condition()) {
    if (Clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(milliseconds(20));
  }
  return true;
}

std::vector<double> numbers(const std::vector<std::string> & texts)
{
  std::vector<double> values;
  for (const auto & text : texts) {
    values.push_back(std::stod(text));
  }
  return values;
}

bool has_record(const ChildProcess & program, const char * severity, const std::string & fragment)
{
  for (const auto & record : records(program)) {
    if (record.severity == severity && record.message.find(fragment) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// --- /imu as the base publishes it ---------------------------------------------------------

struct ImuSample
{
  double stamp;  // s since the epoch
  std::string frame_id;
  double orientation[4];  // x, y, z, w
  double orientation_covariance[9];
  double angular_velocity[3];
  double angular_velocity_covariance[9];
  double linear_acceleration_covariance[9];

  double yaw() const {return 2.0 * std::atan2(orientation[2], orientation[3]);}
  double rate() const {return angular_velocity[2];}
};

// Takes every sample, decoded by the peer's own definition of the message. Only samples with
// one of `frames` are kept: whatever else publishes /imu on the domain is left out.
class ImuReader
{
public:
  ImuReader(LoopbackPeer & peer, std::vector<std::string> frames, bool reliable = true)
  : frames_(std::move(frames))
  {
    QosPtr qos(dds_create_qos());
    if (reliable) {
      dds_qset_reliability(qos.get(), DDS_RELIABILITY_RELIABLE, DDS_INFINITY);
    } else {
      dds_qset_reliability(qos.get(), DDS_RELIABILITY_BEST_EFFORT, 0);
    }
    dds_qset_history(qos.get(), DDS_HISTORY_KEEP_ALL, 0);
    dds_data_representation_id_t xcdr1 = DDS_DATA_REPRESENTATION_XCDR1;
    dds_qset_data_representation(qos.get(), 1, &xcdr1);
    reader_ = dds_create_reader(
      peer.participant(), peer.topic(kImuTopic, imu_type()), qos.get(), nullptr);
    if (reader_ < 0) {
      throw std::runtime_error(std::string("IMU reader: ") + dds_strretcode(reader_));
    }
  }
  ~ImuReader() {dds_delete(reader_);}

  ImuReader(const ImuReader &) = delete;
  ImuReader & operator=(const ImuReader &) = delete;

  const std::vector<ImuSample> & samples()
  {
    while (true) {
      void * loaned[16] = {nullptr};
      dds_sample_info_t infos[16];
      const dds_return_t n = dds_take(reader_, loaned, infos, 16, 16);
      if (n <= 0) {
        break;
      }
      for (dds_return_t i = 0; i < n; ++i) {
        if (!infos[i].valid_data) {
          continue;
        }
        ImuSample sample = copy(*static_cast<const Imu *>(loaned[i]));
        if (std::find(frames_.begin(), frames_.end(), sample.frame_id) != frames_.end()) {
          samples_.push_back(sample);
        } else {
          ++others_;
        }
      }
      dds_return_loan(reader_, loaned, n);
    }
    return samples_;
  }

  // Waits until at least `count` samples have come after the first `from`.
  bool wait_for(size_t count, size_t from = 0)
  {
    return poll_until([&]() {return samples().size() >= from + count;}, kWait);
  }

  std::string describe_others() const
  {
    return std::to_string(others_) + " samples of other frames left out";
  }

private:
  static ImuSample copy(const Imu & imu)
  {
    ImuSample sample;
    sample.stamp = imu.header.stamp.sec + imu.header.stamp.nanosec * 1e-9;
    sample.frame_id = imu.header.frame_id != nullptr ? imu.header.frame_id : "";
    const double q[4] = {imu.orientation.x, imu.orientation.y, imu.orientation.z,
      imu.orientation.w};
    std::memcpy(sample.orientation, q, sizeof(q));
    const double w[3] = {imu.angular_velocity.x, imu.angular_velocity.y, imu.angular_velocity.z};
    std::memcpy(sample.angular_velocity, w, sizeof(w));
    std::memcpy(
      sample.orientation_covariance, imu.orientation_covariance,
      sizeof(sample.orientation_covariance));
    std::memcpy(
      sample.angular_velocity_covariance, imu.angular_velocity_covariance,
      sizeof(sample.angular_velocity_covariance));
    std::memcpy(
      sample.linear_acceleration_covariance, imu.linear_acceleration_covariance,
      sizeof(sample.linear_acceleration_covariance));
    return sample;
  }

  std::vector<std::string> frames_;
  dds_entity_t reader_ = 0;
  std::vector<ImuSample> samples_;
  size_t others_ = 0;
};

double system_seconds()
{
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
         .count();
}

// --- The base driven by twirldrive, watched by gyrowatch --------------------------------------

// Settled levels in a stream of rates: runs of at least `length` values that stay within
// `spread` of each other, each given by its last value.
struct Level
{
  double value;
  size_t samples;
};

std::vector<Level> levels(const std::vector<double> & rates, size_t length, double spread)
{
  std::vector<Level> found;
  size_t start = 0;
  while (start < rates.size()) {
    double low = rates[start];
    double high = rates[start];
    size_t end = start + 1;
    while (end < rates.size() && std::max(high, rates[end]) - std::min(low, rates[end]) <= spread) {
      low = std::min(low, rates[end]);
      high = std::max(high, rates[end]);
      ++end;
    }
    if (end - start >= length) {
      found.push_back({rates[end - 1], end - start});
      start = end;
    } else {
      ++start;
    }
  }
  return found;
}

// Leaves out levels near zero (the base at rest, or a command that is next to nothing) and
// merges neighbours that differ by less than `tolerance`, which no plateau could tell apart.
std::vector<Level> turning(const std::vector<Level> & all, double tolerance)
{
  std::vector<Level> kept;
  for (const auto & level : all) {
    if (std::fabs(level.value) < 0.01) {
      continue;
    }
    if (!kept.empty() && std::fabs(kept.back().value - level.value) < tolerance) {
      kept.back().value = level.value;
      kept.back().samples += level.samples;
    } else {
      kept.push_back(level);
    }
  }
  return kept;
}

std::string describe(const std::vector<Level> & all)
{
  std::string text;
  for (const auto & level : all) {
    text += fixed3(level.value) + " (" + std::to_string(level.samples) + ") ";
  }
  return text;
}

TEST(SimbaseTest, FollowsTwirldriveStopsWhenItGoesAndAllEndOnSigint)
{
  // A short lag that settles well within twirldrive's second, and a time-out longer than that
  // second so that the base holds each command until the next.
  constexpr double kTimeout = 1.5;
  constexpr double kRateHz = 50.0;
  ChildProcess base(
    simbase_path(), program_options(
      kSimFollowsTwirl,
      exact_gyro(
        {"time_constant_s:=0.05", "max_accel_rad_s2:=50.0", "cmd_timeout_s:=1.5",
          "rate_hz:=50.0"})));
  ChildProcess gyro(gyrowatch_path(), program_options(kSimFollowsTwirl));
  ASSERT_TRUE(poll_until([&]() {return !gyro_values(gyro).empty();}, kWait)) <<
    "gyrowatch heard nothing from simbase:\n" << base.output() << gyro.output();

  ChildProcess twirl(twirldrive_path(), program_options(kSimFollowsTwirl));
  ASSERT_TRUE(
    poll_until(
      [&]() {return twirl_values(twirl).size() >= 8 || !twirl.running();},
      milliseconds(40000))) << twirl.output();
  stop(twirl, "twirldrive");
  const size_t stopped_at = gyro_values(gyro).size();

  // Once the time-out has run out the base comes to rest and stays there.
  constexpr size_t kAtRest = 25;
  const auto at_rest = [&]() {
      const auto rates = numbers(gyro_values(gyro));
      if (rates.size() < stopped_at + kAtRest) {
        return false;
      }
      return std::all_of(
        rates.end() - kAtRest, rates.end(), [](double r) {return std::fabs(r) < 0.001;});
    };
  ASSERT_TRUE(poll_until(at_rest, kWait)) << "the base did not stop after twirldrive went:\n" <<
    gyro.output();

  const auto commands = numbers(twirl_values(twirl));
  const auto rates = numbers(gyro_values(gyro));
  ASSERT_GE(commands.size(), 8u) << twirl.output();

  // Rounding of both records, and what is left of the lag after settling.
  constexpr double kTolerance = 0.003;
  std::vector<Level> sent;
  for (const double command : commands) {
    sent.push_back({command, 1});
  }
  sent = turning(sent, 2 * kTolerance);
  const auto seen = turning(levels(rates, 10, 0.002), 2 * kTolerance);
  // The first commands may go out before simbase has found twirldrive; from then on each one
  // shows as a plateau, in order, and nothing else does.
  ASSERT_GE(seen.size(), 4u) << "plateaus seen: " << describe(seen);
  ASSERT_LE(seen.size(), sent.size()) << "sent: " << describe(sent) << "\nseen: " <<
    describe(seen);
  EXPECT_LE(sent.size() - seen.size(), 3u) << "sent: " << describe(sent) << "\nseen: " <<
    describe(seen);
  const size_t offset = sent.size() - seen.size();
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_NEAR(seen[i].value, sent[offset + i].value, kTolerance) << "plateau " << i <<
      "\nsent: " << describe(sent) << "\nseen: " << describe(seen);
  }

  // A lag without overshoot never leaves the span of what was commanded.
  const double highest = std::max(0.0, *std::max_element(commands.begin(), commands.end()));
  const double lowest = std::min(0.0, *std::min_element(commands.begin(), commands.end()));
  EXPECT_GE(*std::min_element(rates.begin(), rates.end()), lowest - kTolerance);
  EXPECT_LE(*std::max_element(rates.begin(), rates.end()), highest + kTolerance);

  // The last command is held for the time-out and no longer: slowness only shortens a
  // plateau, counted in samples.
  if (sent.size() >= 2 && std::fabs(commands.back() - commands[commands.size() - 2]) > 0.01 &&
    std::fabs(commands.back()) >= 0.01)
  {
    EXPECT_LE(seen.back().samples, static_cast<size_t>(1.5 * kTimeout * kRateHz) + 10) <<
      describe(seen);
  }

  stop(gyro, "gyrowatch");
  stop(base, "simbase");
}

// --- What /imu carries while the base turns, is held to its limits and stops -----------------

TEST(SimbaseTest, ImuFollowsTheLimitsAndIgnoresCommandsItCannotUse)
{
  constexpr double kMaxAccel = 2.0;
  constexpr double kMaxRate = 1.0;
  const std::string frame = "e2e_simbase_contents";
  LoopbackPeer peer(kSimImuContents);
  ImuReader imu(peer, {frame});
  Writer commands(peer, kCmdVelTopic, twist_type());
  ChildProcess base(
    simbase_path(), program_options(
      kSimImuContents,
      exact_gyro(
        {"time_constant_s:=0.0", "max_accel_rad_s2:=2.0", "max_rate_rad_s:=1.0",
          "cmd_timeout_s:=1.0", "frame_id:=" + frame})));

  const auto writer = wait_for_remote_writer(peer, kImuTopic, kWait);
  ASSERT_TRUE(writer.has_value()) << base.output();
  EXPECT_EQ(writer->type, "sensor_msgs::msg::dds_::Imu_");
  expect_default_ros_qos(writer->qos.get());
  const auto reader = wait_for_remote_reader(peer, kCmdVelTopic, kWait);
  ASSERT_TRUE(reader.has_value()) << base.output();
  EXPECT_EQ(reader->type, "geometry_msgs::msg::dds_::Twist_");
  expect_default_ros_qos(reader->qos.get());
  ASSERT_TRUE(commands.wait_matched(kWait)) << base.output();
  ASSERT_TRUE(imu.wait_for(5)) << imu.describe_others() << "\n" << base.output();

  // Faster than the base may turn, with a sideways component it cannot follow; then commands that
  // are no number at all, for longer than the time-out.
  Twist fast{};
  fast.angular.z = 3.0;
  fast.linear.x = 0.5;
  for (int i = 0; i < 20; ++i) {
    commands.write(&fast);
    std::this_thread::sleep_for(milliseconds(100));
  }
  Twist nan{};
  nan.angular.z = std::numeric_limits<double>::quiet_NaN();
  for (int i = 0; i < 40; ++i) {
    commands.write(&nan);
    std::this_thread::sleep_for(milliseconds(100));
  }
  const double nan_phase_end = system_seconds();
  ASSERT_TRUE(
    poll_until([&]() {return imu.samples().back().stamp > nan_phase_end + 0.2;}, kWait));

  const auto & samples = imu.samples();
  double peak = 0.0;
  std::optional<double> stopped_at;
  for (size_t i = 0; i < samples.size(); ++i) {
    const ImuSample & s = samples[i];
    SCOPED_TRACE("sample " + std::to_string(i) + " of " + std::to_string(samples.size()));
    ASSERT_TRUE(std::isfinite(s.rate()));
    ASSERT_EQ(s.orientation[0], 0.0);
    ASSERT_EQ(s.orientation[1], 0.0);
    const double norm = std::hypot(
      std::hypot(s.orientation[0], s.orientation[1]),
      std::hypot(s.orientation[2], s.orientation[3]));
    ASSERT_NEAR(norm, 1.0, 1e-9);
    ASSERT_EQ(s.angular_velocity[0], 0.0);
    ASSERT_EQ(s.angular_velocity[1], 0.0);
    for (int k = 0; k < 9; ++k) {
      // Without noise the gyro and the heading integrated from it are exact.
      ASSERT_EQ(s.orientation_covariance[k], 0.0) << k;
      ASSERT_EQ(s.angular_velocity_covariance[k], 0.0) << k;
      ASSERT_EQ(s.linear_acceleration_covariance[k], k == 0 ? -1.0 : 0.0) << k;
    }
    ASSERT_GE(s.rate(), 0.0) << "turned the other way";
    ASSERT_LE(s.rate(), kMaxRate + 1e-9);
    peak = std::max(peak, s.rate());
    if (peak > kMaxRate - 1e-9 && s.rate() == 0.0 && !stopped_at) {
      stopped_at = s.stamp;
    }
    if (stopped_at) {
      ASSERT_EQ(s.rate(), 0.0) << "moving again after it stopped";
    }
    if (i == 0) {
      continue;
    }
    const ImuSample & before = samples[i - 1];
    const double dt = s.stamp - before.stamp;
    ASSERT_GT(dt, 0.0);
    // The stamp is read just after the clock the base integrates with; some slack for that.
    ASSERT_LE(std::fabs(s.rate() - before.rate()), kMaxAccel * (dt + 0.005) + 1e-9);
    const double turned = std::remainder(s.yaw() - before.yaw(), 2.0 * kPi);
    ASSERT_NEAR(turned, s.rate() * dt, s.rate() * 0.005 + 1e-9);
  }
  // Stamped with the node's clock, which is the system's here.
  EXPECT_NEAR(samples.back().stamp, system_seconds(), 5.0);
  EXPECT_NEAR(peak, kMaxRate, 1e-9) << "the base never reached its largest rate";
  ASSERT_TRUE(stopped_at.has_value()) << "the base never stopped";
  // Stopped while the unusable commands still came: they do not hold the base up.
  EXPECT_LT(*stopped_at, nan_phase_end);

  for (const char * warning : {"angular.z", "max_rate_rad_s", "only turns in place"}) {
    EXPECT_TRUE(has_record(base, "WARN", warning)) << warning << "\n" << base.output();
  }
  stop(base, "simbase");
}

// --- Start-up values that are refused ---------------------------------------------------------

struct BadStartCase
{
  const char * label;
  std::string argument;  // after -p
  std::string error;     // what follows "simbase: stopped on error: "
};

std::string wrong_type(const std::string & name, const char * type, const char * given)
{
  return "parameter '" + name + "' has invalid type: Wrong parameter type, parameter {" + name +
         "} is of type {" + type + "}, setting it to {" + given + "} is not allowed.";
}

std::string out_of_range(const std::string & name, const char * kind)
{
  return "parameter '" + name + "' could not be set: Parameter {" + name +
         "} doesn't comply with " + kind + " range.";
}

TEST(SimbaseTest, RefusesBadStartUpValuesWithStatusOne)
{
  const std::vector<BadStartCase> cases = {
    {"integer for a double", "rate_hz:=50", wrong_type("rate_hz", "double", "integer")},
    {"above the range", "rate_hz:=5000.0", out_of_range("rate_hz", "floating point")},
    {"below the range", "gyro_bias_rad_s:=-1.5",
      out_of_range("gyro_bias_rad_s", "floating point")},
    {"text for a double", "time_constant_s:=fast",
      wrong_type("time_constant_s", "double", "string")},
    {"array for a double", "max_rate_rad_s:=[1.0,2.0]",
      wrong_type("max_rate_rad_s", "double", "double_array")},
    {"bool for a string", "frame_id:=true", wrong_type("frame_id", "string", "bool")},
    {"double for an integer", "seed:=1.5", wrong_type("seed", "integer", "double")},
    {"integer below the range", "seed:=-1", out_of_range("seed", "integer")},
    {"integer for a bool", "best_effort:=1", wrong_type("best_effort", "bool", "integer")},
    // A range lets NaN through.
    {"not a number", "gyro_noise_rad_s:=.nan",
      "parameter 'gyro_noise_rad_s' must be a finite number, not nan"},
  };
  for (const auto & c : cases) {
    SCOPED_TRACE(c.label);
    auto options = program_options(kSimBadStart, {"--ros-args", "-p", c.argument});
    options.separate_stderr = true;
    ChildProcess base(simbase_path(), options);
    const auto status = base.wait_exit(kWait);
    ASSERT_TRUE(status.has_value()) << "still running:\n" << base.output();
    base.wait_for_end_of_output(kWait);
    ASSERT_TRUE(WIFEXITED(*status)) << describe_status(*status) << "\n" << base.output();
    EXPECT_EQ(WEXITSTATUS(*status), 1) << base.output();
    const std::string expected = "simbase: stopped on error: " + c.error;
    bool on_stderr = false;
    for (const auto & line : base.lines()) {
      on_stderr = on_stderr ||
        (line.stream == Stream::kStderr && line.text.find(expected) != std::string::npos);
    }
    EXPECT_TRUE(on_stderr) << "expected on stderr: " << expected << "\n" << base.output();
    EXPECT_EQ(base.output().find("terminate called"), std::string::npos) << base.output();
  }
}

// --- Values set while it runs, through the parameter service ----------------------------------

constexpr uint8_t kBool = 1;
constexpr uint8_t kInteger = 2;
constexpr uint8_t kDouble = 3;
constexpr uint8_t kString = 4;

struct Setting
{
  std::string name;
  uint8_t type;
  bool boolean;
  int64_t integer;
  double real;
  std::string text;
};

Setting real_setting(const std::string & name, double value)
{
  return {name, kDouble, false, 0, value, ""};
}

Setting text_setting(const std::string & name, const std::string & value)
{
  return {name, kString, false, 0, 0.0, value};
}

// A SetParameters request as rclcpp's client serializes it.
Bytes set_request(int64_t sequence, const std::vector<Setting> & settings)
{
  CdrBody cdr;
  cdr.i64(0x1122334455667788).i64(sequence).u32(static_cast<uint32_t>(settings.size()));
  for (const auto & s : settings) {
    cdr.str(s.name).u8(s.type).u8(s.boolean ? 1 : 0).i64(s.integer).f64(s.real).str(s.text);
    for (int array = 0; array < 5; ++array) {
      cdr.u32(0);
    }
  }
  return cdr.pad().bytes();
}

struct SetResult
{
  bool successful;
  std::string reason;
};

// The results of a SetParameters reply, encapsulation header first.
std::optional<std::vector<SetResult>> set_results(const Bytes & reply)
{
  size_t at = 4 + 16;  // the encapsulation and the request header
  const auto u32 = [&reply, &at]() -> std::optional<uint32_t> {
      at = 4 + ((at - 4 + 3) / 4) * 4;
      if (at + 4 > reply.size()) {
        return std::nullopt;
      }
      uint32_t value = 0;
      for (size_t i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(reply[at + i]) << (8 * i);
      }
      at += 4;
      return value;
    };
  const auto count = u32();
  if (!count) {
    return std::nullopt;
  }
  std::vector<SetResult> results;
  for (uint32_t i = 0; i < *count; ++i) {
    if (at >= reply.size()) {
      return std::nullopt;
    }
    const bool successful = reply[at++] != 0;
    const auto length = u32();
    if (!length || *length == 0 || at + *length > reply.size()) {
      return std::nullopt;
    }
    const auto text = reply.begin() + static_cast<std::ptrdiff_t>(at);
    results.push_back({successful, std::string(text, text + (*length - 1))});
    at += *length;
  }
  return results;
}

struct Refusal
{
  const char * label;
  Setting setting;
  std::string reason;
  bool exact;  // else the reason need only contain it
};

// Its handler goes in before the node, its parameters and its middleware exist: a signal then
// shuts the context down under the node being made, which is an orderly stop all the same.
TEST(SimbaseTest, SigintWhileItsNodeIsMadeEndsItWithStatusZero)
{
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    auto options = program_options(kSimBadStart);
    options.separate_stderr = true;
    ChildProcess base(simbase_path(), options);
    const auto deadline = Clock::now() + kWait;
    while (!catches_signal(base.pid(), SIGINT) && base.running() && Clock::now() < deadline) {
    }
    ASSERT_TRUE(base.send_signal(SIGINT)) << base.output();
    const auto status = base.wait_exit(kWait);
    ASSERT_TRUE(status.has_value()) << "still running after SIGINT:\n" << base.output();
    base.wait_for_end_of_output(kWait);
    EXPECT_TRUE(exited_cleanly(*status)) << describe_status(*status) << "\n" << base.output();
    EXPECT_EQ(base.output().find("stopped on error"), std::string::npos) << base.output();
  }
}

TEST(SimbaseTest, RunTimeValuesAreCheckedAndTakeEffect)
{
  const std::string first_frame = "e2e_simbase_set_first";
  const std::string second_frame = "e2e_simbase_set_second";
  LoopbackPeer peer(kSimSetAtRunTime);
  ImuReader imu(peer, {first_frame, second_frame}, false);
  ServiceRequester service(
    peer, service_names("/simbase", "set_parameters", "SetParameters"),
    endpoint_id(peer.guid(), 1));
  // Best-effort as a start-up value, which nothing may change later.
  ChildProcess base(
    simbase_path(),
    program_options(
      kSimSetAtRunTime, exact_gyro({"frame_id:=" + first_frame, "best_effort:=true"})));
  const auto writer = wait_for_remote_writer(peer, kImuTopic, kWait);
  ASSERT_TRUE(writer.has_value()) << base.output();
  dds_reliability_kind_t reliability;
  dds_duration_t max_blocking;
  ASSERT_TRUE(dds_qget_reliability(writer->qos.get(), &reliability, &max_blocking));
  EXPECT_EQ(reliability, DDS_RELIABILITY_BEST_EFFORT);
  ASSERT_TRUE(service.wait_matched(kWait)) << service.describe_matching() << "\n" <<
    base.output();
  ASSERT_TRUE(imu.wait_for(5)) << imu.describe_others() << "\n" << base.output();

  int64_t sequence = 0;
  const auto set = [&](const std::vector<Setting> & settings) {
      const size_t before = service.replies().size();
      service.send(set_request(++sequence, settings));
      EXPECT_TRUE(service.wait_for_replies(before + 1, kWait)) << base.output();
      if (service.replies().size() <= before) {
        return std::vector<SetResult>();
      }
      const auto results = set_results(service.replies()[before]);
      EXPECT_TRUE(results.has_value()) << to_hex(service.replies()[before]);
      return results.value_or(std::vector<SetResult>());
    };

  const std::vector<Refusal> refusals = {
    {"out of range", real_setting("gyro_bias_rad_s", 5.0),
      "Parameter {gyro_bias_rad_s} doesn't comply with floating point range.", true},
    {"integer for a double", {"rate_hz", kInteger, false, 50, 0.0, ""},
      "Wrong parameter type, parameter {rate_hz} is of type {double}, setting it to {integer} "
      "is not allowed.", true},
    {"read-only", {"best_effort", kBool, false, 0, 0.0, ""}, "read-only", false},
    {"not a number", real_setting("gyro_noise_rad_s", std::numeric_limits<double>::quiet_NaN()),
      "parameter 'gyro_noise_rad_s' must be a finite number, not nan", true},
    {"empty frame id", text_setting("frame_id", ""), "parameter 'frame_id' must not be empty",
      true},
  };
  for (const auto & r : refusals) {
    SCOPED_TRACE(r.label);
    const auto results = set({r.setting});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].successful);
    if (r.exact) {
      EXPECT_EQ(results[0].reason, r.reason);
    } else {
      EXPECT_NE(results[0].reason.find(r.reason), std::string::npos) << results[0].reason;
      EXPECT_NE(results[0].reason.find(r.setting.name), std::string::npos) << results[0].reason;
    }
  }
  // Nothing refused has changed what the base reports.
  size_t from = imu.samples().size();
  ASSERT_TRUE(imu.wait_for(10, from));
  for (size_t i = from; i < imu.samples().size(); ++i) {
    EXPECT_EQ(imu.samples()[i].rate(), 0.0) << i;
    EXPECT_EQ(imu.samples()[i].frame_id, first_frame) << i;
  }

  const auto results = set(
    {real_setting("gyro_bias_rad_s", 0.25), text_setting("frame_id", second_frame),
      real_setting("rate_hz", 10.0)});
  ASSERT_EQ(results.size(), 3u);
  for (const auto & result : results) {
    EXPECT_TRUE(result.successful) << result.reason;
    EXPECT_EQ(result.reason, "");
  }
  ASSERT_TRUE(
    poll_until(
      [&]() {return imu.samples().back().frame_id == second_frame;}, kWait)) << base.output();
  from = imu.samples().size();
  ASSERT_TRUE(imu.wait_for(12, from)) << base.output();
  const auto & samples = imu.samples();
  std::vector<double> intervals;
  for (size_t i = from; i < samples.size(); ++i) {
    EXPECT_EQ(samples[i].rate(), 0.25) << i;
    EXPECT_EQ(samples[i].frame_id, second_frame) << i;
    intervals.push_back(samples[i].stamp - samples[i - 1].stamp);
  }
  // A slow machine only lengthens the intervals; 50 Hz would make them 0.02 s.
  std::nth_element(intervals.begin(), intervals.begin() + intervals.size() / 2, intervals.end());
  EXPECT_GT(intervals[intervals.size() / 2], 0.07);

  stop(base, "simbase");
}

}  // namespace
}  // namespace e2e
