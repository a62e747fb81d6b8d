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

#ifndef SUPPORT__HOST_READER_HPP_
#define SUPPORT__HOST_READER_HPP_

#include <dds/dds.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "child_process.hpp"
#include "netns.hpp"

namespace e2e
{

// A reliable, volatile reader of a Twist topic on one of the test's hosts, on Cyclone's C API
// and the test's own message definition, that stamps every sample when it arrives. It sees what
// crossed the link, which the programs' records show only through the simulated base's lag.
class HostTwistReader
{
public:
  struct Sample
  {
    Clock::time_point received;
    double angular_z;
  };

  HostTwistReader(
    const Namespace & host, dds_domainid_t domain_id, const std::string & topic = "rt/cmd_vel",
    int32_t depth = 100);
  ~HostTwistReader();

  HostTwistReader(const HostTwistReader &) = delete;
  HostTwistReader & operator=(const HostTwistReader &) = delete;

  std::vector<Sample> samples() const;
  bool wait_matched(milliseconds timeout) const;
  // Writers matched now: a lease that ran out takes its writers away.
  int32_t matched_count() const;

private:
  void poll();

  dds_entity_t domain_ = 0;
  dds_entity_t reader_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<Sample> samples_;
  std::thread poller_;
};

}  // namespace e2e

#endif  // SUPPORT__HOST_READER_HPP_
