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


#include "dds/thread_stacks.hpp"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <string>

#include "rclcpp/exceptions/exceptions.hpp"

namespace rclcpp
{
namespace detail
{

namespace
{

// Cyclone's own threads for one domain (receive, timed events, garbage collection, delivery),
// with one to spare.
constexpr size_t kMiddlewareThreads = 7;
constexpr size_t kSmallStack = 1024 * 1024;
// Every thread Cyclone 0.10 lets its configuration size, at kSmallStack. The extra receive
// thread for unicast cannot be sized: with small stacks, one receive thread serves every
// socket instead.
constexpr const char * kSmallStacksConfig =
  "<CycloneDDS><Domain><Threads>"
  "<Thread name=\"gc\"><StackSize>1MiB</StackSize></Thread>"
  "<Thread name=\"recv\"><StackSize>1MiB</StackSize></Thread>"
  "<Thread name=\"tev\"><StackSize>1MiB</StackSize></Thread>"
  "<Thread name=\"dq.builtins\"><StackSize>1MiB</StackSize></Thread>"
  "<Thread name=\"dq.user\"><StackSize>1MiB</StackSize></Thread>"
  "<Thread name=\"lease\"><StackSize>1MiB</StackSize></Thread>"
  "<Thread name=\"xmit.user\"><StackSize>1MiB</StackSize></Thread>"
  "</Threads><Internal><MultipleReceiveThreads>false</MultipleReceiveThreads></Internal>"
  "</Domain></CycloneDDS>";
// What the domain takes besides thread stacks: its heap, buffers and mappings.
constexpr size_t kDomainFootprint = 8 * 1024 * 1024;

size_t address_space_in_use()
{
  FILE * statm = std::fopen("/proc/self/statm", "r");
  unsigned long pages = 0;  // NOLINT(runtime/int): the format of /proc/self/statm
  if (statm != nullptr) {
    if (std::fscanf(statm, "%lu", &pages) != 1) {
      pages = 0;
    }
    std::fclose(statm);
  }
  return static_cast<size_t>(pages) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

size_t default_stack_size()
{
  pthread_attr_t attr;
  size_t size = 0;
  if (pthread_getattr_default_np(&attr) == 0) {
    pthread_attr_getstacksize(&attr, &size);
    pthread_attr_destroy(&attr);
  }
  return size;
}

size_t room_needed(size_t stack_size)
{
  return kMiddlewareThreads * stack_size + kDomainFootprint;
}

}  // namespace

std::string thread_stacks_config()
{
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return "";
  }
  const size_t in_use = address_space_in_use();
  const size_t room = limit.rlim_cur > in_use ? limit.rlim_cur - in_use : 0;
  const size_t stack_size = default_stack_size();
  if (room >= room_needed(stack_size) || stack_size <= kSmallStack) {
    return "";
  }
  if (room < room_needed(kSmallStack)) {
    exceptions::throw_from_rcl_error(
      exceptions::RCLErrorBase(
        exceptions::RCL_RET_ERROR,
        "the address-space limit (RLIMIT_AS, " + std::to_string(limit.rlim_cur) +
        " bytes) leaves too little room for the middleware: " + std::to_string(room) +
        " bytes free, at least " + std::to_string(room_needed(kSmallStack)) + " needed",
        __FILE__, __LINE__));
  }
  return kSmallStacksConfig;
}

}  // namespace detail
}  // namespace rclcpp
