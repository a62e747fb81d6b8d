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

// A CDR sample from a peer, as a subscription or the graph cache reads it. The first byte picks
// the type; the rest is the sample, encapsulation header first.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dds/cdr.hpp"
#include "dds/message_topic.hpp"
#include "geometry_msgs/msg/twist.hpp"
#include "message_checks.hpp"
#include "rcl_interfaces/msg/log.hpp"
#include "rcl_interfaces/msg/parameter_event.hpp"
#include "rclcpp/detail/type_support.hpp"
#include "rclcpp/parameter.hpp"
#include "rclcpp_lite_test_msgs/msg/all_kinds.hpp"
#include "rmw_dds_common/msg/participant_entities_info.hpp"
#include "rosgraph_msgs/msg/clock.hpp"
#include "sensor_msgs/msg/imu.hpp"

namespace
{

namespace cdr = rclcpp::detail::cdr;

using Use = void (*)(const void * message);

struct Type
{
  const char * name;
  const cdr::MessageMembers * members;
  Use use;
};

template<typename MessageT>
Type type(const char * name, Use use = nullptr)
{
  return {name, &rclcpp::detail::message_members(
      rclcpp::detail::get_message_type_support<MessageT>()), use};
}

// What a parameter event's receiver makes of it: any type byte may arrive.
void use_parameter_event(const void * message)
{
  const auto & event = *static_cast<const rcl_interfaces::msg::ParameterEvent *>(message);
  for (const auto * parameters :
    {&event.new_parameters, &event.changed_parameters, &event.deleted_parameters})
  {
    for (const auto & parameter : *parameters) {
      fuzz::refused_or_done(
        [&]() {std::to_string(rclcpp::Parameter::from_parameter_msg(parameter));});
    }
  }
}

// The order is that of the seeds' first bytes: append, never reorder.
const std::vector<Type> & types()
{
  static const std::vector<Type> all = {
    type<sensor_msgs::msg::Imu>("sensor_msgs/msg/Imu"),
    type<geometry_msgs::msg::Twist>("geometry_msgs/msg/Twist"),
    type<rclcpp_lite_test_msgs::msg::AllKinds>("rclcpp_lite_test_msgs/msg/AllKinds"),
    type<rmw_dds_common::msg::ParticipantEntitiesInfo>(
      "rmw_dds_common/msg/ParticipantEntitiesInfo"),
    type<rcl_interfaces::msg::ParameterEvent>(
      "rcl_interfaces/msg/ParameterEvent", use_parameter_event),
    type<rcl_interfaces::msg::Log>("rcl_interfaces/msg/Log"),
    type<rosgraph_msgs::msg::Clock>("rosgraph_msgs/msg/Clock"),
  };
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t * data, size_t size)
{
  if (size < 1) {
    return 0;
  }
  const Type & chosen = types()[data[0] % types().size()];
  const cdr::MessageMembers & members = *chosen.members;
  const uint8_t * payload = data + 1;
  const size_t payload_size = size - 1;
  // A copy of exactly the payload's size, so that AddressSanitizer sees any read past its end.
  const std::vector<uint8_t> exact(payload, payload + payload_size);
  fuzz::check_payload(
    members, payload_size, chosen.name,
    [&](void * message) {
      return cdr::deserialize(members, exact.data(), exact.size(), message);
    },
    [&](const void * message, std::vector<uint8_t> & out) {
      cdr::serialize(members, message, out);
    },
    [&](const std::vector<uint8_t> & bytes, void * message) {
      return cdr::deserialize(members, bytes.data(), bytes.size(), message);
    },
    [&](const void * message) {
      if (chosen.use != nullptr) {
        chosen.use(message);
      }
    });
  return 0;
}
