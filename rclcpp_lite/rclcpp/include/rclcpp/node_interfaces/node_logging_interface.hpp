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


#ifndef RCLCPP__NODE_INTERFACES__NODE_LOGGING_INTERFACE_HPP_
#define RCLCPP__NODE_INTERFACES__NODE_LOGGING_INTERFACE_HPP_

#include <memory>
#include <string>
#include <utility>

#include "rclcpp/logger.hpp"
#include "rclcpp/macros.hpp"
#include "rclcpp/node_interfaces/node_base_interface.hpp"

namespace rclcpp
{
namespace node_interfaces
{

/// A node's logger, named after the node.
class NodeLoggingInterface
{
public:
  RCLCPP_SMART_PTR_ALIASES_ONLY(NodeLoggingInterface)

  explicit NodeLoggingInterface(NodeBaseInterface::SharedPtr node_base)
  : node_base_(std::move(node_base)), logger_(rclcpp::get_logger(node_base_->get_logger_name()))
  {}
  virtual ~NodeLoggingInterface() = default;
  RCLCPP_DISABLE_COPY(NodeLoggingInterface)

  virtual rclcpp::Logger get_logger() const {return logger_;}
  virtual const char * get_logger_name() const {return node_base_->get_logger_name().c_str();}

private:
  NodeBaseInterface::SharedPtr node_base_;
  rclcpp::Logger logger_;
};

}  // namespace node_interfaces
}  // namespace rclcpp

#endif  // RCLCPP__NODE_INTERFACES__NODE_LOGGING_INTERFACE_HPP_
