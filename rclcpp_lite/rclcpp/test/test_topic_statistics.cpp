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

// Topic statistics: off unless asked for; when on, the age of each message and the time
// between them, published on /statistics once a period.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "geometry_msgs/msg/twist.hpp"
#include "one_node_test.hpp"
#include "rclcpp/rclcpp.hpp"
#include "sensor_msgs/msg/imu.hpp"
#include "statistics_msgs/msg/metrics_message.hpp"

namespace
{

using namespace std::chrono_literals;
using statistics_msgs::msg::MetricsMessage;
using Measurement = rclcpp::topic_statistics::SubscriptionTopicStatistics::Measurement;

class TopicStatistics : public OneNodeTest
{
protected:
  TopicStatistics()
  : OneNodeTest("topic_statistics", "measured") {}

  void TearDown() override
  {
    listener_.reset();
    OneNodeTest::TearDown();
  }

  /// Keeps what comes on /statistics in metrics_, under metrics_mutex_.
  void listen_to_statistics()
  {
    listener_ = node_->create_subscription<MetricsMessage>(
      "/statistics", 100, [this](const MetricsMessage & message) {
        std::lock_guard<std::mutex> lock(metrics_mutex_);
        metrics_.push_back(message);
      });
  }

  static rclcpp::SubscriptionOptions statistics_every(std::chrono::milliseconds period)
  {
    rclcpp::SubscriptionOptions options;
    options.topic_stats_options.state = rclcpp::TopicStatisticsState::Enable;
    options.topic_stats_options.publish_period = period;
    return options;
  }

  static int64_t nanoseconds(const builtin_interfaces::msg::Time & stamp)
  {
    return static_cast<int64_t>(stamp.sec) * 1000000000 + stamp.nanosec;
  }

  /// The value of `data_type` in `message`; checks the order of all five on the way.
  static double statistic(const MetricsMessage & message, uint8_t data_type)
  {
    const std::vector<uint8_t> order = {1, 3, 2, 5, 4};  // avg, max, min, count, stddev
    std::vector<uint8_t> types;
    double value = -1.0;
    for (const auto & point : message.statistics) {
      types.push_back(point.data_type);
      if (point.data_type == data_type) {
        value = point.data;
      }
    }
    EXPECT_EQ(types, order);
    return value;
  }

  std::mutex metrics_mutex_;
  std::vector<MetricsMessage> metrics_;

private:
  rclcpp::Subscription<MetricsMessage>::SharedPtr listener_;
};

TEST_F(TopicStatistics, MeasurementIsThatOfThePopulation)
{
  Measurement measurement;
  for (const double value : {4.0, 1.0, 3.0, 2.0}) {
    measurement.add(value);
  }
  EXPECT_EQ(measurement.count, 4u);
  EXPECT_DOUBLE_EQ(measurement.mean, 2.5);
  EXPECT_DOUBLE_EQ(measurement.minimum, 1.0);
  EXPECT_DOUBLE_EQ(measurement.maximum, 4.0);
  EXPECT_DOUBLE_EQ(
    std::sqrt(measurement.sum_of_squared_deviations / measurement.count),
    std::sqrt(1.25));
}

TEST_F(TopicStatistics, OffUnlessAskedForByTheSubscriptionOrTheNode)
{
  auto plain = node_->create_subscription<geometry_msgs::msg::Twist>(
    "/measured", 10, [](const geometry_msgs::msg::Twist &) {});
  EXPECT_EQ(node_->count_publishers("/statistics"), 0u);

  auto node = std::make_shared<rclcpp::Node>(
    "measuring", rclcpp::NodeOptions().context(context_).enable_topic_statistics(true));
  // The node's own subscription to /parameter_events (its clock's) is measured too.
  const size_t own = node->count_publishers("/statistics");
  EXPECT_EQ(own, 1u);
  rclcpp::SubscriptionOptions without;
  without.topic_stats_options.state = rclcpp::TopicStatisticsState::Disable;
  auto refused = node->create_subscription<geometry_msgs::msg::Twist>(
    "/measured", 10, [](const geometry_msgs::msg::Twist &) {}, without);
  EXPECT_EQ(node->count_publishers("/statistics"), own);
  auto measured = node->create_subscription<geometry_msgs::msg::Twist>(
    "/measured", rclcpp::QoS(7).best_effort(), [](const geometry_msgs::msg::Twist &) {});
  size_t found = 0;
  for (const auto & publisher : node->get_publishers_info_by_topic("/statistics")) {
    EXPECT_EQ(publisher.topic_type(), "statistics_msgs/msg/MetricsMessage");
    EXPECT_EQ(publisher.node_name(), "measuring");
    // The subscription's own QoS.
    if (publisher.qos_profile().reliability() == rclcpp::ReliabilityPolicy::BestEffort &&
      publisher.qos_profile().depth() == 7u)
    {
      ++found;
    }
  }
  EXPECT_EQ(found, 1u);

  // Gone with its subscription.
  measured.reset();
  EXPECT_EQ(node->count_publishers("/statistics"), own);

  try {
    node_->create_subscription<geometry_msgs::msg::Twist>(
      "/measured", 10, [](const geometry_msgs::msg::Twist &) {}, statistics_every(0ms));
    ADD_FAILURE() << "a period of 0 was taken";
  } catch (const std::invalid_argument & error) {
    EXPECT_STREQ(
      error.what(),
      "topic_stats_options.publish_period must be greater than 0, specified value of 0 ms");
  }
}

TEST_F(TopicStatistics, AgeAndPeriodOfWhatArrivesOncePerWindow)
{
  listen_to_statistics();
  size_t received = 0;
  auto stamped = node_->create_subscription<sensor_msgs::msg::Imu>(
    "/measured_imu", 100, [&received](const sensor_msgs::msg::Imu &) {++received;},
    statistics_every(400ms));
  auto publisher = node_->create_publisher<sensor_msgs::msg::Imu>("/measured_imu", 100);
  ASSERT_TRUE(matched(publisher, stamped));

  // Stamped 50 ms before they are sent, every 20 ms, all within one window or two.
  std::thread sender([&publisher] {
      for (int i = 0; i < 10; ++i) {
        sensor_msgs::msg::Imu imu;
        const int64_t stamp = std::chrono::duration_cast<std::chrono::nanoseconds>(
          (std::chrono::system_clock::now() - 50ms).time_since_epoch()).count();
        imu.header.stamp.sec = static_cast<int32_t>(stamp / 1000000000);
        imu.header.stamp.nanosec = static_cast<uint32_t>(stamp % 1000000000);
        publisher->publish(imu);
        std::this_thread::sleep_for(20ms);
      }
    });
  spin_until(
    [&] {
      std::lock_guard<std::mutex> lock(metrics_mutex_);
      // Windows until one after the last message, empty.
      return received == 10 && metrics_.size() >= 6 && metrics_.size() % 2 == 0 &&
      statistic(metrics_.back(), 5) == 0.0 && statistic(metrics_[metrics_.size() - 2], 5) == 0;
    });
  sender.join();
  std::lock_guard<std::mutex> lock(metrics_mutex_);
  ASSERT_GE(metrics_.size(), 6u);
  ASSERT_EQ(metrics_.size() % 2, 0u);

  double age_count = 0.0;
  double period_count = 0.0;
  for (size_t i = 0; i < metrics_.size(); i += 2) {
    const MetricsMessage & age = metrics_[i];
    const MetricsMessage & period = metrics_[i + 1];
    EXPECT_EQ(age.measurement_source_name, "measured");
    EXPECT_EQ(age.metrics_source, "message_age");
    EXPECT_EQ(period.metrics_source, "message_period");
    EXPECT_EQ(age.unit, "ms");
    EXPECT_EQ(period.unit, "ms");
    EXPECT_EQ(age.window_start, period.window_start);
    EXPECT_EQ(age.window_stop, period.window_stop);
    EXPECT_GT(nanoseconds(age.window_stop), nanoseconds(age.window_start));
    if (i > 0) {
      EXPECT_EQ(age.window_start, metrics_[i - 2].window_stop);  // one window after another
    }
    const double count = statistic(age, 5);
    age_count += count;
    period_count += statistic(period, 5);
    if (count == 0.0) {
      EXPECT_TRUE(std::isnan(statistic(age, 1)));
      EXPECT_TRUE(std::isnan(statistic(age, 4)));
      continue;
    }
    EXPECT_GE(statistic(age, 2), 50.0);
    EXPECT_GE(statistic(age, 1), statistic(age, 2));
    EXPECT_GE(statistic(age, 3), statistic(age, 1));
    EXPECT_LT(statistic(age, 3), 10000.0);
  }
  EXPECT_EQ(age_count, 10.0);
  EXPECT_EQ(period_count, 9.0);  // the first message only starts the count
}

TEST_F(TopicStatistics, MessagesWithoutAHeaderHaveNoAge)
{
  listen_to_statistics();
  size_t received = 0;
  auto subscription = node_->create_subscription<geometry_msgs::msg::Twist>(
    "/measured", 10, [&received](const geometry_msgs::msg::Twist &) {++received;},
    statistics_every(300ms));
  auto publisher = node_->create_publisher<geometry_msgs::msg::Twist>("/measured", 10);
  ASSERT_TRUE(matched(publisher, subscription));
  publisher->publish(geometry_msgs::msg::Twist());
  publisher->publish(geometry_msgs::msg::Twist());
  spin_until(
    [&] {
      std::lock_guard<std::mutex> lock(metrics_mutex_);
      return received == 2 && metrics_.size() >= 2 && statistic(metrics_[1], 5) > 0.0;
    });
  std::lock_guard<std::mutex> lock(metrics_mutex_);
  ASSERT_GE(metrics_.size(), 2u);
  EXPECT_EQ(statistic(metrics_[0], 5), 0.0);
  EXPECT_TRUE(std::isnan(statistic(metrics_[0], 1)));
  EXPECT_EQ(statistic(metrics_[1], 5), 1.0);
  EXPECT_GE(statistic(metrics_[1], 1), 0.0);
}

TEST_F(TopicStatistics, MessagesHandedOverWithinTheProcessCount)
{
  auto node = std::make_shared<rclcpp::Node>(
    "handing_over", rclcpp::NodeOptions().context(context_).use_intra_process_comms(true));
  listen_to_statistics();
  size_t received = 0;
  auto subscription = node->create_subscription<geometry_msgs::msg::Twist>(
    "/handed_over", 10, [&received](geometry_msgs::msg::Twist::UniquePtr) {++received;},
    statistics_every(200ms));
  auto publisher = node->create_publisher<geometry_msgs::msg::Twist>("/handed_over", 10);
  for (int i = 0; i < 3; ++i) {
    publisher->publish(std::make_unique<geometry_msgs::msg::Twist>());
  }
  rclcpp::ExecutorOptions options;
  options.context = context_;
  rclcpp::executors::SingleThreadedExecutor executor(options);
  executor.add_node(node);
  executor.add_node(node_);
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  double counted = 0.0;
  while (counted < 2.0 && std::chrono::steady_clock::now() < deadline) {
    executor.spin_some(50ms);
    std::lock_guard<std::mutex> lock(metrics_mutex_);
    counted = 0.0;
    for (const auto & message : metrics_) {
      if (message.metrics_source == "message_period") {
        counted += statistic(message, 5);
      }
    }
  }
  EXPECT_EQ(received, 3u);
  EXPECT_EQ(counted, 2.0);
}

}  // namespace
