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

#include "fuzz_support.hpp"

#include <sanitizer/allocator_interface.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "rcutils/logging.h"

namespace fuzz
{

namespace
{

// Plain globals: the hooks run inside the allocator, where nothing may allocate or lock.
bool g_counting = false;
size_t g_total = 0;
size_t g_limit = 0;
size_t g_largest = 0;

void count_allocation(const volatile void *, size_t size)
{
  if (!g_counting) {
    return;
  }
  g_total += size;
  if (size > g_largest) {
    g_largest = size;
  }
  if (g_total > g_limit) {
    g_counting = false;
    std::fprintf(
      stderr, "==fuzz== allocation budget exceeded: %zu bytes in all (this one %zu), budget %zu\n",
      g_total, size, g_limit);
    std::abort();
  }
}

void ignore_free(const volatile void *) {}

void discard_log(
  const rcutils_log_location_t *, int, const char *, rcutils_time_point_value_t, const char *,
  va_list *)
{
}

}  // namespace

std::vector<std::string> split_fields(const uint8_t * data, size_t size)
{
  const std::string text(reinterpret_cast<const char *>(data), size);
  const char separator = text.find('\0') != std::string::npos ? '\0' : '\n';
  std::vector<std::string> fields;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string::npos) {
      end = text.size();
    }
    fields.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

void silence_logging()
{
  if (rcutils_logging_initialize() == RCUTILS_RET_OK) {
    rcutils_logging_set_output_handler(discard_log);
  }
}

AllocationBudget::AllocationBudget(size_t limit)
{
  static const bool installed =
    __sanitizer_install_malloc_and_free_hooks(count_allocation, ignore_free) != 0;
  if (!installed) {
    fail("the allocator takes no hooks: build with -fsanitize=address");
  }
  g_total = 0;
  g_largest = 0;
  g_limit = limit;
  g_counting = true;
}

AllocationBudget::~AllocationBudget()
{
  g_counting = false;
}

size_t AllocationBudget::total() const
{
  return g_total;
}

MemoryFile::MemoryFile()
{
  fd_ = memfd_create("fuzz_input", MFD_CLOEXEC);
  if (fd_ >= 0) {
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
}

MemoryFile::~MemoryFile()
{
  if (fd_ >= 0) {
    close(fd_);
  }
}

const std::string & MemoryFile::write(const uint8_t * data, size_t size)
{
  static const std::string none;
  if (fd_ < 0 || ftruncate(fd_, 0) != 0) {
    return none;
  }
  size_t written = 0;
  while (written < size) {
    const ssize_t n = pwrite(fd_, data + written, size - written, static_cast<off_t>(written));
    if (n <= 0) {
      return none;
    }
    written += static_cast<size_t>(n);
  }
  return path_;
}

void fail(const std::string & what)
{
  std::fprintf(stderr, "==fuzz== %s\n", what.c_str());
  std::abort();
}

}  // namespace fuzz
