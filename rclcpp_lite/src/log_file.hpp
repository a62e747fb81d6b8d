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

#ifndef LOG_FILE_HPP_
#define LOG_FILE_HPP_

#include <pthread.h>
#include <sys/uio.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>

namespace rclcpp
{
namespace detail
{

/// Where a process writes its log file, as rcl finds it: $ROS_LOG_DIR when set and not empty,
/// else $ROS_HOME/log when ROS_HOME is set and not empty, else ~/.ros/log; a leading "~" (alone
/// or before "/") is the home directory, $HOME. False, with `error` set, when a "~" cannot be
/// expanded for want of a home directory.
bool log_directory(std::string * directory, std::string * error);

/// The log file of one process, "<directory>/<executable>_<pid>_<ms since epoch>.log".
///
/// Lines wait in a buffer, which a flushing thread writes out at most `kFlushDelay` after the
/// oldest of them came: a write per line would cost a program that logs every message, or
/// every tick, more than the rest of its record. A warning or worse is written before its call
/// returns, with everything before it; so are a full buffer, a close and the process's exit.
/// Only a crash can lose lines: those below warning of its last `kFlushDelay`.
class LogFile
{
public:
  static constexpr std::chrono::seconds kFlushDelay{5};

  LogFile() = default;
  ~LogFile();
  LogFile(const LogFile &) = delete;
  LogFile & operator=(const LogFile &) = delete;

  /// Makes the directory (and its parents) and creates a new file in it. False, with `error`
  /// set to a sentence for the user, when either fails; nothing is open then.
  bool open(std::string * error);
  /// Writes what is buffered and closes the file.
  void close();
  bool is_open() const {return fd_.load() >= 0;}

  /// Appends `line`, `length` bytes without a newline, and a newline; `urgent` lines are
  /// written before this returns, with everything buffered before them.
  void write_line(const char * line, size_t length, bool urgent);
  /// Writes what is buffered.
  void flush();

private:
  static constexpr size_t kBufferSize = 16384;
  static constexpr size_t kFlusherStackSize = 65536;

  static void * run_flusher(void * self);
  void flush_when_due();
  void write_buffer_locked();
  void write_locked(iovec * parts, int count);

  std::atomic_int fd_{-1};
  mutable std::mutex mutex_;
  std::condition_variable buffered_;
  char buffer_[kBufferSize];
  size_t used_ = 0;
  std::chrono::steady_clock::time_point first_buffered_{};
  bool flusher_running_ = false;
  bool flusher_idle_ = false;
  bool stop_flusher_ = false;
  pthread_t flusher_{};
};

}  // namespace detail
}  // namespace rclcpp

#endif  // LOG_FILE_HPP_
