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

#include <chrono>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <utility>

#include "rclcpp/exceptions/exceptions.hpp"
#include "rclcpp/timer.hpp"
#include "rcutils/error_handling.h"
#include "rcutils/time.h"
#include "hot_path.hpp"

namespace rclcpp
{

namespace
{

// The clock rcl paces steady timers by.
RCLCPP_LITE_HOT std::chrono::nanoseconds steady_now()
{
  rcutils_time_point_value_t now = 0;
  if (rcutils_steady_time_now(&now) != RCUTILS_RET_OK) {
    const std::string detail = rcutils_get_error_string().str;
    rcutils_reset_error();
    exceptions::throw_from_rcl_error(
      exceptions::RCLErrorBase(exceptions::RCL_RET_ERROR, detail, __FILE__, __LINE__),
      "failed to read the steady clock");
  }
  return std::chrono::nanoseconds(now);
}

}  // namespace

namespace detail
{

RCLCPP_LITE_HOT std::chrono::nanoseconds next_call_time(
  std::chrono::nanoseconds next_call, std::chrono::nanoseconds now,
  std::chrono::nanoseconds period)
{
  if (period.count() == 0) {
    return now;
  }
  next_call += period;
  if (next_call < now) {
    const auto missed = (now - next_call + period - std::chrono::nanoseconds(1)) / period;
    next_call += missed * period;
  }
  return next_call;
}

}  // namespace detail

struct TimerBase::JumpLink
{
  std::mutex mutex;
  TimerBase * timer = nullptr;
};

TimerBase::TimerBase(
  Clock::SharedPtr clock, std::chrono::nanoseconds period, Context::SharedPtr context)
: context_(std::move(context)), clock_(std::move(clock)),
  steady_(clock_->get_clock_type() == RCL_STEADY_TIME), period_(period),
  next_call_(clock_now() + period)
{
  if (clock_->get_clock_type() == RCL_ROS_TIME) {
    // Every move of ROS time may make the timer due, or change when it is.
    auto link = std::make_shared<JumpLink>();
    link->timer = this;
    jump_link_ = link;
    jump_handler_ = clock_->create_jump_callback(
      nullptr, [link](const rcl_time_jump_t & jump) {
        std::lock_guard<std::mutex> lock(link->mutex);
        if (link->timer != nullptr) {
          link->timer->on_clock_jump(jump);
        }
      }, rcl_jump_threshold_t{true, {1}, {-1}});
  }
}

TimerBase::~TimerBase()
{
  if (jump_link_) {
    std::lock_guard<std::mutex> lock(jump_link_->mutex);
    jump_link_->timer = nullptr;
  }
}

RCLCPP_LITE_HOT std::chrono::nanoseconds TimerBase::clock_now() const
{
  return steady_ ? steady_now() : std::chrono::nanoseconds(clock_->now().nanoseconds());
}

void TimerBase::on_clock_jump(const rcl_time_jump_t & jump)
{
  std::function<void()> on_reset;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (jump.clock_change != RCL_ROS_TIME_NO_CHANGE || jump.delta.nanoseconds < 0) {
      next_call_ = clock_now() + period_;
    }
    on_reset = on_reset_;
  }
  if (on_reset) {
    on_reset();
  }
}

void TimerBase::cancel()
{
  std::lock_guard<std::mutex> lock(mutex_);
  canceled_ = true;
}

bool TimerBase::is_canceled() const
{
  std::lock_guard<std::mutex> lock(mutex_);
  return canceled_;
}

void TimerBase::reset()
{
  std::function<void()> on_reset;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    canceled_ = false;
    next_call_ = clock_now() + period_;
    on_reset = on_reset_;
  }
  if (on_reset) {
    on_reset();
  }
}

void TimerBase::set_on_reset_callback(std::function<void()> callback)
{
  std::lock_guard<std::mutex> lock(mutex_);
  on_reset_ = std::move(callback);
}

RCLCPP_LITE_HOT std::chrono::nanoseconds TimerBase::time_until_trigger() const
{
  std::lock_guard<std::mutex> lock(mutex_);
  if (canceled_) {
    return std::chrono::nanoseconds::max();
  }
  return next_call_ - clock_now();
}

bool TimerBase::is_ready() const
{
  return time_until_trigger() <= std::chrono::nanoseconds::zero();
}

bool TimerBase::call()
{
  std::lock_guard<std::mutex> lock(mutex_);
  if (canceled_) {
    return false;
  }
  next_call_ = detail::next_call_time(next_call_, clock_now(), period_);
  return true;
}

RCLCPP_LITE_HOT bool TimerBase::call_if_ready()
{
  std::lock_guard<std::mutex> lock(mutex_);
  const auto now = clock_now();
  if (canceled_ || next_call_ > now) {
    return false;
  }
  next_call_ = detail::next_call_time(next_call_, now, period_);
  return true;
}

}  // namespace rclcpp
