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

// Names as a node is made and resolves the names of its topics and services. The input is cut
// into fields (see split_fields): the node name, its namespace, a topic or service name, then
// the node's arguments (those of NodeOptions::arguments(), `--ros-args -r a:=b` and the like).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "arguments/arguments.hpp"
#include "fuzz_support.hpp"
#include "arguments/names.hpp"

namespace
{

namespace detail = rclcpp::detail;

std::string field(const std::vector<std::string> & fields, size_t index)
{
  return index < fields.size() ? fields[index] : std::string();
}

void resolve(
  const std::vector<detail::RemapRule> & rules, const std::string & topic,
  const std::string & name, const std::string & node_namespace, bool is_service)
{
  std::string resolved;
  const auto resolve_it = [&]() {
      resolved = detail::resolve_topic_name(rules, topic, name, node_namespace, is_service);
    };
  if (!fuzz::refused_or_done(resolve_it)) {
    return;
  }
  // A resolved name is fully qualified and valid: expanding it again leaves it as it is.
  std::string again;
  if (!fuzz::refused_or_done(
      [&]() {again = detail::expand_topic_name(resolved, name, node_namespace, is_service);}) ||
    again != resolved)
  {
    fuzz::fail("'" + topic + "' resolves to '" + resolved + "', which does not expand to itself");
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
  const std::vector<std::string> fields = fuzz::split_fields(data, size);
  const std::string node_name = field(fields, 0);
  const std::string given_namespace = field(fields, 1);
  const std::string topic = field(fields, 2);
  const std::vector<std::string> arguments(
    fields.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(fields.size(), 3)), fields.end());

  // The enclave follows the namespace rules with a limit of its own.
  fuzz::refused_or_done([&]() {detail::validate_enclave(given_namespace);});

  // In the order a node is made: its name and namespace as given, then remapped.
  std::string node_namespace;
  if (!fuzz::refused_or_done(
      [&]() {
        detail::validate_node_name(node_name);
        node_namespace = detail::normalize_namespace(given_namespace);
      }))
  {
    return 0;
  }
  std::string normalized_again;
  if (!fuzz::refused_or_done(
      [&]() {normalized_again = detail::normalize_namespace(node_namespace);}) ||
    normalized_again != node_namespace)
  {
    fuzz::fail("normalizing '" + node_namespace + "' again changes it");
  }

  std::vector<detail::RemapRule> rules;
  if (!arguments.empty() &&
    !fuzz::refused_or_done([&]() {rules = detail::parse_node_arguments(arguments).remap_rules;}))
  {
    return 0;
  }
  const std::string name = detail::remap_node_name(rules, node_name);
  const std::string remapped_namespace = detail::remap_namespace(rules, name, node_namespace);
  if (!fuzz::refused_or_done(
      [&]() {detail::validate_remapped_node(name, remapped_namespace);}))
  {
    return 0;
  }
  detail::node_logger_name(name, remapped_namespace);

  resolve(rules, topic, name, remapped_namespace, false);
  resolve(rules, topic, name, remapped_namespace, true);
  // What a graph query expands, without the rules.
  fuzz::refused_or_done([&]() {detail::expand_topic_name(topic, name, remapped_namespace);});
  return 0;
}
