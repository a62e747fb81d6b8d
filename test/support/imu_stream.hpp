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

#ifndef SUPPORT__IMU_STREAM_HPP_
#define SUPPORT__IMU_STREAM_HPP_

#include <dds/dds.h>

#include <cstdint>
#include <optional>
#include <string>

#include "child_process.hpp"
#include "dds_peer.hpp"

namespace e2e
{

// An IMU publisher that numbers its messages: message n carries n as its yaw rate, so that
// gyrowatch's record "IMU angular velocity z = <n>.000 rad/s" says which message it was (doubles
// hold every integer up to 2^53 exactly). Reliable, and either keep-all, which makes the writer
// wait for acknowledgements instead of ever dropping a message itself, or keep-last `depth`.
class ImuStream
{
public:
  ImuStream(LoopbackPeer & peer, bool keep_all, int32_t depth = 10);
  ~ImuStream();

  ImuStream(const ImuStream &) = delete;
  ImuStream & operator=(const ImuStream &) = delete;

  bool wait_matched(milliseconds timeout);
  // Throws if the writer stays blocked past its 30 s bound (a reader that stopped acknowledging).
  void send(uint64_t sequence);
  bool wait_for_acks(milliseconds timeout);

private:
  dds_entity_t topic_ = 0;
  dds_entity_t writer_ = 0;
};

// The message number in a gyrowatch record, if the line is one with a whole number in it.
std::optional<uint64_t> sequence_of_record(const std::string & line);

// True if the line is one of the complete lines the programs write: a record in the
// "<SEVERITY> <logger>: <message>" form whose message is one of those known to the tests.
// A record cut short by a write that never finished fails this.
bool is_complete_known_line(const std::string & line);

// rclcpp's own record of a signal it caught ("signal_handler(signum=2)").
bool is_signal_line(const std::string & line);

// What Humble's rcl writes for each record logged while the context shuts down, after the
// /rosout publisher's context has gone ("Failed to publish log message to rosout: publisher's
// context is invalid"); the bundled library never writes it.
bool is_humble_rosout_shutdown_note(const std::string & line);

}  // namespace e2e

#endif  // SUPPORT__IMU_STREAM_HPP_
