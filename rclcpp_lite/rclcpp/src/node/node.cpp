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
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "rclcpp/parameter_service.hpp"
#include "time/time_source.hpp"
#include "hot_path.hpp"

namespace rclcpp
{

// Builds a node out of eight shared interface objects and forwards the public calls to them. The
// base holds the name, callback groups and entities; parameter calls go to the parameters
// interface, graph questions to the graph interface, and time to the clock interface. The
// interfaces are handed out as shared pointers, so a caller may hold one longer than the node
// itself. Construction runs from the base outwards, since the other interfaces, the optional
// parameter services and finally the time source build on what came before. This constructor
// delegates with an empty namespace text.
Node::Node(const std::string & node_name, const NodeOptions & options)
: Node(node_name, "", options)
{}

// Members are initialised in the order the class declares them, not the order of this list, so the
// declaration must keep node_base_ ahead of the interfaces that take it and node_clock_ ahead of
// node_parameters_. The graph and parameters interfaces get a plain pointer to the base, the
// logging, timers, topics and waitables ones a shared pointer. If the base throws, for example on
// an invalid context, none of the members declared after it is made.
Node::Node(
  const std::string & node_name, const std::string & namespace_, const NodeOptions & options)
: node_base_(std::make_shared<node_interfaces::NodeBaseInterface>(node_name, namespace_, options)),
  node_graph_(std::make_shared<node_interfaces::NodeGraphInterface>(node_base_.get())),
  node_clock_(std::make_shared<node_interfaces::NodeClockInterface>()),
  node_parameters_(
    std::make_shared<node_interfaces::NodeParametersInterface>(
      node_base_.get(), options, node_clock_->get_clock())),
  node_logging_(std::make_shared<node_interfaces::NodeLoggingInterface>(node_base_)),
  node_timers_(std::make_shared<node_interfaces::NodeTimersInterface>(node_base_)),
  node_topics_(std::make_shared<node_interfaces::NodeTopicsInterface>(node_base_, node_timers_)),
  node_waitables_(std::make_shared<node_interfaces::NodeWaitablesInterface>(node_base_)),
  node_options_(options),
  logger_(node_base_->get_logger_name())
{
  // The services are optional and work on the parameters interface through a plain pointer, so
  // they can be made only once that interface exists.
  if (options.start_parameter_services()) {
    parameter_service_ =
      std::make_shared<ParameterService>(node_base_, node_parameters_.get());
  }
  // Comes last because it receives the node itself: with the interfaces in place, it may call any
  // getter on `*this`. It is given the very clock that get_clock() and now() use.
  time_source_ = std::make_unique<detail::TimeSource>(*this, node_clock_->get_clock());
}

// Defined here, where detail::TimeSource is a complete type; std::unique_ptr needs that to delete
// what it owns.
Node::~Node() = default;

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

RCLCPP_LITE_HOT Logger Node::get_logger() const
{
  // Returns the logger built once in the constructor from the base's logger name, so a call
  // composes no name.
  return logger_;
}

CallbackGroup::SharedPtr Node::create_callback_group(
  CallbackGroupType group_type, bool automatically_add_to_executor_with_node)
{
  // The base stores the group weakly. The caller must keep the returned pointer, or the group
  // expires and its entities are no longer collected for an executor.
  return node_base_->create_callback_group(group_type, automatically_add_to_executor_with_node);
}

node_interfaces::NodeBaseInterface::SharedPtr Node::get_node_base_interface()
{
  return node_base_;
}

node_interfaces::NodeGraphInterface::SharedPtr Node::get_node_graph_interface()
{
  return node_graph_;
}

node_interfaces::NodeClockInterface::SharedPtr Node::get_node_clock_interface()
{
  return node_clock_;
}

node_interfaces::NodeLoggingInterface::SharedPtr Node::get_node_logging_interface()
{
  return node_logging_;
}

node_interfaces::NodeTimersInterface::SharedPtr Node::get_node_timers_interface()
{
  return node_timers_;
}

node_interfaces::NodeTopicsInterface::SharedPtr Node::get_node_topics_interface()
{
  return node_topics_;
}

node_interfaces::NodeWaitablesInterface::SharedPtr Node::get_node_waitables_interface()
{
  return node_waitables_;
}

const rclcpp::NodeOptions & Node::get_node_options() const
{
  // A reference to the node's member, valid only as long as the node lives.
  return node_options_;
}

rclcpp::Clock::SharedPtr Node::get_clock()
{
  return node_clock_->get_clock();
}

rclcpp::Clock::ConstSharedPtr Node::get_clock() const
{
  return node_clock_->get_clock();
}

rclcpp::Time Node::now() const
{
  // Reads the clock that the time source was given at construction, so the result agrees with
  // get_clock()->now().
  return node_clock_->get_clock()->now();
}

node_interfaces::NodeParametersInterface::SharedPtr Node::get_node_parameters_interface()
{
  return node_parameters_;
}

const rclcpp::ParameterValue & Node::declare_parameter(
  const std::string & name, const rclcpp::ParameterValue & default_value,
  const rcl_interfaces::msg::ParameterDescriptor & parameter_descriptor, bool ignore_override)
{
  // The returned reference is passed through from the parameters interface without a copy made
  // here.
  return node_parameters_->declare_parameter(
    name, default_value, parameter_descriptor, ignore_override);
}

const rclcpp::ParameterValue & Node::declare_parameter(
  const std::string & name, rclcpp::ParameterType type,
  const rcl_interfaces::msg::ParameterDescriptor & parameter_descriptor, bool ignore_override)
{
  // Carries a type where the other overload carries a default value, so there is no default to
  // fall back on from this call.
  return node_parameters_->declare_parameter(name, type, parameter_descriptor, ignore_override);
}

void Node::undeclare_parameter(const std::string & name)
{
  node_parameters_->undeclare_parameter(name);
}

bool Node::has_parameter(const std::string & name) const
{
  return node_parameters_->has_parameter(name);
}

rcl_interfaces::msg::SetParametersResult Node::set_parameter(const rclcpp::Parameter & parameter)
{
  // Takes the atomic path with a list of one, as that returns a single result for the list, where
  // set_parameters() would return a vector to unpack.
  return node_parameters_->set_parameters_atomically({parameter});
}

std::vector<rcl_interfaces::msg::SetParametersResult> Node::set_parameters(
  const std::vector<rclcpp::Parameter> & parameters)
{
  // Gives a vector of results, unlike set_parameters_atomically(), which answers for the whole
  // list with one.
  return node_parameters_->set_parameters(parameters);
}

rcl_interfaces::msg::SetParametersResult Node::set_parameters_atomically(
  const std::vector<rclcpp::Parameter> & parameters)
{
  return node_parameters_->set_parameters_atomically(parameters);
}

rclcpp::Parameter Node::get_parameter(const std::string & name) const
{
  return node_parameters_->get_parameter(name);
}

bool Node::get_parameter(const std::string & name, rclcpp::Parameter & parameter) const
{
  return node_parameters_->get_parameter(name, parameter);
}

std::vector<rclcpp::Parameter> Node::get_parameters(const std::vector<std::string> & names) const
{
  return node_parameters_->get_parameters(names);
}

rcl_interfaces::msg::ParameterDescriptor Node::describe_parameter(const std::string & name) const
{
  // There is no single-name query to forward to, so the name is asked for as a list of one and the
  // answer is unpacked below.
  auto descriptors = node_parameters_->describe_parameters({name});
  // Anything but exactly one descriptor throws, an empty answer included, so front() below has an
  // element to return.
  if (descriptors.size() != 1) {
    throw std::runtime_error("number of described parameters unexpectedly more than one");
  }
  return descriptors.front();
}

std::vector<rcl_interfaces::msg::ParameterDescriptor> Node::describe_parameters(
  const std::vector<std::string> & names) const
{
  return node_parameters_->describe_parameters(names);
}

std::vector<uint8_t> Node::get_parameter_types(const std::vector<std::string> & names) const
{
  return node_parameters_->get_parameter_types(names);
}

rcl_interfaces::msg::ListParametersResult Node::list_parameters(
  const std::vector<std::string> & prefixes, uint64_t depth) const
{
  return node_parameters_->list_parameters(prefixes, depth);
}

Node::OnSetParametersCallbackHandle::SharedPtr Node::add_on_set_parameters_callback(
  OnParametersSetCallbackType callback)
{
  // Moved on, as the callback was taken by value and is not needed here afterwards.
  return node_parameters_->add_on_set_parameters_callback(std::move(callback));
}

void Node::remove_on_set_parameters_callback(const OnSetParametersCallbackHandle * const handler)
{
  // The handle is passed as a plain pointer that only identifies the callback; a shared pointer
  // the caller still holds is not released by this call.
  node_parameters_->remove_on_set_parameters_callback(handler);
}

std::vector<std::string> Node::get_node_names() const
{
  return node_graph_->get_node_names();
}

std::map<std::string, std::vector<std::string>> Node::get_topic_names_and_types() const
{
  return node_graph_->get_topic_names_and_types();
}

std::map<std::string, std::vector<std::string>> Node::get_service_names_and_types() const
{
  return node_graph_->get_service_names_and_types();
}

std::map<std::string, std::vector<std::string>> Node::get_service_names_and_types_by_node(
  const std::string & node_name, const std::string & namespace_) const
{
  // Name and namespace stay two separate arguments; a fully qualified name is not split here.
  return node_graph_->get_service_names_and_types_by_node(node_name, namespace_);
}

size_t Node::count_publishers(const std::string & topic_name) const
{
  // The topic name goes on as given: this method neither expands nor remaps it.
  return node_graph_->count_publishers(topic_name);
}

size_t Node::count_subscribers(const std::string & topic_name) const
{
  return node_graph_->count_subscribers(topic_name);
}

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
