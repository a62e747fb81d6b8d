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

#include "rclcpp_lifecycle/lifecycle_node.hpp"

#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "lifecycle_msgs/msg/state.hpp"
#include "lifecycle_msgs/msg/transition.hpp"
#include "lifecycle_msgs/msg/transition_event.hpp"
#include "lifecycle_msgs/srv/change_state.hpp"
#include "lifecycle_msgs/srv/get_available_states.hpp"
#include "lifecycle_msgs/srv/get_available_transitions.hpp"
#include "lifecycle_msgs/srv/get_state.hpp"
#include "rclcpp/logging.hpp"
#include "rcutils/logging_macros.h"
#include "state_machine.hpp"

namespace rclcpp_lifecycle
{

namespace
{

using StateMsg = lifecycle_msgs::msg::State;
using CallbackReturn = LifecycleNode::CallbackReturn;

// The label comes from the shared table, where an id that is no state yields "unknown", so the
// State constructor does not meet the empty label it throws for.
rclcpp_lifecycle::State state_of(uint8_t id)
{
  return rclcpp_lifecycle::State(id, detail::state_label(id));
}

// Takes its label from the same table as state_of, so what the services and events report agrees
// with the State objects given to callbacks.
lifecycle_msgs::msg::State state_message(uint8_t id)
{
  lifecycle_msgs::msg::State message;
  message.id = id;
  message.label = detail::state_label(id);
  return message;
}

// Turns a callback's result into the label under which the transition table lists the way out of a
// transitional state. The strings must stay equal to those in lifecycle_transitions(), because
// change_state dereferences the entry it finds by them without a null check. The default branch
// treats ERROR and any value outside the enum as an error.
const char * outcome_label(CallbackReturn result)
{
  switch (result) {
    case CallbackReturn::SUCCESS: return "transition_success";
    case CallbackReturn::FAILURE: return "transition_failure";
    default: return "transition_error";
  }
}

}  // namespace

/// The state machine of one node, its callbacks and its services.
class LifecycleNode::Lifecycle
{
public:
  // Runs once the rclcpp::Node base is complete, so the node can already create publishers and
  // services. Without the communication interface the pointers to them stay null; the state
  // machine itself works the same, and move_to skips its event.
  Lifecycle(LifecycleNode & node, bool enable_communication_interface)
  : node_(node)
  {
    if (!enable_communication_interface) {
      return;
    }
    // rcl_lifecycle's own publisher, which does not deliver within the process.
    rclcpp::PublisherOptions events_options;
    // Set on the publisher itself, so it holds even when the node's options turn intra-process
    // communication on.
    events_options.use_intra_process_comm = rclcpp::IntraProcessSetting::Disable;
    // The qualified name picks the plain publisher of rclcpp::Node. LifecycleNode's own
    // create_publisher gives one that sends only while activated, which would lose events such as
    // unconfigured to configuring.
    events_ = node.rclcpp::Node::create_publisher<lifecycle_msgs::msg::TransitionEvent>(
      "~/transition_event", rclcpp::QoS(10), events_options);
    change_state_ = node.create_service<lifecycle_msgs::srv::ChangeState>(
      "~/change_state",
      [this](
        const std::shared_ptr<lifecycle_msgs::srv::ChangeState::Request> request,
        std::shared_ptr<lifecycle_msgs::srv::ChangeState::Response> response) {
        // change_state leaves the result alone when it refuses a request, so it needs a defined
        // value beforehand.
        CallbackReturn result = CallbackReturn::FAILURE;
        // True only if the transition exists and its callback returned SUCCESS. A configure
        // callback that returns ERROR answers false, even when on_error then brings the node back
        // to unconfigured.
        response->success =
        change_state(request->transition.id, request->transition.label, result) &&
        result == CallbackReturn::SUCCESS;
      });
    get_state_ = node.create_service<lifecycle_msgs::srv::GetState>(
      "~/get_state",
      [this](
        const std::shared_ptr<lifecycle_msgs::srv::GetState::Request>,
        std::shared_ptr<lifecycle_msgs::srv::GetState::Response> response) {
        // Reads through the lock, so a request served on another thread during a transition waits
        // for it and reports the state it ended in.
        response->current_state = state_message(current_id());
      });
    get_available_states_ = node.create_service<lifecycle_msgs::srv::GetAvailableStates>(
      "~/get_available_states",
      [](
        const std::shared_ptr<lifecycle_msgs::srv::GetAvailableStates::Request>,
        std::shared_ptr<lifecycle_msgs::srv::GetAvailableStates::Response> response) {
        // Lists the whole table, transitional states and "unknown" included, whatever the current
        // state; hence the lambda captures nothing.
        for (const detail::StateEntry & state : detail::lifecycle_states()) {
          response->available_states.push_back(state_message(state.id));
        }
      });
    get_available_transitions_ =
      node.create_service<lifecycle_msgs::srv::GetAvailableTransitions>(
      "~/get_available_transitions",
      [this](
        const std::shared_ptr<lifecycle_msgs::srv::GetAvailableTransitions::Request>,
        std::shared_ptr<lifecycle_msgs::srv::GetAvailableTransitions::Response> response) {
        // Just the transitions that leave the current state: configure and shutdown while
        // unconfigured, none once finalized.
        response->available_transitions = descriptions(true);
      });
    // The same type as above, as in Humble.
    get_transition_graph_ = node.create_service<lifecycle_msgs::srv::GetAvailableTransitions>(
      "~/get_transition_graph",
      [this](
        const std::shared_ptr<lifecycle_msgs::srv::GetAvailableTransitions::Request>,
        std::shared_ptr<lifecycle_msgs::srv::GetAvailableTransitions::Response> response) {
        // The complete table, including the outcome transitions that callback results select.
        response->available_transitions = descriptions(false);
      });
  }

  // change_state holds the same mutex for a whole transition, so other threads wait here until it
  // ends. A callback running inside the transition gets through, as the mutex is recursive, and
  // sees the transitional state.
  uint8_t current_id() const
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return current_.id();
  }

  // Hands out the member itself, not a copy: a reference kept by the caller shows later moves too.
  // Copy the State to remember one moment.
  const rclcpp_lifecycle::State & current() const {return current_;}

  // Builds messages from the transition table in table order, either for the whole graph or for
  // the entries that start in the current state.
  std::vector<lifecycle_msgs::msg::TransitionDescription> descriptions(bool from_current) const
  {
    // Read once, so all entries are filtered against the same state even if a transition runs on
    // another thread meanwhile.
    const uint8_t current = current_id();
    std::vector<lifecycle_msgs::msg::TransitionDescription> result;
    for (const detail::TransitionEntry & entry : detail::lifecycle_transitions()) {
      if (from_current && entry.start != current) {
        continue;
      }
      lifecycle_msgs::msg::TransitionDescription description;
      description.transition.id = entry.id;
      description.transition.label = entry.label;
      description.start_state = state_message(entry.start);
      description.goal_state = state_message(entry.goal);
      result.push_back(std::move(description));
    }
    return result;
  }

  // Keyed by the transitional state during which the callback runs, for example configuring for
  // on_configure. A second registration replaces the first, and an empty function gives control
  // back to the virtual method.
  void set_callback(uint8_t transitional_state, TransitionCallback callback)
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    callbacks_[transitional_state] = std::move(callback);
  }

  // Holds the entity weakly, so registering it does not keep it alive. Duplicates are not
  // filtered: an entity added twice is switched twice.
  void add_managed_entity(std::weak_ptr<ManagedEntityInterface> entity)
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    managed_entities_.push_back(std::move(entity));
  }

  // Works in two steps: collect the living entities under the lock, then call them from a local
  // list. An entity that registers another one while being switched therefore cannot disturb the
  // iteration; the newcomer waits for the next switch.
  void switch_managed_entities(bool activate)
  {
    std::vector<std::shared_ptr<ManagedEntityInterface>> entities;
    {
      std::lock_guard<std::recursive_mutex> lock(mutex_);
      for (auto it = managed_entities_.begin(); it != managed_entities_.end(); ) {
        // The shared pointer obtained here keeps the entity alive until its call below has
        // returned.
        if (auto entity = it->lock()) {
          entities.push_back(std::move(entity));
          ++it;
        } else {
          // Expired entries are dropped during this pass; erase returns the next element, so the
          // iterator is not advanced again.
          it = managed_entities_.erase(it);
        }
      }
    }
    for (const auto & entity : entities) {
      if (activate) {
        entity->on_activate();
      } else {
        entity->on_deactivate();
      }
    }
  }

  /// Runs the transition with `label` (when not empty) or `id` from the current state: its
  /// callback, then the move its result names, and error processing after an ERROR. False,
  /// with the state left alone, when the current state has no such transition.
  bool change_state(uint8_t id, const std::string & label, CallbackReturn & result)
  {
    // Held through the callbacks and both moves, so a request from another thread waits for the
    // whole transition. It has to be recursive because callbacks run under it and may read the
    // state or reach switch_managed_entities, which lock it again.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Saved before the first move, since current_ changes below while both the callback and error
    // processing are to be told where the transition began.
    const uint8_t start = current_.id();
    const detail::TransitionEntry * transition = detail::find_transition(start, id, label);
    if (transition == nullptr) {
      // Names the request the way find_transition looked it up: by label if one was given,
      // otherwise by number.
      const std::string requested = label.empty() ? std::to_string(id) : label;
      RCUTILS_LOG_WARN_NAMED(
        "rcl_lifecycle", "No transition matching %s found for current state %s",
        requested.c_str(), detail::state_label(start));
      // The second message is for requests by id; a refused label gets just the warning above.
      if (label.empty()) {
        RCLCPP_ERROR(
          node_.get_logger(),
          "Unable to start transition %u from current state %s: Transition is not registered., "
          "at %s:%d", static_cast<unsigned>(id), detail::state_label(start), __FILE__, __LINE__);
      }
      // Nothing was published or called, and result keeps whatever the caller had put in it.
      return false;
    }
    // The transitional state is entered, and its event sent, before the callback runs. A
    // successful configure thus goes unconfigured, configuring, callback, inactive.
    move_to(transition->goal);
    result = run_callback(transition->goal, start);
    // The label is not empty, so the id 0 plays no part in the lookup. Each transitional state has
    // an entry for all three outcomes, which is why the pointer is used unchecked: from
    // activating, "transition_failure" leads back to inactive.
    move_to(detail::find_transition(current_.id(), 0, outcome_label(result))->goal);
    // One pass is enough: no outcome of error processing leads back to error processing.
    if (current_.id() == StateMsg::TRANSITION_STATE_ERRORPROCESSING) {
      RCUTILS_LOG_WARN("Error occurred while doing error handling.");
      // Kept apart from result, so the caller still learns that the original callback returned
      // ERROR, even when the error was handled.
      const CallbackReturn error_result = run_callback(current_.id(), start);
      // SUCCESS leads to unconfigured; FAILURE and ERROR both lead to finalized.
      move_to(detail::find_transition(current_.id(), 0, outcome_label(error_result))->goal);
    }
    // Means that the transition was run, not that it succeeded; result tells that.
    return true;
  }

private:
  // A registered callback takes precedence over the virtual method. Exceptions end here as ERROR,
  // so change_state can go on to a primary state instead of being left in a transitional one.
  CallbackReturn run_callback(uint8_t transitional_state, uint8_t previous_state)
  {
    const rclcpp_lifecycle::State previous = state_of(previous_state);
    try {
      auto registered = callbacks_.find(transitional_state);
      // An empty std::function counts as not registered; calling it would throw
      // std::bad_function_call.
      if (registered != callbacks_.end() && registered->second) {
        return registered->second(previous);
      }
      // The default branch serves error processing, the one transitional state without a case of
      // its own.
      switch (transitional_state) {
        case StateMsg::TRANSITION_STATE_CONFIGURING: return node_.on_configure(previous);
        case StateMsg::TRANSITION_STATE_CLEANINGUP: return node_.on_cleanup(previous);
        case StateMsg::TRANSITION_STATE_SHUTTINGDOWN: return node_.on_shutdown(previous);
        case StateMsg::TRANSITION_STATE_ACTIVATING: return node_.on_activate(previous);
        case StateMsg::TRANSITION_STATE_DEACTIVATING: return node_.on_deactivate(previous);
        default: return node_.on_error(previous);
      }
    } catch (const std::exception & error) {
      RCUTILS_LOG_ERROR("Caught exception in callback for transition %d", transitional_state);
      RCUTILS_LOG_ERROR("Original error: %s", error.what());
    } catch (...) {
      // Catches what does not derive from std::exception, which offers no text to log.
      RCUTILS_LOG_ERROR("Caught exception in callback for transition %d", transitional_state);
      RCUTILS_LOG_ERROR("Original error: unknown exception");
    }
    // Reached only after an exception, since each path through the try block returns.
    return CallbackReturn::ERROR;
  }

  // Publishes the event while current_ still holds the state being left, then replaces it. The
  // event's transition and timestamp stay at their defaults.
  void move_to(uint8_t goal)
  {
    // Null when the node was built without its communication interface.
    if (events_) {
      lifecycle_msgs::msg::TransitionEvent event;
      event.start_state = state_message(current_.id());
      event.goal_state = state_message(goal);
      events_->publish(event);
    }
    current_ = state_of(goal);
  }

  // The owning node. It holds this object in a unique_ptr, so the reference stays valid for this
  // object's lifetime.
  LifecycleNode & node_;
  // Guards the state, the callbacks and the entity list. Mutable because const readers lock it as
  // well.
  mutable std::recursive_mutex mutex_;
  rclcpp_lifecycle::State current_ = state_of(StateMsg::PRIMARY_STATE_UNCONFIGURED);
  // Keyed by transitional state id; a missing key means the node's virtual method is used.
  std::map<uint8_t, TransitionCallback> callbacks_;
  std::vector<std::weak_ptr<ManagedEntityInterface>> managed_entities_;
  rclcpp::Publisher<lifecycle_msgs::msg::TransitionEvent>::SharedPtr events_;
  // The service pointers are kept because a service ends when its last shared pointer goes.
  rclcpp::Service<lifecycle_msgs::srv::ChangeState>::SharedPtr change_state_;
  rclcpp::Service<lifecycle_msgs::srv::GetState>::SharedPtr get_state_;
  rclcpp::Service<lifecycle_msgs::srv::GetAvailableStates>::SharedPtr get_available_states_;
  rclcpp::Service<lifecycle_msgs::srv::GetAvailableTransitions>::SharedPtr
    get_available_transitions_;
  rclcpp::Service<lifecycle_msgs::srv::GetAvailableTransitions>::SharedPtr get_transition_graph_;
};

// The base class is initialised first, so the Lifecycle constructor receives a node on which it
// can create its services.
LifecycleNode::LifecycleNode(
  const std::string & node_name, const rclcpp::NodeOptions & options,
  bool enable_communication_interface)
: rclcpp::Node(node_name, options),
  lifecycle_(std::make_unique<Lifecycle>(*this, enable_communication_interface))
{}

LifecycleNode::LifecycleNode(
  const std::string & node_name, const std::string & namespace_,
  const rclcpp::NodeOptions & options, bool enable_communication_interface)
: rclcpp::Node(node_name, namespace_, options),
  lifecycle_(std::make_unique<Lifecycle>(*this, enable_communication_interface))
{}

// Defined here because the unique_ptr needs the complete Lifecycle class to delete it, and that
// class is private to this source file.
LifecycleNode::~LifecycleNode() = default;

// The base class returns a pointer to rclcpp::Node; the cast shares its ownership and only changes
// the type.
std::shared_ptr<LifecycleNode> LifecycleNode::shared_from_this()
{
  return std::static_pointer_cast<LifecycleNode>(rclcpp::Node::shared_from_this());
}

std::shared_ptr<const LifecycleNode> LifecycleNode::shared_from_this() const
{
  return std::static_pointer_cast<const LifecycleNode>(rclcpp::Node::shared_from_this());
}

// The reference tracks the state machine, so its value changes with the next transition.
const State & LifecycleNode::get_current_state() const
{
  return lifecycle_->current();
}

std::vector<State> LifecycleNode::get_available_states() const
{
  std::vector<State> states;
  for (const detail::StateEntry & state : detail::lifecycle_states()) {
    states.emplace_back(state.id, state.label);
  }
  return states;
}

namespace
{
// Labels come from the tables, which have no empty ones, so the State constructor does not throw
// here.
std::vector<Transition> transitions_of(
  const std::vector<lifecycle_msgs::msg::TransitionDescription> & descriptions)
{
  std::vector<Transition> transitions;
  for (const auto & description : descriptions) {
    transitions.emplace_back(
      description.transition.id, description.transition.label,
      State(description.start_state.id, description.start_state.label),
      State(description.goal_state.id, description.goal_state.label));
  }
  return transitions;
}
}  // namespace

std::vector<Transition> LifecycleNode::get_available_transitions() const
{
  return transitions_of(lifecycle_->descriptions(true));
}

std::vector<Transition> LifecycleNode::get_transition_graph() const
{
  return transitions_of(lifecycle_->descriptions(false));
}

// Only the id of the given transition is used; its label and its states do not take part in the
// lookup.
const State & LifecycleNode::trigger_transition(const Transition & transition)
{
  CallbackReturn result;
  return trigger_transition(transition.id(), result);
}

const State & LifecycleNode::trigger_transition(
  const Transition & transition, CallbackReturn & cb_return_code)
{
  return trigger_transition(transition.id(), cb_return_code);
}

const State & LifecycleNode::trigger_transition(uint8_t transition_id)
{
  CallbackReturn result;
  return trigger_transition(transition_id, result);
}

// A refused request shows as an unchanged state, and cb_return_code is then not written, so
// callers who read it should set it first.
const State & LifecycleNode::trigger_transition(
  uint8_t transition_id, CallbackReturn & cb_return_code)
{
  lifecycle_->change_state(transition_id, "", cb_return_code);
  return get_current_state();
}

// Valid from unconfigured. SUCCESS ends in inactive, FAILURE returns to unconfigured, and an ERROR
// ends where on_error sends it.
const State & LifecycleNode::configure()
{
  return trigger_transition(lifecycle_msgs::msg::Transition::TRANSITION_CONFIGURE);
}

const State & LifecycleNode::configure(CallbackReturn & cb_return_code)
{
  return trigger_transition(lifecycle_msgs::msg::Transition::TRANSITION_CONFIGURE, cb_return_code);
}

// Valid from inactive; SUCCESS leads to unconfigured and FAILURE back to inactive.
const State & LifecycleNode::cleanup()
{
  return trigger_transition(lifecycle_msgs::msg::Transition::TRANSITION_CLEANUP);
}

const State & LifecycleNode::cleanup(CallbackReturn & cb_return_code)
{
  return trigger_transition(lifecycle_msgs::msg::Transition::TRANSITION_CLEANUP, cb_return_code);
}

// Valid from inactive; SUCCESS leads to active and FAILURE back to inactive.
const State & LifecycleNode::activate()
{
  return trigger_transition(lifecycle_msgs::msg::Transition::TRANSITION_ACTIVATE);
}

const State & LifecycleNode::activate(CallbackReturn & cb_return_code)
{
  return trigger_transition(lifecycle_msgs::msg::Transition::TRANSITION_ACTIVATE, cb_return_code);
}

// Valid from active; SUCCESS leads to inactive and FAILURE leaves the node active.
const State & LifecycleNode::deactivate()
{
  return trigger_transition(lifecycle_msgs::msg::Transition::TRANSITION_DEACTIVATE);
}

const State & LifecycleNode::deactivate(CallbackReturn & cb_return_code)
{
  return trigger_transition(
    lifecycle_msgs::msg::Transition::TRANSITION_DEACTIVATE, cb_return_code);
}

const State & LifecycleNode::shutdown()
{
  CallbackReturn result;
  return shutdown(result);
}

// Asks by label because shutdown has a different id for each of unconfigured, inactive and active,
// while the label is shared. From finalized nothing matches, so the state stays as it is.
const State & LifecycleNode::shutdown(CallbackReturn & cb_return_code)
{
  lifecycle_->change_state(0, "shutdown", cb_return_code);
  return get_current_state();
}

// As with the other register functions, the callback runs in place of the virtual method, not in
// addition to it, and the answer is true in all cases.
bool LifecycleNode::register_on_configure(TransitionCallback fcn)
{
  lifecycle_->set_callback(
    lifecycle_msgs::msg::State::TRANSITION_STATE_CONFIGURING, std::move(fcn));
  return true;
}

bool LifecycleNode::register_on_cleanup(TransitionCallback fcn)
{
  lifecycle_->set_callback(lifecycle_msgs::msg::State::TRANSITION_STATE_CLEANINGUP, std::move(fcn));
  return true;
}

bool LifecycleNode::register_on_shutdown(TransitionCallback fcn)
{
  lifecycle_->set_callback(
    lifecycle_msgs::msg::State::TRANSITION_STATE_SHUTTINGDOWN, std::move(fcn));
  return true;
}

// A callback registered here replaces on_activate, including its switching on of the managed
// entities.
bool LifecycleNode::register_on_activate(TransitionCallback fcn)
{
  lifecycle_->set_callback(lifecycle_msgs::msg::State::TRANSITION_STATE_ACTIVATING, std::move(fcn));
  return true;
}

bool LifecycleNode::register_on_deactivate(TransitionCallback fcn)
{
  lifecycle_->set_callback(
    lifecycle_msgs::msg::State::TRANSITION_STATE_DEACTIVATING, std::move(fcn));
  return true;
}

// The callback receives the primary state from which the failed transition started, not the
// transitional state in which the error arose.
bool LifecycleNode::register_on_error(TransitionCallback fcn)
{
  lifecycle_->set_callback(
    lifecycle_msgs::msg::State::TRANSITION_STATE_ERRORPROCESSING, std::move(fcn));
  return true;
}

// Overrides that should switch on the node's publishers must call this one; otherwise the managed
// entities stay inactive although the node becomes active.
CallbackReturn LifecycleNode::on_activate(const State &)
{
  lifecycle_->switch_managed_entities(true);
  return CallbackReturn::SUCCESS;
}

// The counterpart of on_activate: an override that leaves it out leaves the managed entities
// switched on in the inactive state.
CallbackReturn LifecycleNode::on_deactivate(const State &)
{
  lifecycle_->switch_managed_entities(false);
  return CallbackReturn::SUCCESS;
}

void LifecycleNode::add_managed_entity(std::weak_ptr<ManagedEntityInterface> managed_entity)
{
  lifecycle_->add_managed_entity(std::move(managed_entity));
}

}  // namespace rclcpp_lifecycle
