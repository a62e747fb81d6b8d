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

#ifndef FUZZ__FUZZ_SUPPORT_HPP_
#define FUZZ__FUZZ_SUPPORT_HPP_

// What the fuzz targets share: cutting an input into arguments, a silenced logger, and a
// budget on the bytes a parser may allocate while it reads one input.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "rclcpp/exceptions/exceptions.hpp"

namespace fuzz
{

/// The input as strings: on NUL bytes when it holds any (so that an argument may hold a
/// newline, as a YAML text does), on newlines otherwise. An empty input gives no strings; a
/// trailing separator gives no empty string after it.
std::vector<std::string> split_fields(const uint8_t * data, size_t size);

/// Log output goes nowhere, so that a warning per input does not dominate the run.
void silence_logging();

/// While one is alive, every allocation is counted; one that takes the total past `limit`
/// bytes aborts the run with the sizes, so that the fuzzer keeps the input that caused it.
/// Not reentrant: one at a time.
class AllocationBudget
{
public:
  explicit AllocationBudget(size_t limit);
  ~AllocationBudget();
  AllocationBudget(const AllocationBudget &) = delete;
  AllocationBudget & operator=(const AllocationBudget &) = delete;

  size_t total() const;
};

/// A file whose content is the given bytes, for parsers that take a path: it lives in memory
/// and is rewritten in place for each input.
class MemoryFile
{
public:
  MemoryFile();
  ~MemoryFile();
  MemoryFile(const MemoryFile &) = delete;
  MemoryFile & operator=(const MemoryFile &) = delete;

  /// The path that opens the file afresh; empty when the file could not be made.
  const std::string & write(const uint8_t * data, size_t size);

private:
  int fd_ = -1;
  std::string path_;
};

/// Runs `f`, true when it returns. The exceptions by which the library refuses bad input are
/// swallowed (false); any other, such as std::out_of_range or std::bad_alloc, escapes and ends
/// the run as a finding, since no caller of these parsers expects it.
template<typename F>
bool refused_or_done(F f)
{
  try {
    f();
    return true;
  } catch (const rclcpp::exceptions::RCLErrorBase &) {
  } catch (const rclcpp::exceptions::NameValidationError &) {
  } catch (const std::runtime_error &) {
  }
  return false;
}

/// Aborts with `what` on stderr: a broken invariant is a finding, like a crash.
[[noreturn]] void fail(const std::string & what);

}  // namespace fuzz

#endif  // FUZZ__FUZZ_SUPPORT_HPP_
