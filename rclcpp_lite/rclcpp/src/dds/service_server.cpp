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
#include <utility>
#include <vector>

#include "dds/endpoint_topic.hpp"
#include "dds/error.hpp"
#include "dds/qos_mapping.hpp"

namespace rclcpp
{
namespace detail
{

namespace
{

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
  max_held_ = std::max<size_t>(qos.depth(), 1);
  const dds_return_t ret = dds_set_status_mask(replies_->handle(), DDS_PUBLICATION_MATCHED_STATUS);
  if (ret != DDS_RETCODE_OK) {
    RCLCPP_LITE_THROW_DDS_ERROR("could not create service: failed to watch its clients", ret);
  }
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

void ServiceServer::send_response(
  const rmw_request_id_t & request_id, const void * response, CopyResponse copy)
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
    ++dropped_;
    return;
  }
  std::string client_id = service_endpoint_id_in(user_data_of(requester), "clientid");
  dds_builtintopic_free_endpoint(requester);
  if (client_id.empty() || client_reader_matched(client_id)) {
    write(framed);
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  HeldReply held{framed, copy(response), std::move(client_id), now};
  held.framed.message = held.response.get();
  std::lock_guard<std::mutex> lock(held_mutex_);
  while (!held_.empty() && now - held_.front().since >= kReplyReaderPatience) {
    held_.pop_front();
    ++dropped_;
  }
  if (held_.size() >= max_held_) {
    held_.pop_front();
    ++dropped_;
  }
  held_.push_back(std::move(held));
}

void ServiceServer::send_held_responses()
{
  uint32_t status = 0;
  const dds_return_t ret =
    dds_take_status(replies_->handle(), &status, DDS_PUBLICATION_MATCHED_STATUS);
  if (ret != DDS_RETCODE_OK) {
    RCLCPP_LITE_THROW_DDS_ERROR("failed to read the service's reply matches", ret);
  }
  std::lock_guard<std::mutex> lock(held_mutex_);
  const auto now = std::chrono::steady_clock::now();
  for (auto it = held_.begin(); it != held_.end(); ) {
    if (now - it->since >= kReplyReaderPatience) {
      ++dropped_;
    } else if (client_reader_matched(it->client_id)) {
      write(it->framed);
    } else {
      ++it;
      continue;
    }
    it = held_.erase(it);
  }
}

void ServiceServer::write(const FramedMessage & framed)
{
  if (replies_->write(&framed) != DDS_RETCODE_OK) {
    ++dropped_;
  }
}

bool ServiceServer::client_reader_matched(const std::string & client_id) const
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
    const bool same = reader != nullptr &&
      service_endpoint_id_in(user_data_of(reader), "clientid") == client_id;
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
