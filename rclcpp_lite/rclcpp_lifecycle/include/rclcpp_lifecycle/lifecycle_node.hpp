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

#ifndef RCLCPP_LIFECYCLE__LIFECYCLE_NODE_HPP_
#define RCLCPP_LIFECYCLE__LIFECYCLE_NODE_HPP_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rclcpp/macros.hpp"
#include "rclcpp/node.hpp"
#include "rclcpp/node_options.hpp"
#include "rclcpp/publisher_options.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp_lifecycle/lifecycle_publisher.hpp"
#include "rclcpp_lifecycle/managed_entity.hpp"
#include "rclcpp_lifecycle/node_interfaces/lifecycle_node_interface.hpp"
#include "rclcpp_lifecycle/state.hpp"
#include "rclcpp_lifecycle/transition.hpp"

namespace rclcpp_lifecycle
{

/// A node with a managed lifecycle: unconfigured, inactive, active, finalized, moved on by its
/// own calls or by the services `~/change_state` and friends, each move announced on
/// `~/transition_event`. Its publishers publish only while it is active.
///
/// Here it is an rclcpp::Node as well, so that it offers the Node API it carries in Humble.
class LifecycleNode : public rclcpp::Node, public node_interfaces::LifecycleNodeInterface
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(LifecycleNode)

  using CallbackReturn = node_interfaces::LifecycleNodeInterface::CallbackReturn;
  using TransitionCallback = std::function<CallbackReturn(const State &)>;

  /// `enable_communication_interface` false makes none of the lifecycle services and no
  /// transition_event publisher.
  explicit LifecycleNode(
    const std::string & node_name, const rclcpp::NodeOptions & options = rclcpp::NodeOptions(),
    bool enable_communication_interface = true);
  LifecycleNode(
    const std::string & node_name, const std::string & namespace_,
    const rclcpp::NodeOptions & options = rclcpp::NodeOptions(),
    bool enable_communication_interface = true);
  ~LifecycleNode() override;

  std::shared_ptr<LifecycleNode> shared_from_this();
  std::shared_ptr<const LifecycleNode> shared_from_this() const;

  /// A publisher that publishes only while the node is active.
  template<typename MessageT, typename AllocatorT = std::allocator<void>>
  std::shared_ptr<LifecyclePublisher<MessageT, AllocatorT>> create_publisher(
    const std::string & topic_name, const rclcpp::QoS & qos,
    const rclcpp::PublisherOptionsWithAllocator<AllocatorT> & options =
    rclcpp::PublisherOptionsWithAllocator<AllocatorT>())
  {
    auto publisher = rclcpp::Node::create_publisher<
      MessageT, AllocatorT, LifecyclePublisher<MessageT, AllocatorT>>(topic_name, qos, options);
    add_managed_entity(publisher);
    return publisher;
  }

  const State & get_current_state() const;
  std::vector<State> get_available_states() const;
  /// The transitions that start at the current state.
  std::vector<Transition> get_available_transitions() const;
  std::vector<Transition> get_transition_graph() const;

  /// By the transition's id. A transition the current state does not have is refused with a
  /// warning and leaves the state as it is.
  const State & trigger_transition(const Transition & transition);
  const State & trigger_transition(const Transition & transition, CallbackReturn & cb_return_code);
  const State & trigger_transition(uint8_t transition_id);
  const State & trigger_transition(uint8_t transition_id, CallbackReturn & cb_return_code);

  const State & configure();
  const State & configure(CallbackReturn & cb_return_code);
  const State & cleanup();
  const State & cleanup(CallbackReturn & cb_return_code);
  const State & activate();
  const State & activate(CallbackReturn & cb_return_code);
  const State & deactivate();
  const State & deactivate(CallbackReturn & cb_return_code);
  /// From whichever primary state the node is in.
  const State & shutdown();
  const State & shutdown(CallbackReturn & cb_return_code);

  /// In place of the virtual on_* of the same name.
  bool register_on_configure(TransitionCallback fcn);
  bool register_on_cleanup(TransitionCallback fcn);
  bool register_on_shutdown(TransitionCallback fcn);
  bool register_on_activate(TransitionCallback fcn);
  bool register_on_deactivate(TransitionCallback fcn);
  bool register_on_error(TransitionCallback fcn);

  /// Activates the node's managed entities, its publishers among them.
  CallbackReturn on_activate(const State & previous_state) override;
  CallbackReturn on_deactivate(const State & previous_state) override;

  void add_managed_entity(std::weak_ptr<ManagedEntityInterface> managed_entity);

private:
  class Lifecycle;
  std::unique_ptr<Lifecycle> lifecycle_;
};

}  // namespace rclcpp_lifecycle

#endif  // RCLCPP_LIFECYCLE__LIFECYCLE_NODE_HPP_
