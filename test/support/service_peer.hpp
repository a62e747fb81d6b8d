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

#ifndef SUPPORT__SERVICE_PEER_HPP_
#define SUPPORT__SERVICE_PEER_HPP_

#include <dds/dds.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dds_peer.hpp"
#include "raw_payloads.hpp"

struct ddsi_sertype;

namespace e2e
{

// What rmw_cyclonedds puts in an endpoint's USER_DATA to pair requests with replies: the
// participant's 12-byte GUID prefix, then a big-endian count of the clients and services made
// in that context, from 1.
using EndpointId = std::array<uint8_t, 16>;

EndpointId endpoint_id(const dds_guid_t & participant, uint32_t counter);

// The id as rmw_cyclonedds prints it: the first byte "%2x", every other one ".%x".
std::string endpoint_id_text(const EndpointId & id);

// The DDS names of service `service` (e.g. "get_parameters", of type "GetParameters") of the
// node whose fully qualified name is `node`.
struct ServiceNames
{
  std::string request_topic;   // rq/<node without its leading slash>/<service>Request
  std::string reply_topic;     // rr/<...>/<service>Reply
  std::string request_type;    // rcl_interfaces::srv::dds_::<Type>_Request_
  std::string response_type;   // rcl_interfaces::srv::dds_::<Type>_Response_
};

ServiceNames service_names(
  const std::string & node, const std::string & service, const std::string & type);

// Service samples after their encapsulation header (00 01 00 00), in classic little-endian CDR
// aligned from the first byte of the request header, as rmw_cyclonedds writes them.
class CdrBody
{
public:
  CdrBody & u8(uint8_t value);
  CdrBody & u32(uint32_t value);
  CdrBody & i64(int64_t value);
  CdrBody & f64(double value);
  // Length with its NUL, the bytes, the NUL.
  CdrBody & str(const std::string & value);
  // These bytes exactly, without alignment.
  CdrBody & raw(const Bytes & bytes);
  // The trailing zero bytes that make the sample a multiple of 4 long.
  CdrBody & pad();

  const Bytes & bytes() const {return bytes_;}

private:
  void align(size_t size);
  void little_endian(uint64_t value, size_t size);

  Bytes bytes_;
};

// The peer's half of a service, as a ROS 2 client has it: a request writer and a reply reader,
// reliable, volatile, keep-last 10, both carrying `clientid=<id>;` when given one. Requests go
// out as the exact bytes given; replies are kept as received.
class ServiceRequester
{
public:
  ServiceRequester(
    LoopbackPeer & peer, const ServiceNames & names, const std::optional<EndpointId> & client_id);
  ~ServiceRequester();

  ServiceRequester(const ServiceRequester &) = delete;
  ServiceRequester & operator=(const ServiceRequester &) = delete;

  // As a client waits for its service: until the writer has a matched reader and the reader a
  // matched writer. A request written before that is lost.
  bool wait_matched(milliseconds timeout);
  std::string describe_matching();

  // Writes one request: `body` is everything after the encapsulation header.
  void send(const Bytes & body);

  // Every reply received so far, encapsulation header included, in the order they came.
  const std::vector<Bytes> & replies();
  bool wait_for_replies(size_t count, milliseconds timeout);

private:
  std::string request_type_name_;
  std::string response_type_name_;
  std::unique_ptr<ImpostorType> request_type_;
  std::unique_ptr<ImpostorType> response_type_;
  dds_entity_t writer_ = 0;
  dds_entity_t reader_ = 0;
  dds_entity_t probe_topic_ = 0;
  const ddsi_sertype * sertype_ = nullptr;
  std::vector<Bytes> replies_;
};

}  // namespace e2e

#endif  // SUPPORT__SERVICE_PEER_HPP_
