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

// The parameter clients against real parameter services, another node's and a node's own, and
// what the graph shows of both ends of those services.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "rclcpp/rclcpp.hpp"

namespace
{

using namespace std::chrono_literals;
using rcl_interfaces::msg::SetParametersResult;

// Generous: discovery on a loaded machine can take seconds.
constexpr auto kWait = 20s;

const std::vector<std::string> kParameterServices = {
  "describe_parameters", "get_parameter_types", "get_parameters", "list_parameters",
  "set_parameters", "set_parameters_atomically"};

rclcpp::Context::SharedPtr make_context(size_t domain_id)
{
  setenv("ROS_LOCALHOST_ONLY", "1", 1);
  unsetenv("CYCLONEDDS_URI");
  const char * argv[] = {"test_parameter_client"};
  rclcpp::InitOptions options;
  options.set_domain_id(domain_id);
  auto context = std::make_shared<rclcpp::Context>();
  context->init(1, argv, options);
  return context;
}

/// The cases of this file may run side by side as processes on one domain: each keeps its
/// nodes in a namespace of its own, so that no client reaches another process's node.
std::string own_namespace()
{
  return "/param_client_" + std::to_string(getpid());
}

bool eventually(const std::function<bool()> & done)
{
  const auto deadline = std::chrono::steady_clock::now() + kWait;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

/// A node with parameters of several kinds and constraints, served by an executor on a thread
/// of its own, as a node in another program would be.
class ServedTarget
{
public:
  ServedTarget(const rclcpp::Context::SharedPtr & context, const std::string & namespace_)
  : context_(context)
  {
    node_ = std::make_shared<rclcpp::Node>(
      "target", namespace_, rclcpp::NodeOptions().context(context));
    rcl_interfaces::msg::ParameterDescriptor gain;
    gain.description = "turn gain";
    gain.floating_point_range.resize(1);
    gain.floating_point_range[0].from_value = 0.0;
    gain.floating_point_range[0].to_value = 10.0;
    node_->declare_parameter("gain", 1.5, gain);
    node_->declare_parameter("frame", std::string("base_link"));
    node_->declare_parameter("flag", true);
    node_->declare_parameter("limits.low", int64_t{-3});
    node_->declare_parameter("limits.high", int64_t{7});
    rcl_interfaces::msg::ParameterDescriptor fixed;
    fixed.read_only = true;
    node_->declare_parameter("serial", std::string("A1"), fixed);
    refuse_clearing_flag_ = node_->add_on_set_parameters_callback(
      [](const std::vector<rclcpp::Parameter> & parameters) {
        SetParametersResult result;
        result.successful = true;
        for (const auto & parameter : parameters) {
          if (parameter.get_name() == "flag" &&
          parameter.get_type() == rclcpp::ParameterType::PARAMETER_BOOL &&
          !parameter.as_bool())
          {
            result.successful = false;
            result.reason = "flag may not be cleared";
          }
        }
        return result;
      });
    rclcpp::ExecutorOptions options;
    options.context = context;
    executor_ = std::make_shared<rclcpp::executors::SingleThreadedExecutor>(options);
    executor_->add_node(node_);
    spinner_ = std::thread([this]() {executor_->spin();});
  }

  ~ServedTarget()
  {
    // Ends the spin, which a cancel() before it had started would not.
    context_->shutdown("test done");
    spinner_.join();
  }

  rclcpp::Node & node() {return *node_;}

private:
  rclcpp::Context::SharedPtr context_;
  rclcpp::Node::SharedPtr node_;
  rclcpp::Node::OnSetParametersCallbackHandle::SharedPtr refuse_clearing_flag_;
  rclcpp::executors::SingleThreadedExecutor::SharedPtr executor_;
  std::thread spinner_;
};

/// A target node and, in the same context and namespace, the node whose clients call it.
class RemoteParameters : public ::testing::Test
{
protected:
  void SetUp() override
  {
    context_ = make_context(75);
    target_ = std::make_unique<ServedTarget>(context_, own_namespace());
    tool_ = std::make_shared<rclcpp::Node>(
      "tool", own_namespace(), rclcpp::NodeOptions().context(context_));
    // Relative: the target in the tool's namespace.
    client_ = std::make_shared<rclcpp::SyncParametersClient>(tool_, "target");
    ASSERT_TRUE(client_->wait_for_service(kWait));
  }

  void TearDown() override
  {
    client_.reset();
    tool_.reset();
    target_.reset();
  }

  rclcpp::Context::SharedPtr context_;
  std::unique_ptr<ServedTarget> target_;
  rclcpp::Node::SharedPtr tool_;
  rclcpp::SyncParametersClient::SharedPtr client_;
};

TEST_F(RemoteParameters, ReadsWhatTheOtherNodeDeclared)
{
  const auto values = client_->get_parameters({"frame", "gain", "limits.low"});
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0], rclcpp::Parameter("frame", "base_link"));
  EXPECT_EQ(values[1], rclcpp::Parameter("gain", 1.5));
  EXPECT_EQ(values[2], rclcpp::Parameter("limits.low", int64_t{-3}));
  // One undeclared name empties the whole answer, as the server answers all or nothing.
  EXPECT_TRUE(client_->get_parameters({"gain", "missing"}).empty());

  EXPECT_EQ(client_->get_parameter<double>("gain"), 1.5);
  EXPECT_EQ(client_->get_parameter<std::string>("missing", "fallback"), "fallback");
  EXPECT_THROW(client_->get_parameter<double>("missing"), std::runtime_error);
  EXPECT_THROW(
    client_->get_parameter<std::string>("gain"), rclcpp::exceptions::InvalidParameterTypeException);
  EXPECT_TRUE(client_->has_parameter("limits.high"));
  EXPECT_FALSE(client_->has_parameter("limits"));

  EXPECT_EQ(
    client_->get_parameter_types({"gain", "flag", "frame"}),
    (std::vector<rclcpp::ParameterType>{
      rclcpp::PARAMETER_DOUBLE, rclcpp::PARAMETER_BOOL, rclcpp::PARAMETER_STRING}));
  const auto descriptors = client_->describe_parameters({"gain", "serial"});
  ASSERT_EQ(descriptors.size(), 2u);
  EXPECT_EQ(descriptors[0].name, "gain");
  EXPECT_EQ(descriptors[0].description, "turn gain");
  ASSERT_EQ(descriptors[0].floating_point_range.size(), 1u);
  EXPECT_EQ(descriptors[0].floating_point_range[0].to_value, 10.0);
  EXPECT_TRUE(descriptors[1].read_only);

  const auto limits = client_->list_parameters({"limits"}, 0);
  EXPECT_EQ(limits.names, (std::vector<std::string>{"limits.high", "limits.low"}));
  EXPECT_EQ(limits.prefixes, (std::vector<std::string>{"limits"}));
  // What the node itself lists is what its service answers.
  EXPECT_EQ(client_->list_parameters({}, 0).names, target_->node().list_parameters({}, 0).names);
}

TEST_F(RemoteParameters, SetsReachTheOtherNode)
{
  const auto results = client_->set_parameters(
    {rclcpp::Parameter("gain", 2.5), rclcpp::Parameter("frame", "odom")});
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[0].successful) << results[0].reason;
  EXPECT_TRUE(results[1].successful) << results[1].reason;
  EXPECT_EQ(target_->node().get_parameter("gain").as_double(), 2.5);
  EXPECT_EQ(target_->node().get_parameter("frame").as_string(), "odom");
  EXPECT_EQ(client_->get_parameter<double>("gain"), 2.5);

  const SetParametersResult atomic = client_->set_parameters_atomically(
    {rclcpp::Parameter("limits.low", int64_t{-5}), rclcpp::Parameter("limits.high", int64_t{9})});
  EXPECT_TRUE(atomic.successful) << atomic.reason;
  EXPECT_EQ(target_->node().get_parameter("limits.high").as_int(), 9);
}

TEST_F(RemoteParameters, RefusedSetsCarryTheNodesReason)
{
  struct Case
  {
    rclcpp::Parameter parameter;
    std::string reason;
  };
  // The node's own words, which a client must pass on unchanged.
  const Case cases[] = {
    {rclcpp::Parameter("gain", "hello"),
      "Wrong parameter type, parameter {gain} is of type {double}, setting it to {string} is "
      "not allowed."},
    {rclcpp::Parameter("gain", 20.0),
      "Parameter {gain} doesn't comply with floating point range."},
    {rclcpp::Parameter("flag", false), "flag may not be cleared"},
    {rclcpp::Parameter("serial", "B2"), target_->node().set_parameter(
        rclcpp::Parameter("serial", "B2")).reason},
  };
  for (const auto & refused : cases) {
    SCOPED_TRACE(refused.parameter.get_name() + " := " + refused.parameter.value_to_string());
    const auto results = client_->set_parameters({refused.parameter});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].successful);
    EXPECT_EQ(results[0].reason, refused.reason);
  }
  EXPECT_EQ(client_->get_parameter<std::string>("serial"), "A1");
  EXPECT_EQ(client_->get_parameter<double>("gain"), 1.5);
  EXPECT_TRUE(client_->get_parameter<bool>("flag"));

  // Undeclared: the reason is what the node's own set throws.
  std::string undeclared;
  try {
    target_->node().set_parameter(rclcpp::Parameter("missing", 1));
  } catch (const rclcpp::exceptions::ParameterNotDeclaredException & error) {
    undeclared = error.what();
  }
  ASSERT_FALSE(undeclared.empty());
  const auto results = client_->set_parameters({rclcpp::Parameter("missing", 1)});
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].successful);
  EXPECT_EQ(results[0].reason, undeclared);

  // One refused parameter holds back the others of an atomic set.
  const SetParametersResult atomic = client_->set_parameters_atomically(
    {rclcpp::Parameter("gain", 3.0), rclcpp::Parameter("flag", false)});
  EXPECT_FALSE(atomic.successful);
  EXPECT_EQ(atomic.reason, "flag may not be cleared");
  EXPECT_EQ(target_->node().get_parameter("gain").as_double(), 1.5);
}

TEST_F(RemoteParameters, AsyncClientCompletesFuturesAndRunsCallbacks)
{
  client_.reset();
  auto client = std::make_shared<rclcpp::AsyncParametersClient>(tool_, own_namespace() + "/target");
  ASSERT_TRUE(client->service_is_ready() || client->wait_for_service(kWait));

  std::vector<rclcpp::Parameter> seen;
  auto got = client->get_parameters(
    {"gain"}, [&seen](std::shared_future<std::vector<rclcpp::Parameter>> future) {
      seen = future.get();
    });
  ASSERT_EQ(
    rclcpp::spin_until_future_complete(tool_, got, kWait),
    rclcpp::FutureReturnCode::SUCCESS);
  EXPECT_EQ(got.get(), std::vector<rclcpp::Parameter>{rclcpp::Parameter("gain", 1.5)});
  EXPECT_EQ(seen, got.get());

  // Several at once: each reply completes its own future.
  auto types = client->get_parameter_types({"frame"});
  auto set = client->set_parameters({rclcpp::Parameter("gain", 4.0)});
  auto listed = client->list_parameters({"limits"}, 1);
  ASSERT_EQ(
    rclcpp::spin_until_future_complete(
      tool_, listed,
      kWait), rclcpp::FutureReturnCode::SUCCESS);
  ASSERT_EQ(
    rclcpp::spin_until_future_complete(tool_, set, kWait),
    rclcpp::FutureReturnCode::SUCCESS);
  ASSERT_EQ(
    rclcpp::spin_until_future_complete(
      tool_, types,
      kWait), rclcpp::FutureReturnCode::SUCCESS);
  EXPECT_EQ(types.get(), std::vector<rclcpp::ParameterType>{rclcpp::PARAMETER_STRING});
  ASSERT_EQ(set.get().size(), 1u);
  EXPECT_TRUE(set.get()[0].successful);
  // Depth 1 below a prefix is the prefix alone.
  EXPECT_TRUE(listed.get().names.empty());
}

TEST_F(RemoteParameters, ParameterEventsOfTheOtherNodeReachTheSubscriber)
{
  const std::string target = own_namespace() + "/target";
  std::promise<rcl_interfaces::msg::ParameterEvent> changed;
  bool seen = false;
  auto subscription = client_->on_parameter_event(
    [&](std::shared_ptr<const rcl_interfaces::msg::ParameterEvent> event) {
      if (!seen && event->node == target && !event->changed_parameters.empty()) {
        seen = true;
        changed.set_value(*event);
      }
    });
  auto event = changed.get_future().share();
  // The form without a client subscribes a node just the same.
  size_t heard = 0;
  auto also = rclcpp::SyncParametersClient::on_parameter_event(
    tool_, [&heard](std::shared_ptr<const rcl_interfaces::msg::ParameterEvent>) {++heard;});
  // Each try spins the tool, which takes the events in; the first sets may be sent before the
  // subscription has matched the target's publisher, and then nobody hears of them.
  for (int attempt = 0; attempt < 50 && !(seen && heard > 0); ++attempt) {
    ASSERT_EQ(client_->set_parameters({rclcpp::Parameter("gain", 2.0 + attempt % 2)}).size(), 1u);
    const auto until = std::chrono::steady_clock::now() + 200ms;
    while (std::chrono::steady_clock::now() < until && !(seen && heard > 0)) {
      rclcpp::spin_some(tool_);
      std::this_thread::sleep_for(5ms);
    }
  }
  ASSERT_TRUE(seen);
  EXPECT_GT(heard, 0u);
  ASSERT_EQ(event.get().changed_parameters.size(), 1u);
  EXPECT_EQ(event.get().changed_parameters[0].name, "gain");
}

// A handler on the tool hears the target's parameters by name (relative to the tool's
// namespace), the latest added callback first, and every event after them.
TEST_F(RemoteParameters, ParameterEventHandlerCallsBackByParameterAndForEveryEvent)
{
  rclcpp::ParameterEventHandler handler(tool_);
  std::vector<std::string> calls;
  auto first = handler.add_parameter_callback(
    "gain", [&calls](const rclcpp::Parameter & p) {
      calls.push_back("first " + std::to_string(p.as_double()));
    }, "target");
  auto second = handler.add_parameter_callback(
    "gain", [&calls](const rclcpp::Parameter & p) {
      calls.push_back("second " + std::to_string(p.as_double()));
    }, own_namespace() + "/target");
  auto other_node = handler.add_parameter_callback(
    "gain", [&calls](const rclcpp::Parameter &) {calls.push_back("wrong node");}, "elsewhere");
  auto events = handler.add_parameter_event_callback(
    [&calls](const rcl_interfaces::msg::ParameterEvent & event) {
      if (!event.changed_parameters.empty()) {
        calls.push_back("event");
      }
    });
  for (int attempt = 0; attempt < 50 && calls.empty(); ++attempt) {
    ASSERT_EQ(client_->set_parameters({rclcpp::Parameter("gain", 4.0)}).size(), 1u);
    const auto until = std::chrono::steady_clock::now() + 200ms;
    while (std::chrono::steady_clock::now() < until && calls.empty()) {
      rclcpp::spin_some(tool_);
      std::this_thread::sleep_for(5ms);
    }
  }
  ASSERT_EQ(calls, (std::vector<std::string>{"second 4.000000", "first 4.000000", "event"}));

  // Removed, or its handle let go of: the callback runs no more.
  handler.remove_parameter_callback(second);
  EXPECT_THROW(handler.remove_parameter_callback(second), std::runtime_error);
  first.reset();
  calls.clear();
  ASSERT_EQ(client_->set_parameters({rclcpp::Parameter("gain", 5.0)}).size(), 1u);
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < until && calls.empty()) {
    rclcpp::spin_some(tool_);
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(calls, std::vector<std::string>{"event"});
  handler.remove_parameter_event_callback(events);
  EXPECT_THROW(handler.remove_parameter_event_callback(events), std::runtime_error);

  rcl_interfaces::msg::ParameterEvent event;
  event.node = "/a";
  event.new_parameters.push_back(rclcpp::Parameter("x", 1).to_parameter_msg());
  event.changed_parameters.push_back(rclcpp::Parameter("y", "two").to_parameter_msg());
  event.deleted_parameters.push_back(rclcpp::Parameter("z", 3.0).to_parameter_msg());
  EXPECT_EQ(
    rclcpp::ParameterEventHandler::get_parameter_from_event(event, "y", "/a").as_string(),
    "two");
  rclcpp::Parameter found;
  EXPECT_FALSE(rclcpp::ParameterEventHandler::get_parameter_from_event(event, found, "x", "/b"));
  EXPECT_FALSE(rclcpp::ParameterEventHandler::get_parameter_from_event(event, found, "z"));
  EXPECT_THROW(
    rclcpp::ParameterEventHandler::get_parameter_from_event(event, "z", "/a"), std::runtime_error);
  EXPECT_EQ(rclcpp::ParameterEventHandler::get_parameters_from_event(event).size(), 2u);
}

TEST(OwnParameters, ClientOfTheNodeItselfSpinsItsOwnServices)
{
  auto context = make_context(77);
  auto node = std::make_shared<rclcpp::Node>(
    "solo", own_namespace(), rclcpp::NodeOptions().context(context));
  node->declare_parameter("rate", int64_t{10});
  {
    // No remote name: the node itself, which nobody else spins.
    rclcpp::SyncParametersClient client(node);
    ASSERT_TRUE(client.wait_for_service(kWait));
    EXPECT_EQ(client.get_parameter<int64_t>("rate"), 10);
    const auto results = client.set_parameters({rclcpp::Parameter("rate", int64_t{20})});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].successful) << results[0].reason;
    EXPECT_EQ(node->get_parameter("rate").as_int(), 20);
    EXPECT_TRUE(client.has_parameter("use_sim_time"));
  }
  {
    // An executor given to it serves the node the same way.
    rclcpp::ExecutorOptions options;
    options.context = context;
    auto executor = std::make_shared<rclcpp::executors::SingleThreadedExecutor>(options);
    rclcpp::SyncParametersClient client(executor, node.get());
    EXPECT_EQ(client.get_parameter<int64_t>("rate"), 20);
  }
  context->shutdown("test done");
}

TEST(OwnParameters, CallsToANodeThatDoesNotExistTimeOut)
{
  auto context = make_context(77);
  auto node = std::make_shared<rclcpp::Node>(
    "asker", own_namespace(), rclcpp::NodeOptions().context(context));
  rclcpp::SyncParametersClient client(node, "/nobody_" + std::to_string(getpid()));
  EXPECT_FALSE(client.service_is_ready());
  EXPECT_FALSE(client.wait_for_service(100ms));
  // Empty results where the call has one to give, an exception where it has none.
  EXPECT_TRUE(client.get_parameters({"a"}, 200ms).empty());
  EXPECT_TRUE(client.get_parameter_types({"a"}, 200ms).empty());
  EXPECT_TRUE(client.describe_parameters({"a"}, 200ms).empty());
  EXPECT_TRUE(client.set_parameters({rclcpp::Parameter("a", 1)}, 200ms).empty());
  EXPECT_THROW(
    client.set_parameters_atomically(
      {rclcpp::Parameter(
          "a",
          1)}, 200ms), std::runtime_error);
  EXPECT_THROW(client.list_parameters({}, 0, 200ms), std::runtime_error);
  EXPECT_THROW(client.has_parameter("a", 200ms), std::runtime_error);
  // Spinning for the client leaves the node free for an executor afterwards.
  rclcpp::ExecutorOptions options;
  options.context = context;
  rclcpp::executors::SingleThreadedExecutor executor(options);
  EXPECT_NO_THROW(executor.add_node(node));
  // And while another executor has it, the client refuses to spin it.
  EXPECT_THROW(client.get_parameters({"a"}, 200ms), std::runtime_error);
  executor.remove_node(node);
  context->shutdown("test done");
}

/// Two participants: one with the served target and the node calling it, one that looks.
class ServiceGraph : public ::testing::Test
{
protected:
  void SetUp() override
  {
    context_ = make_context(76);
    observer_context_ = make_context(76);
    target_ = std::make_unique<ServedTarget>(context_, own_namespace());
    tool_ = std::make_shared<rclcpp::Node>(
      "tool", own_namespace(), rclcpp::NodeOptions().context(context_));
    client_ = std::make_shared<rclcpp::AsyncParametersClient>(tool_, "target");
    observer_ = std::make_shared<rclcpp::Node>(
      "observer", own_namespace(),
      rclcpp::NodeOptions().context(observer_context_).start_parameter_services(false));
  }

  void TearDown() override
  {
    observer_.reset();
    client_.reset();
    tool_.reset();
    target_.reset();
    observer_context_->shutdown("test done");
  }

  /// The six parameter services of `node`, as the graph lists them.
  static std::map<std::string, std::vector<std::string>> parameter_services(
    const std::string & node)
  {
    static const std::map<std::string, std::string> types = {
      {"describe_parameters", "DescribeParameters"}, {"get_parameter_types", "GetParameterTypes"},
      {"get_parameters", "GetParameters"}, {"list_parameters", "ListParameters"},
      {"set_parameters", "SetParameters"},
      {"set_parameters_atomically", "SetParametersAtomically"}};
    std::map<std::string, std::vector<std::string>> services;
    for (const auto & entry : types) {
      services[own_namespace() + "/" + node + "/" + entry.first] = {
        "rcl_interfaces/srv/" + entry.second};
    }
    return services;
  }

  rclcpp::Context::SharedPtr context_;
  rclcpp::Context::SharedPtr observer_context_;
  std::unique_ptr<ServedTarget> target_;
  rclcpp::Node::SharedPtr tool_;
  rclcpp::AsyncParametersClient::SharedPtr client_;
  rclcpp::Node::SharedPtr observer_;
};

TEST_F(ServiceGraph, ServersAndClientsOfANodeAreItsOwn)
{
  const std::string ns = own_namespace();
  const auto target_services = parameter_services("target");
  auto graph = observer_->get_node_graph_interface();
  ASSERT_TRUE(
    eventually(
      [&]() {
        try {
          return graph->get_service_names_and_types_by_node("target", ns) == target_services &&
          graph->get_client_names_and_types_by_node("tool", ns) == target_services;
        } catch (const std::runtime_error &) {
          return false;  // not discovered yet
        }
      }));
  // The tool serves its own parameters and calls the target's; the target calls nothing.
  EXPECT_EQ(graph->get_service_names_and_types_by_node("tool", ns), parameter_services("tool"));
  EXPECT_TRUE(graph->get_client_names_and_types_by_node("target", ns).empty());
  // A node without parameter services has none, which is not an error.
  EXPECT_TRUE(observer_->get_service_names_and_types_by_node("observer", ns).empty());
  // The node's own participant sees the same without discovery of the other.
  EXPECT_EQ(tool_->get_service_names_and_types_by_node("target", ns), target_services);

  const auto all = observer_->get_service_names_and_types();
  for (const auto & service : target_services) {
    const auto found = all.find(service.first);
    ASSERT_NE(found, all.end()) << service.first;
    EXPECT_EQ(found->second, service.second);
  }
  // Services are not topics.
  for (const auto & topic : observer_->get_topic_names_and_types()) {
    EXPECT_EQ(all.count(topic.first), 0u) << topic.first;
  }
}

TEST_F(ServiceGraph, QueriesForNodesNotInTheGraphThrow)
{
  auto graph = observer_->get_node_graph_interface();
  struct Case
  {
    std::string name;
    std::string namespace_;
    std::string what;
  };
  const Case cases[] = {
    {"nobody", own_namespace(), "names and types by node: error not set"},
    {"target", own_namespace().substr(1), "namespace must be absolute, it must lead with a '/'"},
    {"target", "", "namespace must not be empty"},
  };
  for (const auto & query : cases) {
    SCOPED_TRACE(query.name + " in '" + query.namespace_ + "'");
    for (const bool servers : {true, false}) {
      try {
        if (servers) {
          graph->get_service_names_and_types_by_node(query.name, query.namespace_);
        } else {
          graph->get_client_names_and_types_by_node(query.name, query.namespace_);
        }
        ADD_FAILURE() << "no exception";
      } catch (const std::runtime_error & error) {
        const std::string what = error.what();
        const std::string start = servers ? "failed to get service" : "failed to get client";
        EXPECT_EQ(what.rfind(start, 0), 0u) << what;
        EXPECT_NE(what.find(query.what), std::string::npos) << what;
      }
    }
  }
}

}  // namespace
