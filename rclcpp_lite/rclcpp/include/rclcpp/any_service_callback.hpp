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


#ifndef RCLCPP__ANY_SERVICE_CALLBACK_HPP_
#define RCLCPP__ANY_SERVICE_CALLBACK_HPP_

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "rmw/types.h"

namespace rclcpp
{

template<typename ServiceT>
class Service;

/// A service's callback in any of the forms rclcpp takes: answering at once, with or without
/// the request's id, or later through Service::send_response (the deferred forms, which get
/// the service itself).
template<typename ServiceT>
class AnyServiceCallback
{
public:
  using Request = typename ServiceT::Request;
  using Response = typename ServiceT::Response;
  using SharedPtrCallback =
    std::function<void (const std::shared_ptr<Request>, std::shared_ptr<Response>)>;
  using SharedPtrWithRequestHeaderCallback = std::function<void (
        const std::shared_ptr<rmw_request_id_t>, const std::shared_ptr<Request>,
        std::shared_ptr<Response>)>;
  using SharedPtrDeferResponseCallback = std::function<void (
        const std::shared_ptr<rmw_request_id_t>, const std::shared_ptr<Request>)>;
  using SharedPtrDeferResponseCallbackWithServiceHandle = std::function<void (
        const std::shared_ptr<Service<ServiceT>>, const std::shared_ptr<rmw_request_id_t>,
        const std::shared_ptr<Request>)>;

  template<typename CallbackT>
  void set(CallbackT && callback)
  {
    using Callback = std::decay_t<CallbackT> &;
    using RequestPtr = std::shared_ptr<Request>;
    using ResponsePtr = std::shared_ptr<Response>;
    using IdPtr = std::shared_ptr<rmw_request_id_t>;
    using ServicePtr = std::shared_ptr<Service<ServiceT>>;
    constexpr bool answers = std::is_invocable_v<Callback, RequestPtr, ResponsePtr>;
    constexpr bool answers_with_id = std::is_invocable_v<Callback, IdPtr, RequestPtr, ResponsePtr>;
    constexpr bool defers = std::is_invocable_v<Callback, IdPtr, RequestPtr>;
    constexpr bool defers_with_service =
      std::is_invocable_v<Callback, ServicePtr, IdPtr, RequestPtr>;
    static_assert(
      answers || answers_with_id || defers || defers_with_service,
      "the callback of a service must take (request, response), (request id, request, "
      "response), (request id, request) or (service, request id, request)");
    if constexpr (answers) {
      shared_ptr_callback_ = std::forward<CallbackT>(callback);
    } else if constexpr (answers_with_id) {
      with_header_callback_ = std::forward<CallbackT>(callback);
    } else if constexpr (defers) {
      defer_callback_ = std::forward<CallbackT>(callback);
    } else {
      defer_with_service_callback_ = std::forward<CallbackT>(callback);
    }
  }

  /// The response to send now, or nothing when the callback answers later.
  std::shared_ptr<Response> dispatch(
    const std::shared_ptr<Service<ServiceT>> & service,
    const std::shared_ptr<rmw_request_id_t> & request_id,
    const std::shared_ptr<Request> & request)
  {
    if (defer_callback_) {
      defer_callback_(request_id, request);
      return nullptr;
    }
    if (defer_with_service_callback_) {
      defer_with_service_callback_(service, request_id, request);
      return nullptr;
    }
    auto response = std::make_shared<Response>();
    if (shared_ptr_callback_) {
      shared_ptr_callback_(request, response);
    } else if (with_header_callback_) {
      with_header_callback_(request_id, request, response);
    } else {
      throw std::runtime_error("unexpected request without any callback set");
    }
    return response;
  }

private:
  SharedPtrCallback shared_ptr_callback_;
  SharedPtrWithRequestHeaderCallback with_header_callback_;
  SharedPtrDeferResponseCallback defer_callback_;
  SharedPtrDeferResponseCallbackWithServiceHandle defer_with_service_callback_;
};

}  // namespace rclcpp

#endif  // RCLCPP__ANY_SERVICE_CALLBACK_HPP_
