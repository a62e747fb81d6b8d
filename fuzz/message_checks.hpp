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

#ifndef FUZZ__MESSAGE_CHECKS_HPP_
#define FUZZ__MESSAGE_CHECKS_HPP_

// The properties every received payload must have, whatever its type: it is read within a
// budget of allocation that its size justifies, reading it again into the message it left
// behind gives the same outcome, and what was accepted writes back to bytes that read back to
// the same bytes again.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "dds/cdr.hpp"
#include "fuzz_support.hpp"
#include "rosidl_typesupport_introspection_cpp/message_introspection.hpp"

namespace fuzz
{

using rosidl_typesupport_introspection_cpp::MessageMembers;

/// What a payload of `size` bytes may make the deserializer allocate. A generated C++ type is
/// up to 8 times larger than the fewest bytes it takes on the wire (a std::string of 32 bytes
/// for a length of 4), and a sequence is allocated before its elements are read: the elements
/// read take 8 times their bytes, and a last count that claims all that is left, nested inside
/// an element of an outer count that did the same, some 12 times more. A count the payload cannot
/// hold takes thousands of times more.
inline size_t allocation_budget(size_t size)
{
  return 32 * size + 4096;
}

/// A default-initialized message of the type the members describe, whatever the type.
class AnyMessage
{
  static constexpr std::align_val_t kAlignment = std::align_val_t(alignof(std::max_align_t));

public:
  explicit AnyMessage(const MessageMembers & members)
  : members_(members),
    storage_(::operator new(members.size_of_, kAlignment))
  {
    members_.init_function(storage_, rosidl_runtime_cpp::MessageInitialization::ALL);
  }

  ~AnyMessage()
  {
    members_.fini_function(storage_);
    ::operator delete(storage_, kAlignment);
  }

  AnyMessage(const AnyMessage &) = delete;
  AnyMessage & operator=(const AnyMessage &) = delete;

  void * get() {return storage_;}

private:
  const MessageMembers & members_;
  void * storage_;
};

inline std::string hex(const std::vector<uint8_t> & bytes)
{
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (const uint8_t byte : bytes) {
    text += digits[byte >> 4];
    text += digits[byte & 15];
  }
  return text;
}

/// `read(message)` reads the input into `message` and returns the deserializer's verdict;
/// `write(message, out)` writes a message the way the library sends it; `reread(bytes,
/// message)` reads what `write` wrote; `use(message)` does with an accepted message what its
/// receiver does first. `what` names the type in a report.
template<typename Read, typename Write, typename Reread, typename Use>
void check_payload(
  const MessageMembers & members, size_t size, const char * what, Read read, Write write,
  Reread reread, Use use)
{
  AnyMessage message(members);
  const char * verdict = nullptr;
  size_t allocated = 0;
  {
    AllocationBudget budget(allocation_budget(size));
    verdict = read(message.get());
    allocated = budget.total();
  }
  // How each input was judged, when one is run by hand (a reproducer, a new seed).
  static const bool verbose = std::getenv("FUZZ_VERBOSE") != nullptr;
  if (verbose) {
    std::fprintf(
      stderr, "%s: %s (%zu bytes allocated for %zu)\n", what, verdict ? verdict : "accepted",
      allocated, size);
  }
  std::vector<uint8_t> written;
  if (verdict == nullptr) {
    write(message.get(), written);
  }

  // A second read into what the first one left, whole or partial, must not depend on it.
  const char * again = nullptr;
  {
    AllocationBudget budget(allocation_budget(size));
    again = read(message.get());
  }
  if ((again == nullptr) != (verdict == nullptr) ||
    (verdict != nullptr && std::string(again) != verdict))
  {
    fail(
      std::string(what) + ": a second read of the same payload gave another verdict: '" +
      (verdict ? verdict : "accepted") + "', then '" + (again ? again : "accepted") + "'");
  }
  if (verdict != nullptr) {
    return;
  }
  use(static_cast<const void *>(message.get()));
  std::vector<uint8_t> rewritten;
  write(message.get(), rewritten);
  if (rewritten != written) {
    fail(std::string(what) + ": a second read of the same payload gave another message");
  }

  AnyMessage back(members);
  if (const char * refused = reread(written, back.get())) {
    fail(
      std::string(what) + ": refuses what it wrote itself (" + refused + "): " + hex(written));
  }
  std::vector<uint8_t> round_trip;
  write(back.get(), round_trip);
  if (round_trip != written) {
    fail(
      std::string(what) + ": writing what it read back changes the bytes: " + hex(written) +
      " then " + hex(round_trip));
  }
}

}  // namespace fuzz

#endif  // FUZZ__MESSAGE_CHECKS_HPP_
