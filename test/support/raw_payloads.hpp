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

#ifndef SUPPORT__RAW_PAYLOADS_HPP_
#define SUPPORT__RAW_PAYLOADS_HPP_

#include <dds/dds.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "dds_peer.hpp"

namespace e2e
{

constexpr char kImuTypeName[] = "sensor_msgs::msg::dds_::Imu_";

// A topic type whose samples are those of `raw`, announced in discovery under `type_name` and
// with no type information, as rmw_cyclonedds announces its own types. A reader that matches
// by name, as a ROS 2 subscription does, takes its samples for that message. Writers keep a
// reference to the descriptor: the object must outlive them.
class ImpostorType
{
public:
  ImpostorType(const dds_topic_descriptor_t & raw, const char * type_name);

  ImpostorType(const ImpostorType &) = delete;
  ImpostorType & operator=(const ImpostorType &) = delete;

  const dds_topic_descriptor_t & descriptor() const {return descriptor_;}

private:
  const dds_topic_descriptor_t descriptor_;
};

// Classic little-endian CDR as a ROS 2 node writes it: the encapsulation header (CDR_LE), then
// each value aligned to its own size, counted from the end of the header.
class CdrBytes
{
public:
  CdrBytes();

  CdrBytes & i32(int32_t value);
  CdrBytes & u32(uint32_t value);
  CdrBytes & f64(double value);
  // These bytes exactly, without alignment or length.
  CdrBytes & raw(const std::string & bytes);

  const Bytes & bytes() const {return bytes_;}

private:
  void align(size_t size);
  void little_endian(uint64_t value, size_t size);

  Bytes bytes_;
};

// A serialized Imu whose frame_id is given as its length field (`declared_length`, written as
// is) followed by `frame_id_bytes` (the terminating NUL included, if any); orientation w = 1,
// angular_velocity.z = `angular_z`, every other field zero. imu_payload(1, "\0", 0.0) is the
// bytes of a default-constructed message.
Bytes imu_payload(uint32_t declared_length, const std::string & frame_id_bytes, double angular_z);

// Where the frame_id length field sits in a serialized Imu: after the encapsulation header,
// stamp.sec and stamp.nanosec.
constexpr size_t kFrameIdLengthOffset = 4 + 4 + 4;

// `payload` with its frame_id length field replaced.
Bytes with_frame_id_length(Bytes payload, uint32_t declared_length);

// One sample a hostile or broken peer sends as an Imu.
struct RawImuCase
{
  const char * label;
  const dds_topic_descriptor_t * raw_type;  // carries exactly the payload's bytes
  Bytes payload;                            // encapsulation header first
  // The angular_velocity.z a ROS 2 subscriber reads from it; nothing for a sample it refuses.
  std::optional<double> accepted_z;
};

inline void PrintTo(const RawImuCase & c, std::ostream * os) {*os << c.label;}

// The angular_velocity.z written into the malformed payloads that have one: a record of it means
// a malformed sample was taken for a message.
constexpr double kMalformedRate = 0.999;

// Malformed Imu samples, one per way of going wrong, and one well-formed sample that
// a careless reader could take for malformed.
std::vector<RawImuCase> hostile_imu_cases();

}  // namespace e2e

#endif  // SUPPORT__RAW_PAYLOADS_HPP_
