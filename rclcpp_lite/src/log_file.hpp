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

#include <cstddef>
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

/// The log file of one process, "<directory>/<executable>_<pid>_<ms since epoch>.log". Each
/// line goes straight to the file in one write, so that nothing waits in a buffer to be lost.
class LogFile
{
public:
  LogFile() = default;
  ~LogFile();
  LogFile(const LogFile &) = delete;
  LogFile & operator=(const LogFile &) = delete;

  /// Makes the directory (and its parents) and creates a new file in it. False, with `error`
  /// set to a sentence for the user, when either fails; nothing is open then.
  bool open(std::string * error);
  void close();
  bool is_open() const {return fd_ >= 0;}
  const std::string & path() const {return path_;}

  /// Appends `line`, `length` bytes without a newline, and a newline.
  void write_line(const char * line, size_t length);

private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace detail
}  // namespace rclcpp

#endif  // LOG_FILE_HPP_
