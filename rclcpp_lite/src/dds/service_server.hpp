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

#include <cstdint>
#include <memory>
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

  /// Sends `response` to the client that asked `request_id`. As ROS 2 does, it first waits a
  /// little for that client's reply reader to be matched, since a reply sent before it would
  /// never reach it; false when it does not show up (a client without an id is answered
  /// anyway), or the client is gone.
  bool send_response(const rmw_request_id_t & request_id, const void * response);

  /// The condition that triggers while a request waits to be taken.
  int32_t read_condition() const {return requests_->read_condition();}

private:
  /// Whether the reply writer is matched with the client's reply reader: the one carrying
  /// `client_id`, or, for a client without one, any of `client_participant`.
  bool client_reader_matched(
    const std::string & client_id, const dds_guid_t & client_participant) const;

  std::unique_ptr<Reader> requests_;
  std::unique_ptr<Writer> replies_;
};

}  // namespace detail
}  // namespace rclcpp

#endif  // DDS__SERVICE_SERVER_HPP_
