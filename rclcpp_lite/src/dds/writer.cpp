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

#include "dds/writer.hpp"

#include <dds/dds.h>

#include <memory>
#include <string>
#include <utility>

#include "dds/error.hpp"
#include "dds/message_topic.hpp"
#include "dds/qos_mapping.hpp"

namespace rclcpp
{
namespace detail
{

Writer::Writer(
  std::shared_ptr<Participant> participant, uint64_t graph_node,
  const rosidl_message_type_support_t * type_support, const std::string & ros_topic_name,
  const QoS & qos)
: participant_(std::move(participant)), graph_node_(graph_node)
{
  check_endpoint_qos(qos, "could not create publisher");
  const std::string topic_name = dds_topic_name(ros_topic_name, qos);
  const int32_t topic = participant_->topic(message_members(type_support), topic_name);
  dds_qos_t * dds_qos = make_endpoint_qos(qos);
  writer_ = dds_create_writer(participant_->handle(), topic, dds_qos, nullptr);
  dds_delete_qos(dds_qos);
  if (writer_ < 0) {
    RCLCPP_LITE_THROW_DDS_ERROR("failed to create writer on '" + topic_name + "'", writer_);
  }
  gid_ = gid_of(writer_);
  participant_->discovery().add_endpoint(graph_node_, gid_, true);
}

Writer::~Writer()
{
  participant_->discovery().remove_endpoint(graph_node_, gid_, true);
  dds_delete(writer_);
}

int32_t Writer::write(const void * message)
{
  return dds_write(writer_, message);
}

size_t Writer::matched_count() const
{
  dds_publication_matched_status_t status;
  return dds_get_publication_matched_status(writer_, &status) == DDS_RETCODE_OK ?
         status.current_count : 0;
}

QOSOfferedIncompatibleQoSInfo Writer::take_incompatible_qos()
{
  dds_offered_incompatible_qos_status_t status{};
  QOSOfferedIncompatibleQoSInfo info;
  if (dds_get_offered_incompatible_qos_status(writer_, &status) == DDS_RETCODE_OK) {
    info.total_count = static_cast<int32_t>(status.total_count);
    info.total_count_change = status.total_count_change;
    info.last_policy_kind = policy_kind_from_dds(status.last_policy_id);
  }
  return info;
}

}  // namespace detail
}  // namespace rclcpp
