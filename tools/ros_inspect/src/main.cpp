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

// ros_inspect: the ROS 2 graph as `ros2 node`, `ros2 topic` and `ros2 service` show it, and
// nodes' parameters as `ros2 param` does, for builds on the bundled client library, where there
// is no ros2 command. See usage() for the commands.

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "rclcpp/node.hpp"
#include "rclcpp/utilities.hpp"
#include "ros_inspect/command_line.hpp"
#include "ros_inspect/commands.hpp"

namespace
{

constexpr char kProgram[] = "ros_inspect";

/// The first line of an error text, without the colon that introduces the lines after it.
std::string first_line(const std::string & text)
{
  std::string line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == ':') {
    line.pop_back();
  }
  return line;
}

}  // namespace

int main(int argc, char * argv[])
{
  ros_inspect::Command command;
  try {
    std::vector<std::string> args = rclcpp::remove_ros_arguments(argc, argv);
    args.erase(args.begin());
    command = ros_inspect::parse_command_line(args);
  } catch (const std::exception & e) {
    // A malformed command line, the ROS arguments included: nothing has joined the graph yet.
    std::fprintf(stderr, "%s: %s\n", kProgram, first_line(e.what()).c_str());
    return 2;
  }
  if (command.verb == ros_inspect::Command::Verb::kHelp) {
    std::fputs(ros_inspect::usage(kProgram).c_str(), stdout);
    return 0;
  }

  int status = 1;
  try {
    rclcpp::init(argc, argv);
    // Hidden, as the ros2 command line's own node is, from what it lists.
    auto node = std::make_shared<rclcpp::Node>(
      "_ros_inspect_" + std::to_string(getpid()));
    status = ros_inspect::run_command(command, node);
  } catch (const std::exception & e) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", kProgram, first_line(e.what()).c_str());
    status = 1;
  }
  rclcpp::shutdown();
  return status;
}
