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


#ifndef DDS__ENDPOINT_EVENTS_HPP_
#define DDS__ENDPOINT_EVENTS_HPP_

#include <cstdint>

#include "rclcpp/qos_event.hpp"

namespace rclcpp
{
namespace detail
{

/// The QoS events an endpoint can be asked to report, as bits.
enum EventKind : uint32_t
{
  kDeadlineEvent = 1u << 0,
  kLivelinessEvent = 1u << 1,
  kIncompatibleQosEvent = 1u << 2,
  kMessageLostEvent = 1u << 3,  // readers only
};

/// What changed on a reader since it was last asked: `changed` has a bit for each event below
/// that has news.
struct ReaderEvents
{
  uint32_t changed = 0;
  QOSDeadlineRequestedInfo deadline{};
  QOSLivelinessChangedInfo liveliness{};
  QOSRequestedIncompatibleQoSInfo incompatible_qos{};
  QOSMessageLostInfo message_lost{};
};

struct WriterEvents
{
  uint32_t changed = 0;
  QOSDeadlineOfferedInfo deadline{};
  QOSLivelinessLostInfo liveliness{};
  QOSOfferedIncompatibleQoSInfo incompatible_qos{};
};

}  // namespace detail
}  // namespace rclcpp

#endif  // DDS__ENDPOINT_EVENTS_HPP_
