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

#include <stdexcept>
#include <string>

#include "rcutils/error_handling.h"
#include "rcutils/logging.h"
#include "rclcpp/logger.hpp"

namespace rclcpp
{

Logger get_logger(const std::string & name)
{
  return Logger(name);
}

Logger Logger::get_child(const std::string & suffix)
{
  if (!name_) {
    return Logger();
  }
  return Logger(*name_ + "." + suffix);
}

void Logger::set_level(Level level)
{
  const rcutils_ret_t ret =
    rcutils_logging_set_logger_level(get_name(), static_cast<int>(level));
  if (ret != RCUTILS_RET_OK) {
    const std::string detail = rcutils_get_error_string().str;
    rcutils_reset_error();
    if (ret == RCUTILS_RET_INVALID_ARGUMENT) {
      throw std::invalid_argument("Invalid parameter: " + detail);
    }
    throw std::runtime_error("Couldn't set logger level: " + detail);
  }
}

}  // namespace rclcpp
