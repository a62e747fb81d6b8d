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

#ifndef RCLCPP__TOPIC_STATISTICS__SUBSCRIPTION_TOPIC_STATISTICS_HPP_
#define RCLCPP__TOPIC_STATISTICS__SUBSCRIPTION_TOPIC_STATISTICS_HPP_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

#include "rclcpp/macros.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp/subscription_options.hpp"
#include "rclcpp/time.hpp"
#include "rclcpp/timer.hpp"

namespace rclcpp
{

class PublisherBase;

namespace topic_statistics
{

namespace detail
{
template<typename T, typename = void>
struct has_header_stamp : std::false_type {};
template<typename T>
struct has_header_stamp<T, std::void_t<decltype(std::declval<T>().header.stamp.nanosec)>>
  : std::true_type {};
}  // namespace detail

/// What a subscription measures of the messages it receives and publishes as
/// statistics_msgs/msg/MetricsMessage once a period: "message_age" (receipt time less
/// header.stamp, for messages that have one) and "message_period" (the time between receipts),
/// in milliseconds, each as average, maximum, minimum, sample count and standard deviation.
class SubscriptionTopicStatistics
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(SubscriptionTopicStatistics)

  /// For a subscription with these options and QoS: empty unless statistics are asked for,
  /// by the options or the node's default. Makes the statistics publisher and the wall timer
  /// that publishes (in the subscription's callback group). Throws std::invalid_argument for
  /// a period that is not greater than zero.
  static SharedPtr create(
    node_interfaces::NodeBaseInterface & node_base, const SubscriptionOptionsBase & options,
    const QoS & qos);

  /// `publisher` is a publisher of statistics_msgs/msg/MetricsMessage.
  SubscriptionTopicStatistics(std::string node_name, std::shared_ptr<PublisherBase> publisher);
  virtual ~SubscriptionTopicStatistics();
  RCLCPP_DISABLE_COPY(SubscriptionTopicStatistics)

  /// Measures one message received at `now_nanoseconds` (system time).
  template<typename MessageT>
  void handle_message(const MessageT & received_message, const rclcpp::Time & now_nanoseconds)
  {
    if constexpr (detail::has_header_stamp<MessageT>::value) {
      const auto & stamp = received_message.header.stamp;
      handle_receipt(
        true, static_cast<int64_t>(stamp.sec) * 1000000000 + stamp.nanosec,
        now_nanoseconds.nanoseconds());
    } else {
      (void)received_message;
      handle_receipt(false, 0, now_nanoseconds.nanoseconds());
    }
  }

  /// As above, received now.
  template<typename MessageT>
  void handle_message(const MessageT & received_message)
  {
    handle_message(received_message, rclcpp::Time(system_time_now()));
  }

  /// Publishes the window since the last call (or since creation) and starts a new one.
  void publish_message_and_reset_measurements();

  /// The timer that calls publish_message_and_reset_measurements(); cancelled with this.
  void set_publisher_timer(TimerBase::SharedPtr publisher_timer);

  /// Average, minimum, maximum, standard deviation (of the population) and count.
  struct Measurement
  {
    size_t count = 0;
    double mean = 0.0;
    double sum_of_squared_deviations = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;

    void add(double value);
  };

private:
  static int64_t system_time_now();
  void handle_receipt(bool has_stamp, int64_t stamp_nanoseconds, int64_t now_nanoseconds);

  std::string node_name_;
  std::shared_ptr<PublisherBase> publisher_;
  TimerBase::SharedPtr publisher_timer_;
  std::mutex mutex_;
  int64_t window_start_nanoseconds_;
  // The period is measured across windows: the first receipt only starts it.
  bool received_any_ = false;
  int64_t last_receipt_nanoseconds_ = 0;
  Measurement message_age_;
  Measurement message_period_;
};

}  // namespace topic_statistics
}  // namespace rclcpp

#endif  // RCLCPP__TOPIC_STATISTICS__SUBSCRIPTION_TOPIC_STATISTICS_HPP_
