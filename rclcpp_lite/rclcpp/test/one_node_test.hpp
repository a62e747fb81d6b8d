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

#ifndef ONE_NODE_TEST_HPP_
#define ONE_NODE_TEST_HPP_

// A fixture of one node in a context of its own, on loopback: test_wait_set's domain, each test
// program apart from the others by a Cyclone discovery tag of its own.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "rclcpp/rclcpp.hpp"

class OneNodeTest : public ::testing::Test
{
protected:
  static constexpr int kDomainId = 62;

  OneNodeTest(std::string tag, std::string node_name)
  : tag_(std::move(tag)), node_name_(std::move(node_name)) {}

  void SetUp() override
  {
    setenv("ROS_LOCALHOST_ONLY", "1", 1);
    const std::string config =
      "<CycloneDDS><Domain><Discovery><Tag>" + tag_ + "</Tag></Discovery></Domain></CycloneDDS>";
    setenv("CYCLONEDDS_URI", config.c_str(), 1);
    const char * argv[] = {"one_node_test"};
    rclcpp::InitOptions options;
    options.set_domain_id(kDomainId);
    context_ = std::make_shared<rclcpp::Context>();
    context_->init(1, argv, options);
    node_ = std::make_shared<rclcpp::Node>(node_name_, rclcpp::NodeOptions().context(context_));
  }

  void TearDown() override
  {
    node_.reset();
    context_->shutdown("test done");
    unsetenv("CYCLONEDDS_URI");
  }

  /// Whether the two have matched each other within 20 s.
  template<typename PublisherT, typename SubscriptionT>
  static bool matched(const PublisherT & publisher, const SubscriptionT & subscription)
  {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      if (publisher->get_subscription_count() > 0 && subscription->get_publisher_count() > 0) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  /// Serves the node until `done` holds, at most 20 s.
  void spin_until(const std::function<bool()> & done)
  {
    rclcpp::ExecutorOptions options;
    options.context = context_;
    rclcpp::executors::SingleThreadedExecutor executor(options);
    executor.add_node(node_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      executor.spin_some(std::chrono::milliseconds(100));
    }
  }

  rclcpp::Context::SharedPtr context_;
  rclcpp::Node::SharedPtr node_;

private:
  std::string tag_;
  std::string node_name_;
};

#endif  // ONE_NODE_TEST_HPP_
