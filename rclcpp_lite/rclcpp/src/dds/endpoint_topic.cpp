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


#include "dds/endpoint_topic.hpp"

#include <array>
#include <cstdio>
#include <string>

#include "dds/message_topic.hpp"
#include "dds/qos_mapping.hpp"

namespace rclcpp
{
namespace detail
{

namespace
{

EndpointTopic service_side_topic(
  const char * prefix, const std::string & ros_service_name, const char * suffix,
  const rosidl_typesupport_introspection_cpp::MessageMembers * members, const QoS & qos,
  const std::string & user_data)
{
  EndpointTopic topic;
  const std::string name = ros_service_name + suffix;
  topic.dds_topic_name = qos.avoid_ros_namespace_conventions() ? name : prefix + name;
  topic.members = members;
  topic.framed = true;
  topic.user_data = user_data;
  return topic;
}

}  // namespace

EndpointTopic message_topic_of(
  const rosidl_message_type_support_t * type_support, const std::string & ros_topic_name,
  const QoS & qos, const char * what)
{
  check_endpoint_qos(qos, what);
  EndpointTopic topic;
  topic.dds_topic_name = dds_topic_name(ros_topic_name, qos);
  topic.members = &message_members(type_support);
  return topic;
}

EndpointTopic request_topic_of(
  const rosidl_typesupport_introspection_cpp::ServiceMembers & service,
  const std::string & ros_service_name, const QoS & qos, const std::string & user_data)
{
  return service_side_topic(
    "rq", ros_service_name, "Request", service.request_members_, qos, user_data);
}

EndpointTopic reply_topic_of(
  const rosidl_typesupport_introspection_cpp::ServiceMembers & service,
  const std::string & ros_service_name, const QoS & qos, const std::string & user_data)
{
  return service_side_topic(
    "rr", ros_service_name, "Reply", service.response_members_, qos, user_data);
}

std::string service_endpoint_user_data(const char * key, const std::array<uint8_t, 16> & id)
{
  std::string text = std::string(key) + "=";
  char byte[8];
  for (size_t i = 0; i < id.size(); ++i) {
    std::snprintf(byte, sizeof(byte), i == 0 ? "%2x" : ".%x", id[i]);
    text += byte;
  }
  return text + ";";
}

std::string service_endpoint_id_in(const std::string & user_data, const char * key)
{
  const std::string start = std::string(key) + "=";
  size_t at = 0;
  // Entries are "key=value;" one after the other.
  while (at < user_data.size()) {
    const size_t end = user_data.find(';', at);
    const std::string entry =
      user_data.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (entry.compare(0, start.size(), start) == 0) {
      return entry.substr(start.size());
    }
    if (end == std::string::npos) {
      break;
    }
    at = end + 1;
  }
  return std::string();
}

}  // namespace detail
}  // namespace rclcpp
