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

#include "rclcpp/subscription.hpp"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "context/context_internal.hpp"
#include "dds/error.hpp"
#include "rclcpp/exceptions/exceptions.hpp"
#include "dds/reader.hpp"
#include "topics/incompatible_qos_handler.hpp"
#include "topics/intra_process_setup.hpp"
#include "topics/network_flows.hpp"
#include "rclcpp/logging.hpp"
#include "logging/refused_samples.hpp"
#include "rclcpp/experimental/intra_process_manager.hpp"
#include "rclcpp/experimental/subscription_intra_process.hpp"
#include "hot_path.hpp"

namespace rclcpp
{

// Builds the middleware reader behind a subscription, hands received samples and reader events to
// the caller, and ties the subscription to the intra-process manager. The constructor fixes the
// event kinds and decides whether intra-process delivery is wanted; setup_intra_process then does
// the registration, and the destructor undoes it. Samples leave through take_type_erased as a
// filled message or through take_serialized as raw bytes, and both record in
// last_take_found_sample_ whether the reader found one. handle_events passes pending status
// changes to the callbacks stored at construction.
SubscriptionBase::SubscriptionBase(
  node_interfaces::NodeBaseInterface * node_base, const std::string & topic,
  const rosidl_message_type_support_t * type_support, const QoS & qos,
  const SubscriptionOptionsBase & options)
: context_(node_base->get_context()),
  topic_name_(node_base->resolve_topic_name(topic)),
  logger_name_(node_base->get_logger_name()),
  qos_(qos)
{
  detail::check_network_flow_requirement(
    options.require_unique_network_flow_endpoints, "subscription", topic_name_, logger_name_);
  event_callbacks_ = options.event_callbacks;
  // Replaces the callback just copied from the options. This must come before the event mask is
  // computed, because the handler returned here decides whether incompatible QoS events are
  // requested.
  event_callbacks_.incompatible_qos_callback = detail::incompatible_qos_handler(
    options.event_callbacks.incompatible_qos_callback, options.use_default_callbacks,
    "publisher", "offering", topic_name_, logger_name_);
  reader_ = std::make_unique<detail::Reader>(
    node_base->get_participant(), node_base->get_graph_node(), type_support, topic_name_, qos_,
    options.ignore_local_publications);
  // One bit is set per callback present: with just a deadline and a message-lost callback the mask
  // is kDeadlineEvent | kMessageLostEvent. handle_events calls the callbacks without testing them
  // for empty, so a kind must not be requested without its callback.
  const uint32_t kinds =
    (event_callbacks_.deadline_callback ? detail::kDeadlineEvent : 0u) |
    (event_callbacks_.liveliness_callback ? detail::kLivelinessEvent : 0u) |
    (event_callbacks_.incompatible_qos_callback ? detail::kIncompatibleQosEvent : 0u) |
    (event_callbacks_.message_lost_callback ? detail::kMessageLostEvent : 0u);
  if (kinds != 0) {
    reader_->report_events(kinds);
    has_event_callbacks_ = true;
  }
  refused_samples_ = std::make_unique<detail::RefusedSamples>(topic_name_);
  // Humble's Cyclone DDS layer ignores the filter without a word.
  if (!options.content_filter_options.filter_expression.empty()) {
    RCLCPP_WARN(
      rclcpp::get_logger(logger_name_),
      "The content filter '%s' of the subscription to '%s' is not applied: this middleware "
      "filters no content, so every message arrives",
      options.content_filter_options.filter_expression.c_str(), topic_name_.c_str());
  }
  // This step checks the QoS and sets the flag. Registration waits for setup_intra_process, which
  // needs the dispatch function and the ownership form that this constructor does not receive.
  if (detail::uses_intra_process(options.use_intra_process_comm, *node_base)) {
    detail::check_subscription_intra_process_qos(qos_);
    use_intra_process_ = true;
  }
}

SubscriptionBase::~SubscriptionBase()
{
  // The manager pointer is set by setup_intra_process alone, so it also tells whether there is an
  // id to remove.
  if (intra_process_manager_) {
    intra_process_manager_->remove_subscription(intra_process_subscription_id_);
  }
}

// Creates the intra-process side of the subscription and registers it with the manager of this
// context. The returned id is kept because the destructor needs it to unregister.
void SubscriptionBase::setup_intra_process(
  const rosidl_message_type_support_t * type_support, bool takes_shared,
  experimental::SubscriptionIntraProcess::Dispatch dispatch)
{
  intra_process_ = std::make_shared<experimental::SubscriptionIntraProcess>(
    context_, topic_name_, type_support, qos_, takes_shared, std::move(dispatch));
  intra_process_manager_ = detail::ContextInternals::intra_process_manager(*context_);
  intra_process_subscription_id_ = intra_process_manager_->add_subscription(intra_process_);
}

// Looks up the sample's publication handle among the publishers the manager knows. The manager is
// dereferenced unchecked, so setup_intra_process must have run, and message_info must come from a
// successful take, which fills in the handle.
bool SubscriptionBase::matches_intra_process_publisher(const MessageInfo & message_info) const
{
  return intra_process_manager_->matches_any_publishers(
    message_info.get_rmw_message_info().publication_handle);
}

// Content filtering is not implemented: both arguments are ignored and the call ends in an
// exception, leaving the subscription unchanged.
void SubscriptionBase::set_content_filter(
  const std::string & /*filter_expression*/,
  const std::vector<std::string> & /*expression_parameters*/)
{
  exceptions::throw_from_rcl_error(
    exceptions::RCLErrorBase(
      exceptions::RCL_RET_ERROR, "rmw_subscription_set_content_filter: unimplemented", __FILE__,
      __LINE__),
    "failed to set cft expression parameters");
}

ContentFilterOptions SubscriptionBase::get_content_filter() const
{
  // The helper throws for RCL_RET_ERROR, which is why no return statement follows.
  exceptions::throw_from_rcl_error(
    exceptions::RCLErrorBase(
      exceptions::RCL_RET_ERROR, "rmw_subscription_get_content_filter: unimplemented", __FILE__,
      __LINE__),
    "failed to get cft expression parameters");
}

std::vector<NetworkFlowEndpoint> SubscriptionBase::get_network_flow_endpoints() const
{
  detail::throw_network_flows_unsupported("subscription");
}

size_t SubscriptionBase::get_publisher_count() const
{
  return reader_->matched_count();
}

void SubscriptionBase::handle_events()
{
  // Events are taken once into a local copy, so the tests below all work on the same snapshot, and
  // one call may run several callbacks in this fixed order.
  detail::ReaderEvents events = reader_->take_events();
  if (events.changed & detail::kDeadlineEvent) {
    event_callbacks_.deadline_callback(events.deadline);
  }
  if (events.changed & detail::kLivelinessEvent) {
    event_callbacks_.liveliness_callback(events.liveliness);
  }
  // The changed bit alone is not enough here: the callback also needs a positive count change, so
  // a status without new incompatibilities stays silent.
  if ((events.changed & detail::kIncompatibleQosEvent) &&
    events.incompatible_qos.total_count_change > 0)
  {
    event_callbacks_.incompatible_qos_callback(events.incompatible_qos);
  }
  if (events.changed & detail::kMessageLostEvent) {
    event_callbacks_.message_lost_callback(events.message_lost);
  }
}

// Takes one sample straight into message, which must point to an object of the subscribed type.
// False covers an error, a refused sample and an empty reader alike; message_info is meaningful
// only after true.
RCLCPP_LITE_HOT bool SubscriptionBase::take_type_erased(void * message, MessageInfo & message_info)
{
  const detail::TakenSample taken = reader_->take(message);
  // Stored ahead of the early returns, so a caller that gets false can still learn whether a
  // sample was found. Relaxed order suffices for the flag itself but publishes no other data to
  // another thread.
  last_take_found_sample_.store(taken.found, std::memory_order_relaxed);
  if (taken.status < 0) {
    RCLCPP_ERROR(
      rclcpp::get_logger("rclcpp"), "executor %s '%s' unexpectedly failed: %s",
      "taking a message from topic", topic_name_.c_str(),
      detail::dds_error_text(taken.status).c_str());
    return false;
  }
  // A refused sample is reported with its publisher's handle and the reason, then dropped without
  // an exception, so later takes can go on.
  if (taken.refused != nullptr) {
    refused_samples_->report(taken.publication_handle, taken.refused);
    return false;
  }
  message_info.get_rmw_message_info().source_timestamp = taken.source_timestamp;
  message_info.get_rmw_message_info().publication_handle = taken.publication_handle;
  return taken.status > 0;
}

// Takes one sample as bytes through a local buffer. On an error or an empty reader it returns
// false before touching message_out or message_info_out.
bool SubscriptionBase::take_serialized(
  SerializedMessage & message_out, MessageInfo & message_info_out)
{
  std::vector<uint8_t> payload;
  const detail::TakenSample taken = reader_->take_serialized(payload);
  last_take_found_sample_.store(taken.found, std::memory_order_relaxed);
  if (taken.status < 0) {
    RCLCPP_ERROR(
      rclcpp::get_logger("rclcpp"), "executor %s '%s' unexpectedly failed: %s",
      "taking a serialized message from topic", topic_name_.c_str(),
      detail::dds_error_text(taken.status).c_str());
    return false;
  }
  if (taken.status == 0) {
    return false;
  }
  // The buffer grows when needed and is never shrunk here: with capacity 64 and a 20-byte payload
  // there is no reallocation and the length becomes 20.
  if (message_out.capacity() < payload.size()) {
    message_out.reserve(payload.size());
  }
  rcl_serialized_message_t & out = message_out.get_rcl_serialized_message();
  // An empty vector may return a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (!payload.empty()) {
    std::memcpy(out.buffer, payload.data(), payload.size());
  }
  out.buffer_length = payload.size();
  message_info_out.get_rmw_message_info().source_timestamp = taken.source_timestamp;
  message_info_out.get_rmw_message_info().publication_handle = taken.publication_handle;
  return true;
}

}  // namespace rclcpp
