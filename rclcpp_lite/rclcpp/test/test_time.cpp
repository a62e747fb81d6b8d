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

// Duration, Time and Clock on their own: arithmetic, message conversions, errors, clock types.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "builtin_interfaces/msg/duration.hpp"
#include "builtin_interfaces/msg/time.hpp"
#include "rcl/time.h"
#include "rclcpp/rclcpp.hpp"
#include "rcutils/time.h"

namespace
{

using rclcpp::Clock;
using rclcpp::Duration;
using rclcpp::Time;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using std::chrono::seconds;

// These two edges let the tests land exactly on the int64_t limits and then one step past them,
// where the arithmetic must throw instead of wrapping.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
// INT32_MAX seconds and 999999999 nanoseconds.
constexpr int64_t kMaxStamp = 2147483647999999999;

// Pins the numeric values of the clock types, so a reordering of the enumerators stops the build.
static_assert(RCL_CLOCK_UNINITIALIZED == 0 && RCL_ROS_TIME == 1);
static_assert(RCL_SYSTEM_TIME == 2 && RCL_STEADY_TIME == 3);
// The tests pass int64_t nanosecond counts straight to and from the C layer, which needs both of
// its value types to be exactly int64_t.
static_assert(std::is_same<rcl_time_point_value_t, int64_t>::value);
static_assert(std::is_same<rcl_duration_value_t, int64_t>::value);
// As in rclcpp: chrono durations and messages convert implicitly, bare numbers do not.
static_assert(std::is_convertible<milliseconds, Duration>::value);
static_assert(std::is_convertible<builtin_interfaces::msg::Duration, Duration>::value);
static_assert(std::is_convertible<Duration, builtin_interfaces::msg::Duration>::value);
// With no default constructor, a Duration must start from an explicit value, which is why the
// tests below write Duration(0, 0) before assigning.
static_assert(!std::is_default_constructible<Duration>::value);
static_assert(std::is_convertible<builtin_interfaces::msg::Time, Time>::value);
static_assert(std::is_convertible<Time, builtin_interfaces::msg::Time>::value);
// A bare count does not say which clock it belongs to, so a Time has to be constructed explicitly,
// as in Time(int64_t{42}, RCL_ROS_TIME).
static_assert(!std::is_convertible<int64_t, Time>::value);
static_assert(std::is_same<Clock::SharedPtr, std::shared_ptr<Clock>>::value);

// The seconds are signed but the nanoseconds are not, so the fraction counts upwards even for
// negative values: (-2, 999999999) stands for -2000000000 + 999999999 = -1000000001 ns.
builtin_interfaces::msg::Duration duration_msg(int32_t sec, uint32_t nanosec)
{
  builtin_interfaces::msg::Duration msg;
  msg.sec = sec;
  msg.nanosec = nanosec;
  return msg;
}

builtin_interfaces::msg::Time time_msg(int32_t sec, uint32_t nanosec)
{
  builtin_interfaces::msg::Time msg;
  msg.sec = sec;
  msg.nanosec = nanosec;
  return msg;
}

// The check is an EXPECT because gtest's ASSERT macros return without a value and cannot be used
// in a function that returns one. A failed read is therefore reported, and the caller still gets a
// number.
int64_t system_now()
{
  rcutils_time_point_value_t now = 0;
  EXPECT_EQ(rcutils_system_time_now(&now), RCUTILS_RET_OK);
  return now;
}

int64_t steady_now()
{
  rcutils_time_point_value_t now = 0;
  EXPECT_EQ(rcutils_steady_time_now(&now), RCUTILS_RET_OK);
  return now;
}

// A call, the exception type it throws and that exception's whole text.
struct ErrorCase
{
  // Wrapping the call in a function delays it until expect_errors is inside its try block;
  // whatever it computes is discarded.
  std::function<void()> call;
  // A type_index is stored because std::type_info itself cannot be copied into a vector element.
  std::type_index error;
  std::string what;
};

// Runs each call and requires an exception of exactly the given type with exactly the given text.
// One failing case does not stop the others, since the failures are recorded without returning.
void expect_errors(const std::vector<ErrorCase> & cases)
{
  for (const auto & c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.call();
      ADD_FAILURE() << "no exception";
    } catch (const std::exception & error) {
      // The exception is caught by reference to a polymorphic base, so typeid yields its dynamic
      // type. An std::overflow_error therefore does not pass where std::runtime_error is expected,
      // although it derives from it.
      EXPECT_EQ(std::type_index(typeid(error)), c.error);
      EXPECT_EQ(std::string(error.what()), c.what);
    }
  }
}

// All six comparisons of `lower` and `higher`, and of `higher` and `same`, equal to it.
template<typename T>
void expect_comparisons(const T & lower, const T & higher, const T & same)
{
  // The operands are held by reference, so no copy is compared in their place; the caller's
  // arguments, temporaries included, live until the call ends.
  struct Case
  {
    const T & lhs;
    const T & rhs;
    std::vector<bool> expected;  // ==, !=, <, <=, >=, >
  };
  // The first two rows are the same pair in both orders, which catches an operator that ignores
  // the order of its operands. The third has equal values in two separate objects, where <= and >=
  // must hold but < and > must not.
  const std::vector<Case> cases = {
    {lower, higher, {false, true, true, true, false, false}},
    {higher, lower, {false, true, false, false, true, true}},
    {higher, same, {true, false, false, true, true, false}},
  };
  for (const auto & c : cases) {
    // All six results are gathered before the check, so one failure message shows the whole
    // pattern of operators.
    const std::vector<bool> results = {
      (c.lhs == c.rhs), (c.lhs != c.rhs), (c.lhs < c.rhs), (c.lhs <= c.rhs), (c.lhs >= c.rhs),
      (c.lhs > c.rhs)};
    EXPECT_EQ(results, c.expected);
  }
}

TEST(Duration, ConstructionsAndConversions)
{
  // Each row gives one Duration, its total in nanoseconds and the message it must turn into.
  struct Case
  {
    std::string name;
    Duration duration;
    int64_t nanoseconds;
    // The message's seconds are rounded down, not towards zero, so that nanosec stays within 0 to
    // 999999999. For -1500 ms that gives -2 s and 500000000 ns, because -2000000000 + 500000000 =
    // -1500000000.
    int32_t sec;
    uint32_t nanosec;
  };
  // Nanoseconds of a second or more carry into the seconds: (2, 1500000000) is 3500000000 ns, or 3
  // s and 500000000 ns. A fraction below one nanosecond is dropped, so 1e-10 s becomes 0. The rows
  // without an explicit Duration use the implicit conversions asserted above.
  const std::vector<Case> cases = {
    {"seconds and nanoseconds", Duration(1, 500000000), 1500000000, 1, 500000000},
    {"nanoseconds over a second", Duration(2, 1500000000), 3500000000, 3, 500000000},
    {"negative seconds", Duration(-1, 500000000), -500000000, -1, 500000000},
    {"from_seconds(-0.5)", Duration::from_seconds(-0.5), -500000000, -1, 500000000},
    {"from_seconds(2.25)", Duration::from_seconds(2.25), 2250000000, 2, 250000000},
    {"from_seconds truncates", Duration::from_seconds(1e-10), 0, 0, 0},
    {"from_nanoseconds(-1)", Duration::from_nanoseconds(-1), -1, -1, 999999999},
    {"from_nanoseconds(-1e9)", Duration::from_nanoseconds(-1000000000), -1000000000, -1, 0},
    {"std::chrono::nanoseconds", Duration(nanoseconds(7)), 7, 0, 7},
    {"std::chrono::milliseconds", Duration(milliseconds(-1500)), -1500000000, -2, 500000000},
    {"std::chrono::seconds", seconds(3), 3000000000, 3, 0},
    {"double seconds", std::chrono::duration<double>(0.25), 250000000, 0, 250000000},
    {"message", duration_msg(-2, 999999999), -1000000001, -2, 999999999},
    {"max()", Duration::max(), kMaxStamp, std::numeric_limits<int32_t>::max(), 999999999},
  };
  for (const auto & c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.duration.nanoseconds(), c.nanoseconds);
    // Seconds are a double, so they are compared within gtest's few-ULP tolerance; the integer
    // counts around this line must match exactly.
    EXPECT_DOUBLE_EQ(c.duration.seconds(), static_cast<double>(c.nanoseconds) / 1e9);
    EXPECT_EQ(c.duration.to_chrono<nanoseconds>(), nanoseconds(c.nanoseconds));
    const builtin_interfaces::msg::Duration msg = c.duration;
    EXPECT_EQ(msg.sec, c.sec);
    EXPECT_EQ(msg.nanosec, c.nanosec);
    // Going out to a message and back must lose nothing, including for negative values and for
    // max().
    EXPECT_EQ(Duration(msg), c.duration);
  }
  // Conversion to a coarser chrono unit truncates instead of rounding: 1.999 s gives 1 s, and 2.5
  // ms gives 2 ms.
  EXPECT_EQ(Duration(1, 999000000).to_chrono<seconds>(), seconds(1));
  EXPECT_EQ(Duration(0, 2500000).to_chrono<milliseconds>(), milliseconds(2));
  Duration assigned(0, 0);
  assigned = duration_msg(4, 5);
  EXPECT_EQ(assigned.nanoseconds(), 4000000005);
}

TEST(Duration, ArithmeticAndComparisons)
{
  struct Case
  {
    std::string name;
    // Each expression is a function so that it runs inside the loop under its own trace, and so
    // that the compound operators can work on a local copy.
    std::function<Duration()> compute;
    int64_t nanoseconds;
  };
  const Duration one(1, 0);
  const Duration half = Duration::from_seconds(0.5);
  // Scaling truncates the fraction, so 3 ns * 0.5 = 1.5 gives 1. The "-=" row takes 0.5 s from 1 s
  // three times and ends at -0.5 s, passing through zero. The two edge rows reach kMax and kMin
  // exactly and must not throw; this guards against an overflow check that is off by one.
  const std::vector<Case> cases = {
    {"1 + 0.5", [&] {return one + half;}, 1500000000},
    {"0.5 - 1", [&] {return half - one;}, -500000000},
    {"1 * 2.5", [&] {return one * 2.5;}, 2500000000},
    {"0.5 * -3", [&] {return half * -3.0;}, -1500000000},
    {"1 * 0", [&] {return one * 0.0;}, 0},
    {"3 ns * 0.5 truncates", [] {return Duration::from_nanoseconds(3) * 0.5;}, 1},
    {"+=", [&] {Duration d = one; d += half; return d;}, 1500000000},
    {"-=", [&] {Duration d = one; d -= half; d -= half; d -= half; return d;}, -500000000},
    {"*=", [&] {Duration d = half; d *= 4.0; return d;}, 2000000000},
    {"max at the int64_t edge", [] {return Duration::from_nanoseconds(kMax - 1) + Duration(0, 1);},
      kMax},
    {"min at the int64_t edge", [] {return Duration::from_nanoseconds(kMin + 1) - Duration(0, 1);},
      kMin},
  };
  for (const auto & c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.compute().nanoseconds(), c.nanoseconds);
  }
  // The equal value is built from 1000000000 ns instead of 1 s, so equality has to depend on the
  // total and not on how the duration was given.
  expect_comparisons(half, one, Duration(0, 1000000000));
}

TEST(Duration, OverflowAndScaleErrors)
{
  // These are the raw int64_t limits, well beyond Duration::max(), which stops at the largest
  // value a message can hold.
  const Duration max = Duration::from_nanoseconds(kMax);
  const Duration min = Duration::from_nanoseconds(kMin);
  const Duration tick = Duration::from_nanoseconds(1);
  const std::type_index overflow = typeid(std::overflow_error);
  const std::type_index underflow = typeid(std::underflow_error);
  const std::type_index runtime = typeid(std::runtime_error);
  // The error type follows the direction in which the result leaves the range. min * -1.0
  // overflows because the positive range is one shorter than the negative: the result would be
  // kMax + 1. A NaN or infinite scale is refused with a plain runtime_error, even for a duration
  // of 1 ns.
  expect_errors(
    {
      {[&] {max + tick;}, overflow, "addition leads to int64_t overflow"},
      {[&] {min + min;}, underflow, "addition leads to int64_t underflow"},
      {[&] {Duration d = max; d += max;}, overflow, "addition leads to int64_t overflow"},
      {[&] {max - min;}, overflow, "duration subtraction leads to int64_t overflow"},
      {[&] {min - tick;}, underflow, "duration subtraction leads to int64_t underflow"},
      {[&] {max * 1.5;}, overflow, "duration scaling leads to int64_t overflow"},
      {[&] {min * -1.0;}, overflow, "duration scaling leads to int64_t overflow"},
      {[&] {max * -2.0;}, underflow, "duration scaling leads to int64_t underflow"},
      {[&] {tick * std::nan("");}, runtime, "abnormal scale in rclcpp::Duration"},
      {[&] {tick * std::numeric_limits<double>::infinity();}, runtime,
        "abnormal scale in rclcpp::Duration"},
      {[&] {Duration d = tick; d *= -std::numeric_limits<double>::infinity();}, runtime,
        "abnormal scale in rclcpp::Duration"},
    });
}

TEST(Time, ConstructionsAndConversions)
{
  // As in the Duration table, but each row also names the clock type, because a Time carries one
  // that its message does not.
  struct Case
  {
    std::string name;
    Time time;
    int64_t nanoseconds;
    rcl_clock_type_t clock_type;
    int32_t sec;
    uint32_t nanosec;
  };
  // The clock type defaults to system time, except for a Time made from a message, which defaults
  // to ROS time. Excess nanoseconds carry over: (1, 2000000001) is 3 s and 1 ns. The constructor
  // from a single count accepts -1, which splits into -1 s and 999999999 ns.
  const std::vector<Case> cases = {
    {"default", Time(), 0, RCL_SYSTEM_TIME, 0, 0},
    {"seconds and nanoseconds", Time(2, 500000000), 2500000000, RCL_SYSTEM_TIME, 2, 500000000},
    {"nanoseconds over a second", Time(1, 2000000001, RCL_STEADY_TIME), 3000000001,
      RCL_STEADY_TIME, 3, 1},
    {"nanoseconds", Time(int64_t{1500000000}, RCL_ROS_TIME), 1500000000, RCL_ROS_TIME, 1,
      500000000},
    {"negative nanoseconds", Time(int64_t{-1}), -1, RCL_SYSTEM_TIME, -1, 999999999},
    {"message", time_msg(10, 20), 10000000020, RCL_ROS_TIME, 10, 20},
    {"message and clock type", Time(time_msg(10, 20), RCL_SYSTEM_TIME), 10000000020,
      RCL_SYSTEM_TIME, 10, 20},
    {"max()", Time::max(), kMaxStamp, RCL_SYSTEM_TIME, std::numeric_limits<int32_t>::max(),
      999999999},
    {"max(RCL_ROS_TIME)", Time::max(RCL_ROS_TIME), kMaxStamp, RCL_ROS_TIME,
      std::numeric_limits<int32_t>::max(), 999999999},
  };
  for (const auto & c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.time.nanoseconds(), c.nanoseconds);
    EXPECT_EQ(c.time.get_clock_type(), c.clock_type);
    EXPECT_DOUBLE_EQ(c.time.seconds(), static_cast<double>(c.nanoseconds) / 1e9);
    const builtin_interfaces::msg::Time msg = c.time;
    EXPECT_EQ(msg.sec, c.sec);
    EXPECT_EQ(msg.nanosec, c.nanosec);
  }
  // Starts on the steady clock so that the checks below can show that assigning a message replaces
  // the clock type as well as the value.
  Time assigned(int64_t{5}, RCL_STEADY_TIME);
  assigned = time_msg(3, 4);
  EXPECT_EQ(assigned.nanoseconds(), 3000000004);
  EXPECT_EQ(assigned.get_clock_type(), RCL_ROS_TIME);
}

TEST(Time, ArithmeticAndComparisons)
{
  struct Case
  {
    std::string name;
    std::function<Time()> compute;
    int64_t nanoseconds;
  };
  const Time t(10, 0, RCL_ROS_TIME);
  const Duration d = Duration::from_seconds(1.5);
  // Arithmetic may go below zero: 10 s + (-20 s) gives -10 s, although a Time cannot be
  // constructed from negative seconds. The last row lands exactly on kMax without throwing.
  const std::vector<Case> cases = {
    {"time + duration", [&] {return t + d;}, 11500000000},
    {"duration + time", [&] {return d + t;}, 11500000000},
    {"time - duration", [&] {return t - d;}, 8500000000},
    {"time + negative duration", [&] {return t + Duration(-20, 0);}, -10000000000},
    {"+=", [&] {Time x = t; x += d; x += d; return x;}, 13000000000},
    {"-=", [&] {Time x = t; x -= d; return x;}, 8500000000},
    {"at the int64_t edge", [] {return Time(kMax - 1) + Duration(0, 1);}, kMax},
  };
  for (const auto & c : cases) {
    SCOPED_TRACE(c.name);
    const Time result = c.compute();
    EXPECT_EQ(result.nanoseconds(), c.nanoseconds);
  }
  // A Duration has no clock type, so the result must take the one of the Time, whichever side it
  // stands on.
  EXPECT_EQ((t + d).get_clock_type(), RCL_ROS_TIME);
  EXPECT_EQ((d + t).get_clock_type(), RCL_ROS_TIME);
  EXPECT_EQ((t - d).get_clock_type(), RCL_ROS_TIME);
  // Subtracting two times gives a Duration, which is negative when the right-hand time is the
  // later one: 10 s - 11.5 s = -1.5 s.
  EXPECT_EQ((t - (t + d)).nanoseconds(), -1500000000);
  EXPECT_EQ(((t + d) - t), d);

  const Time later = t + d;
  // The equal time must be given the ROS clock type explicitly; with the default one the
  // comparison would throw.
  expect_comparisons(t, later, Time(int64_t{11500000000}, RCL_ROS_TIME));
}

TEST(Time, NegativeOverflowAndMixedSourceErrors)
{
  // Both limits use the default system clock type, as do the times subtracted from them below, so
  // those cases get past the clock type check and reach the range check.
  const Time max(kMax);
  const Time min(kMin);
  const Duration tick = Duration::from_nanoseconds(1);
  // These two differ in clock type alone, so the errors they cause cannot come from their values.
  const Time ros(1, 0, RCL_ROS_TIME);
  const Time system(1, 0, RCL_SYSTEM_TIME);
  const std::type_index overflow = typeid(std::overflow_error);
  const std::type_index underflow = typeid(std::underflow_error);
  const std::type_index runtime = typeid(std::runtime_error);
  const std::string negative = "cannot store a negative time point in rclcpp::Time";
  const std::string compare = "can't compare times with different time sources";
  // Negative seconds are refused in both constructors and in assignment from a message, even when
  // the nanoseconds bring the total close to zero, as in (-1, 999999999), which is -1 ns. The
  // subtraction texts differ between Time minus Duration and Time minus Time, so they also show
  // which operator threw. Even == and != throw for mixed clock types instead of reporting
  // inequality.
  expect_errors(
    {
      {[] {Time(-1, 0);}, runtime, negative},
      {[] {Time(-1, 999999999, RCL_ROS_TIME);}, runtime, negative},
      {[] {Time{time_msg(-1, 0)};}, runtime, negative},
      {[] {Time t; t = time_msg(-3, 0);}, runtime, negative},
      {[&] {max + tick;}, overflow, "addition leads to int64_t overflow"},
      {[&] {tick + max;}, overflow, "addition leads to int64_t overflow"},
      {[&] {min + Duration(-1, 0);}, underflow, "addition leads to int64_t underflow"},
      {[&] {Time t = max; t += tick;}, overflow, "addition leads to int64_t overflow"},
      {[&] {max - Duration(-1, 0);}, overflow, "subtraction leads to int64_t overflow"},
      {[&] {min - tick;}, underflow, "subtraction leads to int64_t underflow"},
      {[&] {Time t = min; t -= tick;}, underflow, "subtraction leads to int64_t underflow"},
      {[&] {max - Time(int64_t{-1});}, overflow, "time subtraction leads to int64_t overflow"},
      {[&] {min - Time(int64_t{1});}, underflow, "time subtraction leads to int64_t underflow"},
      {[&] {ros - system;}, runtime, "can't subtract times with different time sources"},
      {[&] {ros == system;}, runtime, compare},
      {[&] {ros != system;}, runtime, compare},
      {[&] {ros < system;}, runtime, compare},
      {[&] {ros <= system;}, runtime, compare},
      {[&] {ros >= system;}, runtime, compare},
      {[&] {ros > system;}, runtime, compare},
    });
}

TEST(Clock, EachTypeReadsItsClock)
{
  struct Case
  {
    rcl_clock_type_t type;
    std::function<int64_t()> source;
  };
  // ROS time is paired with the system source because a ROS clock follows system time as long as
  // no override is enabled.
  const std::vector<Case> cases = {
    {RCL_SYSTEM_TIME, system_now},
    {RCL_STEADY_TIME, steady_now},
    {RCL_ROS_TIME, system_now},
  };
  for (const auto & c : cases) {
    SCOPED_TRACE(c.type);
    const Clock clock(c.type);
    EXPECT_EQ(clock.get_clock_type(), c.type);
    // The clock's reading is bracketed by two direct reads of the same source, which needs no
    // tolerance for slow machines. It does assume that the system clock is not set back between
    // the reads.
    const int64_t before = c.source();
    const Time now = clock.now();
    const int64_t after = c.source();
    EXPECT_EQ(now.get_clock_type(), c.type);
    EXPECT_LE(before, now.nanoseconds());
    EXPECT_LE(now.nanoseconds(), after);
  }
  EXPECT_EQ(Clock().get_clock_type(), RCL_SYSTEM_TIME);
  EXPECT_EQ(Clock::make_shared(RCL_STEADY_TIME)->get_clock_type(), RCL_STEADY_TIME);
  const Clock::UniquePtr unique = Clock::make_unique(RCL_ROS_TIME);
  EXPECT_FALSE(unique->ros_time_is_active());
}

TEST(Clock, RosTimeOverride)
{
  Clock clock(RCL_ROS_TIME);
  // The copy is taken before any change, so the checks on it below show that copies share the
  // override state.
  const Clock copy = clock;
  // Setting a value does not enable the override: the clock must go on reading system time, which
  // is far above 42 ns, while the value is kept for later.
  clock.set_ros_time_override(42);
  EXPECT_FALSE(clock.ros_time_is_active());
  EXPECT_GT(clock.now().nanoseconds(), 42);

  clock.enable_ros_time_override();
  EXPECT_TRUE(clock.ros_time_is_active());
  EXPECT_EQ(clock.now(), Time(int64_t{42}, RCL_ROS_TIME));
  EXPECT_TRUE(copy.ros_time_is_active());
  EXPECT_EQ(copy.now().nanoseconds(), 42);
  // The override takes plain nanoseconds; Time(7, 0) merely serves to turn 7 s into 7000000000.
  clock.set_ros_time_override(Time(7, 0).nanoseconds());
  EXPECT_EQ(clock.now().nanoseconds(), 7000000000);

  clock.disable_ros_time_override();
  EXPECT_FALSE(clock.ros_time_is_active());
  const int64_t before = system_now();
  EXPECT_LE(before, clock.now().nanoseconds());
  // Disabling the override keeps the stored value, so enabling it again brings back 7 s without
  // another set.
  clock.enable_ros_time_override();
  EXPECT_EQ(clock.now().nanoseconds(), 7000000000);

  // An override enabled before any value was set reads as zero.
  Clock fresh(RCL_ROS_TIME);
  fresh.enable_ros_time_override();
  EXPECT_EQ(fresh.now().nanoseconds(), 0);
}

TEST(Clock, OverrideReadsWhileAnotherThreadSetsIt)
{
  Clock clock(RCL_ROS_TIME);
  clock.enable_ros_time_override();
  constexpr int64_t kLast = 2000;
  // The flag is atomic because both threads use it. It is set after the last write, so once the
  // reader sees it, the next read of the clock must return kLast.
  std::atomic<bool> done{false};
  std::thread writer([&clock, &done] {
      for (int64_t t = 1; t <= kLast; ++t) {
        clock.set_ros_time_override(t);
      }
      done = true;
    });
  int64_t seen = 0;
  bool ordered = true;
  // Checking seen as well as done forces one more read after the writer finishes. If the flag
  // turns true while seen is 1990, the loop runs again and picks up 2000.
  while (!done || seen < kLast) {
    const int64_t now = clock.now().nanoseconds();
    // The writer counts upwards from an initial 0, so a reading that goes back or exceeds kLast
    // would mean a torn or stale value. The result is kept in a flag and reported once, after the
    // threads have met.
    ordered = ordered && now >= seen && now <= kLast;
    seen = now;
  }
  // The thread has to be joined before it goes out of scope, since destroying a joinable
  // std::thread terminates the program.
  writer.join();
  EXPECT_TRUE(ordered);
  EXPECT_EQ(seen, kLast);
}

TEST(Clock, ErrorsOfTheLowerLayer)
{
  struct Case
  {
    std::string name;
    std::function<void()> call;
    std::type_index error;
    // Just the beginning of the text is given, up to ", at "; what follows is left unchecked.
    std::string what_start;
  };
  const std::type_index rcl_error = typeid(rclcpp::exceptions::RCLError);
  const std::string not_ros = ": Clock is not of type RCL_ROS_TIME, cannot ";
  // Querying the override state is an error on system and steady clocks, not a plain false as on a
  // ROS clock without an override. The first row constructs an uninitialized clock without
  // trouble; it is reading the time that throws.
  const std::vector<Case> cases = {
    {"uninitialized now", [] {Clock(RCL_CLOCK_UNINITIALIZED).now();}, rcl_error,
      "could not get current time stored: "
      "Clock is not initialized or does not have get_now registered., at "},
    {"system ros_time_is_active", [] {Clock(RCL_SYSTEM_TIME).ros_time_is_active();}, rcl_error,
      "Failed to check ros_time_override_status" + not_ros + "query override state., at "},
    {"steady ros_time_is_active", [] {Clock(RCL_STEADY_TIME).ros_time_is_active();}, rcl_error,
      "Failed to check ros_time_override_status" + not_ros + "query override state., at "},
    {"system enable", [] {Clock().enable_ros_time_override();}, rcl_error,
      "Failed to enable ros_time_override" + not_ros + "enable override., at "},
    {"steady disable", [] {Clock(RCL_STEADY_TIME).disable_ros_time_override();}, rcl_error,
      "Failed to disable ros_time_override" + not_ros + "disable override., at "},
    {"system set", [] {Clock().set_ros_time_override(1);}, rcl_error,
      "Failed to set ros_time_override" + not_ros + "set time override., at "},
  };
  for (const auto & c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.call();
      ADD_FAILURE() << "no exception";
    } catch (const std::exception & error) {
      EXPECT_EQ(std::type_index(typeid(error)), c.error);
      // rfind with position 0 can match nowhere but at the start, so this is a prefix test; a
      // mismatch gives npos, and the whole text is then printed.
      EXPECT_EQ(std::string(error.what()).rfind(c.what_start, 0), 0u) << error.what();
    }
  }
  // The type of an uninitialized clock can still be read, although its time cannot.
  EXPECT_EQ(Clock(RCL_CLOCK_UNINITIALIZED).get_clock_type(), RCL_CLOCK_UNINITIALIZED);
}

// ---- Jumps and sleeps ----------------------------------------------------------------------

TEST(Clock, JumpCallbacksHearTheJumpsPastTheirThreshold)
{
  Clock clock(RCL_ROS_TIME);
  struct Heard
  {
    // Counts the calls made before a jump, while post collects the jumps reported after it; the
    // two must agree for a listener that hears everything.
    int pre = 0;
    std::vector<rcl_time_jump_t> post;
  };
  // The callbacks keep a reference to the Heard object, so it must outlive the returned handler.
  // The objects are therefore declared ahead of the handlers, which are destroyed first.
  const auto listen = [&clock](Heard & heard, rcl_jump_threshold_t threshold) {
      return clock.create_jump_callback(
        [&heard]() {++heard.pre;},
        [&heard](const rcl_time_jump_t & jump) {heard.post.push_back(jump);}, threshold);
    };
  Heard changes, forward, backward, all;
  // The threshold fields are, in order, whether to report a change of clock source, the smallest
  // forward jump and the smallest backward jump, the latter as a negative number. A zero turns
  // that direction off, so this listener hears source changes alone.
  auto on_change = listen(changes, {true, {0}, {0}});
  auto big_forward = listen(forward, {false, {1000}, {0}});
  auto any_back = listen(backward, {false, {0}, {-1}});
  auto everything = listen(all, {true, {1}, {-1}});

  clock.set_ros_time_override(500);  // not active yet: no jump
  // Switching from system time to the override is a change of source, so it is heard by the
  // listeners that asked for those and not by the purely forward or backward ones.
  clock.enable_ros_time_override();
  clock.enable_ros_time_override();  // already active: no jump
  clock.set_ros_time_override(1000);  // +500
  // The one step that reaches the forward threshold of 1000; the +500 before it falls short.
  clock.set_ros_time_override(3000);  // +2000
  clock.set_ros_time_override(2999);  // -1
  clock.disable_ros_time_override();

  // A wrong size must end the test here, because indexing past the end of the vector below would
  // be undefined behaviour.
  ASSERT_EQ(changes.post.size(), 2u);
  EXPECT_EQ(changes.post[0].clock_change, RCL_ROS_TIME_ACTIVATED);
  EXPECT_EQ(changes.post[1].clock_change, RCL_ROS_TIME_DEACTIVATED);
  ASSERT_EQ(forward.post.size(), 1u);
  EXPECT_EQ(forward.post[0].clock_change, RCL_ROS_TIME_NO_CHANGE);
  EXPECT_EQ(forward.post[0].delta.nanoseconds, 2000);
  ASSERT_EQ(backward.post.size(), 1u);
  EXPECT_EQ(backward.post[0].delta.nanoseconds, -1);
  // The five are the activation, +500, +2000, -1 and the deactivation.
  EXPECT_EQ(all.post.size(), 5u);
  EXPECT_EQ(all.pre, 5);

  // A handler let go of hears nothing more.
  everything.reset();
  clock.enable_ros_time_override();
  EXPECT_EQ(all.post.size(), 5u);
  // The listener that is still held hears the new activation, its third change, which shows that
  // the clock did jump and that the released handler was really gone.
  EXPECT_EQ(changes.post.size(), 3u);
}

// Gives each test a context of its own, since these tests shut it down to wake sleepers and a
// context that was shut down is refused by later sleeps.
class Sleeps : public ::testing::Test
{
protected:
  void SetUp() override
  {
    context_ = std::make_shared<rclcpp::Context>();
    const char * argv[] = {"test_time"};
    context_->init(1, argv);
  }
  void TearDown() override {context_->shutdown("test done");}

  /// Runs `sleep` on a thread of its own, and says what it returned once `act` has run.
  static bool sleeps_through(
    const std::function<bool()> & sleep, const std::function<void()> & act)
  {
    // The plain result is written by the sleeper and read after the join, which makes the write
    // visible to this thread.
    std::atomic_bool done{false};
    bool result = false;
    std::thread sleeper([&]() {
        result = sleep();
        done = true;
      });
    // Gives the sleeper time to fall asleep, so that act normally meets a sleep in progress and
    // not one about to begin.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    act();
    // There is no timeout here: a sleep that act fails to end keeps the test waiting until the
    // sleep finishes by itself.
    sleeper.join();
    return result && done;
  }

  rclcpp::Context::SharedPtr context_;
};

TEST_F(Sleeps, ClockSleepsEndAtTheirTimeOrWhenTheyCannotReachIt)
{
  using namespace std::chrono_literals;
  Clock steady(RCL_STEADY_TIME);
  EXPECT_TRUE(steady.sleep_for(Duration(5ms), context_));
  // A target that has already passed counts as reached, so the call returns true.
  EXPECT_TRUE(steady.sleep_until(steady.now() - Duration(1s), context_));
  // The target must belong to the same type of clock; a system time given to a steady clock
  // throws.
  EXPECT_THROW(steady.sleep_until(Time(0, 0, RCL_SYSTEM_TIME), context_), std::runtime_error);

  // ROS time: the sleep follows the override, and ends when the override goes.
  Clock ros(RCL_ROS_TIME);
  ros.enable_ros_time_override();
  ros.set_ros_time_override(Time(1, 0).nanoseconds());
  // The first step, from 1 s to 2 s, is short of the 5 s target and must not end the sleep. The
  // second lands exactly on it, and reaching the target is enough.
  EXPECT_TRUE(
    sleeps_through(
      [&]() {return ros.sleep_until(Time(5, 0, RCL_ROS_TIME), context_);},
      [&]() {
        ros.set_ros_time_override(Time(2, 0).nanoseconds());
        std::this_thread::sleep_for(20ms);
        ros.set_ros_time_override(Time(5, 0).nanoseconds());
      }));
  // The clock stands at 5 s, so the target is 15 s of simulated time. Removing the override
  // changes the source under the sleeper, which returns false because the target was not reached.
  EXPECT_FALSE(
    sleeps_through(
      [&]() {return ros.sleep_for(Duration(10s), context_);},
      [&]() {ros.disable_ros_time_override();}));

  // A shutdown ends any sleep; an invalid context is refused.
  Clock system(RCL_SYSTEM_TIME);
  EXPECT_FALSE(
    sleeps_through(
      [&]() {return system.sleep_for(Duration(60s), context_);},
      [&]() {context_->shutdown("wake up");}));
  // This has to come last: it relies on the shutdown just above having made the context invalid.
  EXPECT_THROW(system.sleep_for(Duration(1ms), context_), std::runtime_error);
}

TEST_F(Sleeps, ContextSleepsAndShutdownCallbacks)
{
  using namespace std::chrono_literals;
  EXPECT_TRUE(rclcpp::sleep_for(1ms, context_));
  std::vector<std::string> order;
  context_->add_pre_shutdown_callback(
    [&]() {order.push_back(context_->is_valid() ? "pre, valid" : "pre, invalid");});
  // The returned handle is what identifies a callback for removal; the other registrations discard
  // theirs and stay in place.
  auto dropped = context_->add_pre_shutdown_callback([&]() {order.push_back("dropped");});
  context_->add_on_shutdown_callback(
    [&]() {order.push_back(context_->is_valid() ? "on, valid" : "on, invalid");});
  EXPECT_TRUE(context_->remove_pre_shutdown_callback(dropped));
  // Removing the same handle twice is harmless, but the second call reports that nothing was
  // found.
  EXPECT_FALSE(context_->remove_pre_shutdown_callback(dropped));
  EXPECT_EQ(context_->get_pre_shutdown_callbacks().size(), 1u);
  EXPECT_FALSE(
    sleeps_through(
      [&]() {return rclcpp::sleep_for(60s, context_);},
      [&]() {context_->shutdown("wake up");}));
  // Pre-shutdown callbacks run while the context is still valid, and on-shutdown callbacks after
  // it has become invalid. The removed callback must leave no entry.
  EXPECT_EQ(order, (std::vector<std::string>{"pre, valid", "on, invalid"}));
}

}  // namespace
