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


#include "dds/service_client.hpp"

#include <dds/dds.h>

#include <atomic>
#include <memory>
#include <string>
#include <utility>

#include "dds/endpoint_topic.hpp"
#include "dds/error.hpp"
#include "dds/qos_mapping.hpp"

namespace rclcpp
{
namespace detail
{

ServiceClient::ServiceClient(
  std::shared_ptr<Participant> participant, uint64_t graph_node,
  const rosidl_service_type_support_t * type_support, const std::string & ros_service_name,
  const QoS & qos)
{
  check_endpoint_qos(qos, "could not create client");
  const auto & members =
    *static_cast<const rosidl_typesupport_introspection_cpp::ServiceMembers *>(
    type_support->data);
  const std::string user_data =
    service_endpoint_user_data("clientid", participant->next_service_endpoint_id());
  requests_ = std::make_unique<Writer>(
    participant, graph_node, request_topic_of(members, ros_service_name, qos, user_data), qos);
  replies_ = std::make_unique<Reader>(
    std::move(participant), graph_node,
    reply_topic_of(members, ros_service_name, qos, user_data), qos, false);
  // Servers repeat this in their replies: the request writer's instance handle, as ROS 2's
  // Cyclone DDS layer sends it.
  dds_instance_handle_t handle = 0;
  const dds_return_t ret = dds_get_instance_handle(requests_->handle(), &handle);
  if (ret != DDS_RETCODE_OK) {
    RCLCPP_LITE_THROW_DDS_ERROR("failed to read the request writer's handle", ret);
  }
  guid_ = handle;
}

ServiceClient::~ServiceClient() = default;

int32_t ServiceClient::send_request(const void * request, int64_t sequence)
{
  FramedMessage framed;
  framed.header.guid = guid_;
  framed.header.sequence = sequence;
  framed.message = request;
  return requests_->write(&framed);
}

TakenSample ServiceClient::take_response(void * response)
{
  TakenSample taken = replies_->take(response);
  if (taken.status > 0 && taken.header.guid != guid_) {
    taken.status = 0;
  }
  return taken;
}

bool ServiceClient::service_is_ready() const
{
  return requests_->matched_count() > 0 && replies_->matched_count() > 0;
}

int64_t ServiceClient::next_sequence()
{
  static std::atomic<int64_t> sequence{0};
  return ++sequence;
}

}  // namespace detail
}  // namespace rclcpp
