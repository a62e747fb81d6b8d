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
#include <stdexcept>
#include <string>
#include <utility>

namespace rclcpp
{
namespace experimental
{

SubscriptionIntraProcessBase::SubscriptionIntraProcessBase(
  Context::SharedPtr context, const std::string & topic_name,
  const rosidl_message_type_support_t * type_support, const QoS & qos, bool takes_shared)
: topic_name_(topic_name),
  type_support_(type_support),
  qos_(qos),
  takes_shared_(takes_shared),
  guard_condition_(std::move(context))
{}

SubscriptionIntraProcessBase::~SubscriptionIntraProcessBase() = default;

void SubscriptionIntraProcessBase::add_to_wait_set(rcl_wait_set_t * wait_set)
{
  if (rcl_wait_set_add_guard_condition(
      wait_set, &guard_condition_.get_rcl_guard_condition(), nullptr) != 0)
  {
    throw std::runtime_error(
            "failed to add the intra-process subscription to '" + topic_name_ +
            "' to the wait set");
  }
}

bool SubscriptionIntraProcessBase::is_ready(rcl_wait_set_t * wait_set)
{
  (void)wait_set;  // the queue, not the condition, tells
  return has_data();
}

void SubscriptionIntraProcessBase::trigger_guard_condition()
{
  guard_condition_.trigger();
}

}  // namespace experimental
}  // namespace rclcpp
