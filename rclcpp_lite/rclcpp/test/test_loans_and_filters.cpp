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

// What Cyclone DDS does not offer in Humble, done as Humble does it over it: messages are not
// lent but allocated, content filters are not applied, and entities have no network flows of
// their own.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "geometry_msgs/msg/twist.hpp"
#include "one_node_test.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rcutils/logging.h"

namespace
{

using namespace std::chrono_literals;
using geometry_msgs::msg::Twist;

std::mutex g_log_mutex;
std::vector<std::string> g_log;

void record_log(
  const rcutils_log_location_t *, int severity, const char * name, rcutils_time_point_value_t,
  const char * format, va_list * args)
{
  char text[1024];
  va_list copy;
  va_copy(copy, *args);
  std::vsnprintf(text, sizeof(text), format, copy);
  va_end(copy);
  const char * level = severity >= RCUTILS_LOG_SEVERITY_WARN ? "WARN" : "INFO";
  std::lock_guard<std::mutex> lock(g_log_mutex);
  g_log.push_back(std::string(level) + " [" + name + "] " + text);
}

/// A call that must throw RCLError, and how its text starts.
struct Refusal
{
  std::function<void()> call;
  const char * text;
};

template<size_t N>
void expect_refused(const Refusal (& refusals)[N])
{
  for (const Refusal & refusal : refusals) {
    try {
      refusal.call();
      ADD_FAILURE() << "no error: " << refusal.text;
    } catch (const rclcpp::exceptions::RCLError & error) {
      EXPECT_EQ(std::string(error.what()).rfind(refusal.text, 0), 0u) << error.what();
    }
  }
}

size_t count_log(const std::string & line)
{
  std::lock_guard<std::mutex> lock(g_log_mutex);
  size_t count = 0;
  for (const std::string & logged : g_log) {
    count += logged == line ? 1 : 0;
  }
  return count;
}

class LoansAndFilters : public OneNodeTest
{
protected:
  LoansAndFilters()
  : OneNodeTest("loans", "lender") {}

  void SetUp() override
  {
    OneNodeTest::SetUp();
    rcutils_logging_set_output_handler(record_log);
  }

  /// Serves the node until `count` messages came to `received`.
  bool receive(const std::vector<double> & received, size_t count)
  {
    spin_until([&received, count] {return received.size() >= count;});
    return received.size() >= count;
  }
};

TEST_F(LoansAndFilters, BorrowedMessagesAreAllocatedAndPublished)
{
  auto publisher = node_->create_publisher<Twist>("/loans", 10);
  std::vector<double> received;
  auto subscription = node_->create_subscription<Twist>(
    "/loans", 10, [&received](Twist::ConstSharedPtr twist) {received.push_back(twist->angular.z);});
  EXPECT_FALSE(publisher->can_loan_messages());
  EXPECT_FALSE(subscription->can_loan_messages());
  ASSERT_TRUE(matched(publisher, subscription));

  for (const double z : {0.25, 0.5}) {
    auto loaned = publisher->borrow_loaned_message();
    ASSERT_TRUE(loaned.is_valid());
    loaned.get().angular.z = z;
    publisher->publish(std::move(loaned));
  }
  ASSERT_TRUE(receive(received, 2));
  EXPECT_EQ(received, (std::vector<double>{0.25, 0.5}));
  EXPECT_EQ(
    count_log(
      "INFO [rclcpp] Currently used middleware can't loan messages. Local allocator will be "
      "used."), 1u);

  // Released, it is the caller's; a loan gone cannot be published.
  auto loaned = publisher->borrow_loaned_message();
  auto kept = loaned.release();
  EXPECT_FALSE(loaned.is_valid());
  EXPECT_THROW(loaned.get(), std::runtime_error);
  EXPECT_THROW(publisher->publish(std::move(loaned)), std::runtime_error);
  EXPECT_EQ(kept->angular.z, 0.0);
}

TEST_F(LoansAndFilters, ContentFiltersAreNotAppliedAndSaySo)
{
  auto publisher = node_->create_publisher<Twist>("/filtered", 10);
  rclcpp::SubscriptionOptions options;
  options.content_filter_options.filter_expression = "angular.z > %0";
  options.content_filter_options.expression_parameters = {"0.5"};
  std::vector<double> received;
  auto subscription = node_->create_subscription<Twist>(
    "/filtered", 10,
    [&received](Twist::ConstSharedPtr twist) {received.push_back(twist->angular.z);}, options);
  EXPECT_EQ(
    count_log(
      "WARN [lender] The content filter 'angular.z > %0' of the subscription to '/filtered' is "
      "not applied: this middleware filters no content, so every message arrives"), 1u);
  EXPECT_FALSE(subscription->is_cft_enabled());
  ASSERT_TRUE(matched(publisher, subscription));
  for (const double z : {1.0, 0.0, 2.0}) {
    Twist twist;
    twist.angular.z = z;
    publisher->publish(twist);
  }
  ASSERT_TRUE(receive(received, 3));
  EXPECT_EQ(received, (std::vector<double>{1.0, 0.0, 2.0}));

  const Refusal refusals[] = {
    {[&] {subscription->get_content_filter();},
      "failed to get cft expression parameters: rmw_subscription_get_content_filter: "
      "unimplemented, at "},
    {[&] {subscription->set_content_filter("angular.z < 1.0");},
      "failed to set cft expression parameters: rmw_subscription_set_content_filter: "
      "unimplemented, at "},
  };
  expect_refused(refusals);
}

TEST_F(LoansAndFilters, NetworkFlowsOfTheirOwnAreNotOffered)
{
  auto publisher = node_->create_publisher<Twist>("/flows", 10);
  auto subscription = node_->create_subscription<Twist>("/flows", 10, [](const Twist &) {});
  const Refusal refusals[] = {
    {[&] {publisher->get_network_flow_endpoints();},
      "error obtaining network flows of publisher: rmw_publisher_get_network_flow_endpoints not "
      "supported, at "},
    {[&] {subscription->get_network_flow_endpoints();},
      "error obtaining network flows of subscription: rmw_subscription_get_network_flow_endpoints "
      "not supported, at "},
    {[&] {
        rclcpp::PublisherOptions options;
        options.require_unique_network_flow_endpoints =
          RMW_UNIQUE_NETWORK_FLOW_ENDPOINTS_STRICTLY_REQUIRED;
        node_->create_publisher<Twist>("/flows", 10, options);
      },
      "could not create publisher: unique network flow endpoints are not supported for a "
      "publisher on this middleware, at "},
    {[&] {
        rclcpp::SubscriptionOptions options;
        options.require_unique_network_flow_endpoints =
          RMW_UNIQUE_NETWORK_FLOW_ENDPOINTS_STRICTLY_REQUIRED;
        node_->create_subscription<Twist>("/flows", 10, [](const Twist &) {}, options);
      },
      "could not create subscription: unique network flow endpoints are not supported for a "
      "subscription on this middleware, at "},
  };
  expect_refused(refusals);

  // Asked for only where possible, the entity is made and says it shares the flows.
  rclcpp::PublisherOptions options;
  options.require_unique_network_flow_endpoints =
    RMW_UNIQUE_NETWORK_FLOW_ENDPOINTS_OPTIONALLY_REQUIRED;
  EXPECT_NE(node_->create_publisher<Twist>("/flows", 10, options), nullptr);
  EXPECT_EQ(
    count_log(
      "WARN [lender] The publisher on '/flows' asked for unique network flow endpoints if "
      "possible: this middleware shares its participant's flows among all its entities"), 1u);
}

}  // namespace
