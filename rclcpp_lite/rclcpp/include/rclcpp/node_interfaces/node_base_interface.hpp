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

#ifndef RCLCPP__NODE_INTERFACES__NODE_BASE_INTERFACE_HPP_
#define RCLCPP__NODE_INTERFACES__NODE_BASE_INTERFACE_HPP_

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "rclcpp/callback_group.hpp"
#include "rclcpp/context.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/node_options.hpp"

namespace rclcpp
{

class ClientBase;
class PublisherBase;
class ServiceBase;
class SubscriptionBase;
class TimerBase;
class Waitable;

namespace detail
{
struct RemapRule;
}  // namespace detail

namespace node_interfaces
{

/// What a node is to the rest of the library: its names, its context and participant, and
/// the entities an executor has to serve.
class NodeBaseInterface
{
public:
  RCLCPP_SMART_PTR_ALIASES_ONLY(NodeBaseInterface)

  /// Validates and remaps the name and namespace, then joins the context's participant.
  NodeBaseInterface(
    const std::string & node_name, const std::string & namespace_,
    const NodeOptions & options);
  ~NodeBaseInterface();
  RCLCPP_DISABLE_COPY(NodeBaseInterface)

  const char * get_name() const {return name_.c_str();}
  const char * get_namespace() const {return namespace_.c_str();}
  const char * get_fully_qualified_name() const {return fully_qualified_name_.c_str();}
  const std::string & get_logger_name() const {return logger_name_;}
  Context::SharedPtr get_context() {return context_;}
  std::shared_ptr<detail::Participant> get_participant() {return participant_;}
  /// The node's key in what its participant announces on the ROS graph.
  uint64_t get_graph_node() const {return graph_node_;}

  CallbackGroup::SharedPtr create_callback_group(
    CallbackGroupType group_type, bool automatically_add_to_executor_with_node = true);
  CallbackGroup::SharedPtr get_default_callback_group() {return default_callback_group_;}
  /// Whether `group` was made by this node (its default group included).
  bool callback_group_in_node(const CallbackGroup::SharedPtr & group);

  /// Whether the node's publishers and subscriptions deliver within the process unless their
  /// options say otherwise (NodeOptions::use_intra_process_comms).
  bool get_use_intra_process_default() const {return use_intra_process_default_;}
  /// Whether the node's subscriptions publish topic statistics unless their options say
  /// otherwise (NodeOptions::enable_topic_statistics).
  bool get_enable_topic_statistics_default() const {return enable_topic_statistics_default_;}

  /// Set while an executor serves this node: a node has one executor at a time.
  std::atomic_bool & get_associated_with_executor_atomic() {return associated_with_executor_;}

  /// The name a publisher or subscription on `topic_name` uses: expanded, remapped (this
  /// node's own rules first, then the command line's; none with `only_expand`) and validated.
  std::string resolve_topic_name(
    const std::string & topic_name, bool is_service = false, bool only_expand = false) const;

  /// Each entity runs its callbacks in `group`, the node's default group when empty. Throw
  /// std::runtime_error when the group is not this node's.
  void add_publisher(
    const std::shared_ptr<PublisherBase> & publisher, const CallbackGroup::SharedPtr & group);
  /// With the subscription's side for messages from within the process, as a waitable.
  void add_subscription(
    const std::shared_ptr<SubscriptionBase> & subscription,
    const CallbackGroup::SharedPtr & group);
  void add_timer(const std::shared_ptr<TimerBase> & timer, const CallbackGroup::SharedPtr & group);
  void add_service(
    const std::shared_ptr<ServiceBase> & service, const CallbackGroup::SharedPtr & group);
  void add_client(
    const std::shared_ptr<ClientBase> & client, const CallbackGroup::SharedPtr & group);
  void add_waitable(
    const std::shared_ptr<Waitable> & waitable, const CallbackGroup::SharedPtr & group);
  /// The node serves the waitable no more; nothing happens when it did not.
  void remove_waitable(const std::shared_ptr<Waitable> & waitable);

  /// An entity and the group its callbacks run in.
  template<typename T>
  struct Grouped
  {
    std::shared_ptr<T> entity;
    CallbackGroup::SharedPtr group;
  };

  struct Entities
  {
    std::vector<Grouped<PublisherBase>> publishers;
    std::vector<Grouped<SubscriptionBase>> subscriptions;
    std::vector<Grouped<TimerBase>> timers;
    std::vector<Grouped<ServiceBase>> services;
    std::vector<Grouped<ClientBase>> clients;
    std::vector<Grouped<Waitable>> waitables;
  };

  /// The groups of this node that are still alive, in creation order (the default first).
  void for_each_callback_group(const std::function<void(CallbackGroup::SharedPtr)> & func);

  /// The entities still alive whose group is still alive and `wanted`, in creation order.
  Entities collect_entities(const std::function<bool(const CallbackGroup &)> & wanted);
  /// Changes whenever an entity or a group is added, so executors know when to look again.
  uint64_t get_entities_generation() const {return entities_generation_.load();}

  /// Wakes the executor that serves this node, from any thread: after each entity or group is
  /// added, and when a timer of the node is reset. An empty function stops the calls.
  void set_on_entities_changed(std::function<void()> on_entities_changed);

private:
  struct ExecutorLink;
  template<typename T>
  struct Entry
  {
    std::weak_ptr<T> entity;
    std::weak_ptr<CallbackGroup> group;
  };

  template<typename T>
  void add_entity(
    std::vector<Entry<T>> & entries, const std::shared_ptr<T> & entity,
    const CallbackGroup::SharedPtr & group, const char * kind);
  void notify_executor();

  Context::SharedPtr context_;
  // This node's own remap rules, then the command line's: the first match wins.
  std::shared_ptr<const std::vector<detail::RemapRule>> remap_rules_;
  std::string name_;
  std::string namespace_;
  std::string fully_qualified_name_;
  std::string logger_name_;
  std::shared_ptr<detail::Participant> participant_;
  uint64_t graph_node_ = 0;
  bool use_intra_process_default_ = false;
  bool enable_topic_statistics_default_ = false;
  CallbackGroup::SharedPtr default_callback_group_;
  std::atomic_bool associated_with_executor_{false};
  // Shared with the node's timers, which may be reset after the node is gone.
  std::shared_ptr<ExecutorLink> executor_link_;

  std::mutex entities_mutex_;
  std::vector<std::weak_ptr<CallbackGroup>> callback_groups_;
  std::vector<Entry<PublisherBase>> publishers_;
  std::vector<Entry<SubscriptionBase>> subscriptions_;
  std::vector<Entry<TimerBase>> timers_;
  std::vector<Entry<ServiceBase>> services_;
  std::vector<Entry<ClientBase>> clients_;
  std::vector<Entry<Waitable>> waitables_;
  std::atomic<uint64_t> entities_generation_{0};
  // This node's /rosout publisher and its place among the loggers whose records go out on it.
  std::shared_ptr<void> rosout_registration_;
};

}  // namespace node_interfaces
}  // namespace rclcpp

#endif  // RCLCPP__NODE_INTERFACES__NODE_BASE_INTERFACE_HPP_
