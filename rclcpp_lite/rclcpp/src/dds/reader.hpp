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

#ifndef DDS__READER_HPP_
#define DDS__READER_HPP_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dds/endpoint_events.hpp"
#include "dds/endpoint_topic.hpp"
#include "dds/message_topic.hpp"
#include "dds/participant.hpp"
#include "rosidl_runtime_c/message_type_support_struct.h"
#include "rclcpp/qos.hpp"
#include "rclcpp/qos_event.hpp"

namespace rclcpp
{
namespace detail
{

/// The DDS reader behind a ROS subscription, on "rt" + the topic name (the name itself with
/// avoid_ros_namespace_conventions), or behind one side of a service.
class Reader
{
public:
  /// Throws RCLError "could not create subscription: ..." when the QoS cannot be carried, and
  /// RCLError when the middleware refuses the reader.
  Reader(
    std::shared_ptr<Participant> participant, uint64_t graph_node,
    const rosidl_message_type_support_t * type_support, const std::string & ros_topic_name,
    const QoS & qos, bool ignore_local_publications);
  /// On `topic` as given; the QoS is checked by the caller.
  Reader(
    std::shared_ptr<Participant> participant, uint64_t graph_node, const EndpointTopic & topic,
    const QoS & qos, bool ignore_local_publications);
  ~Reader();
  Reader(const Reader &) = delete;
  Reader & operator=(const Reader &) = delete;

  /// Takes the next sample into `message`, a message of the reader's type; on a framed topic
  /// the header comes with it.
  TakenSample take(void * message);
  /// Takes the next sample as the bytes that came, unread.
  TakenSample take_serialized(std::vector<uint8_t> & payload);
  /// The condition that triggers while a sample waits to be taken.
  int32_t read_condition() const {return read_condition_;}

  size_t matched_count() const;
  /// Makes the reader trigger a wait set it is attached to when one of the events in `kinds`
  /// (EventKind bits) has news. Throws RCLError when the middleware refuses it.
  void report_events(uint32_t kinds);
  /// The news of the events asked for, which reading resets.
  ReaderEvents take_events();

  const Gid & gid() const {return gid_;}

  /// For the wait set.
  int32_t handle() const {return reader_;}

private:
  std::shared_ptr<Participant> participant_;
  uint64_t graph_node_;
  Gid gid_{};
  const rosidl_typesupport_introspection_cpp::MessageMembers & members_;
  bool framed_;
  int32_t reader_ = 0;
  int32_t read_condition_ = 0;
  uint32_t event_kinds_ = 0;
};

}  // namespace detail
}  // namespace rclcpp

#endif  // DDS__READER_HPP_
