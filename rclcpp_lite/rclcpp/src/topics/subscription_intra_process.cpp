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

#include "rclcpp/experimental/subscription_intra_process.hpp"

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

namespace rclcpp
{
namespace experimental
{

SubscriptionIntraProcess::SubscriptionIntraProcess(
  Context::SharedPtr context, const std::string & topic_name,
  const rosidl_message_type_support_t * type_support, const QoS & qos, bool takes_shared,
  Dispatch dispatch)
: topic_name_(topic_name),
  type_support_(type_support),
  qos_(qos),
  takes_shared_(takes_shared),
  depth_(qos.depth() == 0 ? 1 : qos.depth()),
  dispatch_(std::move(dispatch)),
  guard_condition_(std::move(context))
{}

SubscriptionIntraProcess::~SubscriptionIntraProcess() = default;

void SubscriptionIntraProcess::provide_intra_process_message(IntraProcessMessage && message)
{
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.size() >= depth_) {
      queue_.pop_front();
    }
    queue_.push_back(std::move(message));
  }
  guard_condition_.trigger();
}

void SubscriptionIntraProcess::add_to_wait_set(rcl_wait_set_t * wait_set)
{
  if (rcl_wait_set_add_guard_condition(
      wait_set, &guard_condition_.get_rcl_guard_condition(), nullptr) != 0)
  {
    throw std::runtime_error(
            "failed to add the intra-process subscription to '" + topic_name_ +
            "' to the wait set");
  }
}

bool SubscriptionIntraProcess::is_ready(rcl_wait_set_t * wait_set)
{
  (void)wait_set;  // the queue, not the condition, tells
  std::lock_guard<std::mutex> lock(mutex_);
  return !queue_.empty();
}

std::shared_ptr<void> SubscriptionIntraProcess::take_data()
{
  std::unique_lock<std::mutex> lock(mutex_);
  if (queue_.empty()) {
    return nullptr;
  }
  auto message = std::make_shared<IntraProcessMessage>(std::move(queue_.front()));
  queue_.pop_front();
  const bool more = !queue_.empty();
  lock.unlock();
  // A wait clears the condition: what is left must wake the next one.
  if (more) {
    guard_condition_.trigger();
  }
  return message;
}

void SubscriptionIntraProcess::execute(std::shared_ptr<void> & data)
{
  if (!data) {
    return;
  }
  MessageInfo message_info;
  message_info.get_rmw_message_info().from_intra_process = true;
  dispatch_(std::move(*std::static_pointer_cast<IntraProcessMessage>(data)), message_info);
}

}  // namespace experimental
}  // namespace rclcpp
