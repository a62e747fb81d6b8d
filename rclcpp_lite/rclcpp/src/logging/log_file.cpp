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

#include "logging/log_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include "rcutils/allocator.h"
#include "rcutils/error_handling.h"
#include "rcutils/process.h"
#include "rcutils/time.h"
#include "rcutils/types/char_array.h"
#include "hot_path.hpp"

namespace rclcpp
{
namespace detail
{

namespace
{

std::string environment(const char * name)
{
  const char * value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

bool expand_home(std::string * path, std::string * error)
{
  if (path->empty() || (*path)[0] != '~' || (path->size() > 1 && (*path)[1] != '/')) {
    return true;
  }
  const std::string home = environment("HOME");
  if (home.empty()) {
    *error = "cannot expand '" + *path + "': HOME is not set";
    return false;
  }
  path->replace(0, 1, home);
  return true;
}

std::string executable_name()
{
  const rcutils_allocator_t allocator = rcutils_get_default_allocator();
  char * name = rcutils_get_executable_name(allocator);
  if (name == nullptr) {
    return "unknown";
  }
  std::string result(name);
  allocator.deallocate(name, allocator.state);
  return result;
}

int64_t milliseconds_since_epoch()
{
  rcutils_time_point_value_t now = 0;
  if (rcutils_system_time_now(&now) != RCUTILS_RET_OK) {
    return 0;
  }
  return now / 1000000;
}

/// mkdir -p: 0, or the errno of the step that failed. POSIX calls rather than std::filesystem,
/// whose code would be paged in at every start-up for this one call.
int make_directories(const std::string & path)
{
  for (size_t end = path.find('/', 1); ; end = path.find('/', end + 1)) {
    const std::string prefix = path.substr(0, end);
    if (!prefix.empty() && ::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
      return errno;
    }
    if (end == std::string::npos) {
      break;
    }
  }
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) {
    return errno;
  }
  return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

// A record in a batch: this header, then the function's name, the file's name, the logger's
// name and the message, each with its terminating NUL.
struct RecordHeader
{
  rcutils_time_point_value_t timestamp;
  size_t line_number;
  size_t lengths[4];
  int severity;
  bool has_location;
};

const char * text_or_empty(const char * text)
{
  return text != nullptr ? text : "";
}

}  // namespace

bool log_directory(std::string * directory, std::string * error)
{
  std::string result = environment("ROS_LOG_DIR");
  if (result.empty()) {
    const std::string ros_home = environment("ROS_HOME");
    result = (ros_home.empty() ? std::string("~/.ros") : ros_home) + "/log";
  }
  if (!expand_home(&result, error)) {
    return false;
  }
  *directory = result;
  return true;
}

LogFile::~LogFile()
{
  close();
}

bool LogFile::open(std::string * error)
{
  close();
  std::string directory;
  std::string reason;
  if (!log_directory(&directory, &reason)) {
    *error = "Failed to get the log directory: " + reason;
    return false;
  }
  const int made = make_directories(directory);
  if (made != 0) {
    *error = "Failed to create log directory: " + directory + ": " +
      std::error_code(made, std::generic_category()).message();
    return false;
  }
  const std::string file_path = directory + "/" + executable_name() + "_" +
    std::to_string(getpid()) + "_" + std::to_string(milliseconds_since_epoch()) + ".log";
  const int fd = ::open(file_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) {
    *error = "Failed to open log file: " + file_path + ": " +
      std::error_code(errno, std::generic_category()).message();
    return false;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  fd_.store(fd);
  filling_->used = 0;
  spare_->used = 0;
  stop_flusher_ = false;
  // Without a flusher every record is written at once.
  flush_timer_fd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  if (flush_timer_fd_ < 0) {
    return true;
  }
  // A small stack: the flusher formats one line at a time, and a default stack would take
  // megabytes of a limited address space.
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) == 0) {
    pthread_attr_setstacksize(&attributes, kFlusherStackSize);
    flusher_running_ = pthread_create(&flusher_, &attributes, &LogFile::run_flusher, this) == 0;
    pthread_attr_destroy(&attributes);
  }
  if (!flusher_running_) {
    ::close(flush_timer_fd_);
    flush_timer_fd_ = -1;
  }
  return true;
}

void LogFile::close()
{
  bool join = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_.load() < 0) {
      return;
    }
    stop_flusher_ = true;
    join = flusher_running_;
    flusher_running_ = false;
    if (join) {
      set_flush_timer(std::chrono::nanoseconds(1));
    }
  }
  if (join) {
    pthread_join(flusher_, nullptr);
    ::close(flush_timer_fd_);
    flush_timer_fd_ = -1;
  }
  std::lock_guard<std::mutex> write_lock(write_mutex_);
  write_kept();
  std::lock_guard<std::mutex> lock(mutex_);
  ::close(fd_.exchange(-1));
}

RCLCPP_LITE_HOT void LogFile::write_record(
  const rcutils_log_location_t * location, int severity, const char * name,
  rcutils_time_point_value_t timestamp, const char * message, bool urgent)
{
  const char * texts[4] = {
    text_or_empty(location != nullptr ? location->function_name : nullptr),
    text_or_empty(location != nullptr ? location->file_name : nullptr),
    text_or_empty(name), text_or_empty(message)};
  RecordHeader header{};
  header.timestamp = timestamp;
  header.line_number = location != nullptr ? location->line_number : 0;
  header.severity = severity;
  header.has_location = location != nullptr;
  size_t size = sizeof(header);
  for (size_t i = 0; i < 4; ++i) {
    header.lengths[i] = std::strlen(texts[i]);
    size += header.lengths[i] + 1;
  }
  const bool kept = !urgent && size <= kBatchSize;

  std::unique_lock<std::mutex> lock(mutex_);
  while (kept && flusher_running_ && filling_->used + size > kBatchSize) {
    // The flusher is behind: this thread writes the full batch out itself.
    lock.unlock();
    write_out();
    lock.lock();
  }
  if (fd_.load() < 0) {
    return;
  }
  if (!kept || !flusher_running_) {
    lock.unlock();
    std::lock_guard<std::mutex> write_lock(write_mutex_);
    write_kept();
    char out[kChunkSize];
    size_t out_used = 0;
    write_formatted(location, severity, name, timestamp, message, out, &out_used);
    write_chunk(out, &out_used);
    return;
  }
  const size_t before = filling_->used;
  char * at = filling_->bytes + before;
  std::memcpy(at, &header, sizeof(header));
  at += sizeof(header);
  for (size_t i = 0; i < 4; ++i) {
    std::memcpy(at, texts[i], header.lengths[i] + 1);
    at += header.lengths[i] + 1;
  }
  filling_->used = before + size;
  if (before == 0) {
    first_kept_ = timestamp;
  }
  if (before < kHandOverSize && filling_->used >= kHandOverSize) {
    set_flush_timer(std::chrono::nanoseconds(1));
  } else if (before == 0) {
    set_flush_timer(kFlushDelay);
  } else if (timestamp - first_kept_ >= std::chrono::nanoseconds(kSelfWriteAge).count()) {
    // The records' own times tell the batch's age without another clock read per record; were
    // the clock set back, the flusher would still write the batch on time.
    lock.unlock();
    write_out();
  }
}

void LogFile::flush()
{
  if (fd_.load() >= 0) {
    write_out();
  }
}

void * LogFile::run_flusher(void * self)
{
  static_cast<LogFile *>(self)->flush_when_due();
  return nullptr;
}

void LogFile::flush_when_due()
{
  // The flusher sleeps in a read of its timer, which the logging threads set without waking it:
  // a program that logs steadily never wakes it, and one that logs fast wakes it once a batch.
  while (true) {
    uint64_t expirations = 0;
    if (::read(flush_timer_fd_, &expirations, sizeof(expirations)) < 0) {
      continue;  // interrupted
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_flusher_) {
        return;
      }
      if (filling_->used == 0) {
        continue;
      }
    }
    write_out();
  }
}

RCLCPP_LITE_HOT void LogFile::set_flush_timer(std::chrono::nanoseconds due_in)
{
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(due_in);
  itimerspec due{};
  due.it_value.tv_sec = static_cast<time_t>(seconds.count());
  due.it_value.tv_nsec = static_cast<decltype(due.it_value.tv_nsec)>((due_in - seconds).count());
  ::timerfd_settime(flush_timer_fd_, 0, &due, nullptr);
}

RCLCPP_LITE_HOT void LogFile::write_out()
{
  std::lock_guard<std::mutex> write_lock(write_mutex_);
  write_kept();
}

RCLCPP_LITE_HOT void LogFile::write_kept()
{
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (filling_->used == 0) {
      return;
    }
    // The flusher's timer stays set: the next record re-sets it as it begins the next batch,
    // and were none to come, the flusher would wake once to find nothing to write.
    std::swap(filling_, spare_);
  }
  char out[kChunkSize];
  size_t out_used = 0;
  const char * at = spare_->bytes;
  const char * const end = spare_->bytes + spare_->used;
  while (at < end) {
    RecordHeader header;
    std::memcpy(&header, at, sizeof(header));
    at += sizeof(header);
    const char * texts[4];
    for (size_t i = 0; i < 4; ++i) {
      texts[i] = at;
      at += header.lengths[i] + 1;
    }
    const rcutils_log_location_t location = {texts[0], texts[1], header.line_number};
    write_formatted(
      header.has_location ? &location : nullptr, header.severity, texts[2], header.timestamp,
      texts[3], out, &out_used);
  }
  write_chunk(out, &out_used);
  spare_->used = 0;
}

RCLCPP_LITE_HOT void LogFile::write_formatted(
  const rcutils_log_location_t * location, int severity, const char * name,
  rcutils_time_point_value_t timestamp, const char * message, char * out, size_t * out_used)
{
  // The console's line, without its colour, formatted by the console's own code.
  char stack[1024];
  stack[0] = '\0';
  rcutils_char_array_t line = rcutils_get_zero_initialized_char_array();
  line.buffer = stack;
  line.owns_buffer = false;
  line.buffer_capacity = sizeof(stack);
  line.allocator = rcutils_get_default_allocator();
  if (rcutils_logging_format_message(
      location, severity, name, timestamp, message, &line) == RCUTILS_RET_OK)
  {
    const size_t length = std::strlen(line.buffer);
    if (*out_used + length + 1 > kChunkSize) {
      write_chunk(out, out_used);
    }
    if (length + 1 > kChunkSize) {
      char newline = '\n';
      iovec parts[2] = {{line.buffer, length}, {&newline, 1}};
      write_locked(parts, 2);
    } else {
      std::memcpy(out + *out_used, line.buffer, length);
      out[*out_used + length] = '\n';
      *out_used += length + 1;
    }
  } else {
    rcutils_reset_error();
  }
  if (rcutils_char_array_fini(&line) != RCUTILS_RET_OK) {
    rcutils_reset_error();
  }
}

RCLCPP_LITE_HOT void LogFile::write_chunk(char * out, size_t * out_used)
{
  if (*out_used > 0) {
    iovec part = {out, *out_used};
    write_locked(&part, 1);
    *out_used = 0;
  }
}

RCLCPP_LITE_HOT void LogFile::write_locked(iovec * parts, int count)
{
  iovec * next = parts;
  while (count > 0) {
    const ssize_t written = ::writev(fd_.load(), next, count);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return;  // A full disk loses the lines; there is nowhere left to report it.
    }
    if (written == 0) {
      return;
    }
    size_t left = static_cast<size_t>(written);
    while (count > 0 && left >= next->iov_len) {
      left -= next->iov_len;
      ++next;
      --count;
    }
    if (count > 0) {
      next->iov_base = static_cast<char *>(next->iov_base) + left;
      next->iov_len -= left;
    }
  }
}

}  // namespace detail
}  // namespace rclcpp
