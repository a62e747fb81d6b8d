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

// An IMU publisher in a process of its own, so that a test can kill it the way a crashing
// driver dies (SIGKILL: no goodbye on the wire) and start it again.
//
//   e2e_imu_source <domain> <first> <count> <rate> <history>
//     first    number of the first message (see ImuStream)
//     count    messages to send, 0 for as many as it takes until it is killed
//     rate     messages per second, 0 for as fast as the writer is let
//     history  "all" (reliable keep-all) or a depth (reliable keep-last)
//
// It prints "matched" once gyrowatch's reader is matched, and "sent <last>" when done, after
// which it waits for every message to be acknowledged and exits 0.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

#include "dds_peer.hpp"
#include "imu_stream.hpp"

int main(int argc, char ** argv)
{
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s <domain> <first> <count> <rate> <all|depth>\n", argv[0]);
    return 2;
  }
  try {
    const auto domain = static_cast<dds_domainid_t>(std::stoul(argv[1]));
    const uint64_t first = std::stoull(argv[2]);
    const uint64_t count = std::stoull(argv[3]);
    const double rate = std::stod(argv[4]);
    const std::string history = argv[5];
    const bool keep_all = history == "all";

    e2e::LoopbackPeer peer(domain);
    e2e::ImuStream stream(peer, keep_all, keep_all ? 0 : std::stoi(history));
    if (!stream.wait_matched(std::chrono::seconds(30))) {
      std::fprintf(stderr, "no reader matched\n");
      return 3;
    }
    std::printf("matched\n");
    std::fflush(stdout);

    const auto period = rate > 0.0 ?
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(1.0 / rate)) :
      std::chrono::steady_clock::duration::zero();
    auto next = std::chrono::steady_clock::now();
    uint64_t sequence = first;
    for (uint64_t sent = 0; count == 0 || sent < count; ++sent, ++sequence) {
      stream.send(sequence);
      if (rate > 0.0) {
        next += period;
        std::this_thread::sleep_until(next);
      }
    }
    std::printf("sent %llu\n", static_cast<unsigned long long>(sequence - 1));  // NOLINT
    std::fflush(stdout);
    return stream.wait_for_acks(std::chrono::seconds(30)) ? 0 : 4;
  } catch (const std::exception & e) {
    std::fprintf(stderr, "e2e_imu_source: %s\n", e.what());
    return 1;
  }
}
