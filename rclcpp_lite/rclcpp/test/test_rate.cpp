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


// Rate: the grid a loop is paced on, when it keeps it and when it starts it afresh.

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <stdexcept>
#include <vector>

#include "rclcpp/rate.hpp"

namespace
{

using namespace std::chrono_literals;

/// A clock the test sets; what sleep() sleeps is real, so the steps are kept short.
struct SetClock
{
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<SetClock>;
  static constexpr bool is_steady = false;

  static time_point now() {return time_point(current);}
  static duration current;
};

SetClock::duration SetClock::current{0};

TEST(Rate, KeepsItsGridUnlessAWholePeriodWasMissed)
{
  struct Step
  {
    std::chrono::milliseconds call_at;
    bool sleeps;
  };
  // A 100 ms period from 0. The comments give the period's end each call is measured against.
  const std::vector<Step> steps = {
    {150ms, false},  // 100: 50 ms late, the grid stays
    {210ms, false},  // 200: late again
    {290ms, true},   // 300: sleeps 10 ms
    {651ms, false},  // 400: 251 ms late, more than a period: the grid starts again at 651
    {760ms, false},  // 751
    {800ms, true},   // 851
    {840ms, true},   // the clock went back, before 851: a period from 840
  };
  SetClock::current = 0ms;
  rclcpp::GenericRate<SetClock> rate(100ms);
  for (const auto & step : steps) {
    SetClock::current = step.call_at;
    EXPECT_EQ(rate.sleep(), step.sleeps) << "called at " << step.call_at.count() << " ms";
  }
  SetClock::current = 2000ms;
  rate.reset();
  SetClock::current = 2099ms;
  EXPECT_TRUE(rate.sleep());
}

TEST(Rate, PeriodsClocksAndBadRates)
{
  EXPECT_EQ(rclcpp::Rate(10.0).period(), 100ms);
  EXPECT_EQ(rclcpp::WallRate(2ms).period(), 2ms);
  EXPECT_FALSE(rclcpp::Rate(1.0).is_steady());
  EXPECT_TRUE(rclcpp::WallRate(1.0).is_steady());
  for (const double bad : {0.0, -1.0, std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN()})
  {
    EXPECT_THROW(rclcpp::Rate{bad}, std::invalid_argument) << bad;
  }
  rclcpp::WallRate rate(1000.0);
  EXPECT_TRUE(rate.sleep());
}

}  // namespace
