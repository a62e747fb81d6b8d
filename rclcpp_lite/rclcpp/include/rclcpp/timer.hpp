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

#ifndef RCLCPP__TIMER_HPP_
#define RCLCPP__TIMER_HPP_

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

#include "rclcpp/clock.hpp"
#include "rclcpp/context.hpp"
#include "rclcpp/function_traits.hpp"
#include "rclcpp/macros.hpp"

namespace rclcpp
{

namespace detail
{

/// When a timer of `period` that was due at `next_call` is due again after running at `now`:
/// one period on, on the grid of its first due time, and past `now` when periods were missed
/// (they are skipped, not run late). Times are steady-clock nanoseconds.
std::chrono::nanoseconds next_call_time(
  std::chrono::nanoseconds next_call, std::chrono::nanoseconds now,
  std::chrono::nanoseconds period);

}  // namespace detail

/// A timer paced by a clock, first due one period after it is made. On a ROS time clock it
/// follows the clock's override while one is enabled (use_sim_time and /clock): it is due when
/// that time reaches its due time, and starts a period afresh when ROS time is switched on or
/// off or goes back.
class TimerBase
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(TimerBase)

  TimerBase(Clock::SharedPtr clock, std::chrono::nanoseconds period, Context::SharedPtr context);
  virtual ~TimerBase();
  RCLCPP_DISABLE_COPY(TimerBase)

  void cancel();
  bool is_canceled() const;
  /// Starts the period afresh from now.
  void reset();
  /// Negative when overdue; nanoseconds::max() when canceled. In the clock's time.
  std::chrono::nanoseconds time_until_trigger() const;
  bool is_ready() const;
  bool is_steady() const {return steady_;}
  Clock::SharedPtr get_clock() const {return clock_;}
  std::chrono::nanoseconds get_period() const {return period_;}

  /// For executors: moves the schedule on to the next due time before the callback runs;
  /// false when the timer was canceled.
  bool call();
  /// For executors: call() when the timer is due, under one look at the clock; false when it
  /// is not due or was canceled.
  bool call_if_ready();
  /// For executors: called after each reset(), and each change of a ROS time clock, on the
  /// thread that made it.
  void set_on_reset_callback(std::function<void()> callback);
  virtual void execute_callback() = 0;


  /// Marks the entity taken by a wait set (true) or free (false); returns the state before.
  bool exchange_in_use_by_wait_set_state(bool in_use_state)
  {
    return in_use_by_wait_set_.exchange(in_use_state);
  }

private:
  struct JumpLink;

  std::chrono::nanoseconds clock_now() const;
  void on_clock_jump(const rcl_time_jump_t & jump);

  mutable std::mutex mutex_;
  Context::SharedPtr context_;
  Clock::SharedPtr clock_;
  bool steady_;
  std::chrono::nanoseconds period_;
  std::chrono::nanoseconds next_call_;
  bool canceled_ = false;
  std::function<void()> on_reset_;
  // Lets the clock reach this timer while it lives: the clock may be calling a handler when
  // the timer goes away.
  std::shared_ptr<JumpLink> jump_link_;
  JumpHandler::SharedPtr jump_handler_;
  std::atomic_bool in_use_by_wait_set_{false};
};

using VoidCallbackType = std::function<void ()>;
using TimerCallbackType = std::function<void (TimerBase &)>;

template<
  typename FunctorT,
  typename std::enable_if<
    rclcpp::function_traits::same_arguments<FunctorT, VoidCallbackType>::value ||
    rclcpp::function_traits::same_arguments<FunctorT, TimerCallbackType>::value
  >::type * = nullptr
>
class GenericTimer : public TimerBase
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(GenericTimer)

  GenericTimer(
    Clock::SharedPtr clock, std::chrono::nanoseconds period, FunctorT && callback,
    Context::SharedPtr context)
  : TimerBase(std::move(clock), period, context), callback_(std::forward<FunctorT>(callback)) {}

  ~GenericTimer() override
  {
    cancel();
  }

  void execute_callback() override
  {
    if constexpr (rclcpp::function_traits::same_arguments<FunctorT, VoidCallbackType>::value) {
      callback_();
    } else {
      callback_(*this);
    }
  }

private:
  FunctorT callback_;
};

/// A timer paced by the steady clock, whatever ROS time does.
template<
  typename FunctorT,
  typename std::enable_if<
    rclcpp::function_traits::same_arguments<FunctorT, VoidCallbackType>::value ||
    rclcpp::function_traits::same_arguments<FunctorT, TimerCallbackType>::value
  >::type * = nullptr
>
class WallTimer : public GenericTimer<FunctorT>
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(WallTimer)

  WallTimer(std::chrono::nanoseconds period, FunctorT && callback, Context::SharedPtr context)
  : GenericTimer<FunctorT>(
      std::make_shared<Clock>(RCL_STEADY_TIME), period, std::move(callback), context) {}
};

}  // namespace rclcpp

#endif  // RCLCPP__TIMER_HPP_
