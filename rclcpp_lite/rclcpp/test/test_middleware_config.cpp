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

// What the library hands the middleware: the user's Cyclone DDS configuration on every path,
// and domain ids and QoS values that the middleware cannot take refused, never wrapped.

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

#include "dds/thread_stacks.hpp"
#include "geometry_msgs/msg/twist.hpp"
#include "rclcpp/rclcpp.hpp"

namespace
{

std::string read_file(const std::string & path)
{
  std::ifstream file(path);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

rclcpp::Context::SharedPtr make_context(size_t domain_id)
{
  const char * argv[] = {"test_middleware_config"};
  rclcpp::InitOptions options;
  options.set_domain_id(domain_id);
  auto context = std::make_shared<rclcpp::Context>();
  context->init(1, argv, options);
  return context;
}

struct UriCase
{
  const char * name;
  bool localhost_only;
  size_t domain_id;
};

void PrintTo(const UriCase & uri_case, std::ostream * out)
{
  *out << uri_case.name;
}

class CycloneUri : public ::testing::TestWithParam<UriCase> {};

// A configuration that makes Cyclone trace to a file shows that it was applied. Without
// ROS_LOCALHOST_ONLY the same configuration holds the domain to loopback itself.
TEST_P(CycloneUri, IsAppliedToTheDomain)
{
  const UriCase & param = GetParam();
  const std::string trace = ::testing::TempDir() + "cyclone_trace_" + param.name + ".log";
  std::remove(trace.c_str());
  std::string uri = "<CycloneDDS><Domain>";
  if (param.localhost_only) {
    setenv("ROS_LOCALHOST_ONLY", "1", 1);
  } else {
    unsetenv("ROS_LOCALHOST_ONLY");
    uri += "<General><Interfaces><NetworkInterface address=\"127.0.0.1\"/></Interfaces></General>";
  }
  uri += "<Tracing><Verbosity>config</Verbosity><OutputFile>" + trace +
    "</OutputFile></Tracing></Domain></CycloneDDS>";
  setenv("CYCLONEDDS_URI", uri.c_str(), 1);

  auto context = make_context(param.domain_id);
  {
    auto node = std::make_shared<rclcpp::Node>(
      "configured", rclcpp::NodeOptions().context(context));
    const std::string traced = read_file(trace);
    EXPECT_NE(traced.find("127.0.0.1"), std::string::npos) << traced;
  }
  context->shutdown("test done");
  unsetenv("CYCLONEDDS_URI");
  setenv("ROS_LOCALHOST_ONLY", "1", 1);
}

INSTANTIATE_TEST_SUITE_P(
  BothNetworkPaths, CycloneUri,
  ::testing::Values(UriCase{"localhost_only", true, 63}, UriCase{"own_interface", false, 64}),
  [](const ::testing::TestParamInfo<UriCase> & info) {return std::string(info.param.name);});

// A domain id past what DDS can name would otherwise be cut down to another domain (the
// middleware's default domain, or the id modulo 2^32).
TEST(DomainId, OutOfRangeIsRefusedWhenTheContextStarts)
{
  for (const size_t domain_id : {size_t{UINT32_MAX}, (size_t{1} << 32) + 5}) {
    const char * argv[] = {"test_middleware_config"};
    rclcpp::InitOptions options;
    options.set_domain_id(domain_id);
    auto context = std::make_shared<rclcpp::Context>();
    EXPECT_THROW(context->init(1, argv, options), rclcpp::exceptions::RCLInvalidArgument)
      << domain_id;
    EXPECT_FALSE(context->is_valid());
  }
}

struct QosCase
{
  const char * name;
  rclcpp::QoS qos;
  const char * reason;
};

void PrintTo(const QosCase & qos_case, std::ostream * out)
{
  *out << qos_case.name;
}

class UnsupportedQos : public ::testing::TestWithParam<QosCase>
{
protected:
  static void SetUpTestSuite()
  {
    setenv("ROS_LOCALHOST_ONLY", "1", 1);
    unsetenv("CYCLONEDDS_URI");
    context_ = make_context(65);
    node_ = std::make_shared<rclcpp::Node>("qos_check", rclcpp::NodeOptions().context(context_));
  }

  static void TearDownTestSuite()
  {
    node_.reset();
    context_->shutdown("test done");
    context_.reset();
  }

  template<typename Create>
  static void expect_refused(Create create, const char * what, const char * reason)
  {
    try {
      create();
      ADD_FAILURE() << what << " was created";
    } catch (const rclcpp::exceptions::RCLError & error) {
      EXPECT_NE(std::string(error.what()).find(what), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
    }
  }

  static rclcpp::Context::SharedPtr context_;
  static rclcpp::Node::SharedPtr node_;
};

rclcpp::Context::SharedPtr UnsupportedQos::context_;
rclcpp::Node::SharedPtr UnsupportedQos::node_;

TEST_P(UnsupportedQos, FailsPublisherAndSubscription)
{
  const QosCase & param = GetParam();
  expect_refused(
    [&]() {node_->create_publisher<geometry_msgs::msg::Twist>("/qos_check", param.qos);},
    "could not create publisher", param.reason);
  expect_refused(
    [&]() {
      node_->create_subscription<geometry_msgs::msg::Twist>(
        "/qos_check", param.qos, [](geometry_msgs::msg::Twist::ConstSharedPtr) {});
    },
    "could not create subscription", param.reason);
}

constexpr const char * kBadDepth = "unsupported history depth";
constexpr const char * kBadPolicy = "unsupported QoS policy value";
const rclcpp::QoS kUnknownReliability =
  rclcpp::QoS(10).reliability(rclcpp::ReliabilityPolicy::Unknown);

INSTANTIATE_TEST_SUITE_P(
  MiddlewareLimits, UnsupportedQos,
  ::testing::Values(
    // 2^32 + 10 would wrap to a depth of 10.
    QosCase{"depth_2_to_32_plus_10", rclcpp::QoS((size_t{1} << 32) + 10), kBadDepth},
    QosCase{"depth_int32_max_plus_1", rclcpp::QoS(size_t{INT32_MAX} + 1), kBadDepth},
    QosCase{"unknown_reliability", kUnknownReliability, kBadPolicy}),
  [](const ::testing::TestParamInfo<QosCase> & info) {return std::string(info.param.name);});

TEST(SupportedQos, LargestDepthAndKeepAllAreTaken)
{
  setenv("ROS_LOCALHOST_ONLY", "1", 1);
  auto context = make_context(66);
  {
    auto node = std::make_shared<rclcpp::Node>(
      "qos_limits", rclcpp::NodeOptions().context(context));
    EXPECT_NO_THROW(
      node->create_publisher<geometry_msgs::msg::Twist>("/qos_limits", rclcpp::QoS(INT32_MAX)));
    EXPECT_NO_THROW(
      node->create_publisher<geometry_msgs::msg::Twist>(
        "/qos_limits", rclcpp::QoS(rclcpp::KeepAll())));
  }
  context->shutdown("test done");
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

size_t default_stack_size()
{
  pthread_attr_t attr;
  size_t size = 0;
  if (pthread_getattr_default_np(&attr) == 0) {
    pthread_attr_getstacksize(&attr, &size);
    pthread_attr_destroy(&attr);
  }
  return size;
}

// Under a tight address-space limit the middleware's threads get small stacks through its own
// configuration; the process's default, which the threads of user code get, stays as it was.
TEST(ThreadStacks, SmallOnesUnderATightLimitAreTheMiddlewaresAlone)
{
  if (kSanitized) {
    GTEST_SKIP() << "a sanitizer's shadow memory alone is larger than any such limit";
  }
  const size_t before = default_stack_size();
  if (before <= 1024 * 1024) {
    GTEST_SKIP() << "default stacks are small here already";
  }
  // The limit goes on a child of its own, so that it cannot hurt the other tests.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    long pages = 0;  // NOLINT(runtime/int): the format of /proc/self/statm
    FILE * statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr || std::fscanf(statm, "%ld", &pages) != 1) {
      _exit(10);
    }
    std::fclose(statm);
    const rlim_t in_use = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    const rlimit limit{in_use + 40 * 1024 * 1024, RLIM_INFINITY};
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
      _exit(11);
    }
    std::string config;
    try {
      config = rclcpp::detail::thread_stacks_config();
    } catch (...) {
      _exit(12);
    }
    if (config.find("<StackSize>1MiB</StackSize>") == std::string::npos) {
      _exit(13);
    }
    _exit(default_stack_size() == before ? 0 : 14);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // 13: no small stacks asked for; 14: the process's default was changed.
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
