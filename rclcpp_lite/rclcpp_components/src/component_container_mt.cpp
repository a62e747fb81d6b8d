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


// component_container_mt: a ComponentManager node and the components it is asked to load, on one
// multi-threaded executor of `thread_num` threads (the manager's read-only parameter, as many as
// the machine has cores unless set with `-p thread_num:=N`).

#include <cstdio>
#include <exception>
#include <memory>

#include "rclcpp/rclcpp.hpp"
#include "rclcpp_components/component_manager.hpp"

int main(int argc, char * argv[])
{
  try {
    rclcpp::init(argc, argv);
    auto manager = std::make_shared<rclcpp_components::ComponentManager>();
    const auto thread_num = manager->get_parameter("thread_num").as_int();
    auto executor = std::make_shared<rclcpp::executors::MultiThreadedExecutor>(
      rclcpp::ExecutorOptions(), static_cast<size_t>(thread_num));
    manager->set_executor(executor);
    executor->add_node(manager);
    executor->spin();
  } catch (const std::exception & e) {
    const bool stopped_by_signal = rclcpp::signal_handlers_installed() && !rclcpp::ok();
    if (!stopped_by_signal) {
      std::fprintf(stderr, "component_container_mt: stopped on error: %s\n", e.what());
    }
    rclcpp::shutdown();
    return stopped_by_signal ? 0 : 1;
  }
  rclcpp::shutdown();
  return 0;
}
