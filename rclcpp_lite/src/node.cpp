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

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "arguments.hpp"
#include "context_internal.hpp"
#include "dds/participant.hpp"
#include "names.hpp"
#include "rclcpp/exceptions/exceptions.hpp"
#include "rclcpp/node.hpp"
#include "rclcpp/publisher.hpp"
#include "rclcpp/subscription.hpp"
#include "rclcpp/timer.hpp"

namespace rclcpp
{
namespace node_interfaces
{

namespace
{

std::vector<detail::RemapRule> parse_node_rules(const std::vector<std::string> & arguments)
{
  if (arguments.empty()) {
    return {};
  }
  detail::ParsedArguments parsed = detail::parse_node_arguments(arguments);
  if (!parsed.unknown_ros_args.empty()) {
    throw exceptions::UnknownROSArgsError(std::move(parsed.unknown_ros_args));
  }
  return parsed.remap_rules;
}

template<typename T>
void remember(std::vector<std::weak_ptr<T>> & entities, const std::shared_ptr<T> & entity)
{
  // Forget what has gone, so a node that makes entities over and over does not grow.
  for (auto it = entities.begin(); it != entities.end(); ) {
    it = it->expired() ? entities.erase(it) : it + 1;
  }
  entities.push_back(entity);
}

template<typename T>
std::vector<std::shared_ptr<T>> alive(const std::vector<std::weak_ptr<T>> & entities)
{
  std::vector<std::shared_ptr<T>> result;
  for (const auto & weak_entity : entities) {
    if (auto entity = weak_entity.lock()) {
      result.push_back(entity);
    }
  }
  return result;
}

}  // namespace

NodeBaseInterface::NodeBaseInterface(
  const std::string & node_name, const std::string & namespace_arg, const NodeOptions & options)
: context_(options.context() ? options.context() : contexts::get_global_default_context())
{
  if (!context_->is_valid()) {
    detail::throw_context_not_valid();
  }
  detail::validate_node_name(node_name);
  const std::string given_namespace = detail::normalize_namespace(namespace_arg);

  auto rules = std::make_shared<std::vector<detail::RemapRule>>(
    parse_node_rules(options.arguments()));
  if (options.use_global_arguments()) {
    const auto & global_rules = context_->get_arguments().remap_rules;
    rules->insert(rules->end(), global_rules.begin(), global_rules.end());
  }
  remap_rules_ = rules;

  name_ = detail::remap_node_name(*rules, node_name);
  namespace_ = detail::remap_namespace(*rules, name_, given_namespace);
  detail::validate_remapped_node(name_, namespace_);
  fully_qualified_name_ = namespace_ == "/" ? "/" + name_ : namespace_ + "/" + name_;
  logger_name_ = detail::node_logger_name(name_, namespace_);
  default_callback_group_ = std::make_shared<CallbackGroup>(CallbackGroupType::MutuallyExclusive);
  participant_ = context_->get_participant();
}

NodeBaseInterface::~NodeBaseInterface() = default;

CallbackGroup::SharedPtr NodeBaseInterface::create_callback_group(
  CallbackGroupType group_type, bool automatically_add_to_executor_with_node)
{
  return std::make_shared<CallbackGroup>(group_type, automatically_add_to_executor_with_node);
}

std::string NodeBaseInterface::resolve_topic_name(
  const std::string & topic_name, bool is_service) const
{
  return detail::resolve_topic_name(*remap_rules_, topic_name, name_, namespace_, is_service);
}

template<typename T>
void NodeBaseInterface::add_entity(
  std::vector<std::weak_ptr<T>> & entities, const std::shared_ptr<T> & entity)
{
  std::function<void()> notify;
  {
    std::lock_guard<std::mutex> lock(entities_mutex_);
    remember(entities, entity);
    ++entities_generation_;
    notify = on_entities_changed_;
  }
  // Outside the lock: the executor may collect the entities right away.
  if (notify) {
    notify();
  }
}

void NodeBaseInterface::add_publisher(const std::shared_ptr<PublisherBase> & publisher)
{
  add_entity(publishers_, publisher);
}

void NodeBaseInterface::add_subscription(const std::shared_ptr<SubscriptionBase> & subscription)
{
  add_entity(subscriptions_, subscription);
}

void NodeBaseInterface::add_timer(const std::shared_ptr<TimerBase> & timer)
{
  add_entity(timers_, timer);
}

void NodeBaseInterface::set_on_entities_changed(std::function<void()> on_entities_changed)
{
  std::lock_guard<std::mutex> lock(entities_mutex_);
  on_entities_changed_ = std::move(on_entities_changed);
}

NodeBaseInterface::Entities NodeBaseInterface::collect_entities()
{
  std::lock_guard<std::mutex> lock(entities_mutex_);
  return Entities{alive(publishers_), alive(subscriptions_), alive(timers_)};
}

}  // namespace node_interfaces

Node::Node(const std::string & node_name, const NodeOptions & options)
: Node(node_name, "", options)
{}

Node::Node(
  const std::string & node_name, const std::string & namespace_, const NodeOptions & options)
: node_base_(std::make_shared<node_interfaces::NodeBaseInterface>(node_name, namespace_, options)),
  logger_(node_base_->get_logger_name())
{}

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

Logger Node::get_logger() const
{
  return logger_;
}

CallbackGroup::SharedPtr Node::create_callback_group(
  CallbackGroupType group_type, bool automatically_add_to_executor_with_node)
{
  return node_base_->create_callback_group(group_type, automatically_add_to_executor_with_node);
}

node_interfaces::NodeBaseInterface::SharedPtr Node::get_node_base_interface()
{
  return node_base_;
}

}  // namespace rclcpp
