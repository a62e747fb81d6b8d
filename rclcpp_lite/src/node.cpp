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

#include "rclcpp/node.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rclcpp
{

// Builds the set of shared interface objects that make up a node and passes calls on to them, so
// that callers need only one object. The base interface comes first, because the graph and
// parameter interfaces receive a raw pointer to it and the logger takes its name from it. After
// that, naming and callback groups go to the base, time goes to the clock, parameters go to the
// parameter interface and discovery queries go to the graph. Little is decided here:
// describe_parameter checks its answer, and set_parameter wraps its argument in a list.
Node::Node(const std::string & node_name, const NodeOptions & options)
: Node(node_name, "", options)
{}

Node::Node(
  const std::string & node_name, const std::string & namespace_, const NodeOptions & options)
: node_base_(std::make_shared<node_interfaces::NodeBaseInterface>(node_name, namespace_, options)),
  node_graph_(std::make_shared<node_interfaces::NodeGraphInterface>(node_base_.get())),
  logger_(node_base_->get_logger_name())
{}

// Defined here, where time_source.hpp is included, because deleting the TimeSource held by a
// unique pointer needs its complete type.
Node::~Node() = default;

// Gives the name left after the remap rules ran, which may differ from the one passed to the
// constructor.
const char * Node::get_name() const
{
  return node_base_->get_name();
}

const char * Node::get_namespace() const
{
  return node_base_->get_namespace();
}

const char * Node::get_fully_qualified_name() const
{
  return node_base_->get_fully_qualified_name();
}

// The logger is built once in the constructor, so its name is the one derived from the remapped
// name and namespace.
Logger Node::get_logger() const
{
  return logger_;
}

// The caller must keep the returned pointer. The node holds only a weak reference to the group,
// and once it expires the entities filed under it are no longer offered to the executor.
CallbackGroup::SharedPtr Node::create_callback_group(
  CallbackGroupType group_type, bool automatically_add_to_executor_with_node)
{
  return node_base_->create_callback_group(group_type, automatically_add_to_executor_with_node);
}

// Shares ownership: a caller who holds on to the base keeps the node listed in discovery after the
// Node itself is gone, because the base's destructor is what removes it.
node_interfaces::NodeBaseInterface::SharedPtr Node::get_node_base_interface()
{
  return node_base_;
}

// The graph interface works through a raw pointer to the base, so whoever keeps it beyond the Node
// must keep the base interface too.
node_interfaces::NodeGraphInterface::SharedPtr Node::get_node_graph_interface()
{
  return node_graph_;
}

// Returns fully qualified names such as "/a/talker", for the nodes in the participant's graph and
// not just this one.
std::vector<std::string> Node::get_node_names() const
{
  return node_graph_->get_node_names();
}

std::map<std::string, std::vector<std::string>> Node::get_topic_names_and_types() const
{
  return node_graph_->get_topic_names_and_types();
}

// The name is expanded against this node's name and namespace, but remap rules are not applied to
// it.
size_t Node::count_publishers(const std::string & topic_name) const
{
  return node_graph_->count_publishers(topic_name);
}

size_t Node::count_subscribers(const std::string & topic_name) const
{
  return node_graph_->count_subscribers(topic_name);
}

// Unlike the counting calls, this applies the node's remap rules to the name, unless no_mangle is
// set, when the text is compared with DDS topic names as it stands.
std::vector<rclcpp::TopicEndpointInfo> Node::get_publishers_info_by_topic(
  const std::string & topic_name, bool no_mangle) const
{
  return node_graph_->get_publishers_info_by_topic(topic_name, no_mangle);
}

std::vector<rclcpp::TopicEndpointInfo> Node::get_subscriptions_info_by_topic(
  const std::string & topic_name, bool no_mangle) const
{
  return node_graph_->get_subscriptions_info_by_topic(topic_name, no_mangle);
}

}  // namespace rclcpp
