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

#ifndef RCLCPP__SUBSCRIPTION_HPP_
#define RCLCPP__SUBSCRIPTION_HPP_

#include <atomic>
#include <memory>
#include <string>
#include <vector>
#include <utility>

#include "rclcpp/any_subscription_callback.hpp"
#include "rclcpp/detail/type_support.hpp"
#include "rclcpp/experimental/intra_process_manager.hpp"
#include "rclcpp/experimental/subscription_intra_process.hpp"
#include "rosidl_runtime_cpp/traits.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/message_info.hpp"
#include "rclcpp/message_memory_strategy.hpp"
#include "rclcpp/network_flow_endpoint.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp/qos_event.hpp"
#include "rclcpp/serialized_message.hpp"
#include "rclcpp/subscription_content_filter_options.hpp"
#include "rclcpp/subscription_options.hpp"
#include "rclcpp/topic_statistics/subscription_topic_statistics.hpp"
#include "rclcpp/type_adapter.hpp"

namespace rclcpp
{

namespace detail
{
class Reader;
class RefusedSamples;
}  // namespace detail

/// The part of a subscription that does not depend on the message type.
class SubscriptionBase : public std::enable_shared_from_this<SubscriptionBase>
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(SubscriptionBase)

  SubscriptionBase(
    node_interfaces::NodeBaseInterface * node_base, const std::string & topic,
    const rosidl_message_type_support_t * type_support, const QoS & qos,
    const SubscriptionOptionsBase & options);
  virtual ~SubscriptionBase();
  RCLCPP_DISABLE_COPY(SubscriptionBase)

  /// The fully resolved topic, e.g. "/imu".
  const char * get_topic_name() const {return topic_name_.c_str();}
  size_t get_publisher_count() const;
  const QoS & get_actual_qos() const {return qos_;}
  /// Throws RCLError: Cyclone DDS in Humble reports no network flows.
  std::vector<NetworkFlowEndpoint> get_network_flow_endpoints() const;

  /// For executors: the middleware's reader, which triggers while a message waits and, when
  /// the subscription has event callbacks, when a QoS event has news.
  const detail::Reader & get_reader() const {return *reader_;}
  bool has_event_callbacks() const {return has_event_callbacks_;}
  /// Reads the events that woke the executor and hands each to its callback.
  void handle_events();

  /// Takes at most one message and, when there was one, runs the callback with it.
  virtual void take_and_dispatch() = 0;

  /// Marks the entity taken by a wait set (true) or free (false); returns the state before.
  bool exchange_in_use_by_wait_set_state(bool in_use_state)
  {
    return in_use_by_wait_set_.exchange(in_use_state);
  }
  /// False: Cyclone DDS without shared memory lends no messages.
  bool can_loan_messages() const {return false;}

  /// False: Cyclone DDS in Humble filters no content.
  bool is_cft_enabled() const {return false;}
  /// Throw rclcpp::exceptions::RCLError, as over Humble's Cyclone DDS layer.
  void set_content_filter(
    const std::string & filter_expression,
    const std::vector<std::string> & expression_parameters = {});
  ContentFilterOptions get_content_filter() const;

  /// Takes the next message as its bytes, unread; false when there was none.
  bool take_serialized(SerializedMessage & message_out, MessageInfo & message_info_out);

  /// The side that receives messages from publishers of the same context, which an executor
  /// serves as a waitable; empty unless the subscription delivers within the process.
  std::shared_ptr<Waitable> get_intra_process_waitable() const {return intra_process_;}

  /// Whether the last take found a sample (a refused one, or one without data, included): the
  /// executor takes again until one finds nothing.
  bool last_take_found_sample() const
  {
    return last_take_found_sample_.load(std::memory_order_relaxed);
  }

protected:
  /// True when a message was taken into `message`. A refused sample is logged, at most once
  /// per publisher and reason in a while, and skipped.
  bool take_type_erased(void * message, MessageInfo & message_info);

  /// Whether the subscription's options (or its node's) ask for delivery within the process;
  /// the QoS was found fit for it.
  bool use_intra_process() const {return use_intra_process_;}
  void setup_intra_process(
    const rosidl_message_type_support_t * type_support, bool takes_shared,
    experimental::SubscriptionIntraProcess::Dispatch dispatch);
  /// Whether a message taken from the middleware came from a publisher that hands its
  /// messages to this subscription within the process already.
  bool is_intra_process_duplicate(const MessageInfo & message_info) const
  {
    return intra_process_manager_ != nullptr && matches_intra_process_publisher(message_info);
  }

private:
  std::shared_ptr<Context> context_;
  std::string topic_name_;
  std::string logger_name_;
  QoS qos_;
  SubscriptionEventCallbacks event_callbacks_;
  bool has_event_callbacks_ = false;
  std::unique_ptr<detail::Reader> reader_;
  std::unique_ptr<detail::RefusedSamples> refused_samples_;
  bool use_intra_process_ = false;
  std::shared_ptr<experimental::IntraProcessManager> intra_process_manager_;
  std::shared_ptr<experimental::SubscriptionIntraProcess> intra_process_;
  uint64_t intra_process_subscription_id_ = 0;
  bool matches_intra_process_publisher(const MessageInfo & message_info) const;
  // Threads of a reentrant group may take at once.
  std::atomic_bool last_take_found_sample_{false};
  std::atomic_bool in_use_by_wait_set_{false};
};

template<
  typename MessageT,
  typename AllocatorT = std::allocator<void>,
  typename SubscribedT = typename rclcpp::TypeAdapter<MessageT>::custom_type,
  typename ROSMessageT = typename rclcpp::TypeAdapter<MessageT>::ros_message_type,
  typename MessageMemoryStrategyT =
  message_memory_strategy::MessageMemoryStrategy<ROSMessageT, AllocatorT>>
class Subscription : public SubscriptionBase
{
public:
  static_assert(
    rosidl_generator_traits::is_message<ROSMessageT>::value,
    "given message type is not compatible with ROS and cannot be used with a Subscription");

  using SubscribedType = SubscribedT;
  using ROSMessageType = ROSMessageT;
  using MessageMemoryStrategyType = MessageMemoryStrategyT;
  RCLCPP_SMART_PTR_DEFINITIONS(Subscription)

  Subscription(
    node_interfaces::NodeBaseInterface * node_base, const std::string & topic, const QoS & qos,
    AnySubscriptionCallback<MessageT, AllocatorT> callback,
    const SubscriptionOptionsWithAllocator<AllocatorT> & options,
    typename MessageMemoryStrategyT::SharedPtr message_memory_strategy,
    std::shared_ptr<topic_statistics::SubscriptionTopicStatistics> subscription_topic_statistics =
    nullptr)
  : SubscriptionBase(
      node_base, topic, detail::get_message_type_support<ROSMessageT>(), qos, options),
    callback_(std::move(callback)),
    message_memory_strategy_(std::move(message_memory_strategy)),
    subscription_topic_statistics_(std::move(subscription_topic_statistics))
  {
    // Bytes come only through the middleware.
    if (use_intra_process() && !callback_.is_serialized_message_callback()) {
      // The waitable calls a copy of the callback, and so outlives the subscription safely.
      setup_intra_process(
        detail::get_message_type_support<ROSMessageT>(), callback_.use_take_shared_method(),
        [callback = callback_, statistics = subscription_topic_statistics_](
          experimental::IntraProcessMessage && message, const MessageInfo & message_info) mutable
        {
          const void * received = message.owned ? message.owned.get() : message.shared.get();
          if (statistics) {
            statistics->handle_message(*static_cast<const ROSMessageT *>(received));
          }
          if (message.owned) {
            callback.dispatch_intra_process(
              std::unique_ptr<ROSMessageT>(static_cast<ROSMessageT *>(message.owned.release())),
              message_info);
          } else {
            callback.dispatch_intra_process(
              std::static_pointer_cast<const ROSMessageT>(message.shared), message_info);
          }
        });
    }
  }

  /// Takes the next message into `message_out`, without the callback; false when none waits.
  bool take(ROSMessageType & message_out, rclcpp::MessageInfo & message_info_out)
  {
    return take_type_erased(&message_out, message_info_out);
  }

  void take_and_dispatch() override
  {
    if (callback_.is_serialized_message_callback()) {
      auto serialized = std::make_shared<SerializedMessage>();
      MessageInfo serialized_info;
      if (take_serialized(*serialized, serialized_info)) {
        callback_.dispatch_serialized(std::move(serialized), serialized_info);
      }
      return;
    }
    std::shared_ptr<ROSMessageT> message = message_memory_strategy_->borrow_message();
    MessageInfo message_info;
    if (take_type_erased(message.get(), message_info) &&
      !is_intra_process_duplicate(message_info))
    {
      if (subscription_topic_statistics_) {
        subscription_topic_statistics_->handle_message(*message);
      }
      callback_.dispatch(message, message_info);
    }
    message_memory_strategy_->return_message(message);
  }

private:
  AnySubscriptionCallback<MessageT, AllocatorT> callback_;
  typename MessageMemoryStrategyT::SharedPtr message_memory_strategy_;
  std::shared_ptr<topic_statistics::SubscriptionTopicStatistics> subscription_topic_statistics_;
};

}  // namespace rclcpp

#endif  // RCLCPP__SUBSCRIPTION_HPP_
