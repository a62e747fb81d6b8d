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

#ifndef RCLCPP__NODE_INTERFACES__NODE_PARAMETERS_INTERFACE_HPP_
#define RCLCPP__NODE_INTERFACES__NODE_PARAMETERS_INTERFACE_HPP_

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "rcl_interfaces/msg/list_parameters_result.hpp"
#include "rcl_interfaces/msg/parameter_descriptor.hpp"
#include "rcl_interfaces/msg/parameter_event.hpp"
#include "rcl_interfaces/msg/set_parameters_result.hpp"
#include "rclcpp/clock.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/node_options.hpp"
#include "rclcpp/parameter.hpp"
#include "rclcpp/parameter_value.hpp"
#include "rclcpp/publisher.hpp"

namespace rclcpp
{
namespace node_interfaces
{

/// A declared parameter: its value (NOT_SET while uninitialized) and its descriptor.
struct ParameterInfo
{
  rclcpp::ParameterValue value;
  rcl_interfaces::msg::ParameterDescriptor descriptor;
};

/// Keeps an on-set callback registered for as long as someone holds it.
struct OnSetParametersCallbackHandle
{
  RCLCPP_SMART_PTR_DEFINITIONS(OnSetParametersCallbackHandle)

  using OnParametersSetCallbackType =
    std::function<rcl_interfaces::msg::SetParametersResult(
        const std::vector<rclcpp::Parameter> &)>;

  OnParametersSetCallbackType callback;
};

/// A node's parameters: declarations, the overrides given to the node, sets with their checks
/// and callbacks, and the events on /parameter_events.
class NodeParametersInterface
{
public:
  RCLCPP_SMART_PTR_ALIASES_ONLY(NodeParametersInterface)

  using OnParametersSetCallbackType = OnSetParametersCallbackHandle::OnParametersSetCallbackType;

  /// Gathers the overrides for this node and, unless the options say otherwise, makes the
  /// /parameter_events publisher; `node_base` must outlive this object. Events are stamped
  /// with `clock`, or the system clock without one.
  NodeParametersInterface(
    NodeBaseInterface * node_base, const NodeOptions & options,
    rclcpp::Clock::SharedPtr clock = nullptr);
  virtual ~NodeParametersInterface();
  RCLCPP_DISABLE_COPY(NodeParametersInterface)

  const rclcpp::ParameterValue & declare_parameter(
    const std::string & name, const rclcpp::ParameterValue & default_value,
    const rcl_interfaces::msg::ParameterDescriptor & parameter_descriptor =
    rcl_interfaces::msg::ParameterDescriptor(),
    bool ignore_override = false);
  const rclcpp::ParameterValue & declare_parameter(
    const std::string & name, rclcpp::ParameterType type,
    const rcl_interfaces::msg::ParameterDescriptor & parameter_descriptor =
    rcl_interfaces::msg::ParameterDescriptor(),
    bool ignore_override = false);
  void undeclare_parameter(const std::string & name);
  bool has_parameter(const std::string & name) const;

  /// One atomic set per element; the results in the same order.
  std::vector<rcl_interfaces::msg::SetParametersResult> set_parameters(
    const std::vector<rclcpp::Parameter> & parameters);
  rcl_interfaces::msg::SetParametersResult set_parameters_atomically(
    const std::vector<rclcpp::Parameter> & parameters);

  std::vector<rclcpp::Parameter> get_parameters(const std::vector<std::string> & names) const;
  rclcpp::Parameter get_parameter(const std::string & name) const;
  bool get_parameter(const std::string & name, rclcpp::Parameter & parameter) const;
  /// The declared parameters named `prefix.<key>` (all of them for an empty prefix), keyed by
  /// what follows the prefix; false when none matched.
  bool get_parameters_by_prefix(
    const std::string & prefix, std::map<std::string, rclcpp::Parameter> & parameters) const;
  std::vector<rcl_interfaces::msg::ParameterDescriptor> describe_parameters(
    const std::vector<std::string> & names) const;
  std::vector<uint8_t> get_parameter_types(const std::vector<std::string> & names) const;
  rcl_interfaces::msg::ListParametersResult list_parameters(
    const std::vector<std::string> & prefixes, uint64_t depth) const;

  /// Newest registration first when a set is checked.
  OnSetParametersCallbackHandle::SharedPtr add_on_set_parameters_callback(
    OnParametersSetCallbackType callback);
  void remove_on_set_parameters_callback(const OnSetParametersCallbackHandle * const handler);

  /// The initial values this node's declarations take, by parameter name.
  const std::map<std::string, rclcpp::ParameterValue> & get_parameter_overrides() const;

private:
  using ParameterMap = std::map<std::string, ParameterInfo>;

  struct CallbackGuard;

  void throw_if_in_callback() const;
  /// Runs the on-set callbacks, newest first, until one refuses.
  rcl_interfaces::msg::SetParametersResult call_callbacks(
    const std::vector<rclcpp::Parameter> & parameters);
  void publish_event(rcl_interfaces::msg::ParameterEvent && event);
  /// The four read-only qos_overrides./parameter_events.publisher.* parameters, then the
  /// publisher with the QoS they give.
  void declare_qos_parameters_and_publisher();

  NodeBaseInterface * node_base_;
  rclcpp::Clock::SharedPtr clock_;
  std::string fully_qualified_name_;
  bool allow_undeclared_ = false;
  std::map<std::string, rclcpp::ParameterValue> overrides_;

  mutable std::recursive_mutex mutex_;
  ParameterMap parameters_;
  std::list<OnSetParametersCallbackHandle::WeakPtr> callbacks_;
  bool in_callback_ = false;

  std::shared_ptr<rclcpp::Publisher<rcl_interfaces::msg::ParameterEvent>> events_publisher_;
  // Events of the declarations made before the publisher exists, written once it does.
  std::vector<rcl_interfaces::msg::ParameterEvent> pending_events_;
  bool events_enabled_ = true;
};

}  // namespace node_interfaces
}  // namespace rclcpp

#endif  // RCLCPP__NODE_INTERFACES__NODE_PARAMETERS_INTERFACE_HPP_
