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
/// A line that comes after a quiet spell, and every warning or worse, goes to the file at once,
/// so that a slow program's file is always current. Lines that come close together wait in a
/// buffer instead, which a flushing thread writes out within `kFlushDelay`: a program logging
/// every message would otherwise spend a system call per line. The buffer is also written when
/// full, at close and at exit; only a crash can lose the last `kFlushDelay` of a busy program.
class LogFile
{
public:
  static constexpr std::chrono::milliseconds kFlushDelay{200};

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
  std::chrono::steady_clock::time_point last_line_{};
  std::chrono::steady_clock::time_point first_buffered_{};
  bool flusher_running_ = false;
  bool flusher_idle_ = false;
  bool stop_flusher_ = false;
  pthread_t flusher_{};
};

}  // namespace detail
}  // namespace rclcpp

#endif  // LOG_FILE_HPP_
