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
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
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
  std::error_code made;
  std::filesystem::create_directories(directory, made);
  if (made) {
    *error = "Failed to create log directory: " + directory + ": " + made.message();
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
  fd_ = fd;
  path_ = file_path;
  return true;
}

void LogFile::close()
{
  if (fd_ >= 0) {
    ::close(fd_);
  }
  fd_ = -1;
  path_.clear();
}

void LogFile::write_line(const char * line, size_t length)
{
  if (fd_ < 0) {
    return;
  }
  char newline = '\n';
  iovec parts[2] = {{const_cast<char *>(line), length}, {&newline, 1}};
  iovec * next = parts;
  int count = 2;
  while (count > 0) {
    const ssize_t written = ::writev(fd_, next, count);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return;  // A full disk loses the line; there is nowhere left to report it.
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
