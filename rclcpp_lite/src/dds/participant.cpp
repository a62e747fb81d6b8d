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

#include "dds/participant.hpp"

#include <dds/dds.h>

#include <cstdlib>
#include <limits>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "rclcpp/exceptions/exceptions.hpp"

namespace rclcpp
{
namespace detail
{

namespace
{

[[noreturn]] void throw_dds_error(
  const std::string & what, int32_t ret, const char * file,
  int line)
{
  exceptions::throw_from_rcl_error(
    exceptions::RCLErrorBase(
      exceptions::RCL_RET_ERROR, what + " (" + dds_error_text(ret) + ")", file, line));
}

#define THROW_DDS_ERROR(what, ret) throw_dds_error(what, ret, __FILE__, __LINE__)

// What rmw_cyclonedds puts in front of the user's configuration for ROS_LOCALHOST_ONLY=1.
constexpr const char * kLocalhostOnlyConfig =
  "<CycloneDDS><Domain><General><Interfaces>"
  "<NetworkInterface address=\"127.0.0.1\"/>"
  "</Interfaces></General></Domain></CycloneDDS>";

// A Cyclone domain may be created once per process and id; contexts on the same id share it.
struct DomainEntry
{
  dds_entity_t handle = 0;
  int users = 0;
  bool localhost_only = false;
};

std::mutex g_domains_mutex;
std::unordered_map<uint32_t, DomainEntry> g_domains;

void acquire_domain(uint32_t domain_id, bool localhost_only)
{
  std::lock_guard<std::mutex> lock(g_domains_mutex);
  auto & entry = g_domains[domain_id];
  if (entry.users > 0) {
    if (entry.localhost_only != localhost_only) {
      THROW_DDS_ERROR(
        "rmw_create_node: attempt at creating localhost-only and non-localhost-only nodes "
        "in the same domain", DDS_RETCODE_PRECONDITION_NOT_MET);
    }
    ++entry.users;
    return;
  }
  // As rmw_cyclonedds: its localhost fragment first, then the user's configuration. Cyclone
  // reads CYCLONEDDS_URI by itself only for domains it makes implicitly, never for this one.
  std::string config = localhost_only ? kLocalhostOnlyConfig : "";
  const char * user_config = std::getenv("CYCLONEDDS_URI");
  if (user_config != nullptr && user_config[0] != '\0') {
    config += (config.empty() ? "" : ",") + std::string(user_config);
  }
  const dds_entity_t domain = dds_create_domain(domain_id, config.c_str());
  if (domain < 0) {
    g_domains.erase(domain_id);
    THROW_DDS_ERROR("failed to create domain " + std::to_string(domain_id), domain);
  }
  entry.handle = domain;
  entry.users = 1;
  entry.localhost_only = localhost_only;
}

void release_domain(uint32_t domain_id)
{
  std::lock_guard<std::mutex> lock(g_domains_mutex);
  auto found = g_domains.find(domain_id);
  if (found != g_domains.end() && --found->second.users == 0) {
    dds_delete(found->second.handle);
    g_domains.erase(found);
  }
}

dds_duration_t to_dds_duration(std::chrono::nanoseconds duration)
{
  return duration.count() == 0 ? DDS_INFINITY : static_cast<dds_duration_t>(duration.count());
}

/// Why Cyclone cannot take `qos`, or nullptr when it can. Checked before mapping, so that no
/// value is ever wrapped into another.
const char * unsupported_qos(const QoS & qos)
{
  if (qos.history() == HistoryPolicy::Unknown || qos.reliability() == ReliabilityPolicy::Unknown ||
    qos.durability() == DurabilityPolicy::Unknown || qos.liveliness() == LivelinessPolicy::Unknown)
  {
    return "unsupported QoS policy value";
  }
  if (qos.history() != HistoryPolicy::KeepAll &&
    qos.depth() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
  {
    return "unsupported history depth";
  }
  if (qos.deadline().count() < 0 || qos.lifespan().count() < 0 ||
    qos.liveliness_lease_duration().count() < 0)
  {
    return "unsupported negative QoS duration";
  }
  return nullptr;
}

[[noreturn]] void throw_unsupported_qos(const char * reason, const char * what)
{
  exceptions::throw_from_rcl_error(
    exceptions::RCLErrorBase(exceptions::RCL_RET_ERROR, reason, __FILE__, __LINE__), what);
}

/// rmw_cyclonedds' mapping of a ROS QoS, with XCDR1 pinned so that ROS peers understand us.
dds_qos_t * make_endpoint_qos(const QoS & qos)
{
  dds_qos_t * dds_qos = dds_create_qos();
  dds_qset_writer_data_lifecycle(dds_qos, false);
  switch (qos.history()) {
    case HistoryPolicy::KeepAll:
      dds_qset_history(dds_qos, DDS_HISTORY_KEEP_ALL, DDS_LENGTH_UNLIMITED);
      break;
    default:
      dds_qset_history(
        dds_qos, DDS_HISTORY_KEEP_LAST, qos.depth() == 0 ? 1 : static_cast<int32_t>(qos.depth()));
      break;
  }
  if (qos.reliability() == ReliabilityPolicy::BestEffort) {
    dds_qset_reliability(dds_qos, DDS_RELIABILITY_BEST_EFFORT, 0);
  } else {
    dds_qset_reliability(dds_qos, DDS_RELIABILITY_RELIABLE, DDS_INFINITY);
  }
  if (qos.durability() == DurabilityPolicy::TransientLocal) {
    dds_qset_durability(dds_qos, DDS_DURABILITY_TRANSIENT_LOCAL);
    const bool keep_all = qos.history() == HistoryPolicy::KeepAll;
    dds_qset_durability_service(
      dds_qos, 0, keep_all ? DDS_HISTORY_KEEP_ALL : DDS_HISTORY_KEEP_LAST,
      keep_all ? DDS_LENGTH_UNLIMITED : (qos.depth() == 0 ? 1 : static_cast<int32_t>(qos.depth())),
      DDS_LENGTH_UNLIMITED, DDS_LENGTH_UNLIMITED, DDS_LENGTH_UNLIMITED);
  } else {
    dds_qset_durability(dds_qos, DDS_DURABILITY_VOLATILE);
  }
  if (qos.deadline().count() != 0) {
    dds_qset_deadline(dds_qos, to_dds_duration(qos.deadline()));
  }
  if (qos.lifespan().count() != 0) {
    dds_qset_lifespan(dds_qos, to_dds_duration(qos.lifespan()));
  }
  dds_qset_liveliness(
    dds_qos,
    qos.liveliness() == LivelinessPolicy::ManualByTopic ?
    DDS_LIVELINESS_MANUAL_BY_TOPIC : DDS_LIVELINESS_AUTOMATIC,
    to_dds_duration(qos.liveliness_lease_duration()));
  const dds_data_representation_id_t xcdr1 = DDS_DATA_REPRESENTATION_XCDR1;
  dds_qset_data_representation(dds_qos, 1, &xcdr1);
  return dds_qos;
}

QosPolicyKind policy_kind_from_dds(uint32_t policy_id)
{
  switch (policy_id) {
    case DDS_DURABILITY_QOS_POLICY_ID: return QosPolicyKind::Durability;
    case DDS_DEADLINE_QOS_POLICY_ID: return QosPolicyKind::Deadline;
    case DDS_LIVELINESS_QOS_POLICY_ID: return QosPolicyKind::Liveliness;
    case DDS_RELIABILITY_QOS_POLICY_ID: return QosPolicyKind::Reliability;
    case DDS_HISTORY_QOS_POLICY_ID: return QosPolicyKind::History;
    case DDS_LIFESPAN_QOS_POLICY_ID: return QosPolicyKind::Lifespan;
    default: return QosPolicyKind::Invalid;
  }
}

}  // namespace

std::string dds_error_text(int32_t ret)
{
  return dds_strretcode(ret);
}

Participant::Participant(uint32_t domain_id, bool localhost_only, const std::string & enclave)
: domain_id_(domain_id)
{
  acquire_domain(domain_id, localhost_only);
  const std::string user_data = "enclave=" + enclave + ";";
  dds_qos_t * qos = dds_create_qos();
  dds_qset_userdata(qos, user_data.data(), user_data.size());
  participant_ = dds_create_participant(domain_id, qos, nullptr);
  dds_delete_qos(qos);
  if (participant_ < 0) {
    const int32_t ret = participant_;
    release_domain(domain_id);
    THROW_DDS_ERROR("failed to create participant", ret);
  }
}

Participant::~Participant()
{
  dds_delete(participant_);
  release_domain(domain_id_);
}

int32_t Participant::topic_for(
  const MessageTypeSupport & type_support, const std::string & dds_topic_name)
{
  // One name may carry several types, each on a topic entity of its own, as in ROS 2: a
  // reader only ever gets samples of its own type.
  const TopicKey key{dds_topic_name, type_support.ros_type_name};
  std::lock_guard<std::mutex> lock(topics_mutex_);
  auto found = topics_.find(key);
  if (found != topics_.end()) {
    return found->second;
  }
  const dds_entity_t topic = dds_create_topic(
    participant_, static_cast<const dds_topic_descriptor_t *>(type_support.dds_descriptor),
    dds_topic_name.c_str(), nullptr, nullptr);
  if (topic < 0) {
    THROW_DDS_ERROR("failed to create topic '" + dds_topic_name + "'", topic);
  }
  topics_.emplace(key, topic);
  return topic;
}

int32_t Participant::create_writer(
  const MessageTypeSupport & type_support, const std::string & ros_topic_name, const QoS & qos)
{
  if (const char * reason = unsupported_qos(qos)) {
    throw_unsupported_qos(reason, "could not create publisher");
  }
  const std::string dds_topic_name =
    qos.avoid_ros_namespace_conventions() ? ros_topic_name : "rt" + ros_topic_name;
  const dds_entity_t topic = topic_for(type_support, dds_topic_name);
  dds_qos_t * dds_qos = make_endpoint_qos(qos);
  const dds_entity_t writer = dds_create_writer(participant_, topic, dds_qos, nullptr);
  dds_delete_qos(dds_qos);
  if (writer < 0) {
    THROW_DDS_ERROR("failed to create writer on '" + dds_topic_name + "'", writer);
  }
  return writer;
}

int32_t Participant::create_reader(
  const MessageTypeSupport & type_support, const std::string & ros_topic_name, const QoS & qos,
  bool ignore_local_publications)
{
  if (const char * reason = unsupported_qos(qos)) {
    throw_unsupported_qos(reason, "could not create subscription");
  }
  const std::string dds_topic_name =
    qos.avoid_ros_namespace_conventions() ? ros_topic_name : "rt" + ros_topic_name;
  const dds_entity_t topic = topic_for(type_support, dds_topic_name);
  dds_qos_t * dds_qos = make_endpoint_qos(qos);
  if (ignore_local_publications) {
    dds_qset_ignorelocal(dds_qos, DDS_IGNORELOCAL_PARTICIPANT);
  }
  const dds_entity_t reader = dds_create_reader(participant_, topic, dds_qos, nullptr);
  dds_delete_qos(dds_qos);
  if (reader < 0) {
    THROW_DDS_ERROR("failed to create reader on '" + dds_topic_name + "'", reader);
  }
  return reader;
}

int32_t Participant::create_read_condition(int32_t reader)
{
  const dds_entity_t condition = dds_create_readcondition(reader, DDS_ANY_STATE);
  if (condition < 0) {
    THROW_DDS_ERROR("failed to create read condition", condition);
  }
  return condition;
}

void Participant::delete_entity(int32_t entity)
{
  if (entity > 0) {
    dds_delete(entity);
  }
}

size_t Participant::matched_count(int32_t endpoint, bool is_writer) const
{
  if (is_writer) {
    dds_publication_matched_status_t status;
    if (dds_get_publication_matched_status(endpoint, &status) == DDS_RETCODE_OK) {
      return status.current_count;
    }
  } else {
    dds_subscription_matched_status_t status;
    if (dds_get_subscription_matched_status(endpoint, &status) == DDS_RETCODE_OK) {
      return status.current_count;
    }
  }
  return 0;
}

QOSRequestedIncompatibleQoSInfo Participant::take_requested_incompatible_qos(int32_t reader)
{
  dds_requested_incompatible_qos_status_t status{};
  QOSRequestedIncompatibleQoSInfo info;
  if (dds_get_requested_incompatible_qos_status(reader, &status) == DDS_RETCODE_OK) {
    info.total_count = static_cast<int32_t>(status.total_count);
    info.total_count_change = status.total_count_change;
    info.last_policy_kind = policy_kind_from_dds(status.last_policy_id);
  }
  return info;
}

QOSOfferedIncompatibleQoSInfo Participant::take_offered_incompatible_qos(int32_t writer)
{
  dds_offered_incompatible_qos_status_t status{};
  QOSOfferedIncompatibleQoSInfo info;
  if (dds_get_offered_incompatible_qos_status(writer, &status) == DDS_RETCODE_OK) {
    info.total_count = static_cast<int32_t>(status.total_count);
    info.total_count_change = status.total_count_change;
    info.last_policy_kind = policy_kind_from_dds(status.last_policy_id);
  }
  return info;
}

WaitSet::WaitSet(Participant & participant)
{
  waitset_ = dds_create_waitset(participant.handle());
  if (waitset_ < 0) {
    THROW_DDS_ERROR("failed to create wait set", waitset_);
  }
  guard_ = dds_create_guardcondition(participant.handle());
  if (guard_ < 0) {
    const int32_t ret = guard_;
    dds_delete(waitset_);
    THROW_DDS_ERROR("failed to create guard condition", ret);
  }
  // The guard's token is 0, which no attached entity uses.
  dds_waitset_attach(waitset_, guard_, 0);
}

WaitSet::~WaitSet()
{
  dds_delete(waitset_);
  dds_delete(guard_);
}

void WaitSet::attach(int32_t entity, intptr_t token)
{
  const dds_return_t ret = dds_waitset_attach(waitset_, entity, token);
  if (ret != DDS_RETCODE_OK) {
    THROW_DDS_ERROR("failed to attach to wait set", ret);
  }
  attached_.push_back(entity);
}

void WaitSet::attach_incompatible_qos_status(int32_t endpoint, bool is_writer, intptr_t token)
{
  dds_set_status_mask(
    endpoint,
    is_writer ? DDS_OFFERED_INCOMPATIBLE_QOS_STATUS : DDS_REQUESTED_INCOMPATIBLE_QOS_STATUS);
  attach(endpoint, token);
}

void WaitSet::detach(int32_t entity)
{
  dds_waitset_detach(waitset_, entity);
  for (auto it = attached_.begin(); it != attached_.end(); ++it) {
    if (*it == entity) {
      attached_.erase(it);
      break;
    }
  }
}

void WaitSet::detach_all()
{
  for (const int32_t entity : attached_) {
    dds_waitset_detach(waitset_, entity);
  }
  attached_.clear();
}

void WaitSet::wake()
{
  dds_set_guardcondition(guard_, true);
}

const std::vector<intptr_t> & WaitSet::wait(std::chrono::nanoseconds timeout)
{
  results_.resize(attached_.size() + 1);
  const dds_duration_t relative =
    timeout.count() < 0 ? DDS_INFINITY : static_cast<dds_duration_t>(timeout.count());
  const dds_return_t count = dds_waitset_wait(waitset_, results_.data(), results_.size(), relative);
  if (count < 0) {
    THROW_DDS_ERROR("failed to wait on wait set", count);
  }
  triggered_.clear();
  for (dds_return_t i = 0; i < count && static_cast<size_t>(i) < results_.size(); ++i) {
    if (results_[i] == 0) {
      bool triggered = false;
      dds_take_guardcondition(guard_, &triggered);
    } else {
      triggered_.push_back(results_[i]);
    }
  }
  return triggered_;
}

}  // namespace detail
}  // namespace rclcpp
