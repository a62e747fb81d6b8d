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

#ifndef DDS__WAIT_SET_HPP_
#define DDS__WAIT_SET_HPP_

#include <chrono>
#include <cstdint>
#include <vector>

#include "dds/reader.hpp"
#include "dds/service_client.hpp"
#include "dds/service_server.hpp"
#include "dds/writer.hpp"

namespace rclcpp
{
namespace detail
{

/// A wait on DDS conditions that another thread can cut short. Belongs to no participant, so
/// that one executor can serve the nodes of several contexts.
class WaitSet
{
public:
  /// Throws RCLError when the middleware cannot make it.
  WaitSet();
  ~WaitSet();
  WaitSet(const WaitSet &) = delete;
  WaitSet & operator=(const WaitSet &) = delete;

  /// `token` comes back from wait() while a message waits to be taken from `reader`.
  void attach_message(const Reader & reader, intptr_t token);
  /// `token` comes back from wait() while a request waits to be taken from `server`.
  void attach_requests(const ServiceServer & server, intptr_t token);
  /// `token` comes back from wait() when a client's reply reader has matched `server`.
  void attach_reply_readers(const ServiceServer & server, intptr_t token);
  /// `token` comes back from wait() while a reply waits to be taken from `client`.
  void attach_replies(const ServiceClient & client, intptr_t token);
  /// `token` comes back from wait() when one of the QoS events the endpoint reports has news.
  void attach_events(const Reader & reader, intptr_t token);
  void attach_events(const Writer & writer, intptr_t token);
  /// `token` comes back from wait() while `guard` (a Guard's handle) is set.
  void attach_guard(int32_t guard, intptr_t token);
  /// Detaches what was attached with `token`; nothing when nothing was.
  void detach(intptr_t token);
  void detach_all();

  /// Safe from any thread; the wake stays pending until the next wait() consumes it. Throws
  /// RCLError when the middleware refuses it, since a lost wake would leave a spin hanging.
  void wake();

  /// Blocks until something triggers, wake() is called, or `timeout` passes (negative:
  /// forever). Returns the tokens of what triggered; a wake adds none.
  const std::vector<intptr_t> & wait(std::chrono::nanoseconds timeout);

private:
  void attach(int32_t entity, intptr_t token);

  int32_t waitset_ = 0;
  int32_t guard_ = 0;
  struct Attached
  {
    int32_t entity;
    intptr_t token;
  };
  std::vector<Attached> attached_;
  std::vector<intptr_t> results_;
  std::vector<intptr_t> triggered_;
};

}  // namespace detail
}  // namespace rclcpp

#endif  // DDS__WAIT_SET_HPP_
