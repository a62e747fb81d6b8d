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


#ifndef DDS__SERVICE_SERVER_HPP_
#define DDS__SERVICE_SERVER_HPP_

#include <dds/dds.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "dds/message_topic.hpp"
#include "dds/participant.hpp"
#include "dds/reader.hpp"
#include "dds/writer.hpp"
#include "rmw/types.h"
#include "rosidl_runtime_c/service_type_support_struct.h"
#include "rclcpp/qos.hpp"

namespace rclcpp
{
namespace detail
{

/// The DDS side of a ROS service: a reader of requests on "rq/<name>Request" and a writer of
/// replies on "rr/<name>Reply", both announcing the service's id ("serviceid=…;").
class ServiceServer
{
public:
  /// Throws RCLError "could not create service: ..." when the QoS cannot be carried, and
  /// RCLError when the middleware refuses an endpoint.
  ServiceServer(
    std::shared_ptr<Participant> participant, uint64_t graph_node,
    const rosidl_service_type_support_t * type_support, const std::string & ros_service_name,
    const QoS & qos);
  ~ServiceServer();
  ServiceServer(const ServiceServer &) = delete;
  ServiceServer & operator=(const ServiceServer &) = delete;

  /// Takes the next request into `request`; `request_id` then says whom to answer.
  TakenSample take_request(void * request, rmw_request_id_t & request_id);

  using ResponseCopy = std::shared_ptr<const void>;
  using CopyResponse = ResponseCopy (*)(const void * response);

  /// Sends `response` to the client that asked `request_id`. A reply written before the
  /// client's reply reader is matched would never reach it: when that reader, the one carrying
  /// the client's id, has not shown up yet, a copy made with `copy` is held (at most the
  /// service's history depth of them, the oldest dropped first) and sent by
  /// send_held_responses() once it has, or dropped after kReplyReaderPatience. A client without
  /// an id cannot be told apart: it is answered at once, as ROS 2 does. A client that is gone
  /// gets nothing. Never waits. Safe from any thread.
  void send_response(const rmw_request_id_t & request_id, const void * response, CopyResponse copy);

  /// Sends the held replies whose readers have matched, and drops those that waited too long.
  /// Resets the reply writer's matched status, which reply_writer() signals with.
  void send_held_responses();

  /// Replies dropped since the last call: their clients went, or their readers never came.
  uint64_t take_dropped_count() {return dropped_.exchange(0);}

  /// The condition that triggers while a request waits to be taken.
  int32_t read_condition() const {return requests_->read_condition();}
  /// The reply writer: its publication-matched status triggers when a client's reader comes.
  int32_t reply_writer() const {return replies_->handle();}

  static constexpr std::chrono::milliseconds kReplyReaderPatience{100};

private:
  struct HeldReply
  {
    FramedMessage framed;
    ResponseCopy response;
    std::string client_id;
    std::chrono::steady_clock::time_point since;
  };

  /// Whether the reply writer is matched with the reply reader carrying `client_id`.
  bool client_reader_matched(const std::string & client_id) const;
  void write(const FramedMessage & framed);

  std::unique_ptr<Reader> requests_;
  std::unique_ptr<Writer> replies_;
  size_t max_held_;
  std::mutex held_mutex_;
  std::deque<HeldReply> held_;
  std::atomic<uint64_t> dropped_{0};
};

}  // namespace detail
}  // namespace rclcpp

#endif  // DDS__SERVICE_SERVER_HPP_
