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

// A params file (`--params-file`), read as the library reads one, then applied as a node
// applies what was read: every value the file gave is read back as a parameter value.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "arguments/arguments.hpp"
#include "arguments/arguments_errors.hpp"
#include "fuzz_support.hpp"
#include "parameters/parameter_yaml.hpp"
#include "arguments/params_file.hpp"
#include "rclcpp/parameter_value.hpp"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
  fuzz::silence_logging();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t * data, size_t size)
{
  static fuzz::MemoryFile file;
  const std::string & path = file.write(data, size);
  if (path.empty()) {
    fuzz::fail("no in-memory file");
  }
  rclcpp::detail::ros_arguments::ErrorState error;
  std::vector<rclcpp::detail::ParameterOverride> overrides;
  if (!rclcpp::detail::ros_arguments::read_params_file(path, error, &overrides)) {
    error.text();
    return 0;
  }
  // The file's values are written out again as YAML that reads back as the same type: one that
  // does not read back would fail the node that the file was accepted for.
  for (const auto & entry : overrides) {
    try {
      rclcpp::detail::parameter_value_from_yaml(entry.yaml_value);
    } catch (const rclcpp::exceptions::InvalidParametersException & e) {
      fuzz::fail(
        "accepted value of '" + entry.node_name + "' '" + entry.name + "' does not read back: " +
        e.what());
    }
    rclcpp::detail::node_key_matches(entry.node_name, "/ns/fuzz");
  }
  for (const char * node : {"/fuzz", "/ns/fuzz", "/a/b/c/d/e/f/fuzz"}) {
    std::map<std::string, rclcpp::ParameterValue> values;
    rclcpp::detail::apply_parameter_overrides(overrides, node, values);
  }
  return 0;
}
