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

#ifndef SUPPORT__SECURE_PEER_HPP_
#define SUPPORT__SECURE_PEER_HPP_

#include <dds/dds.h>

#include <string>
#include <vector>

#include "child_process.hpp"
#include "wire_samples.hpp"

namespace e2e
{

// A participant secured with an enclave directory's files, set as rmw_cyclonedds sets them, in a
// loopback domain of its own. Never in a process with an unsecured participant on the same
// domain: Cyclone DDS 0.10.2 crashes (in its gc thread) when the two share a domain.
class SecurePeer
{
public:
  // Throws std::runtime_error with Cyclone's return code when the participant is refused.
  SecurePeer(dds_domainid_t domain_id, const std::string & enclave_dir);
  ~SecurePeer();
  SecurePeer(const SecurePeer &) = delete;
  SecurePeer & operator=(const SecurePeer &) = delete;

  // A reliable QoS(10) reader or writer, or Cyclone's (negative) return code for it.
  dds_entity_t reader(const std::string & topic, const dds_topic_descriptor_t & type);
  dds_entity_t writer(const std::string & topic, const dds_topic_descriptor_t & type);

  // The 12-byte GUID prefixes of this participant and of every participant it has discovered:
  // what the RTPS header of each of their messages carries.
  std::vector<std::string> guid_prefixes() const;

private:
  dds_entity_t topic(const std::string & name, const dds_topic_descriptor_t & type);

  dds_entity_t domain_ = 0;
  dds_entity_t participant_ = 0;
};

// angular.z of every Twist the reader holds now (taken).
std::vector<double> take_twist_rates(dds_entity_t reader);

// The environment and arguments that secure one of the programs with `enclave` under `strategy`.
ChildProcess::Options secured_program_options(
  int domain_id, const std::string & keystore, const std::string & enclave,
  const std::string & strategy = "Enforce");

}  // namespace e2e

#endif  // SUPPORT__SECURE_PEER_HPP_
