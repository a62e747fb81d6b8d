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
#include "hot_path.hpp"

namespace rclcpp
{
namespace detail
{

namespace
{

constexpr dds_duration_t kRosoutMaxBlockingTime = DDS_MSECS(1);

}  // namespace

Writer::Writer(
  std::shared_ptr<Participant> participant, uint64_t graph_node,
  const rosidl_message_type_support_t * type_support, const std::string & ros_topic_name,
  const QoS & qos)
: Writer(
    std::move(participant), graph_node,
    message_topic_of(type_support, ros_topic_name, qos, "could not create publisher"), qos)
{}

Writer::Writer(
  std::shared_ptr<Participant> participant, uint64_t graph_node, const EndpointTopic & topic,
  const QoS & qos)
: participant_(std::move(participant)), graph_node_(graph_node)
{
  const int32_t dds_topic =
    participant_->topic(*topic.members, topic.dds_topic_name, topic.framed, &type_);
  dds_qos_t * dds_qos = make_endpoint_qos(qos);
  // Records go to /rosout under the logging mutex, from every thread that logs. Humble's
  // writer waits for ever when a reader stops acknowledging (a tool under SIGSTOP) and its
  // history is full, and with it every thread that logs; this one gives up on the record
  // instead, which still reaches the console and the log file.
  if (qos.reliability() == ReliabilityPolicy::Reliable && topic.dds_topic_name == "rt/rosout") {
    dds_qset_reliability(dds_qos, DDS_RELIABILITY_RELIABLE, kRosoutMaxBlockingTime);
  }
  if (!topic.user_data.empty()) {
    dds_qset_userdata(dds_qos, topic.user_data.data(), topic.user_data.size());
  }
  writer_ = dds_create_writer(participant_->handle(), dds_topic, dds_qos, nullptr);
  dds_delete_qos(dds_qos);
  if (writer_ < 0) {
    RCLCPP_LITE_THROW_DDS_ERROR(
      "failed to create writer on '" + topic.dds_topic_name + "'", writer_);
  }
  gid_ = gid_of(writer_);
  participant_->discovery().add_endpoint(graph_node_, gid_, true);
}

Writer::~Writer()
{
  participant_->discovery().remove_endpoint(graph_node_, gid_, true);
  dds_delete(writer_);
}

RCLCPP_LITE_HOT int32_t Writer::write(const void * message)
{
  return dds_write(writer_, message);
}

int32_t Writer::write_serialized(const uint8_t * payload, size_t size)
{
  return write_serialized_message(writer_, type_, payload, size);
}

uint64_t Writer::instance_handle() const
{
  dds_instance_handle_t handle = 0;
  return dds_get_instance_handle(writer_, &handle) == DDS_RETCODE_OK ? handle : 0;
}

size_t Writer::matched_count() const
{
  dds_publication_matched_status_t status;
  return dds_get_publication_matched_status(writer_, &status) == DDS_RETCODE_OK ?
         status.current_count : 0;
}

namespace
{

uint32_t writer_status_mask(uint32_t kinds)
{
  return ((kinds & kDeadlineEvent) ? DDS_OFFERED_DEADLINE_MISSED_STATUS : 0u) |
         ((kinds & kLivelinessEvent) ? DDS_LIVELINESS_LOST_STATUS : 0u) |
         ((kinds & kIncompatibleQosEvent) ? DDS_OFFERED_INCOMPATIBLE_QOS_STATUS : 0u);
}

}  // namespace

void Writer::report_events(uint32_t kinds)
{
  const dds_return_t ret = dds_set_status_mask(writer_, writer_status_mask(kinds));
  if (ret != DDS_RETCODE_OK) {
    RCLCPP_LITE_THROW_DDS_ERROR("failed to set up the publisher's QoS events", ret);
  }
  event_kinds_ = kinds;
}

WriterEvents Writer::take_events()
{
  WriterEvents events;
  uint32_t changes = 0;
  if (dds_get_status_changes(writer_, &changes) != DDS_RETCODE_OK) {
    return events;
  }
  changes &= writer_status_mask(event_kinds_);
  if (changes & DDS_OFFERED_DEADLINE_MISSED_STATUS) {
    dds_offered_deadline_missed_status_t status{};
    if (dds_get_offered_deadline_missed_status(writer_, &status) == DDS_RETCODE_OK) {
      events.changed |= kDeadlineEvent;
      events.deadline.total_count = static_cast<int32_t>(status.total_count);
      events.deadline.total_count_change = status.total_count_change;
    }
  }
  if (changes & DDS_LIVELINESS_LOST_STATUS) {
    dds_liveliness_lost_status_t status{};
    if (dds_get_liveliness_lost_status(writer_, &status) == DDS_RETCODE_OK) {
      events.changed |= kLivelinessEvent;
      events.liveliness.total_count = static_cast<int32_t>(status.total_count);
      events.liveliness.total_count_change = status.total_count_change;
    }
  }
  if (changes & DDS_OFFERED_INCOMPATIBLE_QOS_STATUS) {
    dds_offered_incompatible_qos_status_t status{};
    if (dds_get_offered_incompatible_qos_status(writer_, &status) == DDS_RETCODE_OK) {
      events.changed |= kIncompatibleQosEvent;
      events.incompatible_qos.total_count = static_cast<int32_t>(status.total_count);
      events.incompatible_qos.total_count_change = status.total_count_change;
      events.incompatible_qos.last_policy_kind = policy_kind_from_dds(status.last_policy_id);
    }
  }
  return events;
}

void Writer::assert_liveliness()
{
  const dds_return_t ret = dds_assert_liveliness(writer_);
  if (ret != DDS_RETCODE_OK) {
    RCLCPP_LITE_THROW_DDS_ERROR("failed to assert liveliness", ret);
  }
}

bool Writer::wait_for_acks(std::chrono::nanoseconds timeout)
{
  const dds_return_t ret = dds_wait_for_acks(
    writer_, timeout.count() < 0 ? DDS_INFINITY : static_cast<dds_duration_t>(timeout.count()));
  if (ret == DDS_RETCODE_TIMEOUT) {
    return false;
  }
  if (ret != DDS_RETCODE_OK) {
    RCLCPP_LITE_THROW_DDS_ERROR("failed to wait for all acknowledgments", ret);
  }
  return true;
}

}  // namespace detail
}  // namespace rclcpp
