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


#ifndef RCLCPP__SERVICE_HPP_
#define RCLCPP__SERVICE_HPP_

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "rclcpp/any_service_callback.hpp"
#include "rclcpp/detail/type_support.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rmw/types.h"
#include "rosidl_runtime_c/service_type_support_struct.h"

namespace rclcpp
{

namespace detail
{
class ServiceServer;
class RefusedSamples;
}  // namespace detail

/// The part of a service that does not depend on its type.
class ServiceBase : public std::enable_shared_from_this<ServiceBase>
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(ServiceBase)

  /// `qos` as create_service takes it. Throws RCLError when the middleware refuses it.
  ServiceBase(
    node_interfaces::NodeBaseInterface * node_base, const std::string & service_name,
    const rosidl_service_type_support_t * type_support, const rmw_qos_profile_t & qos);
  virtual ~ServiceBase();
  RCLCPP_DISABLE_COPY(ServiceBase)

  /// The fully resolved name, e.g. "/twirldrive/get_parameters".
  const char * get_service_name() const {return service_name_.c_str();}

  /// For executors: the middleware's side of the service.
  const detail::ServiceServer & get_server() const {return *server_;}

  /// Takes at most one request and, when there was one, runs the callback and sends what it
  /// answered.
  virtual void take_and_dispatch() = 0;

  /// Marks the entity taken by a wait set (true) or free (false); returns the state before.
  bool exchange_in_use_by_wait_set_state(bool in_use_state)
  {
    return in_use_by_wait_set_.exchange(in_use_state);
  }

  /// For executors, when a client's reply reader has matched: sends the responses that were
  /// waiting for it.
  void send_waiting_responses();

protected:
  /// A copy of a response, kept while it waits for its client's reply reader.
  using ResponseCopy = std::shared_ptr<const void>;
  using CopyResponse = ResponseCopy (*)(const void * response);

  /// True when a request was taken into `request`; a refused one is logged and skipped.
  bool take_type_erased_request(void * request, rmw_request_id_t & request_id);
  /// Sends the response, or, when the client's reply reader has not shown up yet, a copy made
  /// with `copy` once it does. Never waits.
  void send_type_erased_response(
    const rmw_request_id_t & request_id, const void * response, CopyResponse copy);

private:
  void report_dropped_responses();

  std::string service_name_;
  std::string logger_name_;
  std::unique_ptr<detail::ServiceServer> server_;
  std::unique_ptr<detail::RefusedSamples> refused_requests_;
  // A deferred response may be sent from any thread.
  std::mutex dropped_mutex_;
  uint64_t dropped_unreported_ = 0;
  std::chrono::steady_clock::time_point dropped_reported_at_;
  bool dropped_reported_ = false;
  std::atomic_bool in_use_by_wait_set_{false};
};

template<typename ServiceT>
class Service : public ServiceBase
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(Service)

  using CallbackType = std::function<void (
        const std::shared_ptr<typename ServiceT::Request>,
        std::shared_ptr<typename ServiceT::Response>)>;
  using CallbackWithHeaderType = std::function<void (
        const std::shared_ptr<rmw_request_id_t>, const std::shared_ptr<typename ServiceT::Request>,
        std::shared_ptr<typename ServiceT::Response>)>;

  Service(
    node_interfaces::NodeBaseInterface * node_base, const std::string & service_name,
    AnyServiceCallback<ServiceT> any_callback, const rmw_qos_profile_t & qos)
  : ServiceBase(node_base, service_name, detail::get_service_type_support<ServiceT>(), qos),
    any_callback_(std::move(any_callback))
  {}

  bool take_request(typename ServiceT::Request & request_out, rmw_request_id_t & request_id_out)
  {
    return take_type_erased_request(&request_out, request_id_out);
  }

  /// Answers the request `request_id`; for callbacks that answer later.
  void send_response(rmw_request_id_t & request_id, typename ServiceT::Response & response)
  {
    send_type_erased_response(request_id, &response, &copy_response);
  }

  void take_and_dispatch() override
  {
    auto request = std::make_shared<typename ServiceT::Request>();
    auto request_id = std::make_shared<rmw_request_id_t>();
    if (!take_type_erased_request(request.get(), *request_id)) {
      return;
    }
    auto self = std::static_pointer_cast<Service<ServiceT>>(shared_from_this());
    auto response = any_callback_.dispatch(self, request_id, request);
    if (response) {
      send_response(*request_id, *response);
    }
  }

private:
  static ResponseCopy copy_response(const void * response)
  {
    return std::make_shared<const typename ServiceT::Response>(
      *static_cast<const typename ServiceT::Response *>(response));
  }

  AnyServiceCallback<ServiceT> any_callback_;
};

}  // namespace rclcpp

#endif  // RCLCPP__SERVICE_HPP_
