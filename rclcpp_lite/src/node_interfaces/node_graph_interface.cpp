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

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "dds/graph_cache.hpp"
#include "dds/participant.hpp"
#include "names.hpp"

namespace rclcpp
{
namespace node_interfaces
{

namespace
{

/// "geometry_msgs::msg::dds_::Twist_" as ROS names it: "geometry_msgs/msg/Twist".
std::string demangle_type(std::string type)
{
  // Erases the six characters of the first "dds_::", turning "geometry_msgs::msg::dds_::Twist_"
  // into "geometry_msgs::msg::Twist_". This has to come before the "::" replacement below, which
  // would leave no "dds_::" to find.
  const size_t dds = type.find("dds_::");
  if (dds != std::string::npos) {
    type.erase(dds, 6);
  }
  // The underscore goes whether or not "dds_::" was present, so "Foo_" also becomes "Foo". back()
  // is undefined on an empty string, hence the check first.
  if (!type.empty() && type.back() == '_') {
    type.pop_back();
  }
  // After a replacement the "/" sits at `at`, so the search resumes at the character behind it.
  for (size_t at = type.find("::"); at != std::string::npos; at = type.find("::", at + 1)) {
    type.replace(at, 2, "/");
  }
  return type;
}

/// The ROS topic of a DDS topic, or "" for what is not a ROS topic (services, discovery, bare
/// DDS applications).
std::string ros_topic_name(const std::string & dds_topic_name)
{
  // rfind with position 0 can match only at the start, so it is a prefix test that does not scan
  // the rest. Dropping two characters rather than three keeps the slash: "rt/chatter" becomes
  // "/chatter".
  return dds_topic_name.rfind("rt/", 0) == 0 ? dds_topic_name.substr(2) : std::string();
}

using NamesAndTypes = std::map<std::string, std::set<std::string>>;

// The sets have already removed duplicates and sorted the types, so each vector comes out unique
// and in order.
std::map<std::string, std::vector<std::string>> to_vectors(const NamesAndTypes & names)
{
  std::map<std::string, std::vector<std::string>> result;
  for (const auto & entry : names) {
    result[entry.first].assign(entry.second.begin(), entry.second.end());
  }
  return result;
}

// Endpoints that share a topic merge into one entry; a topic used with two different types lists
// both. With `no_demangle` the raw DDS names are kept and no topic is filtered out.
void add_name_and_type(
  NamesAndTypes & names, const detail::GraphEndpoint & endpoint, bool no_demangle)
{
  if (no_demangle) {
    names[endpoint.dds_topic_name].insert(endpoint.dds_type_name);
    return;
  }
  const std::string topic = ros_topic_name(endpoint.dds_topic_name);
  // An empty name marks a topic outside the ROS convention, which is left out of the demangled
  // view.
  if (!topic.empty()) {
    names[topic].insert(demangle_type(endpoint.dds_type_name));
  }
}

}  // namespace

// Queries read the graph through this pointer each time and keep no result here, so the node base
// must outlive their use.
NodeGraphInterface::NodeGraphInterface(NodeBaseInterface * node_base)
: node_base_(node_base)
{}

std::map<std::string, std::vector<std::string>> NodeGraphInterface::get_topic_names_and_types(
  bool no_demangle) const
{
  NamesAndTypes names;
  for (const auto & endpoint : node_base_->get_participant()->graph().endpoints) {
    add_name_and_type(names, endpoint, no_demangle);
  }
  return to_vectors(names);
}

std::vector<std::string> NodeGraphInterface::get_node_names() const
{
  std::vector<std::string> names;
  for (const auto & node : get_node_names_and_namespaces()) {
    // The root namespace already ends in a slash: "talker" in "/" gives "/talker", not "//talker",
    // while in "/robot" it gives "/robot/talker".
    names.push_back(node.second == "/" ? "/" + node.first : node.second + "/" + node.first);
  }
  return names;
}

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

// Throws std::runtime_error for a node that is not in the graph; a known node without matching
// endpoints yields an empty map instead.
std::map<std::string, std::vector<std::string>> NodeGraphInterface::names_and_types_by_node(
  const std::string & node_name, const std::string & namespace_, bool no_demangle,
  bool writers) const
{
  // One local snapshot serves both the node check and the endpoint scan, so the two cannot
  // disagree if the graph changes in between.
  const detail::GraphSnapshot graph = node_base_->get_participant()->graph();
  bool known = false;
  for (const auto & node : graph.nodes) {
    // Name and namespace are compared exactly as the graph holds them, with no expansion: "robot"
    // does not match "/robot".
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
    if (endpoint.is_writer == writers && endpoint.node_name == node_name &&
      endpoint.node_namespace == namespace_)
    {
      add_name_and_type(names, endpoint, no_demangle);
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

size_t NodeGraphInterface::count(const std::string & topic_name, bool writers) const
{
  // Adds back the prefix that ros_topic_name() strips, so "/chatter" is looked up as "rt/chatter".
  const std::string dds_topic_name = "rt" + detail::expand_topic_name(
    topic_name, node_base_->get_name(), node_base_->get_namespace());
  size_t total = 0;
  for (const auto & endpoint : node_base_->get_participant()->graph().endpoints) {
    // The condition adds 0 or 1. Endpoints are counted, not nodes, so a node with two publishers
    // on the topic counts twice.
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

std::vector<TopicEndpointInfo> NodeGraphInterface::info_by_topic(
  const std::string & topic_name, bool no_mangle, bool writers) const
{
  // With `no_mangle` the caller must pass the full DDS name, such as "rt/chatter". Otherwise the
  // node base resolves the name, unlike count(), which calls expand_topic_name() directly.
  const std::string dds_topic_name =
    no_mangle ? topic_name : "rt" + node_base_->resolve_topic_name(topic_name);
  std::vector<TopicEndpointInfo> infos;
  for (const auto & endpoint : node_base_->get_participant()->graph().endpoints) {
    // Each matching endpoint gets its own entry, with no merging by node or type; a topic without
    // matches returns an empty vector.
    if (endpoint.is_writer == writers && endpoint.dds_topic_name == dds_topic_name) {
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
