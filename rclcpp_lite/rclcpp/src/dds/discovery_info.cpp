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

#include "dds/discovery_info.hpp"

#include <dds/dds.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "dds/error.hpp"
#include "dds/message_topic.hpp"
#include "dds/qos_mapping.hpp"
#include "rcutils/logging_macros.h"
#include "rclcpp/qos.hpp"
#include "rosidl_typesupport_introspection_cpp/message_type_support_decl.hpp"

namespace rclcpp
{
namespace detail
{

namespace
{

constexpr const char * kTopicName = "ros_discovery_info";

rmw_dds_common::msg::Gid to_message(const Gid & gid)
{
  rmw_dds_common::msg::Gid message;
  std::copy(gid.begin(), gid.end(), message.data.begin());
  return message;
}

}  // namespace

Gid gid_of(int32_t entity)
{
  Gid gid{};
  dds_guid_t guid;
  if (dds_get_guid(entity, &guid) == DDS_RETCODE_OK) {
    std::memcpy(gid.data(), guid.v, sizeof(guid.v));
  }
  return gid;
}

DiscoveryInfo::DiscoveryInfo(int32_t participant)
{
  const auto & members = message_members(
    rosidl_typesupport_introspection_cpp::get_message_type_support_handle<
      rmw_dds_common::msg::ParticipantEntitiesInfo>());
  const int32_t topic = create_message_topic(participant, kTopicName, members);
  if (topic < 0) {
    RCLCPP_LITE_THROW_DDS_ERROR("failed to create topic 'ros_discovery_info'", topic);
  }
  // As ROS 2 has them: the writer keeps its last sample for late joiners, the reader all.
  dds_qos_t * writer_qos = make_endpoint_qos(QoS(1).reliable().transient_local());
  writer_ = dds_create_writer(participant, topic, writer_qos, nullptr);
  dds_delete_qos(writer_qos);
  if (writer_ < 0) {
    RCLCPP_LITE_THROW_DDS_ERROR("failed to create writer on 'ros_discovery_info'", writer_);
  }
  dds_qos_t * reader_qos = make_endpoint_qos(QoS(KeepAll()).reliable().transient_local());
  dds_qset_ignorelocal(reader_qos, DDS_IGNORELOCAL_PARTICIPANT);
  reader_ = dds_create_reader(participant, topic, reader_qos, nullptr);
  dds_delete_qos(reader_qos);
  if (reader_ < 0) {
    const int32_t ret = reader_;
    dds_delete(writer_);
    RCLCPP_LITE_THROW_DDS_ERROR("failed to create reader on 'ros_discovery_info'", ret);
  }
  info_.gid = to_message(gid_of(participant));
  publish_locked();
}

DiscoveryInfo::~DiscoveryInfo()
{
  dds_delete(reader_);
  dds_delete(writer_);
}

uint64_t DiscoveryInfo::add_node(const std::string & node_namespace, const std::string & node_name)
{
  std::lock_guard<std::mutex> lock(mutex_);
  rmw_dds_common::msg::NodeEntitiesInfo node;
  node.node_namespace = node_namespace;
  node.node_name = node_name;
  info_.node_entities_info_seq.push_back(node);
  node_keys_.push_back(next_node_);
  publish_locked();
  return next_node_++;
}

void DiscoveryInfo::remove_node(uint64_t node)
{
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = std::find(node_keys_.begin(), node_keys_.end(), node);
  if (found == node_keys_.end()) {
    return;
  }
  const auto index = found - node_keys_.begin();
  node_keys_.erase(found);
  info_.node_entities_info_seq.erase(info_.node_entities_info_seq.begin() + index);
  publish_locked();
}

void DiscoveryInfo::add_endpoint(uint64_t node, const Gid & gid, bool is_writer)
{
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = std::find(node_keys_.begin(), node_keys_.end(), node);
  if (found == node_keys_.end()) {
    return;
  }
  auto & entry = info_.node_entities_info_seq[found - node_keys_.begin()];
  (is_writer ? entry.writer_gid_seq : entry.reader_gid_seq).push_back(to_message(gid));
  publish_locked();
}

void DiscoveryInfo::remove_endpoint(uint64_t node, const Gid & gid, bool is_writer)
{
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = std::find(node_keys_.begin(), node_keys_.end(), node);
  // The node may be gone already: its endpoints went with it.
  if (found == node_keys_.end()) {
    return;
  }
  auto & entry = info_.node_entities_info_seq[found - node_keys_.begin()];
  auto & gids = is_writer ? entry.writer_gid_seq : entry.reader_gid_seq;
  const auto message = to_message(gid);
  gids.erase(std::remove(gids.begin(), gids.end(), message), gids.end());
  publish_locked();
}

rmw_dds_common::msg::ParticipantEntitiesInfo DiscoveryInfo::local() const
{
  std::lock_guard<std::mutex> lock(mutex_);
  return info_;
}

void DiscoveryInfo::publish_locked()
{
  // Keep-last 1 with nobody to wait for: a write never blocks here. It runs in destructors
  // too, so a failure is told, not thrown: the graph then shows this participant's nodes as
  // they were until the next change goes out.
  const dds_return_t ret = dds_write(writer_, &info_);
  if (ret != DDS_RETCODE_OK) {
    RCUTILS_LOG_ERROR_NAMED(
      "rmw_cyclonedds_cpp", "failed to announce this participant's nodes on ros_discovery_info: %s",
      dds_error_text(ret).c_str());
  }
}

}  // namespace detail
}  // namespace rclcpp
