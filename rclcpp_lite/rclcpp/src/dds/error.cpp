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

#include "dds/error.hpp"

#include <dds/dds.h>

#include <string>

#include "rclcpp/exceptions/exceptions.hpp"

namespace rclcpp
{
namespace detail
{

std::string dds_error_text(int32_t ret)
{
  return dds_strretcode(ret);
}

void throw_dds_error(const std::string & what, int32_t ret, const char * file, int line)
{
  exceptions::throw_from_rcl_error(
    exceptions::RCLErrorBase(
      exceptions::RCL_RET_ERROR, what + " (" + dds_error_text(ret) + ")", file,
      static_cast<size_t>(line)));
}

}  // namespace detail
}  // namespace rclcpp
