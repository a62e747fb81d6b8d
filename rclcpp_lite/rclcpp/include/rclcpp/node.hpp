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

#ifndef RCLCPP__NODE_HPP_
#define RCLCPP__NODE_HPP_

#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "rclcpp/any_subscription_callback.hpp"
#include "rclcpp/callback_group.hpp"
#include "rclcpp/client.hpp"
#include "rclcpp/clock.hpp"
#include "rclcpp/context.hpp"
#include "rclcpp/detail/qos_parameters.hpp"
#include "rclcpp/exceptions/exceptions.hpp"
#include "rclcpp/generic_publisher.hpp"
#include "rclcpp/generic_subscription.hpp"
#include "rclcpp/logger.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/node_interfaces/node_clock_interface.hpp"
#include "rclcpp/node_interfaces/node_graph_interface.hpp"
#include "rclcpp/node_interfaces/node_logging_interface.hpp"
#include "rclcpp/node_interfaces/node_parameters_interface.hpp"
#include "rclcpp/node_interfaces/node_timers_interface.hpp"
#include "rclcpp/node_interfaces/node_topics_interface.hpp"
#include "rclcpp/node_interfaces/node_waitables_interface.hpp"
#include "rclcpp/node_options.hpp"
#include "rclcpp/parameter.hpp"
#include "rclcpp/parameter_value.hpp"
#include "rclcpp/publisher.hpp"
#include "rclcpp/publisher_options.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp/service.hpp"
#include "rclcpp/subscription.hpp"
#include "rclcpp/subscription_options.hpp"
#include "rclcpp/time.hpp"
#include "rclcpp/timer.hpp"
#include "rmw/qos_profiles.h"

namespace rclcpp
{

// Node holds this type only through a shared_ptr, which records how to delete its object when it
// is created, so the bare declaration is enough and includers of this header don't depend on the
// class's definition.
class ParameterService;

namespace detail
{
// Held by a unique_ptr in Node, whose deleter needs the complete type. A forward declaration works
// here as long as code that destroys a Node's members, such as its constructors and destructor, is
// compiled where the full class is visible.
class TimeSource;
}  // namespace detail

/// A participant in the ROS graph: a name in a namespace, a logger, and the factories for
/// publishers, subscriptions and timers, which an executor then serves.
class Node : public std::enable_shared_from_this<Node>
{
public:
  // Besides the aliases, this brings in the static make_shared and make_unique. Because Node
  // derives from enable_shared_from_this, shared_from_this() works only once a shared_ptr owns the
  // node. On a node on the stack, or one held by a unique_ptr, it throws std::bad_weak_ptr.
  RCLCPP_SMART_PTR_DEFINITIONS(Node)

  explicit Node(const std::string & node_name, const NodeOptions & options = NodeOptions());
  explicit Node(
    const std::string & node_name, const std::string & namespace_,
    const NodeOptions & options = NodeOptions());
  // Declared without a body because time_source_ is a unique_ptr to a type that is incomplete in
  // this header. Defaulting the destructor inline would make every includer instantiate that
  // deletion and fail to compile.
  virtual ~Node();
  // Declaring the copy operations also suppresses the implicit moves, so a Node can be neither
  // copied nor moved and keeps its address for its whole life.
  RCLCPP_DISABLE_COPY(Node)

  const char * get_name() const;
  const char * get_namespace() const;
  const char * get_fully_qualified_name() const;
  /// Named after the node: "<namespace with dots>.<name>", or the name in the root namespace.
  Logger get_logger() const;

  // The returned group takes effect when it is handed on: as callback_group in the publisher or
  // subscription options, or as the group argument of create_wall_timer, create_service and
  // create_client. Each of these passes it to the matching add call on node_base_.
  CallbackGroup::SharedPtr create_callback_group(
    CallbackGroupType group_type, bool automatically_add_to_executor_with_node = true);

  // The interface getters return shared pointers, so a copy the caller keeps can hold the
  // interface object alive after the node itself has been destroyed.
  node_interfaces::NodeBaseInterface::SharedPtr get_node_base_interface();
  node_interfaces::NodeClockInterface::SharedPtr get_node_clock_interface();
  node_interfaces::NodeGraphInterface::SharedPtr get_node_graph_interface();
  node_interfaces::NodeParametersInterface::SharedPtr get_node_parameters_interface();
  node_interfaces::NodeLoggingInterface::SharedPtr get_node_logging_interface();
  node_interfaces::NodeTimersInterface::SharedPtr get_node_timers_interface();
  node_interfaces::NodeTopicsInterface::SharedPtr get_node_topics_interface();
  node_interfaces::NodeWaitablesInterface::SharedPtr get_node_waitables_interface();

  /// The options the node was made with.
  const rclcpp::NodeOptions & get_node_options() const;

  /// The node's clock: ROS time, following /clock while use_sim_time is true.
  rclcpp::Clock::SharedPtr get_clock();
  // On a const node the clock comes back as a pointer to const, so only the clock's const methods
  // can be reached through it.
  rclcpp::Clock::ConstSharedPtr get_clock() const;
  rclcpp::Time now() const;

  /// The ROS graph as this node sees it; see NodeGraphInterface.
  std::vector<std::string> get_node_names() const;
  std::map<std::string, std::vector<std::string>> get_topic_names_and_types() const;
  std::map<std::string, std::vector<std::string>> get_service_names_and_types() const;
  std::map<std::string, std::vector<std::string>> get_service_names_and_types_by_node(
    const std::string & node_name, const std::string & namespace_) const;
  size_t count_publishers(const std::string & topic_name) const;
  size_t count_subscribers(const std::string & topic_name) const;
  std::vector<rclcpp::TopicEndpointInfo> get_publishers_info_by_topic(
    const std::string & topic_name, bool no_mangle = false) const;
  std::vector<rclcpp::TopicEndpointInfo> get_subscriptions_info_by_topic(
    const std::string & topic_name, bool no_mangle = false) const;

  // A custom PublisherT must be constructible from a raw NodeBaseInterface pointer, the topic
  // name, a QoS and the options, in that order, because that is how it is made below. It must also
  // be accepted by add_publisher.
  template<
    typename MessageT, typename AllocatorT = std::allocator<void>,
    typename PublisherT = rclcpp::Publisher<MessageT, AllocatorT>>
  std::shared_ptr<PublisherT> create_publisher(
    const std::string & topic_name, const rclcpp::QoS & qos,
    const PublisherOptionsWithAllocator<AllocatorT> & options =
    PublisherOptionsWithAllocator<AllocatorT>())
  {
    // The QoS must be settled before the publisher exists, since it is a constructor argument. The
    // resolved topic name is used here, so two spellings of one topic lead to the same name for
    // the overrides, while the constructor below still gets the name as the caller wrote it.
    const rclcpp::QoS actual_qos = detail::declare_qos_parameters(
      options.qos_overriding_options, *node_parameters_,
      node_base_->resolve_topic_name(topic_name), qos, "publisher");
    auto publisher =
      std::make_shared<PublisherT>(node_base_.get(), topic_name, actual_qos, options);
    // Registration comes last, so an exception from the QoS step or the constructor leaves no
    // half-made publisher with the node.
    node_base_->add_publisher(publisher, options.callback_group);
    return publisher;
  }

  // The default memory strategy is evaluated at each call, and create_default makes a new object,
  // so each subscription gets its own spare message. Passing one strategy to two subscriptions
  // would make them share that spare: whenever nobody else holds it, either one may be given the
  // same object to fill.
  template<
    typename MessageT, typename CallbackT, typename AllocatorT = std::allocator<void>,
    typename SubscriptionT = rclcpp::Subscription<MessageT, AllocatorT>,
    typename MessageMemoryStrategyT = typename SubscriptionT::MessageMemoryStrategyType>
  std::shared_ptr<SubscriptionT> create_subscription(
    const std::string & topic_name, const rclcpp::QoS & qos, CallbackT && callback,
    const SubscriptionOptionsWithAllocator<AllocatorT> & options =
    SubscriptionOptionsWithAllocator<AllocatorT>(),
    typename MessageMemoryStrategyT::SharedPtr msg_mem_strat = (
      MessageMemoryStrategyT::create_default()))
  {
    // The callback is wrapped first, so if set throws, no QoS parameter has been declared and no
    // subscription has been made. Wrapping also lets SubscriptionT take one callback type whatever
    // the caller's callable is.
    AnySubscriptionCallback<MessageT, AllocatorT> any_callback;
    any_callback.set(std::forward<CallbackT>(callback));
    const rclcpp::QoS actual_qos = detail::declare_qos_parameters(
      options.qos_overriding_options, *node_parameters_,
      node_base_->resolve_topic_name(topic_name), qos, "subscription");
    // Built from the QoS after overrides, not the one requested, and before the subscription
    // because ownership is moved into its constructor.
    auto statistics = topic_statistics::SubscriptionTopicStatistics::create(
      *node_base_, options, actual_qos);
    // any_callback and statistics are moved from here and must not be used afterwards. The memory
    // strategy is passed as a shared pointer, so the caller may keep its own reference to it.
    auto subscription = std::make_shared<SubscriptionT>(
      node_base_.get(), topic_name, actual_qos, std::move(any_callback), options, msg_mem_strat,
      std::move(statistics));
    node_base_->add_subscription(subscription, options.callback_group);
    return subscription;
  }

  /// A publisher of `topic_type` ("<package>/msg/<Type>"), found by name at run time; throws
  /// std::runtime_error when there is no such type.
  template<typename AllocatorT = std::allocator<void>>
  std::shared_ptr<rclcpp::GenericPublisher> create_generic_publisher(
    const std::string & topic_name, const std::string & topic_type, const rclcpp::QoS & qos,
    const PublisherOptionsWithAllocator<AllocatorT> & options =
    PublisherOptionsWithAllocator<AllocatorT>())
  {
    // The type is looked up while the constructor arguments are being built, so an unknown type
    // name throws before a publisher exists or is registered. Unlike create_publisher, this
    // function declares no QoS parameters and hands on qos as given.
    auto publisher = std::make_shared<rclcpp::GenericPublisher>(
      node_base_.get(), std::make_shared<detail::MessageTypeLibrary>(topic_type), topic_name,
      qos, options);
    node_base_->add_publisher(publisher, options.callback_group);
    return publisher;
  }

  /// A subscription of `topic_type`, as above; `callback` gets each message serialized.
  template<typename AllocatorT = std::allocator<void>>
  std::shared_ptr<rclcpp::GenericSubscription> create_generic_subscription(
    const std::string & topic_name, const std::string & topic_type, const rclcpp::QoS & qos,
    std::function<void(std::shared_ptr<rclcpp::SerializedMessage>)> callback,
    const SubscriptionOptionsWithAllocator<AllocatorT> & options =
    SubscriptionOptionsWithAllocator<AllocatorT>())
  {
    // Follows the same order as the generic publisher: look up the type, construct, then register.
    // The callback is moved straight into the subscription without an AnySubscriptionCallback,
    // since it has just one accepted signature.
    auto subscription = std::make_shared<rclcpp::GenericSubscription>(
      node_base_.get(), std::make_shared<detail::MessageTypeLibrary>(topic_type), topic_name,
      qos, std::move(callback), options);
    node_base_->add_subscription(subscription, options.callback_group);
    return subscription;
  }

  // The callback's type is part of the timer's type, so two timers made from different lambdas
  // have different pointer types. The period may be in any chrono unit: 250ms reaches the timer as
  // 250,000,000 ns.
  template<typename DurationRepT = int64_t, typename DurationT = std::milli, typename CallbackT>
  typename rclcpp::WallTimer<CallbackT>::SharedPtr create_wall_timer(
    std::chrono::duration<DurationRepT, DurationT> period, CallbackT callback,
    rclcpp::CallbackGroup::SharedPtr group = nullptr)
  {
    // safe_period throws on a negative or too large period while the arguments are being
    // evaluated, so a bad period neither creates nor registers a timer.
    auto timer = rclcpp::WallTimer<CallbackT>::make_shared(
      safe_period(period), std::move(callback), node_base_->get_context());
    node_base_->add_timer(timer, group);
    return timer;
  }

  /// A service named `service_name`, relative to the node unless it starts with "/" or "~",
  /// answering with `callback` in any form AnyServiceCallback takes.
  template<typename ServiceT, typename CallbackT>
  typename rclcpp::Service<ServiceT>::SharedPtr create_service(
    const std::string & service_name, CallbackT && callback,
    const rmw_qos_profile_t & qos_profile = rmw_qos_profile_services_default,
    rclcpp::CallbackGroup::SharedPtr group = nullptr)
  {
    // As with subscriptions, the callable is wrapped before the service is constructed, so a
    // failure in set leaves nothing behind.
    AnyServiceCallback<ServiceT> any_callback;
    any_callback.set(std::forward<CallbackT>(callback));
    auto service = std::make_shared<rclcpp::Service<ServiceT>>(
      node_base_.get(), service_name, std::move(any_callback), qos_profile);
    node_base_->add_service(service, group);
    return service;
  }

  // A client takes no callback here, so there is nothing to wrap: it is constructed and then
  // registered in the given group.
  template<typename ServiceT>
  typename rclcpp::Client<ServiceT>::SharedPtr create_client(
    const std::string & service_name,
    const rmw_qos_profile_t & qos_profile = rmw_qos_profile_services_default,
    rclcpp::CallbackGroup::SharedPtr group = nullptr)
  {
    auto client =
      std::make_shared<rclcpp::Client<ServiceT>>(node_base_.get(), service_name, qos_profile);
    node_base_->add_client(client, group);
    return client;
  }

  using OnSetParametersCallbackHandle = rclcpp::node_interfaces::OnSetParametersCallbackHandle;
  using OnParametersSetCallbackType =
    rclcpp::node_interfaces::NodeParametersInterface::OnParametersSetCallbackType;

  /// Parameters; see NodeParametersInterface.
  const rclcpp::ParameterValue & declare_parameter(
    const std::string & name, const rclcpp::ParameterValue & default_value,
    const rcl_interfaces::msg::ParameterDescriptor & parameter_descriptor =
    rcl_interfaces::msg::ParameterDescriptor(),
    bool ignore_override = false);
  // Declares by type alone, with no default value. The template that takes no default calls this
  // overload after working out the type from ParameterT.
  const rclcpp::ParameterValue & declare_parameter(
    const std::string & name, rclcpp::ParameterType type,
    const rcl_interfaces::msg::ParameterDescriptor & parameter_descriptor =
    rcl_interfaces::msg::ParameterDescriptor{},
    bool ignore_override = false);

  /// The declared value as a ParameterT; a value of another type (a dynamically typed
  /// parameter's override) throws InvalidParameterTypeException and stays declared.
  template<typename ParameterT>
  auto declare_parameter(
    const std::string & name, const ParameterT & default_value,
    const rcl_interfaces::msg::ParameterDescriptor & parameter_descriptor =
    rcl_interfaces::msg::ParameterDescriptor(),
    bool ignore_override = false)
  {
    // Wrapping the default in a ParameterValue selects the non-template overload, so this call
    // does not recurse. The value that comes back can differ from default_value when an override
    // applies.
    const rclcpp::ParameterValue & value = declare_parameter(
      name, rclcpp::ParameterValue(default_value), parameter_descriptor, ignore_override);
    // Only the conversion is inside the try, so exceptions from the declaration itself reach the
    // caller unchanged. The auto return type drops any reference get yields, so the caller
    // receives a copy rather than a reference into the stored value.
    try {
      return value.get<ParameterT>();
    } catch (const rclcpp::ParameterTypeException & error) {
      throw rclcpp::exceptions::InvalidParameterTypeException(name, error.what());
    }
  }

  /// Declared with ParameterT's type and no default: without an override the parameter stays
  /// declared but uninitialized, and UninitializedStaticallyTypedParameterException is thrown.
  template<typename ParameterT>
  auto declare_parameter(
    const std::string & name,
    const rcl_interfaces::msg::ParameterDescriptor & parameter_descriptor =
    rcl_interfaces::msg::ParameterDescriptor(),
    bool ignore_override = false)
  {
    // A value-initialized ParameterT is built only to ask for its parameter type, and that value
    // is never declared. With int, for example, the temporary holds 0 and yields the integer type.
    // ParameterT must therefore be default constructible and convertible to a ParameterValue.
    const rclcpp::ParameterType type = rclcpp::ParameterValue(ParameterT{}).get_type();
    const rclcpp::ParameterValue & value =
      declare_parameter(name, type, parameter_descriptor, ignore_override);
    // The type was fixed from ParameterT just above, so a failing get is reported as a missing
    // value, by parameter name alone and without the original error text.
    try {
      return value.get<ParameterT>();
    } catch (const rclcpp::ParameterTypeException &) {
      throw rclcpp::exceptions::UninitializedStaticallyTypedParameterException(name);
    }
  }

  /// Each entry as "<namespace_>.<key>" (the key alone for an empty namespace), in key order.
  template<typename ParameterT>
  std::vector<ParameterT> declare_parameters(
    const std::string & namespace_, const std::map<std::string, ParameterT> & parameters,
    bool ignore_overrides = false)
  {
    std::vector<ParameterT> result;
    // Entries are declared one at a time. If one throws, those before it stay declared and the
    // partial result is lost. With namespace "motor" and keys "min" and "max", the order is
    // "motor.max", then "motor.min", and the results follow that order.
    for (const auto & entry : parameters) {
      // The cast is needed because declare_parameter returns whatever type ParameterValue::get
      // yields, which need not be ParameterT itself; an int, for instance, is stored as a 64-bit
      // integer.
      result.push_back(
        static_cast<ParameterT>(declare_parameter(
          namespace_.empty() ? entry.first : namespace_ + "." + entry.first, entry.second,
          rcl_interfaces::msg::ParameterDescriptor(), ignore_overrides)));
    }
    return result;
  }

  // Chosen when each map value is a pair of default and descriptor, so each parameter can carry
  // its own descriptor instead of an empty one.
  template<typename ParameterT>
  std::vector<ParameterT> declare_parameters(
    const std::string & namespace_,
    const std::map<std::string,
    std::pair<ParameterT, rcl_interfaces::msg::ParameterDescriptor>> & parameters,
    bool ignore_overrides = false)
  {
    std::vector<ParameterT> result;
    // Naming, order and behaviour on an exception match the overload without descriptors.
    for (const auto & entry : parameters) {
      result.push_back(
        static_cast<ParameterT>(declare_parameter(
          namespace_.empty() ? entry.first : namespace_ + "." + entry.first,
          entry.second.first, entry.second.second, ignore_overrides)));
    }
    return result;
  }

  void undeclare_parameter(const std::string & name);
  bool has_parameter(const std::string & name) const;
  rcl_interfaces::msg::SetParametersResult set_parameter(const rclcpp::Parameter & parameter);
  // Gives one result per parameter, so some may be set while others are rejected.
  // set_parameters_atomically gives a single result for the whole group.
  std::vector<rcl_interfaces::msg::SetParametersResult> set_parameters(
    const std::vector<rclcpp::Parameter> & parameters);
  rcl_interfaces::msg::SetParametersResult set_parameters_atomically(
    const std::vector<rclcpp::Parameter> & parameters);

  rclcpp::Parameter get_parameter(const std::string & name) const;
  // The templated getters rest on this overload. It must stay a non-template, because overload
  // resolution then prefers it when the output argument is an rclcpp::Parameter.
  bool get_parameter(const std::string & name, rclcpp::Parameter & parameter) const;

  /// False, leaving `parameter` alone, when the name is undeclared or has no value.
  template<typename ParameterT>
  bool get_parameter(const std::string & name, ParameterT & parameter) const
  {
    rclcpp::Parameter found;
    // found is an rclcpp::Parameter, so this picks the non-template overload rather than calling
    // this template again.
    if (!get_parameter(name, found)) {
      return false;
    }
    // The assignment comes after the conversion, so if get_value throws for a value of another
    // type, the caller's variable keeps what it held.
    parameter = static_cast<ParameterT>(found.get_value<ParameterT>());
    return true;
  }

  template<typename ParameterT>
  bool get_parameter_or(
    const std::string & name, ParameterT & parameter, const ParameterT & alternative_value) const
  {
    // The alternative covers only a parameter that is undeclared or has no value. One that holds a
    // value of the wrong type still throws from get_parameter, and the alternative is not used.
    const bool got = get_parameter(name, parameter);
    if (!got) {
      parameter = alternative_value;
    }
    // Tells the caller whether the value came from the node (true) or from alternative_value
    // (false), as parameter is assigned in both cases.
    return got;
  }

  template<typename ParameterT>
  ParameterT get_parameter_or(const std::string & name, const ParameterT & alternative_value) const
  {
    // Left without an initializer because the next call either assigns it, from the node or from
    // the alternative, or throws. ParameterT must be default constructible.
    ParameterT parameter;
    get_parameter_or(name, parameter, alternative_value);
    return parameter;
  }

  std::vector<rclcpp::Parameter> get_parameters(const std::vector<std::string> & names) const;

  /// The parameters named "<prefix>.<key>", keyed by <key>; false when none matched.
  template<typename ParameterT>
  bool get_parameters(const std::string & prefix, std::map<std::string, ParameterT> & values) const
  {
    std::map<std::string, rclcpp::Parameter> parameters;
    const bool found = node_parameters_->get_parameters_by_prefix(prefix, parameters);
    // values is not cleared first: a matching key is overwritten and other keys stay, so results
    // from several prefixes can be gathered in one map. If a conversion throws, the entries
    // written before it remain.
    for (const auto & entry : parameters) {
      values[entry.first] = static_cast<ParameterT>(entry.second.get_value<ParameterT>());
    }
    return found;
  }

  rcl_interfaces::msg::ParameterDescriptor describe_parameter(const std::string & name) const;
  std::vector<rcl_interfaces::msg::ParameterDescriptor> describe_parameters(
    const std::vector<std::string> & names) const;
  std::vector<uint8_t> get_parameter_types(const std::vector<std::string> & names) const;
  rcl_interfaces::msg::ListParametersResult list_parameters(
    const std::vector<std::string> & prefixes, uint64_t depth) const;

  /// Keep the handle: the callback is removed when its last copy goes.
  [[nodiscard]] OnSetParametersCallbackHandle::SharedPtr add_on_set_parameters_callback(
    OnParametersSetCallbackType callback);
  // Takes the raw pointer, so callers pass handle.get() and their own shared pointer is left in
  // place.
  void remove_on_set_parameters_callback(const OnSetParametersCallbackHandle * const handler);

private:
  // Takes the period in the caller's own unit, because the range has to be checked before the
  // conversion to 64-bit nanoseconds, where an overflow could no longer be told apart from a real
  // value.
  template<typename DurationRepT, typename DurationT>
  static std::chrono::nanoseconds safe_period(std::chrono::duration<DurationRepT, DurationT> period)
  {
    // Compared in the caller's unit, so no conversion is involved yet. Zero passes; -1ms throws.
    if (period < std::chrono::duration<DurationRepT, DurationT>::zero()) {
      throw std::invalid_argument("timer period cannot be negative");
    }
    using LongNanoseconds = std::chrono::duration<long double, std::nano>;
    // The limit is about 9.22e18 ns, and comparing in floating point keeps the check itself from
    // overflowing. 2,500,000 hours is 9.0e18 ns and passes; 3,000,000 hours is 1.08e19 ns and
    // throws. Equality is rejected too, because where long double is no wider than double the
    // limit rounds up to 2^63, which does not fit.
    constexpr auto max_period = LongNanoseconds(std::chrono::nanoseconds::max());
    if (std::chrono::duration_cast<LongNanoseconds>(period) >= max_period) {
      throw std::invalid_argument(
              "timer period must be less than std::chrono::nanoseconds::max()");
    }
    // The cast truncates toward zero, so a floating-point period of 0.5 ns becomes 0, while 1.5 us
    // becomes 1500 ns.
    const auto period_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(period);
    // The input is known to be non-negative by now, so a negative count here could only come from
    // the conversion. That is why it is a runtime_error and not an invalid_argument.
    if (period_ns < std::chrono::nanoseconds::zero()) {
      throw std::runtime_error(
              "Casting timer period to nanoseconds resulted in integer overflow.");
    }
    return period_ns;
  }

  // Every create function goes through this member: for the raw pointer its entity is constructed
  // with, and for registering that entity afterwards. It is declared first, so it is initialized
  // before the other members and released after them.
  node_interfaces::NodeBaseInterface::SharedPtr node_base_;
  node_interfaces::NodeGraphInterface::SharedPtr node_graph_;
  node_interfaces::NodeClockInterface::SharedPtr node_clock_;
  // The templates in this header use it directly, to declare QoS overrides and to look up
  // parameters by prefix.
  node_interfaces::NodeParametersInterface::SharedPtr node_parameters_;
  node_interfaces::NodeLoggingInterface::SharedPtr node_logging_;
  node_interfaces::NodeTimersInterface::SharedPtr node_timers_;
  node_interfaces::NodeTopicsInterface::SharedPtr node_topics_;
  node_interfaces::NodeWaitablesInterface::SharedPtr node_waitables_;
  rclcpp::NodeOptions node_options_;
  // Declared after the interfaces, as is time_source_, so when the node is destroyed both are
  // released before the node drops its references to the interfaces.
  std::shared_ptr<ParameterService> parameter_service_;
  std::unique_ptr<detail::TimeSource> time_source_;
  Logger logger_;
};

}  // namespace rclcpp

#endif  // RCLCPP__NODE_HPP_
