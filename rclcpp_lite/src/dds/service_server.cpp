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


#include "dds/service_server.hpp"

#include <dds/dds.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dds/endpoint_topic.hpp"
#include "dds/qos_mapping.hpp"

namespace rclcpp
{
namespace detail
{

namespace
{

// How long a reply waits for its client's reply reader, as in ROS 2's Cyclone DDS layer.
constexpr auto kReplyReaderPatience = std::chrono::milliseconds(100);

const rosidl_typesupport_introspection_cpp::ServiceMembers & service_members(
  const rosidl_service_type_support_t * type_support)
{
  return *static_cast<const rosidl_typesupport_introspection_cpp::ServiceMembers *>(
    type_support->data);
}

std::string user_data_of(const dds_builtintopic_endpoint_t * endpoint)
{
  void * value = nullptr;
  size_t size = 0;
  std::string user_data;
  if (endpoint != nullptr && dds_qget_userdata(endpoint->qos, &value, &size) && value != nullptr) {
    user_data.assign(static_cast<const char *>(value), size);
  }
  dds_free(value);
  return user_data;
}

// The request id carries the header's guid, which the reply must repeat, and the instance
// handle of the client's request writer, which finds the client's id again.
void pack_request_id(const RequestHeader & header, uint64_t publication, rmw_request_id_t & id)
{
  std::memcpy(id.writer_guid, &header.guid, 8);
  std::memcpy(id.writer_guid + 8, &publication, 8);
  id.sequence_number = header.sequence;
}

}  // namespace

ServiceServer::ServiceServer(
  std::shared_ptr<Participant> participant, uint64_t graph_node,
  const rosidl_service_type_support_t * type_support, const std::string & ros_service_name,
  const QoS & qos)
{
  check_endpoint_qos(qos, "could not create service");
  const auto & members = service_members(type_support);
  const std::string user_data =
    service_endpoint_user_data("serviceid", participant->next_service_endpoint_id());
  requests_ = std::make_unique<Reader>(
    participant, graph_node, request_topic_of(members, ros_service_name, qos, user_data), qos,
    false);
  replies_ = std::make_unique<Writer>(
    std::move(participant), graph_node, reply_topic_of(members, ros_service_name, qos, user_data),
    qos);
}

ServiceServer::~ServiceServer() = default;

TakenSample ServiceServer::take_request(void * request, rmw_request_id_t & request_id)
{
  TakenSample taken = requests_->take(request);
  if (taken.status > 0) {
    pack_request_id(taken.header, taken.publication_handle, request_id);
  }
  return taken;
}

bool ServiceServer::send_response(const rmw_request_id_t & request_id, const void * response)
{
  FramedMessage framed;
  std::memcpy(&framed.header.guid, request_id.writer_guid, 8);
  framed.header.sequence = request_id.sequence_number;
  framed.message = response;
  uint64_t publication = 0;
  std::memcpy(&publication, request_id.writer_guid + 8, 8);

  dds_builtintopic_endpoint_t * requester =
    dds_get_matched_publication_data(requests_->handle(), publication);
  if (requester == nullptr) {
    return false;
  }
  const std::string client_id = service_endpoint_id_in(user_data_of(requester), "clientid");
  const dds_guid_t client_participant = requester->participant_key;
  dds_builtintopic_free_endpoint(requester);
  // The reply reader is the one with the client's id; a client that gives none is looked for
  // by its participant. Either way a reply written before the reader is matched never reaches
  // it, so it waits a little for that.
  const auto give_up = std::chrono::steady_clock::now() + kReplyReaderPatience;
  while (!client_reader_matched(client_id, client_participant)) {
    if (std::chrono::steady_clock::now() >= give_up) {
      // Without an id the client cannot be told apart for sure: it is answered anyway.
      if (!client_id.empty()) {
        return false;
      }
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return replies_->write(&framed) == DDS_RETCODE_OK;
}

bool ServiceServer::client_reader_matched(
  const std::string & client_id, const dds_guid_t & client_participant) const
{
  const int32_t writer = replies_->handle();
  std::vector<dds_instance_handle_t> handles(16);
  dds_return_t count = dds_get_matched_subscriptions(writer, handles.data(), handles.size());
  if (count > static_cast<dds_return_t>(handles.size())) {
    handles.resize(static_cast<size_t>(count));
    count = dds_get_matched_subscriptions(writer, handles.data(), handles.size());
  }
  count = std::min(count, static_cast<dds_return_t>(handles.size()));
  for (dds_return_t i = 0; i < count; ++i) {
    dds_builtintopic_endpoint_t * reader =
      dds_get_matched_subscription_data(writer, handles[static_cast<size_t>(i)]);
    const bool same = reader != nullptr && (client_id.empty() ?
      std::memcmp(reader->participant_key.v, client_participant.v, sizeof(dds_guid_t)) == 0 :
      service_endpoint_id_in(user_data_of(reader), "clientid") == client_id);
    if (reader != nullptr) {
      dds_builtintopic_free_endpoint(reader);
    }
    if (same) {
      return true;
    }
  }
  return false;
}

}  // namespace detail
}  // namespace rclcpp
