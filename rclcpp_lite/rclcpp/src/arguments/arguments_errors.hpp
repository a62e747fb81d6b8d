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

#ifndef ARGUMENTS__ARGUMENTS_ERRORS_HPP_
#define ARGUMENTS__ARGUMENTS_ERRORS_HPP_

#include <string>

namespace rclcpp
{
namespace detail
{
namespace ros_arguments
{

/// Each kind lets a caller further up swap in its own, broader failure, as rcl does.
enum class ParseResult
{
  Ok,
  Error,
  WrongLexeme,
  InvalidRemapRule,
  InvalidParamRule,
  InvalidLogLevelRule,
};

/// One error at a time, wrapped by each caller in its own text: the user reads the same nested
/// "..., at file:line" chain as from rcl, and "error not set" where rcl has no message either.
class ErrorState
{
public:
  void set(const std::string & message, const char * file, int line);

  void reset() {text_.clear();}

  std::string text() const {return text_.empty() ? "error not set" : text_;}

private:
  std::string text_;
};

/// rcl builds its error texts with printf formats; keeping them keeps the texts identical.
std::string format(const char * fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace ros_arguments
}  // namespace detail
}  // namespace rclcpp

#endif  // ARGUMENTS__ARGUMENTS_ERRORS_HPP_
