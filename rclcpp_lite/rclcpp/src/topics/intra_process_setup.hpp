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

#ifndef TOPICS__INTRA_PROCESS_SETUP_HPP_
#define TOPICS__INTRA_PROCESS_SETUP_HPP_

#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/publisher_options.hpp"
#include "rclcpp/qos.hpp"

namespace rclcpp
{
namespace detail
{

/// Whether an entity with this setting delivers within the process.
bool uses_intra_process(
  IntraProcessSetting setting, const node_interfaces::NodeBaseInterface & node_base);

/// Throw std::invalid_argument, with rclcpp's texts, for a QoS that cannot be delivered within
/// the process: keep-all history, depth 0, or a durability other than volatile.
void check_publisher_intra_process_qos(const QoS & qos);
void check_subscription_intra_process_qos(const QoS & qos);

}  // namespace detail
}  // namespace rclcpp

#endif  // TOPICS__INTRA_PROCESS_SETUP_HPP_
