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

#include "process_probe.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace e2e
{

namespace
{

size_t entries_in(const std::string & directory)
{
  std::error_code error;
  size_t count = 0;
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
    it.increment(error))
  {
    ++count;
  }
  return count;
}

}  // namespace

size_t thread_count(pid_t pid)
{
  return entries_in("/proc/" + std::to_string(pid) + "/task");
}

size_t descriptor_count(pid_t pid)
{
  return entries_in("/proc/" + std::to_string(pid) + "/fd");
}

std::string descriptor_list(pid_t pid)
{
  const std::string directory = "/proc/" + std::to_string(pid) + "/fd";
  std::string result;
  std::error_code error;
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
    it.increment(error))
  {
    std::error_code ignored;
    result += it->path().filename().string() + " -> " +
      std::filesystem::read_symlink(it->path(), ignored).string() + "\n";
  }
  return result;
}

bool catches_signal(pid_t pid, int signum)
{
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, 7, "SigCgt:") == 0) {
      const uint64_t mask = std::stoull(line.substr(7), nullptr, 16);
      return (mask >> (signum - 1)) & 1U;
    }
  }
  return false;
}

}  // namespace e2e
