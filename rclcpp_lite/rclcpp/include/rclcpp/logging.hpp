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

#ifndef RCLCPP__LOGGING_HPP_
#define RCLCPP__LOGGING_HPP_

#include <sstream>
#include <type_traits>

#include "rcutils/logging_macros.h"
#include "rcutils/time.h"
#include "rclcpp/logger.hpp"

// The RCLCPP_* logging macros: a compile-time check that the first argument is an
// rclcpp::Logger, then rcutils' own macro, which initialises logging on first use, keeps the
// call site's location and formats nothing unless the level is enabled.

#define RCLCPP_LOG_MIN_SEVERITY_DEBUG 0
// The numbers only rank the levels for the #if tests below. They are a different scale from
// Logger::Level, where Info is 20 and not 1, so a value of one must not be used as the other.
#define RCLCPP_LOG_MIN_SEVERITY_INFO 1
#define RCLCPP_LOG_MIN_SEVERITY_WARN 2
#define RCLCPP_LOG_MIN_SEVERITY_ERROR 3
#define RCLCPP_LOG_MIN_SEVERITY_FATAL 4
// One above FATAL, so that each of the five "greater than" tests below holds and no RCLCPP_* call
// logs.
#define RCLCPP_LOG_MIN_SEVERITY_NONE 5

#ifndef RCLCPP_LOG_MIN_SEVERITY
// The default keeps every level. A build that wants fewer must define RCLCPP_LOG_MIN_SEVERITY
// before this header is first included. It may name one of the constants above, because they are
// expanded only at the #if tests; a misspelt name counts as 0 there, which is DEBUG and so keeps
// everything.
#define RCLCPP_LOG_MIN_SEVERITY RCLCPP_LOG_MIN_SEVERITY_DEBUG
#endif

// The reference has to come off before the const: `const Logger &` becomes `const Logger`, then
// `Logger`, whereas remove_cv on the reference itself would change nothing. decltype does not
// evaluate the logger expression. The match is exact, so a class derived from Logger is refused,
// as is a format string passed first by mistake. The final semicolon is left to the place of use.
#define RCLCPP_LITE_CHECK_LOGGER(logger) \
  static_assert( \
    ::std::is_same< \
      typename ::std::remove_cv_t<typename ::std::remove_reference_t<decltype(logger)>>, \
      ::rclcpp::Logger>::value, \
    "First argument to logging macros must be an rclcpp::Logger")

// The do/while (0) makes the call a single statement, so it fits an if/else without braces. The
// logger is in parentheses so that an expression such as `a ? b : c` works. get_name() is passed
// straight on, not kept in a variable: its pointer belongs to the Logger's string and could dangle
// once a temporary logger is gone.
#define RCLCPP_LITE_LOG(rcutils_macro, logger, ...) \
  do { \
    RCLCPP_LITE_CHECK_LOGGER(logger); \
    rcutils_macro((logger).get_name(), __VA_ARGS__); \
  } while (0)

// For the rcutils macros that take a condition ahead of the name. The RCLCPP_* macros put the
// logger first, so the two change places here: (logger, expression, ...) goes on as (expression,
// name, ...).
#define RCLCPP_LITE_LOG_WITH(rcutils_macro, first, logger, ...) \
  do { \
    RCLCPP_LITE_CHECK_LOGGER(logger); \
    rcutils_macro(first, (logger).get_name(), __VA_ARGS__); \
  } while (0)

// stream_arg is pasted without parentheses so that `"x=" << x` chains onto the stream; an argument
// like `a ? b : c` therefore needs its own. The text is built before rcutils looks at the level,
// so its cost and side effects occur even when the record is not logged. It goes out through "%s"
// so that a percent sign in it is not read as a format. The unusual variable name avoids hiding
// one that the caller streams.
#define RCLCPP_LITE_LOG_STREAM(rcutils_macro, logger, stream_arg) \
  do { \
    RCLCPP_LITE_CHECK_LOGGER(logger); \
    ::std::stringstream rclcpp_stream_ss_; \
    rclcpp_stream_ss_ << stream_arg; \
    rcutils_macro((logger).get_name(), "%s", rclcpp_stream_ss_.str().c_str()); \
  } while (0)

// The text is complete before `first` reaches the rcutils macro, so a false condition stops the
// record but not the evaluation of stream_arg.
#define RCLCPP_LITE_LOG_STREAM_WITH(rcutils_macro, first, logger, stream_arg) \
  do { \
    RCLCPP_LITE_CHECK_LOGGER(logger); \
    ::std::stringstream rclcpp_stream_ss_; \
    rclcpp_stream_ss_ << stream_arg; \
    rcutils_macro(first, (logger).get_name(), "%s", rclcpp_stream_ss_.str().c_str()); \
  } while (0)

// The clock (an lvalue with now()) is read through rcutils' time-getter slot; a clock that
// cannot be read skips the record and says so on stderr.
#define RCLCPP_LITE_TIME_GETTER(macro_name, clock) \
  [&rclcpp_lite_clock_ = clock](rcutils_time_point_value_t * now)->rcutils_ret_t { \
    try { \
      *now = rclcpp_lite_clock_.now().nanoseconds(); \
    } catch (...) { \
      RCUTILS_SAFE_FWRITE_TO_STDERR( \
        "[rclcpp|logging.hpp] " macro_name " could not get current time stamp\n"); \
      return RCUTILS_RET_ERROR; \
    } \
    return RCUTILS_RET_OK; \
  }

// macro_name must be a string literal, since the time getter joins it to the literals around it.
// The getter is a local that holds the clock by reference, and it is used only within this block,
// so the clock need only outlive the statement. The duration is in milliseconds: with 1000, after
// a record at 10.0 s a call at 10.4 s is dropped and one at 11.0 s is logged.
#define RCLCPP_LITE_LOG_THROTTLE(rcutils_macro, macro_name, logger, clock, duration, ...) \
  do { \
    RCLCPP_LITE_CHECK_LOGGER(logger); \
    auto rclcpp_lite_get_now_ = RCLCPP_LITE_TIME_GETTER(macro_name, clock); \
    rcutils_macro(rclcpp_lite_get_now_, duration, (logger).get_name(), __VA_ARGS__); \
  } while (0)

// The throttle is decided inside the rcutils macro, after the stream has been filled, so a dropped
// call still pays for formatting its text.
#define RCLCPP_LITE_LOG_STREAM_THROTTLE( \
    rcutils_macro, macro_name, logger, clock, duration, stream_arg) \
  do { \
    RCLCPP_LITE_CHECK_LOGGER(logger); \
    auto rclcpp_lite_get_now_ = RCLCPP_LITE_TIME_GETTER(macro_name, clock); \
    ::std::stringstream rclcpp_stream_ss_; \
    rclcpp_stream_ss_ << stream_arg; \
    rcutils_macro( \
      rclcpp_lite_get_now_, duration, (logger).get_name(), "%s", \
      rclcpp_stream_ss_.str().c_str()); \
  } while (0)

// Still a statement that takes a semicolon, but the arguments vanish: none is evaluated, and the
// logger's type is not checked. Code that relies on a side effect in a log argument changes
// behaviour when its level is compiled out.
#define RCLCPP_LITE_LOG_NOTHING(...) do {} while (0)

#if (RCLCPP_LOG_MIN_SEVERITY > RCLCPP_LOG_MIN_SEVERITY_DEBUG)
// Taken when the minimum is INFO (1) or higher, as 1 > 0. Both branches define the same fourteen
// names; a variant added to only one of them would fail to compile under the other setting. Being
// variadic, these accept the arguments of any variant.
#define RCLCPP_DEBUG(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_DEBUG_ONCE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_DEBUG_EXPRESSION(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_DEBUG_FUNCTION(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_DEBUG_SKIPFIRST(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_DEBUG_THROTTLE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_DEBUG_SKIPFIRST_THROTTLE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_DEBUG_STREAM(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_DEBUG_STREAM_ONCE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_DEBUG_STREAM_EXPRESSION(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_DEBUG_STREAM_FUNCTION(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_DEBUG_STREAM_SKIPFIRST(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_DEBUG_STREAM_THROTTLE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_DEBUG_STREAM_SKIPFIRST_THROTTLE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#else
// The rcutils macro is passed by its bare name. A function-like macro expands only when a
// parenthesis follows it, which first happens inside RCLCPP_LITE_LOG.
#define RCLCPP_DEBUG(logger, ...) RCLCPP_LITE_LOG(RCUTILS_LOG_DEBUG_NAMED, logger, __VA_ARGS__)
// The "already logged" flag is a static in the expanded code, so it belongs to the place of the
// call and not to the logger: two calls with the same text log once each, and all objects running
// the same line share one flag.
#define RCLCPP_DEBUG_ONCE(logger, ...) \
  RCLCPP_LITE_LOG(RCUTILS_LOG_DEBUG_ONCE_NAMED, logger, __VA_ARGS__)
// The expression becomes a condition around the log call, so the format arguments are evaluated
// only when it is true.
#define RCLCPP_DEBUG_EXPRESSION(logger, expression, ...) \
  RCLCPP_LITE_LOG_WITH(RCUTILS_LOG_DEBUG_EXPRESSION_NAMED, expression, logger, __VA_ARGS__)
// `function` is called with no arguments, and the record goes out only when it returns true.
#define RCLCPP_DEBUG_FUNCTION(logger, function, ...) \
  RCLCPP_LITE_LOG_WITH(RCUTILS_LOG_DEBUG_FUNCTION_NAMED, function, logger, __VA_ARGS__)
// Drops the first record at this place and logs the later ones, the reverse of the ONCE variant.
#define RCLCPP_DEBUG_SKIPFIRST(logger, ...) \
  RCLCPP_LITE_LOG(RCUTILS_LOG_DEBUG_SKIPFIRST_NAMED, logger, __VA_ARGS__)
// The time of the last record is kept for each place of call, so two throttled lines do not hold
// each other back. The literal is this macro's own name, written to stderr when the clock fails,
// and has to be kept in step by hand.
#define RCLCPP_DEBUG_THROTTLE(logger, clock, duration, ...) \
  RCLCPP_LITE_LOG_THROTTLE( \
    RCUTILS_LOG_DEBUG_THROTTLE_NAMED, "RCLCPP_DEBUG_THROTTLE", \
    logger, clock, duration, __VA_ARGS__)
// The first call is dropped, and the calls after it are limited by the duration.
#define RCLCPP_DEBUG_SKIPFIRST_THROTTLE(logger, clock, duration, ...) \
  RCLCPP_LITE_LOG_THROTTLE( \
    RCUTILS_LOG_DEBUG_SKIPFIRST_THROTTLE_NAMED, "RCLCPP_DEBUG_SKIPFIRST_THROTTLE", \
    logger, clock, duration, __VA_ARGS__)
// stream_arg is a single macro parameter, so a comma outside parentheses, as in `f<int, int>()`,
// splits it and must be wrapped in parentheses.
#define RCLCPP_DEBUG_STREAM(logger, stream_arg) \
  RCLCPP_LITE_LOG_STREAM(RCUTILS_LOG_DEBUG_NAMED, logger, stream_arg)
// Only one record goes out, but the text is put together again on each pass. In a hot loop the
// printf-style ONCE variant avoids that.
#define RCLCPP_DEBUG_STREAM_ONCE(logger, stream_arg) \
  RCLCPP_LITE_LOG_STREAM(RCUTILS_LOG_DEBUG_ONCE_NAMED, logger, stream_arg)
// The condition cannot guard the text: with `p != nullptr` as the expression and `*p` as the
// stream argument, p is dereferenced either way.
#define RCLCPP_DEBUG_STREAM_EXPRESSION(logger, expression, stream_arg) \
  RCLCPP_LITE_LOG_STREAM_WITH(RCUTILS_LOG_DEBUG_EXPRESSION_NAMED, expression, logger, stream_arg)
#define RCLCPP_DEBUG_STREAM_FUNCTION(logger, function, stream_arg) \
  RCLCPP_LITE_LOG_STREAM_WITH(RCUTILS_LOG_DEBUG_FUNCTION_NAMED, function, logger, stream_arg)
#define RCLCPP_DEBUG_STREAM_SKIPFIRST(logger, stream_arg) \
  RCLCPP_LITE_LOG_STREAM(RCUTILS_LOG_DEBUG_SKIPFIRST_NAMED, logger, stream_arg)
// A short duration or a long one costs the same here, as each call formats its text before the
// clock is read.
#define RCLCPP_DEBUG_STREAM_THROTTLE(logger, clock, duration, stream_arg) \
  RCLCPP_LITE_LOG_STREAM_THROTTLE( \
    RCUTILS_LOG_DEBUG_THROTTLE_NAMED, "RCLCPP_DEBUG_STREAM_THROTTLE", \
    logger, clock, duration, stream_arg)
#define RCLCPP_DEBUG_STREAM_SKIPFIRST_THROTTLE(logger, clock, duration, stream_arg) \
  RCLCPP_LITE_LOG_STREAM_THROTTLE( \
    RCUTILS_LOG_DEBUG_SKIPFIRST_THROTTLE_NAMED, "RCLCPP_DEBUG_STREAM_SKIPFIRST_THROTTLE", \
    logger, clock, duration, stream_arg)
#endif

#if (RCLCPP_LOG_MIN_SEVERITY > RCLCPP_LOG_MIN_SEVERITY_INFO)
// Taken from WARN upwards: 2 > 1 removes INFO, while a minimum of INFO itself gives 1 > 1, which
// is false and keeps it. The notice in LoanedMessage's constructor disappears with this branch
// too.
#define RCLCPP_INFO(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_INFO_ONCE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_INFO_EXPRESSION(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_INFO_FUNCTION(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_INFO_SKIPFIRST(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_INFO_THROTTLE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_INFO_SKIPFIRST_THROTTLE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_INFO_STREAM(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_INFO_STREAM_ONCE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_INFO_STREAM_EXPRESSION(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_INFO_STREAM_FUNCTION(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_INFO_STREAM_SKIPFIRST(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_INFO_STREAM_THROTTLE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_INFO_STREAM_SKIPFIRST_THROTTLE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#else
#define RCLCPP_INFO(logger, ...) RCLCPP_LITE_LOG(RCUTILS_LOG_INFO_NAMED, logger, __VA_ARGS__)
// Inside a template each instantiation has its own flag. LoanedMessage's constructor uses this
// macro, so its notice can appear once for each message type and not just once in the process.
#define RCLCPP_INFO_ONCE(logger, ...) \
  RCLCPP_LITE_LOG(RCUTILS_LOG_INFO_ONCE_NAMED, logger, __VA_ARGS__)
#define RCLCPP_INFO_EXPRESSION(logger, expression, ...) \
  RCLCPP_LITE_LOG_WITH(RCUTILS_LOG_INFO_EXPRESSION_NAMED, expression, logger, __VA_ARGS__)
#define RCLCPP_INFO_FUNCTION(logger, function, ...) \
  RCLCPP_LITE_LOG_WITH(RCUTILS_LOG_INFO_FUNCTION_NAMED, function, logger, __VA_ARGS__)
#define RCLCPP_INFO_SKIPFIRST(logger, ...) \
  RCLCPP_LITE_LOG(RCUTILS_LOG_INFO_SKIPFIRST_NAMED, logger, __VA_ARGS__)
#define RCLCPP_INFO_THROTTLE(logger, clock, duration, ...) \
  RCLCPP_LITE_LOG_THROTTLE( \
    RCUTILS_LOG_INFO_THROTTLE_NAMED, "RCLCPP_INFO_THROTTLE", \
    logger, clock, duration, __VA_ARGS__)
#define RCLCPP_INFO_SKIPFIRST_THROTTLE(logger, clock, duration, ...) \
  RCLCPP_LITE_LOG_THROTTLE( \
    RCUTILS_LOG_INFO_SKIPFIRST_THROTTLE_NAMED, "RCLCPP_INFO_SKIPFIRST_THROTTLE", \
    logger, clock, duration, __VA_ARGS__)
#define RCLCPP_INFO_STREAM(logger, stream_arg) \
  RCLCPP_LITE_LOG_STREAM(RCUTILS_LOG_INFO_NAMED, logger, stream_arg)
#define RCLCPP_INFO_STREAM_ONCE(logger, stream_arg) \
  RCLCPP_LITE_LOG_STREAM(RCUTILS_LOG_INFO_ONCE_NAMED, logger, stream_arg)
#define RCLCPP_INFO_STREAM_EXPRESSION(logger, expression, stream_arg) \
  RCLCPP_LITE_LOG_STREAM_WITH(RCUTILS_LOG_INFO_EXPRESSION_NAMED, expression, logger, stream_arg)
#define RCLCPP_INFO_STREAM_FUNCTION(logger, function, stream_arg) \
  RCLCPP_LITE_LOG_STREAM_WITH(RCUTILS_LOG_INFO_FUNCTION_NAMED, function, logger, stream_arg)
#define RCLCPP_INFO_STREAM_SKIPFIRST(logger, stream_arg) \
  RCLCPP_LITE_LOG_STREAM(RCUTILS_LOG_INFO_SKIPFIRST_NAMED, logger, stream_arg)
#define RCLCPP_INFO_STREAM_THROTTLE(logger, clock, duration, stream_arg) \
  RCLCPP_LITE_LOG_STREAM_THROTTLE( \
    RCUTILS_LOG_INFO_THROTTLE_NAMED, "RCLCPP_INFO_STREAM_THROTTLE", \
    logger, clock, duration, stream_arg)
#define RCLCPP_INFO_STREAM_SKIPFIRST_THROTTLE(logger, clock, duration, stream_arg) \
  RCLCPP_LITE_LOG_STREAM_THROTTLE( \
    RCUTILS_LOG_INFO_SKIPFIRST_THROTTLE_NAMED, "RCLCPP_INFO_STREAM_SKIPFIRST_THROTTLE", \
    logger, clock, duration, stream_arg)
#endif

#if (RCLCPP_LOG_MIN_SEVERITY > RCLCPP_LOG_MIN_SEVERITY_WARN)
// Taken for a minimum of ERROR, FATAL or NONE.
#define RCLCPP_WARN(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_WARN_ONCE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_WARN_EXPRESSION(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_WARN_FUNCTION(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_WARN_SKIPFIRST(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_WARN_THROTTLE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_WARN_SKIPFIRST_THROTTLE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_WARN_STREAM(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_WARN_STREAM_ONCE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_WARN_STREAM_EXPRESSION(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_WARN_STREAM_FUNCTION(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_WARN_STREAM_SKIPFIRST(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_WARN_STREAM_THROTTLE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_WARN_STREAM_SKIPFIRST_THROTTLE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#else
// What is compiled in here is still subject to the level at run time, as set by Logger::set_level;
// that can silence these records but cannot bring back ones removed by the branch above.
#define RCLCPP_WARN(logger, ...) RCLCPP_LITE_LOG(RCUTILS_LOG_WARN_NAMED, logger, __VA_ARGS__)
#define RCLCPP_WARN_ONCE(logger, ...) \
  RCLCPP_LITE_LOG(RCUTILS_LOG_WARN_ONCE_NAMED, logger, __VA_ARGS__)
#define RCLCPP_WARN_EXPRESSION(logger, expression, ...) \
  RCLCPP_LITE_LOG_WITH(RCUTILS_LOG_WARN_EXPRESSION_NAMED, expression, logger, __VA_ARGS__)
#define RCLCPP_WARN_FUNCTION(logger, function, ...) \
  RCLCPP_LITE_LOG_WITH(RCUTILS_LOG_WARN_FUNCTION_NAMED, function, logger, __VA_ARGS__)
#define RCLCPP_WARN_SKIPFIRST(logger, ...) \
  RCLCPP_LITE_LOG(RCUTILS_LOG_WARN_SKIPFIRST_NAMED, logger, __VA_ARGS__)
#define RCLCPP_WARN_THROTTLE(logger, clock, duration, ...) \
  RCLCPP_LITE_LOG_THROTTLE( \
    RCUTILS_LOG_WARN_THROTTLE_NAMED, "RCLCPP_WARN_THROTTLE", \
    logger, clock, duration, __VA_ARGS__)
#define RCLCPP_WARN_SKIPFIRST_THROTTLE(logger, clock, duration, ...) \
  RCLCPP_LITE_LOG_THROTTLE( \
    RCUTILS_LOG_WARN_SKIPFIRST_THROTTLE_NAMED, "RCLCPP_WARN_SKIPFIRST_THROTTLE", \
    logger, clock, duration, __VA_ARGS__)
#define RCLCPP_WARN_STREAM(logger, stream_arg) \
  RCLCPP_LITE_LOG_STREAM(RCUTILS_LOG_WARN_NAMED, logger, stream_arg)
#define RCLCPP_WARN_STREAM_ONCE(logger, stream_arg) \
  RCLCPP_LITE_LOG_STREAM(RCUTILS_LOG_WARN_ONCE_NAMED, logger, stream_arg)
#define RCLCPP_WARN_STREAM_EXPRESSION(logger, expression, stream_arg) \
  RCLCPP_LITE_LOG_STREAM_WITH(RCUTILS_LOG_WARN_EXPRESSION_NAMED, expression, logger, stream_arg)
#define RCLCPP_WARN_STREAM_FUNCTION(logger, function, stream_arg) \
  RCLCPP_LITE_LOG_STREAM_WITH(RCUTILS_LOG_WARN_FUNCTION_NAMED, function, logger, stream_arg)
#define RCLCPP_WARN_STREAM_SKIPFIRST(logger, stream_arg) \
  RCLCPP_LITE_LOG_STREAM(RCUTILS_LOG_WARN_SKIPFIRST_NAMED, logger, stream_arg)
#define RCLCPP_WARN_STREAM_THROTTLE(logger, clock, duration, stream_arg) \
  RCLCPP_LITE_LOG_STREAM_THROTTLE( \
    RCUTILS_LOG_WARN_THROTTLE_NAMED, "RCLCPP_WARN_STREAM_THROTTLE", \
    logger, clock, duration, stream_arg)
#define RCLCPP_WARN_STREAM_SKIPFIRST_THROTTLE(logger, clock, duration, stream_arg) \
  RCLCPP_LITE_LOG_STREAM_THROTTLE( \
    RCUTILS_LOG_WARN_SKIPFIRST_THROTTLE_NAMED, "RCLCPP_WARN_STREAM_SKIPFIRST_THROTTLE", \
    logger, clock, duration, stream_arg)
#endif

#if (RCLCPP_LOG_MIN_SEVERITY > RCLCPP_LOG_MIN_SEVERITY_ERROR)
// Taken only for a minimum of FATAL (4 > 3) or NONE (5 > 3).
#define RCLCPP_ERROR(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_ERROR_ONCE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_ERROR_EXPRESSION(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_ERROR_FUNCTION(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_ERROR_SKIPFIRST(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_ERROR_THROTTLE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_ERROR_SKIPFIRST_THROTTLE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_ERROR_STREAM(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_ERROR_STREAM_ONCE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_ERROR_STREAM_EXPRESSION(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_ERROR_STREAM_FUNCTION(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_ERROR_STREAM_SKIPFIRST(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_ERROR_STREAM_THROTTLE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_ERROR_STREAM_SKIPFIRST_THROTTLE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#else
#define RCLCPP_ERROR(logger, ...) RCLCPP_LITE_LOG(RCUTILS_LOG_ERROR_NAMED, logger, __VA_ARGS__)
#define RCLCPP_ERROR_ONCE(logger, ...) \
  RCLCPP_LITE_LOG(RCUTILS_LOG_ERROR_ONCE_NAMED, logger, __VA_ARGS__)
#define RCLCPP_ERROR_EXPRESSION(logger, expression, ...) \
  RCLCPP_LITE_LOG_WITH(RCUTILS_LOG_ERROR_EXPRESSION_NAMED, expression, logger, __VA_ARGS__)
#define RCLCPP_ERROR_FUNCTION(logger, function, ...) \
  RCLCPP_LITE_LOG_WITH(RCUTILS_LOG_ERROR_FUNCTION_NAMED, function, logger, __VA_ARGS__)
#define RCLCPP_ERROR_SKIPFIRST(logger, ...) \
  RCLCPP_LITE_LOG(RCUTILS_LOG_ERROR_SKIPFIRST_NAMED, logger, __VA_ARGS__)
// A throttled error can hide different failures that share this line, because the limit looks at
// time and not at the text or its arguments.
#define RCLCPP_ERROR_THROTTLE(logger, clock, duration, ...) \
  RCLCPP_LITE_LOG_THROTTLE( \
    RCUTILS_LOG_ERROR_THROTTLE_NAMED, "RCLCPP_ERROR_THROTTLE", \
    logger, clock, duration, __VA_ARGS__)
#define RCLCPP_ERROR_SKIPFIRST_THROTTLE(logger, clock, duration, ...) \
  RCLCPP_LITE_LOG_THROTTLE( \
    RCUTILS_LOG_ERROR_SKIPFIRST_THROTTLE_NAMED, "RCLCPP_ERROR_SKIPFIRST_THROTTLE", \
    logger, clock, duration, __VA_ARGS__)
#define RCLCPP_ERROR_STREAM(logger, stream_arg) \
  RCLCPP_LITE_LOG_STREAM(RCUTILS_LOG_ERROR_NAMED, logger, stream_arg)
#define RCLCPP_ERROR_STREAM_ONCE(logger, stream_arg) \
  RCLCPP_LITE_LOG_STREAM(RCUTILS_LOG_ERROR_ONCE_NAMED, logger, stream_arg)
#define RCLCPP_ERROR_STREAM_EXPRESSION(logger, expression, stream_arg) \
  RCLCPP_LITE_LOG_STREAM_WITH(RCUTILS_LOG_ERROR_EXPRESSION_NAMED, expression, logger, stream_arg)
#define RCLCPP_ERROR_STREAM_FUNCTION(logger, function, stream_arg) \
  RCLCPP_LITE_LOG_STREAM_WITH(RCUTILS_LOG_ERROR_FUNCTION_NAMED, function, logger, stream_arg)
#define RCLCPP_ERROR_STREAM_SKIPFIRST(logger, stream_arg) \
  RCLCPP_LITE_LOG_STREAM(RCUTILS_LOG_ERROR_SKIPFIRST_NAMED, logger, stream_arg)
#define RCLCPP_ERROR_STREAM_THROTTLE(logger, clock, duration, stream_arg) \
  RCLCPP_LITE_LOG_STREAM_THROTTLE( \
    RCUTILS_LOG_ERROR_THROTTLE_NAMED, "RCLCPP_ERROR_STREAM_THROTTLE", \
    logger, clock, duration, stream_arg)
#define RCLCPP_ERROR_STREAM_SKIPFIRST_THROTTLE(logger, clock, duration, stream_arg) \
  RCLCPP_LITE_LOG_STREAM_THROTTLE( \
    RCUTILS_LOG_ERROR_SKIPFIRST_THROTTLE_NAMED, "RCLCPP_ERROR_STREAM_SKIPFIRST_THROTTLE", \
    logger, clock, duration, stream_arg)
#endif

#if (RCLCPP_LOG_MIN_SEVERITY > RCLCPP_LOG_MIN_SEVERITY_FATAL)
// Only NONE gets here among the defined constants, as 5 > 4.
#define RCLCPP_FATAL(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_FATAL_ONCE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_FATAL_EXPRESSION(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_FATAL_FUNCTION(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_FATAL_SKIPFIRST(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_FATAL_THROTTLE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_FATAL_SKIPFIRST_THROTTLE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_FATAL_STREAM(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_FATAL_STREAM_ONCE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_FATAL_STREAM_EXPRESSION(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_FATAL_STREAM_FUNCTION(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_FATAL_STREAM_SKIPFIRST(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_FATAL_STREAM_THROTTLE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#define RCLCPP_FATAL_STREAM_SKIPFIRST_THROTTLE(...) RCLCPP_LITE_LOG_NOTHING(__VA_ARGS__)
#else
// Logging at this level only emits a record. Nothing in these macros stops the program, so the
// caller has to handle the failure itself.
#define RCLCPP_FATAL(logger, ...) RCLCPP_LITE_LOG(RCUTILS_LOG_FATAL_NAMED, logger, __VA_ARGS__)
#define RCLCPP_FATAL_ONCE(logger, ...) \
  RCLCPP_LITE_LOG(RCUTILS_LOG_FATAL_ONCE_NAMED, logger, __VA_ARGS__)
#define RCLCPP_FATAL_EXPRESSION(logger, expression, ...) \
  RCLCPP_LITE_LOG_WITH(RCUTILS_LOG_FATAL_EXPRESSION_NAMED, expression, logger, __VA_ARGS__)
#define RCLCPP_FATAL_FUNCTION(logger, function, ...) \
  RCLCPP_LITE_LOG_WITH(RCUTILS_LOG_FATAL_FUNCTION_NAMED, function, logger, __VA_ARGS__)
#define RCLCPP_FATAL_SKIPFIRST(logger, ...) \
  RCLCPP_LITE_LOG(RCUTILS_LOG_FATAL_SKIPFIRST_NAMED, logger, __VA_ARGS__)
#define RCLCPP_FATAL_THROTTLE(logger, clock, duration, ...) \
  RCLCPP_LITE_LOG_THROTTLE( \
    RCUTILS_LOG_FATAL_THROTTLE_NAMED, "RCLCPP_FATAL_THROTTLE", \
    logger, clock, duration, __VA_ARGS__)
#define RCLCPP_FATAL_SKIPFIRST_THROTTLE(logger, clock, duration, ...) \
  RCLCPP_LITE_LOG_THROTTLE( \
    RCUTILS_LOG_FATAL_SKIPFIRST_THROTTLE_NAMED, "RCLCPP_FATAL_SKIPFIRST_THROTTLE", \
    logger, clock, duration, __VA_ARGS__)
#define RCLCPP_FATAL_STREAM(logger, stream_arg) \
  RCLCPP_LITE_LOG_STREAM(RCUTILS_LOG_FATAL_NAMED, logger, stream_arg)
#define RCLCPP_FATAL_STREAM_ONCE(logger, stream_arg) \
  RCLCPP_LITE_LOG_STREAM(RCUTILS_LOG_FATAL_ONCE_NAMED, logger, stream_arg)
#define RCLCPP_FATAL_STREAM_EXPRESSION(logger, expression, stream_arg) \
  RCLCPP_LITE_LOG_STREAM_WITH(RCUTILS_LOG_FATAL_EXPRESSION_NAMED, expression, logger, stream_arg)
#define RCLCPP_FATAL_STREAM_FUNCTION(logger, function, stream_arg) \
  RCLCPP_LITE_LOG_STREAM_WITH(RCUTILS_LOG_FATAL_FUNCTION_NAMED, function, logger, stream_arg)
#define RCLCPP_FATAL_STREAM_SKIPFIRST(logger, stream_arg) \
  RCLCPP_LITE_LOG_STREAM(RCUTILS_LOG_FATAL_SKIPFIRST_NAMED, logger, stream_arg)
#define RCLCPP_FATAL_STREAM_THROTTLE(logger, clock, duration, stream_arg) \
  RCLCPP_LITE_LOG_STREAM_THROTTLE( \
    RCUTILS_LOG_FATAL_THROTTLE_NAMED, "RCLCPP_FATAL_STREAM_THROTTLE", \
    logger, clock, duration, stream_arg)
#define RCLCPP_FATAL_STREAM_SKIPFIRST_THROTTLE(logger, clock, duration, stream_arg) \
  RCLCPP_LITE_LOG_STREAM_THROTTLE( \
    RCUTILS_LOG_FATAL_SKIPFIRST_THROTTLE_NAMED, "RCLCPP_FATAL_STREAM_SKIPFIRST_THROTTLE", \
    logger, clock, duration, stream_arg)
#endif

#endif  // RCLCPP__LOGGING_HPP_
