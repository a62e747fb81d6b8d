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

#ifndef SUPPORT__CHILD_PROCESS_HPP_
#define SUPPORT__CHILD_PROCESS_HPP_

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace e2e
{

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Where a line came from. By default both streams share one pipe, which keeps their lines in the
// order they were written but cannot tell them apart: such lines are kMerged.
enum class Stream { kMerged, kStdout, kStderr };

// One line the child wrote to stdout or stderr, stamped when the test read it.
struct OutputLine
{
  Clock::time_point when;
  std::string text;
  Stream stream = Stream::kMerged;
};

// A program under test, run as a real process. Whatever happens to the test, the destructor
// leaves no process behind: a DDS participant that outlives its test would be found by the
// next run on the same domain.
class ChildProcess
{
public:
  struct Options
  {
    std::vector<std::string> args;
    // Variables to set (a value) or to remove (std::nullopt) in a copy of the test's environment.
    std::map<std::string, std::optional<std::string>> env;
    // Starts the program with SIGINT ignored, as a shell does for a background job.
    bool ignore_sigint = false;
    // Reads stderr through a pipe of its own, so that each line says which stream it came
    // from. Lines of one stream stay in order; between the two streams the order is only that
    // in which the test happened to read them.
    bool separate_stderr = false;
  };

  ChildProcess(const std::string & path, const Options & options);
  ~ChildProcess();

  ChildProcess(const ChildProcess &) = delete;
  ChildProcess & operator=(const ChildProcess &) = delete;

  pid_t pid() const {return pid_;}
  Clock::time_point started() const {return started_;}

  // Waits until a line at index >= `from` satisfies `match`; returns its index.
  std::optional<size_t> wait_for_line(
    const std::function<bool(const std::string &)> & match, milliseconds timeout,
    size_t from = 0);
  std::optional<size_t> wait_for_text(
    const std::string & fragment, milliseconds timeout, size_t from = 0);

  // Waits until the child's end of the pipe has closed (it has exited) and all is read.
  bool wait_for_end_of_output(milliseconds timeout);

  std::vector<OutputLine> lines() const;
  size_t line_count() const;
  // Everything read so far, one line per line, for failure messages.
  std::string output() const;

  bool send_signal(int signum);
  // The raw wait status once the process has ended, or nothing if it is still running.
  std::optional<int> wait_exit(milliseconds timeout);
  bool running();

private:
  struct Source
  {
    int fd;
    Stream stream;
  };
  void read_output(std::vector<Source> sources);
  std::optional<int> reap(bool block);

  pid_t pid_ = -1;
  std::optional<int> status_;
  Clock::time_point started_;
  std::string log_dir_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<OutputLine> lines_;
  bool output_closed_ = false;
  std::thread reader_;
};

// Describes a wait status the way a failure message wants it.
std::string describe_status(int status);

// True iff the status is a normal exit with code 0 (no signal, no core).
bool exited_cleanly(int status);

}  // namespace e2e

#endif  // SUPPORT__CHILD_PROCESS_HPP_
