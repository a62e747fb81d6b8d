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

#include "log_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "rcutils/allocator.h"
#include "rcutils/process.h"
#include "rcutils/time.h"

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
  used_ = 0;
  stop_flusher_ = false;
  // A small stack: the flusher only copies bytes to the file, and a default stack would take
  // megabytes of a limited address space. Without a flusher every line is written at once.
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) == 0) {
    pthread_attr_setstacksize(&attributes, kFlusherStackSize);
    flusher_running_ = pthread_create(&flusher_, &attributes, &LogFile::run_flusher, this) == 0;
    pthread_attr_destroy(&attributes);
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
    write_buffer_locked();
    stop_flusher_ = true;
    join = flusher_running_;
    flusher_running_ = false;
    buffered_.notify_all();
  }
  if (join) {
    pthread_join(flusher_, nullptr);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  ::close(fd_.exchange(-1));
}

void LogFile::write_line(const char * line, size_t length, bool urgent)
{
  std::lock_guard<std::mutex> lock(mutex_);
  if (fd_.load() < 0) {
    return;
  }
  if (urgent || !flusher_running_ || length + 1 > kBufferSize) {
    write_buffer_locked();
    char newline = '\n';
    iovec parts[2] = {{const_cast<char *>(line), length}, {&newline, 1}};
    write_locked(parts, 2);
    return;
  }
  if (used_ + length + 1 > kBufferSize) {
    write_buffer_locked();
  }
  if (used_ == 0) {
    first_buffered_ = std::chrono::steady_clock::now();
    if (flusher_idle_) {
      buffered_.notify_one();
    }
  }
  std::memcpy(buffer_ + used_, line, length);
  buffer_[used_ + length] = '\n';
  used_ += length + 1;
}

void LogFile::flush()
{
  std::lock_guard<std::mutex> lock(mutex_);
  if (fd_.load() >= 0) {
    write_buffer_locked();
  }
}

void * LogFile::run_flusher(void * self)
{
  static_cast<LogFile *>(self)->flush_when_due();
  return nullptr;
}

void LogFile::flush_when_due()
{
  // After a write the flusher looks again one delay later rather than waiting to be told of the
  // next line: a program that logs steadily then costs it one wake per delay, and no wake-up
  // call per batch. Only a look that finds nothing makes it wait to be told.
  using Clock = std::chrono::steady_clock;
  constexpr auto kNoLook = Clock::time_point::max();
  std::unique_lock<std::mutex> lock(mutex_);
  auto next_look = kNoLook;
  while (!stop_flusher_) {
    if (next_look == kNoLook) {
      if (used_ == 0) {
        flusher_idle_ = true;
        buffered_.wait(lock);
        flusher_idle_ = false;
        continue;
      }
      next_look = first_buffered_ + kFlushDelay;
    }
    const auto now = Clock::now();
    if (now < next_look) {
      buffered_.wait_until(lock, next_look);
    } else if (used_ > 0) {
      write_buffer_locked();
      next_look = now + kFlushDelay;
    } else {
      next_look = kNoLook;
    }
  }
}

void LogFile::write_buffer_locked()
{
  if (used_ == 0) {
    return;
  }
  iovec part = {buffer_, used_};
  write_locked(&part, 1);
  used_ = 0;
}

void LogFile::write_locked(iovec * parts, int count)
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
