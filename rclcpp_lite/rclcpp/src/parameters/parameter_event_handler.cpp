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


#include "rclcpp/parameter_event_handler.hpp"

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "rclcpp/any_subscription_callback.hpp"
#include "rclcpp/subscription_options.hpp"

namespace rclcpp
{

// Delivers parameter events from the "/parameter_events" topic to callbacks registered either for
// whole events or for one parameter of one node. The constructor subscribes, and each message goes
// to Callbacks::on_event, which matches it against the registered entries and calls those that
// fit. The add methods return a shared handle that the caller must keep, because the registry
// holds handles weakly; the remove methods take that same handle back. One mutex guards the
// registry for adding, removing and delivery. The get_parameter helpers read only the event passed
// in, so callbacks may use them as well.
ParameterEventHandler::ParameterEventHandler(
  node_interfaces::NodeBaseInterface::SharedPtr node_base,
  node_interfaces::NodeTopicsInterface::SharedPtr node_topics, const rclcpp::QoS & qos)
: node_base_(std::move(node_base)), callbacks_(std::make_shared<Callbacks>())
{
  using Event = rcl_interfaces::msg::ParameterEvent;
  // The subscription holds the callbacks, not the handler, which may go first.
  std::weak_ptr<Callbacks> callbacks = callbacks_;
  AnySubscriptionCallback<Event, std::allocator<void>> any_callback;
  any_callback.set(
    [callbacks](std::shared_ptr<const Event> event) {
      // Locking gives a temporary owner, so the registry stays alive until on_event returns even
      // if the handler is destroyed meanwhile. Once the registry is gone, the event is dropped.
      if (auto live = callbacks.lock()) {
        live->on_event(*event);
      }
    });
  event_subscription_ = std::make_shared<Subscription<Event>>(
    node_base_.get(), "/parameter_events", qos, std::move(any_callback), SubscriptionOptions(),
    Subscription<Event>::MessageMemoryStrategyType::create_default());
  node_topics->add_subscription(event_subscription_, nullptr);
}

ParameterEventCallbackHandle::SharedPtr ParameterEventHandler::add_parameter_event_callback(
  ParameterEventCallbackType callback)
{
  auto handle = std::make_shared<ParameterEventCallbackHandle>();
  handle->callback = std::move(callback);
  std::lock_guard<std::mutex> lock(callbacks_->mutex);
  // The list keeps a weak reference, so a callback lasts only as long as someone holds its handle.
  // Adding at the front makes the newest callback run first.
  callbacks_->event_callbacks.push_front(handle);
  return handle;
}

void ParameterEventHandler::remove_parameter_event_callback(
  ParameterEventCallbackHandle::SharedPtr callback_handle)
{
  std::lock_guard<std::mutex> lock(callbacks_->mutex);
  auto & list = callbacks_->event_callbacks;
  const auto found = std::find_if(
    list.begin(), list.end(), [&callback_handle](
      const ParameterEventCallbackHandle::WeakPtr & held) {
      return held.lock() == callback_handle;
    });
  // The null test is needed besides the search: an expired entry locks to null and compares equal
  // to a null handle, so without the test that entry would be erased.
  if (callback_handle == nullptr || found == list.end()) {
    throw std::runtime_error("Callback doesn't exist");
  }
  list.erase(found);
}

ParameterCallbackHandle::SharedPtr ParameterEventHandler::add_parameter_callback(
  const std::string & parameter_name, ParameterCallbackType callback,
  const std::string & node_name)
{
  auto handle = std::make_shared<ParameterCallbackHandle>();
  handle->callback = std::move(callback);
  handle->parameter_name = parameter_name;
  // The full name is stored because on_event compares it with event.node as an exact string.
  handle->node_name = resolve_node_name(node_name);
  std::lock_guard<std::mutex> lock(callbacks_->mutex);
  // The first callback for a pair creates its list. The key order, parameter then node, must match
  // the key built in remove_parameter_callback and the arguments passed in on_event.
  callbacks_->parameter_callbacks[{handle->parameter_name, handle->node_name}].push_front(handle);
  return handle;
}

void ParameterEventHandler::remove_parameter_callback(
  ParameterCallbackHandle::SharedPtr callback_handle)
{
  if (callback_handle == nullptr) {
    throw std::runtime_error("Callback doesn't exist");
  }
  std::lock_guard<std::mutex> lock(callbacks_->mutex);
  // The key is rebuilt from the handle's own fields, so they must still hold what
  // add_parameter_callback wrote; otherwise the entry is not found and the call throws.
  const auto key = std::make_pair(callback_handle->parameter_name, callback_handle->node_name);
  auto entry = callbacks_->parameter_callbacks.find(key);
  if (entry != callbacks_->parameter_callbacks.end()) {
    auto & list = entry->second;
    const auto found = std::find_if(
      list.begin(), list.end(), [&callback_handle](const ParameterCallbackHandle::WeakPtr & held) {
        return held.lock() == callback_handle;
      });
    if (found != list.end()) {
      list.erase(found);
      // An emptied list goes together with its key, so that on_event stops searching events for
      // it. The reference `list` points into the entry and must not be used after the erase.
      if (list.empty()) {
        callbacks_->parameter_callbacks.erase(entry);
      }
      return;
    }
  }
  throw std::runtime_error("Callback doesn't exist");
}

bool ParameterEventHandler::get_parameter_from_event(
  const rcl_interfaces::msg::ParameterEvent & event, rclcpp::Parameter & parameter,
  const std::string & parameter_name, const std::string & node_name)
{
  // An empty node name accepts an event from any node; any other must equal the event's node
  // exactly, as no name is resolved here.
  if (!node_name.empty() && event.node != node_name) {
    return false;
  }
  // New parameters are searched before changed ones and the first match wins. Deleted parameters
  // are not searched, so a deletion gives false and leaves `parameter` untouched.
  for (const auto * parameters : {&event.new_parameters, &event.changed_parameters}) {
    for (const auto & message : *parameters) {
      if (message.name == parameter_name) {
        parameter = rclcpp::Parameter::from_parameter_msg(message);
        return true;
      }
    }
  }
  return false;
}

rclcpp::Parameter ParameterEventHandler::get_parameter_from_event(
  const rcl_interfaces::msg::ParameterEvent & event, const std::string & parameter_name,
  const std::string & node_name)
{
  rclcpp::Parameter parameter;
  // This overload returns the parameter itself and cannot report false, so a miss becomes an
  // exception.
  if (!get_parameter_from_event(event, parameter, parameter_name, node_name)) {
    throw std::runtime_error(
            "Parameter '" + parameter_name + "' of node '" + node_name +
            "' is not part of parameter event");
  }
  return parameter;
}

// New parameters come first, then changed ones, each group in message order. An event that carries
// only deletions gives an empty vector.
std::vector<rclcpp::Parameter> ParameterEventHandler::get_parameters_from_event(
  const rcl_interfaces::msg::ParameterEvent & event)
{
  std::vector<rclcpp::Parameter> parameters;
  for (const auto * messages : {&event.new_parameters, &event.changed_parameters}) {
    for (const auto & message : *messages) {
      parameters.push_back(rclcpp::Parameter::from_parameter_msg(message));
    }
  }
  return parameters;
}

std::string ParameterEventHandler::resolve_node_name(const std::string & node_name) const
{
  if (node_name.empty()) {
    return node_base_->get_fully_qualified_name();
  }
  if (node_name.front() == '/') {
    return node_name;
  }
  const std::string node_namespace = node_base_->get_namespace();
  // In namespace "/demo", "talker" becomes "/demo/talker". The root namespace already is a slash,
  // so it is handled apart to give "/talker" and not "//talker".
  return node_namespace == "/" ? "/" + node_name : node_namespace + "/" + node_name;
}

void ParameterEventHandler::Callbacks::on_event(const rcl_interfaces::msg::ParameterEvent & event)
{
  // Taken under the lock and called without it, so that a callback may add or remove some.
  std::vector<std::pair<ParameterCallbackHandle::SharedPtr, rclcpp::Parameter>> for_parameters;
  std::vector<ParameterEventCallbackHandle::SharedPtr> for_events;
  {
    std::lock_guard<std::mutex> lock(mutex);
    for (auto & entry : parameter_callbacks) {
      rclcpp::Parameter parameter;
      if (!get_parameter_from_event(event, parameter, entry.first.first, entry.first.second)) {
        continue;
      }
      for (const auto & held : entry.second) {
        // The shared handles gathered here keep the callbacks alive through the calls below, so
        // one removed after the lock is released still receives this event.
        if (auto handle = held.lock()) {
          for_parameters.emplace_back(std::move(handle), parameter);
        }
      }
    }
    for (const auto & held : event_callbacks) {
      if (auto handle = held.lock()) {
        for_events.push_back(std::move(handle));
      }
    }
  }
  // Parameter callbacks run before whole-event callbacks, one after another in the delivering
  // thread. An exception from one ends the delivery to those after it.
  for (const auto & [handle, parameter] : for_parameters) {
    handle->callback(parameter);
  }
  for (const auto & handle : for_events) {
    handle->callback(event);
  }
}

}  // namespace rclcpp
