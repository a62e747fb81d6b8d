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

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dds/callback_guard.hpp"
#include "dds/domain.hpp"
#include "dds/error.hpp"
#include "dds/message_topic.hpp"
#include "rcutils/logging_macros.h"
#include "rclcpp/exceptions/exceptions.hpp"

namespace rclcpp
{
namespace detail
{

namespace
{

/// While it lives, keeps what Cyclone logs as errors instead of printing it: the security
/// plugins say why they refuse a file only there, and that reason belongs in the exception.
/// Cyclone has one log sink per process, so participants are secured one at a time.
class CycloneErrors
{
public:
  CycloneErrors()
  : lock_(mutex())
  {
    dds_set_log_sink(&CycloneErrors::sink, this);
  }
  ~CycloneErrors()
  {
    dds_set_log_sink(nullptr, nullptr);
  }
  CycloneErrors(const CycloneErrors &) = delete;
  CycloneErrors & operator=(const CycloneErrors &) = delete;

  std::string text() const
  {
    std::lock_guard<std::mutex> lock(lines_mutex_);
    std::string joined;
    for (const auto & line : lines_) {
      joined += (joined.empty() ? "" : "; ") + line;
    }
    return joined;
  }

private:
  static std::mutex & mutex()
  {
    static std::mutex the_mutex;
    return the_mutex;
  }

  static void sink(void * self, const dds_log_data_t * data)
  {
    auto * errors = static_cast<CycloneErrors *>(self);
    // Cyclone's own thread, or the one making the participant: nothing may leave here.
    guard_callback(
      errors->failure_reported_, "keeping the middleware's error", [errors, data]() {
        std::string line(data->message, data->size);
        while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) {
          line.pop_back();
        }
        // OpenSSL's reasons come with line breaks inside; the error stays one line.
        for (auto & c : line) {
          c = c == '\n' ? ' ' : c;
        }
        if ((data->priority & (DDS_LC_ERROR | DDS_LC_FATAL)) != 0) {
          // Any of Cyclone's threads may log.
          std::lock_guard<std::mutex> lock(errors->lines_mutex_);
          errors->lines_.push_back(line);
        } else {
          // Anything else (another domain's thread, say) still reaches stderr.
          std::fprintf(stderr, "%s\n", line.c_str());
        }
      });
  }

  std::lock_guard<std::mutex> lock_;
  mutable std::mutex lines_mutex_;
  std::vector<std::string> lines_;
  std::atomic<bool> failure_reported_{false};
};

/// Puts the security properties on the participant's QoS when the enclave's files are all there.
/// Returns false when they are not (under Permissive: the participant stays unsecured).
bool secure_qos(dds_qos_t * qos, const SecurityOptions & security)
{
  const SecurityProperties properties = security_properties(security.root_path);
  if (!properties.missing.empty()) {
    std::string missing;
    for (const auto & file : properties.missing) {
      missing += (missing.empty() ? "" : ", ") + file;
    }
    const std::string text = "could not find all security files in '" + security.root_path +
      "': missing " + missing;
    if (security.enforce) {
      exceptions::throw_from_rcl_error(
        exceptions::RCLErrorBase(
          exceptions::RCL_RET_ERROR, "SECURITY ERROR: " + text, __FILE__, __LINE__),
        "failed to create DDS participant");
    }
    // Humble logs only the first half, at INFO.
    RCUTILS_LOG_INFO_NAMED("rmw_cyclonedds_cpp", "could not find all security files");
    RCUTILS_LOG_WARN_NAMED(
      "rmw_cyclonedds_cpp",
      "SECURITY WARNING: %s; ROS_SECURITY_STRATEGY is not 'Enforce', so this process runs "
      "unsecured", text.c_str());
    return false;
  }
  for (const auto & property : properties.values) {
    dds_qset_prop(qos, property.first.c_str(), property.second.c_str());
  }
  return true;
}

}  // namespace

Participant::Participant(
  uint32_t domain_id, bool localhost_only, const std::string & enclave,
  const SecurityOptions & security)
: domain_id_(domain_id)
{
  const std::string user_data = "enclave=" + enclave + ";";
  const std::unique_ptr<dds_qos_t, void (*)(dds_qos_t *)> qos(dds_create_qos(), &dds_delete_qos);
  dds_qset_userdata(qos.get(), user_data.data(), user_data.size());
  const bool secured = !security.root_path.empty() && secure_qos(qos.get(), security);
  acquire_domain(domain_id, localhost_only, secured);
  std::string refusal;
  if (secured) {
    CycloneErrors errors;
    participant_ = dds_create_participant(domain_id, qos.get(), nullptr);
    refusal = errors.text();
  } else {
    participant_ = dds_create_participant(domain_id, qos.get(), nullptr);
  }
  if (participant_ < 0) {
    const int32_t ret = participant_;
    release_domain(domain_id);
    if (secured) {
      RCLCPP_LITE_THROW_DDS_ERROR(
        "failed to create DDS participant with the security files of '" + security.root_path +
        "': " + (refusal.empty() ? "the middleware gave no reason" : refusal), ret);
    }
    RCLCPP_LITE_THROW_DDS_ERROR("failed to create participant", ret);
  }
  try {
    discovery_ = std::make_unique<DiscoveryInfo>(participant_);
    graph_cache_ = std::make_unique<GraphCache>(participant_, *discovery_);
  } catch (...) {
    discovery_.reset();
    dds_delete(participant_);
    release_domain(domain_id);
    throw;
  }
}

Participant::~Participant()
{
  graph_cache_.reset();
  discovery_.reset();
  dds_delete(participant_);
  release_domain(domain_id_);
}

int32_t Participant::topic(
  const rosidl_typesupport_introspection_cpp::MessageMembers & members,
  const std::string & dds_topic_name, bool framed, const ddsi_sertype ** type)
{
  const TopicKey key{dds_topic_name, &members, framed};
  std::lock_guard<std::mutex> lock(topics_mutex_);
  auto found = topics_.find(key);
  if (found == topics_.end()) {
    Topic made{0, nullptr};
    made.topic = create_message_topic(participant_, dds_topic_name, members, framed, &made.type);
    if (made.topic < 0) {
      RCLCPP_LITE_THROW_DDS_ERROR("failed to create topic '" + dds_topic_name + "'", made.topic);
    }
    found = topics_.emplace(key, made).first;
  }
  if (type != nullptr) {
    *type = found->second.type;
  }
  return found->second.topic;
}

std::array<uint8_t, 16> Participant::next_service_endpoint_id()
{
  std::array<uint8_t, 16> id{};
  dds_guid_t guid;
  if (dds_get_guid(participant_, &guid) == DDS_RETCODE_OK) {
    std::memcpy(id.data(), guid.v, 12);
  }
  const uint32_t count = ++service_endpoints_;
  for (size_t i = 0; i < 4; ++i) {
    id[12 + i] = static_cast<uint8_t>(count >> (8 * (3 - i)));
  }
  return id;
}

}  // namespace detail
}  // namespace rclcpp
