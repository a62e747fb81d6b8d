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

#ifndef DDS__ERROR_HPP_
#define DDS__ERROR_HPP_

#include <cstdint>
#include <string>

namespace rclcpp
{
namespace detail
{

/// Cyclone's text for a return code, e.g. "DDS_RETCODE_ERROR".
std::string dds_error_text(int32_t ret);

/// Throws the RCLError that a failed middleware call becomes: `what` and Cyclone's text.
[[noreturn]] void throw_dds_error(
  const std::string & what, int32_t ret, const char * file, int line);

}  // namespace detail
}  // namespace rclcpp

#define RCLCPP_LITE_THROW_DDS_ERROR(what, ret) \
  ::rclcpp::detail::throw_dds_error(what, ret, __FILE__, __LINE__)

#endif  // DDS__ERROR_HPP_
