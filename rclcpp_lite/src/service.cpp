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


#include "rclcpp/service.hpp"

#include <memory>
#include <string>

#include "dds/error.hpp"
#include "dds/service_server.hpp"
#include "rclcpp/logging.hpp"
#include "rclcpp/qos.hpp"
#include "refused_samples.hpp"

namespace rclcpp
{

ServiceBase::ServiceBase(
  node_interfaces::NodeBaseInterface * node_base, const std::string & service_name,
  const rosidl_service_type_support_t * type_support, const rmw_qos_profile_t & qos)
: service_name_(node_base->resolve_topic_name(service_name, true)),
  logger_name_(node_base->get_logger_name())
{
  server_ = std::make_unique<detail::ServiceServer>(
    node_base->get_participant(), node_base->get_graph_node(), type_support, service_name_,
    QoS(QoSInitialization::from_rmw(qos), qos));
  refused_requests_ = std::make_unique<detail::RefusedSamples>(service_name_);
}

ServiceBase::~ServiceBase() = default;

bool ServiceBase::take_type_erased_request(void * request, rmw_request_id_t & request_id)
{
  const detail::TakenSample taken = server_->take_request(request, request_id);
  if (taken.status < 0) {
    RCLCPP_ERROR(
      rclcpp::get_logger("rclcpp"), "executor %s '%s' unexpectedly failed: %s",
      "taking a service server request from service", service_name_.c_str(),
      detail::dds_error_text(taken.status).c_str());
    return false;
  }
  if (taken.refused != nullptr) {
    refused_requests_->report(taken.publication_handle, taken.refused);
    return false;
  }
  return taken.status > 0;
}

void ServiceBase::send_type_erased_response(
  const rmw_request_id_t & request_id, const void * response)
{
  if (!server_->send_response(request_id, response)) {
    // The client went away, or never showed the reader its reply would reach.
    RCLCPP_WARN(
      rclcpp::get_logger(logger_name_).get_child("rclcpp"),
      "failed to send response to %s (timeout): client will not receive response",
      service_name_.c_str());
  }
}

}  // namespace rclcpp
