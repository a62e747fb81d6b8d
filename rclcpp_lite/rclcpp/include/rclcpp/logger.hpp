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

#ifndef RCLCPP__LOGGER_HPP_
#define RCLCPP__LOGGER_HPP_

#include <memory>
#include <string>

namespace rclcpp
{

class Logger;

/// A logger by name; records go through rcutils, so levels and formats are ROS 2's.
Logger get_logger(const std::string & name);

class Logger
{
public:
  enum class Level
  {
    Unset = 0,
    Debug = 10,
    Info = 20,
    Warn = 30,
    Error = 40,
    Fatal = 50,
  };

  Logger(const Logger &) = default;
  Logger & operator=(const Logger &) = default;

  /// The name records carry; nullptr for a logger that never logs.
  const char * get_name() const
  {
    return name_ ? name_->c_str() : nullptr;
  }

  Logger get_child(const std::string & suffix);

  /// Throws std::invalid_argument ("Invalid parameter") or std::runtime_error when rcutils
  /// refuses the level.
  void set_level(Level level);

private:
  friend Logger get_logger(const std::string & name);
  friend class Node;

  Logger() = default;
  explicit Logger(const std::string & name)
  : name_(std::make_shared<const std::string>(name)) {}

  std::shared_ptr<const std::string> name_;
};

}  // namespace rclcpp

#endif  // RCLCPP__LOGGER_HPP_
