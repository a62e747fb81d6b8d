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

#ifndef DDS__PARTICIPANT_HPP_
#define DDS__PARTICIPANT_HPP_

// The seam to Cyclone DDS: everything above src/dds/ speaks in ROS terms, everything DDS is
// below it. The participant is the one each context makes, as rmw_cyclonedds makes it.

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

#include "dds/discovery_info.hpp"
#include "dds/graph_cache.hpp"
#include "dds/security_properties.hpp"
#include "rosidl_typesupport_introspection_cpp/message_introspection.hpp"

struct ddsi_sertype;

namespace rclcpp
{
namespace detail
{

/// Its own domain (held to 127.0.0.1 for ROS_LOCALHOST_ONLY, then CYCLONEDDS_URI),
/// USER_DATA "enclave=<enclave>;", and its nodes announced on ros_discovery_info. Secured with
/// the enclave directory's files when `security` names one.
class Participant
{
public:
  /// Throws RCLError when the domain or the participant cannot be made: with the middleware's
  /// own words when it refuses the security files, or when some are missing under Enforce.
  /// Missing files under Permissive leave it unsecured, with a warning naming them.
  Participant(
    uint32_t domain_id, bool localhost_only, const std::string & enclave,
    const SecurityOptions & security = SecurityOptions());
  ~Participant();
  Participant(const Participant &) = delete;
  Participant & operator=(const Participant &) = delete;

  /// The topic `dds_topic_name` for the type, made once per name and type: one name may carry
  /// several types, each on a topic entity of its own, and a reader only ever gets samples of
  /// its own type. Throws RCLError on failure. `type`, when given, is set to the topic's type,
  /// which lives as long as the topic.
  int32_t topic(
    const rosidl_typesupport_introspection_cpp::MessageMembers & members,
    const std::string & dds_topic_name, bool framed = false,
    const ddsi_sertype ** type = nullptr);

  /// The next id of a service or client of this participant, as ROS 2 hands them out: the
  /// participant's 12-byte GUID prefix, then a big-endian count from 1. Safe from any thread.
  std::array<uint8_t, 16> next_service_endpoint_id();

  int32_t handle() const {return participant_;}
  /// What the participant announces on the ROS graph, and hears of the others.
  DiscoveryInfo & discovery() {return *discovery_;}
  /// The ROS graph as this participant sees it now.
  GraphSnapshot graph() {return graph_cache_->snapshot();}
  GraphCache & graph_cache() {return *graph_cache_;}

private:
  uint32_t domain_id_;
  int32_t participant_ = 0;
  std::mutex topics_mutex_;
  // DDS topic name, the type's members, framed or not
  using TopicKey = std::tuple<std::string, const void *, bool>;
  struct Topic
  {
    int32_t topic;
    const ddsi_sertype * type;
  };
  std::map<TopicKey, Topic> topics_;
  std::atomic<uint32_t> service_endpoints_{0};
  std::unique_ptr<DiscoveryInfo> discovery_;
  std::unique_ptr<GraphCache> graph_cache_;
};

}  // namespace detail
}  // namespace rclcpp

#endif  // DDS__PARTICIPANT_HPP_
