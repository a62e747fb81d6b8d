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

#include "rclcpp/experimental/intra_process_manager.hpp"

#include <memory>
#include <mutex>
#include <string>

#include "rclcpp/experimental/subscription_intra_process.hpp"

namespace rclcpp
{
namespace experimental
{

uint64_t IntraProcessManager::add_publisher(
  const std::string & topic_name, const rosidl_message_type_support_t * type_support,
  const QoS & qos, uint64_t publication_handle)
{
  std::lock_guard<std::mutex> lock(mutex_);
  const uint64_t id = next_id_++;
  publishers_.emplace(id, PublisherInfo{topic_name, type_support, qos, publication_handle});
  return id;
}

uint64_t IntraProcessManager::add_subscription(
  const std::shared_ptr<SubscriptionIntraProcess> & subscription)
{
  std::lock_guard<std::mutex> lock(mutex_);
  const uint64_t id = next_id_++;
  subscriptions_.emplace(
    id, SubscriptionInfo{
        subscription->get_topic_name(), subscription->get_type_support(),
        subscription->get_actual_qos(), subscription->use_take_shared_method(), subscription});
  return id;
}

void IntraProcessManager::remove_publisher(uint64_t publisher_id)
{
  std::lock_guard<std::mutex> lock(mutex_);
  publishers_.erase(publisher_id);
}

void IntraProcessManager::remove_subscription(uint64_t subscription_id)
{
  std::lock_guard<std::mutex> lock(mutex_);
  subscriptions_.erase(subscription_id);
}

// As the middleware would match them: a best-effort publisher serves no reliable subscription.
// Both are volatile, the only durability delivered within the process.
bool IntraProcessManager::can_communicate(
  const PublisherInfo & publisher, const SubscriptionInfo & subscription)
{
  return publisher.topic_name == subscription.topic_name &&
         publisher.type_support == subscription.type_support &&
         !(publisher.qos.reliability() == ReliabilityPolicy::BestEffort &&
         subscription.qos.reliability() == ReliabilityPolicy::Reliable);
}

IntraProcessManager::Subscribers IntraProcessManager::get_subscribers(uint64_t publisher_id) const
{
  Subscribers subscribers;
  std::lock_guard<std::mutex> lock(mutex_);
  const auto publisher = publishers_.find(publisher_id);
  if (publisher == publishers_.end()) {
    return subscribers;
  }
  for (const auto & entry : subscriptions_) {
    if (!can_communicate(publisher->second, entry.second)) {
      continue;
    }
    if (auto subscription = entry.second.subscription.lock()) {
      (entry.second.takes_shared ? subscribers.sharing : subscribers.owning).push_back(
        std::move(subscription));
    }
  }
  return subscribers;
}

size_t IntraProcessManager::get_subscription_count(uint64_t publisher_id) const
{
  std::lock_guard<std::mutex> lock(mutex_);
  const auto publisher = publishers_.find(publisher_id);
  if (publisher == publishers_.end()) {
    return 0;
  }
  size_t count = 0;
  for (const auto & entry : subscriptions_) {
    if (can_communicate(publisher->second, entry.second)) {
      ++count;
    }
  }
  return count;
}

bool IntraProcessManager::matches_any_publishers(uint64_t publication_handle) const
{
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto & entry : publishers_) {
    if (entry.second.publication_handle == publication_handle) {
      return true;
    }
  }
  return false;
}

}  // namespace experimental
}  // namespace rclcpp
