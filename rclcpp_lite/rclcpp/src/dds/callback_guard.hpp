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

#ifndef DDS__CALLBACK_GUARD_HPP_
#define DDS__CALLBACK_GUARD_HPP_

#include <atomic>
#include <exception>

namespace rclcpp
{
namespace detail
{

/// Cyclone calls into this library from its own threads (sample conversion, listeners, its log
/// sink), and an exception that left such a call would end the process. Each of those entry
/// points catches everything and reports it here: one line on stderr, the first time for
/// `reported`, so that a failing sample stream cannot flood the console. Writes no DDS sample,
/// since the calling thread may be the one that a DDS write would wait on.
void report_callback_failure(
  std::atomic<bool> & reported, const char * where, std::exception_ptr failure) noexcept;

/// Runs `work`; when it throws, reports it as above and returns false.
template<typename Work>
bool guard_callback(std::atomic<bool> & reported, const char * where, Work && work) noexcept
{
  try {
    work();
    return true;
  } catch (...) {
    report_callback_failure(reported, where, std::current_exception());
    return false;
  }
}

}  // namespace detail
}  // namespace rclcpp

#endif  // DDS__CALLBACK_GUARD_HPP_
