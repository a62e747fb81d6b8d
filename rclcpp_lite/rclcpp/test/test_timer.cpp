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

// The schedule a timer keeps: first due one period after creation, then on that grid, with
// missed periods skipped rather than run late.

#include <gtest/gtest.h>

#include <chrono>

#include "rclcpp/timer.hpp"

namespace
{

using std::chrono::nanoseconds;

TEST(TimerSchedule, NextCallStaysOnTheGrid)
{
  struct Case
  {
    const char * name;
    int64_t next_call;
    int64_t now;
    int64_t period;
    int64_t expected;
  };
  const Case cases[] = {
    {"on time", 1000, 1000, 1000, 2000},
    {"a little late keeps the grid", 1000, 1003, 1000, 2000},
    {"late by exactly one period: due now", 1000, 2000, 1000, 2000},
    {"late by 2.5 periods: the missed ones are skipped", 1000, 3500, 1000, 4000},
    {"late by just over one period", 1000, 2001, 1000, 3000},
    {"called early does not move the grid", 1000, 900, 1000, 2000},
    {"zero period is always due", 1000, 5000, 0, 5000},
    {"one second in nanoseconds", 1000000000, 1000120000, 1000000000, 2000000000},
  };
  for (const auto & c : cases) {
    EXPECT_EQ(
      rclcpp::detail::next_call_time(
        nanoseconds(c.next_call), nanoseconds(c.now), nanoseconds(c.period)),
      nanoseconds(c.expected)) << c.name;
  }
}

TEST(TimerSchedule, TimelineOfASlowCallback)
{
  // Period 1 s, a callback that takes 2.5 s: runs at 1, late at 3.5, then 4, 5.
  nanoseconds next = nanoseconds(1000);
  const int64_t call_times[] = {1000, 3500, 4000, 5000};
  const int64_t due_after[] = {2000, 4000, 5000, 6000};
  for (int i = 0; i < 4; ++i) {
    next = rclcpp::detail::next_call_time(next, nanoseconds(call_times[i]), nanoseconds(1000));
    EXPECT_EQ(next, nanoseconds(due_after[i])) << "call " << i;
  }
}

}  // namespace
