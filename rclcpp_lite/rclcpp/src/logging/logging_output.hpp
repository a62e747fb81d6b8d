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

#ifndef LOGGING__LOGGING_OUTPUT_HPP_
#define LOGGING__LOGGING_OUTPUT_HPP_

// Where log records go, as rcl sends them: the console, the node's /rosout publisher and the
// process's log file, one after the other under one process-wide mutex.

#include <cstdarg>
#include <memory>
#include <mutex>

namespace rclcpp
{
namespace detail
{

struct ParsedArguments;

/// Installs the one rcutils output handler, which writes each record to the console (unless
/// --disable-stdout-logs), publishes it on /rosout (unless --disable-rosout-logs) and appends it
/// to the log file (unless --disable-external-lib-logs). The file's level is the command line's
/// default level, else DEBUG. The file is opened here when it is not open yet; when it cannot
/// be, one line on stderr says why and records go on to the other outputs.
void configure_logging_output(const ParsedArguments & arguments);

/// Counts the initialised contexts that configured logging. When the last one shuts down,
/// /rosout and the log file stop (the file is closed) as rcl_logging_fini stops them; the
/// console keeps its configuration.
void logging_output_acquired();
void logging_output_released();

/// Whether a node made now gets a /rosout publisher: logging is configured and rosout logs
/// are enabled.
bool rosout_logging_enabled();

/// Held by the output handler while it writes a record, and by whatever changes what it
/// writes to. Recursive, so that a record emitted while one is written does not deadlock.
std::recursive_mutex & logging_output_mutex();

/// The user's message of one record, formatted on first use only: on the stack unless it is
/// long. The arguments stay unconsumed, for other readers.
class FormattedMessage
{
public:
  FormattedMessage(const char * format, va_list * args)
  : format_(format), args_(args) {}
  FormattedMessage(const FormattedMessage &) = delete;
  FormattedMessage & operator=(const FormattedMessage &) = delete;

  const char * text();

private:
  const char * format_;
  va_list * args_;
  const char * text_ = nullptr;
  char stack_[1024];
  std::unique_ptr<char[]> heap_;
};

}  // namespace detail
}  // namespace rclcpp

#endif  // LOGGING__LOGGING_OUTPUT_HPP_
