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

#ifndef DDS__WRITER_HPP_
#define DDS__WRITER_HPP_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "dds/endpoint_events.hpp"
#include "dds/endpoint_topic.hpp"
#include "dds/participant.hpp"
#include "rosidl_runtime_c/message_type_support_struct.h"
#include "rclcpp/qos.hpp"
#include "rclcpp/qos_event.hpp"

struct ddsi_sertype;

namespace rclcpp
{
namespace detail
{

/// The DDS writer behind a ROS publisher, on "rt" + the topic name (the name itself with
/// avoid_ros_namespace_conventions), or behind one side of a service.
class Writer
{
public:
  /// Throws RCLError "could not create publisher: ..." when the QoS cannot be carried, and
  /// RCLError when the middleware refuses the writer.
  Writer(
    std::shared_ptr<Participant> participant, uint64_t graph_node,
    const rosidl_message_type_support_t * type_support, const std::string & ros_topic_name,
    const QoS & qos);
  /// On `topic` as given; the QoS is checked by the caller.
  Writer(
    std::shared_ptr<Participant> participant, uint64_t graph_node, const EndpointTopic & topic,
    const QoS & qos);
  ~Writer();
  Writer(const Writer &) = delete;
  Writer & operator=(const Writer &) = delete;

  /// Serializes `message`, a message of the writer's type (a FramedMessage on a framed topic),
  /// and sends it. A DDS return code.
  int32_t write(const void * message);
  /// Sends `size` bytes, a serialized message of the writer's type, as they are.
  int32_t write_serialized(const uint8_t * payload, size_t size);

  size_t matched_count() const;
  /// As Reader::report_events, for the writer's events.
  void report_events(uint32_t kinds);
  WriterEvents take_events();

  /// Tells the readers that this writer is alive (for manual liveliness). Throws RCLError
  /// when the middleware refuses it.
  void assert_liveliness();
  /// Waits until every matched reliable reader has acknowledged what was written, at most
  /// `timeout` (negative: no limit). False when the time ran out; throws RCLError on a
  /// middleware error.
  bool wait_for_acks(std::chrono::nanoseconds timeout);

  const Gid & gid() const {return gid_;}
  /// The handle the writer's samples carry to readers (TakenSample::publication_handle).
  uint64_t instance_handle() const;

  /// For the wait set.
  int32_t handle() const {return writer_;}

private:
  std::shared_ptr<Participant> participant_;
  uint64_t graph_node_;
  Gid gid_{};
  int32_t writer_ = 0;
  const ddsi_sertype * type_ = nullptr;
  uint32_t event_kinds_ = 0;
};

}  // namespace detail
}  // namespace rclcpp

#endif  // DDS__WRITER_HPP_
