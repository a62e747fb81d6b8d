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

#include "logging/rosout.hpp"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "rcl_interfaces/msg/log.hpp"
#include "rcutils/logging_macros.h"
#include "rclcpp/publisher.hpp"
#include "rclcpp/publisher_options.hpp"

namespace rclcpp
{
namespace detail
{

namespace
{

using LogPublisher = Publisher<rcl_interfaces::msg::Log>;

struct Entry
{
  // The registration that made the entry; its publisher is null until it is made.
  const void * owner = nullptr;
  std::shared_ptr<LogPublisher> publisher;
  // Filled in for each record, so that a record allocates only when it outgrows the last one.
  rcl_interfaces::msg::Log message;
};

// Looked up with the record's `const char *` name, without making a std::string of it.
using Registry = std::map<std::string, Entry, std::less<>>;

Registry & registry()
{
  // Never destroyed: nodes may still go away while the process exits.
  static Registry * entries = new Registry();
  return *entries;
}

thread_local bool t_publishing = false;

class Registration
{
public:
  explicit Registration(std::string name)
  : name_(std::move(name)) {}

  Registration(const Registration &) = delete;
  Registration & operator=(const Registration &) = delete;

  ~Registration()
  {
    std::shared_ptr<LogPublisher> publisher;  // let go of after the lock, not under it
    std::lock_guard<std::recursive_mutex> lock(logging_output_mutex());
    auto it = registry().find(name_);
    if (it != registry().end() && it->second.owner == this) {
      publisher = std::move(it->second.publisher);
      registry().erase(it);
    }
  }

private:
  std::string name_;
};

class PublishingFlag
{
public:
  PublishingFlag() {t_publishing = true;}
  ~PublishingFlag() {t_publishing = false;}
  PublishingFlag(const PublishingFlag &) = delete;
  PublishingFlag & operator=(const PublishingFlag &) = delete;
};

}  // namespace

QoS rosout_qos()
{
  return QoS(KeepLast(1000)).reliable().transient_local().lifespan(std::chrono::seconds(10));
}

std::shared_ptr<void> make_rosout_publisher(
  node_interfaces::NodeBaseInterface & node, const NodeOptions & options)
{
  if (!options.enable_rosout() || !rosout_logging_enabled()) {
    return nullptr;
  }
  const std::string & name = node.get_logger_name();
  auto registration = std::make_shared<Registration>(name);
  bool taken = false;
  {
    std::lock_guard<std::recursive_mutex> lock(logging_output_mutex());
    auto inserted = registry().try_emplace(name);
    taken = !inserted.second;
    if (!taken) {
      inserted.first->second.owner = registration.get();
    }
  }
  if (taken) {
    registration.reset();  // not the owner: leaves the other node's entry alone
    RCUTILS_LOG_WARN_NAMED(
      "rcl.logging_rosout",
      "Publisher already registered for provided node name. Records of logger '%s' go out "
      "over the publisher of the node that registered it first; this node has no /rosout "
      "publisher of its own.", name.c_str());
    return nullptr;
  }
  // Made outside the lock: logging goes on meanwhile, and making it may log too.
  PublisherOptions publisher_options;
  publisher_options.use_default_callbacks = false;  // rcl's rosout publisher has no such handler
  // Nor does it deliver within the process; its durability could not.
  publisher_options.use_intra_process_comm = IntraProcessSetting::Disable;
  auto publisher = std::make_shared<LogPublisher>(
    &node, "/rosout", rosout_qos(), publisher_options);
  node.add_publisher(publisher, nullptr);
  {
    std::lock_guard<std::recursive_mutex> lock(logging_output_mutex());
    registry().find(name)->second.publisher = publisher;
  }
  return registration;
}

void publish_to_rosout(
  const rcutils_log_location_t * location, int severity, const char * name,
  rcutils_time_point_value_t timestamp, FormattedMessage & message)
{
  if (t_publishing || name == nullptr) {
    return;
  }
  auto it = registry().find(std::string_view(name));
  if (it == registry().end() || !it->second.publisher) {
    return;
  }
  Entry & entry = it->second;
  rcl_interfaces::msg::Log & log = entry.message;
  constexpr int64_t kNanosecondsPerSecond = 1000000000;
  int64_t seconds = timestamp / kNanosecondsPerSecond;
  int64_t nanoseconds = timestamp % kNanosecondsPerSecond;
  if (nanoseconds < 0) {
    nanoseconds += kNanosecondsPerSecond;
    --seconds;
  }
  log.stamp.sec = static_cast<int32_t>(seconds);
  log.stamp.nanosec = static_cast<uint32_t>(nanoseconds);
  log.level = static_cast<uint8_t>(severity);
  log.name.assign(name);
  log.msg.assign(message.text());
  log.file.assign(location != nullptr && location->file_name != nullptr ? location->file_name : "");
  log.function.assign(
    location != nullptr && location->function_name != nullptr ? location->function_name : "");
  log.line = location != nullptr ? static_cast<uint32_t>(location->line_number) : 0u;

  PublishingFlag publishing;
  try {
    entry.publisher->publish(log);
  } catch (const std::exception & error) {
    std::fprintf(stderr, "Failed to publish log message to rosout: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "Failed to publish log message to rosout: unknown error\n");
  }
}

}  // namespace detail
}  // namespace rclcpp
