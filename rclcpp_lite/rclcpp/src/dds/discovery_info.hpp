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

#ifndef DDS__DISCOVERY_INFO_HPP_
#define DDS__DISCOVERY_INFO_HPP_

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "rmw_dds_common/msg/participant_entities_info.hpp"

namespace rclcpp
{
namespace detail
{

/// The 24-byte id ROS 2 gives a DDS entity: its 16-byte GUID, then zeros.
using Gid = std::array<uint8_t, 24>;
Gid gid_of(int32_t entity);

/// What a participant tells the ROS graph on ros_discovery_info, as ROS 2's Cyclone DDS layer
/// does: its nodes, in creation order, each with the GIDs of its readers and writers. The whole
/// picture goes out again on every change, so that late joiners get it from the one sample
/// the writer keeps. Safe from any thread.
class DiscoveryInfo
{
public:
  /// Throws RCLError when the topic or the writer cannot be made.
  explicit DiscoveryInfo(int32_t participant);
  ~DiscoveryInfo();
  DiscoveryInfo(const DiscoveryInfo &) = delete;
  DiscoveryInfo & operator=(const DiscoveryInfo &) = delete;

  /// A key for the node's entries.
  uint64_t add_node(const std::string & node_namespace, const std::string & node_name);
  void remove_node(uint64_t node);
  void add_endpoint(uint64_t node, const Gid & gid, bool is_writer);
  void remove_endpoint(uint64_t node, const Gid & gid, bool is_writer);

  /// The reader of everybody else's information (keep-all, so every update is kept).
  int32_t reader() const {return reader_;}
  /// What this participant announces now.
  rmw_dds_common::msg::ParticipantEntitiesInfo local() const;

private:
  void publish_locked();

  int32_t writer_ = 0;
  int32_t reader_ = 0;
  mutable std::mutex mutex_;
  uint64_t next_node_ = 1;
  std::vector<uint64_t> node_keys_;  // parallel to info_.node_entities_info_seq
  rmw_dds_common::msg::ParticipantEntitiesInfo info_;
};

}  // namespace detail
}  // namespace rclcpp

#endif  // DDS__DISCOVERY_INFO_HPP_
