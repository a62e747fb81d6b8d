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


#include "rclcpp/detail/qos_parameters.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "rcl_interfaces/msg/parameter_descriptor.hpp"
#include "rclcpp/duration.hpp"
#include "rclcpp/exceptions/exceptions.hpp"
#include "rclcpp/logging.hpp"
#include "rclcpp/parameter_value.hpp"

namespace rclcpp
{
namespace detail
{

namespace
{

// Turns the QoS policies of a publisher, subscription or other entity into read-only node
// parameters, and builds the profile the entity ends up with. Both declare_qos_parameters
// overloads lead to declare_and_apply, which for each requested policy takes the default from the
// given QoS, declares or looks up the parameter, and writes the resulting value into a copy.
// Policies with named values travel as strings through the four tables below, the lease time,
// deadline and lifespan as integer nanoseconds. The overload that takes options also warns about
// ignored overrides and runs the validation callback on the finished profile.
struct Named
{
  const char * name;
  // Kept as a plain int so that one struct serves four different rmw enums; apply() casts it back
  // to the enum of its policy.
  int value;
};

// The values of each policy that takes a name, as parameters spell them.
constexpr Named kHistories[] = {
  {"keep_last", RMW_QOS_POLICY_HISTORY_KEEP_LAST}, {"keep_all", RMW_QOS_POLICY_HISTORY_KEEP_ALL},
  {"system_default", RMW_QOS_POLICY_HISTORY_SYSTEM_DEFAULT}};
constexpr Named kReliabilities[] = {
  {"reliable", RMW_QOS_POLICY_RELIABILITY_RELIABLE},
  {"best_effort", RMW_QOS_POLICY_RELIABILITY_BEST_EFFORT},
  {"system_default", RMW_QOS_POLICY_RELIABILITY_SYSTEM_DEFAULT}};
constexpr Named kDurabilities[] = {
  {"volatile", RMW_QOS_POLICY_DURABILITY_VOLATILE},
  {"transient_local", RMW_QOS_POLICY_DURABILITY_TRANSIENT_LOCAL},
  {"system_default", RMW_QOS_POLICY_DURABILITY_SYSTEM_DEFAULT}};
constexpr Named kLivelinesses[] = {
  {"automatic", RMW_QOS_POLICY_LIVELINESS_AUTOMATIC},
  {"manual_by_topic", RMW_QOS_POLICY_LIVELINESS_MANUAL_BY_TOPIC},
  {"system_default", RMW_QOS_POLICY_LIVELINESS_SYSTEM_DEFAULT}};

// Enum to name, the reverse of value_of. A value that has no entry in the table gives "unknown",
// which value_of does not accept.
template<size_t N>
std::string name_of(const Named (& names)[N], int value)
{
  for (const auto & named : names) {
    if (named.value == value) {
      return named.name;
    }
  }
  return "unknown";
}

// Name to enum, by an exact, case-sensitive match: "reliable" is found, "Reliable" throws. The
// policy argument serves only the error text.
template<size_t N>
int value_of(const Named (& names)[N], const char * policy, const std::string & name)
{
  for (const auto & named : names) {
    if (name == named.name) {
      return named.value;
    }
  }
  throw std::invalid_argument(std::string("unknown QoS policy ") + policy + " value: " + name);
}

// The result is both the last part of the parameter name and the policy's name in error messages,
// so changing a string here changes which overrides users must write. A kind without a case
// throws.
const char * parameter_name_of(QosPolicyKind policy)
{
  switch (policy) {
    case QosPolicyKind::AvoidRosNamespaceConventions: return "avoid_ros_namespace_conventions";
    case QosPolicyKind::Deadline: return "deadline";
    case QosPolicyKind::Depth: return "depth";
    case QosPolicyKind::Durability: return "durability";
    case QosPolicyKind::History: return "history";
    case QosPolicyKind::Lifespan: return "lifespan";
    case QosPolicyKind::Liveliness: return "liveliness";
    case QosPolicyKind::LivelinessLeaseDuration: return "liveliness_lease_duration";
    case QosPolicyKind::Reliability: return "reliability";
    default: break;
  }
  throw std::invalid_argument("invalid QoS policy kind");
}

// Reads one policy as the parameter type that apply() later asks for: bool, int64_t or string. The
// two switches must stay in step, or a declared default could not be read back.
rclcpp::ParameterValue value_in(const rclcpp::QoS & qos, QosPolicyKind policy)
{
  const rmw_qos_profile_t & profile = qos.get_rmw_qos_profile();
  switch (policy) {
    case QosPolicyKind::AvoidRosNamespaceConventions:
      return rclcpp::ParameterValue(profile.avoid_ros_namespace_conventions);
    case QosPolicyKind::Deadline:
      // Durations become whole nanoseconds, so a deadline of 1.5 s is declared as 1500000000.
      return rclcpp::ParameterValue(qos.deadline().nanoseconds());
    case QosPolicyKind::Depth:
      return rclcpp::ParameterValue(static_cast<int64_t>(profile.depth));
    case QosPolicyKind::Durability:
      return rclcpp::ParameterValue(name_of(kDurabilities, profile.durability));
    case QosPolicyKind::History:
      return rclcpp::ParameterValue(name_of(kHistories, profile.history));
    case QosPolicyKind::Lifespan:
      return rclcpp::ParameterValue(qos.lifespan().nanoseconds());
    case QosPolicyKind::Liveliness:
      return rclcpp::ParameterValue(name_of(kLivelinesses, profile.liveliness));
    case QosPolicyKind::LivelinessLeaseDuration:
      return rclcpp::ParameterValue(qos.liveliness_lease_duration().nanoseconds());
    case QosPolicyKind::Reliability:
      return rclcpp::ParameterValue(name_of(kReliabilities, profile.reliability));
    default:
      break;
  }
  throw std::invalid_argument("invalid QoS policy kind");
}

// Writes one value into qos in place; the profile reference aliases the QoS object, so direct
// field writes and setter calls change the same object.
void apply(rclcpp::QoS & qos, QosPolicyKind policy, const rclcpp::ParameterValue & value)
{
  // Also acts as the check on the kind: it throws for one it has no name for, before the switch is
  // reached.
  const char * name = parameter_name_of(policy);
  rmw_qos_profile_t & profile = qos.get_rmw_qos_profile();
  switch (policy) {
    case QosPolicyKind::AvoidRosNamespaceConventions:
      profile.avoid_ros_namespace_conventions = value.get<bool>();
      break;
    case QosPolicyKind::Deadline:
      qos.deadline(rclcpp::Duration::from_nanoseconds(value.get<int64_t>()));
      break;
    case QosPolicyKind::Depth:
      {
        const int64_t depth = value.get<int64_t>();
        // Must come before the cast: size_t is unsigned, so -1 would turn into a huge depth.
        if (depth < 0) {
          throw std::invalid_argument("unknown QoS policy depth value: " + std::to_string(depth));
        }
        profile.depth = static_cast<size_t>(depth);
        break;
      }
    case QosPolicyKind::Durability:
      profile.durability = static_cast<rmw_qos_durability_policy_t>(
        value_of(kDurabilities, name, value.get<std::string>()));
      break;
    case QosPolicyKind::History:
      profile.history = static_cast<rmw_qos_history_policy_t>(
        value_of(kHistories, name, value.get<std::string>()));
      break;
    case QosPolicyKind::Lifespan:
      qos.lifespan(rclcpp::Duration::from_nanoseconds(value.get<int64_t>()));
      break;
    case QosPolicyKind::Liveliness:
      profile.liveliness = static_cast<rmw_qos_liveliness_policy_t>(
        value_of(kLivelinesses, name, value.get<std::string>()));
      break;
    case QosPolicyKind::LivelinessLeaseDuration:
      qos.liveliness_lease_duration(rclcpp::Duration::from_nanoseconds(value.get<int64_t>()));
      break;
    case QosPolicyKind::Reliability:
      profile.reliability = static_cast<rmw_qos_reliability_policy_t>(
        value_of(kReliabilities, name, value.get<std::string>()));
      break;
    default:
      break;
  }
}

// For topic "/chatter" and entity "publisher" this gives "qos_overrides./chatter.publisher", and
// with id "a" it gives "qos_overrides./chatter.publisher_a". The id thus keeps apart several
// entities on one topic.
std::string prefix_of(const std::string & topic_name, const char * entity, const std::string & id)
{
  return "qos_overrides." + topic_name + "." + entity + (id.empty() ? "" : "_" + id);
}

rclcpp::QoS declare_and_apply(
  const std::vector<QosPolicyKind> & policies,
  node_interfaces::NodeParametersInterface & parameters, const std::string & topic_name,
  const rclcpp::QoS & qos, const char * entity, const std::string & id)
{
  const std::string prefix = prefix_of(topic_name, entity, id);
  // Overrides go into this copy, while defaults are still read from the untouched qos, so no
  // policy's default depends on one applied earlier.
  rclcpp::QoS result = qos;
  for (const QosPolicyKind policy : policies) {
    const char * name = parameter_name_of(policy);
    rcl_interfaces::msg::ParameterDescriptor descriptor;
    // The value is read once, here, to build the profile; a later change to the parameter would
    // not reach the entity.
    descriptor.read_only = true;
    descriptor.description = std::string("qos policy {") + name + "} for " + entity + " {" +
      topic_name + "}" + (id.empty() ? "" : " with id {" + id + "}");
    const std::string parameter = prefix + "." + name;
    // An entity with the same topic, kind and id as an earlier one finds the parameter already
    // declared and takes its value, not the default from its own qos. Otherwise the value returned
    // by the declaration is used, which may differ from the default passed in.
    const rclcpp::ParameterValue value = parameters.has_parameter(parameter) ?
      parameters.get_parameter(parameter).get_parameter_value() :
      parameters.declare_parameter(parameter, value_in(qos, policy), descriptor);
    apply(result, policy, value);
  }
  return result;
}

}  // namespace

rclcpp::QoS declare_qos_parameters(
  const QosOverridingOptions & options, node_interfaces::NodeParametersInterface & parameters,
  const std::string & topic_name, const rclcpp::QoS & qos, const char * entity)
{
  // Without policy kinds nothing is declared and qos comes back unchanged; the validation callback
  // is not run either.
  if (options.get_policy_kinds().empty()) {
    // rclcpp would drop them without a word.
    const std::string prefix = prefix_of(topic_name, entity, options.get_id()) + ".";
    for (const auto & entry : parameters.get_parameter_overrides()) {
      // The prefix ends in a dot, so "publisher." does not match overrides meant for
      // "publisher_a.".
      if (entry.first.compare(0, prefix.size(), prefix) == 0) {
        RCLCPP_WARN(
          rclcpp::get_logger("rclcpp"),
          "ignoring the QoS overrides '%s*': the %s on topic '%s' was made without "
          "QoS overriding options", prefix.c_str(), entity, topic_name.c_str());
        // One match is enough, since the warning names the whole prefix and not the single
        // override.
        break;
      }
    }
    return qos;
  }
  rclcpp::QoS result = declare_and_apply(
    options.get_policy_kinds(), parameters, topic_name, qos, entity, options.get_id());
  // Runs after all policies are applied, so the callback judges the combined profile. The
  // parameters are declared by then, and a rejection does not undeclare them here.
  if (const auto & validate = options.get_validation_callback()) {
    const QosCallbackResult verdict = validate(result);
    if (!verdict.successful) {
      throw rclcpp::exceptions::InvalidQosOverridesException(
              "validation callback failed: " + verdict.reason);
    }
  }
  return result;
}

// For callers with a plain list of policies: the empty id leaves the suffix out of the names, and
// there is neither a validation callback nor a warning. An empty list returns a copy of qos.
rclcpp::QoS declare_qos_parameters(
  const std::vector<QosPolicyKind> & policies,
  node_interfaces::NodeParametersInterface & parameters, const std::string & topic_name,
  const rclcpp::QoS & qos, const char * entity)
{
  return declare_and_apply(policies, parameters, topic_name, qos, entity, "");
}

}  // namespace detail
}  // namespace rclcpp
