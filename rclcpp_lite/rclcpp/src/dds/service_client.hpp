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


#ifndef DDS__SERVICE_CLIENT_HPP_
#define DDS__SERVICE_CLIENT_HPP_

#include <cstdint>
#include <memory>
#include <string>

#include "dds/message_topic.hpp"
#include "dds/participant.hpp"
#include "dds/reader.hpp"
#include "dds/writer.hpp"
#include "rosidl_runtime_c/service_type_support_struct.h"
#include "rclcpp/qos.hpp"

namespace rclcpp
{
namespace detail
{

/// The DDS side of a ROS service client: a writer of requests on "rq/<name>Request" and a
/// reader of replies on "rr/<name>Reply", both announcing the client's id ("clientid=…;").
/// Every server's replies reach every client of the service; each keeps its own.
class ServiceClient
{
public:
  /// Throws RCLError "could not create client: ..." when the QoS cannot be carried, and
  /// RCLError when the middleware refuses an endpoint.
  ServiceClient(
    std::shared_ptr<Participant> participant, uint64_t graph_node,
    const rosidl_service_type_support_t * type_support, const std::string & ros_service_name,
    const QoS & qos);
  ~ServiceClient();
  ServiceClient(const ServiceClient &) = delete;
  ServiceClient & operator=(const ServiceClient &) = delete;

  /// Sends `request` as number `sequence`. A DDS return code.
  int32_t send_request(const void * request, int64_t sequence);

  /// Takes the next reply into `response`. status > 0: a reply to this client, the request's
  /// number in `header.sequence`; 0 also for a reply meant for another client, dropped.
  TakenSample take_response(void * response);

  /// Both endpoints are matched with a server: a request sent now is not lost.
  bool service_is_ready() const;

  /// The condition that triggers while a reply waits to be taken.
  int32_t read_condition() const {return replies_->read_condition();}

  /// One count of requests for the whole process, from 1, as ROS 2 numbers them.
  static int64_t next_sequence();

private:
  std::unique_ptr<Writer> requests_;
  std::unique_ptr<Reader> replies_;
  uint64_t guid_ = 0;
};

}  // namespace detail
}  // namespace rclcpp

#endif  // DDS__SERVICE_CLIENT_HPP_
