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

#ifndef RCLCPP__EXPERIMENTAL__SUBSCRIPTION_INTRA_PROCESS_HPP_
#define RCLCPP__EXPERIMENTAL__SUBSCRIPTION_INTRA_PROCESS_HPP_

#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "rclcpp/any_subscription_callback.hpp"
#include "rclcpp/context.hpp"
#include "rclcpp/guard_condition.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/message_info.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp/time.hpp"
#include "rclcpp/topic_statistics/subscription_topic_statistics.hpp"
#include "rclcpp/type_adapter.hpp"
#include "rclcpp/waitable.hpp"
#include "rosidl_runtime_c/message_type_support_struct.h"

namespace rclcpp
{
namespace experimental
{

/// The side of a subscription that publishers of the same process hand their messages to:
/// the messages wait in a queue as deep as the subscription's history, the oldest dropped when
/// it is full, and an executor runs the subscription's callback with each, as a waitable of
/// the subscription's callback group.
class SubscriptionIntraProcessBase : public Waitable
{
public:
  RCLCPP_SMART_PTR_ALIASES_ONLY(SubscriptionIntraProcessBase)

  /// `takes_shared`: whether the callback takes shared messages, so that subscriptions like it
  /// can share one.
  SubscriptionIntraProcessBase(
    Context::SharedPtr context, const std::string & topic_name,
    const rosidl_message_type_support_t * type_support, const QoS & qos, bool takes_shared);
  ~SubscriptionIntraProcessBase() override;

  const char * get_topic_name() const {return topic_name_.c_str();}
  const rosidl_message_type_support_t * get_type_support() const {return type_support_;}
  const QoS & get_actual_qos() const {return qos_;}
  bool use_take_shared_method() const {return takes_shared_;}

  size_t get_number_of_ready_guard_conditions() override {return 1;}
  void add_to_wait_set(rcl_wait_set_t * wait_set) override;
  /// Whether a message waits: the guard condition wakes the wait, the queue says.
  bool is_ready(rcl_wait_set_t * wait_set) override;

protected:
  virtual bool has_data() const = 0;
  /// Once for each message queued; again after a take that leaves messages behind, since a
  /// wait clears the condition.
  void trigger_guard_condition();

private:
  std::string topic_name_;
  const rosidl_message_type_support_t * type_support_;
  QoS qos_;
  bool takes_shared_;
  GuardCondition guard_condition_;
};

/// One message in a subscription's queue: either shared with other subscriptions or its own.
template<typename ROSMessageT>
struct IntraProcessMessage
{
  std::shared_ptr<const ROSMessageT> shared;
  std::unique_ptr<ROSMessageT> owned;
};

/// The queue of a subscription to ROSMessageT, which publishers fill.
template<typename ROSMessageT>
class SubscriptionIntraProcessBuffer : public SubscriptionIntraProcessBase
{
public:
  SubscriptionIntraProcessBuffer(
    Context::SharedPtr context, const std::string & topic_name,
    const rosidl_message_type_support_t * type_support, const QoS & qos, bool takes_shared)
  : SubscriptionIntraProcessBase(
      std::move(context), topic_name, type_support, qos, takes_shared),
    depth_(qos.depth() == 0 ? 1 : qos.depth())
  {}

  void provide_intra_process_message(std::shared_ptr<const ROSMessageT> message)
  {
    enqueue(IntraProcessMessage<ROSMessageT>{std::move(message), nullptr});
  }

  void provide_intra_process_message(std::unique_ptr<ROSMessageT> message)
  {
    enqueue(IntraProcessMessage<ROSMessageT>{nullptr, std::move(message)});
  }

  /// The oldest message waiting, as an IntraProcessMessage; empty when another thread took it.
  std::shared_ptr<void> take_data() override
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (queue_.empty()) {
      return nullptr;
    }
    auto message = std::make_shared<IntraProcessMessage<ROSMessageT>>(std::move(queue_.front()));
    queue_.pop_front();
    const bool more = !queue_.empty();
    lock.unlock();
    if (more) {
      trigger_guard_condition();
    }
    return message;
  }

protected:
  bool has_data() const override
  {
    std::lock_guard<std::mutex> lock(mutex_);
    return !queue_.empty();
  }

private:
  void enqueue(IntraProcessMessage<ROSMessageT> && message)
  {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (queue_.size() >= depth_) {
        queue_.pop_front();
      }
      queue_.push_back(std::move(message));
    }
    trigger_guard_condition();
  }

  const size_t depth_;
  mutable std::mutex mutex_;
  std::deque<IntraProcessMessage<ROSMessageT>> queue_;
};

/// The queue and the callback: a copy of the subscription's own, called with each message as
/// it was handed over, shared or owned, and with MessageInfo's from_intra_process set. The
/// subscription's topic statistics, if any, count these messages too.
template<
  typename MessageT, typename AllocatorT = std::allocator<void>,
  typename ROSMessageT = typename TypeAdapter<MessageT>::ros_message_type>
class SubscriptionIntraProcess : public SubscriptionIntraProcessBuffer<ROSMessageT>
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(SubscriptionIntraProcess)

  SubscriptionIntraProcess(
    const AnySubscriptionCallback<MessageT, AllocatorT> & callback, Context::SharedPtr context,
    const std::string & topic_name, const rosidl_message_type_support_t * type_support,
    const QoS & qos,
    std::shared_ptr<topic_statistics::SubscriptionTopicStatistics> topic_statistics = nullptr)
  : SubscriptionIntraProcessBuffer<ROSMessageT>(
      std::move(context), topic_name, type_support, qos, callback.use_take_shared_method()),
    callback_(callback),
    topic_statistics_(std::move(topic_statistics))
  {}

  void execute(std::shared_ptr<void> & data) override
  {
    if (!data) {
      return;
    }
    auto & message = *std::static_pointer_cast<IntraProcessMessage<ROSMessageT>>(data);
    if (topic_statistics_) {
      topic_statistics_->handle_message(
        message.owned ? *message.owned : *message.shared, rclcpp::Time(
          std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::system_clock::now().time_since_epoch()).count()));
    }
    MessageInfo message_info;
    message_info.get_rmw_message_info().from_intra_process = true;
    if (message.owned) {
      callback_.dispatch_intra_process(std::move(message.owned), message_info);
    } else {
      callback_.dispatch_intra_process(std::move(message.shared), message_info);
    }
  }

private:
  AnySubscriptionCallback<MessageT, AllocatorT> callback_;
  std::shared_ptr<topic_statistics::SubscriptionTopicStatistics> topic_statistics_;
};

}  // namespace experimental
}  // namespace rclcpp

#endif  // RCLCPP__EXPERIMENTAL__SUBSCRIPTION_INTRA_PROCESS_HPP_
