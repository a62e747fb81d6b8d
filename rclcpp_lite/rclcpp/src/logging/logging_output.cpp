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

#include "logging/logging_output.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "arguments/arguments.hpp"
#include "logging/log_file.hpp"
#include "rcutils/logging.h"
#include "logging/rosout.hpp"
#include "hot_path.hpp"

namespace rclcpp
{
namespace detail
{

namespace
{

struct OutputState
{
  bool console = true;
  bool rosout = false;
  int file_level = RCUTILS_LOG_SEVERITY_DEBUG;
  LogFile file;
  size_t users = 0;
};

// Never destroyed: records may still come from other threads while the process exits.
RCLCPP_LITE_HOT OutputState & state()
{
  static OutputState * output_state = new OutputState();
  return *output_state;
}

// The console handler takes a format and its arguments: given the message the other outputs
// format anyway, as the argument of "%s", it does not format the user's arguments a second time.
RCLCPP_LITE_HOT void write_to_console(
  const rcutils_log_location_t * location, int severity, const char * name,
  rcutils_time_point_value_t timestamp, const char * format, ...)
{
  va_list args;
  va_start(args, format);
  rcutils_logging_console_output_handler(location, severity, name, timestamp, format, &args);
  va_end(args);
}

RCLCPP_LITE_HOT void output_handler(
  const rcutils_log_location_t * location, int severity, const char * name,
  rcutils_time_point_value_t timestamp, const char * format, va_list * args)
{
  std::lock_guard<std::recursive_mutex> lock(logging_output_mutex());
  OutputState & output = state();
  FormattedMessage message(format, args);
  if (output.console) {
    write_to_console(location, severity, name, timestamp, "%s", message.text());
  }
  if (output.rosout) {
    publish_to_rosout(location, severity, name, timestamp, message);
  }
  if (output.file.is_open() && severity >= output.file_level) {
    output.file.write_record(
      location, severity, name, timestamp, message.text(), severity >= RCUTILS_LOG_SEVERITY_WARN);
  }
}

// Buffered lines must reach the file also when the program ends without shutting down.
void flush_log_file_at_exit()
{
  state().file.flush();
}

}  // namespace

RCLCPP_LITE_HOT std::recursive_mutex & logging_output_mutex()
{
  static std::recursive_mutex * mutex = new std::recursive_mutex();
  return *mutex;
}

RCLCPP_LITE_HOT const char * FormattedMessage::text()
{
  if (text_ != nullptr) {
    return text_;
  }
  text_ = stack_;
  stack_[0] = '\0';
  if (format_ == nullptr) {
    return text_;
  }
  va_list args;
  va_copy(args, *args_);
  const int length = std::vsnprintf(stack_, sizeof(stack_), format_, args);
  va_end(args);
  if (length < 0) {
    stack_[0] = '\0';
  } else if (static_cast<size_t>(length) >= sizeof(stack_)) {
    heap_ = std::make_unique<char[]>(static_cast<size_t>(length) + 1);
    va_copy(args, *args_);
    std::vsnprintf(heap_.get(), static_cast<size_t>(length) + 1, format_, args);
    va_end(args);
    text_ = heap_.get();
  }
  return text_;
}

void configure_logging_output(const ParsedArguments & arguments)
{
  std::string error;
  {
    std::lock_guard<std::recursive_mutex> lock(logging_output_mutex());
    OutputState & output = state();
    output.console = arguments.stdout_logs;
    output.rosout = arguments.rosout_logs;
    output.file_level =
      arguments.default_log_level && *arguments.default_log_level != RCUTILS_LOG_SEVERITY_UNSET ?
      *arguments.default_log_level : RCUTILS_LOG_SEVERITY_DEBUG;
    if (!arguments.external_lib_logs) {
      output.file.close();
    } else if (!output.file.is_open() && output.file.open(&error)) {
      static const bool flushed_at_exit = std::atexit(flush_log_file_at_exit) == 0;
      static_cast<void>(flushed_at_exit);
    }  // a failure to open is reported below, outside the lock
    rcutils_logging_set_output_handler(output_handler);
  }
  if (!error.empty()) {
    std::fprintf(stderr, "%s; logging goes on without a log file\n", error.c_str());
  }
}

void logging_output_acquired()
{
  std::lock_guard<std::recursive_mutex> lock(logging_output_mutex());
  ++state().users;
}

void logging_output_released()
{
  std::lock_guard<std::recursive_mutex> lock(logging_output_mutex());
  OutputState & output = state();
  if (output.users > 0 && --output.users == 0) {
    output.rosout = false;
    output.file.close();
  }
}

bool rosout_logging_enabled()
{
  std::lock_guard<std::recursive_mutex> lock(logging_output_mutex());
  return state().rosout;
}

}  // namespace detail
}  // namespace rclcpp
