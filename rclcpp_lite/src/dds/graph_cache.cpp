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

#include "dds/graph_cache.hpp"

#include <dds/dds.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dds/error.hpp"
#include "dds/message_topic.hpp"
#include "rosidl_typesupport_introspection_cpp/message_type_support_decl.hpp"

namespace rclcpp
{
namespace detail
{

namespace
{

// What real tools print for endpoints they cannot put on a node.
constexpr const char * kBareDdsApp = "_CREATED_BY_BARE_DDS_APP_";
constexpr const char * kUnknownName = "_NODE_NAME_UNKNOWN_";
constexpr const char * kUnknownNamespace = "_NODE_NAMESPACE_UNKNOWN_";

Gid to_gid(const dds_guid_t & guid)
{
  Gid gid{};
  std::memcpy(gid.data(), guid.v, sizeof(guid.v));
  return gid;
}

Gid to_gid(const rmw_dds_common::msg::Gid & message)
{
  Gid gid{};
  std::copy(message.data.begin(), message.data.end(), gid.begin());
  return gid;
}

std::chrono::nanoseconds from_dds_duration(dds_duration_t duration)
{
  // 0 is how the library's QoS says "the middleware's default", which is infinite here.
  return duration == DDS_INFINITY ? std::chrono::nanoseconds(0) :
         std::chrono::nanoseconds(duration);
}

QoS qos_from_dds(const dds_qos_t * dds_qos)
{
  QoS qos(10);
  dds_history_kind_t history = DDS_HISTORY_KEEP_LAST;
  int32_t depth = 1;
  if (dds_qget_history(dds_qos, &history, &depth)) {
    if (history == DDS_HISTORY_KEEP_ALL) {
      qos.keep_all();
    } else {
      qos.keep_last(static_cast<size_t>(depth));
    }
  }
  dds_reliability_kind_t reliability = DDS_RELIABILITY_BEST_EFFORT;
  dds_duration_t blocking = 0;
  if (dds_qget_reliability(dds_qos, &reliability, &blocking)) {
    qos.reliability(
      reliability == DDS_RELIABILITY_RELIABLE ?
      ReliabilityPolicy::Reliable : ReliabilityPolicy::BestEffort);
  }
  dds_durability_kind_t durability = DDS_DURABILITY_VOLATILE;
  if (dds_qget_durability(dds_qos, &durability)) {
    qos.durability(
      durability == DDS_DURABILITY_VOLATILE ?
      DurabilityPolicy::Volatile : DurabilityPolicy::TransientLocal);
  }
  dds_duration_t duration = DDS_INFINITY;
  if (dds_qget_deadline(dds_qos, &duration)) {
    qos.deadline(from_dds_duration(duration));
  }
  if (dds_qget_lifespan(dds_qos, &duration)) {
    qos.lifespan(from_dds_duration(duration));
  }
  dds_liveliness_kind_t liveliness = DDS_LIVELINESS_AUTOMATIC;
  if (dds_qget_liveliness(dds_qos, &liveliness, &duration)) {
    qos.liveliness(
      liveliness == DDS_LIVELINESS_MANUAL_BY_TOPIC ?
      LivelinessPolicy::ManualByTopic : LivelinessPolicy::Automatic);
    qos.liveliness_lease_duration(from_dds_duration(duration));
  }
  return qos;
}

/// Calls `visit` with every alive instance of a built-in topic reader, which keeps the latest
/// sample of each.
template<typename Sample, typename Visit>
void read_alive(int32_t reader, Visit visit)
{
  const uint32_t mask = DDS_ANY_SAMPLE_STATE | DDS_ANY_VIEW_STATE | DDS_ALIVE_INSTANCE_STATE;
  for (uint32_t batch = 256; ; batch *= 2) {
    std::vector<void *> samples(batch, nullptr);
    std::vector<dds_sample_info_t> infos(batch);
    const dds_return_t count =
      dds_read_mask(reader, samples.data(), infos.data(), batch, batch, mask);
    if (count <= 0) {
      return;
    }
    // A full batch may have left some out: read again with room for all of them.
    if (static_cast<uint32_t>(count) < batch) {
      for (dds_return_t i = 0; i < count; ++i) {
        if (infos[i].valid_data) {
          visit(*static_cast<const Sample *>(samples[i]));
        }
      }
    }
    dds_return_loan(reader, samples.data(), count);
    if (static_cast<uint32_t>(count) < batch) {
      return;
    }
  }
}

int32_t builtin_reader(int32_t participant, int32_t topic)
{
  const int32_t reader = dds_create_reader(participant, topic, nullptr, nullptr);
  if (reader < 0) {
    RCLCPP_LITE_THROW_DDS_ERROR("failed to read the built-in discovery topics", reader);
  }
  return reader;
}

}  // namespace

GraphCache::GraphCache(int32_t participant, DiscoveryInfo & discovery)
: discovery_(discovery)
{
  participants_ = builtin_reader(participant, DDS_BUILTIN_TOPIC_DCPSPARTICIPANT);
  publications_ = builtin_reader(participant, DDS_BUILTIN_TOPIC_DCPSPUBLICATION);
  subscriptions_ = builtin_reader(participant, DDS_BUILTIN_TOPIC_DCPSSUBSCRIPTION);
}

GraphCache::~GraphCache()
{
  dds_delete(subscriptions_);
  dds_delete(publications_);
  dds_delete(participants_);
}

void GraphCache::take_discovery_info()
{
  static const auto & members = message_members(
    rosidl_typesupport_introspection_cpp::get_message_type_support_handle<
      rmw_dds_common::msg::ParticipantEntitiesInfo>());
  for (;; ) {
    rmw_dds_common::msg::ParticipantEntitiesInfo info;
    const TakenSample taken = take_message(discovery_.reader(), members, &info);
    if (taken.status > 0) {
      remote_[to_gid(info.gid)] = std::move(info);
    } else if (taken.status < 0 || taken.refused == nullptr) {
      return;
    }
  }
}

GraphSnapshot GraphCache::snapshot()
{
  std::lock_guard<std::mutex> lock(mutex_);
  take_discovery_info();

  std::set<Gid> alive;
  read_alive<dds_builtintopic_participant_t>(
    participants_, [&alive](const dds_builtintopic_participant_t & participant) {
      alive.insert(to_gid(participant.key));
    });
  for (auto it = remote_.begin(); it != remote_.end(); ) {
    it = alive.count(it->first) ? std::next(it) : remote_.erase(it);
  }
  std::map<Gid, rmw_dds_common::msg::ParticipantEntitiesInfo> infos = remote_;
  auto local = discovery_.local();
  infos[to_gid(local.gid)] = std::move(local);

  GraphSnapshot graph;
  std::map<Gid, std::pair<std::string, std::string>> owners;
  for (const auto & entry : infos) {
    for (const auto & node : entry.second.node_entities_info_seq) {
      graph.nodes.push_back(GraphNode{node.node_name, node.node_namespace});
      for (const auto & gid : node.reader_gid_seq) {
        owners[to_gid(gid)] = {node.node_name, node.node_namespace};
      }
      for (const auto & gid : node.writer_gid_seq) {
        owners[to_gid(gid)] = {node.node_name, node.node_namespace};
      }
    }
  }
  auto add_endpoints = [&](int32_t reader, bool is_writer) {
      read_alive<dds_builtintopic_endpoint_t>(
        reader, [&](const dds_builtintopic_endpoint_t & endpoint) {
          GraphEndpoint entry;
          entry.dds_topic_name = endpoint.topic_name;
          entry.dds_type_name = endpoint.type_name;
          entry.gid = to_gid(endpoint.key);
          entry.is_writer = is_writer;
          entry.qos = qos_from_dds(endpoint.qos);
          auto owner = owners.find(entry.gid);
          if (owner != owners.end()) {
            entry.node_name = owner->second.first;
            entry.node_namespace = owner->second.second;
          } else if (infos.count(to_gid(endpoint.participant_key))) {
            entry.node_name = kUnknownName;
            entry.node_namespace = kUnknownNamespace;
          } else {
            entry.node_name = kBareDdsApp;
            entry.node_namespace = kBareDdsApp;
          }
          graph.endpoints.push_back(std::move(entry));
        });
    };
  add_endpoints(publications_, true);
  add_endpoints(subscriptions_, false);
  std::sort(
    graph.endpoints.begin(), graph.endpoints.end(),
    [](const GraphEndpoint & a, const GraphEndpoint & b) {return a.gid < b.gid;});
  return graph;
}

}  // namespace detail
}  // namespace rclcpp
