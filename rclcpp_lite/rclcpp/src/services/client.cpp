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


#include "rclcpp/client.hpp"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "dds/error.hpp"
#include "dds/service_client.hpp"
#include "rclcpp/logging.hpp"
#include "rclcpp/qos.hpp"
#include "logging/refused_samples.hpp"

namespace rclcpp
{

namespace
{

// How often wait_for_service looks again: discovery takes milliseconds at best, so a finer
// poll would only burn CPU.
constexpr auto kServicePoll = std::chrono::milliseconds(10);

}  // namespace

ClientBase::ClientBase(
  node_interfaces::NodeBaseInterface * node_base, const std::string & service_name,
  const rosidl_service_type_support_t * type_support, const rmw_qos_profile_t & qos)
: context_(node_base->get_context()),
  service_name_(node_base->resolve_topic_name(service_name, true)),
  logger_name_(node_base->get_logger_name())
{
  client_ = std::make_unique<detail::ServiceClient>(
    node_base->get_participant(), node_base->get_graph_node(), type_support, service_name_,
    QoS(QoSInitialization::from_rmw(qos), qos));
  refused_replies_ = std::make_unique<detail::RefusedSamples>(service_name_);
}

ClientBase::~ClientBase() = default;

bool ClientBase::service_is_ready() const
{
  return client_->service_is_ready();
}

bool ClientBase::wait_for_service_nanoseconds(std::chrono::nanoseconds timeout)
{
  const auto start = std::chrono::steady_clock::now();
  while (!service_is_ready()) {
    if (!context_->is_valid()) {
      return false;
    }
    std::chrono::nanoseconds pause = kServicePoll;
    if (timeout.count() >= 0) {
      const auto left = timeout - (std::chrono::steady_clock::now() - start);
      if (left <= std::chrono::nanoseconds(0)) {
        return false;
      }
      pause = std::min<std::chrono::nanoseconds>(pause, left);
    }
    std::this_thread::sleep_for(pause);
  }
  return true;
}

int64_t ClientBase::send_type_erased_request(const void * request)
{
  const int64_t sequence = detail::ServiceClient::next_sequence();
  const int32_t ret = client_->send_request(request, sequence);
  if (ret < 0) {
    RCLCPP_LITE_THROW_DDS_ERROR("failed to send request", ret);
  }
  return sequence;
}

bool ClientBase::take_type_erased_response(void * response, int64_t & sequence_number)
{
  const detail::TakenSample taken = client_->take_response(response);
  if (taken.status < 0) {
    RCLCPP_ERROR(
      rclcpp::get_logger("rclcpp"), "executor %s '%s' unexpectedly failed: %s",
      "taking a service client response from service", service_name_.c_str(),
      detail::dds_error_text(taken.status).c_str());
    return false;
  }
  if (taken.refused != nullptr) {
    refused_replies_->report(taken.publication_handle, taken.refused);
    return false;
  }
  sequence_number = taken.header.sequence;
  return taken.status > 0;
}

}  // namespace rclcpp
