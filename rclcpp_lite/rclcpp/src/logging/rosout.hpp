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

#ifndef LOGGING__ROSOUT_HPP_
#define LOGGING__ROSOUT_HPP_

// Each node's /rosout publisher, and the process-wide table from a node's logger name to it
// that the output handler publishes through.

#include <memory>

#include "logging/logging_output.hpp"
#include "rcutils/logging.h"
#include "rclcpp/node_interfaces/node_base_interface.hpp"
#include "rclcpp/node_options.hpp"
#include "rclcpp/qos.hpp"

namespace rclcpp
{
namespace detail
{

/// What rcl offers on /rosout: keep-last 1000, reliable, transient-local, lifespan 10 s.
QoS rosout_qos();

/// Gives `node` a publisher of rcl_interfaces/msg/Log on /rosout (remapped like any topic),
/// added to the node as its other publishers are, and registers it for the node's logger
/// name. Null, with nothing made, when rosout logging is off or `options.enable_rosout()` is
/// false, and when another node already registered that logger name: then a WARN on logger
/// "rcl.logging_rosout" says so, and that name's records go out over the first one's publisher.
/// The registration lasts as long as the returned object.
std::shared_ptr<void> make_rosout_publisher(
  node_interfaces::NodeBaseInterface & node, const NodeOptions & options);

/// Publishes a record whose logger `name` is exactly a registered node logger name (a child
/// logger such as "<node>.child" is not) on that node's publisher. Called by the output handler
/// with logging_output_mutex() held; a record emitted while one is published is not published.
/// A failed publish is reported on stderr.
void publish_to_rosout(
  const rcutils_log_location_t * location, int severity, const char * name,
  rcutils_time_point_value_t timestamp, FormattedMessage & message);

}  // namespace detail
}  // namespace rclcpp

#endif  // LOGGING__ROSOUT_HPP_
