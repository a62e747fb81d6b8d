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

// Lifecycle nodes of this library driven through their services, as `ros2 lifecycle` and a
// lifecycle manager drive them, over Cyclone DDS on loopback.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "lifecycle_msgs/msg/state.hpp"
#include "lifecycle_msgs/msg/transition.hpp"
#include "lifecycle_msgs/msg/transition_event.hpp"
#include "lifecycle_msgs/srv/change_state.hpp"
#include "lifecycle_msgs/srv/get_available_states.hpp"
#include "lifecycle_msgs/srv/get_available_transitions.hpp"
#include "lifecycle_msgs/srv/get_state.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rclcpp/type_adapter.hpp"
#include "rclcpp_lifecycle/lifecycle_node.hpp"
#include "rcutils/logging.h"
#include "std_msgs/msg/string.hpp"


// A lifecycle publisher of the user's own type: a plain string.
template<>
struct rclcpp::TypeAdapter<std::string, std_msgs::msg::String>
{
  using is_specialized = std::true_type;
  using custom_type = std::string;
  using ros_message_type = std_msgs::msg::String;

  // Used when the adapted publisher is given a std::string and the wire needs the ROS message.
  static void convert_to_ros_message(const custom_type & source, ros_message_type & destination)
  {
    destination.data = source;
  }

  static void convert_to_custom(const ros_message_type & source, custom_type & destination)
  {
    destination = source.data;
  }
};

namespace
{

using namespace std::chrono_literals;
using CallbackReturn = rclcpp_lifecycle::LifecycleNode::CallbackReturn;
using lifecycle_msgs::msg::State;
using lifecycle_msgs::msg::Transition;
using lifecycle_msgs::msg::TransitionEvent;

// Given to the context explicitly through its init options in SetUp.
constexpr int kDomainId = 62;

// ---- What the node logs ------------------------------------------------------------------------

std::mutex g_log_mutex;
// Filled by record_log from both the test thread and the executor thread, so it is accessed under
// g_log_mutex.
std::vector<std::string> g_log;

// Output handler that stores each message as "LEVEL [logger] text", the form the expectations
// below search for. An unnamed logger gives "[]".
void record_log(
  const rcutils_log_location_t *, int severity, const char * name, rcutils_time_point_value_t,
  const char * format, va_list * args)
{
  // vsnprintf cuts longer messages to 1023 characters and still terminates them.
  char text[1024];
  va_list copy;
  // Formatting consumes a va_list, so it works on a copy and leaves the caller's list usable.
  va_copy(copy, *args);
  std::vsnprintf(text, sizeof(text), format, copy);
  va_end(copy);
  // Coarser than the real levels: fatal is recorded as ERROR, and everything below a warning as
  // INFO.
  const char * level = severity >= RCUTILS_LOG_SEVERITY_ERROR ? "ERROR" :
    severity >= RCUTILS_LOG_SEVERITY_WARN ? "WARN" : "INFO";
  std::lock_guard<std::mutex> lock(g_log_mutex);
  g_log.push_back(std::string(level) + " [" + name + "] " + text);
}

// Counts the lines that contain the text, not its occurrences; a line with two matches counts
// once.
size_t count_log(const std::string & part)
{
  std::lock_guard<std::mutex> lock(g_log_mutex);
  size_t count = 0;
  for (const std::string & line : g_log) {
    count += line.find(part) != std::string::npos ? 1 : 0;
  }
  return count;
}

// ---- The node under test and its driver ---------------------------------------------------

/// Each callback answers as the test scripted, by transitional state; it may also throw.
class ScriptedNode : public rclcpp_lifecycle::LifecycleNode
{
public:
  explicit ScriptedNode(const rclcpp::NodeOptions & options)
  : LifecycleNode("lc_probe", options) {}

  // Keyed by transitional state id; a state without an entry answers SUCCESS.
  std::map<uint8_t, CallbackReturn> answers;
  bool throw_in_configure = false;
  // Cleared to imitate an override of on_activate that forgets to call the base class.
  bool activate_publishers = true;
  std::vector<std::pair<std::string, uint8_t>> calls;  // callback and the state it got

  // Throws before answer() runs, so a throwing call is not recorded in calls.
  CallbackReturn on_configure(const rclcpp_lifecycle::State & previous) override
  {
    if (throw_in_configure) {
      throw std::runtime_error("no such device");
    }
    return answer("configure", State::TRANSITION_STATE_CONFIGURING, previous);
  }
  CallbackReturn on_cleanup(const rclcpp_lifecycle::State & previous) override
  {
    return answer("cleanup", State::TRANSITION_STATE_CLEANINGUP, previous);
  }
  CallbackReturn on_shutdown(const rclcpp_lifecycle::State & previous) override
  {
    return answer("shutdown", State::TRANSITION_STATE_SHUTTINGDOWN, previous);
  }
  // The base class's return value is dropped: the script alone decides the outcome, and the
  // publishers are switched on even if that is a FAILURE.
  CallbackReturn on_activate(const rclcpp_lifecycle::State & previous) override
  {
    if (activate_publishers) {
      LifecycleNode::on_activate(previous);
    }
    return answer("activate", State::TRANSITION_STATE_ACTIVATING, previous);
  }
  CallbackReturn on_deactivate(const rclcpp_lifecycle::State & previous) override
  {
    LifecycleNode::on_deactivate(previous);
    return answer("deactivate", State::TRANSITION_STATE_DEACTIVATING, previous);
  }
  CallbackReturn on_error(const rclcpp_lifecycle::State & previous) override
  {
    return answer("error", State::TRANSITION_STATE_ERRORPROCESSING, previous);
  }

private:
  // Records the call before looking up the scripted result, so calls also shows callbacks that
  // fail.
  CallbackReturn answer(const char * name, uint8_t state, const rclcpp_lifecycle::State & previous)
  {
    calls.emplace_back(name, previous.id());
    auto found = answers.find(state);
    return found == answers.end() ? CallbackReturn::SUCCESS : found->second;
  }
};

// Puts the node under test and a manager node on one executor thread. The test thread sends
// requests and blocks on the replies while that thread runs both the service callbacks and the
// clients' responses.
class LifecycleNodes : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // test_wait_set's domain; the discovery tag keeps the two apart.
    setenv("ROS_LOCALHOST_ONLY", "1", 1);
    // The environment has to be in place before the context and its nodes are created below, since
    // the middleware reads its configuration when it starts the domain.
    setenv(
      "CYCLONEDDS_URI",
      "<CycloneDDS><Domain><Discovery><Tag>lifecycle</Tag></Discovery></Domain></CycloneDDS>", 1);
    const char * argv[] = {"test_lifecycle_node"};
    rclcpp::InitOptions options;
    options.set_domain_id(kDomainId);
    context_ = std::make_shared<rclcpp::Context>();
    context_->init(1, argv, options);
    {
      // The log is global, so lines from an earlier test or case would otherwise be counted again.
      std::lock_guard<std::mutex> lock(g_log_mutex);
      g_log.clear();
    }
    // Installed before the nodes exist, so that messages from their construction are captured too.
    rcutils_logging_set_output_handler(record_log);
    node_ = std::make_shared<ScriptedNode>(rclcpp::NodeOptions().context(context_));
    manager_ = std::make_shared<rclcpp::Node>("manager", rclcpp::NodeOptions().context(context_));
    // Runs on the spinner thread, so seen_ is filled under the mutex that events() locks.
    events_ = manager_->create_subscription<TransitionEvent>(
      "/lc_probe/transition_event", 10, [this](TransitionEvent::ConstSharedPtr event) {
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.emplace_back(event->start_state.id, event->goal_state.id);
        // The node fills in just the two states of an event; the timestamp and the transition are
        // expected at their defaults.
        EXPECT_EQ(event->timestamp, 0u);
        EXPECT_EQ(event->transition.id, 0);
        EXPECT_EQ(event->transition.label, "");
        EXPECT_EQ(event->start_state.label, label_of(event->start_state.id));
      });
    change_state_ =
      manager_->create_client<lifecycle_msgs::srv::ChangeState>("/lc_probe/change_state");
    get_state_ = manager_->create_client<lifecycle_msgs::srv::GetState>("/lc_probe/get_state");
    rclcpp::ExecutorOptions executor_options;
    executor_options.context = context_;
    executor_ = std::make_unique<rclcpp::executors::SingleThreadedExecutor>(executor_options);
    // Needs the base interface, as a LifecycleNode is added through it while the plain manager
    // node is passed directly.
    executor_->add_node(node_->get_node_base_interface());
    executor_->add_node(manager_);
    spinner_ = std::thread([this] {executor_->spin();});
    // A cancel before the spin starts would be lost.
    while (!executor_->is_spinning()) {
      std::this_thread::sleep_for(1ms);
    }
    // Discovery takes time, and a request sent before the service is matched might not be
    // answered.
    ASSERT_TRUE(change_state_->wait_for_service(20s));
    ASSERT_TRUE(get_state_->wait_for_service(20s));
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Events published before the subscription is matched would be missed, and the tests count
    // them exactly. After 20 seconds the loop gives up without failing; missing events then show
    // in the tests' own expectations.
    while (events_->get_publisher_count() == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(5ms);
    }
  }

  void TearDown() override
  {
    // The spinner has to be stopped and joined before the objects its callbacks use are released.
    // The context goes last, after the nodes built on it.
    executor_->cancel();
    spinner_.join();
    executor_.reset();
    events_.reset();
    change_state_.reset();
    get_state_.reset();
    manager_.reset();
    node_.reset();
    context_->shutdown("test done");
    unsetenv("CYCLONEDDS_URI");
  }

  // A separate copy of the labels, so the node's own table is checked against it and not against
  // itself. The "?" for an unlisted id matches no real label.
  static std::string label_of(uint8_t id)
  {
    static const std::map<uint8_t, std::string> labels = {
      {0, "unknown"}, {1, "unconfigured"}, {2, "inactive"}, {3, "active"}, {4, "finalized"},
      {10, "configuring"}, {11, "cleaningup"}, {12, "shuttingdown"}, {13, "activating"},
      {14, "deactivating"}, {15, "errorprocessing"}};
    auto found = labels.find(id);
    return found == labels.end() ? "?" : found->second;
  }

  /// What change_state answered.
  bool change(uint8_t id, const std::string & label = "")
  {
    auto request = std::make_shared<lifecycle_msgs::srv::ChangeState::Request>();
    request->transition.id = id;
    request->transition.label = label;
    // Blocking is fine here because the reply is delivered by the spinner thread.
    auto reply = change_state_->async_send_request(request).share();
    EXPECT_EQ(reply.wait_for(20s), std::future_status::ready);
    return reply.get()->success;
  }

  uint8_t remote_state()
  {
    // Shared because the reply is read twice below, and a plain future can be read only once.
    auto reply = get_state_->async_send_request(
      std::make_shared<lifecycle_msgs::srv::GetState::Request>()).share();
    EXPECT_EQ(reply.wait_for(20s), std::future_status::ready);
    // Compares what arrived over the service with what the node reports when asked directly.
    EXPECT_EQ(reply.get()->current_state.label, node_->get_current_state().label());
    return reply.get()->current_state.id;
  }

  /// The events seen, once `count` of them came.
  std::vector<std::pair<uint8_t, uint8_t>> events(size_t count)
  {
    // Returns as soon as enough events are there, and possibly more than count. On a timeout it
    // returns what has come so far, leaving the failure to the caller's comparison.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
      {
        // Locked for the check alone; holding it during the sleep would keep the subscription from
        // adding events.
        std::lock_guard<std::mutex> lock(mutex_);
        if (seen_.size() >= count) {
          return seen_;
        }
      }
      std::this_thread::sleep_for(5ms);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }

  void forget_events()
  {
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.clear();
  }

  rclcpp::Context::SharedPtr context_;
  std::shared_ptr<ScriptedNode> node_;
  rclcpp::Node::SharedPtr manager_;
  rclcpp::Subscription<TransitionEvent>::SharedPtr events_;
  rclcpp::Client<lifecycle_msgs::srv::ChangeState>::SharedPtr change_state_;
  rclcpp::Client<lifecycle_msgs::srv::GetState>::SharedPtr get_state_;
  std::unique_ptr<rclcpp::executors::SingleThreadedExecutor> executor_;
  std::thread spinner_;
  std::mutex mutex_;
  // Start and goal id of each event in order of arrival, guarded by mutex_.
  std::vector<std::pair<uint8_t, uint8_t>> seen_;
};

TEST_F(LifecycleNodes, StatesAndTransitionsAreHumbles)
{
  // Stored as unsigned so that a failed comparison prints numbers; gtest would show uint8_t values
  // as characters.
  std::vector<unsigned> states;
  for (const auto & state : node_->get_available_states()) {
    states.push_back(state.id());
  }
  EXPECT_EQ(states, (std::vector<unsigned>{0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 15}));
  std::vector<unsigned> graph;
  for (const auto & transition : node_->get_transition_graph()) {
    graph.push_back(transition.id());
  }
  // The order counts as well: clients see the transitions as the table lists them.
  EXPECT_EQ(
    graph, (std::vector<unsigned>{
      1, 10, 11, 12, 2, 20, 21, 22, 3, 30, 31, 32, 4, 40, 41, 42, 5, 6, 7, 50, 51, 52, 60, 61,
      62}));
  // The node is still unconfigured, so configure and that state's own shutdown are the only ways
  // out.
  const auto available = node_->get_available_transitions();
  ASSERT_EQ(available.size(), 2u);
  EXPECT_EQ(available[0].label(), "configure");
  EXPECT_EQ(available[0].goal_state().label(), "configuring");
  EXPECT_EQ(available[1].id(), Transition::TRANSITION_UNCONFIGURED_SHUTDOWN);

  auto transitions = manager_->create_client<lifecycle_msgs::srv::GetAvailableTransitions>(
    "/lc_probe/get_transition_graph");
  ASSERT_TRUE(transitions->wait_for_service(20s));
  auto reply = transitions->async_send_request(
    std::make_shared<lifecycle_msgs::srv::GetAvailableTransitions::Request>()).share();
  ASSERT_EQ(reply.wait_for(20s), std::future_status::ready);
  // Seven requests plus three outcomes for each of the six transitional states: 7 + 18 = 25.
  EXPECT_EQ(reply.get()->available_transitions.size(), 25u);
  const auto services = manager_->get_service_names_and_types();
  for (const char * name : {"change_state", "get_state", "get_available_states",
      "get_available_transitions", "get_transition_graph"})
  {
    EXPECT_EQ(services.count(std::string("/lc_probe/") + name), 1u) << name;
  }
  EXPECT_EQ(
    services.at("/lc_probe/get_transition_graph"),
    std::vector<std::string>{"lifecycle_msgs/srv/GetAvailableTransitions"});
}

// Each case scripts the callbacks, triggers one transition and checks the answer, the final state,
// the chain of events, the state passed to the callbacks and the log.
TEST_F(LifecycleNodes, CallbackResultsChooseTheNextState)
{
  constexpr uint8_t U = State::PRIMARY_STATE_UNCONFIGURED;
  constexpr uint8_t I = State::PRIMARY_STATE_INACTIVE;
  constexpr uint8_t A = State::PRIMARY_STATE_ACTIVE;
  constexpr uint8_t F = State::PRIMARY_STATE_FINALIZED;
  constexpr uint8_t E = State::TRANSITION_STATE_ERRORPROCESSING;
  struct Case
  {
    const char * label;
    std::vector<uint8_t> path;  // transitions to take first, all succeeding
    uint8_t transition;
    std::map<uint8_t, CallbackReturn> answers;
    bool success;
    // Includes the starting state, so a case with four states expects three events.
    std::vector<uint8_t> states;  // the states the node moved through
  };
  // The trailing underscore keeps these results apart from the state constants F and E.
  const auto F_ = CallbackReturn::FAILURE;
  const auto E_ = CallbackReturn::ERROR;
  const Case cases[] = {
    {"configure", {}, Transition::TRANSITION_CONFIGURE, {}, true, {U, 10, I}},
    {"configure fails", {}, Transition::TRANSITION_CONFIGURE, {{10, F_}}, false, {U, 10, U}},
    {"configure errs, error handled", {}, Transition::TRANSITION_CONFIGURE, {{10, E_}}, false,
      {U, 10, E, U}},
    {"configure errs, error handling fails", {}, Transition::TRANSITION_CONFIGURE,
      {{10, E_}, {E, F_}}, false, {U, 10, E, F}},
    {"activate fails", {1}, Transition::TRANSITION_ACTIVATE, {{13, F_}}, false, {I, 13, I}},
    {"deactivate fails", {1, 3}, Transition::TRANSITION_DEACTIVATE, {{14, F_}}, false,
      {A, 14, A}},
    {"cleanup errs", {1}, Transition::TRANSITION_CLEANUP, {{11, E_}}, false, {I, 11, E, U}},
    {"shutdown fails", {1, 3}, Transition::TRANSITION_ACTIVE_SHUTDOWN, {{12, F_}}, false,
      {A, 12, F}},
  };
  for (const Case & c : cases) {
    SCOPED_TRACE(c.label);
    // Every case gets a fresh node. The fixture has already run SetUp once, so that one is taken
    // down first; the last case is cleaned up by the fixture itself.
    TearDown();
    SetUp();
    for (const uint8_t step : c.path) {
      ASSERT_TRUE(change(step));
    }
    // A successful step publishes two events, into and out of its transitional state. Waiting for
    // them here keeps late ones out of the case: the path {1, 3} gives four.
    const size_t before = events(2 * c.path.size()).size();
    // Scripted after the path has been taken, so that its steps still succeed.
    node_->answers = c.answers;
    node_->calls.clear();
    EXPECT_EQ(change(c.transition), c.success);
    EXPECT_EQ(remote_state(), c.states.back());
    // For "cleanup errs" the path gives two events and the case three more: 2 to 11, 11 to 15 and
    // 15 to 1.
    const auto seen = events(before + c.states.size() - 1);
    // Rebuilds the route from the events; each must start where the previous one ended, so a lost
    // or reordered event is noticed.
    std::vector<uint8_t> moved{c.states.front()};
    for (size_t i = before; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].first, moved.back());
      moved.push_back(seen[i].second);
    }
    EXPECT_EQ(moved, c.states);
    // Every callback gets the primary state the transition started from, on_error too.
    for (const auto & call : node_->calls) {
      EXPECT_EQ(call.second, c.states.front()) << call.first;
    }
    // Error processing can appear only as the third state: start, transitional state, then E. Each
    // case lists at least three states, so the index is valid.
    EXPECT_EQ(count_log("Error occurred while doing error handling."), c.states[2] == E ? 1u : 0u);
  }
}

TEST_F(LifecycleNodes, RefusedTransitionsChangeNothing)
{
  EXPECT_FALSE(change(Transition::TRANSITION_ACTIVATE));
  EXPECT_EQ(
    count_log("WARN [rcl_lifecycle] No transition matching 3 found for current state unconfigured"),
    1u);
  // The message continues with a source file and line number, which the expectation leaves out.
  EXPECT_EQ(
    count_log(
      "ERROR [lc_probe] Unable to start transition 3 from current state unconfigured: "
      "Transition is not registered., at "), 1u);
  // Same refusal by label: the warning now names the label, and the id 0 is not looked at.
  EXPECT_FALSE(change(0, "activate"));
  EXPECT_EQ(count_log("No transition matching activate found for current state unconfigured"), 1u);
  EXPECT_EQ(count_log("Unable to start transition"), 1u);  // only for an id
  EXPECT_EQ(remote_state(), State::PRIMARY_STATE_UNCONFIGURED);
  EXPECT_TRUE(node_->calls.empty());
  // A label wins over the id.
  EXPECT_TRUE(change(Transition::TRANSITION_ACTIVATE, "configure"));
  EXPECT_EQ(remote_state(), State::PRIMARY_STATE_INACTIVE);
  // Two events in all, those of the successful configure; the refused requests published none.
  EXPECT_EQ(events(2).size(), 2u);
}

// An exception must count as ERROR: the service answers false, on_error runs with its default
// SUCCESS, and the node is unconfigured again.
TEST_F(LifecycleNodes, ThrowingCallbackIsAnError)
{
  node_->throw_in_configure = true;
  EXPECT_FALSE(change(Transition::TRANSITION_CONFIGURE));
  EXPECT_EQ(remote_state(), State::PRIMARY_STATE_UNCONFIGURED);
  // The empty brackets stand for the unnamed logger these messages go to; 10 is the configuring
  // state, not a transition id.
  EXPECT_EQ(count_log("ERROR [] Caught exception in callback for transition 10"), 1u);
  EXPECT_EQ(count_log("ERROR [] Original error: no such device"), 1u);
  // By its own calls, with what the callback returned.
  node_->throw_in_configure = false;
  node_->answers[State::TRANSITION_STATE_CONFIGURING] = CallbackReturn::FAILURE;
  // Starts as the opposite of the expected value, so the check proves that configure() wrote it.
  CallbackReturn result = CallbackReturn::SUCCESS;
  // Runs the transition on the test thread, without the service.
  EXPECT_EQ(node_->configure(result).id(), State::PRIMARY_STATE_UNCONFIGURED);
  EXPECT_EQ(result, CallbackReturn::FAILURE);
  node_->answers.clear();
  EXPECT_EQ(node_->configure().id(), State::PRIMARY_STATE_INACTIVE);
  EXPECT_EQ(node_->shutdown().label(), "finalized");
  // No transition leaves finalized.
  EXPECT_TRUE(node_->get_available_transitions().empty());
}

// Sends through a plain and a type-adapted publisher in each state and checks which messages
// arrive and how often each publisher warns.
TEST_F(LifecycleNodes, PublisherPublishesOnlyWhileActiveAndWarnsOncePerCycle)
{
  auto publisher = node_->create_publisher<std_msgs::msg::String>("/lc_chatter", 10);
  auto adapted_publisher = node_->create_publisher<
    rclcpp::adapt_type<std::string>::as<std_msgs::msg::String>>("/lc_chatter", 10);
  std::mutex mutex;
  std::vector<std::string> received;
  auto subscription = manager_->create_subscription<std_msgs::msg::String>(
    "/lc_chatter", 10, [&](std_msgs::msg::String::ConstSharedPtr message) {
      std::lock_guard<std::mutex> lock(mutex);
      received.push_back(message->data);
    });
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  // Both publishers have to be matched first, or an active message could be lost for want of a
  // subscriber.
  while ((publisher->get_subscription_count() == 0 ||
    adapted_publisher->get_subscription_count() == 0) &&
    std::chrono::steady_clock::now() < deadline)
  {
    std::this_thread::sleep_for(5ms);
  }
  // Four publishes, two by each publisher, covering the overloads for a reference, a unique_ptr,
  // the custom type and the ROS message.
  auto say = [&](const std::string & text) {
      std_msgs::msg::String message;
      message.data = text;
      publisher->publish(message);
      publisher->publish(std::make_unique<std_msgs::msg::String>(message));
      adapted_publisher->publish(text + " (adapted)");
      adapted_publisher->publish(message);
    };
  const std::string warning =
    "WARN [LifecyclePublisher] Trying to publish message on the topic '/lc_chatter', but the "
    "publisher is not activated";
  say("unconfigured");
  EXPECT_EQ(count_log(warning), 2u);  // once by each publisher
  ASSERT_TRUE(change(Transition::TRANSITION_CONFIGURE));
  ASSERT_TRUE(change(Transition::TRANSITION_ACTIVATE));
  EXPECT_TRUE(publisher->is_activated());
  // The only messages that should arrive: three times "active" and once "active (adapted)".
  say("active");
  ASSERT_TRUE(change(Transition::TRANSITION_DEACTIVATE));
  // Both publishers warn once more, which takes the count from two to four.
  say("inactive");
  EXPECT_EQ(count_log(warning), 4u);  // re-armed by the activation

  // An on_activate that leaves the base class out leaves the publishers off.
  node_->activate_publishers = false;
  ASSERT_TRUE(change(Transition::TRANSITION_ACTIVATE));
  EXPECT_FALSE(publisher->is_activated());
  say("active, but not its publisher");
  EXPECT_EQ(count_log(warning), 4u);  // already said this cycle

  const auto wait_until = std::chrono::steady_clock::now() + 20s;
  for (;; ) {
    {
      // The lock is released before the sleep below, so the subscription can add messages between
      // checks.
      std::lock_guard<std::mutex> lock(mutex);
      if (received.size() >= 4 || std::chrono::steady_clock::now() > wait_until) {
        break;
      }
    }
    std::this_thread::sleep_for(5ms);
  }
  // Leaves time for messages that should have been held back; without it, a surplus one could
  // arrive after the comparison.
  std::this_thread::sleep_for(200ms);
  std::lock_guard<std::mutex> lock(mutex);
  std::sort(received.begin(), received.end());  // two writers: no order between them
  EXPECT_EQ(
    received, (std::vector<std::string>{"active", "active", "active", "active (adapted)"}));
}

// The last constructor argument turns the interface off. Transitions must still work by direct
// call, while the lifecycle services and the event topic stay absent.
TEST_F(LifecycleNodes, WithoutCommunicationInterfaceOffersNoServices)
{
  auto quiet = std::make_shared<rclcpp_lifecycle::LifecycleNode>(
    "lc_quiet", rclcpp::NodeOptions().context(context_), false);
  EXPECT_EQ(quiet->configure().id(), State::PRIMARY_STATE_INACTIVE);
  // Absence cannot be waited for, so discovery gets a fixed time in which the services would have
  // shown up.
  std::this_thread::sleep_for(300ms);
  const auto services = manager_->get_service_names_and_types();
  EXPECT_EQ(services.count("/lc_quiet/get_state"), 0u);
  // Also proves that the manager has discovered the node, which gives the zero counts their
  // meaning.
  EXPECT_EQ(services.count("/lc_quiet/get_parameters"), 1u);  // a node all the same
  EXPECT_EQ(manager_->get_topic_names_and_types().count("/lc_quiet/transition_event"), 0u);
}

}  // namespace
