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


#ifndef DDS__ENDPOINT_TOPIC_HPP_
#define DDS__ENDPOINT_TOPIC_HPP_

#include <array>
#include <cstdint>
#include <string>

#include "rosidl_runtime_c/message_type_support_struct.h"
#include "rosidl_typesupport_introspection_cpp/message_introspection.hpp"
#include "rosidl_typesupport_introspection_cpp/service_introspection.hpp"
#include "rclcpp/qos.hpp"

namespace rclcpp
{
namespace detail
{

/// The DDS side of a reader or writer: its topic, type and USER_DATA.
struct EndpointTopic
{
  std::string dds_topic_name;
  const rosidl_typesupport_introspection_cpp::MessageMembers * members = nullptr;
  /// Requests and replies travel with a header in front of the message.
  bool framed = false;
  std::string user_data;
};

/// The topic of a publisher or subscription: "rt" + the name. Throws RCLError "<what>: <why>"
/// when Cyclone cannot take `qos`.
EndpointTopic message_topic_of(
  const rosidl_message_type_support_t * type_support, const std::string & ros_topic_name,
  const QoS & qos, const char * what);

/// The two topics of a service, "rq" + name + "Request" and "rr" + name + "Reply", both
/// endpoints of one side carrying `user_data`.
EndpointTopic request_topic_of(
  const rosidl_typesupport_introspection_cpp::ServiceMembers & service,
  const std::string & ros_service_name, const QoS & qos, const std::string & user_data);
EndpointTopic reply_topic_of(
  const rosidl_typesupport_introspection_cpp::ServiceMembers & service,
  const std::string & ros_service_name, const QoS & qos, const std::string & user_data);

/// "serviceid= 1.10.5c.…;" for `key` "serviceid": the first byte with %2x, the others as .%x.
std::string service_endpoint_user_data(const char * key, const std::array<uint8_t, 16> & id);

/// The id in USER_DATA `user_data` under `key` ("clientid"), or empty when it has none.
std::string service_endpoint_id_in(const std::string & user_data, const char * key);

}  // namespace detail
}  // namespace rclcpp

#endif  // DDS__ENDPOINT_TOPIC_HPP_
