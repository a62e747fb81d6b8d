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

#ifndef LOGGING__LOG_FILE_HPP_
#define LOGGING__LOG_FILE_HPP_

#include <pthread.h>
#include <sys/uio.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>

#include "rcutils/logging.h"
#include "rcutils/time.h"

namespace rclcpp
{
namespace detail
{

/// Where a process writes its log file, as rcl finds it: $ROS_LOG_DIR when set and not empty,
/// else $ROS_HOME/log when ROS_HOME is set and not empty, else ~/.ros/log; a leading "~" (alone
/// or before "/") is the home directory, $HOME. False, with `error` set, when a "~" cannot be
/// expanded for want of a home directory.
bool log_directory(std::string * directory, std::string * error);

/// The log file of one process, "<directory>/<executable>_<pid>_<ms since epoch>.log", whose
/// lines are the console's, formatted by rcutils without colour.
///
/// A record is kept as it came, in a batch, and formatted only when the batch is written out:
/// the thread that logs pays for a copy of its record, not for a second formatting of it nor for
/// a write, since a program that logs every message would otherwise spend more on its log file
/// than on the rest of its record. A flushing thread writes a batch as soon as it is half full,
/// and what is left at most `kFlushDelay` after its oldest record came. A record that comes once
/// that oldest record is `kSelfWriteAge` old is written at once, with its batch, by the thread
/// that logs it: a program that logs every tick then never wakes the flushing thread, whose
/// wake-up would cost more than the write. A warning or worse is written before its call
/// returns, with everything before it; so is everything at a close and at the process's exit,
/// and a batch that is full when the flushing thread is still busy with the other. Only a crash
/// can lose records: those below warning of its last `kFlushDelay`.
class LogFile
{
public:
  static constexpr std::chrono::seconds kFlushDelay{5};
  static constexpr std::chrono::milliseconds kSelfWriteAge{2500};

  LogFile() = default;
  ~LogFile();
  LogFile(const LogFile &) = delete;
  LogFile & operator=(const LogFile &) = delete;

  /// Makes the directory (and its parents) and creates a new file in it. False, with `error`
  /// set to a sentence for the user, when either fails; nothing is open then.
  bool open(std::string * error);
  /// Writes what is kept and closes the file.
  void close();
  bool is_open() const {return fd_.load() >= 0;}

  /// Adds a record (`location` may be null); `urgent` ones are written before this returns,
  /// with everything kept before them.
  void write_record(
    const rcutils_log_location_t * location, int severity, const char * name,
    rcutils_time_point_value_t timestamp, const char * message, bool urgent);
  /// Writes what is kept.
  void flush();

private:
  static constexpr size_t kBatchSize = 16384;
  static constexpr size_t kHandOverSize = kBatchSize / 2;
  static constexpr size_t kChunkSize = 4096;
  static constexpr size_t kFlusherStackSize = 65536;

  struct Batch
  {
    char bytes[kBatchSize];
    size_t used = 0;
  };

  static void * run_flusher(void * self);
  void flush_when_due();
  /// With `mutex_` held: sets the flushing thread's timer to go off `due_in` from now, in place
  /// of when it was set for. Only its going off wakes the thread.
  void set_flush_timer(std::chrono::nanoseconds due_in);
  /// Takes `write_mutex_` for `write_kept`.
  void write_out();
  /// With `write_mutex_` held: swaps the batch being filled for the empty one, under `mutex_`
  /// for that moment only, then formats and writes it.
  void write_kept();
  /// Formats a record into `out`, a chunk of `kChunkSize` bytes, writing the chunk when full.
  void write_formatted(
    const rcutils_log_location_t * location, int severity, const char * name,
    rcutils_time_point_value_t timestamp, const char * message, char * out, size_t * out_used);
  void write_chunk(char * out, size_t * out_used);
  void write_locked(iovec * parts, int count);

  std::atomic_int fd_{-1};
  // Held from taking a batch out to its last byte written, so that the file keeps the order in
  // which records came; always taken before `mutex_`.
  std::mutex write_mutex_;
  mutable std::mutex mutex_;
  Batch batches_[2];
  Batch * filling_ = &batches_[0];  // under `mutex_`
  Batch * spare_ = &batches_[1];  // empty, except while a holder of `write_mutex_` writes it
  rcutils_time_point_value_t first_kept_ = 0;  // the timestamp of the batch's oldest record
  int flush_timer_fd_ = -1;
  bool flusher_running_ = false;
  bool stop_flusher_ = false;
  pthread_t flusher_{};
};

}  // namespace detail
}  // namespace rclcpp

#endif  // LOGGING__LOG_FILE_HPP_
