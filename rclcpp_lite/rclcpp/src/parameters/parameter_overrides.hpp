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

#ifndef PARAMETERS__PARAMETER_OVERRIDES_HPP_
#define PARAMETERS__PARAMETER_OVERRIDES_HPP_

#include "arguments/arguments.hpp"
#include "arguments/arguments_errors.hpp"

namespace rclcpp
{
namespace detail
{
namespace ros_arguments
{

/// One `-p [node:]name:=value` value into `*rule`; the value must be a YAML value rcl accepts.
ParseResult parse_param_rule(const char * arg, ErrorState & error, ParameterOverride * rule);

}  // namespace ros_arguments
}  // namespace detail
}  // namespace rclcpp

#endif  // PARAMETERS__PARAMETER_OVERRIDES_HPP_
