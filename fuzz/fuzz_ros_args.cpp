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

// The command line, as rclcpp::init hands it to the library, and as NodeOptions::arguments()
// does: the input is cut into arguments (see split_fields) after a program name. What follows
// `--params-file` is taken as the content of the file rather than as its path, so that the
// run reads no file of the machine and the two grammars meet.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "arguments/arguments.hpp"
#include "fuzz_support.hpp"
#include "arguments/names.hpp"
#include "parameters/parameter_yaml.hpp"
#include "rclcpp/parameter_value.hpp"

namespace
{

using rclcpp::detail::ParsedArguments;

/// One in-memory file per `--params-file` of an input, kept from one input to the next.
fuzz::MemoryFile & params_file(size_t index)
{
  static std::vector<std::unique_ptr<fuzz::MemoryFile>> files;
  while (files.size() <= index) {
    files.push_back(std::make_unique<fuzz::MemoryFile>());
  }
  return *files[index];
}

/// What a node does with what was parsed: its parameter overrides are read as values, its
/// remap rules applied to the names they match.
void use(const ParsedArguments & parsed)
{
  if (parsed.enclave) {
    fuzz::refused_or_done([&]() {rclcpp::detail::validate_enclave(*parsed.enclave);});
  }
  for (const char * node : {"/fuzz", "/ns/fuzz"}) {
    std::map<std::string, rclcpp::ParameterValue> values;
    fuzz::refused_or_done(
      [&]() {rclcpp::detail::apply_parameter_overrides(parsed.parameter_overrides, node, values);});
  }
  for (const auto & rule : parsed.remap_rules) {
    for (const bool is_service : {false, true}) {
      fuzz::refused_or_done(
        [&]() {
          rclcpp::detail::resolve_topic_name(
            parsed.remap_rules, rule.match, "fuzz", "/ns", is_service);
        });
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
  fuzz::silence_logging();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t * data, size_t size)
{
  std::vector<std::string> arguments = fuzz::split_fields(data, size);
  size_t files = 0;
  for (size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i - 1] == "--params-file") {
      const std::string & content = arguments[i];
      arguments[i] = params_file(files++).write(
        reinterpret_cast<const uint8_t *>(content.data()), content.size());
    }
  }

  std::vector<const char *> argv{"fuzz_ros_args"};
  for (const auto & argument : arguments) {
    argv.push_back(argument.c_str());
  }
  ParsedArguments global;
  if (fuzz::refused_or_done(
      [&]() {
        global = rclcpp::detail::parse_arguments(static_cast<int>(argv.size()), argv.data());
      }))
  {
    use(global);
  }

  ParsedArguments node;
  if (fuzz::refused_or_done([&]() {node = rclcpp::detail::parse_node_arguments(arguments);})) {
    use(node);
  }
  return 0;
}
