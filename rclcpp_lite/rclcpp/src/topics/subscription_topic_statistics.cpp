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

#include "rclcpp/topic_statistics/subscription_topic_statistics.hpp"

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

#include "rclcpp/publisher.hpp"
#include "statistics_msgs/msg/metrics_message.hpp"
#include "statistics_msgs/msg/statistic_data_type.hpp"

namespace rclcpp
{
namespace topic_statistics
{

namespace
{

using statistics_msgs::msg::MetricsMessage;
using statistics_msgs::msg::StatisticDataPoint;
using statistics_msgs::msg::StatisticDataType;

// Gathers the age and the spacing of a subscription's messages over a time window and publishes
// both as metrics messages, in milliseconds. create wires up the publisher, the statistics object
// and a wall timer; handle_receipt feeds the two running measurements, and each timer tick turns
// them into messages and starts a new window. The mutex guards the measurements and the window
// start, since receipts and ticks may come from different threads. Times are kept as signed
// nanoseconds and converted on output, so 1500000000 becomes a stamp of 1 s and 500000000 ns.
builtin_interfaces::msg::Time to_stamp(int64_t nanoseconds)
{
  builtin_interfaces::msg::Time stamp;
  stamp.sec = static_cast<int32_t>(nanoseconds / 1000000000);
  stamp.nanosec = static_cast<uint32_t>(nanoseconds % 1000000000);
  return stamp;
}

// The statistics go out through the middleware alone: a publisher of the one form it needs,
// not the whole of Publisher<MetricsMessage>, which every program would carry.
class MetricsPublisher : public PublisherBase
{
public:
  MetricsPublisher(
    node_interfaces::NodeBaseInterface * node_base, const std::string & topic, const QoS & qos)
  : PublisherBase(
      node_base, topic, rclcpp::detail::get_message_type_support<MetricsMessage>(), qos,
      without_intra_process()) {}

  void publish(const MetricsMessage & message) {publish_type_erased(&message);}

private:
  // Static because it runs while the base class is still being constructed, when no member of this
  // object may be used yet.
  static PublisherOptionsBase without_intra_process()
  {
    PublisherOptionsBase options;
    options.use_intra_process_comm = IntraProcessSetting::Disable;
    return options;
  }
};

double milliseconds(int64_t nanoseconds)
{
  // The cast comes before the division to keep the fraction: 1500000 ns gives 1.5, not 1.
  return static_cast<double>(nanoseconds) / 1e6;
}

// A window without samples has no value but its count, as rclcpp reports it.
MetricsMessage to_message(
  const std::string & node_name, const char * source, int64_t start, int64_t stop,
  const SubscriptionTopicStatistics::Measurement & measurement)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const bool empty = measurement.count == 0;
  MetricsMessage message;
  message.measurement_source_name = node_name;
  message.metrics_source = source;
  message.unit = "ms";
  message.window_start = to_stamp(start);
  message.window_stop = to_stamp(stop);
  // The deviation divides by count, not count - 1, so it describes the window's own samples:
  // values 2 and 4 have squared deviations summing to 2, which gives 1. Testing for an empty
  // window first also keeps the division by zero from being evaluated.
  const std::pair<uint8_t, double> points[] = {
    {StatisticDataType::STATISTICS_DATA_TYPE_AVERAGE, empty ? nan : measurement.mean},
    {StatisticDataType::STATISTICS_DATA_TYPE_MAXIMUM, empty ? nan : measurement.maximum},
    {StatisticDataType::STATISTICS_DATA_TYPE_MINIMUM, empty ? nan : measurement.minimum},
    {StatisticDataType::STATISTICS_DATA_TYPE_SAMPLE_COUNT,
      static_cast<double>(measurement.count)},
    {StatisticDataType::STATISTICS_DATA_TYPE_STDDEV,
      empty ? nan : std::sqrt(measurement.sum_of_squared_deviations / measurement.count)},
  };
  for (const auto & point : points) {
    StatisticDataPoint data_point;
    data_point.data_type = point.first;
    data_point.data = point.second;
    message.statistics.push_back(data_point);
  }
  return message;
}

}  // namespace

// Nanoseconds since the system clock's epoch. Being wall time, it can jump when the clock is set.
int64_t SubscriptionTopicStatistics::system_time_now()
{
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
    std::chrono::system_clock::now().time_since_epoch()).count();
}

// Returns null when statistics are off, so callers must test the result. When they are on, it
// registers the publisher and the timer with the node and gives the timer to the statistics
// object, which cancels it on destruction.
SubscriptionTopicStatistics::SharedPtr SubscriptionTopicStatistics::create(
  node_interfaces::NodeBaseInterface & node_base, const SubscriptionOptionsBase & options,
  const QoS & qos)
{
  const auto & stats_options = options.topic_stats_options;
  bool enabled = node_base.get_enable_topic_statistics_default();
  // An explicit Enable or Disable on the subscription overrides the node's default; NodeDefault
  // keeps it.
  if (stats_options.state != TopicStatisticsState::NodeDefault) {
    enabled = stats_options.state == TopicStatisticsState::Enable;
  }
  if (!enabled) {
    return nullptr;
  }
  // Checked after the enabled test, so a zero or negative period is accepted as long as statistics
  // are off.
  if (stats_options.publish_period <= std::chrono::milliseconds(0)) {
    throw std::invalid_argument(
            "topic_stats_options.publish_period must be greater than 0, specified value of " +
            std::to_string(stats_options.publish_period.count()) + " ms");
  }
  auto publisher = std::make_shared<MetricsPublisher>(&node_base, stats_options.publish_topic, qos);
  node_base.add_publisher(publisher, nullptr);
  auto statistics = std::make_shared<SubscriptionTopicStatistics>(node_base.get_name(), publisher);
  // The statistics object owns the timer and the timer owns this callback. A shared pointer
  // captured here would close the cycle and neither would be freed; the weak one turns a late tick
  // into a no-op.
  std::weak_ptr<SubscriptionTopicStatistics> weak = statistics;
  auto publish = [weak]() {
      if (auto alive = weak.lock()) {
        alive->publish_message_and_reset_measurements();
      }
    };
  auto timer = std::make_shared<WallTimer<decltype(publish)>>(
    stats_options.publish_period, std::move(publish), node_base.get_context());
  node_base.add_timer(timer, options.callback_group);
  // Set last because the timer's callback needs the statistics object to exist first.
  statistics->set_publisher_timer(timer);
  return statistics;
}

SubscriptionTopicStatistics::SubscriptionTopicStatistics(
  std::string node_name, std::shared_ptr<PublisherBase> publisher)
: node_name_(std::move(node_name)),
  publisher_(std::move(publisher)),
  window_start_nanoseconds_(system_time_now())
{
  if (!publisher_) {
    throw std::invalid_argument("the topic statistics publisher is empty");
  }
}

// The node was given the timer too, so dropping this reference may not end it; cancelling stops
// further ticks.
SubscriptionTopicStatistics::~SubscriptionTopicStatistics()
{
  if (publisher_timer_) {
    publisher_timer_->cancel();
  }
}

// Updates mean and squared deviations in one pass, without storing samples (Welford's method).
// From a zeroed state, 2 gives mean 2 and sum 0; then 4 has deviation 2, moves the mean to 3 and
// adds 2 * (4 - 3) = 2.
void SubscriptionTopicStatistics::Measurement::add(double value)
{
  if (count == 0) {
    minimum = maximum = value;
  } else {
    minimum = std::min(minimum, value);
    maximum = std::max(maximum, value);
  }
  ++count;
  const double deviation = value - mean;
  mean += deviation / static_cast<double>(count);
  // Multiplies the deviation from the old mean by that from the new one, so the mean must be
  // updated just before this line.
  sum_of_squared_deviations += deviation * (value - mean);
}

// Records one message. Without a stamp the age is skipped but the period still counts. The stamp
// and now must share an epoch, and a stamp ahead of now gives a negative age.
void SubscriptionTopicStatistics::handle_receipt(
  bool has_stamp, int64_t stamp_nanoseconds, int64_t now_nanoseconds)
{
  std::lock_guard<std::mutex> lock(mutex_);
  if (has_stamp) {
    message_age_.add(milliseconds(now_nanoseconds - stamp_nanoseconds));
  }
  // A period needs two receipts, so the very first message adds none: receipts at 0, 100 and 250
  // ms give periods of 100 and 150.
  if (received_any_) {
    message_period_.add(milliseconds(now_nanoseconds - last_receipt_nanoseconds_));
  }
  received_any_ = true;
  last_receipt_nanoseconds_ = now_nanoseconds;
}

void SubscriptionTopicStatistics::publish_message_and_reset_measurements()
{
  MetricsMessage age;
  MetricsMessage period;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const int64_t window_stop = system_time_now();
    age =
      to_message(
      node_name_, "message_age", window_start_nanoseconds_, window_stop,
      message_age_);
    period = to_message(
      node_name_, "message_period", window_start_nanoseconds_, window_stop, message_period_);
    // The stop time becomes the next start, so windows adjoin without a gap. The last receipt time
    // is deliberately not reset: the first message of the new window still yields a period
    // reaching back into the old one.
    window_start_nanoseconds_ = window_stop;
    message_age_ = Measurement();
    message_period_ = Measurement();
  }
  // The cast is unchecked, so publisher_ must really be a MetricsPublisher, as the one from create
  // is. Publishing happens after the lock is released, so handle_receipt does not wait on the
  // middleware.
  auto & publisher = static_cast<MetricsPublisher &>(*publisher_);
  publisher.publish(age);
  publisher.publish(period);
}

void SubscriptionTopicStatistics::set_publisher_timer(TimerBase::SharedPtr publisher_timer)
{
  publisher_timer_ = std::move(publisher_timer);
}

}  // namespace topic_statistics
}  // namespace rclcpp
