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

#ifndef RCLCPP_LIFECYCLE__LIFECYCLE_PUBLISHER_HPP_
#define RCLCPP_LIFECYCLE__LIFECYCLE_PUBLISHER_HPP_

#include <atomic>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "rclcpp/loaned_message.hpp"
#include "rclcpp/logging.hpp"
#include "rclcpp/publisher.hpp"
#include "rclcpp_lifecycle/managed_entity.hpp"

namespace rclcpp_lifecycle
{

/// A publisher of a lifecycle node: it publishes only while activated. A message published
/// while it is not is dropped, with one WARN per activation cycle.
template<typename MessageT, typename AllocatorT = std::allocator<void>>
class LifecyclePublisher : public SimpleManagedEntity, public rclcpp::Publisher<MessageT,
    AllocatorT>
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(LifecyclePublisher)

  LifecyclePublisher(
    rclcpp::node_interfaces::NodeBaseInterface * node_base, const std::string & topic,
    const rclcpp::QoS & qos, const rclcpp::PublisherOptionsWithAllocator<AllocatorT> & options)
  : rclcpp::Publisher<MessageT, AllocatorT>(node_base, topic, qos, options),
    logger_(rclcpp::get_logger("LifecyclePublisher")) {}

  ~LifecyclePublisher() override = default;

  /// Each form the publisher takes (the message by reference or unique pointer, the user's own
  /// type of a TypeAdapter, a loaned message, a serialized one), while activated.
  template<typename ... Args>
  auto publish(Args && ... args)
  -> decltype(std::declval<rclcpp::Publisher<MessageT, AllocatorT> &>().publish(
    std::forward<Args>(args)...))
  {
    if (!is_activated()) {
      log_publisher_not_enabled();
      return;
    }
    rclcpp::Publisher<MessageT, AllocatorT>::publish(std::forward<Args>(args)...);
  }

  void on_activate() override
  {
    SimpleManagedEntity::on_activate();
    should_log_ = true;
  }

private:
  void log_publisher_not_enabled()
  {
    if (!should_log_.exchange(false)) {
      return;
    }
    RCLCPP_WARN(
      logger_, "Trying to publish message on the topic '%s', but the publisher is not activated",
      this->get_topic_name());
  }

  rclcpp::Logger logger_;
  std::atomic<bool> should_log_{true};
};

}  // namespace rclcpp_lifecycle

#endif  // RCLCPP_LIFECYCLE__LIFECYCLE_PUBLISHER_HPP_
