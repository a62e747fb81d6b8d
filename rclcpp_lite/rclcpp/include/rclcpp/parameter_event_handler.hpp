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


#ifndef RCLCPP__PARAMETER_EVENT_HANDLER_HPP_
#define RCLCPP__PARAMETER_EVENT_HANDLER_HPP_

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "rcl_interfaces/msg/parameter_event.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/node_interfaces/node_topics_interface.hpp"
#include "rclcpp/parameter.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp/subscription.hpp"
#include "rmw/qos_profiles.h"

namespace rclcpp
{

struct ParameterCallbackHandle
{
  RCLCPP_SMART_PTR_DEFINITIONS(ParameterCallbackHandle)

  using ParameterCallbackType = std::function<void (const rclcpp::Parameter &)>;

  std::string parameter_name;
  std::string node_name;
  ParameterCallbackType callback;
};

struct ParameterEventCallbackHandle
{
  RCLCPP_SMART_PTR_DEFINITIONS(ParameterEventCallbackHandle)

  using ParameterEventCallbackType =
    std::function<void (const rcl_interfaces::msg::ParameterEvent &)>;

  ParameterEventCallbackType callback;
};

/// Calls back on the parameter events of any node, heard on /parameter_events through a
/// subscription of the given node: for one parameter of one node, or for every event. A
/// callback runs for as long as its handle lives; the latest added for a parameter runs first,
/// and parameter callbacks run before event callbacks. Callbacks run in the executor that
/// serves the node, and may add and remove callbacks.
class ParameterEventHandler
{
public:
  template<typename NodeT>
  explicit ParameterEventHandler(
    NodeT node,
    const rclcpp::QoS & qos =
    rclcpp::QoS(rclcpp::QoSInitialization::from_rmw(rmw_qos_profile_parameter_events)))
  : ParameterEventHandler(
      node->get_node_base_interface(), node->get_node_topics_interface(), qos)
  {}

  ParameterEventHandler(
    node_interfaces::NodeBaseInterface::SharedPtr node_base,
    node_interfaces::NodeTopicsInterface::SharedPtr node_topics, const rclcpp::QoS & qos);

  using ParameterEventCallbackType = ParameterEventCallbackHandle::ParameterEventCallbackType;
  using ParameterCallbackType = ParameterCallbackHandle::ParameterCallbackType;

  ParameterEventCallbackHandle::SharedPtr add_parameter_event_callback(
    ParameterEventCallbackType callback);
  /// Throws std::runtime_error for a handle not added here.
  void remove_parameter_event_callback(ParameterEventCallbackHandle::SharedPtr callback_handle);

  /// For `parameter_name` of `node_name`: this node when empty, relative names in this node's
  /// namespace. Runs when the parameter is declared or changes.
  ParameterCallbackHandle::SharedPtr add_parameter_callback(
    const std::string & parameter_name, ParameterCallbackType callback,
    const std::string & node_name = "");
  /// Throws std::runtime_error for a handle not added here.
  void remove_parameter_callback(ParameterCallbackHandle::SharedPtr callback_handle);

  /// Whether `event` (of `node_name`, any node when empty) declares or changes
  /// `parameter_name`, and if so its new value in `parameter`.
  static bool get_parameter_from_event(
    const rcl_interfaces::msg::ParameterEvent & event, rclcpp::Parameter & parameter,
    const std::string & parameter_name, const std::string & node_name = "");
  /// The same; throws std::runtime_error when the event does not.
  static rclcpp::Parameter get_parameter_from_event(
    const rcl_interfaces::msg::ParameterEvent & event, const std::string & parameter_name,
    const std::string & node_name = "");
  /// The parameters `event` declares or changes.
  static std::vector<rclcpp::Parameter> get_parameters_from_event(
    const rcl_interfaces::msg::ParameterEvent & event);

private:
  struct Callbacks
  {
    std::mutex mutex;
    std::map<std::pair<std::string, std::string>,
      std::list<ParameterCallbackHandle::WeakPtr>> parameter_callbacks;
    std::list<ParameterEventCallbackHandle::WeakPtr> event_callbacks;

    void on_event(const rcl_interfaces::msg::ParameterEvent & event);
  };

  std::string resolve_node_name(const std::string & node_name) const;

  node_interfaces::NodeBaseInterface::SharedPtr node_base_;
  std::shared_ptr<Callbacks> callbacks_;
  rclcpp::Subscription<rcl_interfaces::msg::ParameterEvent>::SharedPtr event_subscription_;
};

}  // namespace rclcpp

#endif  // RCLCPP__PARAMETER_EVENT_HANDLER_HPP_
