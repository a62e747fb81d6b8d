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

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "rclcpp/context.hpp"
#include "rclcpp/experimental/intra_process_message.hpp"
#include "rclcpp/guard_condition.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/message_info.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp/waitable.hpp"
#include "rosidl_runtime_c/message_type_support_struct.h"

namespace rclcpp
{
namespace experimental
{

/// The side of a subscription that publishers of the same process hand their messages to:
/// the messages wait in a queue as deep as the subscription's history, the oldest dropped when
/// it is full, and an executor hands each to the subscription's callback, as a waitable of the
/// subscription's callback group.
class SubscriptionIntraProcess : public Waitable
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(SubscriptionIntraProcess)

  /// Calls the callback with a message of the subscription's type, MessageInfo's
  /// from_intra_process set.
  using Dispatch = std::function<void (IntraProcessMessage &&, const MessageInfo &)>;

  /// `takes_shared`: whether the callback takes shared messages, so that subscriptions like it
  /// can share one.
  SubscriptionIntraProcess(
    Context::SharedPtr context, const std::string & topic_name,
    const rosidl_message_type_support_t * type_support, const QoS & qos, bool takes_shared,
    Dispatch dispatch);
  ~SubscriptionIntraProcess() override;

  const char * get_topic_name() const {return topic_name_.c_str();}
  const rosidl_message_type_support_t * get_type_support() const {return type_support_;}
  const QoS & get_actual_qos() const {return qos_;}
  bool use_take_shared_method() const {return takes_shared_;}

  void provide_intra_process_message(IntraProcessMessage && message);

  size_t get_number_of_ready_guard_conditions() override {return 1;}
  void add_to_wait_set(rcl_wait_set_t * wait_set) override;
  /// Whether a message waits: the guard condition wakes the wait, the queue says.
  bool is_ready(rcl_wait_set_t * wait_set) override;
  /// The oldest message waiting; empty when another thread took it.
  std::shared_ptr<void> take_data() override;
  void execute(std::shared_ptr<void> & data) override;

private:
  std::string topic_name_;
  const rosidl_message_type_support_t * type_support_;
  QoS qos_;
  bool takes_shared_;
  size_t depth_;
  Dispatch dispatch_;
  GuardCondition guard_condition_;
  mutable std::mutex mutex_;
  std::deque<IntraProcessMessage> queue_;
};

}  // namespace experimental
}  // namespace rclcpp

#endif  // RCLCPP__EXPERIMENTAL__SUBSCRIPTION_INTRA_PROCESS_HPP_
