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

#include "rclcpp/node_interfaces/node_parameters_interface.hpp"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "arguments/arguments.hpp"
#include "context/context_internal.hpp"
#include "parameters/parameter_yaml.hpp"
#include "rclcpp/detail/qos_parameters.hpp"
#include "rclcpp/exceptions/exceptions.hpp"

namespace rclcpp
{
namespace node_interfaces
{

namespace
{

using rcl_interfaces::msg::ParameterDescriptor;
using rcl_interfaces::msg::SetParametersResult;

// Stores a node's named parameters with their descriptors, checks new values, and announces
// accepted changes as parameter events. The constructor gathers the override values first, because
// declarations look them up, then declares parameters, and makes the event publisher last. A value
// that is declared or set follows one path: lock mutex_, refuse calls from inside a callback,
// check type and range, ask the registered callbacks, store, then pass an event to publish_event.
// Events raised before the publisher exists wait in pending_events_. Lookups take the same
// recursive lock without the callback test, so a callback may read parameters but not change them.
SetParametersResult success()
{
  SetParametersResult result;
  result.successful = true;
  return result;
}

SetParametersResult failure(const std::string & reason)
{
  SetParametersResult result;
  result.successful = false;
  result.reason = reason;
  return result;
}

// An empty name is reported by exception even from set_parameters_atomically, where a refused
// value comes back as a failed result instead.
void check_name(const std::string & name)
{
  if (name.empty()) {
    throw exceptions::InvalidParametersException("parameter name must not be empty");
  }
}

// Equal within 100 units in the last place, relative to the size of the two values.
bool nearly_equal(double x, double y)
{
  // The tolerance grows with the operands: near 1.0 the sum is about 2, which allows a gap of
  // roughly 4.4e-14. Two zeros compare equal because 0 <= 0, but a nonzero value never passes as
  // equal to exactly 0.
  return std::fabs(x - y) <= std::numeric_limits<double>::epsilon() * std::fabs(x + y) * 100.0;
}

bool in_integer_range(int64_t value, const rcl_interfaces::msg::IntegerRange & range)
{
  // Both ends are accepted before the step is looked at, so the upper end is valid even off the
  // step: 0 to 10 with step 4 admits 0, 4, 8 and 10.
  if (value == range.from_value || value == range.to_value) {
    return true;
  }
  if (value < range.from_value || value > range.to_value) {
    return false;
  }
  // A zero step means that any integer between the ends will do. It has to leave here, since the
  // remainder below would divide by zero.
  if (range.step == 0) {
    return true;
  }
  // The subtraction is unsigned because the signed difference of two far-apart int64_t values can
  // overflow. The value is known to lie above from_value here, so the result is the true distance:
  // from -5 with step 3, the value 4 gives 9, and 9 % 3 == 0 accepts it.
  const uint64_t distance =
    static_cast<uint64_t>(value) - static_cast<uint64_t>(range.from_value);
  return distance % range.step == 0;
}

bool in_floating_point_range(double value, const rcl_interfaces::msg::FloatingPointRange & range)
{
  // The ends are compared with tolerance before the strict test, so a value that rounding pushed
  // slightly past a limit is still accepted.
  if (nearly_equal(value, range.from_value) || nearly_equal(value, range.to_value)) {
    return true;
  }
  if (value < range.from_value || value > range.to_value) {
    return false;
  }
  // The sign of the step is ignored; only its size sets the spacing.
  const double step = std::fabs(range.step);
  if (step == 0.0) {
    return true;
  }
  // Takes the nearest multiple of the step and compares with tolerance, since a plain remainder
  // fails on rounding. From 0 with step 0.1, the value 0.3 divides to just under 3, rounds to 3
  // and gives 0.30000000000000004, which counts as equal; 0.34 also rounds to 3 and is refused.
  const double rounded =
    range.from_value + std::round((value - range.from_value) / step) * step;
  return nearly_equal(value, rounded);
}

/// The type and range checks of one new value against the parameter's descriptor.
SetParametersResult check_value(
  const std::string & name, const ParameterDescriptor & descriptor,
  const rclcpp::ParameterValue & value)
{
  const auto type = value.get_type();
  if (!descriptor.dynamic_typing && type != descriptor.type) {
    // The opening words of this text matter: declare_parameter looks for "Wrong parameter type" at
    // the start of a reason to choose which exception to throw.
    return failure(
      "Wrong parameter type, parameter {" + name + "} is of type {" +
      rclcpp::to_string(static_cast<ParameterType>(descriptor.type)) + "}, setting it to {" +
      rclcpp::to_string(type) + "} is not allowed.");
  }
  // A range binds only values of its own type, so an integer range does not limit a double held by
  // a dynamically typed parameter. An empty range list means no limit, and only the first entry is
  // read.
  if (type == PARAMETER_INTEGER && !descriptor.integer_range.empty() &&
    !in_integer_range(value.get<int64_t>(), descriptor.integer_range.front()))
  {
    return failure("Parameter {" + name + "} doesn't comply with integer range.");
  }
  if (type == PARAMETER_DOUBLE && !descriptor.floating_point_range.empty() &&
    !in_floating_point_range(value.get<double>(), descriptor.floating_point_range.front()))
  {
    return failure("Parameter {" + name + "} doesn't comply with floating point range.");
  }
  return success();
}

rcl_interfaces::msg::Parameter to_message(
  const std::string & name, const rclcpp::ParameterValue & value)
{
  rcl_interfaces::msg::Parameter message;
  message.name = name;
  message.value = value.to_value_msg();
  return message;
}


}  // namespace

/// Marks the thread's stay inside the on-set callbacks, also when one throws.
struct NodeParametersInterface::CallbackGuard
{
  // The flag is set for the guard's lifetime and then cleared, not restored to an earlier state.
  // That is enough because guards do not nest: both callers of call_callbacks throw beforehand
  // when the flag is already set.
  explicit CallbackGuard(bool & flag)
  : flag_(flag) {flag_ = true;}
  ~CallbackGuard() {flag_ = false;}
  CallbackGuard(const CallbackGuard &) = delete;
  CallbackGuard & operator=(const CallbackGuard &) = delete;

  bool & flag_;
};

// node_base is dereferenced straight away and must not be null. The clock may be null, in which
// case publish_event takes its stamps from the system clock.
NodeParametersInterface::NodeParametersInterface(
  NodeBaseInterface * node_base, const NodeOptions & options, rclcpp::Clock::SharedPtr clock)
: node_base_(node_base),
  clock_(std::move(clock)),
  fully_qualified_name_(node_base->get_fully_qualified_name()),
  allow_undeclared_(options.allow_undeclared_parameters()),
  events_enabled_(options.start_parameter_event_publisher())
{
  if (options.use_global_arguments()) {
    detail::apply_parameter_overrides(
      detail::ContextInternals::arguments(*node_base->get_context()).parameter_overrides,
      fully_qualified_name_, overrides_);
  }
  if (!options.arguments().empty()) {
    detail::apply_parameter_overrides(
      detail::parse_node_arguments(options.arguments()).parameter_overrides,
      fully_qualified_name_, overrides_);
  }
  for (const auto & parameter : options.parameter_overrides()) {
    // These are assigned after the argument sources, so an override given directly in the options
    // replaces one of the same name from either of them.
    overrides_[parameter.get_name()] = parameter.get_parameter_value();
  }

  // Parameters declared this way are dynamically typed, so a later set may give them a value of
  // another type. The last argument ignores overrides because the value passed in already is the
  // override.
  if (options.automatically_declare_parameters_from_overrides()) {
    ParameterDescriptor descriptor;
    descriptor.dynamic_typing = true;
    for (const auto & entry : overrides_) {
      if (!has_parameter(entry.first)) {
        declare_parameter(entry.first, entry.second, descriptor, true);
      }
    }
  }

  // A node's clock reads this one; the clock itself is not made here.
  declare_parameter("use_sim_time", rclcpp::ParameterValue(false));
  if (events_enabled_) {
    declare_qos_parameters_and_publisher();
  }
}

NodeParametersInterface::~NodeParametersInterface() = default;

// The publisher's QoS comes from parameters declared on this same object, so it must be settled
// before the publisher can be built. Events raised in the meantime are queued by publish_event and
// sent at the end.
void NodeParametersInterface::declare_qos_parameters_and_publisher()
{
  const rclcpp::QoS qos = detail::declare_qos_parameters(
    std::vector<QosPolicyKind>{QosPolicyKind::Durability, QosPolicyKind::History,
      QosPolicyKind::Depth, QosPolicyKind::Reliability},
    *this, "/parameter_events", rclcpp::ParameterEventsQoS(), "publisher");

  auto publisher = std::make_shared<rclcpp::Publisher<rcl_interfaces::msg::ParameterEvent>>(
    node_base_, "/parameter_events", qos, rclcpp::PublisherOptions());
  node_base_->add_publisher(publisher, nullptr);
  std::vector<rcl_interfaces::msg::ParameterEvent> pending;
  {
    // Installing the publisher and emptying the queue happen under one lock, so no event can be
    // queued after the queue was taken and then stay there unsent.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    events_publisher_ = publisher;
    pending.swap(pending_events_);
  }
  for (const auto & event : pending) {
    publisher->publish(event);
  }
}

// Call this with mutex_ held. Other threads wait for the mutex while callbacks run, so the flag is
// seen set only by a call made from within a callback, on the thread that already owns the
// recursive lock.
void NodeParametersInterface::throw_if_in_callback() const
{
  if (in_callback_) {
    throw exceptions::ParameterModifiedInCallbackException(
            "cannot set or declare a parameter, or change the callback from within set callback");
  }
}

// Expects mutex_ to be held by the caller. Each callback gets the whole list, and the first
// refusal is returned at once, so the callbacks after it are not asked.
SetParametersResult NodeParametersInterface::call_callbacks(
  const std::vector<rclcpp::Parameter> & parameters)
{
  // The live handles are gathered before any callback runs. Holding them keeps a callback alive
  // even if its owner drops the handle meanwhile, and user code never runs while callbacks_ is
  // being walked. Entries whose handle is gone are erased on the way.
  std::vector<OnSetParametersCallbackHandle::SharedPtr> handles;
  for (auto it = callbacks_.begin(); it != callbacks_.end(); ) {
    auto handle = it->lock();
    if (handle) {
      handles.push_back(std::move(handle));
      ++it;
    } else {
      it = callbacks_.erase(it);
    }
  }
  CallbackGuard guard(in_callback_);
  for (const auto & handle : handles) {
    // Calling an empty std::function would throw std::bad_function_call, so a handle without a
    // callback counts as agreement.
    if (!handle->callback) {
      continue;
    }
    SetParametersResult result = handle->callback(parameters);
    if (!result.successful) {
      return result;
    }
  }
  return success();
}

void NodeParametersInterface::publish_event(rcl_interfaces::msg::ParameterEvent && event)
{
  // This has to come before the queueing below: with events disabled no publisher is ever made,
  // and pending_events_ would grow without being drained.
  if (!events_enabled_) {
    return;
  }
  if (clock_) {
    event.stamp = clock_->now();
  } else {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    // Splits one nanosecond count into the two fields of the stamp: 1500000000 becomes sec 1 and
    // nanosec 500000000.
    const int64_t nanoseconds =
      std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count();
    event.stamp.sec = static_cast<int32_t>(nanoseconds / 1000000000);
    event.stamp.nanosec = static_cast<uint32_t>(nanoseconds % 1000000000);
  }
  event.node = fully_qualified_name_;
  if (events_publisher_) {
    events_publisher_->publish(event);
  } else {
    // Reached while the constructor is still declaring parameters;
    // declare_qos_parameters_and_publisher sends these later in the order they were queued.
    pending_events_.push_back(std::move(event));
  }
}

// The returned reference points into parameters_ and is valid until the parameter is removed. It
// shows later sets too, because those assign to the stored value in place.
const rclcpp::ParameterValue & NodeParametersInterface::declare_parameter(
  const std::string & name, const rclcpp::ParameterValue & default_value,
  const ParameterDescriptor & parameter_descriptor, bool ignore_override)
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  throw_if_in_callback();
  check_name(name);
  if (parameters_.count(name) != 0) {
    throw exceptions::ParameterAlreadyDeclaredException(
            "parameter '" + name + "' has already been declared");
  }
  // The entry is built aside and stored only after the checks and callbacks agree, so a refused
  // declaration leaves the name undeclared.
  ParameterInfo info;
  info.descriptor = parameter_descriptor;
  info.descriptor.name = name;
  // A static type comes from default_value; whatever type the caller wrote in the descriptor is
  // overwritten. The override is then held to it: an integer default with a string override ends
  // in InvalidParameterTypeException.
  if (!parameter_descriptor.dynamic_typing) {
    info.descriptor.type = default_value.get_type();
    if (info.descriptor.type == PARAMETER_NOT_SET) {
      throw exceptions::InvalidParameterTypeException(
              name, "cannot declare a statically typed parameter with an uninitialized value");
    }
  } else {
    info.descriptor.type = PARAMETER_NOT_SET;
  }
  const auto override_it = overrides_.find(name);
  const rclcpp::ParameterValue & initial =
    (!ignore_override && override_it != overrides_.end()) ? override_it->second : default_value;

  rcl_interfaces::msg::ParameterEvent event;
  // An unset value skips both the checks and the callbacks. The parameter is still stored, and its
  // event goes out with empty lists.
  if (initial.get_type() != PARAMETER_NOT_SET) {
    SetParametersResult result = check_value(name, info.descriptor, initial);
    if (result.successful) {
      result = call_callbacks({rclcpp::Parameter(name, initial)});
    }
    if (!result.successful) {
      // The exception class is chosen by the text of the reason. This covers check_value's type
      // message, and also a callback's own reason if it begins with the same words.
      if (result.reason.rfind("Wrong parameter type", 0) == 0) {
        throw exceptions::InvalidParameterTypeException(name, result.reason);
      }
      throw exceptions::InvalidParameterValueException(
              "parameter '" + name + "' could not be set: " + result.reason);
    }
    info.value = initial;
    info.descriptor.type = initial.get_type();
    event.new_parameters.push_back(to_message(name, initial));
  }
  auto & stored = parameters_[name];
  stored = std::move(info);
  publish_event(std::move(event));
  return stored.value;
}

// Declares a parameter that has a type but perhaps no value yet. Without an override the callbacks
// are not asked, the stored value stays unset, and get_parameter throws
// ParameterUninitializedException until a value is set.
const rclcpp::ParameterValue & NodeParametersInterface::declare_parameter(
  const std::string & name, rclcpp::ParameterType type,
  const ParameterDescriptor & parameter_descriptor, bool ignore_override)
{
  if (type == PARAMETER_NOT_SET) {
    throw std::invalid_argument(
            "declare_parameter(): the provided parameter type cannot be "
            "rclcpp::PARAMETER_NOT_SET");
  }
  if (parameter_descriptor.dynamic_typing) {
    throw std::invalid_argument(
            "declare_parameter(): cannot declare parameter of specific type and pass descriptor"
            "with `dynamic_typing=true`");
  }
  // The lock is recursive, which lets the call to the other overload below take it again.
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  throw_if_in_callback();
  check_name(name);
  if (parameters_.count(name) != 0) {
    throw exceptions::ParameterAlreadyDeclaredException(
            "parameter '" + name + "' has already been declared");
  }
  const auto override_it = overrides_.find(name);
  if (!ignore_override && override_it != overrides_.end()) {
    // The override's value goes through the same checks, against the given type.
    ParameterDescriptor descriptor = parameter_descriptor;
    const rclcpp::ParameterValue value = override_it->second;
    // The type must be compared here. The other overload derives the type from the value it
    // receives, so an override of the wrong type would define the parameter's type instead of
    // being refused.
    if (value.get_type() != type) {
      throw exceptions::InvalidParameterTypeException(
              name, "Wrong parameter type, parameter {" + name + "} is of type {" +
              rclcpp::to_string(type) + "}, setting it to {" +
              rclcpp::to_string(value.get_type()) + "} is not allowed.");
    }
    return declare_parameter(name, value, descriptor, false);
  }
  ParameterInfo info;
  info.descriptor = parameter_descriptor;
  info.descriptor.name = name;
  info.descriptor.type = type;
  auto & stored = parameters_[name];
  stored = std::move(info);
  publish_event(rcl_interfaces::msg::ParameterEvent());
  return stored.value;
}

// Only a declared, writable, dynamically typed parameter can be removed; the other cases throw,
// tested in that order. No event is published here, whereas a removal through
// set_parameters_atomically is listed in deleted_parameters.
void NodeParametersInterface::undeclare_parameter(const std::string & name)
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  throw_if_in_callback();
  const auto it = parameters_.find(name);
  if (it == parameters_.end()) {
    throw exceptions::ParameterNotDeclaredException(
            "cannot undeclare parameter '" + name + "' which has not yet been declared");
  }
  if (it->second.descriptor.read_only) {
    throw exceptions::ParameterImmutableException(
            "cannot undeclare parameter '" + name + "' because it is read-only");
  }
  if (!it->second.descriptor.dynamic_typing) {
    throw exceptions::InvalidParameterTypeException(
            name, "cannot undeclare an statically typed parameter");
  }
  parameters_.erase(it);
}

bool NodeParametersInterface::has_parameter(const std::string & name) const
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return parameters_.count(name) != 0;
}

// Each parameter is a separate atomic set, so one refusal does not undo or stop the others. An
// exception, such as for an undeclared name, does end the loop: earlier sets stay applied and
// their results are not returned.
std::vector<SetParametersResult> NodeParametersInterface::set_parameters(
  const std::vector<rclcpp::Parameter> & parameters)
{
  std::vector<SetParametersResult> results;
  results.reserve(parameters.size());
  for (const auto & parameter : parameters) {
    results.push_back(set_parameters_atomically({parameter}));
  }
  return results;
}

// Refuses in two ways: an empty or undeclared name throws, while a read-only parameter, an
// unsuitable value or an objecting callback gives a failed result. Both happen before any value is
// stored.
SetParametersResult NodeParametersInterface::set_parameters_atomically(
  const std::vector<rclcpp::Parameter> & parameters)
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  throw_if_in_callback();
  for (const auto & parameter : parameters) {
    check_name(parameter.get_name());
    if (!allow_undeclared_ && parameters_.count(parameter.get_name()) == 0) {
      throw exceptions::ParameterNotDeclaredException(
              "parameter '" + parameter.get_name() + "' cannot be set because it was not declared");
    }
  }
  for (const auto & parameter : parameters) {
    const auto it = parameters_.find(parameter.get_name());
    if (it != parameters_.end() && it->second.descriptor.read_only) {
      return failure(
        "parameter '" + parameter.get_name() + "' cannot be set because it is read-only");
    }
  }

  // Everything is checked before anything changes, so that a refusal leaves everything as it
  // was; then the values change in place, so that the references declare_parameter handed out
  // stay valid and a set costs what it changes.
  ParameterInfo undeclared;
  // Describes names that are not declared yet, reached only when undeclared parameters are
  // allowed. With dynamic typing and no ranges, a value of any type passes check_value.
  undeclared.descriptor.dynamic_typing = true;
  for (const auto & parameter : parameters) {
    const std::string & name = parameter.get_name();
    const auto it = parameters_.find(name);
    const ParameterInfo & info = it != parameters_.end() ? it->second : undeclared;
    const rclcpp::ParameterValue & value = parameter.get_parameter_value();
    // An unset value is a request to remove the parameter. It has no type or range to check, and a
    // statically typed parameter that holds a value refuses it.
    if (value.get_type() == PARAMETER_NOT_SET) {
      if (!info.descriptor.dynamic_typing && info.value.get_type() != PARAMETER_NOT_SET) {
        return failure("cannot undeclare an statically typed parameter");
      }
      continue;
    }
    SetParametersResult result = check_value(name, info.descriptor, value);
    if (!result.successful) {
      return result;
    }
  }
  // The callbacks are asked once, about the whole list with its removals, and only after the
  // built-in checks passed. Nothing has changed yet, so a callback that reads a parameter still
  // sees the old value.
  SetParametersResult result = call_callbacks(parameters);
  if (!result.successful) {
    return result;
  }

  rcl_interfaces::msg::ParameterEvent event;
  for (const auto & parameter : parameters) {
    const std::string & name = parameter.get_name();
    const rclcpp::ParameterValue & value = parameter.get_parameter_value();
    // Looked up afresh because an earlier item in the list may have added or removed the same
    // name. With a new name given as 1 and then 2, the first item lands in new_parameters, the
    // second in changed_parameters, and 2 remains.
    const auto it = parameters_.find(name);
    if (value.get_type() == PARAMETER_NOT_SET) {
      if (it != parameters_.end()) {
        event.deleted_parameters.push_back(to_message(name, value));
        parameters_.erase(it);
      }
      continue;
    }
    if (it == parameters_.end()) {
      // A parameter created by a set keeps the dynamic typing of its template, so later sets may
      // change its type.
      ParameterInfo & info = parameters_[name];
      info = undeclared;
      info.descriptor.name = name;
      info.descriptor.type = value.get_type();
      info.value = value;
      event.new_parameters.push_back(to_message(name, value));
    } else {
      // The descriptor's type follows the value, which matters for dynamically typed parameters.
      // The change is reported even if the new value equals the old one.
      it->second.value = value;
      it->second.descriptor.name = name;
      it->second.descriptor.type = value.get_type();
      event.changed_parameters.push_back(to_message(name, value));
    }
  }
  publish_event(std::move(event));
  return success();
}

// Returns one entry per name in the order asked. An undeclared name yields an unset parameter that
// carries the name, or throws if undeclared parameters are not allowed.
std::vector<rclcpp::Parameter> NodeParametersInterface::get_parameters(
  const std::vector<std::string> & names) const
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  std::vector<rclcpp::Parameter> result;
  for (const auto & name : names) {
    const auto it = parameters_.find(name);
    if (it != parameters_.end()) {
      result.emplace_back(name, it->second.value);
    } else if (allow_undeclared_) {
      result.emplace_back(name);
    } else {
      throw exceptions::ParameterNotDeclaredException(name);
    }
  }
  return result;
}

rclcpp::Parameter NodeParametersInterface::get_parameter(const std::string & name) const
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  const auto it = parameters_.find(name);
  if (it == parameters_.end()) {
    if (allow_undeclared_) {
      // Unlike in get_parameters, the parameter returned for an undeclared name has no name
      // either.
      return rclcpp::Parameter();
    }
    throw exceptions::ParameterNotDeclaredException(name);
  }
  if (it->second.value.get_type() == PARAMETER_NOT_SET && !it->second.descriptor.dynamic_typing) {
    throw exceptions::ParameterUninitializedException(name);
  }
  return rclcpp::Parameter(name, it->second.value);
}

// The variant that does not throw for a missing parameter: undeclared and unset both give false,
// and the output argument is then left untouched.
bool NodeParametersInterface::get_parameter(
  const std::string & name, rclcpp::Parameter & parameter) const
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  const auto it = parameters_.find(name);
  if (it == parameters_.end() || it->second.value.get_type() == PARAMETER_NOT_SET) {
    return false;
  }
  parameter = rclcpp::Parameter(name, it->second.value);
  return true;
}

bool NodeParametersInterface::get_parameters_by_prefix(
  const std::string & prefix, std::map<std::string, rclcpp::Parameter> & parameters) const
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // The dot is added so that the prefix "arm" finds "arm.speed" but not "armature".
  const std::string start = prefix.empty() ? std::string() : prefix + ".";
  bool found = false;
  for (const auto & entry : parameters_) {
    if (entry.first.compare(0, start.size(), start) == 0) {
      // The key loses the prefix while the parameter keeps its full name: for "arm", the key
      // "speed" maps to a parameter named "arm.speed". Entries already in the caller's map stay
      // unless a key coincides.
      parameters[entry.first.substr(start.size())] =
        rclcpp::Parameter(entry.first, entry.second.value);
      found = true;
    }
  }
  return found;
}

std::vector<ParameterDescriptor> NodeParametersInterface::describe_parameters(
  const std::vector<std::string> & names) const
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  std::vector<ParameterDescriptor> result;
  for (const auto & name : names) {
    const auto it = parameters_.find(name);
    if (it != parameters_.end()) {
      result.push_back(it->second.descriptor);
    } else if (allow_undeclared_) {
      // An undeclared name gets a descriptor with nothing but the name filled in.
      ParameterDescriptor descriptor;
      descriptor.name = name;
      result.push_back(descriptor);
    } else {
      throw exceptions::ParameterNotDeclaredException(name);
    }
  }
  return result;
}

std::vector<uint8_t> NodeParametersInterface::get_parameter_types(
  const std::vector<std::string> & names) const
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  std::vector<uint8_t> result;
  for (const auto & name : names) {
    const auto it = parameters_.find(name);
    if (it != parameters_.end()) {
      // This is the type of the value, not the declared one, so a parameter declared by type alone
      // reports PARAMETER_NOT_SET until it is set.
      result.push_back(it->second.value.get_type());
    } else if (allow_undeclared_) {
      result.push_back(PARAMETER_NOT_SET);
    } else {
      throw exceptions::ParameterNotDeclaredException(name);
    }
  }
  return result;
}

rcl_interfaces::msg::ListParametersResult NodeParametersInterface::list_parameters(
  const std::vector<std::string> & prefixes, uint64_t depth) const
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  auto count_dots = [](const std::string & text, size_t from) {
      uint64_t dots = 0;
      for (size_t i = from; i < text.size(); ++i) {
        dots += text[i] == '.' ? 1 : 0;
      }
      return dots;
    };
  rcl_interfaces::msg::ListParametersResult result;
  for (const auto & entry : parameters_) {
    const std::string & name = entry.first;
    bool matches = false;
    if (prefixes.empty()) {
      // Without prefixes the whole name is measured: depth 1 lists "a" but not "a.b", depth 2
      // lists both, and depth 0 sets no limit.
      matches = depth == 0 || count_dots(name, 0) < depth;
    }
    for (const auto & prefix : prefixes) {
      // The size test comes first so that the index reads a real character of the name; the dot
      // test keeps a prefix from matching half a word.
      const bool under_prefix = name.size() > prefix.size() &&
        name.compare(0, prefix.size(), prefix) == 0 && name[prefix.size()] == '.';
      // The rest, with its leading dot, has fewer dots than `depth`.
      const bool deep_enough = depth == 0 || count_dots(name, prefix.size()) < depth;
      // A name equal to the prefix matches at any depth. Below it the leading dot counts too: with
      // prefix "a" and depth 2, "a.b" has one dot and is listed, while "a.b.c" has two and is not.
      matches = matches || name == prefix || (under_prefix && deep_enough);
    }
    if (!matches) {
      continue;
    }
    result.names.push_back(name);
    const size_t last_dot = name.rfind('.');
    if (last_dot != std::string::npos) {
      // The prefix is everything up to the last dot, so "a.b.c" contributes "a.b". Each prefix is
      // reported once, in the order first met, and a name without a dot adds none.
      const std::string name_prefix = name.substr(0, last_dot);
      bool seen = false;
      for (const auto & known : result.prefixes) {
        seen = seen || known == name_prefix;
      }
      if (!seen) {
        result.prefixes.push_back(name_prefix);
      }
    }
  }
  return result;
}

// The list holds the callback only weakly, so the caller must keep the returned handle; dropping
// it ends the registration. New entries go to the front, which makes the latest callback the first
// to be asked.
OnSetParametersCallbackHandle::SharedPtr NodeParametersInterface::add_on_set_parameters_callback(
  OnParametersSetCallbackType callback)
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  throw_if_in_callback();
  auto handle = std::make_shared<OnSetParametersCallbackHandle>();
  handle->callback = std::move(callback);
  callbacks_.emplace_front(handle);
  return handle;
}

void NodeParametersInterface::remove_on_set_parameters_callback(
  const OnSetParametersCallbackHandle * const handler)
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  throw_if_in_callback();
  for (auto it = callbacks_.begin(); it != callbacks_.end(); ++it) {
    auto handle = it->lock();
    // Entries are matched by the handle's address. Expired ones are passed over, and a handler
    // that is null or not registered ends in the exception below.
    if (handle && handle.get() == handler) {
      callbacks_.erase(it);
      return;
    }
  }
  throw std::runtime_error("Callback doesn't exist");
}

// Returns a reference without taking the lock. Only the constructor fills this map, so it no
// longer changes once the node's parameters are set up.
const std::map<std::string, rclcpp::ParameterValue> &
NodeParametersInterface::get_parameter_overrides() const
{
  return overrides_;
}

}  // namespace node_interfaces
}  // namespace rclcpp
