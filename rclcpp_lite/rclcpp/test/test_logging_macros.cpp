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

// The throttled logging macros: a record at most once per period of the given clock, the first
// one skipped by the SKIPFIRST forms, and a clock that cannot be read said so on stderr.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "rclcpp/clock.hpp"
#include "rclcpp/logging.hpp"
#include "rclcpp/time.hpp"
#include "rcutils/logging.h"
#include "logging/refused_samples.hpp"

namespace
{

std::vector<std::string> g_records;

void capture(
  const rcutils_log_location_t *, int, const char *, rcutils_time_point_value_t,
  const char * format, va_list * args)
{
  char text[256];
  vsnprintf(text, sizeof(text), format, *args);
  g_records.emplace_back(text);
}

// A clock the test moves by hand; it fails on demand.
struct ScriptedClock
{
  int64_t nanoseconds = 0;
  bool broken = false;

  rclcpp::Time now() const
  {
    if (broken) {
      throw std::runtime_error("no time");
    }
    return rclcpp::Time(nanoseconds);
  }
};

class ThrottledLogging : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(rcutils_logging_initialize(), RCUTILS_RET_OK);
    previous_ = rcutils_logging_get_output_handler();
    rcutils_logging_set_output_handler(capture);
    g_records.clear();
  }

  void TearDown() override {rcutils_logging_set_output_handler(previous_);}

  rcutils_logging_output_handler_t previous_ = nullptr;
};

constexpr int64_t kSecond = 1000000000;

TEST_F(ThrottledLogging, OneRecordPerPeriodOfTheGivenClock)
{
  ScriptedClock clock;
  const auto logger = rclcpp::get_logger("throttled");
  // Seconds 100, 100.5, 101, 101.6, 102 with a 1 s period: 100, 101 and 102 are logged.
  for (const int64_t at : {100 * kSecond, 100 * kSecond + kSecond / 2, 101 * kSecond,
      101 * kSecond + 6 * kSecond / 10, 102 * kSecond})
  {
    clock.nanoseconds = at;
    RCLCPP_INFO_THROTTLE(logger, clock, 1000, "plain %lld", static_cast<long long>(at / kSecond));  // NOLINT
    RCLCPP_WARN_SKIPFIRST_THROTTLE(logger, clock, 1000, "skipped first");
    RCLCPP_ERROR_STREAM_THROTTLE(logger, clock, 1000, "stream " << at / kSecond);
  }
  EXPECT_EQ(
    g_records, (std::vector<std::string>{
      "plain 100", "stream 100", "plain 101", "skipped first", "stream 101", "plain 102",
      "skipped first", "stream 102"}));

  // A node's clock is taken the same way, as `*node->get_clock()`.
  rclcpp::Clock steady(RCL_STEADY_TIME);
  g_records.clear();
  for (int i = 0; i < 3; ++i) {
    RCLCPP_INFO_THROTTLE(logger, steady, 1000, "steady");
  }
  EXPECT_EQ(g_records, std::vector<std::string>{"steady"});

  // rcutils then reports the failed time read itself, as it does under rclcpp.
  clock.broken = true;
  ::testing::internal::CaptureStderr();
  RCLCPP_INFO_THROTTLE(logger, clock, 1000, "unknown time");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(
    err.find("[rclcpp|logging.hpp] RCLCPP_INFO_THROTTLE could not get current time stamp"),
    std::string::npos) << err;
}

// However many publishers send malformed samples, the log stays within its rate: 64 of them
// are followed one by one, and the others share ten lines per interval and a summary.
TEST_F(ThrottledLogging, RefusedSamplesOfManyPublishersStayWithinTheRate)
{
  using std::chrono::steady_clock;
  steady_clock::time_point now{std::chrono::hours(1)};
  {
    rclcpp::detail::RefusedSamples refused("/imu", [&now]() {return now;});
    const auto count = [](const char * text) {
        return std::count_if(
          g_records.begin(), g_records.end(), [text](const std::string & record) {
            return record.find(text) != std::string::npos;
          });
      };
    constexpr uint64_t kPublishers = 100;
    constexpr uint64_t kSamples = 20;
    for (uint64_t sample = 0; sample < kSamples; ++sample) {
      for (uint64_t publisher = 1; publisher <= kPublishers; ++publisher) {
        refused.report(publisher, "sequence longer than the payload");
      }
    }
    EXPECT_EQ(g_records.size(), 64u + 10u);
    EXPECT_EQ(count("Dropped a malformed sample on topic '/imu'"), 74);

    g_records.clear();
    now += std::chrono::seconds(10);
    refused.report(kPublishers, "sequence longer than the payload");
    // The untracked publishers' samples beyond the ten lines, counted in one line.
    EXPECT_EQ(
      count(
        "710 more refused samples from 36 publishers in the last 10 s on topic '/imu'"), 1);
    // Each followed publisher's count is reported as it is forgotten; the one that sent now is
    // followed from here on.
    EXPECT_EQ(count("Dropped 19 more malformed samples on topic '/imu'"), 64);
    EXPECT_EQ(count("Dropped a malformed sample"), 1);
    EXPECT_EQ(g_records.size(), 66u);
    g_records.clear();
  }
  EXPECT_TRUE(g_records.empty());
}

}  // namespace
