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

#ifndef RCLCPP__PUBLISHER_HPP_
#define RCLCPP__PUBLISHER_HPP_

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "rclcpp/detail/type_support.hpp"
#include "rclcpp/experimental/intra_process_manager.hpp"
#include "rclcpp/experimental/intra_process_message.hpp"
#include "rosidl_runtime_cpp/traits.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/loaned_message.hpp"
#include "rclcpp/network_flow_endpoint.hpp"
#include "rclcpp/publisher_options.hpp"
#include "rclcpp/serialization.hpp"
#include "rclcpp/serialized_message.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp/qos_event.hpp"
#include "rclcpp/type_adapter.hpp"

namespace rclcpp
{

namespace detail
{
class Writer;
}  // namespace detail

/// The part of a publisher that does not depend on the message type.
class PublisherBase : public std::enable_shared_from_this<PublisherBase>
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(PublisherBase)

  PublisherBase(
    node_interfaces::NodeBaseInterface * node_base, const std::string & topic,
    const rosidl_message_type_support_t * type_support, const QoS & qos,
    const PublisherOptionsBase & options);
  virtual ~PublisherBase();
  RCLCPP_DISABLE_COPY(PublisherBase)

  /// The fully resolved topic, e.g. "/cmd_vel".
  const char * get_topic_name() const {return topic_name_.c_str();}
  /// The subscriptions the middleware matched, those within the process included.
  size_t get_subscription_count() const;
  /// The subscriptions of this context this publisher hands its messages to directly; none
  /// unless it delivers within the process (NodeOptions::use_intra_process_comms).
  size_t get_intra_process_subscription_count() const;
  /// False: Cyclone DDS without shared memory lends no messages.
  bool can_loan_messages() const {return false;}
  const QoS & get_actual_qos() const {return qos_;}
  /// Throws RCLError: Cyclone DDS in Humble reports no network flows.
  std::vector<NetworkFlowEndpoint> get_network_flow_endpoints() const;

  /// For executors: the middleware's writer, which triggers, when the publisher has event
  /// callbacks, when a QoS event has news.
  const detail::Writer & get_writer() const {return *writer_;}
  bool has_event_callbacks() const {return has_event_callbacks_;}
  /// Reads the events that woke the executor and hands each to its callback.
  void handle_events();

  /// Tells the subscriptions that this publisher is alive, as publishing does; for
  /// MANUAL_BY_TOPIC liveliness. Throws RCLError when the middleware refuses it.
  bool assert_liveliness() const;

  /// Whether every matched reliable subscription acknowledged what was published, within
  /// `timeout` (negative: no limit; zero: only a look). False when the time ran out; throws
  /// RCLError on a middleware error.
  template<typename DurationRepT = int64_t, typename DurationT = std::milli>
  bool wait_for_all_acked(
    std::chrono::duration<DurationRepT, DurationT> timeout =
    std::chrono::duration<DurationRepT, DurationT>(-1)) const
  {
    return wait_for_all_acked_nanoseconds(
      std::chrono::duration_cast<std::chrono::nanoseconds>(timeout));
  }

protected:
  /// Drops the message silently once the context is shut down; throws RCLError
  /// "failed to publish message: ..." when the middleware refuses it.
  void publish_type_erased(const void * message);
  /// As above, for a message already serialized: its bytes go out as they are.
  void publish_serialized(const rcl_serialized_message_t & serialized_message);

  bool intra_process_is_enabled() const {return intra_process_manager_ != nullptr;}
  /// Only while intra_process_is_enabled(). Subscriptions that share get one message between
  /// them (the publisher's own when no subscription takes ownership); of those that take
  /// ownership, the last made gets the publisher's message and the others copies. The
  /// middleware then carries it to the rest.
  void do_intra_process_publish(
    experimental::OwnedMessage message, const experimental::MessageOps & ops);

private:
  std::shared_ptr<Context> context_;
  std::string topic_name_;
  std::string logger_name_;
  QoS qos_;
  bool wait_for_all_acked_nanoseconds(std::chrono::nanoseconds timeout) const;

  PublisherEventCallbacks event_callbacks_;
  bool has_event_callbacks_ = false;
  std::unique_ptr<detail::Writer> writer_;
  std::shared_ptr<experimental::IntraProcessManager> intra_process_manager_;
  uint64_t intra_process_publisher_id_ = 0;
};

template<typename MessageT, typename AllocatorT = std::allocator<void>>
class Publisher : public PublisherBase
{
public:
  static_assert(
    rclcpp::is_ros_compatible_type<MessageT>::value,
    "given message type is not compatible with ROS and cannot be used with a Publisher");

  /// What goes on the wire, and what the user publishes: the same, unless MessageT is a
  /// TypeAdapter.
  using ROSMessageType = typename rclcpp::TypeAdapter<MessageT>::ros_message_type;
  using PublishedType = typename rclcpp::TypeAdapter<MessageT>::custom_type;
  RCLCPP_SMART_PTR_DEFINITIONS(Publisher<MessageT, AllocatorT>)

  Publisher(
    node_interfaces::NodeBaseInterface * node_base, const std::string & topic, const QoS & qos,
    const PublisherOptionsWithAllocator<AllocatorT> & options)
  : PublisherBase(
      node_base, topic, detail::get_message_type_support<ROSMessageType>(), qos, options) {}

  /// A message of the user's own type, converted to the ROS message by the TypeAdapter.
  template<typename T>
  typename std::enable_if_t<
    rclcpp::TypeAdapter<MessageT>::is_specialized::value && std::is_same<T, PublishedType>::value>
  publish(const T & msg)
  {
    if (intra_process_is_enabled()) {
      auto ros_message = std::make_unique<ROSMessageType>();
      rclcpp::TypeAdapter<MessageT>::convert_to_ros_message(msg, *ros_message);
      publish_intra_process(std::move(ros_message));
      return;
    }
    ROSMessageType ros_message;
    rclcpp::TypeAdapter<MessageT>::convert_to_ros_message(msg, ros_message);
    publish_type_erased(&ros_message);
  }

  template<typename T>
  typename std::enable_if_t<
    rclcpp::TypeAdapter<MessageT>::is_specialized::value && std::is_same<T, PublishedType>::value>
  publish(std::unique_ptr<T> msg)
  {
    publish(*msg);
  }

  template<typename T>
  typename std::enable_if_t<
    rosidl_generator_traits::is_message<T>::value && std::is_same<T, ROSMessageType>::value>
  publish(const T & msg)
  {
    if (intra_process_is_enabled()) {
      publish_intra_process(std::make_unique<ROSMessageType>(msg));
      return;
    }
    publish_type_erased(&msg);
  }

  /// Within the process, the message itself goes to a subscription that takes ownership.
  template<typename T>
  typename std::enable_if_t<
    rosidl_generator_traits::is_message<T>::value && std::is_same<T, ROSMessageType>::value>
  publish(std::unique_ptr<T> msg)
  {
    if (intra_process_is_enabled()) {
      publish_intra_process(std::move(msg));
      return;
    }
    publish_type_erased(msg.get());
  }

  /// A message to fill and publish. The middleware lends none here, so it is allocated, with
  /// Humble's INFO line the first time.
  rclcpp::LoanedMessage<ROSMessageType, AllocatorT> borrow_loaned_message()
  {
    return rclcpp::LoanedMessage<ROSMessageType, AllocatorT>(
      *this, typename rclcpp::LoanedMessage<ROSMessageType, AllocatorT>::MessageAllocator());
  }

  /// Publishes a borrowed message; throws std::runtime_error for one already published or
  /// released.
  void publish(rclcpp::LoanedMessage<ROSMessageType, AllocatorT> && loaned_msg)
  {
    if (!loaned_msg.is_valid()) {
      throw std::runtime_error("loaned message is not valid");
    }
    auto message = loaned_msg.release();
    publish(static_cast<const ROSMessageType &>(*message));
  }

  /// A message of this publisher's type, serialized (as Serialization<MessageT> makes it).
  /// Subscriptions this publisher hands messages to within the process get it deserialized.
  void publish(const rcl_serialized_message_t & serialized_msg)
  {
    if (intra_process_is_enabled() && get_intra_process_subscription_count() > 0) {
      publish(SerializedMessage(serialized_msg));
      return;
    }
    publish_serialized(serialized_msg);
  }

  void publish(const SerializedMessage & serialized_msg)
  {
    if (intra_process_is_enabled() && get_intra_process_subscription_count() > 0) {
      auto message = std::make_unique<ROSMessageType>();
      Serialization<ROSMessageType>().deserialize_message(&serialized_msg, message.get());
      publish_intra_process(std::move(message));
      return;
    }
    publish_serialized(serialized_msg.get_rcl_serialized_message());
  }

private:
  void publish_intra_process(std::unique_ptr<ROSMessageType> message)
  {
    const experimental::MessageOps & ops = experimental::message_ops<ROSMessageType>();
    do_intra_process_publish(experimental::OwnedMessage(message.release(), ops.destroy), ops);
  }
};

}  // namespace rclcpp

#endif  // RCLCPP__PUBLISHER_HPP_
