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

#include "dds/reader.hpp"

#include <dds/dds.h>

#include <memory>
#include <string>
#include <utility>

#include "dds/error.hpp"
#include "dds/qos_mapping.hpp"
#include "hot_path.hpp"

namespace rclcpp
{
namespace detail
{

// Ties one DDS reader entity and its read condition to the lifetime of a C++ object, and turns
// Cyclone's samples and statuses into the library's own types. The first constructor only resolves
// the type support and topic name, then delegates to the second, which creates both entities and
// enters the reader in the participant's discovery; the destructor undoes this. Events need
// report_events() first: it stores the kinds that take_events() later filters by, so without it no
// event is ever returned.
Reader::Reader(
  std::shared_ptr<Participant> participant, uint64_t graph_node,
  const rosidl_message_type_support_t * type_support, const std::string & ros_topic_name,
  const QoS & qos, bool ignore_local_publications)
: Reader(
    std::move(participant), graph_node,
    message_topic_of(type_support, ros_topic_name, qos, "could not create subscription"), qos,
    ignore_local_publications)
{}

// The member description is kept by reference, so what topic.members points to must outlive the
// reader. The destructor does not run if this body throws, so a failing step has to delete the
// entities made before it.
Reader::Reader(
  std::shared_ptr<Participant> participant, uint64_t graph_node, const EndpointTopic & topic,
  const QoS & qos, bool ignore_local_publications)
: participant_(std::move(participant)), graph_node_(graph_node), members_(*topic.members),
  framed_(topic.framed)
{
  const std::string & topic_name = topic.dds_topic_name;
  const int32_t dds_topic = participant_->topic(members_, topic_name, framed_);
  dds_qos_t * dds_qos = make_endpoint_qos(qos);
  if (!topic.user_data.empty()) {
    dds_qset_userdata(dds_qos, topic.user_data.data(), topic.user_data.size());
  }
  // This ignores writers of the same participant, not of the whole process: another participant in
  // the process is still heard.
  if (ignore_local_publications) {
    dds_qset_ignorelocal(dds_qos, DDS_IGNORELOCAL_PARTICIPANT);
  }
  reader_ = dds_create_reader(participant_->handle(), dds_topic, dds_qos, nullptr);
  // Cyclone copies the QoS on creation, so freeing it before the check covers success and failure
  // alike.
  dds_delete_qos(dds_qos);
  // Creation returns either a positive handle or a negative error code in the same value.
  if (reader_ < 0) {
    RCLCPP_LITE_THROW_DDS_ERROR("failed to create reader on '" + topic_name + "'", reader_);
  }
  read_condition_ = dds_create_readcondition(reader_, DDS_ANY_STATE);
  if (read_condition_ < 0) {
    const int32_t ret = read_condition_;
    dds_delete(reader_);
    RCLCPP_LITE_THROW_DDS_ERROR("failed to create read condition", ret);
  }
  gid_ = gid_of(reader_);
  // Comes last, so a failed construction leaves no endpoint behind in discovery.
  participant_->discovery().add_endpoint(graph_node_, gid_, false);
}

Reader::~Reader()
{
  // Mirrors the constructor in reverse; the condition goes before the reader because deleting a
  // reader also deletes its children.
  participant_->discovery().remove_endpoint(graph_node_, gid_, false);
  dds_delete(read_condition_);
  dds_delete(reader_);
}

RCLCPP_LITE_HOT TakenSample Reader::take(void * message)
{
  return take_message(reader_, members_, message, framed_);
}

TakenSample Reader::take_serialized(std::vector<uint8_t> & payload)
{
  return take_serialized_message(reader_, payload);
}

// A failed status read counts as no match, so ServiceClient::service_is_ready() then reports
// false.
size_t Reader::matched_count() const
{
  dds_subscription_matched_status_t status;
  return dds_get_subscription_matched_status(reader_, &status) == DDS_RETCODE_OK ?
         status.current_count : 0;
}

namespace
{

// Shared by report_events() and take_events(), so the enabled statuses and the filter agree. For
// example, kDeadlineEvent | kMessageLostEvent gives the deadline-missed and sample-lost bits, and
// 0 gives 0.
uint32_t reader_status_mask(uint32_t kinds)
{
  return ((kinds & kDeadlineEvent) ? DDS_REQUESTED_DEADLINE_MISSED_STATUS : 0u) |
         ((kinds & kLivelinessEvent) ? DDS_LIVELINESS_CHANGED_STATUS : 0u) |
         ((kinds & kIncompatibleQosEvent) ? DDS_REQUESTED_INCOMPATIBLE_QOS_STATUS : 0u) |
         ((kinds & kMessageLostEvent) ? DDS_SAMPLE_LOST_STATUS : 0u);
}

}  // namespace

// Replaces the earlier selection: asking for deadlines and then for liveliness leaves only
// liveliness.
void Reader::report_events(uint32_t kinds)
{
  const dds_return_t ret = dds_set_status_mask(reader_, reader_status_mask(kinds));
  if (ret != DDS_RETCODE_OK) {
    RCLCPP_LITE_THROW_DDS_ERROR("failed to set up the subscription's QoS events", ret);
  }
  // Stored only after the middleware accepted the mask, so a refusal keeps the earlier filter.
  event_kinds_ = kinds;
}

ReaderEvents Reader::take_events()
{
  ReaderEvents events;
  uint32_t changes = 0;
  if (dds_get_status_changes(reader_, &changes) != DDS_RETCODE_OK) {
    return events;
  }
  // Statuses that were not asked for are neither reported nor read, and so not reset.
  changes &= reader_status_mask(event_kinds_);
  if (changes & DDS_REQUESTED_DEADLINE_MISSED_STATUS) {
    dds_requested_deadline_missed_status_t status{};
    // Reading clears the change count but not the total: 3 misses, a read, then 2 more give total
    // 5, change 2. The event bit is set only when the read succeeds.
    if (dds_get_requested_deadline_missed_status(reader_, &status) == DDS_RETCODE_OK) {
      events.changed |= kDeadlineEvent;
      events.deadline.total_count = static_cast<int32_t>(status.total_count);
      events.deadline.total_count_change = status.total_count_change;
    }
  }
  if (changes & DDS_LIVELINESS_CHANGED_STATUS) {
    dds_liveliness_changed_status_t status{};
    if (dds_get_liveliness_changed_status(reader_, &status) == DDS_RETCODE_OK) {
      events.changed |= kLivelinessEvent;
      events.liveliness.alive_count = static_cast<int32_t>(status.alive_count);
      events.liveliness.not_alive_count = static_cast<int32_t>(status.not_alive_count);
      // Changes are signed: a writer that stops being alive gives -1 here and +1 for not alive.
      events.liveliness.alive_count_change = status.alive_count_change;
      events.liveliness.not_alive_count_change = status.not_alive_count_change;
    }
  }
  if (changes & DDS_REQUESTED_INCOMPATIBLE_QOS_STATUS) {
    dds_requested_incompatible_qos_status_t status{};
    if (dds_get_requested_incompatible_qos_status(reader_, &status) == DDS_RETCODE_OK) {
      events.changed |= kIncompatibleQosEvent;
      events.incompatible_qos.total_count = static_cast<int32_t>(status.total_count);
      events.incompatible_qos.total_count_change = status.total_count_change;
      // Only the latest offending policy is kept, even when the count grew by several.
      events.incompatible_qos.last_policy_kind = policy_kind_from_dds(status.last_policy_id);
    }
  }
  if (changes & DDS_SAMPLE_LOST_STATUS) {
    dds_sample_lost_status_t status{};
    if (dds_get_sample_lost_status(reader_, &status) == DDS_RETCODE_OK) {
      events.changed |= kMessageLostEvent;
      events.message_lost.total_count = status.total_count;
      events.message_lost.total_count_change = static_cast<size_t>(status.total_count_change);
    }
  }
  return events;
}

}  // namespace detail
}  // namespace rclcpp
