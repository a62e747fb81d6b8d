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

#include "topics/incompatible_qos_handler.hpp"

#include <string>

#include "rclcpp/logging.hpp"

namespace rclcpp
{
namespace detail
{

QOSRequestedIncompatibleQoSCallbackType incompatible_qos_handler(
  const QOSRequestedIncompatibleQoSCallbackType & user_callback, bool use_default_callbacks,
  const char * peer_kind, const char * peer_verb, const std::string & topic,
  const std::string & logger)
{
  if (user_callback || !use_default_callbacks) {
    return user_callback;
  }
  return [peer_kind, peer_verb, topic, logger](QOSRequestedIncompatibleQoSInfo & info) {
           RCLCPP_WARN(
             rclcpp::get_logger(logger),
             "New %s discovered on topic '%s', %s incompatible QoS. "
             "No messages will be sent to it. Last incompatible policy: %s",
             peer_kind, topic.c_str(), peer_verb,
             qos_policy_name_from_kind(info.last_policy_kind).c_str());
         };
}

}  // namespace detail
}  // namespace rclcpp
