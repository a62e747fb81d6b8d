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

#ifndef RCLCPP_COMPONENTS__REGISTER_NODE_MACRO_HPP_
#define RCLCPP_COMPONENTS__REGISTER_NODE_MACRO_HPP_

#include <memory>

#include "rclcpp_components/detail/component_registry.hpp"
#include "rclcpp_components/node_factory_template.hpp"

#define RCLCPP_COMPONENTS_DETAIL_CONCAT_(a, b) a ## b
#define RCLCPP_COMPONENTS_DETAIL_CONCAT(a, b) RCLCPP_COMPONENTS_DETAIL_CONCAT_(a, b)

/// Registers a node class as a component of the shared library it is compiled into, under the
/// name rclcpp_components::NodeFactoryTemplate<NodeClass>: a container then loads it by its
/// package and its class name. Use it once per class, in one source file of the library.
#define RCLCPP_COMPONENTS_REGISTER_NODE(NodeClass) \
  namespace \
  { \
  struct RCLCPP_COMPONENTS_DETAIL_CONCAT (RclcppComponentsRegistration, __LINE__) \
  { \
  RCLCPP_COMPONENTS_DETAIL_CONCAT(RclcppComponentsRegistration, __LINE__)() \
  { \
    ::rclcpp_components::detail::register_node_factory( \
      "rclcpp_components::NodeFactoryTemplate<" #NodeClass ">", \
      []() -> std::shared_ptr<::rclcpp_components::NodeFactory> { \
        return std::make_shared<::rclcpp_components::NodeFactoryTemplate<NodeClass>>(); \
      }); \
  } \
  }; \
  const RCLCPP_COMPONENTS_DETAIL_CONCAT(RclcppComponentsRegistration, __LINE__) \
  RCLCPP_COMPONENTS_DETAIL_CONCAT(rclcpp_components_registration_, __LINE__); \
}    // namespace

#endif  // RCLCPP_COMPONENTS__REGISTER_NODE_MACRO_HPP_
