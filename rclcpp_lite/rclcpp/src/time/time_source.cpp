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


#include "time/time_source.hpp"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "rcl_interfaces/msg/parameter_event.hpp"
#include "rclcpp/logging.hpp"
#include "rclcpp/node.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp/time.hpp"
#include "rosgraph_msgs/msg/clock.hpp"

namespace rclcpp
{
namespace detail
{

namespace
{

constexpr char kUseSimTime[] = "use_sim_time";

}  // namespace

TimeSource::TimeSource(Node & node, Clock::SharedPtr clock)
: node_(node), clock_(std::move(clock))
{
  rclcpp::Parameter parameter;
  if (node_.get_parameter(kUseSimTime, parameter)) {
    if (parameter.get_type() != ParameterType::PARAMETER_BOOL) {
      RCLCPP_ERROR(
        node_.get_logger(), "Invalid type '%s' for parameter 'use_sim_time', should be 'bool'",
        rclcpp::to_string(parameter.get_type()).c_str());
      throw std::invalid_argument("Invalid type for parameter 'use_sim_time', should be 'bool'");
    }
    use_sim_time(parameter.as_bool());
  }
  const std::string own_name = node_.get_fully_qualified_name();
  parameter_events_subscription_ = node_.create_subscription<rcl_interfaces::msg::ParameterEvent>(
    "/parameter_events", ParameterEventsQoS(),
    [this, own_name](std::shared_ptr<const rcl_interfaces::msg::ParameterEvent> event) {
      if (event->node != own_name) {
        return;
      }
      for (const auto * list : {&event->new_parameters, &event->changed_parameters}) {
        for (const auto & changed : *list) {
          if (changed.name == kUseSimTime &&
          changed.value.type == rcl_interfaces::msg::ParameterType::PARAMETER_BOOL)
          {
            use_sim_time(changed.value.bool_value);
          }
        }
      }
      for (const auto & deleted : event->deleted_parameters) {
        if (deleted.name == kUseSimTime) {
          use_sim_time(false);
        }
      }
    });
}

void TimeSource::use_sim_time(bool enabled)
{
  if (!enabled) {
    clock_subscription_.reset();
    clock_->disable_ros_time_override();
    return;
  }
  clock_->enable_ros_time_override();
  if (!clock_subscription_) {
    auto clock = clock_;
    clock_subscription_ = node_.create_subscription<rosgraph_msgs::msg::Clock>(
      "/clock", ClockQoS(),
      [clock](std::shared_ptr<const rosgraph_msgs::msg::Clock> message) {
        clock->set_ros_time_override(rclcpp::Time(message->clock).nanoseconds());
      });
  }
}

}  // namespace detail
}  // namespace rclcpp
