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
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "rclcpp/clock.hpp"
#include "rclcpp/exceptions/exceptions.hpp"
#include "rcutils/error_handling.h"
#include "rcutils/time.h"

namespace rclcpp
{

namespace
{

// Implements a clock over one of three sources: system time, steady time, or ROS time, which
// follows a settable override while that is active and system time otherwise. Changes to an active
// override, or to whether it is active, go through Impl::jump, which collects the interested
// handlers, runs their pre callbacks, applies the change under the lock, then runs their post
// callbacks. Sleeping on a ROS clock builds on the same mechanism by registering a temporary jump
// handler. One mutex in Impl guards the override and the handler list, and no callback runs while
// it is held.
[[noreturn]] void throw_error(
  exceptions::rcl_ret_t ret, const std::string & message, const std::string & prefix)
{
  exceptions::throw_from_rcl_error(
    exceptions::RCLErrorBase(ret, message, __FILE__, __LINE__), prefix);
}

using ReadClock = rcutils_ret_t (*)(rcutils_time_point_value_t *);

rcl_time_point_value_t read(ReadClock read_clock)
{
  rcutils_time_point_value_t now = 0;
  if (read_clock(&now) != RCUTILS_RET_OK) {
    // The text is copied before the reset, which clears the stored error.
    const std::string detail = rcutils_get_error_string().str;
    rcutils_reset_error();
    throw_error(exceptions::RCL_RET_ERROR, detail, "could not get current time stored");
  }
  return now;
}

}  // namespace

// The state behind a Clock. The mutex guards ros_time_active, ros_time and jump_handlers; type is
// const, so it is read without locking.
class Clock::Impl
{
public:
  explicit Impl(rcl_clock_type_t clock_type)
  : type(clock_type) {}

  // Throws unless this is a ROS time clock; `action` completes the error text.
  void expect_ros_time(const char * action, const char * prefix) const
  {
    if (type != RCL_ROS_TIME) {
      throw_error(
        exceptions::RCL_RET_ERROR,
        std::string("Clock is not of type RCL_ROS_TIME, cannot ") + action + ".", prefix);
    }
  }

  /// The live handlers that want to hear of `jump`.
  std::vector<JumpHandler::SharedPtr> handlers_for(const rcl_time_jump_t & jump)
  {
    std::vector<JumpHandler::SharedPtr> wanted;
    std::lock_guard<std::mutex> lock(mutex);
    for (auto it = jump_handlers.begin(); it != jump_handlers.end(); ) {
      auto handler = it->lock();
      if (!handler) {
        // Handlers unregister by expiring, and their dead entries are pruned here during the walk.
        it = jump_handlers.erase(it);
        continue;
      }
      const rcl_jump_threshold_t & threshold = handler->notice_threshold;
      const int64_t delta = jump.delta.nanoseconds;
      // A change of source looks only at on_clock_change and ignores the delta. For a plain move,
      // a zero threshold turns its direction off: with min_forward 1 and min_backward -1, deltas
      // of 5 and -1 pass while 0 does not.
      const bool passes = jump.clock_change != RCL_ROS_TIME_NO_CHANGE ?
        threshold.on_clock_change :
        (threshold.min_forward.nanoseconds > 0 && delta >= threshold.min_forward.nanoseconds) ||
        (threshold.min_backward.nanoseconds < 0 && delta <= threshold.min_backward.nanoseconds);
      if (passes) {
        wanted.push_back(std::move(handler));
      }
      ++it;
    }
    return wanted;
  }

  /// Changes the override under the lock, with the handlers told before and after; `change`
  /// returns the jump it made, or false for none.
  template<typename Change>
  void jump(Change change, const rcl_time_jump_t & expected)
  {
    // The list is taken once, so the same handlers get both calls, and its shared pointers keep
    // them alive until the end. The mutex is not held during callbacks because a handler may read
    // this clock, which locks that mutex again.
    const auto handlers = handlers_for(expected);
    for (const auto & handler : handlers) {
      if (handler->pre_callback) {
        handler->pre_callback();
      }
    }
    bool jumped = false;
    {
      std::lock_guard<std::mutex> lock(mutex);
      // The change checks the state again, since another thread may have made the same switch
      // after the caller's own check. It then returns false and the post callbacks are skipped,
      // although the pre callbacks have run.
      jumped = change();
    }
    for (const auto & handler : handlers) {
      if (jumped && handler->post_callback) {
        handler->post_callback(expected);
      }
    }
  }

  const rcl_clock_type_t type;
  // The override is written by the time source's thread while others read the clock.
  std::mutex mutex;
  bool ros_time_active = false;
  // Kept while the override is inactive, so enabling it resumes from the last value set, or from
  // 0.
  rcl_time_point_value_t ros_time = 0;
  // Weak, so that a registration lasts only as long as somebody holds the handler.
  std::vector<std::weak_ptr<JumpHandler>> jump_handlers;
};

JumpHandler::JumpHandler(
  pre_callback_t pre_callback, post_callback_t post_callback,
  const rcl_jump_threshold_t & threshold)
: pre_callback(std::move(pre_callback)), post_callback(std::move(post_callback)),
  notice_threshold(threshold)
{}

Clock::Clock(rcl_clock_type_t clock_type)
{
  switch (clock_type) {
    // An uninitialized clock can be constructed, but now() throws on it.
    case RCL_CLOCK_UNINITIALIZED:
    case RCL_ROS_TIME:
    case RCL_SYSTEM_TIME:
    case RCL_STEADY_TIME:
      break;
    default:
      throw_error(
        exceptions::RCL_RET_INVALID_ARGUMENT,
        "unknown clock type " + std::to_string(static_cast<int>(clock_type)),
        "failed to initialize rcl clock");
  }
  impl_ = std::make_shared<Impl>(clock_type);
}

Clock::~Clock() = default;

Time Clock::now() const
{
  switch (impl_->type) {
    case RCL_SYSTEM_TIME:
      return Time(read(rcutils_system_time_now), RCL_SYSTEM_TIME);
    case RCL_STEADY_TIME:
      return Time(read(rcutils_steady_time_now), RCL_STEADY_TIME);
    case RCL_ROS_TIME:
      {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        if (impl_->ros_time_active) {
          return Time(impl_->ros_time, RCL_ROS_TIME);
        }
      }
      // Without an override the value is system time, but it is tagged as ROS time so that it can
      // be compared with other times of this clock.
      return Time(read(rcutils_system_time_now), RCL_ROS_TIME);
    default:
      throw_error(
        exceptions::RCL_RET_ERROR,
        "Clock is not initialized or does not have get_now registered.",
        "could not get current time stored");
  }
}

bool Clock::ros_time_is_active() const
{
  impl_->expect_ros_time("query override state", "Failed to check ros_time_override_status");
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->ros_time_active;
}

rcl_clock_type_t Clock::get_clock_type() const noexcept
{
  return impl_->type;
}

void Clock::enable_ros_time_override()
{
  impl_->expect_ros_time("enable override", "Failed to enable ros_time_override");
  rcl_time_jump_t jump{RCL_ROS_TIME_ACTIVATED, {0}};
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->ros_time_active) {
      return;
    }
    // The jump runs from system time to the stored override: with 5 s stored and system time at
    // 100 s, the delta is -95 s.
    jump.delta.nanoseconds = impl_->ros_time - read(rcutils_system_time_now);
  }
  impl_->jump(
    [this]() {
      const bool changed = !impl_->ros_time_active;
      impl_->ros_time_active = true;
      return changed;
    }, jump);
}

void Clock::disable_ros_time_override()
{
  impl_->expect_ros_time("disable override", "Failed to disable ros_time_override");
  rcl_time_jump_t jump{RCL_ROS_TIME_DEACTIVATED, {0}};
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->ros_time_active) {
      return;
    }
    // The reverse of enabling: leaving an override of 5 s at system time 100 s gives a delta of
    // +95 s.
    jump.delta.nanoseconds = read(rcutils_system_time_now) - impl_->ros_time;
  }
  impl_->jump(
    [this]() {
      const bool changed = impl_->ros_time_active;
      impl_->ros_time_active = false;
      return changed;
    }, jump);
}

void Clock::set_ros_time_override(rcl_time_point_value_t nanoseconds)
{
  impl_->expect_ros_time("set time override", "Failed to set ros_time_override");
  rcl_time_jump_t jump{RCL_ROS_TIME_NO_CHANGE, {0}};
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // While inactive, the value is only stored and no handler is told, because now() does not
    // change.
    if (!impl_->ros_time_active) {
      impl_->ros_time = nanoseconds;
      return;
    }
    jump.delta.nanoseconds = nanoseconds - impl_->ros_time;
  }
  impl_->jump(
    [this, nanoseconds]() {
      impl_->ros_time = nanoseconds;
      return true;
    }, jump);
}

// The clock keeps only a weak reference, so the caller must hold the returned handler; dropping it
// ends the registration.
JumpHandler::SharedPtr Clock::create_jump_callback(
  JumpHandler::pre_callback_t pre_callback, JumpHandler::post_callback_t post_callback,
  const rcl_jump_threshold_t & threshold)
{
  auto handler =
    std::make_shared<JumpHandler>(std::move(pre_callback), std::move(post_callback), threshold);
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->jump_handlers.push_back(handler);
  return handler;
}

// Returns true once the clock has reached `until`, at once if it already has. Returns false if the
// context shuts down or the ROS time source is switched during the sleep, even if `until` has
// passed by then.
bool Clock::sleep_until(Time until, Context::SharedPtr context)
{
  // Checked up front because comparing times of different clock types throws.
  if (until.get_clock_type() != impl_->type) {
    throw std::runtime_error("until's clock type does not match this clock's type");
  }
  if (!context || !context->is_valid()) {
    throw std::runtime_error("context cannot be slept with because it's invalid");
  }
  // Each sleep waits on a condition of its own, woken by a shutdown of its context and, on a
  // ROS time clock, by every change of the clock.
  struct Wake
  {
    std::mutex mutex;
    std::condition_variable condition;
    bool source_changed = false;
  };
  // Shared with the callbacks, so it outlives this call if one of them is still running.
  auto wake = std::make_shared<Wake>();
  const auto notify = [wake]() {
      // Taking the mutex keeps a shutdown from slipping between the loop's check and its wait,
      // where the wakeup would be lost.
      std::lock_guard<std::mutex> lock(wake->mutex);
      wake->condition.notify_all();
    };
  const auto shutdown_handle = context->add_on_shutdown_callback(notify);
  // Removes the shutdown callback on every way out, including an exception from now().
  struct RemoveOnReturn
  {
    Context & context;
    Context::OnShutdownCallbackHandle handle;
    ~RemoveOnReturn() {context.remove_on_shutdown_callback(handle);}
  } remove_on_return{*context, shutdown_handle};

  JumpHandler::SharedPtr jump_handler;
  bool follows_override = false;
  if (impl_->type == RCL_ROS_TIME) {
    jump_handler = create_jump_callback(
      nullptr, [wake](const rcl_time_jump_t & jump) {
        std::lock_guard<std::mutex> lock(wake->mutex);
        if (jump.clock_change != RCL_ROS_TIME_NO_CHANGE) {
          wake->source_changed = true;
        }
        // Any move of at least 1 ns wakes the sleeper, which then compares the time again.
        wake->condition.notify_all();
      }, rcl_jump_threshold_t{true, {1}, {-1}});
    follows_override = ros_time_is_active();
  }

  std::unique_lock<std::mutex> lock(wake->mutex);
  // now() may lock the clock's mutex while wake->mutex is held. This cannot deadlock with a jump,
  // whose handlers lock wake->mutex only after the clock's mutex is released.
  while (context->is_valid() && !wake->source_changed && now() < until) {
    const std::chrono::nanoseconds left(until.nanoseconds() - now().nanoseconds());
    if (follows_override) {
      // Overridden time has no fixed relation to real time, so there is no deadline to compute;
      // only a jump or a shutdown ends the wait.
      wake->condition.wait(lock);
    } else if (impl_->type == RCL_STEADY_TIME) {
      // The deadline is built from the time left, so it does not depend on both steady clocks
      // sharing an epoch. Early wakeups are harmless, as the loop checks again.
      wake->condition.wait_until(lock, std::chrono::steady_clock::now() + left);
    } else {
      wake->condition.wait_until(lock, std::chrono::system_clock::now() + left);
    }
  }
  return context->is_valid() && !wake->source_changed && now() >= until;
}

bool Clock::sleep_for(Duration rel_time, Context::SharedPtr context)
{
  // A zero or negative duration returns without waiting, and a sum beyond int64_t nanoseconds
  // throws.
  return sleep_until(now() + rel_time, context);
}

}  // namespace rclcpp
