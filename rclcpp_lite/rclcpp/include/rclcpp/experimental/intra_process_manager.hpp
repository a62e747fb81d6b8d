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

#ifndef RCLCPP__EXPERIMENTAL__INTRA_PROCESS_MANAGER_HPP_
#define RCLCPP__EXPERIMENTAL__INTRA_PROCESS_MANAGER_HPP_

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "rclcpp/macros.hpp"
#include "rclcpp/qos.hpp"
#include "rosidl_runtime_c/message_type_support_struct.h"

namespace rclcpp
{
namespace experimental
{

class SubscriptionIntraProcess;

/// The publishers and subscriptions of one context that hand messages to each other within
/// the process. A publisher reaches the subscriptions on its topic, of its type, whose QoS it
/// could serve over the middleware; the subscriptions drop the middleware's copies of what
/// these publishers send, which came to them already.
class IntraProcessManager
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(IntraProcessManager)

  IntraProcessManager() = default;
  RCLCPP_DISABLE_COPY(IntraProcessManager)

  /// `publication_handle` is the middleware's handle of the publisher's writer, which its
  /// samples carry. Returns the publisher's id.
  uint64_t add_publisher(
    const std::string & topic_name, const rosidl_message_type_support_t * type_support,
    const QoS & qos, uint64_t publication_handle);
  /// Held weakly: the subscription removes itself before it goes. Returns its id.
  uint64_t add_subscription(const std::shared_ptr<SubscriptionIntraProcess> & subscription);
  void remove_publisher(uint64_t publisher_id);
  void remove_subscription(uint64_t subscription_id);

  /// The subscriptions a publisher hands its messages to, alive, in the order they were made.
  struct Subscribers
  {
    /// Those that keep shared messages: they share one.
    std::vector<std::shared_ptr<SubscriptionIntraProcess>> sharing;
    /// Those that take a message of their own: the last gets the publisher's.
    std::vector<std::shared_ptr<SubscriptionIntraProcess>> owning;
    size_t size() const {return sharing.size() + owning.size();}
  };
  Subscribers get_subscribers(uint64_t publisher_id) const;
  size_t get_subscription_count(uint64_t publisher_id) const;

  /// Whether a sample with this writer handle came from a publisher that also delivers within
  /// the process.
  bool matches_any_publishers(uint64_t publication_handle) const;

private:
  struct PublisherInfo
  {
    std::string topic_name;
    const rosidl_message_type_support_t * type_support;
    QoS qos;
    uint64_t publication_handle;
  };
  struct SubscriptionInfo
  {
    std::string topic_name;
    const rosidl_message_type_support_t * type_support;
    QoS qos;
    bool takes_shared;
    std::weak_ptr<SubscriptionIntraProcess> subscription;
  };
  static bool can_communicate(const PublisherInfo & publisher, const SubscriptionInfo & sub);

  mutable std::mutex mutex_;
  uint64_t next_id_ = 1;
  // By id: the order they were made in.
  std::map<uint64_t, PublisherInfo> publishers_;
  std::map<uint64_t, SubscriptionInfo> subscriptions_;
};

}  // namespace experimental
}  // namespace rclcpp

#endif  // RCLCPP__EXPERIMENTAL__INTRA_PROCESS_MANAGER_HPP_
