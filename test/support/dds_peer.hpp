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

#ifndef SUPPORT__DDS_PEER_HPP_
#define SUPPORT__DDS_PEER_HPP_

#include <dds/dds.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.hpp"

struct ddsi_sertype;

namespace e2e
{

using Bytes = std::vector<uint8_t>;

Bytes from_hex(const std::string & hex);
std::string to_hex(const Bytes & bytes);

struct QosDeleter
{
  void operator()(dds_qos_t * qos) const {dds_delete_qos(qos);}
};
using QosPtr = std::unique_ptr<dds_qos_t, QosDeleter>;

// What a peer endpoint asks for or offers; the defaults are those of a ROS 2 `QoS(10)`.
struct PeerQos
{
  bool reliable = true;
  bool transient_local = false;
  int32_t depth = 10;
};

// A Cyclone DDS domain made by the test, held to 127.0.0.1, with one participant in it. Never the
// default configuration: that would pick whatever interface the machine has.
class LoopbackPeer
{
public:
  // With a discovery tag, the peer meets only participants configured with the same tag
  // (Cyclone's Discovery/Tag), so that it can share a domain id with another test.
  explicit LoopbackPeer(dds_domainid_t domain_id, const std::string & discovery_tag = "");
  ~LoopbackPeer();

  LoopbackPeer(const LoopbackPeer &) = delete;
  LoopbackPeer & operator=(const LoopbackPeer &) = delete;

  dds_entity_t participant() const {return participant_;}
  dds_entity_t topic(const std::string & name, const dds_topic_descriptor_t & type);
  dds_guid_t guid() const;

private:
  dds_entity_t domain_ = 0;
  dds_entity_t participant_ = 0;
};

struct ReceivedSample
{
  Bytes payload;                   // the serialized data, starting with the encapsulation header
  dds_time_t source_timestamp;     // when the writer wrote it, on its clock
  Clock::time_point received;      // when this reader took it
};

// Keeps the serialized form of every sample, so that the test sees the bytes on the wire rather
// than what its own type definition makes of them.
class RawReader
{
public:
  RawReader(
    LoopbackPeer & peer, const std::string & topic, const dds_topic_descriptor_t & type,
    const PeerQos & qos = PeerQos());
  ~RawReader();

  RawReader(const RawReader &) = delete;
  RawReader & operator=(const RawReader &) = delete;

  // Everything received so far (takes what is waiting first).
  const std::vector<ReceivedSample> & samples();
  bool wait_for_samples(size_t count, milliseconds timeout);
  bool wait_matched(milliseconds timeout);
  // Waits until no writer is matched any more.
  bool wait_unmatched(milliseconds timeout);
  // Writers ever matched, including ones that have gone.
  uint32_t total_matched();

private:
  void take_waiting();

  dds_entity_t reader_ = 0;
  std::vector<ReceivedSample> samples_;
};

class Writer
{
public:
  Writer(
    LoopbackPeer & peer, const std::string & topic, const dds_topic_descriptor_t & type,
    const PeerQos & qos = PeerQos());
  ~Writer();

  Writer(const Writer &) = delete;
  Writer & operator=(const Writer &) = delete;

  void write(const void * sample);
  // Sends these exact bytes (encapsulation header included) as one sample.
  void write_serialized(const Bytes & payload);
  bool wait_matched(milliseconds timeout);
  bool wait_unmatched(milliseconds timeout);
  uint32_t matched_readers();
  uint32_t offered_incompatible_qos_count();
  bool wait_for_acks(milliseconds timeout);

private:
  const ddsi_sertype * sertype();

  LoopbackPeer & peer_;
  const dds_topic_descriptor_t & type_;
  dds_entity_t writer_ = 0;
  const ddsi_sertype * sertype_ = nullptr;
  dds_entity_t probe_topic_ = 0;
};

// An endpoint of some other participant, as discovery reports it.
struct DiscoveredEndpoint
{
  dds_guid_t participant;
  std::string topic;
  std::string type;
  QosPtr qos;
};

std::optional<DiscoveredEndpoint> wait_for_remote_writer(
  LoopbackPeer & peer, const std::string & topic, milliseconds timeout);
std::optional<DiscoveredEndpoint> wait_for_remote_reader(
  LoopbackPeer & peer, const std::string & topic, milliseconds timeout);
std::optional<Bytes> wait_for_participant_user_data(
  LoopbackPeer & peer, const dds_guid_t & participant, milliseconds timeout);

// The serialized geometry_msgs/Twist a ROS 2 node sends when only angular.z is set.
Bytes twist_with_angular_z(double angular_z);
// angular.z read straight from the payload bytes (little-endian CDR, offset 4 + 40).
double angular_z_of(const Bytes & twist_payload);

}  // namespace e2e

#endif  // SUPPORT__DDS_PEER_HPP_
