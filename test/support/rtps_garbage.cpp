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

#include "rtps_garbage.hpp"

#include <arpa/inet.h>
#include <dirent.h>
#include <linux/if_ether.h>
#include <linux/if_packet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace e2e
{

namespace
{

constexpr size_t kHeaderSize = 20;
constexpr uint16_t kPidSentinel = 0x0001;

size_t uniform(std::mt19937 & rng, size_t low, size_t high)
{
  return std::uniform_int_distribution<size_t>(low, high)(rng);
}

template<typename T>
T pick(std::mt19937 & rng, const std::vector<T> & values)
{
  return values[uniform(rng, 0, values.size() - 1)];
}

uint16_t get16(const Octets & m, size_t at, bool little)
{
  return little ? static_cast<uint16_t>(m[at] | (m[at + 1] << 8)) :
         static_cast<uint16_t>((m[at] << 8) | m[at + 1]);
}

void put16(Octets & m, size_t at, uint16_t value, bool little)
{
  if (at + 2 > m.size()) {
    return;
  }
  m[at + (little ? 0 : 1)] = static_cast<uint8_t>(value & 0xff);
  m[at + (little ? 1 : 0)] = static_cast<uint8_t>(value >> 8);
}

void put32(Octets & m, size_t at, uint32_t value, bool little)
{
  if (at + 4 > m.size()) {
    return;
  }
  for (size_t i = 0; i < 4; ++i) {
    const uint8_t byte = static_cast<uint8_t>(value >> (8 * i));
    m[at + (little ? i : 3 - i)] = byte;
  }
}

uint32_t get32(const Octets & m, size_t at, bool little)
{
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) {
    value |= static_cast<uint32_t>(m[at + (little ? i : 3 - i)]) << (8 * i);
  }
  return value;
}

std::vector<Submessage> of_kind(const Octets & m, std::initializer_list<uint8_t> ids)
{
  std::vector<Submessage> result;
  for (const auto & s : submessages(m)) {
    if (std::find(ids.begin(), ids.end(), s.id) != ids.end()) {
      result.push_back(s);
    }
  }
  return result;
}

// Where a DATA submessage's serialized payload starts (its encapsulation header), if it has one
// that the datagram holds.
std::optional<size_t> data_payload(const Octets & m, const Submessage & s)
{
  if (s.id != rtps_id::kData || s.length < 20) {
    return std::nullopt;
  }
  const bool little = s.little_endian();
  size_t at = s.body + 4 + get16(m, s.body + 2, little);
  const size_t end = s.body + s.length;
  if ((s.flags & 0x02) != 0) {
    // Inline QoS: a parameter list up to its sentinel.
    while (at + 4 <= end) {
      const uint16_t pid = get16(m, at, little);
      const uint16_t length = get16(m, at + 2, little);
      at += 4 + length;
      if (pid == kPidSentinel) {
        break;
      }
    }
  }
  if ((s.flags & 0x0c) == 0 || at + 4 > end) {
    return std::nullopt;
  }
  return at;
}

// The parameters (offsets of their headers) of a parameter-list payload.
std::vector<size_t> parameters(const Octets & m, size_t from, size_t end, bool little)
{
  std::vector<size_t> result;
  size_t at = from;
  while (at + 4 <= end) {
    const uint16_t pid = get16(m, at, little);
    result.push_back(at);
    if (pid == kPidSentinel) {
      break;
    }
    at += 4 + get16(m, at + 2, little);
  }
  return result;
}

bool parameter_list_encoding(const Octets & m, size_t payload, bool & little)
{
  // Encapsulation ids are big-endian: PL_CDR_BE 0x0002, PL_CDR_LE 0x0003.
  const uint16_t kind = static_cast<uint16_t>((m[payload] << 8) | m[payload + 1]);
  little = (kind & 0x0001) != 0;
  return kind == 0x0002 || kind == 0x0003;
}

// The bytes of sequence numbers and sequence number sets. A flip there leaves a well-formed
// message of a known writer or reader that says something else: a forgery, which no stack
// without DDS Security can tell from the real thing (see forgeries()).
std::vector<bool> sequence_bytes(const Octets & m)
{
  std::vector<bool> mask(m.size(), false);
  for (const auto & s : submessages(m)) {
    size_t from = 0;
    size_t to = 0;
    switch (s.id) {
      case rtps_id::kData: case rtps_id::kDataFrag: case rtps_id::kHeartbeatFrag:
      case rtps_id::kNackFrag:
        from = 12;
        to = 20;
        break;
      case rtps_id::kHeartbeat: from = 8; to = 24; break;
      case rtps_id::kGap: from = 8; to = 28; break;
      case rtps_id::kAckNack: from = 8; to = 20; break;
      default: break;
    }
    for (size_t i = s.body + from; i < s.body + std::min(to, s.length); ++i) {
      mask[i] = true;
    }
  }
  return mask;
}

std::optional<Octets> flip_bits(const Octets & m, std::mt19937 & rng)
{
  const auto kept = sequence_bytes(m);
  if (std::count(kept.begin(), kept.end(), false) == 0) {
    return std::nullopt;
  }
  Octets out = m;
  for (size_t n = uniform(rng, 1, 8); n > 0; ) {
    const size_t bit = uniform(rng, 0, out.size() * 8 - 1);
    if (!kept[bit / 8]) {
      out[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
      --n;
    }
  }
  return out;
}

std::optional<Octets> truncate(const Octets & m, std::mt19937 & rng)
{
  if (m.empty()) {
    return std::nullopt;
  }
  Octets out = m;
  // Mostly inside the submessages, where a parser has the most to lose.
  const size_t low = uniform(rng, 0, 3) == 0 ? 0 : std::min(kHeaderSize, m.size() - 1);
  out.resize(uniform(rng, low, m.size() - 1));
  return out;
}

std::optional<Octets> submessage_length(const Octets & m, std::mt19937 & rng)
{
  const auto subs = submessages(m);
  if (subs.empty()) {
    return std::nullopt;
  }
  const auto s = pick(rng, subs);
  Octets out = m;
  const std::vector<size_t> lengths = {0, 1, 2, 3, s.length - 1, s.length + 1, s.length + 4,
    s.length + 1000, 0x7fff, 0xfffc, 0xffff, m.size() - s.body + 4};
  put16(out, s.offset + 2, static_cast<uint16_t>(pick(rng, lengths)), s.little_endian());
  return out;
}

std::optional<Octets> submessage_id(const Octets & m, std::mt19937 & rng)
{
  const auto subs = submessages(m);
  if (subs.empty()) {
    return std::nullopt;
  }
  const auto s = pick(rng, subs);
  Octets out = m;
  static const std::vector<uint8_t> known = {0x00, 0x01, 0x06, 0x07, 0x08, 0x09, 0x0c, 0x0d,
    0x0e, 0x0f, 0x11, 0x12, 0x13, 0x15, 0x16, 0x80, 0x81, 0xff};
  uint8_t id;
  do {
    id = uniform(rng, 0, 1) == 0 ? pick(rng, known) : static_cast<uint8_t>(uniform(rng, 0, 255));
  } while (id == s.id);
  out[s.offset] = id;
  return out;
}

std::optional<Octets> submessage_flags(const Octets & m, std::mt19937 & rng)
{
  const auto subs = submessages(m);
  if (subs.empty()) {
    return std::nullopt;
  }
  const auto s = pick(rng, subs);
  Octets out = m;
  // The endianness bit turns every length and count around; the others claim sections (inline QoS,
  // data, key, final) that are or are not there.
  static const std::vector<uint8_t> masks = {0x01, 0x02, 0x04, 0x08, 0x0c, 0x10, 0xfe, 0xff};
  out[s.offset + 1] ^= uniform(rng, 0, 3) == 0 ? static_cast<uint8_t>(uniform(rng, 1, 255)) :
    pick(rng, masks);
  return out;
}

std::optional<Octets> sequence_number_sets(const Octets & m, std::mt19937 & rng)
{
  const auto subs = of_kind(m, {rtps_id::kAckNack, rtps_id::kGap, rtps_id::kNackFrag});
  if (subs.empty()) {
    return std::nullopt;
  }
  const auto s = pick(rng, subs);
  const bool little = s.little_endian();
  // The set follows readerId, writerId and, in a GAP or NACK_FRAG, gapStart or writerSN.
  const size_t set = s.body + (s.id == rtps_id::kAckNack ? 8 : 16);
  const size_t base_size = s.id == rtps_id::kNackFrag ? 4 : 8;
  Octets out = m;
  switch (uniform(rng, 0, 2)) {
    case 0:
      put32(
        out, set + base_size, pick<uint32_t>(
          rng, {0, 1, 31, 32, 33, 255, 256, 257, 1000,
            0x7fffffff, 0x80000000, 0xffffffff}), little);
      break;
    case 1:
      if (base_size == 8) {
        put32(out, set, pick<uint32_t>(rng, {0, 0x7fffffff, 0x80000000, 0xffffffff}), little);
        put32(out, set + 4, pick<uint32_t>(rng, {0, 1, 0xffffffff}), little);
      } else {
        put32(out, set, pick<uint32_t>(rng, {0, 0x7fffffff, 0xffffffff}), little);
      }
      break;
    default: {
        // The count, after a bitmap as long as numBits says, or at the end of the submessage.
        const size_t end = s.body + s.length;
        if (end >= 4) {
          put32(out, end - 4, pick<uint32_t>(rng, {0, 0x80000000, 0xffffffff}), little);
        }
        break;
      }
  }
  return out;
}

std::optional<Octets> heartbeat_ranges(const Octets & m, std::mt19937 & rng)
{
  const auto subs = of_kind(m, {rtps_id::kHeartbeat, rtps_id::kHeartbeatFrag});
  if (subs.empty()) {
    return std::nullopt;
  }
  const auto s = pick(rng, subs);
  const bool little = s.little_endian();
  Octets out = m;
  if (s.id == rtps_id::kHeartbeatFrag) {
    put32(out, s.body + 16, pick<uint32_t>(rng, {0, 0x7fffffff, 0xffffffff}), little);
    return out;
  }
  const size_t first = s.body + 8;
  const size_t last = s.body + 16;
  const uint32_t last_low = s.length >= 24 ? get32(m, last + 4, little) : 0;
  switch (uniform(rng, 0, 4)) {
    case 0:  // first beyond last + 1
      put32(out, first, 0, little);
      put32(out, first + 4, last_low + 2 + static_cast<uint32_t>(uniform(rng, 0, 1000)), little);
      break;
    case 1:  // sequence number 0, which no sample has
      put32(out, first, 0, little);
      put32(out, first + 4, 0, little);
      break;
    case 2:  // negative
      put32(out, uniform(rng, 0, 1) == 0 ? first : last, 0xffffffff, little);
      break;
    case 3:  // the whole 64-bit range
      put32(out, first, 0, little);
      put32(out, first + 4, 1, little);
      put32(out, last, 0x7fffffff, little);
      put32(out, last + 4, 0xffffffff, little);
      break;
    default:  // the count
      put32(out, s.body + 24, pick<uint32_t>(rng, {0, 0x80000000, 0xffffffff}), little);
      break;
  }
  return out;
}

std::optional<Octets> data_header(const Octets & m, std::mt19937 & rng)
{
  const auto subs = of_kind(m, {rtps_id::kData, rtps_id::kDataFrag});
  if (subs.empty()) {
    return std::nullopt;
  }
  const auto s = pick(rng, subs);
  const bool little = s.little_endian();
  Octets out = m;
  switch (uniform(rng, 0, 2)) {
    case 0:
      put16(
        out, s.body + 2, pick<uint16_t>(
          rng, {0, 1, 3, 4, 15, 17, 28, 0x7ff0, 0xfff0,
            0xffff}), little);
      break;
    case 1:  // sequence numbers no sample has: 0 and negative ones
      if (uniform(rng, 0, 2) == 0) {
        put32(out, s.body + 12, 0, little);
        put32(out, s.body + 16, 0, little);
      } else {
        put32(out, s.body + 12, pick<uint32_t>(rng, {0x80000000, 0xffffffff}), little);
        put32(out, s.body + 16, static_cast<uint32_t>(uniform(rng, 0, 0xffffffff)), little);
      }
      break;
    default:
      // Claims inline QoS, data and key in every combination, whatever follows.
      out[s.offset + 1] = static_cast<uint8_t>(
        (m[s.offset + 1] & 0x01) | (uniform(rng, 0, 7) << 1));
      break;
  }
  return out;
}

std::optional<Octets> encapsulation(const Octets & m, std::mt19937 & rng)
{
  for (const auto & s : of_kind(m, {rtps_id::kData})) {
    if (auto payload = data_payload(m, s)) {
      Octets out = m;
      const uint16_t kinds[] = {0x0000, 0x0001, 0x0002, 0x0003, 0x0006, 0x0007, 0x0008, 0x000a,
        0x000b, 0x0010, 0x0011, 0x8001, 0xffff};
      const uint16_t kind = kinds[uniform(rng, 0, sizeof(kinds) / sizeof(kinds[0]) - 1)];
      out[*payload] = static_cast<uint8_t>(kind >> 8);
      out[*payload + 1] = static_cast<uint8_t>(kind & 0xff);
      // The options carry the padding at the end in their low bits.
      if (uniform(rng, 0, 1) == 0) {
        out[*payload + 3] = static_cast<uint8_t>(uniform(rng, 0, 255));
      }
      return out;
    }
  }
  return std::nullopt;
}

std::optional<Octets> parameter_lists(const Octets & m, std::mt19937 & rng)
{
  // Discovery data (SPDP, SEDP) and inline QoS are parameter lists.
  std::vector<std::pair<std::vector<size_t>, bool>> lists;
  for (const auto & s : of_kind(m, {rtps_id::kData})) {
    const size_t end = s.body + s.length;
    if ((s.flags & 0x02) != 0 && s.length >= 20) {
      const size_t from = s.body + 4 + get16(m, s.body + 2, s.little_endian());
      auto inline_qos = parameters(m, from, end, s.little_endian());
      if (!inline_qos.empty()) {
        lists.push_back({inline_qos, s.little_endian()});
      }
    }
    bool little = false;
    if (auto payload = data_payload(m, s); payload && parameter_list_encoding(
        m, *payload,
        little))
    {
      auto list = parameters(m, *payload + 4, end, little);
      if (!list.empty()) {
        lists.push_back({list, little});
      }
    }
  }
  if (lists.empty()) {
    return std::nullopt;
  }
  const auto & [list, little] = pick(rng, lists);
  const size_t at = pick(rng, list);
  Octets out = m;
  switch (uniform(rng, 0, 3)) {
    case 0:
      put16(
        out, at + 2, pick<uint16_t>(
          rng, {0, 1, 2, 3, 4, 6, 0x7ffc, 0xfffc, 0xffff,
            static_cast<uint16_t>(m.size() - at)}), little);
      break;
    case 1: {
        // Unknown ids, some of them marked must-understand (0x4000) or vendor-specific (0x8000).
        const uint16_t pid = uniform(rng, 0, 1) == 0 ?
          pick<uint16_t>(rng, {0x0000, 0x0001, 0x4001, 0x4050, 0x7fff, 0x8000, 0xc001, 0xffff}) :
          static_cast<uint16_t>(uniform(rng, 0, 0xffff));
        put16(out, at, pid, little);
        break;
      }
    case 2:
      // No sentinel: the list runs to the end of the datagram.
      out.resize(at);
      break;
    default: {
        // A length or count inside the value (a string's, a locator list's) beyond everything.
        const uint16_t length = get16(m, at + 2, little);
        if (length < 4 || at + 4 + length > m.size()) {
          return std::nullopt;
        }
        const size_t word = at + 4 + 4 * uniform(rng, 0, length / 4 - 1);
        put32(
          out, word, pick<uint32_t>(
            rng, {0, 0x7fffffff, 0x80000000, 0xffffffff,
              static_cast<uint32_t>(length) + 1}), little);
        break;
      }
  }
  return out;
}

std::optional<Octets> payload_lengths(const Octets & m, std::mt19937 & rng)
{
  for (const auto & s : of_kind(m, {rtps_id::kData})) {
    auto payload = data_payload(m, s);
    const size_t end = s.body + s.length;
    if (!payload || *payload + 8 > end) {
      continue;
    }
    // Plain CDR: string lengths and sequence counts are aligned 32-bit words.
    const bool little = (m[*payload + 1] & 0x01) != 0;
    const size_t words = (end - *payload - 4) / 4;
    Octets out = m;
    const size_t word = *payload + 4 + 4 * uniform(rng, 0, words - 1);
    put32(
      out, word, pick<uint32_t>(
        rng, {0x7fffffff, 0x80000000, 0xffffffff,
          static_cast<uint32_t>(end - word), static_cast<uint32_t>(end - word + 1), 0}), little);
    return out;
  }
  return std::nullopt;
}

// A DATA rebuilt as one DATA_FRAG with impossible or inconsistent numbers. Its sequence number
// lies far ahead of the writer's, so no real sample is ever taken for it.
std::optional<Octets> fragments(const Octets & m, std::mt19937 & rng)
{
  for (const auto & s : of_kind(m, {rtps_id::kData})) {
    auto payload = data_payload(m, s);
    if (!payload) {
      continue;
    }
    const bool little = s.little_endian();
    const size_t end = s.body + s.length;
    const Octets data(m.begin() + static_cast<std::ptrdiff_t>(*payload),
      m.begin() + static_cast<std::ptrdiff_t>(end));
    uint32_t start = 1;
    uint16_t in_submessage = 1;
    uint16_t fragment_size = static_cast<uint16_t>(std::min<size_t>(data.size(), 0xffff));
    uint32_t sample_size = static_cast<uint32_t>(data.size()) * 2;
    switch (uniform(rng, 0, 6)) {
      case 0: fragment_size = 0; break;
      case 1: start = 0; break;
      case 2: start = pick<uint32_t>(rng, {0x7fffffff, 0xffffffff, 0x10000}); break;
      case 3: in_submessage = pick<uint16_t>(rng, {0, 2, 1000, 0xffff}); break;
      case 4: sample_size = pick<uint32_t>(rng, {0, 1, 0x7fffffff, 0xffffffff}); break;
      case 5: sample_size = fragment_size > 1 ? fragment_size - 1u : 0u; break;
      default: fragment_size = 1; sample_size = 0xffffff; start = 0xfffffe; break;
    }
    Octets body(28 + 4, 0);
    put16(body, 2, 28, little);
    std::copy(
      m.begin() + static_cast<std::ptrdiff_t>(s.body + 4),
      m.begin() + static_cast<std::ptrdiff_t>(s.body + 12), body.begin() + 4);
    const uint32_t sequence = get32(m, s.body + 16, little) + 100000u +
      static_cast<uint32_t>(uniform(rng, 0, 100000));
    put32(body, 12, get32(m, s.body + 12, little), little);
    put32(body, 16, sequence, little);
    put32(body, 20, start, little);
    put16(body, 24, in_submessage, little);
    put16(body, 26, fragment_size, little);
    put32(body, 28, sample_size, little);
    body.insert(body.end(), data.begin(), data.end());
    body.resize(std::min<size_t>(body.size(), 0xfff0));

    Octets out(m.begin(), m.begin() + static_cast<std::ptrdiff_t>(s.offset));
    out.push_back(rtps_id::kDataFrag);
    out.push_back(static_cast<uint8_t>(little ? 0x01 : 0x00));
    out.push_back(0);
    out.push_back(0);
    put16(out, out.size() - 2, static_cast<uint16_t>(body.size()), little);
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }
  return std::nullopt;
}

std::optional<Octets> header(const Octets & m, std::mt19937 & rng)
{
  if (m.size() < kHeaderSize) {
    return std::nullopt;
  }
  Octets out = m;
  switch (uniform(rng, 0, 5)) {
    case 0:
      out[uniform(rng, 0, 3)] ^= static_cast<uint8_t>(uniform(rng, 1, 255));
      break;
    case 1:  // protocol version
      out[4] = pick<uint8_t>(rng, {0, 1, 3, 0xff});
      out[5] = static_cast<uint8_t>(uniform(rng, 0, 255));
      break;
    case 2:  // vendor
      out[6] = static_cast<uint8_t>(uniform(rng, 0, 255));
      out[7] = static_cast<uint8_t>(uniform(rng, 0, 255));
      break;
    case 3:  // a source nobody knows, or the null prefix
      for (size_t i = 8; i < kHeaderSize; ++i) {
        out[i] = uniform(rng, 0, 1) == 0 ? 0 : static_cast<uint8_t>(uniform(rng, 0, 255));
      }
      break;
    default: {
        // An INFO_DST, INFO_SRC or INFO_TS in front, with a length that does not fit it.
        const uint8_t id = pick<uint8_t>(
          rng, {rtps_id::kInfoDst, rtps_id::kInfoSrc,
            rtps_id::kInfoTs});
        const uint16_t length = pick<uint16_t>(rng, {0, 4, 7, 8, 11, 12, 20, 0xffff});
        Octets info = {id, static_cast<uint8_t>(uniform(rng, 0, 1) | (id == rtps_id::kInfoTs ?
          uniform(rng, 0, 1) << 1 : 0)), 0, 0};
        put16(info, 2, length, (info[1] & 0x01) != 0);
        for (size_t i = 0; i < uniform(rng, 0, 24); ++i) {
          info.push_back(static_cast<uint8_t>(uniform(rng, 0, 255)));
        }
        out.insert(out.begin() + kHeaderSize, info.begin(), info.end());
        break;
      }
  }
  return out;
}

std::optional<Octets> sizes(const Octets & m, std::mt19937 & rng)
{
  const auto subs = submessages(m);
  switch (uniform(rng, 0, 4)) {
    case 0:
      return Octets(
        m.begin(), m.begin() + static_cast<std::ptrdiff_t>(
          uniform(rng, 0, std::min(kHeaderSize, m.size()))));
    case 1: {
        // A header and a submessage header without its body.
        Octets out(m.begin(), m.begin() + static_cast<std::ptrdiff_t>(
            std::min(kHeaderSize, m.size())));
        out.push_back(
          pick<uint8_t>(
            rng, {rtps_id::kData, rtps_id::kAckNack,
              rtps_id::kHeartbeat, rtps_id::kGap, rtps_id::kDataFrag}));
        out.push_back(static_cast<uint8_t>(uniform(rng, 0, 255)));
        out.push_back(0x10);
        out.push_back(0x00);
        return out;
      }
    case 2: {
        // Thousands of PADs up to the largest UDP datagram.
        Octets out(m.begin(), m.begin() + static_cast<std::ptrdiff_t>(
            std::min(kHeaderSize, m.size())));
        while (out.size() + 4 <= 65507) {
          out.insert(out.end(), {rtps_id::kPad, 0x01, 0x00, 0x00});
        }
        return out;
      }
    default: {
        // The message's own submessages again and again, up to the largest datagram.
        if (subs.empty()) {
          return std::nullopt;
        }
        Octets out(m.begin(), m.begin() + kHeaderSize);
        const Octets body(m.begin() + kHeaderSize, m.end());
        while (out.size() + body.size() <= 65507) {
          out.insert(out.end(), body.begin(), body.end());
        }
        return out;
      }
  }
}

constexpr uint32_t kFarAhead = 0x40000000;

// A DATA of a real writer, unchanged but for a sequence number far ahead of the writer's.
std::optional<Octets> forged_sequence_number(const Octets & m, std::mt19937 &)
{
  for (const auto & s : of_kind(m, {rtps_id::kData})) {
    if (s.length >= 20) {
      Octets out = m;
      put32(
        out, s.body + 16, get32(m, s.body + 16, s.little_endian()) + kFarAhead,
        s.little_endian());
      return out;
    }
  }
  return std::nullopt;
}

// A HEARTBEAT of a real writer whose range, first and last, lies far ahead of what it has: the
// readers must take everything before it as gone for good.
std::optional<Octets> forged_heartbeat(const Octets & m, std::mt19937 &)
{
  for (const auto & s : of_kind(m, {rtps_id::kHeartbeat})) {
    if (s.length >= 28) {
      Octets out = m;
      for (const size_t low : {s.body + 12, s.body + 20}) {
        put32(out, low, get32(m, low, s.little_endian()) + kFarAhead, s.little_endian());
      }
      return out;
    }
  }
  return std::nullopt;
}

// A GAP, made from a real writer's HEARTBEAT, declaring everything up to far ahead irrelevant.
std::optional<Octets> forged_gap(const Octets & m, std::mt19937 &)
{
  for (const auto & s : of_kind(m, {rtps_id::kHeartbeat})) {
    if (s.length < 28) {
      continue;
    }
    const bool little = s.little_endian();
    Octets body(28, 0);
    std::copy(
      m.begin() + static_cast<std::ptrdiff_t>(s.body),
      m.begin() + static_cast<std::ptrdiff_t>(s.body + 16), body.begin());
    put32(body, 16, get32(m, s.body + 16, little), little);
    put32(body, 20, get32(m, s.body + 20, little) + kFarAhead, little);
    put32(body, 24, 0, little);
    Octets out(m.begin(), m.begin() + static_cast<std::ptrdiff_t>(s.offset));
    out.insert(out.end(), {rtps_id::kGap, static_cast<uint8_t>(little ? 0x01 : 0x00), 0, 0});
    put16(out, out.size() - 2, static_cast<uint16_t>(body.size()), little);
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }
  return std::nullopt;
}

}  // namespace

const std::vector<Mutation> & forgeries()
{
  static const std::vector<Mutation> table = {
    {"forged sequence number", forged_sequence_number},
    {"forged heartbeat", forged_heartbeat},
    {"forged gap", forged_gap},
  };
  return table;
}

std::vector<Submessage> submessages(const Octets & m)
{
  std::vector<Submessage> result;
  if (m.size() < kHeaderSize || std::memcmp(m.data(), "RTPS", 4) != 0) {
    return result;
  }
  size_t at = kHeaderSize;
  while (at + 4 <= m.size()) {
    Submessage s{at, m[at], m[at + 1], at + 4, 0};
    size_t length = get16(m, at + 2, s.little_endian());
    // Length 0 means "to the end" for all but PAD and INFO_TS.
    if (length == 0 && s.id != rtps_id::kPad && s.id != rtps_id::kInfoTs) {
      length = m.size() - s.body;
    }
    s.length = std::min(length, m.size() - s.body);
    result.push_back(s);
    at = s.body + length;
  }
  return result;
}

const std::vector<Mutation> & mutations()
{
  static const std::vector<Mutation> table = {
    {"flipped bits", flip_bits},
    {"truncated", truncate},
    {"submessage length", submessage_length},
    {"submessage id", submessage_id},
    {"submessage flags", submessage_flags},
    {"sequence number sets", sequence_number_sets},
    {"heartbeat ranges", heartbeat_ranges},
    {"data header", data_header},
    {"encapsulation", encapsulation},
    {"parameter lists", parameter_lists},
    {"payload lengths", payload_lengths},
    {"fragments", fragments},
    {"message header", header},
    {"sizes", sizes},
  };
  return table;
}

std::vector<Datagram> capture_rtps(const Namespace & ns, milliseconds duration, size_t limit)
{
  // Cooked packets (no link-layer header) of every interface in the namespace.
  const int fd = ns.socket(AF_PACKET, SOCK_DGRAM, htons(ETH_P_IP));
  std::vector<Datagram> result;
  std::set<std::pair<std::string, Octets>> seen;
  const auto deadline = Clock::now() + duration;
  std::vector<uint8_t> buffer(65536);
  while (Clock::now() < deadline && result.size() < limit) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) {
      continue;
    }
    const ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
    if (n < 28) {
      continue;
    }
    const size_t size = static_cast<size_t>(n);
    const size_t ihl = static_cast<size_t>(buffer[0] & 0x0f) * 4;
    const bool fragment = ((buffer[6] & 0x3f) | buffer[7]) != 0;
    if ((buffer[0] >> 4) != 4 || buffer[9] != IPPROTO_UDP || fragment || size < ihl + 8 + 20) {
      continue;
    }
    const uint8_t * udp = buffer.data() + ihl;
    const uint8_t * data = udp + 8;
    const size_t data_size = size - ihl - 8;
    if (std::memcmp(data, "RTPS", 4) != 0) {
      continue;
    }
    char address[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, buffer.data() + 16, address, sizeof(address));
    Datagram d{address, static_cast<uint16_t>((udp[2] << 8) | udp[3]),
      Octets(data, data + data_size)};
    // Loopback shows every packet twice, going out and coming in.
    if (seen.insert({d.destination + ":" + std::to_string(d.port), d.payload}).second) {
      result.push_back(std::move(d));
    }
  }
  close(fd);
  return result;
}

std::vector<uint16_t> udp_ports_of(pid_t pid)
{
  const std::string proc = "/proc/" + std::to_string(pid);
  std::set<std::string> inodes;
  if (DIR * dir = opendir((proc + "/fd").c_str())) {
    while (const dirent * entry = readdir(dir)) {
      char target[128];
      const std::string link = proc + "/fd/" + entry->d_name;
      const ssize_t n = readlink(link.c_str(), target, sizeof(target) - 1);
      if (n > 0) {
        const std::string text(target, static_cast<size_t>(n));
        if (text.rfind("socket:[", 0) == 0) {
          inodes.insert(text.substr(8, text.size() - 9));
        }
      }
    }
    closedir(dir);
  }
  std::set<uint16_t> ports;
  std::ifstream table(proc + "/net/udp");
  std::string line;
  std::getline(table, line);
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
    fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
    timeout >> inode;
    const auto colon = local.find(':');
    if (colon != std::string::npos && inodes.count(inode) != 0) {
      ports.insert(static_cast<uint16_t>(std::stoul(local.substr(colon + 1), nullptr, 16)));
    }
  }
  return std::vector<uint16_t>(ports.begin(), ports.end());
}

DatagramSender::DatagramSender(const Namespace & ns, const std::string & interface_address)
{
  fd_ = ns.socket(AF_INET, SOCK_DGRAM, 0);
  in_addr address{};
  inet_pton(AF_INET, interface_address.c_str(), &address);
  const unsigned char ttl = 1;
  const unsigned char loop = 0;
  const int buffer = 4 << 20;
  setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_IF, &address, sizeof(address));
  setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof(ttl));
  setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof(loop));
  setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof(buffer));
}

DatagramSender::~DatagramSender()
{
  if (fd_ >= 0) {
    close(fd_);
  }
}

bool DatagramSender::send(const std::string & address, uint16_t port, const Octets & payload)
{
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  inet_pton(AF_INET, address.c_str(), &to.sin_addr);
  const ssize_t n = sendto(
    fd_, payload.data(), payload.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof(to));
  return n >= 0 || errno == ENOBUFS || errno == EAGAIN;
}

}  // namespace e2e
