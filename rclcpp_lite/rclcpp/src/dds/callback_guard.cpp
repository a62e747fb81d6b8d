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

#include "dds/callback_guard.hpp"

#include <atomic>
#include <cstdio>
#include <exception>

namespace rclcpp
{
namespace detail
{

void report_callback_failure(
  std::atomic<bool> & reported, const char * where, std::exception_ptr failure) noexcept
{
  if (reported.exchange(true)) {
    return;
  }
  const char * what = "an exception that is not a std::exception";
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception & e) {
    what = e.what();
  } catch (...) {
  }
  std::fprintf(
    stderr, "[ERROR] [rclcpp_lite]: %s failed: %s (further failures there are not reported)\n",
    where, what);
}

}  // namespace detail
}  // namespace rclcpp
