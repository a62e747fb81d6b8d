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

#ifndef SUPPORT__PROCESS_PROBE_HPP_
#define SUPPORT__PROCESS_PROBE_HPP_

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace e2e
{

// What /proc shows of a running process.
size_t thread_count(pid_t pid);
size_t descriptor_count(pid_t pid);
// Every open descriptor and what it points to, one per line, for failure messages.
std::string descriptor_list(pid_t pid);

// True once the process has a handler of its own for `signum` (its SigCgt mask in
// /proc/<pid>/status), which is the moment rclcpp::init has installed its handlers.
bool catches_signal(pid_t pid, int signum);

}  // namespace e2e

#endif  // SUPPORT__PROCESS_PROBE_HPP_
