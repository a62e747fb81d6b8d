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

#include "ros_inspect/commands.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "lifecycle_msgs/srv/change_state.hpp"
#include "lifecycle_msgs/srv/get_available_transitions.hpp"
#include "lifecycle_msgs/srv/get_state.hpp"
#include "rcl_interfaces/srv/list_parameters.hpp"
#include "rclcpp/exceptions/exceptions.hpp"
#include "rclcpp/executors.hpp"
#include "rclcpp/parameter_client.hpp"
#include "rclcpp/utilities.hpp"
#include "ros_inspect/generic_subscription.hpp"
#include "ros_inspect/graph_layouts.hpp"
#include "ros_inspect/message_registry.hpp"
#include "ros_inspect/parameter_text.hpp"
#include "ros_inspect/yaml_printer.hpp"

namespace ros_inspect
{

namespace
{

using Clock = std::chrono::steady_clock;
using rclcpp::node_interfaces::NodeGraphInterface;

// Discovery has settled once the graph has not changed for this long.
constexpr std::chrono::milliseconds kQuietPeriod(500);
// Serves both waiting loops here: wait_for_discovery takes a new snapshot of the graph at this
// pace, and param_list checks its services at it. A quiet period of 500 ms spans at most about 25
// snapshots.
constexpr std::chrono::milliseconds kPollPeriod(20);
// ros2 param gives a node's parameter services this long to be there.
constexpr std::chrono::milliseconds kServiceTimeout(5000);
// A node answers at once unless it is stuck in a callback; this is only how long to hope.
constexpr std::chrono::milliseconds kReplyTimeout(10000);

// Adds no newline, so callers put one in the text. The flush makes output appear at once even when
// stdout is a pipe, which would otherwise hold it in a buffer while topic_echo keeps running.
void print(const std::string & text)
{
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

/// One line on stderr, worded as ros2 words it.
void error(const std::string & text)
{
  // The text goes in as an argument, not as the format, so a '%' in a name or an exception message
  // is printed as it stands.
  std::fprintf(stderr, "%s\n", text.c_str());
}

/// One line on stderr, of this program's own.
void fail(const std::string & text)
{
  error("ros_inspect: " + text);
}

/// Everything of the graph that discovery fills in: nodes, topics and their endpoints.
std::string graph_signature(const NodeGraphInterface & graph)
{
  // Sorted so that a mere change of order does not look like a change of the graph. Duplicates
  // stay in, so a second node with the same name does alter the signature.
  std::vector<std::string> nodes = graph.get_node_names();
  std::sort(nodes.begin(), nodes.end());
  std::string signature;
  for (const auto & node : nodes) {
    signature += node + "\n";
  }
  // With true the names come back undemangled, so the topics that carry services are part of the
  // signature too, not just the plain ROS topics.
  for (const auto & topic : graph.get_topic_names_and_types(true)) {
    signature += topic.first + "\n";
    for (const bool writers : {true, false}) {
      // The name is already the raw one from the middleware, so these lookups are told not to
      // mangle it again; otherwise they would look for a different topic.
      const auto endpoints = writers ?
        graph.get_publishers_info_by_topic(topic.first, true) :
        graph.get_subscriptions_info_by_topic(topic.first, true);
      for (const auto & endpoint : endpoints) {
        // The GID tells apart two endpoints that agree in everything else. Node name and namespace
        // are included so that a change in the reported owner of an endpoint also restarts the
        // quiet period.
        signature += " " + format_gid(endpoint.endpoint_gid()) + " " + endpoint.topic_type() +
          " " + endpoint.node_namespace() + " " + endpoint.node_name() + "\n";
      }
    }
  }
  return signature;
}

/// Waits until the graph has been quiet for a while and `ready` (if any) holds, or until
/// `budget` is spent. False when the context was shut down meanwhile.
bool wait_for_discovery(
  const NodeGraphInterface & graph, std::chrono::milliseconds budget,
  const std::function<bool()> & ready = nullptr)
{
  const auto start = Clock::now();
  // With a budget shorter than the quiet period, say 200 ms, both limits become 200 ms.
  const auto quiet = std::min<std::chrono::milliseconds>(kQuietPeriod, budget);
  auto last_change = start;
  std::string signature = graph_signature(graph);
  while (rclcpp::ok()) {
    const auto now = Clock::now();
    // True does not promise that `ready` holds, since a spent budget ends the wait too; callers
    // must look again. With a budget of 2000 ms and the last change seen at 300 ms, the wait ends
    // near 800 ms if `ready` holds then, and otherwise goes on until it does or until 2000 ms.
    // `ready` is not called before the graph is quiet. Because the test comes before the sleep, a
    // budget of zero returns without sleeping.
    if (now - start >= budget || (now - last_change >= quiet && (!ready || ready()))) {
      return true;
    }
    std::this_thread::sleep_for(kPollPeriod);
    std::string current = graph_signature(graph);
    if (current != signature) {
      signature = std::move(current);
      // The clock is read again because `now` dates from before the sleep and the new snapshot;
      // using it would end the quiet period too early by at least one poll.
      last_change = Clock::now();
    }
  }
  return false;
}

std::string seconds_text(std::chrono::milliseconds duration)
{
  // %g drops trailing zeros: 10000 ms becomes "10" and 2500 ms becomes "2.5".
  char text[32];
  std::snprintf(text, sizeof(text), "%g", static_cast<double>(duration.count()) / 1000.0);
  return text;
}

std::string join(const std::vector<std::string> & items)
{
  std::string out;
  for (const auto & item : items) {
    out += (out.empty() ? "" : ", ") + item;
  }
  return out;
}

/// One name a line, or only how many there are.
void print_names(const std::vector<std::string> & names, bool count_only)
{
  if (count_only) {
    print(std::to_string(names.size()) + "\n");
    return;
  }
  // Collected first and written with one call, so the list is flushed once. An empty list writes
  // nothing, not even a blank line.
  std::string out;
  for (const auto & name : names) {
    out += name + "\n";
  }
  print(out);
}

int node_list(const Command & command, const NodeGraphInterface & graph)
{
  // A false result means that the context was shut down, so the command ends quietly with status
  // 0. The other commands treat an interrupted wait the same way.
  if (!wait_for_discovery(graph, command.spin_time)) {
    return 0;
  }
  const std::vector<std::string> nodes = nodes_to_list(graph.get_node_names(), command.all);
  // Tested on the list about to be printed, so names that nodes_to_list left out cannot cause the
  // warning. The warning goes to stderr and leaves stdout with just the names or their count.
  if (has_duplicates(nodes)) {
    error(
      "WARNING: Be aware that are nodes in the graph that share an exact name, this can have "
      "unintended side effects.");
  }
  print_names(nodes, command.count_only);
  return 0;
}

/// The name and namespace of the node with this fully qualified name, if it is in the graph.
std::optional<std::pair<std::string, std::string>> find_node(
  const NodeGraphInterface & graph, const std::string & fully_qualified_name)
{
  for (const auto & node : graph.get_node_names_and_namespaces()) {
    // The root namespace is "/" by itself, and joining it as it is would give "//talker". Dropping
    // it gives "/talker", while "/robot" and "talker" give "/robot/talker".
    const std::string name =
      (node.second == "/" ? std::string() : node.second) + "/" + node.first;
    if (name == fully_qualified_name) {
      // When several nodes share the full name, the first one reported is returned.
      return node;
    }
  }
  return std::nullopt;
}

int node_info(const Command & command, const NodeGraphInterface & graph)
{
  // rfind with position 0 can match only at the start, so this is a starts-with test: "talker"
  // becomes "/talker", and "/talker" stays.
  const std::string name = command.name.rfind('/', 0) == 0 ? command.name : "/" + command.name;
  // The condition keeps the wait going in a quiet graph that lacks the node, so a node that
  // appears late is still found as long as the budget lasts.
  if (!wait_for_discovery(
      graph, command.spin_time, [&]() {return find_node(graph, name).has_value();}))
  {
    return 0;
  }
  // Looked up again because the wait also returns true when the budget ran out without the node.
  const auto node = find_node(graph, name);
  if (!node) {
    error("Unable to find node '" + name + "'");
    return 1;
  }
  NodeInterfaces interfaces;
  try {
    // The four queries are finished before anything is printed, so a node that leaves halfway
    // produces the error line and no partial report.
    interfaces.subscribers = graph.get_subscriber_names_and_types_by_node(
      node->first, node->second);
    interfaces.publishers = graph.get_publisher_names_and_types_by_node(
      node->first, node->second);
    interfaces.service_servers = graph.get_service_names_and_types_by_node(
      node->first, node->second);
    interfaces.service_clients = graph.get_client_names_and_types_by_node(
      node->first, node->second);
  } catch (const std::runtime_error &) {
    // It left the graph in between.
    error("Unable to find node '" + name + "'");
    return 1;
  }
  print(format_node_info(name, interfaces));
  return 0;
}

// The names are demangled here, unlike in graph_signature, so these are the names users know.
NamesAndTypes topics_to_list(const NodeGraphInterface & graph, bool include_hidden)
{
  NamesAndTypes topics = graph.get_topic_names_and_types();
  for (auto it = topics.begin(); it != topics.end(); ) {
    // erase returns the iterator after the removed entry. Advancing the old iterator after an
    // erase would be invalid, so exactly one of the two steps is taken.
    it = !include_hidden && is_hidden_topic(it->first) ? topics.erase(it) : std::next(it);
  }
  return topics;
}

int topic_list(const Command & command, const NodeGraphInterface & graph)
{
  if (!wait_for_discovery(graph, command.spin_time)) {
    return 0;
  }
  const NamesAndTypes topics = topics_to_list(graph, command.include_hidden);
  // The count is taken after hidden topics were filtered, so it equals the number of topics that
  // the same command would list.
  print(
    command.count_only ? std::to_string(topics.size()) + "\n" :
    format_topic_list(topics, command.show_types));
  return 0;
}

int topic_info(const Command & command, const NodeGraphInterface & graph)
{
  // Looks among the unfiltered topics, so a hidden topic can be asked for by name without a flag.
  const auto known = [&]() {return graph.get_topic_names_and_types().count(command.name) > 0;};
  if (!wait_for_discovery(graph, command.spin_time, known)) {
    return 0;
  }
  // Kept in a local variable because `topic` is an iterator into this very map and is used until
  // the report is printed.
  const NamesAndTypes topics = graph.get_topic_names_and_types();
  const auto topic = topics.find(command.name);
  if (topic == topics.end()) {
    error("Unknown topic '" + command.name + "'");
    return 1;
  }
  print(
    format_topic_info(
      topic->second, graph.get_publishers_info_by_topic(topic->first),
      graph.get_subscriptions_info_by_topic(topic->first), command.verbose));
  return 0;
}

int service_list(const Command & command, const NodeGraphInterface & graph)
{
  if (!wait_for_discovery(graph, command.spin_time)) {
    return 0;
  }
  NamesAndTypes services = graph.get_service_names_and_types();
  for (auto it = services.begin(); it != services.end(); ) {
    // Services are hidden by the same naming rule as topics, and the loop erases in the same way
    // as topics_to_list.
    it = !command.include_hidden && is_hidden_topic(it->first) ? services.erase(it) : std::next(it);
  }
  print(
    command.count_only ? std::to_string(services.size()) + "\n" :
    format_topic_list(services, command.show_types));
  return 0;
}

/// A node as ros2 param orders them: by name, then namespace.
struct GraphNode
{
  std::string name;
  std::string namespace_;
  std::string fully_qualified_name;

  // tie compares field by field, so the namespace matters only between equal names: "/b/alpha"
  // sorts before "/a/beta" because "alpha" comes before "beta". The lists of param_list and
  // lifecycle_nodes_in take their order from here.
  bool operator<(const GraphNode & other) const
  {
    return std::tie(name, namespace_, fully_qualified_name) <
           std::tie(other.name, other.namespace_, other.fully_qualified_name);
  }
};

// Nodes that share a full name stay separate entries, so they are neither merged nor reported
// here.
std::vector<GraphNode> graph_nodes(const NodeGraphInterface & graph, bool include_hidden)
{
  std::vector<GraphNode> nodes;
  for (const auto & node : graph.get_node_names_and_namespaces()) {
    const std::string name =
      (node.second == "/" ? std::string() : node.second) + "/" + node.first;
    if (include_hidden || !is_hidden_node(name)) {
      nodes.push_back(GraphNode{node.first, node.second, name});
    }
  }
  std::sort(nodes.begin(), nodes.end());
  return nodes;
}

/// The node or action a command names, with a leading '/'.
std::string absolute_name(const Command & command)
{
  // An empty name would turn into "/", which is why param_list and lifecycle_get handle a missing
  // name before they come here.
  return command.name.rfind('/', 0) == 0 ? command.name : "/" + command.name;
}

/// What `find` finds of the node a command names, once discovery has found it; ros2's words on
/// stderr and nothing when it is not there.
template<typename FindT>
auto wait_for_found(const Command & command, const NodeGraphInterface & graph, FindT find)
-> decltype(find())
{
  // `find` may run several times during the wait and once more after it, so it must be repeatable
  // and free of side effects. An interrupted wait returns nothing and prints nothing; callers tell
  // that from a missing node by asking rclcpp::ok().
  if (!wait_for_discovery(graph, command.spin_time, [&]() {return find().has_value();})) {
    return std::nullopt;
  }
  auto found = find();
  if (!found) {
    error("Node not found");
  }
  return found;
}

/// The node a `param` command names (hidden ones count only with --include-hidden-nodes).
std::optional<GraphNode> wait_for_node(const Command & command, const NodeGraphInterface & graph)
{
  const std::string name = absolute_name(command);
  return wait_for_found(
    command, graph, [&]() -> std::optional<GraphNode> {
      // The list is a temporary that lives as long as the loop, so the match is returned as a copy
      // and not as a reference into it.
      for (const auto & node : graph_nodes(graph, command.include_hidden)) {
        if (node.fully_qualified_name == name) {
          return node;
        }
      }
      return std::nullopt;
    });
}

/// Spins `node` until `future` is ready. False, having said why unless the program is being
/// stopped, when it is not.
template<typename FutureT>
bool wait_for_reply(
  const std::shared_ptr<rclcpp::Node> & node, const FutureT & future,
  const std::string & service, std::chrono::milliseconds timeout = kReplyTimeout)
{
  // Spinning is what delivers the reply, because the client belongs to `node`. The function
  // attaches the node to an executor for the time of the call, so the node must not be attached to
  // another one already.
  const auto code = rclcpp::spin_until_future_complete(node, future, timeout);
  // The remaining outcome, INTERRUPTED, stays silent: the user stopped the program, and callers
  // turn that into status 0 through rclcpp::ok().
  if (code == rclcpp::FutureReturnCode::TIMEOUT) {
    fail("no reply from '" + service + "' within " + seconds_text(timeout) + " s");
  }
  return code == rclcpp::FutureReturnCode::SUCCESS;
}

/// A client of the node's parameter services, once they are there; nullptr, having said so
/// as ros2 does, when they do not come within its time.
std::shared_ptr<rclcpp::AsyncParametersClient> parameters_client(
  const std::shared_ptr<rclcpp::Node> & node, const GraphNode & target)
{
  auto client =
    std::make_shared<rclcpp::AsyncParametersClient>(node, target.fully_qualified_name);
  // The wait also fails when the context is shut down, so rclcpp::ok() decides whether this was a
  // real timeout that deserves a message.
  if (!client->wait_for_service(kServiceTimeout)) {
    if (rclcpp::ok()) {
      error("Wait for service timed out");
    }
    return nullptr;
  }
  return client;
}

int param_get(const Command & command, const std::shared_ptr<rclcpp::Node> & node)
{
  const auto target = wait_for_node(command, *node->get_node_graph_interface());
  if (!target) {
    // Nothing found means either that the error has been printed, hence 1, or that the program is
    // being stopped, hence 0. The same expression after the later steps, and in the commands
    // below, separates these two cases.
    return rclcpp::ok() ? 1 : 0;
  }
  const auto client = parameters_client(node, *target);
  if (!client) {
    return rclcpp::ok() ? 1 : 0;
  }
  const auto future = client->get_parameters({command.parameter_name});
  // The service name passed here serves only the timeout message; the client has its own
  // connection to the service.
  if (!wait_for_reply(node, future, target->fully_qualified_name + "/get_parameters")) {
    return rclcpp::ok() ? 1 : 0;
  }
  // Does not block, because wait_for_reply returned true only once the future was ready.
  const std::vector<rclcpp::Parameter> values = future.get();
  // The node answers nothing for a name it has not declared.
  if (values.empty()) {
    error("Parameter not set");
    return 1;
  }
  print(format_parameter_value(values[0].get_value_message(), command.hide_type) + "\n");
  return 0;
}

int param_set(const Command & command, const std::shared_ptr<rclcpp::Node> & node)
{
  const auto target = wait_for_node(command, *node->get_node_graph_interface());
  if (!target) {
    return rclcpp::ok() ? 1 : 0;
  }
  const auto client = parameters_client(node, *target);
  if (!client) {
    return rclcpp::ok() ? 1 : 0;
  }
  // One parameter is sent, so one result is expected back; the size check below enforces that
  // before front() is used, which needs a non-empty list.
  const auto future =
    client->set_parameters({rclcpp::Parameter(command.parameter_name, command.value)});
  const std::string service = target->fully_qualified_name + "/set_parameters";
  if (!wait_for_reply(node, future, service)) {
    return rclcpp::ok() ? 1 : 0;
  }
  const auto results = future.get();
  if (results.size() != 1) {
    fail(
      "'" + service + "' answered with " + std::to_string(results.size()) +
      " results for one parameter");
    return 1;
  }
  const auto & result = results.front();
  // Carries its own separator, so a reason "read-only" gives "Setting parameter failed:
  // read-only", and an empty one leaves no stray colon.
  const std::string reason = result.reason.empty() ? "" : ": " + result.reason;
  // A refusal is an answer, not a failure of the command: ros2 exits with 0 for it too.
  if (result.successful) {
    print("Set parameter successful" + reason + "\n");
  } else {
    error("Setting parameter failed" + reason);
  }
  return 0;
}

int param_list(const Command & command, const std::shared_ptr<rclcpp::Node> & node)
{
  const NodeGraphInterface & graph = *node->get_node_graph_interface();
  // Holds the one named node, or without a name every node that the hidden filter lets through.
  // The rest of the function handles both cases alike and differs only in its wording.
  std::vector<GraphNode> nodes;
  if (!command.name.empty()) {
    const auto target = wait_for_node(command, graph);
    if (!target) {
      return rclcpp::ok() ? 1 : 0;
    }
    nodes.push_back(*target);
  } else {
    if (!wait_for_discovery(graph, command.spin_time)) {
      return 0;
    }
    nodes = graph_nodes(graph, command.include_hidden);
  }
  // Only nodes that offer the service are asked, as ros2 asks them.
  const NamesAndTypes services = graph.get_service_names_and_types();
  using rcl_interfaces::srv::ListParameters;
  // Keeps a node together with its client. The client must stay alive until the reply has come,
  // and the copies in `pending` share ownership of it for that long.
  struct Asked
  {
    GraphNode node;
    rclcpp::Client<ListParameters>::SharedPtr client;
  };
  std::vector<Asked> asked;
  for (const auto & target : nodes) {
    const std::string service = target.fully_qualified_name + "/list_parameters";
    // The service name has to pass the hidden test as well as the node name, unless hidden ones
    // were asked for. Nodes without the service are skipped without a message.
    if (services.count(service) && (command.include_hidden || !is_hidden_topic(service))) {
      asked.push_back(
        {target, node->create_client<ListParameters>(service, rmw_qos_profile_parameters)});
    }
  }

  // One deadline for all the services together: ten nodes whose service does not respond cost 5 s
  // in total, not 50 s. With nobody to ask, all_of is true for the empty list and the loop below
  // ends at once.
  const auto deadline = Clock::now() + kServiceTimeout;
  const auto all_ready = [&]() {
      return std::all_of(
        asked.begin(), asked.end(), [](const Asked & a) {return a.client->service_is_ready();});
    };
  while (!all_ready() && Clock::now() < deadline && rclcpp::ok()) {
    std::this_thread::sleep_for(kPollPeriod);
  }
  // Becomes 1 as soon as one node fails and stays so, while the other nodes are still asked and
  // printed.
  int status = 0;
  std::vector<std::pair<Asked, rclcpp::Client<ListParameters>::SharedFuture>> pending;
  // All requests go out before any reply is awaited, so the nodes can work on them at the same
  // time.
  for (const auto & a : asked) {
    // Checked for each node because the loop above may have ended at the deadline with just some
    // of the services ready.
    if (!a.client->service_is_ready()) {
      if (!rclcpp::ok()) {
        return 0;
      }
      error(
        command.name.empty() ?
        "Exception while calling service of node '" + a.node.fully_qualified_name +
        "': Wait for service timed out" :
        "Wait for service timed out");
      status = 1;
      continue;
    }
    // share() makes the future copyable and lets its result be read by reference, both of which
    // the loop below relies on.
    pending.emplace_back(
      a, a.client->async_send_request(std::make_shared<ListParameters::Request>()).share());
  }
  // Replies are printed in the sorted order of the nodes, not in order of arrival. Spinning for
  // one reply can also receive the others, so later waits may end at once. The reply timeout
  // starts anew for each entry.
  for (const auto & entry : pending) {
    const std::string service = entry.first.node.fully_qualified_name + "/list_parameters";
    if (!wait_for_reply(node, entry.second, service)) {
      if (!rclcpp::ok()) {
        return 0;
      }
      status = 1;
      continue;
    }
    // The reference stays valid because the shared future in `pending` keeps the response alive.
    const auto & names = entry.second.get()->result.names;
    if (names.empty()) {
      continue;
    }
    // The node's name is printed as a heading only when no node was named; a node without
    // parameters gets no heading, as it was skipped above.
    print(
      (command.name.empty() ? entry.first.node.fully_qualified_name + ":\n" : "") +
      format_parameter_names(names));
  }
  return status;
}

/// As ros2 does: what every publisher offers, and where they differ what reaches them all.
rclcpp::QoS echo_qos(const std::vector<rclcpp::TopicEndpointInfo> & publishers)
{
  // These count publishers, adding 1 for each comparison that is true, so "some" and "all" can be
  // told apart below.
  size_t best_effort = 0;
  size_t transient_local = 0;
  for (const auto & publisher : publishers) {
    const rclcpp::QoS & offered = publisher.qos_profile();
    best_effort += offered.reliability() == rclcpp::ReliabilityPolicy::BestEffort;
    transient_local += offered.durability() == rclcpp::DurabilityPolicy::TransientLocal;
  }
  rclcpp::QoS qos(rclcpp::KeepLast(10));
  // One BEST_EFFORT publisher is enough, because a RELIABLE subscription would not match it, while
  // a BEST_EFFORT one matches both kinds. With two RELIABLE and one BEST_EFFORT, the count is 1 of
  // 3: BEST_EFFORT is chosen and the warning printed.
  if (best_effort > 0) {
    qos.best_effort();
    if (best_effort < publishers.size()) {
      error(
        "WARNING: some publishers offer RELIABLE, others BEST_EFFORT: subscribing BEST_EFFORT, "
        "which receives from them all");
    }
  }
  // Here all must agree, because a TRANSIENT_LOCAL subscription does not match a VOLATILE
  // publisher. For an empty list 0 == 0 would hold too; topic_echo returns before the call when
  // there are no publishers.
  if (transient_local == publishers.size()) {
    qos.transient_local();
  } else if (transient_local > 0) {
    error(
      "WARNING: some publishers offer TRANSIENT_LOCAL, others VOLATILE: subscribing VOLATILE, "
      "which receives from them all");
  }
  return qos;
}

int topic_echo(const Command & command, const std::shared_ptr<rclcpp::Node> & node)
{
  const NodeGraphInterface & graph = *node->get_node_graph_interface();
  std::string topic;
  try {
    // The graph is queried by full names, so a relative name is expanded with the node's namespace
    // and remappings first. An invalid name ends the command before any waiting.
    topic = node->get_node_base_interface()->resolve_topic_name(command.name);
  } catch (const rclcpp::exceptions::NameValidationError & e) {
    fail("invalid topic name '" + command.name + "': " + e.error_msg);
    return 1;
  }
  // Waits for a publisher and not merely for the topic, since type and QoS are both taken from the
  // publishers. A topic with nothing but subscribers does not count.
  const auto published = [&]() {return !graph.get_publishers_info_by_topic(topic).empty();};
  if (!wait_for_discovery(graph, command.spin_time, published)) {
    return 0;
  }
  const auto publishers = graph.get_publishers_info_by_topic(topic);
  if (publishers.empty()) {
    fail(
      "no publisher on topic '" + topic + "' within " + seconds_text(command.spin_time) +
      " s, so its type is not known");
    return 1;
  }
  // A set, so three publishers of one type leave a single entry, and more than one entry means a
  // real disagreement.
  std::set<std::string> types;
  for (const auto & publisher : publishers) {
    types.insert(publisher.topic_type());
  }
  if (types.size() > 1) {
    fail(
      "the publishers on topic '" + topic + "' disagree on its type: " +
      join(std::vector<std::string>(types.begin(), types.end())));
    return 1;
  }
  // Exactly one type is left: no publishers and several types have both returned already.
  const std::string type = *types.begin();
  const rosidl_message_type_support_t * type_support = find_message_type(type);
  if (type_support == nullptr) {
    fail(
      "topic '" + topic + "' carries " + type + ", for which this build has no interface "
      "definition (it has " + join(known_message_types()) + ")");
    return 1;
  }
  const auto & members = introspection_members(type_support);
  // Stays empty without --field, and the callback then prints the whole message. The path is
  // checked against the type here, so a bad one is reported before anything is subscribed.
  std::optional<FieldPath> field;
  if (!command.field.empty()) {
    try {
      field.emplace(members, command.field);
    } catch (const std::invalid_argument & e) {
      fail(std::string("invalid --field: ") + e.what());
      return 1;
    }
  }

  // Declared before the subscription because the callback captures it by reference to stop the
  // spinning. `printed`, `field` and `members` are captured the same way and must also outlive the
  // spin.
  rclcpp::executors::SingleThreadedExecutor executor;
  size_t printed = 0;
  auto subscription = std::make_shared<GenericSubscription>(
    node->get_node_base_interface().get(), command.name, type_support, echo_qos(publishers),
    [&](const void * message) {
      // Zero means no limit. Otherwise this drops a message that is still handed over after the
      // limit was reached, so no more than the requested number is printed.
      if (command.max_messages != 0 && printed >= command.max_messages) {
        return;
      }
      print((field ? field->to_yaml(message) : message_to_yaml(members, message)) + "---\n");
      // Counts after printing: with a limit of 2, the second message makes the count 2 and cancels
      // the executor. `printed` is at least 1 here, so a limit of 0 does not match it.
      if (++printed == command.max_messages) {
        executor.cancel();
      }
    });
  // The null group places the subscription in the node's default callback group, which the
  // executor serves once the node is added.
  node->get_node_base_interface()->add_subscription(subscription, nullptr);
  executor.add_node(node);
  // Blocks until the callback cancels the executor or the context is shut down; both ways of
  // ending give status 0.
  executor.spin();
  return 0;
}

// ---- ros2 action ----------------------------------------------------------------------------

/// Each action of the graph, by name, with its type: found, as rcl_action finds them, by a
/// feedback topic "<action>/_action/feedback" of a type "<type>_FeedbackMessage".
std::vector<std::pair<std::string, std::string>> actions_in(const NodeGraphInterface & graph)
{
  const std::string topic_suffix = "/_action/feedback";
  const std::string type_suffix = "_FeedbackMessage";
  // The text must be longer than the suffix, so the name or type left after cutting is never
  // empty.
  auto ends_with = [](const std::string & text, const std::string & suffix) {
      return text.size() > suffix.size() &&
             text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
  std::vector<std::pair<std::string, std::string>> actions;
  for (const auto & topic : graph.get_topic_names_and_types()) {
    if (!ends_with(topic.first, topic_suffix)) {
      continue;
    }
    for (const auto & type : topic.second) {
      if (ends_with(type, type_suffix)) {
        // "/fibonacci/_action/feedback" of type
        // "example_interfaces/action/Fibonacci_FeedbackMessage" yields "/fibonacci" and
        // "example_interfaces/action/Fibonacci". A topic seen with two matching types yields two
        // entries.
        actions.emplace_back(
          topic.first.substr(0, topic.first.size() - topic_suffix.size()),
          type.substr(0, type.size() - type_suffix.size()));
      }
    }
  }
  std::sort(actions.begin(), actions.end());
  return actions;
}

int action_list(const Command & command, const NodeGraphInterface & graph)
{
  if (!wait_for_discovery(graph, command.spin_time)) {
    return 0;
  }
  const auto actions = actions_in(graph);
  if (command.count_only) {
    print(std::to_string(actions.size()) + "\n");
    return 0;
  }
  std::string out;
  for (const auto & action : actions) {
    out += action.first + (command.show_types ? " [" + action.second + "]" : "") + "\n";
  }
  print(out);
  return 0;
}

int action_info(const Command & command, const NodeGraphInterface & graph)
{
  // Waits without a condition and does not fail for an unknown action: with no endpoints on its
  // feedback topic, the report shows zero clients and zero servers and the status is 0.
  if (!wait_for_discovery(graph, command.spin_time)) {
    return 0;
  }
  const std::string name = absolute_name(command);
  const std::string feedback = name + "/_action/feedback";
  std::string type;
  // Runs to the end without a break, so of several types under one name the last in sorted order
  // is shown.
  for (const auto & action : actions_in(graph)) {
    if (action.first == name) {
      type = action.second;
    }
  }
  // A server publishes the feedback, a client subscribes to it.
  auto nodes_of = [&](const std::vector<rclcpp::TopicEndpointInfo> & endpoints) {
      // A set, so a node with several endpoints on the topic is listed and counted once, and the
      // names come out sorted.
      std::set<std::string> nodes;
      for (const auto & endpoint : endpoints) {
        const std::string & ns = endpoint.node_namespace();
        nodes.insert((ns == "/" ? std::string() : ns) + "/" + endpoint.node_name());
      }
      return nodes;
    };
  const auto clients = nodes_of(graph.get_subscriptions_info_by_topic(feedback));
  const auto servers = nodes_of(graph.get_publishers_info_by_topic(feedback));
  // The line with the count is printed in either mode; --count-only merely leaves out the nodes
  // below it and the action's name above.
  auto section = [&](const char * title, const std::set<std::string> & nodes) {
      std::string out = std::string(title) + ": " + std::to_string(nodes.size()) + "\n";
      if (!command.count_only) {
        for (const auto & node : nodes) {
          out += "    " + node + (command.show_types ? " [" + type + "]" : "") + "\n";
        }
      }
      return out;
    };
  print(
    (command.count_only ? "" : "Action: " + name + "\n") + section("Action clients", clients) +
    section("Action servers", servers));
  return 0;
}

// ---- ros2 lifecycle -------------------------------------------------------------------------

/// The lifecycle nodes, sorted: those offering "<node>/get_state" of lifecycle_msgs' type.
std::vector<std::string> lifecycle_nodes_in(const NodeGraphInterface & graph, bool include_hidden)
{
  // One snapshot is taken and used for every node, which saves a graph query per node.
  const auto services = graph.get_service_names_and_types();
  std::vector<std::string> nodes;
  for (const auto & node : graph_nodes(graph, include_hidden)) {
    const auto found = services.find(node.fully_qualified_name + "/get_state");
    // The name alone does not suffice, since any node may offer a service that ends in
    // "/get_state"; the type must match as well.
    if (found != services.end() &&
      std::find(found->second.begin(), found->second.end(), "lifecycle_msgs/srv/GetState") !=
      found->second.end())
    {
      nodes.push_back(node.fully_qualified_name);
    }
  }
  return nodes;
}

/// The lifecycle node a command names; a node that is not one is not found.
std::optional<std::string> wait_for_lifecycle_node(
  const Command & command, const NodeGraphInterface & graph)
{
  const std::string name = absolute_name(command);
  // Goes through the filtered lifecycle list, so an ordinary node with this name, or a hidden one
  // without the flag, also ends in "Node not found".
  return wait_for_found(
    command, graph, [&]() -> std::optional<std::string> {
      for (const auto & node : lifecycle_nodes_in(graph, command.include_hidden)) {
        if (node == name) {
          return node;
        }
      }
      return std::nullopt;
    });
}

/// Calls one of a lifecycle node's services; nullptr, having said why, when it does not answer.
template<typename ServiceT>
typename ServiceT::Response::SharedPtr call_lifecycle_service(
  const std::shared_ptr<rclcpp::Node> & node, const std::string & target,
  const std::string & service, typename ServiceT::Request::SharedPtr request)
{
  const std::string name = target + "/" + service;
  // The client lives until this function returns, which is after the reply has come or the wait
  // was given up.
  auto client = node->create_client<ServiceT>(name);
  if (!client->wait_for_service(kServiceTimeout)) {
    if (rclcpp::ok()) {
      error("Wait for service timed out");
    }
    return nullptr;
  }
  auto future = client->async_send_request(request).share();
  // A null result can also mean that the program is being stopped, in which case nothing was
  // printed; callers check rclcpp::ok() to choose the status.
  if (!wait_for_reply(node, future, name)) {
    return nullptr;
  }
  // The returned pointer shares ownership of the response, so it stays valid after the client and
  // the future are gone.
  return future.get();
}

std::string state_text(const lifecycle_msgs::msg::State & state)
{
  // Gives for example "inactive [2]".
  return state.label + " [" + std::to_string(state.id) + "]";
}

int lifecycle_nodes(const Command & command, const NodeGraphInterface & graph)
{
  if (!wait_for_discovery(graph, command.spin_time)) {
    return 0;
  }
  // Either flag brings in the hidden nodes.
  const auto nodes = lifecycle_nodes_in(graph, command.all || command.include_hidden);
  print_names(nodes, command.count_only);
  return 0;
}

int lifecycle_get(const Command & command, const std::shared_ptr<rclcpp::Node> & node)
{
  using GetState = lifecycle_msgs::srv::GetState;
  const NodeGraphInterface & graph = *node->get_node_graph_interface();
  std::vector<std::string> targets;
  if (command.name.empty()) {
    if (!wait_for_discovery(graph, command.spin_time)) {
      return 0;
    }
    targets = lifecycle_nodes_in(graph, command.include_hidden);
  } else {
    const auto target = wait_for_lifecycle_node(command, graph);
    if (!target) {
      return rclcpp::ok() ? 1 : 0;
    }
    targets.push_back(*target);
  }
  for (const auto & target : targets) {
    // The nodes are asked one after another, unlike in param_list, and the first that does not
    // answer ends the command. States printed up to then remain on stdout.
    const auto reply = call_lifecycle_service<GetState>(
      node, target, "get_state", std::make_shared<GetState::Request>());
    if (!reply) {
      return rclcpp::ok() ? 1 : 0;
    }
    print((command.name.empty() ? target + ": " : "") + state_text(reply->current_state) + "\n");
  }
  return 0;
}

int lifecycle_list(const Command & command, const std::shared_ptr<rclcpp::Node> & node)
{
  using GetAvailableTransitions = lifecycle_msgs::srv::GetAvailableTransitions;
  const auto target = wait_for_lifecycle_node(command, *node->get_node_graph_interface());
  if (!target) {
    return rclcpp::ok() ? 1 : 0;
  }
  // Both services have the same type, so only the name differs: one reports the whole transition
  // graph, the other the transitions possible from the current state.
  const auto reply = call_lifecycle_service<GetAvailableTransitions>(
    node, *target, command.all ? "get_transition_graph" : "get_available_transitions",
    std::make_shared<GetAvailableTransitions::Request>());
  if (!reply) {
    return rclcpp::ok() ? 1 : 0;
  }
  std::string out;
  for (const auto & description : reply->available_transitions) {
    // One entry reads "- configure [1]", followed by indented lines such as "Start: unconfigured"
    // and "Goal: inactive".
    out += "- " + description.transition.label + " [" +
      std::to_string(description.transition.id) + "]\n\tStart: " +
      description.start_state.label + "\n\tGoal: " + description.goal_state.label + "\n";
  }
  print(out);
  return 0;
}

int lifecycle_set(const Command & command, const std::shared_ptr<rclcpp::Node> & node)
{
  using ChangeState = lifecycle_msgs::srv::ChangeState;
  using GetAvailableTransitions = lifecycle_msgs::srv::GetAvailableTransitions;
  const auto target = wait_for_lifecycle_node(command, *node->get_node_graph_interface());
  if (!target) {
    return rclcpp::ok() ? 1 : 0;
  }
  // The list of possible transitions is fetched first because the request is sent with the node's
  // own transition entry, and the user may have given either its label or its id.
  const auto available = call_lifecycle_service<GetAvailableTransitions>(
    node, *target, "get_available_transitions",
    std::make_shared<GetAvailableTransitions::Request>());
  if (!available) {
    return rclcpp::ok() ? 1 : 0;
  }
  // Checked here, as ros2 does: by label first, then by the id as written.
  const lifecycle_msgs::msg::Transition * chosen = nullptr;
  // `parameter_name` holds the requested transition here. `chosen` points into the response, so
  // `available` must live until the transition is copied into the request.
  for (const auto & description : available->available_transitions) {
    if (description.transition.label == command.parameter_name) {
      chosen = &description.transition;
      break;
    }
  }
  // A pass of its own, so that a matching label anywhere in the list wins over a matching id. Ids
  // are compared as text: "1" matches id 1, but "01" does not.
  for (const auto & description : available->available_transitions) {
    if (chosen == nullptr &&
      std::to_string(description.transition.id) == command.parameter_name)
    {
      chosen = &description.transition;
    }
  }
  if (chosen == nullptr) {
    std::string text = "Unknown transition requested, available ones are:";
    for (const auto & description : available->available_transitions) {
      text += "\n- " + description.transition.label + " [" +
        std::to_string(description.transition.id) + "]";
    }
    error(text);
    return 1;
  }
  auto request = std::make_shared<ChangeState::Request>();
  request->transition = *chosen;
  // The node may have changed state since the list was fetched, so a transition found there can
  // still be refused; that shows in `success`.
  const auto reply = call_lifecycle_service<ChangeState>(node, *target, "change_state", request);
  if (!reply) {
    return rclcpp::ok() ? 1 : 0;
  }
  // A refusal is reported on stderr but still ends with 0, as in param_set. Status 1 is kept for a
  // missing node, an unknown transition or a missing reply.
  if (reply->success) {
    print("Transitioning successful\n");
  } else {
    error("Transitioning failed");
  }
  return 0;
}

}  // namespace

// Returns the exit status of the chosen command. Commands that just read the graph receive the
// graph interface; those that call services or subscribe need the node itself, since it must be
// spun. `graph` refers to an object that the node owns, so the caller's pointer has to stay valid
// during the call.
int run_command(const Command & command, const std::shared_ptr<rclcpp::Node> & node)
{
  const NodeGraphInterface & graph = *node->get_node_graph_interface();
  // There is no default label, so a compiler that warns about switches over enumerations can point
  // out a verb without a case.
  switch (command.verb) {
    case Command::Verb::kNodeList:
      return node_list(command, graph);
    case Command::Verb::kNodeInfo:
      return node_info(command, graph);
    case Command::Verb::kTopicList:
      return topic_list(command, graph);
    case Command::Verb::kTopicInfo:
      return topic_info(command, graph);
    case Command::Verb::kTopicEcho:
      return topic_echo(command, node);
    case Command::Verb::kServiceList:
      return service_list(command, graph);
    case Command::Verb::kParamList:
      return param_list(command, node);
    case Command::Verb::kParamGet:
      return param_get(command, node);
    case Command::Verb::kParamSet:
      return param_set(command, node);
    case Command::Verb::kActionList:
      return action_list(command, graph);
    case Command::Verb::kActionInfo:
      return action_info(command, graph);
    case Command::Verb::kLifecycleNodes:
      return lifecycle_nodes(command, graph);
    case Command::Verb::kLifecycleGet:
      return lifecycle_get(command, node);
    case Command::Verb::kLifecycleSet:
      return lifecycle_set(command, node);
    case Command::Verb::kLifecycleList:
      return lifecycle_list(command, node);
    // Does nothing here and ends with status 0.
    case Command::Verb::kHelp:
      break;
  }
  return 0;
}

}  // namespace ros_inspect
