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

#include "dds/callback_guard.hpp"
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

rmw_time_t from_dds_duration(dds_duration_t duration)
{
  if (duration == DDS_INFINITY) {
    return RMW_DURATION_INFINITE;
  }
  return rclcpp::Duration::from_nanoseconds(duration).to_rmw_time();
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

/// Reads (or takes) every sample of `reader` in the instance states `instance_states` and calls
/// `visit` with each that has data. A negative DDS return code on failure, else 0.
template<typename Sample, typename Visit>
int32_t collect(BuiltinReader & reader, bool take, uint32_t instance_states, Visit visit)
{
  const uint32_t mask = DDS_ANY_SAMPLE_STATE | DDS_ANY_VIEW_STATE | instance_states;
  for (;; ) {
    const uint32_t batch = reader.batch;
    std::vector<void *> samples(batch, nullptr);
    std::vector<dds_sample_info_t> infos(batch);
    const dds_return_t count = take ?
      dds_take_mask(reader.handle, samples.data(), infos.data(), batch, batch, mask) :
      dds_read_mask(reader.handle, samples.data(), infos.data(), batch, batch, mask);
    if (count <= 0) {
      return count < 0 ? count : 0;
    }
    // A full read may have left some out: read again with room for all of them. A take just
    // goes on taking.
    const bool full = static_cast<uint32_t>(count) == batch;
    if (take || !full) {
      for (dds_return_t i = 0; i < count; ++i) {
        if (infos[i].valid_data) {
          visit(*static_cast<const Sample *>(samples[i]));
        }
      }
    }
    const dds_return_t returned = dds_return_loan(reader.handle, samples.data(), count);
    if (returned < 0) {
      return returned;
    }
    if (!full) {
      return 0;
    }
    if (!take) {
      reader.batch = batch * 2;
    }
  }
}

constexpr uint32_t kNotAlive =
  DDS_NOT_ALIVE_DISPOSED_INSTANCE_STATE | DDS_NOT_ALIVE_NO_WRITERS_INSTANCE_STATE;

int32_t builtin_reader(int32_t participant, int32_t topic)
{
  const int32_t reader = dds_create_reader(participant, topic, nullptr, nullptr);
  if (reader < 0) {
    RCLCPP_LITE_THROW_DDS_ERROR("failed to read the built-in discovery topics", reader);
  }
  return reader;
}

void check_read(int32_t ret)
{
  if (ret < 0) {
    RCLCPP_LITE_THROW_DDS_ERROR("failed to read the ROS graph", ret);
  }
}

}  // namespace

GraphCache::GraphCache(int32_t participant, DiscoveryInfo & discovery)
: discovery_(discovery)
{
  const std::pair<BuiltinReader *, int32_t> readers[] = {
    {&participants_, DDS_BUILTIN_TOPIC_DCPSPARTICIPANT},
    {&publications_, DDS_BUILTIN_TOPIC_DCPSPUBLICATION},
    {&subscriptions_, DDS_BUILTIN_TOPIC_DCPSSUBSCRIPTION}};
  try {
    for (const auto & reader : readers) {
      reader.first->handle = builtin_reader(participant, reader.second);
    }
    const std::pair<int32_t, dds_on_data_available_fn> listened[] = {
      {discovery_.reader(), &GraphCache::on_discovery_info},
      {participants_.handle, &GraphCache::on_participants},
      {publications_.handle, &GraphCache::on_endpoints},
      {subscriptions_.handle, &GraphCache::on_endpoints}};
    for (const auto & entry : listened) {
      dds_listener_t * listener = dds_create_listener(this);
      dds_lset_data_available(listener, entry.second);
      const dds_return_t ret = dds_set_listener(entry.first, listener);
      dds_delete_listener(listener);
      if (ret < 0) {
        RCLCPP_LITE_THROW_DDS_ERROR("failed to listen to the ROS graph", ret);
      }
    }
    // What arrived before the listeners were there.
    drain();
  } catch (...) {
    dds_set_listener(discovery_.reader(), nullptr);
    for (const auto & reader : readers) {
      if (reader.first->handle > 0) {
        dds_delete(reader.first->handle);
      }
    }
    throw;
  }
}

GraphCache::~GraphCache()
{
  // Waits for a listener call in progress; the reader itself outlives this cache.
  dds_set_listener(discovery_.reader(), nullptr);
  dds_delete(subscriptions_.handle);
  dds_delete(publications_.handle);
  dds_delete(participants_.handle);
}

void GraphCache::on_discovery_info(int32_t, void * self)
{
  auto * cache = static_cast<GraphCache *>(self);
  guard_callback(
    cache->failure_reported_, "taking ros_discovery_info", [cache]() {
      std::lock_guard<std::mutex> lock(cache->mutex_);
      cache->take_discovery_info_locked();
    });
}

void GraphCache::on_participants(int32_t, void * self)
{
  auto * cache = static_cast<GraphCache *>(self);
  guard_callback(
    cache->failure_reported_, "taking gone participants", [cache]() {
      std::lock_guard<std::mutex> lock(cache->mutex_);
      cache->take_gone_participants_locked();
    });
}

void GraphCache::on_endpoints(int32_t reader, void * self)
{
  auto * cache = static_cast<GraphCache *>(self);
  guard_callback(
    cache->failure_reported_, "taking gone endpoints", [cache, reader]() {
      std::lock_guard<std::mutex> lock(cache->mutex_);
      cache->take_gone_endpoints_locked(
        reader == cache->publications_.handle ? cache->publications_ : cache->subscriptions_);
    });
}

void GraphCache::drain()
{
  std::lock_guard<std::mutex> lock(mutex_);
  take_discovery_info_locked();
  take_gone_participants_locked();
  take_gone_endpoints_locked(publications_);
  take_gone_endpoints_locked(subscriptions_);
}

void GraphCache::take_discovery_info_locked()
{
  static const auto & members = message_members(
    rosidl_typesupport_introspection_cpp::get_message_type_support_handle<
      rmw_dds_common::msg::ParticipantEntitiesInfo>());
  for (;; ) {
    rmw_dds_common::msg::ParticipantEntitiesInfo info;
    const TakenSample taken = take_message(discovery_.reader(), members, &info);
    check_read(taken.status);
    if (!taken.found) {
      return;
    }
    // Keyless: every participant's updates come as samples of one instance, and only the
    // latest of each participant matters.
    if (taken.status > 0) {
      remote_[to_gid(info.gid)] = std::move(info);
    }
  }
}

void GraphCache::take_gone_participants_locked()
{
  check_read(
    collect<dds_builtintopic_participant_t>(
      participants_, true, kNotAlive, [this](const dds_builtintopic_participant_t & gone) {
        remote_.erase(to_gid(gone.key));
      }));
}

void GraphCache::take_gone_endpoints_locked(BuiltinReader & reader)
{
  check_read(
    collect<dds_builtintopic_endpoint_t>(
      reader, true, kNotAlive, [](const dds_builtintopic_endpoint_t &) {}));
}

std::map<Gid, rmw_dds_common::msg::ParticipantEntitiesInfo> GraphCache::remote_participants()
{
  std::lock_guard<std::mutex> lock(mutex_);
  return remote_;
}

size_t GraphCache::gone_entities_held()
{
  std::lock_guard<std::mutex> lock(mutex_);
  size_t held = 0;
  const auto count = [&held](const auto &) {++held;};
  check_read(collect<dds_builtintopic_participant_t>(participants_, false, kNotAlive, count));
  check_read(collect<dds_builtintopic_endpoint_t>(publications_, false, kNotAlive, count));
  check_read(collect<dds_builtintopic_endpoint_t>(subscriptions_, false, kNotAlive, count));
  return held;
}

GraphSnapshot GraphCache::snapshot()
{
  // Taken before the lock: a write of our own information holds its lock while Cyclone
  // delivers it to other participants of this process, whose listeners take their cache's.
  auto local = discovery_.local();
  std::lock_guard<std::mutex> lock(mutex_);
  take_discovery_info_locked();

  // A participant's last update may come in after discovery reported it gone.
  std::set<Gid> alive;
  check_read(
    collect<dds_builtintopic_participant_t>(
      participants_, false, DDS_ALIVE_INSTANCE_STATE,
      [&alive](const dds_builtintopic_participant_t & participant) {
        alive.insert(to_gid(participant.key));
      }));
  for (auto it = remote_.begin(); it != remote_.end(); ) {
    it = alive.count(it->first) ? std::next(it) : remote_.erase(it);
  }
  std::map<Gid, rmw_dds_common::msg::ParticipantEntitiesInfo> infos = remote_;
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
  auto add_endpoints = [&](BuiltinReader & reader, bool is_writer) {
      check_read(
        collect<dds_builtintopic_endpoint_t>(
          reader, false, DDS_ALIVE_INSTANCE_STATE,
          [&](const dds_builtintopic_endpoint_t & endpoint) {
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
          }));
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
