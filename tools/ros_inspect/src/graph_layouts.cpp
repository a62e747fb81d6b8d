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

#include "ros_inspect/graph_layouts.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace ros_inspect
{

namespace
{

// Turns facts already read from the ROS graph into the text shown for nodes and topics, and
// filters and sorts names. Nothing here queries the graph or keeps state: each function builds its
// result from its arguments alone, so the order of calls is free, except that has_duplicates()
// needs names already sorted, as nodes_to_list() returns them. Verbose topic output runs from
// format_topic_info() through the endpoint formatter to the QoS, duration and GID ones. Sections
// and endpoint blocks end with their own newline, so callers append them without a separator.
std::string join(const std::vector<std::string> & items, const std::string & separator)
{
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    out += (i == 0 ? "" : separator) + items[i];
  }
  return out;
}

const char * reliability_name(rclcpp::ReliabilityPolicy policy)
{
  switch (policy) {
    case rclcpp::ReliabilityPolicy::BestEffort: return "BEST_EFFORT";
    case rclcpp::ReliabilityPolicy::Reliable: return "RELIABLE";
    case rclcpp::ReliabilityPolicy::SystemDefault: return "SYSTEM_DEFAULT";
    default: return "UNKNOWN";
  }
}

// The depth is shown for KEEP_LAST alone, as the other policies do not use it: a depth of 5 gives
// "KEEP_LAST (5)", while KEEP_ALL stands without a number.
std::string history_text(const rclcpp::QoS & qos)
{
  switch (qos.history()) {
    case rclcpp::HistoryPolicy::KeepLast: return "KEEP_LAST (" + std::to_string(qos.depth()) + ")";
    case rclcpp::HistoryPolicy::KeepAll: return "KEEP_ALL";
    case rclcpp::HistoryPolicy::SystemDefault: return "SYSTEM_DEFAULT";
    default: return "UNKNOWN";
  }
}

const char * durability_name(rclcpp::DurabilityPolicy policy)
{
  switch (policy) {
    case rclcpp::DurabilityPolicy::Volatile: return "VOLATILE";
    case rclcpp::DurabilityPolicy::TransientLocal: return "TRANSIENT_LOCAL";
    case rclcpp::DurabilityPolicy::SystemDefault: return "SYSTEM_DEFAULT";
    default: return "UNKNOWN";
  }
}

const char * liveliness_name(rclcpp::LivelinessPolicy policy)
{
  switch (policy) {
    case rclcpp::LivelinessPolicy::Automatic: return "AUTOMATIC";
    case rclcpp::LivelinessPolicy::ManualByTopic: return "MANUAL_BY_TOPIC";
    case rclcpp::LivelinessPolicy::SystemDefault: return "SYSTEM_DEFAULT";
    default: return "UNKNOWN";
  }
}

const char * endpoint_type_name(rclcpp::EndpointType type)
{
  switch (type) {
    case rclcpp::EndpointType::Publisher: return "PUBLISHER";
    case rclcpp::EndpointType::Subscription: return "SUBSCRIPTION";
    default: return "INVALID";
  }
}

// format_qos() already ends its last line, so the newline added after it leaves a blank line
// behind each endpoint and keeps consecutive blocks apart.
std::string format_endpoint(const rclcpp::TopicEndpointInfo & endpoint)
{
  return "Node name: " + endpoint.node_name() + "\n" +
         "Node namespace: " + endpoint.node_namespace() + "\n" +
         "Topic type: " + endpoint.topic_type() + "\n" +
         "Endpoint type: " + endpoint_type_name(endpoint.endpoint_type()) + "\n" +
         "GID: " + format_gid(endpoint.endpoint_gid()) + "\n" +
         format_qos(endpoint.qos_profile()) + "\n";
}

std::string format_section(const char * title, const NamesAndTypes & entries)
{
  std::string out = std::string("  ") + title + ":\n";
  for (const auto & entry : entries) {
    out += "    " + entry.first + ": " + join(entry.second, ", ") + "\n";
  }
  // Without entries the title would run straight into the next one, so an empty section gets a
  // blank line; a filled section gets none.
  return entries.empty() ? out + "\n" : out;
}

}  // namespace

std::string format_gid(const std::array<uint8_t, 24> & gid)
{
  std::string out;
  for (size_t i = 0; i < gid.size(); ++i) {
    // Two hex digits and the terminating null take three of the four bytes. The zero padding in
    // the format keeps each byte at two digits, so 7 becomes "07".
    char byte[4];
    std::snprintf(byte, sizeof(byte), "%02x", gid[i]);
    out += (i == 0 ? "" : ".") + std::string(byte);
  }
  return out;
}

std::string format_duration(const rclcpp::Duration & duration)
{
  // Unspecified and infinite both read as infinite, as the middleware treats them.
  const int64_t nanoseconds = duration.nanoseconds();
  // Both ends of the range mean no limit here: 0 and the largest int64_t give "Infinite", while
  // 100 ms gives "100000000 nanoseconds".
  return nanoseconds == 0 || nanoseconds == std::numeric_limits<int64_t>::max() ?
         "Infinite" : std::to_string(nanoseconds) + " nanoseconds";
}

std::string format_qos(const rclcpp::QoS & qos)
{
  return std::string("QoS profile:\n") +
         "  Reliability: " + reliability_name(qos.reliability()) + "\n" +
         "  History (Depth): " + history_text(qos) + "\n" +
         "  Durability: " + durability_name(qos.durability()) + "\n" +
         "  Lifespan: " + format_duration(qos.lifespan()) + "\n" +
         "  Deadline: " + format_duration(qos.deadline()) + "\n" +
         "  Liveliness: " + liveliness_name(qos.liveliness()) + "\n" +
         "  Liveliness lease duration: " + format_duration(qos.liveliness_lease_duration()) +
         "\n";
}

// Looks at the last segment alone: "/ns/_hidden" is hidden, but "/_a/visible" is not. A name
// without a slash is taken whole, and one that ends in a slash has no last segment and counts as
// visible.
bool is_hidden_node(const std::string & fully_qualified_name)
{
  const size_t slash = fully_qualified_name.rfind('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  return start < fully_qualified_name.size() && fully_qualified_name[start] == '_';
}

// Unlike for nodes, an underscore at the start of any segment hides the topic, so "/ns/_private/x"
// is hidden. The one in "/cmd_vel" follows a 'd', not a slash, and does not count.
bool is_hidden_topic(const std::string & topic_name)
{
  for (size_t at = 0; at < topic_name.size(); ++at) {
    if (topic_name[at] == '_' && (at == 0 || topic_name[at - 1] == '/')) {
      return true;
    }
  }
  return false;
}

// Takes the names by value, so the caller's list stays as it was. Equal names are kept, next to
// each other after the sort, where has_duplicates() can find them.
std::vector<std::string> nodes_to_list(std::vector<std::string> fully_qualified_names, bool all)
{
  if (!all) {
    fully_qualified_names.erase(
      std::remove_if(
        fully_qualified_names.begin(), fully_qualified_names.end(), is_hidden_node),
      fully_qualified_names.end());
  }
  // Byte order is code point order for UTF-8.
  std::sort(fully_qualified_names.begin(), fully_qualified_names.end());
  return fully_qualified_names;
}

// Compares neighbours only, so equal names with others between them in an unsorted list would be
// missed.
bool has_duplicates(const std::vector<std::string> & sorted_names)
{
  return std::adjacent_find(sorted_names.begin(), sorted_names.end()) != sorted_names.end();
}

std::string format_node_info(
  const std::string & fully_qualified_name, const NodeInterfaces & interfaces)
{
  return fully_qualified_name + "\n" +
         format_section("Subscribers", interfaces.subscribers) +
         format_section("Publishers", interfaces.publishers) +
         format_section("Service Servers", interfaces.service_servers) +
         format_section("Service Clients", interfaces.service_clients) +
         format_section("Action Servers", interfaces.action_servers) +
         format_section("Action Clients", interfaces.action_clients);
}

std::string format_topic_list(const NamesAndTypes & topics, bool show_types)
{
  std::string out;
  for (const auto & topic : topics) {
    out += topic.first + (show_types ? " [" + join(topic.second, ", ") + "]" : "") + "\n";
  }
  return out;
}

std::string format_topic_info(
  const std::vector<std::string> & types,
  const std::vector<rclcpp::TopicEndpointInfo> & publishers,
  const std::vector<rclcpp::TopicEndpointInfo> & subscriptions, bool verbose)
{
  // Several types show as a Python list would.
  std::string type = types.size() == 1 ? types.front() : "";
  // With no type at all this gives "[]"; with two it gives "['a/msg/A', 'b/msg/B']". A single type
  // stays bare, without quotes or brackets.
  if (types.size() != 1) {
    std::vector<std::string> quoted;
    for (const auto & name : types) {
      quoted.push_back("'" + name + "'");
    }
    type = "[" + join(quoted, ", ") + "]";
  }
  // Verbose output puts a blank line after the type and after each count, even when no endpoint
  // block follows.
  const char * gap = verbose ? "\n" : "";
  std::string out = "Type: " + type + "\n" + gap;
  out += "Publisher count: " + std::to_string(publishers.size()) + "\n" + gap;
  for (size_t i = 0; verbose && i < publishers.size(); ++i) {
    out += format_endpoint(publishers[i]);
  }
  out += "Subscription count: " + std::to_string(subscriptions.size()) + "\n" + gap;
  for (size_t i = 0; verbose && i < subscriptions.size(); ++i) {
    out += format_endpoint(subscriptions[i]);
  }
  return out;
}

}  // namespace ros_inspect
