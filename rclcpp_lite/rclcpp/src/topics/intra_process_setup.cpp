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

#include "topics/intra_process_setup.hpp"

#include <stdexcept>

namespace rclcpp
{
namespace detail
{

bool uses_intra_process(
  IntraProcessSetting setting, const node_interfaces::NodeBaseInterface & node_base)
{
  switch (setting) {
    case IntraProcessSetting::Enable:
      return true;
    case IntraProcessSetting::Disable:
      return false;
    case IntraProcessSetting::NodeDefault:
      break;
  }
  return node_base.get_use_intra_process_default();
}

void check_publisher_intra_process_qos(const QoS & qos)
{
  if (qos.history() == HistoryPolicy::KeepAll) {
    throw std::invalid_argument(
            "intraprocess communication is not allowed with keep all history qos policy");
  }
  if (qos.depth() == 0) {
    throw std::invalid_argument(
            "intraprocess communication is not allowed with a zero qos history depth value");
  }
  if (qos.durability() != DurabilityPolicy::Volatile) {
    throw std::invalid_argument("intraprocess communication allowed only with volatile durability");
  }
}

void check_subscription_intra_process_qos(const QoS & qos)
{
  if (qos.history() != HistoryPolicy::KeepLast) {
    throw std::invalid_argument(
            "intraprocess communication allowed only with keep last history qos policy");
  }
  if (qos.depth() == 0) {
    throw std::invalid_argument(
            "intraprocess communication is not allowed with 0 depth qos policy");
  }
  if (qos.durability() != DurabilityPolicy::Volatile) {
    throw std::invalid_argument("intraprocess communication allowed only with volatile durability");
  }
}

}  // namespace detail
}  // namespace rclcpp
