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

#ifndef TOPICS__INCOMPATIBLE_QOS_HANDLER_HPP_
#define TOPICS__INCOMPATIBLE_QOS_HANDLER_HPP_

#include <string>

#include "rclcpp/qos_event.hpp"

namespace rclcpp
{
namespace detail
{

/// The user's handler, or, when there is none and default callbacks are wanted, one that warns
/// on the endpoint's logger as rclcpp's default does.
QOSRequestedIncompatibleQoSCallbackType incompatible_qos_handler(
  const QOSRequestedIncompatibleQoSCallbackType & user_callback, bool use_default_callbacks,
  const char * peer_kind, const char * peer_verb, const std::string & topic,
  const std::string & logger);

}  // namespace detail
}  // namespace rclcpp

#endif  // TOPICS__INCOMPATIBLE_QOS_HANDLER_HPP_
