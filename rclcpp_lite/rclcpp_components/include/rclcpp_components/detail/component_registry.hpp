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

#ifndef RCLCPP_COMPONENTS__DETAIL__COMPONENT_REGISTRY_HPP_
#define RCLCPP_COMPONENTS__DETAIL__COMPONENT_REGISTRY_HPP_

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rclcpp_components/node_factory.hpp"

namespace rclcpp_components
{
namespace detail
{

using FactoryMaker = std::function<std::shared_ptr<NodeFactory>()>;

/// Called by RCLCPP_COMPONENTS_REGISTER_NODE as a library's static objects are made: files the
/// class under `class_name` for the library being loaded (or for the program, when it is linked
/// in), where a loader finds it.
void register_node_factory(const char * class_name, FactoryMaker maker);

/// The classes a library registered while it was loaded ("" for those of the program itself),
/// in the order it registered them.
std::vector<std::string> registered_classes(const std::string & library);

/// The factory of a class that `library` registered, or nullptr.
std::shared_ptr<NodeFactory> make_factory(const std::string & library, const std::string & name);

/// Loads the shared library at `path` (once: a library loaded before is not loaded again) and
/// files what it registers under `path`. Throws std::runtime_error with the loader's reason.
void load_library(const std::string & path);

}  // namespace detail
}  // namespace rclcpp_components

#endif  // RCLCPP_COMPONENTS__DETAIL__COMPONENT_REGISTRY_HPP_
