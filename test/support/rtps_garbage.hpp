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

#ifndef SUPPORT__RTPS_GARBAGE_HPP_
#define SUPPORT__RTPS_GARBAGE_HPP_

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "netns.hpp"

namespace e2e
{

using Octets = std::vector<uint8_t>;

// One UDP datagram as it went to its receiver.
struct Datagram
{
  std::string destination;  // dotted IPv4 address
  uint16_t port = 0;
  Octets payload;
};

// The RTPS datagrams the namespace's interfaces (its link and its loopback) carry during
// `duration`, each once: a raw packet socket inside the namespace sees both directions.
std::vector<Datagram> capture_rtps(const Namespace & ns, milliseconds duration, size_t limit);

// Where a submessage of an RTPS message lies.
struct Submessage
{
  size_t offset;    // of its header
  uint8_t id;
  uint8_t flags;
  size_t body;      // offset of the body
  size_t length;    // of the body, as far as the datagram holds it
  bool little_endian() const {return (flags & 0x01) != 0;}
};

// The submessages of a well-formed RTPS message; nothing for anything else.
std::vector<Submessage> submessages(const Octets & message);

namespace rtps_id
{
constexpr uint8_t kPad = 0x01;
constexpr uint8_t kAckNack = 0x06;
constexpr uint8_t kHeartbeat = 0x07;
constexpr uint8_t kGap = 0x08;
constexpr uint8_t kInfoTs = 0x09;
constexpr uint8_t kInfoSrc = 0x0c;
constexpr uint8_t kInfoDst = 0x0e;
constexpr uint8_t kNackFrag = 0x12;
constexpr uint8_t kHeartbeatFrag = 0x13;
constexpr uint8_t kData = 0x15;
constexpr uint8_t kDataFrag = 0x16;
}  // namespace rtps_id

// A way of damaging a captured message. `apply` gives nothing when the message has nothing it
// can work on (no submessage of the kind it damages).
struct Mutation
{
  const char * name;
  std::function<std::optional<Octets>(const Octets &, std::mt19937 &)> apply;
};

const std::vector<Mutation> & mutations();

// Well-formed messages in a real endpoint's name that lie about its sequence numbers. Without
// DDS Security a receiver has to believe them; they are kept apart from the malformed kinds and
// sent only when asked for by name.
const std::vector<Mutation> & forgeries();

// The UDP ports a process has open (all its sockets, in its own namespace).
std::vector<uint16_t> udp_ports_of(pid_t pid);

// Sends datagrams from inside a namespace, unicast or to a multicast group on `interface_address`.
class DatagramSender
{
public:
  DatagramSender(const Namespace & ns, const std::string & interface_address);
  ~DatagramSender();

  DatagramSender(const DatagramSender &) = delete;
  DatagramSender & operator=(const DatagramSender &) = delete;

  // False when the kernel refused it (a full buffer counts as sent: the receiver cannot tell).
  bool send(const std::string & address, uint16_t port, const Octets & payload);

private:
  int fd_ = -1;
};

}  // namespace e2e

#endif  // SUPPORT__RTPS_GARBAGE_HPP_
