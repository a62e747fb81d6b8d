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

#include <memory>
#include <string>

#include "dds/participant.hpp"
#include "rclcpp/exceptions/exceptions.hpp"
#include "rclcpp/logging.hpp"
#include "rclcpp/publisher.hpp"
#include "rclcpp/subscription.hpp"

namespace rclcpp
{

namespace
{

/// The user's handler, or else (unless switched off) a warning on the node's logger in
/// rclcpp's words, for example "New publisher discovered on topic '/imu', offering ...".
QOSRequestedIncompatibleQoSCallbackType incompatible_qos_handler(
  const QOSRequestedIncompatibleQoSCallbackType & user_callback, bool use_default_callbacks,
  const char * peer_kind, const char * peer_verb, const std::string & topic,
  const std::string & logger)
{
  if (user_callback || !use_default_callbacks) {
    return user_callback;
  }
  return [peer_kind, peer_verb, topic, logger](QOSRequestedIncompatibleQoSInfo & info) {
           RCLCPP_WARN(
             rclcpp::get_logger(logger),
             "New %s discovered on topic '%s', %s incompatible QoS. "
             "No messages will be sent to it. Last incompatible policy: %s",
             peer_kind, topic.c_str(), peer_verb,
             qos_policy_name_from_kind(info.last_policy_kind));
         };
}

}  // namespace

PublisherBase::PublisherBase(
  node_interfaces::NodeBaseInterface * node_base, const std::string & topic,
  const detail::MessageTypeSupport & type_support, const QoS & qos,
  const PublisherOptionsBase & options)
: context_(node_base->get_context()),
  participant_(node_base->get_participant()),
  type_support_(type_support),
  topic_name_(node_base->resolve_topic_name(topic)),
  logger_name_(node_base->get_logger_name()),
  qos_(qos)
{
  incompatible_qos_callback_ = incompatible_qos_handler(
    options.event_callbacks.incompatible_qos_callback, options.use_default_callbacks,
    "subscription", "requesting", topic_name_, logger_name_);
  writer_ = participant_->create_writer(type_support_, topic_name_, qos_);
}

PublisherBase::~PublisherBase()
{
  participant_->delete_entity(writer_);
}

size_t PublisherBase::get_subscription_count() const
{
  return participant_->matched_count(writer_, true);
}

void PublisherBase::handle_incompatible_qos_event()
{
  QOSOfferedIncompatibleQoSInfo info = participant_->take_offered_incompatible_qos(writer_);
  if (incompatible_qos_callback_ && info.total_count_change > 0) {
    incompatible_qos_callback_(info);
  }
}

void PublisherBase::publish_type_erased(const void * message)
{
  // A shutdown that came while the caller was running is not the caller's error.
  if (!context_->is_valid()) {
    return;
  }
  const int32_t ret = type_support_.write(writer_, message);
  if (ret < 0) {
    if (!context_->is_valid()) {
      return;
    }
    exceptions::throw_from_rcl_error(
      exceptions::RCLErrorBase(
        exceptions::RCL_RET_ERROR,
        "failed to publish data (" + detail::dds_error_text(ret) + ")", __FILE__, __LINE__),
      "failed to publish message");
  }
}

SubscriptionBase::SubscriptionBase(
  node_interfaces::NodeBaseInterface * node_base, const std::string & topic,
  const detail::MessageTypeSupport & type_support, const QoS & qos,
  const SubscriptionOptionsBase & options)
: context_(node_base->get_context()),
  participant_(node_base->get_participant()),
  type_support_(type_support),
  topic_name_(node_base->resolve_topic_name(topic)),
  logger_name_(node_base->get_logger_name()),
  qos_(qos)
{
  incompatible_qos_callback_ = incompatible_qos_handler(
    options.event_callbacks.incompatible_qos_callback, options.use_default_callbacks,
    "publisher", "offering", topic_name_, logger_name_);
  reader_ = participant_->create_reader(
    type_support_, topic_name_, qos_, options.ignore_local_publications);
  try {
    read_condition_ = participant_->create_read_condition(reader_);
  } catch (...) {
    participant_->delete_entity(reader_);
    throw;
  }
}

SubscriptionBase::~SubscriptionBase()
{
  participant_->delete_entity(read_condition_);
  participant_->delete_entity(reader_);
}

size_t SubscriptionBase::get_publisher_count() const
{
  return participant_->matched_count(reader_, false);
}

void SubscriptionBase::handle_incompatible_qos_event()
{
  QOSRequestedIncompatibleQoSInfo info = participant_->take_requested_incompatible_qos(reader_);
  if (incompatible_qos_callback_ && info.total_count_change > 0) {
    incompatible_qos_callback_(info);
  }
}

bool SubscriptionBase::take_type_erased(void * message, MessageInfo & message_info)
{
  detail::TakenInfo taken;
  const int32_t ret = type_support_.take(reader_, message, &taken);
  if (ret < 0) {
    RCLCPP_ERROR(
      rclcpp::get_logger("rclcpp"), "executor %s '%s' unexpectedly failed: %s",
      "taking a message from topic", topic_name_.c_str(), detail::dds_error_text(ret).c_str());
    return false;
  }
  message_info.get_rmw_message_info().source_timestamp = taken.source_timestamp;
  return ret > 0;
}

}  // namespace rclcpp
