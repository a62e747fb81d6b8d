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

#include "dds/participant.hpp"

#include <dds/dds.h>

#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "dds/domain.hpp"
#include "dds/error.hpp"
#include "dds/message_topic.hpp"

namespace rclcpp
{
namespace detail
{

Participant::Participant(uint32_t domain_id, bool localhost_only, const std::string & enclave)
: domain_id_(domain_id)
{
  acquire_domain(domain_id, localhost_only);
  const std::string user_data = "enclave=" + enclave + ";";
  dds_qos_t * qos = dds_create_qos();
  dds_qset_userdata(qos, user_data.data(), user_data.size());
  participant_ = dds_create_participant(domain_id, qos, nullptr);
  dds_delete_qos(qos);
  if (participant_ < 0) {
    const int32_t ret = participant_;
    release_domain(domain_id);
    RCLCPP_LITE_THROW_DDS_ERROR("failed to create participant", ret);
  }
  try {
    discovery_ = std::make_unique<DiscoveryInfo>(participant_);
    graph_cache_ = std::make_unique<GraphCache>(participant_, *discovery_);
  } catch (...) {
    discovery_.reset();
    dds_delete(participant_);
    release_domain(domain_id);
    throw;
  }
}

Participant::~Participant()
{
  graph_cache_.reset();
  discovery_.reset();
  dds_delete(participant_);
  release_domain(domain_id_);
}

int32_t Participant::topic(
  const rosidl_typesupport_introspection_cpp::MessageMembers & members,
  const std::string & dds_topic_name, bool framed)
{
  const TopicKey key{dds_topic_name, &members, framed};
  std::lock_guard<std::mutex> lock(topics_mutex_);
  auto found = topics_.find(key);
  if (found != topics_.end()) {
    return found->second;
  }
  const int32_t topic = create_message_topic(participant_, dds_topic_name, members, framed);
  if (topic < 0) {
    RCLCPP_LITE_THROW_DDS_ERROR("failed to create topic '" + dds_topic_name + "'", topic);
  }
  topics_.emplace(key, topic);
  return topic;
}

std::array<uint8_t, 16> Participant::next_service_endpoint_id()
{
  std::array<uint8_t, 16> id{};
  dds_guid_t guid;
  if (dds_get_guid(participant_, &guid) == DDS_RETCODE_OK) {
    std::memcpy(id.data(), guid.v, 12);
  }
  const uint32_t count = ++service_endpoints_;
  for (size_t i = 0; i < 4; ++i) {
    id[12 + i] = static_cast<uint8_t>(count >> (8 * (3 - i)));
  }
  return id;
}

}  // namespace detail
}  // namespace rclcpp
