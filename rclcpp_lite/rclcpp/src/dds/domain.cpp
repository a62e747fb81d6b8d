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

#include "dds/domain.hpp"

#include <dds/dds.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <unordered_map>

#include "dds/error.hpp"
#include "dds/thread_stacks.hpp"

namespace rclcpp
{
namespace detail
{

namespace
{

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
  bool secured = false;
};

std::mutex g_domains_mutex;
std::unordered_map<uint32_t, DomainEntry> g_domains;

}  // namespace

void acquire_domain(uint32_t domain_id, bool localhost_only, bool secured)
{
  std::lock_guard<std::mutex> lock(g_domains_mutex);
  auto & entry = g_domains[domain_id];
  if (entry.users > 0) {
    if (entry.localhost_only != localhost_only) {
      RCLCPP_LITE_THROW_DDS_ERROR(
        "rmw_create_node: attempt at creating localhost-only and non-localhost-only nodes "
        "in the same domain", DDS_RETCODE_PRECONDITION_NOT_MET);
    }
    if (entry.secured != secured) {
      RCLCPP_LITE_THROW_DDS_ERROR(
        "attempt at creating secured and unsecured participants in the same domain of one "
        "process, which Cyclone DDS 0.10 does not survive", DDS_RETCODE_PRECONDITION_NOT_MET);
    }
    ++entry.users;
    return;
  }
  // As rmw_cyclonedds: its localhost fragment first, then the user's configuration, which may
  // override what comes before it. Cyclone reads CYCLONEDDS_URI by itself only for domains it
  // makes implicitly, never for this one.
  std::string config = localhost_only ? kLocalhostOnlyConfig : "";
  const std::string stacks = thread_stacks_config();
  if (!stacks.empty()) {
    config += (config.empty() ? "" : ",") + stacks;
  }
  const char * user_config = std::getenv("CYCLONEDDS_URI");
  if (user_config != nullptr && user_config[0] != '\0') {
    config += (config.empty() ? "" : ",") + std::string(user_config);
  }
  const dds_entity_t domain = dds_create_domain(domain_id, config.c_str());
  if (domain < 0) {
    g_domains.erase(domain_id);
    RCLCPP_LITE_THROW_DDS_ERROR("failed to create domain " + std::to_string(domain_id), domain);
  }
  entry.handle = domain;
  entry.users = 1;
  entry.localhost_only = localhost_only;
  entry.secured = secured;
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

}  // namespace detail
}  // namespace rclcpp
