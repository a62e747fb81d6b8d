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


#ifndef RCLCPP__RATE_HPP_
#define RCLCPP__RATE_HPP_

#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <thread>

#include "rclcpp/macros.hpp"

namespace rclcpp
{

class RateBase
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(RateBase)

  virtual ~RateBase() {}
  virtual bool sleep() = 0;
  virtual bool is_steady() const = 0;
  virtual void reset() = 0;
};

/// Paces a loop on a std::chrono clock: sleep() waits for the end of the current period.
/// The periods keep their grid while the loop keeps up: one that overran by less than a period
/// is made up by a shorter sleep. A loop more than a period behind starts the grid afresh at
/// the late call, rather than running fast to catch up.
template<class Clock = std::chrono::high_resolution_clock>
class GenericRate : public RateBase
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(GenericRate)

  /// `rate` in Hz. Throws std::invalid_argument unless it is finite and positive.
  explicit GenericRate(double rate)
  : GenericRate(period_of(rate)) {}
  explicit GenericRate(std::chrono::nanoseconds period)
  : period_(period), last_interval_(Clock::now()) {}

  /// True after sleeping to the end of the period; false, without sleeping, when the period
  /// was already over.
  bool sleep() override
  {
    const auto now = Clock::now();
    if (now < last_interval_) {
      // The clock went back: the period starts again now.
      last_interval_ = now;
    }
    const auto next_interval = last_interval_ + period_;
    if (now >= next_interval) {
      last_interval_ = now - next_interval > period_ ? now : next_interval;
      return false;
    }
    last_interval_ = next_interval;
    std::this_thread::sleep_for(next_interval - now);
    return true;
  }

  bool is_steady() const override {return Clock::is_steady;}

  /// The current period starts now.
  void reset() override {last_interval_ = Clock::now();}

  std::chrono::nanoseconds period() const {return period_;}

private:
  RCLCPP_DISABLE_COPY(GenericRate)

  static std::chrono::nanoseconds period_of(double rate)
  {
    if (!std::isfinite(rate) || rate <= 0.0) {
      throw std::invalid_argument("rate must be a positive number of Hz");
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::duration<double>(1.0 / rate));
  }

  std::chrono::nanoseconds period_;
  typename Clock::time_point last_interval_;
};

/// On the system clock, as Humble's Rate: ROS time is not followed.
using Rate = GenericRate<std::chrono::system_clock>;
using WallRate = GenericRate<std::chrono::steady_clock>;

}  // namespace rclcpp

#endif  // RCLCPP__RATE_HPP_
