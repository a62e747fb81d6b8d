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

// Delivery within the process: which subscription gets the publisher's own message, which a
// copy, which a shared one; what still goes through the middleware; what is refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "geometry_msgs/msg/twist.hpp"
#include "one_node_test.hpp"
#include "rclcpp/rclcpp.hpp"

namespace
{

using namespace std::chrono_literals;
using geometry_msgs::msg::Twist;

/// What one subscription was handed: the address of each message and where it came from.
struct Received
{
  std::vector<const Twist *> addresses;
  std::vector<double> values;
  std::vector<bool> from_intra_process;
};

enum class Form {Unique, ConstShared, ConstRef};

class IntraProcess : public OneNodeTest
{
protected:
  IntraProcess()
  : OneNodeTest("intra_process", "bystander") {}

  void SetUp() override
  {
    OneNodeTest::SetUp();
    ipc_node_ = std::make_shared<rclcpp::Node>(
      "zero_copy", rclcpp::NodeOptions().context(context_).use_intra_process_comms(true));
  }

  void TearDown() override
  {
    ipc_node_.reset();
    OneNodeTest::TearDown();
  }

  rclcpp::SubscriptionBase::SharedPtr subscribe(
    const rclcpp::Node::SharedPtr & node, Form form, Received & received,
    const std::string & topic = "/ipc", const rclcpp::SubscriptionOptions & options = {})
  {
    auto note = [&received](const Twist & twist, const rclcpp::MessageInfo & info) {
        received.addresses.push_back(&twist);
        received.values.push_back(twist.angular.z);
        received.from_intra_process.push_back(info.get_rmw_message_info().from_intra_process);
      };
    switch (form) {
      case Form::Unique:
        return node->create_subscription<Twist>(
          topic, 10, [note](Twist::UniquePtr twist, const rclcpp::MessageInfo & info) {
            note(*twist, info);
            kept_.push_back(std::move(twist));  // keeps the address from being reused
          }, options);
      case Form::ConstShared:
        return node->create_subscription<Twist>(
          topic, 10, [note](Twist::ConstSharedPtr twist, const rclcpp::MessageInfo & info) {
            note(*twist, info);
            kept_shared_.push_back(twist);
          }, options);
      case Form::ConstRef:
        break;
    }
    return node->create_subscription<Twist>(
      topic, 10, [note](const Twist & twist, const rclcpp::MessageInfo & info) {
        note(twist, info);
      }, options);
  }

  /// Serves both nodes until `done` holds (at most 20 s), then a little longer, for anything
  /// that should not come.
  void spin_until(const std::function<bool()> & done)
  {
    rclcpp::ExecutorOptions options;
    options.context = context_;
    rclcpp::executors::SingleThreadedExecutor executor(options);
    executor.add_node(node_);
    executor.add_node(ipc_node_);
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      executor.spin_some(100ms);
    }
    const auto linger = std::chrono::steady_clock::now() + 300ms;
    while (std::chrono::steady_clock::now() < linger) {
      executor.spin_some(50ms);
    }
  }

  rclcpp::Node::SharedPtr ipc_node_;
  static std::vector<Twist::UniquePtr> kept_;
  static std::vector<Twist::ConstSharedPtr> kept_shared_;
};

std::vector<Twist::UniquePtr> IntraProcess::kept_;
std::vector<Twist::ConstSharedPtr> IntraProcess::kept_shared_;

TEST_F(IntraProcess, WhoGetsThePublishersMessage)
{
  // For each subscription, in the order they are made: its form, and whether it gets the very
  // message published (else a copy; subscriptions that share get the same one).
  const struct Case
  {
    const char * name;
    std::vector<Form> forms;
    bool publish_unique;
    std::vector<bool> original;
  } cases[] = {
    {"one unique", {Form::Unique}, true, {true}},
    {"two unique: the last made", {Form::Unique, Form::Unique}, true, {false, true}},
    {"unique and shared", {Form::ConstShared, Form::Unique, Form::ConstShared}, true,
      {false, true, false}},
    {"only shared", {Form::ConstShared, Form::ConstShared}, true, {true, true}},
    {"a const reference takes ownership", {Form::ConstShared, Form::ConstRef}, true,
      {false, true}},
    {"published by reference: a copy", {Form::Unique}, false, {false}},
  };
  for (const Case & c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Received> received(c.forms.size());
    std::vector<rclcpp::SubscriptionBase::SharedPtr> subscriptions;
    for (size_t i = 0; i < c.forms.size(); ++i) {
      subscriptions.push_back(subscribe(ipc_node_, c.forms[i], received[i]));
    }
    auto publisher = ipc_node_->create_publisher<Twist>("/ipc", 10);
    EXPECT_EQ(publisher->get_intra_process_subscription_count(), c.forms.size());

    auto message = std::make_unique<Twist>();
    message->angular.z = 0.5;
    const Twist * published = message.get();
    if (c.publish_unique) {
      publisher->publish(std::move(message));
    } else {
      publisher->publish(*message);
    }
    spin_until(
      [&received] {
        for (const Received & one : received) {
          if (one.values.empty()) {
            return false;
          }
        }
        return true;
      });
    const Twist * shared_copy = nullptr;
    for (size_t i = 0; i < c.forms.size(); ++i) {
      ASSERT_EQ(received[i].values, std::vector<double>{0.5}) << "subscription " << i;
      EXPECT_TRUE(received[i].from_intra_process[0]);
      EXPECT_EQ(received[i].addresses[0] == published, c.original[i]) << "subscription " << i;
      if (c.forms[i] == Form::ConstShared && !c.original[i]) {
        if (shared_copy != nullptr) {
          EXPECT_EQ(received[i].addresses[0], shared_copy) << "subscription " << i;
        }
        shared_copy = received[i].addresses[0];
      }
    }
    kept_.clear();
    kept_shared_.clear();
  }
}

TEST_F(IntraProcess, OthersStillGetItThroughTheMiddlewareAndNoneTwice)
{
  // A subscription of the same context that does not take part, one of another context, and
  // one of this node's that does: each gets each message once.
  rclcpp::SubscriptionOptions without;
  without.use_intra_process_comm = rclcpp::IntraProcessSetting::Disable;
  Received direct, bystander, other_context;
  auto direct_subscription = subscribe(ipc_node_, Form::Unique, direct);
  auto bystander_subscription = subscribe(ipc_node_, Form::ConstShared, bystander, "/ipc", without);

  auto context = std::make_shared<rclcpp::Context>();
  const char * argv[] = {"other_context"};
  rclcpp::InitOptions init_options;
  init_options.set_domain_id(kDomainId);
  context->init(1, argv, init_options);
  auto other_node = std::make_shared<rclcpp::Node>(
    "elsewhere", rclcpp::NodeOptions().context(context).use_intra_process_comms(true));
  auto other_subscription = subscribe(other_node, Form::Unique, other_context);

  auto publisher = ipc_node_->create_publisher<Twist>("/ipc", 10);
  EXPECT_EQ(publisher->get_intra_process_subscription_count(), 1u);
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (publisher->get_subscription_count() < 3 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_EQ(publisher->get_subscription_count(), 3u);

  for (const double z : {1.0, 2.0}) {
    auto message = std::make_unique<Twist>();
    message->angular.z = z;
    publisher->publish(std::move(message));
  }
  rclcpp::ExecutorOptions executor_options;
  executor_options.context = context;
  rclcpp::executors::SingleThreadedExecutor other_executor(executor_options);
  other_executor.add_node(other_node);
  spin_until(
    [&] {
      other_executor.spin_some(10ms);
      return direct.values.size() >= 2 && bystander.values.size() >= 2 &&
      other_context.values.size() >= 2;
    });
  other_executor.spin_some(10ms);
  EXPECT_EQ(direct.values, (std::vector<double>{1.0, 2.0}));
  EXPECT_EQ(direct.from_intra_process, (std::vector<bool>{true, true}));
  EXPECT_EQ(bystander.values, (std::vector<double>{1.0, 2.0}));
  EXPECT_EQ(bystander.from_intra_process, (std::vector<bool>{false, false}));
  EXPECT_EQ(other_context.values, (std::vector<double>{1.0, 2.0}));
  EXPECT_EQ(other_context.from_intra_process, (std::vector<bool>{false, false}));

  other_subscription.reset();
  other_node.reset();
  context->shutdown("test done");
}

TEST_F(IntraProcess, WhatReachesASubscriptionThatTakesPart)
{
  // A publisher that does not take part, and the serialized form of one that does: both
  // arrive once, the first through the middleware.
  Received received;
  auto subscription = subscribe(ipc_node_, Form::ConstShared, received);
  auto bystander_publisher = node_->create_publisher<Twist>("/ipc", 10);
  auto publisher = ipc_node_->create_publisher<Twist>("/ipc", 10);
  ASSERT_TRUE(matched(bystander_publisher, subscription));

  Twist twist;
  twist.angular.z = 1.0;
  bystander_publisher->publish(twist);
  twist.angular.z = 2.0;
  rclcpp::SerializedMessage serialized;
  rclcpp::Serialization<Twist>().serialize_message(&twist, &serialized);
  publisher->publish(serialized);
  spin_until([&received] {return received.values.size() >= 2;});
  std::vector<double> values = received.values;
  std::sort(values.begin(), values.end());
  EXPECT_EQ(values, (std::vector<double>{1.0, 2.0}));

  // Gone, it is handed nothing more.
  subscription.reset();
  EXPECT_EQ(publisher->get_intra_process_subscription_count(), 0u);
  publisher->publish(std::make_unique<Twist>());
}

TEST_F(IntraProcess, TheQueueKeepsTheNewestAsDeepAsTheHistory)
{
  std::vector<double> received;
  auto subscription = ipc_node_->create_subscription<Twist>(
    "/ipc", 2, [&received](const Twist & twist) {received.push_back(twist.angular.z);});
  auto publisher = ipc_node_->create_publisher<Twist>("/ipc", 10);
  for (const double z : {1.0, 2.0, 3.0, 4.0}) {
    Twist twist;
    twist.angular.z = z;
    publisher->publish(twist);
  }
  spin_until([&received] {return received.size() >= 2;});
  EXPECT_EQ(received, (std::vector<double>{3.0, 4.0}));
}

TEST_F(IntraProcess, QoSThatCannotBeDeliveredWithinTheProcessIsRefused)
{
  const struct
  {
    rclcpp::QoS qos;
    const char * publisher_text;
    const char * subscription_text;
  } cases[] = {
    {rclcpp::QoS(rclcpp::KeepAll()),
      "intraprocess communication is not allowed with keep all history qos policy",
      "intraprocess communication allowed only with keep last history qos policy"},
    {rclcpp::QoS(10).transient_local(),
      "intraprocess communication allowed only with volatile durability",
      "intraprocess communication allowed only with volatile durability"},
  };
  for (const auto & c : cases) {
    try {
      ipc_node_->create_publisher<Twist>("/refused", c.qos);
      ADD_FAILURE() << "no error: " << c.publisher_text;
    } catch (const std::invalid_argument & error) {
      EXPECT_STREQ(error.what(), c.publisher_text);
    }
    try {
      ipc_node_->create_subscription<Twist>("/refused", c.qos, [](const Twist &) {});
      ADD_FAILURE() << "no error: " << c.subscription_text;
    } catch (const std::invalid_argument & error) {
      EXPECT_STREQ(error.what(), c.subscription_text);
    }
    // Where delivery within the process is not asked for, the QoS is fine.
    EXPECT_NO_THROW(node_->create_publisher<Twist>("/refused", c.qos));
  }
}

}  // namespace
