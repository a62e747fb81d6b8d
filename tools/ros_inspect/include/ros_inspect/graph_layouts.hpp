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

#ifndef ROS_INSPECT__GRAPH_LAYOUTS_HPP_
#define ROS_INSPECT__GRAPH_LAYOUTS_HPP_

// What the graph commands print, laid out as the ros2 command line lays it out. Pure functions
// of what the graph queries return, so that the layouts can be checked without a graph.

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "rclcpp/node_interfaces/node_graph_interface.hpp"
#include "rclcpp/qos.hpp"

namespace ros_inspect
{

using NamesAndTypes = std::map<std::string, std::vector<std::string>>;

/// 24 bytes as two-digit lower-case hex joined with '.'.
std::string format_gid(const std::array<uint8_t, 24> & gid);

/// "Infinite" for a duration left to the middleware (zero), "<n> nanoseconds" otherwise.
std::string format_duration(std::chrono::nanoseconds duration);

/// The "QoS profile:" block of `topic info -v`, each line ending with '\n'.
std::string format_qos(const rclcpp::QoS & qos);

/// A node whose own name (the last token of its fully qualified name) starts with '_'.
bool is_hidden_node(const std::string & fully_qualified_name);
/// A topic with a token that starts with '_'.
bool is_hidden_topic(const std::string & topic_name);

/// The nodes to list, sorted by code point; hidden ones only with `all`.
std::vector<std::string> nodes_to_list(std::vector<std::string> fully_qualified_names, bool all);

/// Whether a sorted list holds some name twice.
bool has_duplicates(const std::vector<std::string> & sorted_names);

/// What `node info` shows of a node; no program has actions yet.
struct NodeInterfaces
{
  NamesAndTypes subscribers;
  NamesAndTypes publishers;
  NamesAndTypes service_servers;
  NamesAndTypes service_clients;
  NamesAndTypes action_servers;
  NamesAndTypes action_clients;
};

std::string format_node_info(
  const std::string & fully_qualified_name, const NodeInterfaces & interfaces);

/// One topic (or service) a line, with its types in brackets when `show_types`.
std::string format_topic_list(const NamesAndTypes & topics, bool show_types);

/// `topic info`, or `topic info -v` with every endpoint and its QoS when `verbose`.
std::string format_topic_info(
  const std::vector<std::string> & types,
  const std::vector<rclcpp::TopicEndpointInfo> & publishers,
  const std::vector<rclcpp::TopicEndpointInfo> & subscriptions, bool verbose);

}  // namespace ros_inspect

#endif  // ROS_INSPECT__GRAPH_LAYOUTS_HPP_
