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

#ifndef RCLCPP__NODE_INTERFACES__NODE_GRAPH_INTERFACE_HPP_
#define RCLCPP__NODE_INTERFACES__NODE_GRAPH_INTERFACE_HPP_

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "rclcpp/macros.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/qos.hpp"

namespace rclcpp
{

enum class EndpointType
{
  Invalid = 0,
  Publisher,
  Subscription
};

/// One publisher or subscription on a topic, anywhere in the domain.
class TopicEndpointInfo
{
public:
  TopicEndpointInfo(
    std::string node_name, std::string node_namespace, std::string topic_type,
    EndpointType endpoint_type, const std::array<uint8_t, 24> & endpoint_gid, const QoS & qos)
  : node_name_(std::move(node_name)), node_namespace_(std::move(node_namespace)),
    topic_type_(std::move(topic_type)), endpoint_type_(endpoint_type),
    endpoint_gid_(endpoint_gid), qos_profile_(qos)
  {}

  std::string & node_name() {return node_name_;}
  const std::string & node_name() const {return node_name_;}
  std::string & node_namespace() {return node_namespace_;}
  const std::string & node_namespace() const {return node_namespace_;}
  std::string & topic_type() {return topic_type_;}
  const std::string & topic_type() const {return topic_type_;}
  EndpointType & endpoint_type() {return endpoint_type_;}
  const EndpointType & endpoint_type() const {return endpoint_type_;}
  /// The middleware's 16-byte GUID, then zeros.
  std::array<uint8_t, 24> & endpoint_gid() {return endpoint_gid_;}
  const std::array<uint8_t, 24> & endpoint_gid() const {return endpoint_gid_;}
  QoS & qos_profile() {return qos_profile_;}
  const QoS & qos_profile() const {return qos_profile_;}

private:
  std::string node_name_;
  std::string node_namespace_;
  std::string topic_type_;
  EndpointType endpoint_type_;
  std::array<uint8_t, 24> endpoint_gid_;
  QoS qos_profile_;
};

namespace node_interfaces
{

/// What a node sees of the ROS graph: DDS discovery plus every participant's
/// ros_discovery_info. Each call reads the graph as it is now.
class NodeGraphInterface
{
public:
  RCLCPP_SMART_PTR_ALIASES_ONLY(NodeGraphInterface)

  explicit NodeGraphInterface(NodeBaseInterface * node_base);
  RCLCPP_DISABLE_COPY(NodeGraphInterface)

  /// Topic names without "rt/", sorted, with their types as "pkg/msg/Type"; `no_demangle`
  /// gives every DDS topic with its DDS type names instead.
  std::map<std::string, std::vector<std::string>> get_topic_names_and_types(
    bool no_demangle = false) const;
  /// Fully qualified, by participant, then in each participant's creation order.
  std::vector<std::string> get_node_names() const;
  std::vector<std::pair<std::string, std::string>> get_node_names_and_namespaces() const;
  /// The node's publishers and subscriptions, as get_topic_names_and_types() names them.
  /// Throw std::runtime_error for a node that is not in the graph.
  std::map<std::string, std::vector<std::string>> get_publisher_names_and_types_by_node(
    const std::string & node_name, const std::string & namespace_,
    bool no_demangle = false) const;
  std::map<std::string, std::vector<std::string>> get_subscriber_names_and_types_by_node(
    const std::string & node_name, const std::string & namespace_,
    bool no_demangle = false) const;

  /// Service names without "rq/"/"rr/" and their suffixes, sorted, with their types as
  /// "pkg/srv/Type": every service with a server or a client anywhere.
  std::map<std::string, std::vector<std::string>> get_service_names_and_types() const;
  /// The services the node serves (its request readers), or those it calls (its request
  /// writers). `namespace_` is absolute. Throw std::runtime_error for a relative namespace and
  /// for a node that is not in the graph.
  std::map<std::string, std::vector<std::string>> get_service_names_and_types_by_node(
    const std::string & node_name, const std::string & namespace_) const;
  std::map<std::string, std::vector<std::string>> get_client_names_and_types_by_node(
    const std::string & node_name, const std::string & namespace_) const;

  /// Every publisher or subscription on the topic, expanded for this node but not remapped.
  size_t count_publishers(const std::string & topic_name) const;
  size_t count_subscribers(const std::string & topic_name) const;

  /// Expanded and remapped for this node, unless `no_mangle` takes the DDS topic name as it
  /// is. In GID order.
  std::vector<TopicEndpointInfo> get_publishers_info_by_topic(
    const std::string & topic_name, bool no_mangle = false) const;
  std::vector<TopicEndpointInfo> get_subscriptions_info_by_topic(
    const std::string & topic_name, bool no_mangle = false) const;

private:
  std::map<std::string, std::vector<std::string>> names_and_types_by_node(
    const std::string & node_name, const std::string & namespace_, bool no_demangle,
    bool writers) const;
  std::map<std::string, std::vector<std::string>> services_by_node(
    const std::string & node_name, const std::string & namespace_, bool servers) const;
  size_t count(const std::string & topic_name, bool writers) const;
  std::vector<TopicEndpointInfo> info_by_topic(
    const std::string & topic_name, bool no_mangle, bool writers) const;

  NodeBaseInterface * node_base_;
};

}  // namespace node_interfaces
}  // namespace rclcpp

#endif  // RCLCPP__NODE_INTERFACES__NODE_GRAPH_INTERFACE_HPP_
