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

#ifndef DDS__PARTICIPANT_HPP_
#define DDS__PARTICIPANT_HPP_

// The one seam to Cyclone DDS. Everything above it speaks in ROS terms; everything DDS is here.

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "rclcpp/detail/type_support.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp/qos_event.hpp"

namespace rclcpp
{
namespace detail
{

/// The DDS participant of one context, made the way rmw_cyclonedds makes it: its own domain
/// (held to 127.0.0.1 for ROS_LOCALHOST_ONLY), USER_DATA "enclave=<enclave>;".
class Participant
{
public:
  /// Throws RCLError when the domain or the participant cannot be made.
  Participant(uint32_t domain_id, bool localhost_only, const std::string & enclave);
  ~Participant();
  Participant(const Participant &) = delete;
  Participant & operator=(const Participant &) = delete;

  /// Writers and readers on the DDS topic for `ros_topic_name` ("rt" + the name), with ROS 2's
  /// QoS mapping and XCDR1. Throw RCLError on failure.
  int32_t create_writer(
    const MessageTypeSupport & type_support, const std::string & ros_topic_name, const QoS & qos);
  int32_t create_reader(
    const MessageTypeSupport & type_support, const std::string & ros_topic_name, const QoS & qos,
    bool ignore_local_publications);
  int32_t create_read_condition(int32_t reader);
  void delete_entity(int32_t entity);

  size_t matched_count(int32_t endpoint, bool is_writer) const;
  QOSRequestedIncompatibleQoSInfo take_requested_incompatible_qos(int32_t reader);
  QOSOfferedIncompatibleQoSInfo take_offered_incompatible_qos(int32_t writer);

  int32_t handle() const {return participant_;}

private:
  int32_t topic_for(const MessageTypeSupport & type_support, const std::string & dds_topic_name);

  uint32_t domain_id_;
  int32_t participant_ = 0;
  std::mutex topics_mutex_;
  using TopicKey = std::pair<std::string, std::string>;  // DDS topic name, ROS type name
  std::map<TopicKey, int32_t> topics_;
};

/// A wait on DDS conditions that another thread can cut short.
class WaitSet
{
public:
  explicit WaitSet(Participant & participant);
  ~WaitSet();
  WaitSet(const WaitSet &) = delete;
  WaitSet & operator=(const WaitSet &) = delete;

  /// `token` comes back from wait() when `entity` triggers. A reader or writer triggers on the
  /// statuses set with `incompatible_qos_status`; a read condition while data waits.
  void attach(int32_t entity, intptr_t token);
  void attach_incompatible_qos_status(int32_t endpoint, bool is_writer, intptr_t token);
  void detach(int32_t entity);
  void detach_all();

  /// Safe from any thread; the wake stays pending until the next wait() consumes it.
  void wake();

  /// Blocks until something triggers, wake() is called, or `timeout` passes (negative:
  /// forever). Returns the tokens of what triggered; a wake adds none.
  const std::vector<intptr_t> & wait(std::chrono::nanoseconds timeout);

private:
  int32_t waitset_ = 0;
  int32_t guard_ = 0;
  std::vector<int32_t> attached_;
  std::vector<intptr_t> results_;
  std::vector<intptr_t> triggered_;
};

/// Cyclone's text for a return code, e.g. "DDS_RETCODE_ERROR".
std::string dds_error_text(int32_t ret);

}  // namespace detail
}  // namespace rclcpp

#endif  // DDS__PARTICIPANT_HPP_
