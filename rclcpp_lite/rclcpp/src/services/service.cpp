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

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "dds/error.hpp"
#include "dds/service_server.hpp"
#include "rclcpp/logging.hpp"
#include "rclcpp/qos.hpp"
#include "logging/refused_samples.hpp"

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
  const rmw_request_id_t & request_id, const void * response, CopyResponse copy)
{
  server_->send_response(request_id, response, copy);
  report_dropped_responses();
}

void ServiceBase::send_waiting_responses()
{
  server_->send_held_responses();
  report_dropped_responses();
}

void ServiceBase::report_dropped_responses()
{
  // A requester that cannot be answered gets no line of its own: a flood of them must not
  // flood the log. One line per interval says how many there were.
  constexpr std::chrono::seconds kInterval(10);
  std::lock_guard<std::mutex> lock(dropped_mutex_);
  dropped_unreported_ += server_->take_dropped_count();
  const auto now = std::chrono::steady_clock::now();
  if (dropped_unreported_ == 0 || (dropped_reported_ && now - dropped_reported_at_ < kInterval)) {
    return;
  }
  RCLCPP_WARN(
    rclcpp::get_logger(logger_name_).get_child("rclcpp"),
    "dropped %llu responses on %s: the client was gone, or its reply reader did not show up "
    "within 100 ms (at most one such line every %lld s)",
    static_cast<unsigned long long>(dropped_unreported_),  // NOLINT(runtime/int)
    service_name_.c_str(), static_cast<long long>(kInterval.count()));  // NOLINT(runtime/int)
  dropped_unreported_ = 0;
  dropped_reported_ = true;
  dropped_reported_at_ = now;
}

}  // namespace rclcpp
