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

#include "rclcpp/publisher.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "context/context_internal.hpp"
#include "dds/error.hpp"
#include "dds/writer.hpp"
#include "topics/incompatible_qos_handler.hpp"
#include "topics/intra_process_setup.hpp"
#include "topics/network_flows.hpp"
#include "rclcpp/exceptions/exceptions.hpp"
#include "rclcpp/experimental/subscription_intra_process.hpp"
#include "hot_path.hpp"

namespace rclcpp
{

// Implements the part of a publisher that does not depend on the message type: it owns a
// middleware writer, forwards the writer's events to callbacks and may register with the context's
// intra-process manager. A message goes either straight to the writer, or through
// do_intra_process_publish, which hands it to matching subscriptions in the process and uses the
// writer only if others are matched too. The constructor registers last, after every check that
// can throw, because a failed construction never reaches the destructor that removes the
// registration.
PublisherBase::PublisherBase(
  node_interfaces::NodeBaseInterface * node_base, const std::string & topic,
  const rosidl_message_type_support_t * type_support, const QoS & qos,
  const PublisherOptionsBase & options)
: context_(node_base->get_context()),
  topic_name_(node_base->resolve_topic_name(topic)),
  logger_name_(node_base->get_logger_name()),
  qos_(qos)
{
  detail::check_network_flow_requirement(
    options.require_unique_network_flow_endpoints, "publisher", topic_name_, logger_name_);
  event_callbacks_ = options.event_callbacks;
  // Stays empty only when the user gave no handler and default callbacks are off; otherwise the
  // event below is enabled.
  event_callbacks_.incompatible_qos_callback = detail::incompatible_qos_handler(
    options.event_callbacks.incompatible_qos_callback, options.use_default_callbacks,
    "subscription", "requesting", topic_name_, logger_name_);
  writer_ = std::make_unique<detail::Writer>(
    node_base->get_participant(), node_base->get_graph_node(), type_support, topic_name_,
    qos_);
  // Only events with a callback are requested, and handle_events relies on this: it calls the
  // callbacks without testing them for empty.
  const uint32_t kinds =
    (event_callbacks_.deadline_callback ? detail::kDeadlineEvent : 0u) |
    (event_callbacks_.liveliness_callback ? detail::kLivelinessEvent : 0u) |
    (event_callbacks_.incompatible_qos_callback ? detail::kIncompatibleQosEvent : 0u);
  if (kinds != 0) {
    writer_->report_events(kinds);
    has_event_callbacks_ = true;
  }
  if (detail::uses_intra_process(options.use_intra_process_comm, *node_base)) {
    detail::check_publisher_intra_process_qos(qos_);
    intra_process_manager_ = detail::ContextInternals::intra_process_manager(*context_);
    // The writer must exist by now, because its instance handle is the key that
    // matches_any_publishers compares.
    intra_process_publisher_id_ = intra_process_manager_->add_publisher(
      topic_name_, type_support, qos_, writer_->instance_handle());
  }
}

PublisherBase::~PublisherBase()
{
  // The manager is null unless intra-process delivery was chosen at construction.
  if (intra_process_manager_) {
    intra_process_manager_->remove_publisher(intra_process_publisher_id_);
  }
}

std::vector<NetworkFlowEndpoint> PublisherBase::get_network_flow_endpoints() const
{
  detail::throw_network_flows_unsupported("publisher");
}

size_t PublisherBase::get_intra_process_subscription_count() const
{
  return intra_process_manager_ ?
         intra_process_manager_->get_subscription_count(intra_process_publisher_id_) : 0;
}

void PublisherBase::do_intra_process_publish(
  experimental::OwnedMessage message, const experimental::MessageOps & ops)
{
  // The result holds shared pointers, so these subscriptions stay alive after the manager's lock
  // is released. The caller must have made sure that intra_process_manager_ is set.
  const experimental::IntraProcessManager::Subscribers subscribers =
    intra_process_manager_->get_subscribers(intra_process_publisher_id_);
  // The writer's count is taken to include the subscriptions in this process: with 3 matched and 2
  // found here, one is elsewhere and the writer is needed.
  const bool inter_process = get_subscription_count() > subscribers.size();
  std::shared_ptr<const void> shared;
  if (inter_process || !subscribers.sharing.empty()) {
    // Without owning subscriptions the original itself is shared and nothing is copied. Otherwise
    // one copy serves all sharing subscriptions and the writer. With 2 sharing and 2 owning, that
    // makes two copies: the shared one and one for the first owner.
    if (subscribers.owning.empty()) {
      shared = std::shared_ptr<const void>(message.release(), ops.destroy);
    } else {
      shared = std::shared_ptr<const void>(ops.copy(message.get()), ops.destroy);
    }
  }
  for (const auto & subscription : subscribers.sharing) {
    subscription->provide_intra_process_message(experimental::IntraProcessMessage{shared});
  }
  for (size_t i = 0; i < subscribers.owning.size(); ++i) {
    experimental::IntraProcessMessage handed;
    // The original goes to the last owner, since earlier rounds still copy from it.
    if (i + 1 < subscribers.owning.size()) {
      handed.owned = experimental::OwnedMessage(ops.copy(message.get()), ops.destroy);
    } else {
      handed.owned = std::move(message);
    }
    subscribers.owning[i]->provide_intra_process_message(std::move(handed));
  }
  // shared is always set in this case, and it keeps the message alive during the write.
  if (inter_process) {
    publish_type_erased(shared.get());
  }
}

size_t PublisherBase::get_subscription_count() const
{
  return writer_->matched_count();
}

void PublisherBase::handle_events()
{
  detail::WriterEvents events = writer_->take_events();
  if (events.changed & detail::kDeadlineEvent) {
    event_callbacks_.deadline_callback(events.deadline);
  }
  if (events.changed & detail::kLivelinessEvent) {
    event_callbacks_.liveliness_callback(events.liveliness);
  }
  // An incompatible QoS event whose count has not grown since the last report is dropped.
  if ((events.changed & detail::kIncompatibleQosEvent) &&
    events.incompatible_qos.total_count_change > 0)
  {
    event_callbacks_.incompatible_qos_callback(events.incompatible_qos);
  }
}

bool PublisherBase::assert_liveliness() const
{
  writer_->assert_liveliness();
  return true;
}

bool PublisherBase::wait_for_all_acked_nanoseconds(std::chrono::nanoseconds timeout) const
{
  return writer_->wait_for_acks(timeout);
}

RCLCPP_LITE_HOT void PublisherBase::publish_type_erased(const void * message)
{
  // A shutdown that came while the caller was running is not the caller's error.
  if (!context_->is_valid()) {
    return;
  }
  const int32_t ret = writer_->write(message);
  if (ret < 0) {
    // The context may have been shut down between the first check and the write, so a failure is
    // reported only if it is still valid.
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

namespace detail
{
bool publisher_can_loan_messages(const PublisherBase & publisher)
{
  return publisher.can_loan_messages();
}
}  // namespace detail

void PublisherBase::publish_serialized(const rcl_serialized_message_t & serialized_message)
{
  if (!context_->is_valid()) {
    return;
  }
  // The bytes go to the writer alone, bypassing the intra-process manager. Shutdown is treated as
  // in publish_type_erased.
  const int32_t ret =
    writer_->write_serialized(serialized_message.buffer, serialized_message.buffer_length);
  if (ret < 0) {
    if (!context_->is_valid()) {
      return;
    }
    exceptions::throw_from_rcl_error(
      exceptions::RCLErrorBase(
        exceptions::RCL_RET_ERROR,
        "failed to publish serialized data (" + detail::dds_error_text(ret) + ")", __FILE__,
        __LINE__),
      "failed to publish serialized message");
  }
}

}  // namespace rclcpp
