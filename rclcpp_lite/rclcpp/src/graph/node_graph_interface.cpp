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

#include "rclcpp/node_interfaces/node_graph_interface.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "dds/graph_cache.hpp"
#include "dds/participant.hpp"
#include "arguments/names.hpp"

namespace rclcpp
{
namespace node_interfaces
{

namespace
{

/// "pkg::msg::dds_::Type" as "pkg/msg/Type".
std::string join_namespaces(std::string type)
{
  // "geometry_msgs::msg::dds_::Twist" first loses the six characters of "dds_::", which leaves one
  // "::" before the type name, and then becomes "geometry_msgs/msg/Twist". Erasing after the
  // replacement would not work, as "dds_::" would no longer be there to find.
  const size_t dds = type.find("dds_::");
  if (dds != std::string::npos) {
    type.erase(dds, 6);
  }
  for (size_t at = type.find("::"); at != std::string::npos; at = type.find("::", at + 1)) {
    type.replace(at, 2, "/");
  }
  return type;
}

/// "geometry_msgs::msg::dds_::Twist_" as ROS names it: "geometry_msgs/msg/Twist".
std::string demangle_type(std::string type)
{
  // Drops one trailing underscore at most; the empty test is needed because back() on an empty
  // string is undefined.
  if (!type.empty() && type.back() == '_') {
    type.pop_back();
  }
  return join_namespaces(type);
}

/// The ROS topic of a DDS topic, or "" for what is not a ROS topic (services, discovery, bare
/// DDS applications).
std::string ros_topic_name(const std::string & dds_topic_name)
{
  // Cuts two characters, not three, so that the prefix's slash stays as the leading one:
  // "rt/chatter" gives "/chatter". rfind with position 0 looks at the start of the name only.
  return dds_topic_name.rfind("rt/", 0) == 0 ? dds_topic_name.substr(2) : std::string();
}

// The size test comes first because the subtraction is unsigned and would wrap around for a text
// shorter than the suffix.
bool ends_with(const std::string & text, const std::string & suffix)
{
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

/// "/a/b" for "<prefix>a/b<suffix>", "" for a topic without both.
std::string strip_affixes(
  const std::string & dds_topic_name, const std::string & prefix, const std::string & suffix)
{
  // With `<=`, a topic with nothing between the affixes is refused too: "rq/Request" has 10
  // characters, exactly 3 + 7. It also keeps the length below from wrapping. For "rq/a/bRequest",
  // 13 characters, the result is the 13 - 3 - 7 + 1 = 4 characters from position 2, "/a/b".
  if (dds_topic_name.size() <= prefix.size() + suffix.size() ||
    dds_topic_name.rfind(prefix, 0) != 0 || !ends_with(dds_topic_name, suffix))
  {
    return std::string();
  }
  // The prefix's slash is the name's leading one.
  return dds_topic_name.substr(
    prefix.size() - 1, dds_topic_name.size() - prefix.size() - suffix.size() + 1);
}

/// The ROS service of a DDS request topic ("rq/a/bRequest" is "/a/b"), or of a reply topic
/// too ("rr/a/bReply") unless `requests_only`; "" for every other topic.
std::string ros_service_name(const std::string & dds_topic_name, bool requests_only)
{
  // The reply form is tried only when the request form did not match and the caller accepts it.
  const std::string request = strip_affixes(dds_topic_name, "rq/", "Request");
  return request.empty() && !requests_only ? strip_affixes(dds_topic_name, "rr/", "Reply") :
         request;
}

/// "rcl_interfaces::srv::dds_::GetParameters_Request_" (or "_Response_") as ROS names the
/// service type: "rcl_interfaces/srv/GetParameters".
std::string demangle_service_type(const std::string & type)
{
  // The suffix takes the trailing underscore with it, so the rest goes straight to
  // join_namespaces. A type with neither suffix, or made of a suffix alone, is treated as a plain
  // type.
  for (const std::string suffix : {"_Request_", "_Response_"}) {
    if (type.size() > suffix.size() && ends_with(type, suffix)) {
      return join_namespaces(type.substr(0, type.size() - suffix.size()));
    }
  }
  return demangle_type(type);
}

using NamesAndTypes = std::map<std::string, std::set<std::string>>;

// The sets have already merged duplicates, so each name's types come out sorted and once each.
std::map<std::string, std::vector<std::string>> to_vectors(const NamesAndTypes & names)
{
  std::map<std::string, std::vector<std::string>> result;
  for (const auto & entry : names) {
    result[entry.first].assign(entry.second.begin(), entry.second.end());
  }
  return result;
}

// With `no_demangle`, every endpoint is listed under its raw DDS names, service topics included.
// Otherwise only ROS topics are kept; the empty test stops operator[] from creating an entry with
// an empty name.
void add_name_and_type(
  NamesAndTypes & names, const detail::GraphEndpoint & endpoint, bool no_demangle)
{
  if (no_demangle) {
    names[endpoint.dds_topic_name].insert(endpoint.dds_type_name);
    return;
  }
  const std::string topic = ros_topic_name(endpoint.dds_topic_name);
  if (!topic.empty()) {
    names[topic].insert(demangle_type(endpoint.dds_type_name));
  }
}

}  // namespace

// Only the pointer is kept: the queries below reach the graph and the node's names through it, so
// the node base has to stay valid while they are used.
NodeGraphInterface::NodeGraphInterface(NodeBaseInterface * node_base)
: node_base_(node_base)
{}

// Publishers and subscriptions both count, so a topic with only one side is still listed.
// Endpoints that share a topic and type end up as one entry.
std::map<std::string, std::vector<std::string>> NodeGraphInterface::get_topic_names_and_types(
  bool no_demangle) const
{
  NamesAndTypes names;
  for (const auto & endpoint : node_base_->get_participant()->graph().endpoints) {
    add_name_and_type(names, endpoint, no_demangle);
  }
  return to_vectors(names);
}

// The root namespace is itself a slash, so it is not joined with another: "talker" in "/" is
// "/talker", and in "/ns" it is "/ns/talker".
std::vector<std::string> NodeGraphInterface::get_node_names() const
{
  std::vector<std::string> names;
  for (const auto & node : get_node_names_and_namespaces()) {
    names.push_back(node.second == "/" ? "/" + node.first : node.second + "/" + node.first);
  }
  return names;
}

// Each pair holds the name first and the namespace second, the order get_node_names reads them in.
// Nodes that share both are listed once each, not merged.
std::vector<std::pair<std::string, std::string>>
NodeGraphInterface::get_node_names_and_namespaces() const
{
  std::vector<std::pair<std::string, std::string>> nodes;
  for (const auto & node : node_base_->get_participant()->graph().nodes) {
    nodes.emplace_back(node.name, node.node_namespace);
  }
  return nodes;
}

std::map<std::string, std::vector<std::string>>
NodeGraphInterface::get_publisher_names_and_types_by_node(
  const std::string & node_name, const std::string & namespace_, bool no_demangle) const
{
  return names_and_types_by_node(node_name, namespace_, no_demangle, true);
}

std::map<std::string, std::vector<std::string>>
NodeGraphInterface::get_subscriber_names_and_types_by_node(
  const std::string & node_name, const std::string & namespace_, bool no_demangle) const
{
  return names_and_types_by_node(node_name, namespace_, no_demangle, false);
}

// `writers` selects publishers when true and subscriptions when false. A node the graph does not
// hold is an error, whereas a known node without matching endpoints gives an empty map.
std::map<std::string, std::vector<std::string>> NodeGraphInterface::names_and_types_by_node(
  const std::string & node_name, const std::string & namespace_, bool no_demangle,
  bool writers) const
{
  // One snapshot serves both the check and the collecting, so the node cannot disappear between
  // the two.
  const detail::GraphSnapshot graph = node_base_->get_participant()->graph();
  bool known = false;
  for (const auto & node : graph.nodes) {
    known = known || (node.name == node_name && node.node_namespace == namespace_);
  }
  if (!known) {
    throw std::runtime_error(
            "failed to get " + std::string(writers ? "publisher" : "subscriber") +
            " names and types by node: node '" + node_name + "' in namespace '" + namespace_ +
            "' is not in the graph");
  }
  NamesAndTypes names;
  for (const auto & endpoint : graph.endpoints) {
    // Name and namespace must match exactly, with no normalising; the namespace has to be written
    // as the graph holds it.
    if (endpoint.is_writer == writers && endpoint.node_name == node_name &&
      endpoint.node_namespace == namespace_)
    {
      add_name_and_type(names, endpoint, no_demangle);
    }
  }
  return to_vectors(names);
}

// Accepts request and reply topics from readers and writers alike, so a service that has only a
// client shows up as well. Both topics map to the same service name and type, which the set
// merges.
std::map<std::string, std::vector<std::string>>
NodeGraphInterface::get_service_names_and_types() const
{
  NamesAndTypes names;
  for (const auto & endpoint : node_base_->get_participant()->graph().endpoints) {
    const std::string service = ros_service_name(endpoint.dds_topic_name, false);
    if (!service.empty()) {
      names[service].insert(demangle_service_type(endpoint.dds_type_name));
    }
  }
  return to_vectors(names);
}

std::map<std::string, std::vector<std::string>>
NodeGraphInterface::get_service_names_and_types_by_node(
  const std::string & node_name, const std::string & namespace_) const
{
  return services_by_node(node_name, namespace_, true);
}

std::map<std::string, std::vector<std::string>>
NodeGraphInterface::get_client_names_and_types_by_node(
  const std::string & node_name, const std::string & namespace_) const
{
  return services_by_node(node_name, namespace_, false);
}

// Serves servers and clients, told apart by which end of the request topic the node holds. Throws
// for a malformed namespace or an unknown node; a known node without services gives an empty map.
std::map<std::string, std::vector<std::string>> NodeGraphInterface::services_by_node(
  const std::string & node_name, const std::string & namespace_, bool servers) const
{
  const std::string failed =
    std::string("failed to get ") + (servers ? "service" : "client") +
    " names and types by node: ";
  // Tested ahead of the leading slash so that an empty namespace gets its own message.
  if (namespace_.empty()) {
    throw std::runtime_error(failed + "namespace must not be empty");
  }
  if (namespace_[0] != '/') {
    throw std::runtime_error(failed + "namespace must be absolute, it must lead with a '/'");
  }
  // The lookup of the node and the loop over the endpoints share this snapshot, so both see the
  // same state of the graph.
  const detail::GraphSnapshot graph = node_base_->get_participant()->graph();
  const bool known = std::any_of(
    graph.nodes.begin(), graph.nodes.end(), [&](const detail::GraphNode & node) {
      return node.name == node_name && node.node_namespace == namespace_;
    });
  if (!known) {
    // What rclcpp says: the middleware gives no reason.
    throw std::runtime_error(failed + "error not set");
  }
  // Both ends of a service are seen by their request topic: a server reads it, a client
  // writes it.
  NamesAndTypes names;
  for (const auto & endpoint : graph.endpoints) {
    // For servers the test keeps endpoints with is_writer false, the request readers; for clients
    // it keeps those with is_writer true, the request writers.
    if (endpoint.is_writer != servers && endpoint.node_name == node_name &&
      endpoint.node_namespace == namespace_)
    {
      // Reply topics have to stay out here. Their directions are reversed, so a client, which
      // reads replies, would otherwise be listed as a server.
      const std::string service = ros_service_name(endpoint.dds_topic_name, true);
      if (!service.empty()) {
        names[service].insert(demangle_service_type(endpoint.dds_type_name));
      }
    }
  }
  return to_vectors(names);
}

size_t NodeGraphInterface::count_publishers(const std::string & topic_name) const
{
  return count(topic_name, true);
}

size_t NodeGraphInterface::count_subscribers(const std::string & topic_name) const
{
  return count(topic_name, false);
}

// Expands the name against this node's name and namespace and puts "rt" in front, so "/chatter" is
// compared as "rt/chatter". Only exact matches of the DDS name count, and each comparison adds 0
// or 1 to the total.
size_t NodeGraphInterface::count(const std::string & topic_name, bool writers) const
{
  const std::string dds_topic_name = "rt" + detail::expand_topic_name(
    topic_name, node_base_->get_name(), node_base_->get_namespace());
  size_t total = 0;
  for (const auto & endpoint : node_base_->get_participant()->graph().endpoints) {
    total += endpoint.is_writer == writers && endpoint.dds_topic_name == dds_topic_name;
  }
  return total;
}

std::vector<TopicEndpointInfo> NodeGraphInterface::get_publishers_info_by_topic(
  const std::string & topic_name, bool no_mangle) const
{
  return info_by_topic(topic_name, no_mangle, true);
}

std::vector<TopicEndpointInfo> NodeGraphInterface::get_subscriptions_info_by_topic(
  const std::string & topic_name, bool no_mangle) const
{
  return info_by_topic(topic_name, no_mangle, false);
}

// With `no_mangle`, the given name is compared with the DDS topic name as it stands and types are
// returned raw. Otherwise the name is resolved by the node and prefixed, and types are given their
// ROS names.
std::vector<TopicEndpointInfo> NodeGraphInterface::info_by_topic(
  const std::string & topic_name, bool no_mangle, bool writers) const
{
  const std::string dds_topic_name =
    no_mangle ? topic_name : "rt" + node_base_->resolve_topic_name(topic_name);
  std::vector<TopicEndpointInfo> infos;
  for (const auto & endpoint : node_base_->get_participant()->graph().endpoints) {
    if (endpoint.is_writer == writers && endpoint.dds_topic_name == dds_topic_name) {
      // Adds one entry per endpoint without merging, so two publishers of one node on this topic
      // give two entries.
      infos.emplace_back(
        endpoint.node_name, endpoint.node_namespace,
        no_mangle ? endpoint.dds_type_name : demangle_type(endpoint.dds_type_name),
        writers ? EndpointType::Publisher : EndpointType::Subscription, endpoint.gid,
        endpoint.qos);
    }
  }
  return infos;
}

}  // namespace node_interfaces
}  // namespace rclcpp
