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

#include "arguments/arguments_errors.hpp"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace rclcpp
{
namespace detail
{
namespace ros_arguments
{

void ErrorState::set(const std::string & message, const char * file, int line)
{
  text_ = message + ", at " + file + ":" + std::to_string(line);
}

std::string format(const char * fmt, ...)
{
  va_list args;
  va_start(args, fmt);
  va_list sizing;
  va_copy(sizing, args);
  const int size = std::vsnprintf(nullptr, 0, fmt, sizing);
  va_end(sizing);
  std::string text(size > 0 ? static_cast<size_t>(size) : 0u, '\0');
  if (size > 0) {
    std::vsnprintf(&text[0], text.size() + 1, fmt, args);
  }
  va_end(args);
  return text;
}

}  // namespace ros_arguments
}  // namespace detail
}  // namespace rclcpp
