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

#ifndef TIME__TIME_ARITHMETIC_HPP_
#define TIME__TIME_ARITHMETIC_HPP_

// The nanosecond arithmetic that Duration and Time share.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace rclcpp
{
namespace detail
{

constexpr int64_t kNanosecondsPerSecond = 1000000000;

inline int64_t to_nanoseconds(int32_t seconds, uint32_t nanoseconds)
{
  return static_cast<int64_t>(seconds) * kNanosecondsPerSecond + nanoseconds;
}

/// Whole seconds rounded down, so that the nanosecond part is never negative.
template<typename SecondsT, typename NanosecondsT>
void split_nanoseconds(int64_t total, SecondsT & seconds, NanosecondsT & nanoseconds)
{
  int64_t quotient = total / kNanosecondsPerSecond;
  int64_t remainder = total % kNanosecondsPerSecond;
  if (remainder < 0) {
    quotient -= 1;
    remainder += kNanosecondsPerSecond;
  }
  seconds = static_cast<SecondsT>(quotient);
  nanoseconds = static_cast<NanosecondsT>(remainder);
}

/// lhs + rhs, or std::overflow_error / std::underflow_error "<what> leads to int64_t overflow".
inline int64_t checked_add(int64_t lhs, int64_t rhs, const char * what)
{
  int64_t sum = 0;
  if (__builtin_add_overflow(lhs, rhs, &sum)) {
    if (rhs > 0) {
      throw std::overflow_error(std::string(what) + " leads to int64_t overflow");
    }
    throw std::underflow_error(std::string(what) + " leads to int64_t underflow");
  }
  return sum;
}

/// lhs - rhs, with the errors of checked_add.
inline int64_t checked_subtract(int64_t lhs, int64_t rhs, const char * what)
{
  int64_t difference = 0;
  if (__builtin_sub_overflow(lhs, rhs, &difference)) {
    if (rhs < 0) {
      throw std::overflow_error(std::string(what) + " leads to int64_t overflow");
    }
    throw std::underflow_error(std::string(what) + " leads to int64_t underflow");
  }
  return difference;
}

}  // namespace detail
}  // namespace rclcpp

#endif  // TIME__TIME_ARITHMETIC_HPP_
