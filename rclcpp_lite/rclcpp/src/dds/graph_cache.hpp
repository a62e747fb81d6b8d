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

#ifndef DDS__GRAPH_CACHE_HPP_
#define DDS__GRAPH_CACHE_HPP_

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "dds/discovery_info.hpp"
#include "rclcpp/qos.hpp"
#include "rmw_dds_common/msg/participant_entities_info.hpp"

namespace rclcpp
{
namespace detail
{

struct GraphNode
{
  std::string name;
  std::string node_namespace;
};

/// One reader or writer anywhere in the domain, as DDS discovery reports it, with the node that
/// owns it according to its participant's ros_discovery_info.
struct GraphEndpoint
{
  std::string dds_topic_name;  // "rt/cmd_vel"
  std::string dds_type_name;  // "geometry_msgs::msg::dds_::Twist_"
  Gid gid{};
  bool is_writer = false;
  QoS qos{10};
  std::string node_name;
  std::string node_namespace;
};

struct GraphSnapshot
{
  /// Participants in GID order, then their nodes in creation order.
  std::vector<GraphNode> nodes;
  /// In GID order.
  std::vector<GraphEndpoint> endpoints;
};

/// A reader of a built-in topic. Cyclone keeps the loan of samples it hands out, grows it to
/// the largest count ever asked for and then fills all of it: `batch` only grows with it.
struct BuiltinReader
{
  int32_t handle = 0;
  uint32_t batch = 256;
};

/// The ROS graph as one participant sees it: DDS's built-in discovery topics for participants
/// and endpoints, and everybody's ros_discovery_info for nodes. Updates are taken as they
/// arrive, on Cyclone's threads, so that a process that never asks about the graph does not
/// keep its history: of each other participant only the latest information is kept, and it is
/// forgotten when discovery reports the participant gone; gone endpoints are dropped likewise.
class GraphCache
{
public:
  /// Throws RCLError when the built-in topics cannot be read.
  GraphCache(int32_t participant, DiscoveryInfo & discovery);
  ~GraphCache();
  GraphCache(const GraphCache &) = delete;
  GraphCache & operator=(const GraphCache &) = delete;

  GraphSnapshot snapshot();

  /// What is kept now of the other participants, by participant GID.
  std::map<Gid, rmw_dds_common::msg::ParticipantEntitiesInfo> remote_participants();
  /// How many participants and endpoints that discovery reported gone the built-in topic
  /// readers still hold.
  size_t gone_entities_held();

private:
  static void on_discovery_info(int32_t reader, void * self);
  static void on_participants(int32_t reader, void * self);
  static void on_endpoints(int32_t reader, void * self);

  void take_discovery_info_locked();
  void take_gone_participants_locked();
  void take_gone_endpoints_locked(BuiltinReader & reader);
  void drain();

  DiscoveryInfo & discovery_;
  BuiltinReader participants_;
  BuiltinReader publications_;
  BuiltinReader subscriptions_;
  std::mutex mutex_;
  std::map<Gid, rmw_dds_common::msg::ParticipantEntitiesInfo> remote_;
  std::atomic<bool> failure_reported_{false};
};

}  // namespace detail
}  // namespace rclcpp

#endif  // DDS__GRAPH_CACHE_HPP_
