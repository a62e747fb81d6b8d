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

// The node the parameter exchanges recorded from ROS 2 Humble were made with: `/node`, with one
// parameter of its own besides those every node declares. Written against the public rclcpp API
// only, so that the same program runs on a real ROS 2 and the recorded bytes hold for both.

#include <cstdio>
#include <exception>
#include <memory>

#include "rcl_interfaces/msg/floating_point_range.hpp"
#include "rcl_interfaces/msg/parameter_descriptor.hpp"
#include "rclcpp/rclcpp.hpp"

int main(int argc, char * argv[])
{
  try {
    rclcpp::init(argc, argv);
    auto node = std::make_shared<rclcpp::Node>("node");

    rcl_interfaces::msg::ParameterDescriptor descriptor;
    descriptor.description = "turn gain";
    rcl_interfaces::msg::FloatingPointRange range;
    range.from_value = 0.0;
    range.to_value = 10.0;
    range.step = 0.0;
    descriptor.floating_point_range.push_back(range);
    node->declare_parameter("gain", 1.5, descriptor);

    rclcpp::spin(node);
  } catch (const std::exception & e) {
    std::fprintf(stderr, "e2e_param_target: stopped on error: %s\n", e.what());
    rclcpp::shutdown();
    return 1;
  }
  rclcpp::shutdown();
  return 0;
}
