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

#include "rclcpp/node_interfaces/node_base_interface.hpp"

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "arguments/arguments.hpp"
#include "context/context_internal.hpp"
#include "dds/participant.hpp"
#include "arguments/names.hpp"
#include "rclcpp/client.hpp"
#include "rclcpp/exceptions/exceptions.hpp"
#include "rclcpp/publisher.hpp"
#include "rclcpp/service.hpp"
#include "rclcpp/subscription.hpp"
#include "rclcpp/timer.hpp"
#include "rclcpp/waitable.hpp"
#include "logging/rosout.hpp"

namespace rclcpp
{
namespace node_interfaces
{

namespace
{

// Keeps a node's identity, its callback groups and the lists of its entities, and wakes the
// executor when these change. The constructor settles name and namespace through the remap rules,
// then enters the node in discovery and makes its /rosout publisher. Entities and groups are
// stored as weak references under entities_mutex_, so users own them and expired ones are dropped
// when more are added. A change raises entities_generation_ under the lock and notifies after
// letting it go; the executor can then take strong references through collect_entities().
std::vector<detail::RemapRule> parse_node_rules(const std::vector<std::string> & arguments)
{
  // A node without arguments of its own skips the parser and adds no rules.
  if (arguments.empty()) {
    return {};
  }
  detail::ParsedArguments parsed = detail::parse_node_arguments(arguments);
  // Leftover ROS arguments fail the construction of the node. They are moved into the exception,
  // as `parsed` is not used after the throw.
  if (!parsed.unknown_ros_args.empty()) {
    throw exceptions::UnknownROSArgsError(std::move(parsed.unknown_ros_args));
  }
  return parsed.remap_rules;
}

template<typename Entry>
void forget_expired(std::vector<Entry> & entries)
{
  // So that a node that makes entities over and over does not grow.
  for (auto it = entries.begin(); it != entries.end(); ) {
    // erase() returns the element after the erased one, so that branch must not step as well: in
    // [expired, live] it already points at the live entry.
    it = it->entity.expired() ? entries.erase(it) : it + 1;
  }
}

// Turns weak entries into strong pairs for the groups that `wanted` accepts. Reading the type
// through entries.front() is fine for an empty list, as decltype does not evaluate it.
template<typename Entry, typename Wanted>
auto alive(const std::vector<Entry> & entries, const Wanted & wanted)
{
  using EntityT = typename decltype(entries.front().entity.lock())::element_type;
  std::vector<NodeBaseInterface::Grouped<EntityT>> result;
  for (const auto & entry : entries) {
    auto entity = entry.entity.lock();
    auto group = entry.group.lock();
    // An entity whose group has expired is left out even if the entity itself still lives. Both
    // pointers are locked before the test, so neither can vanish between the test and the push.
    if (entity && group && wanted(*group)) {
      result.push_back({std::move(entity), std::move(group)});
    }
  }
  return result;
}

}  // namespace

// The way to the executor, in an object of its own so that timers can refer to it weakly and
// outlive the node.
struct NodeBaseInterface::ExecutorLink
{
  std::mutex mutex;
  std::function<void()> wake;

  void notify()
  {
    std::function<void()> to_call;
    {
      std::lock_guard<std::mutex> lock(mutex);
      // Copied under the lock, so that the call below works on its own function even if
      // set_on_entities_changed() replaces `wake` meanwhile. With nothing set, the copy is empty
      // and nothing is called.
      to_call = wake;
    }
    // Outside the lock: the executor may look at the node's entities right away.
    if (to_call) {
      to_call();
    }
  }
};

NodeBaseInterface::NodeBaseInterface(
  const std::string & node_name, const std::string & namespace_arg, const NodeOptions & options)
: context_(options.context() ? options.context() : contexts::get_global_default_context())
{
  if (!context_->is_valid()) {
    detail::throw_context_not_valid();
  }
  // The name is checked as given, and the outcome again after remapping, since a rule can put in a
  // different name or namespace.
  detail::validate_node_name(node_name);
  const std::string given_namespace = detail::normalize_namespace(namespace_arg);

  auto rules = std::make_shared<std::vector<detail::RemapRule>>(
    parse_node_rules(options.arguments()));
  if (options.use_global_arguments()) {
    const auto & global_rules = detail::ContextInternals::arguments(*context_).remap_rules;
    // The node's own rules stay ahead of the global ones in the combined list.
    rules->insert(rules->end(), global_rules.begin(), global_rules.end());
  }
  remap_rules_ = rules;

  name_ = detail::remap_node_name(*rules, node_name);
  // Uses the remapped name_, so the name must be settled first.
  namespace_ = detail::remap_namespace(*rules, name_, given_namespace);
  detail::validate_remapped_node(name_, namespace_);
  // The root namespace already ends in a slash: "/" and "talker" give "/talker", while "/robot"
  // and "talker" give "/robot/talker".
  fully_qualified_name_ = namespace_ == "/" ? "/" + name_ : namespace_ + "/" + name_;
  logger_name_ = detail::node_logger_name(name_, namespace_);
  use_intra_process_default_ = options.use_intra_process_comms();
  enable_topic_statistics_default_ = options.enable_topic_statistics();
  // The node holds this group strongly, while callback_groups_ holds it weakly like the others, so
  // it cannot expire during the node's life.
  default_callback_group_ = std::make_shared<CallbackGroup>(CallbackGroupType::MutuallyExclusive);
  callback_groups_.push_back(default_callback_group_);
  executor_link_ = std::make_shared<ExecutorLink>();
  participant_ = detail::ContextInternals::participant(*context_);
  graph_node_ = participant_->discovery().add_node(namespace_, name_);
  try {
    // Calls back into this unfinished node for its logger name and to add the publisher, which
    // needs default_callback_group_ and executor_link_. Those must be set before this point. The
    // result may be null, for example when rosout is disabled.
    rosout_registration_ = detail::make_rosout_publisher(*this, options);
  } catch (...) {
    participant_->discovery().remove_node(graph_node_);  // no destructor runs for this node
    throw;
  }
}

NodeBaseInterface::~NodeBaseInterface()
{
  // Reset by hand because members are destroyed only after this body: the registry lets go of its
  // publisher while the node is still in discovery.
  rosout_registration_.reset();
  participant_->discovery().remove_node(graph_node_);
}

CallbackGroup::SharedPtr NodeBaseInterface::create_callback_group(
  CallbackGroupType group_type, bool automatically_add_to_executor_with_node)
{
  auto group = std::make_shared<CallbackGroup>(group_type, automatically_add_to_executor_with_node);
  {
    std::lock_guard<std::mutex> lock(entities_mutex_);
    for (auto it = callback_groups_.begin(); it != callback_groups_.end(); ) {
      it = it->expired() ? callback_groups_.erase(it) : it + 1;
    }
    callback_groups_.push_back(group);
    ++entities_generation_;
  }
  // Runs after the lock is released: the executor may call collect_entities() from here, and
  // entities_mutex_ is not recursive.
  notify_executor();
  return group;
}

bool NodeBaseInterface::callback_group_in_node(const CallbackGroup::SharedPtr & group)
{
  // Takes entities_mutex_ itself, so callers must not hold it. Groups are matched by identity, not
  // by type or content.
  std::lock_guard<std::mutex> lock(entities_mutex_);
  for (const auto & weak_group : callback_groups_) {
    if (weak_group.lock() == group) {
      return true;
    }
  }
  return false;
}

std::string NodeBaseInterface::resolve_topic_name(
  const std::string & topic_name, bool is_service, bool only_expand) const
{
  // Expanding alone is resolving with an empty rule list, so both cases share one code path.
  static const std::vector<detail::RemapRule> kNoRules;
  return detail::resolve_topic_name(
    only_expand ? kNoRules : *remap_rules_, topic_name, name_, namespace_, is_service);
}

template<typename T>
void NodeBaseInterface::add_entity(
  std::vector<Entry<T>> & entries, const std::shared_ptr<T> & entity,
  const CallbackGroup::SharedPtr & group, const char * kind)
{
  // A null group stands for the node's default group.
  const CallbackGroup::SharedPtr & chosen = group ? group : default_callback_group_;
  // Checked before the lock below, as callback_group_in_node() locks the same mutex. A refused
  // group leaves the list and the generation unchanged.
  if (group && !callback_group_in_node(group)) {
    throw std::runtime_error(std::string("Cannot create ") + kind + ", group not in node.");
  }
  {
    std::lock_guard<std::mutex> lock(entities_mutex_);
    forget_expired(entries);
    entries.push_back(Entry<T>{entity, chosen});
    ++entities_generation_;
  }
  notify_executor();
}

void NodeBaseInterface::add_publisher(
  const std::shared_ptr<PublisherBase> & publisher, const CallbackGroup::SharedPtr & group)
{
  add_entity(publishers_, publisher, group, "publisher");
}

void NodeBaseInterface::add_subscription(
  const std::shared_ptr<SubscriptionBase> & subscription, const CallbackGroup::SharedPtr & group)
{
  add_entity(subscriptions_, subscription, group, "subscription");
  // A subscription with an intra-process side is entered twice, as subscription and as waitable,
  // in the same group, so the group's rules cover both. Each entry notifies the executor.
  if (auto intra_process = subscription->get_intra_process_waitable()) {
    add_waitable(intra_process, group);
  }
}

void NodeBaseInterface::add_timer(
  const std::shared_ptr<TimerBase> & timer, const CallbackGroup::SharedPtr & group)
{
  add_entity(timers_, timer, group, "timer");
  // A reset moves the timer's due time, which the executor must hear of while it waits.
  std::weak_ptr<ExecutorLink> link = executor_link_;
  // The callback holds the link weakly: a timer reset after the node is gone finds nothing to lock
  // and does nothing.
  timer->set_on_reset_callback(
    [link]() {
      if (auto executor_link = link.lock()) {
        executor_link->notify();
      }
    });
}

void NodeBaseInterface::add_service(
  const std::shared_ptr<ServiceBase> & service, const CallbackGroup::SharedPtr & group)
{
  add_entity(services_, service, group, "service");
}

void NodeBaseInterface::add_client(
  const std::shared_ptr<ClientBase> & client, const CallbackGroup::SharedPtr & group)
{
  add_entity(clients_, client, group, "client");
}

void NodeBaseInterface::add_waitable(
  const std::shared_ptr<Waitable> & waitable, const CallbackGroup::SharedPtr & group)
{
  add_entity(waitables_, waitable, group, "waitable");
}

void NodeBaseInterface::remove_waitable(const std::shared_ptr<Waitable> & waitable)
{
  {
    std::lock_guard<std::mutex> lock(entities_mutex_);
    for (auto it = waitables_.begin(); it != waitables_.end(); ) {
      // Matches by identity. A waitable that is not in the list removes nothing, yet the
      // generation still rises and the executor is still notified.
      it = it->entity.lock() == waitable ? waitables_.erase(it) : it + 1;
    }
    ++entities_generation_;
  }
  notify_executor();
}

void NodeBaseInterface::set_on_entities_changed(std::function<void()> on_entities_changed)
{
  std::lock_guard<std::mutex> lock(executor_link_->mutex);
  // An empty function switches notification off. A notify() that has already copied the earlier
  // function may still call it after this returns.
  executor_link_->wake = std::move(on_entities_changed);
}

void NodeBaseInterface::notify_executor()
{
  executor_link_->notify();
}

void NodeBaseInterface::for_each_callback_group(
  const std::function<void(CallbackGroup::SharedPtr)> & func)
{
  // Strong references, so that no group expires between the lock's release and its call.
  std::vector<CallbackGroup::SharedPtr> groups;
  {
    std::lock_guard<std::mutex> lock(entities_mutex_);
    for (const auto & weak_group : callback_groups_) {
      if (auto group = weak_group.lock()) {
        groups.push_back(std::move(group));
      }
    }
  }
  // Called without the lock, so that `func` may make entities of this node.
  for (const auto & group : groups) {
    func(group);
  }
}

NodeBaseInterface::Entities NodeBaseInterface::collect_entities(
  const std::function<bool(const CallbackGroup &)> & wanted)
{
  // Held over all six lists, so they form one consistent snapshot. `wanted` runs under this lock
  // and must not add entities or groups to this node, which would lock the mutex again. The strong
  // pointers returned keep the entities alive until the caller drops them.
  std::lock_guard<std::mutex> lock(entities_mutex_);
  return Entities{alive(publishers_, wanted), alive(subscriptions_, wanted),
    alive(timers_, wanted), alive(services_, wanted), alive(clients_, wanted),
    alive(waitables_, wanted)};
}

}  // namespace node_interfaces
}  // namespace rclcpp
