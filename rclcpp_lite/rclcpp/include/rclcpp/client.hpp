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


#ifndef RCLCPP__CLIENT_HPP_
#define RCLCPP__CLIENT_HPP_

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "rclcpp/context.hpp"
#include "rclcpp/detail/type_support.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rmw/types.h"
#include "rosidl_runtime_c/service_type_support_struct.h"

namespace rclcpp
{

namespace detail
{
class ServiceClient;
class RefusedSamples;

/// A future together with the number of the request it waits for.
template<typename FutureT>
struct FutureAndRequestId
{
  FutureT future;
  int64_t request_id;

  FutureAndRequestId(FutureT impl, int64_t req_id)
  : future(std::move(impl)), request_id(req_id)
  {}

  /// Lets it stand where only the future was taken before.
  [[deprecated("FutureAndRequestId: use .future instead of an implicit conversion")]]
  operator FutureT &() {return this->future;}

  auto get() {return this->future.get();}
  bool valid() const noexcept {return this->future.valid();}
  void wait() const {return this->future.wait();}
  template<class Clock, class Duration>
  std::future_status wait_until(const std::chrono::time_point<Clock, Duration> & timeout_time) const
  {
    return this->future.wait_until(timeout_time);
  }
  template<class Rep, class Period>
  std::future_status wait_for(const std::chrono::duration<Rep, Period> & timeout_duration) const
  {
    return this->future.wait_for(timeout_duration);
  }
};
}  // namespace detail

/// The part of a client that does not depend on the service type.
class ClientBase : public std::enable_shared_from_this<ClientBase>
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS_NOT_COPYABLE(ClientBase)

  /// Throws RCLError when the middleware refuses it.
  ClientBase(
    node_interfaces::NodeBaseInterface * node_base, const std::string & service_name,
    const rosidl_service_type_support_t * type_support, const rmw_qos_profile_t & qos);
  virtual ~ClientBase();
  RCLCPP_DISABLE_COPY(ClientBase)

  /// The fully resolved name of the service, e.g. "/twirldrive/get_parameters".
  const char * get_service_name() const {return service_name_.c_str();}

  /// A server is there and matched both ways, so a request sent now reaches it.
  bool service_is_ready() const;

  /// Waits until service_is_ready(), at most `timeout` (negative: no limit). False when the
  /// time is up or the context is shut down meanwhile.
  template<typename RepT = int64_t, typename RatioT = std::milli>
  bool wait_for_service(
    std::chrono::duration<RepT, RatioT> timeout = std::chrono::duration<RepT, RatioT>(-1))
  {
    return wait_for_service_nanoseconds(
      std::chrono::duration_cast<std::chrono::nanoseconds>(timeout));
  }

  /// For executors: the middleware's side of the client.
  const detail::ServiceClient & get_client() const {return *client_;}

  /// Takes at most one reply and, when it answers a pending request, completes it.
  virtual void take_and_dispatch() = 0;

  /// Marks the entity taken by a wait set (true) or free (false); returns the state before.
  bool exchange_in_use_by_wait_set_state(bool in_use_state)
  {
    return in_use_by_wait_set_.exchange(in_use_state);
  }

protected:
  bool wait_for_service_nanoseconds(std::chrono::nanoseconds timeout);
  /// The number the request went out with. Throws RCLError when it cannot be sent.
  int64_t send_type_erased_request(const void * request);
  /// True when a reply to this client was taken into `response`, the request's number in
  /// `sequence_number`.
  bool take_type_erased_response(void * response, int64_t & sequence_number);

private:
  Context::SharedPtr context_;
  std::string service_name_;
  std::string logger_name_;
  std::unique_ptr<detail::ServiceClient> client_;
  std::unique_ptr<detail::RefusedSamples> refused_replies_;
  std::atomic_bool in_use_by_wait_set_{false};
};

template<typename ServiceT>
class Client : public ClientBase
{
public:
  using Request = typename ServiceT::Request;
  using Response = typename ServiceT::Response;
  using SharedRequest = typename ServiceT::Request::SharedPtr;
  using SharedResponse = typename ServiceT::Response::SharedPtr;
  using Promise = std::promise<SharedResponse>;
  using SharedPromise = std::shared_ptr<Promise>;
  using Future = std::future<SharedResponse>;
  using SharedFuture = std::shared_future<SharedResponse>;
  using CallbackType = std::function<void (SharedFuture)>;
  using PromiseWithRequest = std::promise<std::pair<SharedRequest, SharedResponse>>;
  using SharedFutureWithRequest = std::shared_future<std::pair<SharedRequest, SharedResponse>>;
  using CallbackWithRequestType = std::function<void (SharedFutureWithRequest)>;

  RCLCPP_SMART_PTR_DEFINITIONS(Client)

  struct SharedFutureAndRequestId : detail::FutureAndRequestId<std::shared_future<SharedResponse>>
  {
    using detail::FutureAndRequestId<std::shared_future<SharedResponse>>::FutureAndRequestId;
  };

  struct SharedFutureWithRequestAndRequestId
    : detail::FutureAndRequestId<SharedFutureWithRequest>
  {
    using detail::FutureAndRequestId<SharedFutureWithRequest>::FutureAndRequestId;
  };

  struct FutureAndRequestId : detail::FutureAndRequestId<std::future<SharedResponse>>
  {
    using detail::FutureAndRequestId<std::future<SharedResponse>>::FutureAndRequestId;

    SharedFuture share() noexcept {return this->future.share();}
  };

  Client(
    node_interfaces::NodeBaseInterface * node_base, const std::string & service_name,
    const rmw_qos_profile_t & qos)
  : ClientBase(node_base, service_name, detail::get_service_type_support<ServiceT>(), qos)
  {}

  /// The future completes when the reply comes, inside the executor that serves this client.
  FutureAndRequestId async_send_request(SharedRequest request)
  {
    Promise promise;
    auto future = promise.get_future();
    Pending pending;
    pending.promise = std::move(promise);
    std::lock_guard<std::mutex> lock(pending_mutex_);
    const int64_t sequence = send_type_erased_request(request.get());
    pending.sent = std::chrono::system_clock::now();
    pending_.emplace(sequence, std::move(pending));
    return FutureAndRequestId(std::move(future), sequence);
  }

  /// As above, and `callback` runs with the completed future.
  template<
    typename CallbackT,
    typename std::enable_if_t<std::is_invocable_v<CallbackT, SharedFuture>> * = nullptr>
  SharedFutureAndRequestId async_send_request(SharedRequest request, CallbackT && callback)
  {
    Pending pending;
    SharedFuture future = pending.promise.get_future().share();
    pending.callback = CallbackType(std::forward<CallbackT>(callback));
    pending.future = future;
    std::lock_guard<std::mutex> lock(pending_mutex_);
    const int64_t sequence = send_type_erased_request(request.get());
    pending.sent = std::chrono::system_clock::now();
    pending_.emplace(sequence, std::move(pending));
    return SharedFutureAndRequestId(future, sequence);
  }

  /// As above, for a callback that gets the request with the response.
  template<
    typename CallbackT,
    typename std::enable_if_t<
      std::is_invocable_v<CallbackT, SharedFutureWithRequest>&&
      !std::is_invocable_v<CallbackT, SharedFuture>> * = nullptr>
  SharedFutureWithRequestAndRequestId async_send_request(
    SharedRequest request, CallbackT && callback)
  {
    Pending pending;
    SharedFutureWithRequest future = pending.promise_with_request.get_future().share();
    pending.with_request = true;
    pending.request = request;
    pending.callback_with_request = CallbackWithRequestType(std::forward<CallbackT>(callback));
    pending.future_with_request = future;
    std::lock_guard<std::mutex> lock(pending_mutex_);
    const int64_t sequence = send_type_erased_request(request.get());
    pending.sent = std::chrono::system_clock::now();
    pending_.emplace(sequence, std::move(pending));
    return SharedFutureWithRequestAndRequestId(future, sequence);
  }

  /// Forgets a request: its reply, if it ever comes, is dropped. False when it was not pending.
  bool remove_pending_request(int64_t request_id)
  {
    std::lock_guard<std::mutex> lock(pending_mutex_);
    return pending_.erase(request_id) != 0;
  }

  bool remove_pending_request(const FutureAndRequestId & future)
  {
    return remove_pending_request(future.request_id);
  }

  bool remove_pending_request(const SharedFutureAndRequestId & future)
  {
    return remove_pending_request(future.request_id);
  }

  bool remove_pending_request(const SharedFutureWithRequestAndRequestId & future)
  {
    return remove_pending_request(future.request_id);
  }

  /// Forgets the requests sent before `time_point`, adding their ids to `pruned_requests`
  /// when given; how many there were.
  template<typename AllocatorT = std::allocator<int64_t>>
  size_t prune_requests_older_than(
    std::chrono::time_point<std::chrono::system_clock> time_point,
    std::vector<int64_t, AllocatorT> * pruned_requests = nullptr)
  {
    std::lock_guard<std::mutex> lock(pending_mutex_);
    size_t pruned = 0;
    for (auto it = pending_.begin(); it != pending_.end(); ) {
      if (it->second.sent < time_point) {
        if (pruned_requests != nullptr) {
          pruned_requests->push_back(it->first);
        }
        it = pending_.erase(it);
        ++pruned;
      } else {
        ++it;
      }
    }
    return pruned;
  }

  /// Forgets every pending request; how many there were.
  size_t prune_pending_requests()
  {
    std::lock_guard<std::mutex> lock(pending_mutex_);
    const size_t count = pending_.size();
    pending_.clear();
    return count;
  }

  void take_and_dispatch() override
  {
    auto response = std::make_shared<Response>();
    int64_t sequence = 0;
    if (!take_type_erased_response(response.get(), sequence)) {
      return;
    }
    Pending pending;
    {
      std::lock_guard<std::mutex> lock(pending_mutex_);
      auto found = pending_.find(sequence);
      if (found == pending_.end()) {
        return;  // already answered, forgotten, or never asked by this client
      }
      pending = std::move(found->second);
      pending_.erase(found);
    }
    if (pending.with_request) {
      pending.promise_with_request.set_value(
        std::make_pair(std::move(pending.request), std::move(response)));
      pending.callback_with_request(pending.future_with_request);
      return;
    }
    pending.promise.set_value(std::move(response));
    if (pending.callback) {
      pending.callback(pending.future);
    }
  }

private:
  struct Pending
  {
    std::chrono::system_clock::time_point sent;
    Promise promise;
    CallbackType callback;
    SharedFuture future;
    // For a callback that gets the request too.
    bool with_request = false;
    SharedRequest request;
    PromiseWithRequest promise_with_request;
    CallbackWithRequestType callback_with_request;
    SharedFutureWithRequest future_with_request;
  };

  std::mutex pending_mutex_;
  std::map<int64_t, Pending> pending_;
};

}  // namespace rclcpp

#endif  // RCLCPP__CLIENT_HPP_
