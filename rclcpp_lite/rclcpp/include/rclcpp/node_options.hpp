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

#ifndef RCLCPP__NODE_OPTIONS_HPP_
#define RCLCPP__NODE_OPTIONS_HPP_

#include <string>
#include <vector>

#include "rclcpp/context.hpp"
#include "rclcpp/init_options.hpp"
#include "rclcpp/parameter.hpp"

namespace rclcpp
{

/// How a node is made. The context, the node's own ROS arguments, rosout, the parameter
/// switches and overrides change something in this library; the other switches are kept so
/// that code written for rclcpp compiles.
class NodeOptions
{
public:
  explicit NodeOptions(rcl_allocator_t allocator = rcl_get_default_allocator())
  : allocator_(allocator) {}

  Context::SharedPtr context() const {return context_;}
  NodeOptions & context(Context::SharedPtr context)
  {
    context_ = context;
    return *this;
  }

  /// ROS arguments for this node alone, e.g. {"--ros-args", "-r", "cmd_vel:=turn"}; their
  /// remap rules are tried before the command line's.
  const std::vector<std::string> & arguments() const {return arguments_;}
  NodeOptions & arguments(const std::vector<std::string> & arguments)
  {
    arguments_ = arguments;
    return *this;
  }

  bool use_global_arguments() const {return use_global_arguments_;}
  NodeOptions & use_global_arguments(bool use_global_arguments)
  {
    use_global_arguments_ = use_global_arguments;
    return *this;
  }

  bool enable_rosout() const {return enable_rosout_;}
  NodeOptions & enable_rosout(bool enable_rosout)
  {
    enable_rosout_ = enable_rosout;
    return *this;
  }

  bool use_intra_process_comms() const {return use_intra_process_comms_;}
  NodeOptions & use_intra_process_comms(bool use_intra_process_comms)
  {
    use_intra_process_comms_ = use_intra_process_comms;
    return *this;
  }

  bool enable_topic_statistics() const {return enable_topic_statistics_;}
  NodeOptions & enable_topic_statistics(bool enable_topic_statistics)
  {
    enable_topic_statistics_ = enable_topic_statistics;
    return *this;
  }

  bool start_parameter_services() const {return start_parameter_services_;}
  NodeOptions & start_parameter_services(bool start_parameter_services)
  {
    start_parameter_services_ = start_parameter_services;
    return *this;
  }

  bool start_parameter_event_publisher() const {return start_parameter_event_publisher_;}
  NodeOptions & start_parameter_event_publisher(bool start_parameter_event_publisher)
  {
    start_parameter_event_publisher_ = start_parameter_event_publisher;
    return *this;
  }

  /// Initial values for this node's parameters; they win over the command line's.
  const std::vector<rclcpp::Parameter> & parameter_overrides() const
  {
    return parameter_overrides_;
  }
  NodeOptions & parameter_overrides(const std::vector<rclcpp::Parameter> & parameter_overrides)
  {
    parameter_overrides_ = parameter_overrides;
    return *this;
  }
  template<typename ParameterT>
  NodeOptions & append_parameter_override(const std::string & name, const ParameterT & value)
  {
    parameter_overrides_.emplace_back(name, rclcpp::ParameterValue(value));
    return *this;
  }

  bool allow_undeclared_parameters() const {return allow_undeclared_parameters_;}
  NodeOptions & allow_undeclared_parameters(bool allow_undeclared_parameters)
  {
    allow_undeclared_parameters_ = allow_undeclared_parameters;
    return *this;
  }

  bool automatically_declare_parameters_from_overrides() const
  {
    return automatically_declare_parameters_from_overrides_;
  }
  NodeOptions & automatically_declare_parameters_from_overrides(
    bool automatically_declare_parameters_from_overrides)
  {
    automatically_declare_parameters_from_overrides_ =
      automatically_declare_parameters_from_overrides;
    return *this;
  }

  const rcl_allocator_t & allocator() const {return allocator_;}

private:
  rcl_allocator_t allocator_;
  Context::SharedPtr context_;
  std::vector<std::string> arguments_;
  bool use_global_arguments_ = true;
  bool enable_rosout_ = true;
  bool use_intra_process_comms_ = false;
  bool enable_topic_statistics_ = false;
  bool start_parameter_services_ = true;
  bool start_parameter_event_publisher_ = true;
  std::vector<rclcpp::Parameter> parameter_overrides_;
  bool allow_undeclared_parameters_ = false;
  bool automatically_declare_parameters_from_overrides_ = false;
};

}  // namespace rclcpp

#endif  // RCLCPP__NODE_OPTIONS_HPP_
