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

#include "context/security_settings.hpp"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "arguments/names.hpp"
#include "rcutils/logging.h"
#include "rclcpp/exceptions/exceptions.hpp"

namespace rclcpp
{
namespace detail
{

namespace
{

constexpr char kRunsUnsecured[] = "this process runs unsecured";

std::optional<std::string> variable(const char * name)
{
  const char * value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

bool is_set(const std::optional<std::string> & value)
{
  return value && !value->empty();
}

[[noreturn]] void throw_security_error(const std::string & message, int line)
{
  exceptions::throw_from_rcl_error(
    exceptions::RCLErrorBase(exceptions::RCL_RET_ERROR, message, __FILE__, line),
    "failed to initialize rcl");
}

SecurityNote warning(const std::string & text)
{
  return {RCUTILS_LOG_SEVERITY_WARN, "rcl", text};
}

/// rcl's complaint about an enclave name, or nothing when it is valid.
std::optional<std::string> enclave_name_problem(const std::string & name)
{
  try {
    validate_enclave(name);
  } catch (const exceptions::RCLError & error) {
    return error.message;
  }
  return std::nullopt;
}

}  // namespace

SecurityEnvironment SecurityEnvironment::from_process()
{
  return {variable("ROS_SECURITY_ENABLE"), variable("ROS_SECURITY_STRATEGY"),
    variable("ROS_SECURITY_KEYSTORE"), variable("ROS_SECURITY_ENCLAVE_OVERRIDE")};
}

SecuritySettings security_settings(
  const SecurityEnvironment & environment,
  const std::string & enclave)
{
  SecuritySettings settings;
  auto & notes = settings.notes;
  // rcl compares both values byte for byte: a near miss silently means the other setting.
  const auto & enable = environment.enable;
  if (!enable || *enable != "true") {
    if (is_set(enable) && *enable != "false") {
      notes.push_back(
        warning(
          "ROS_SECURITY_ENABLE is '" + *enable + "', which rcl ignores: only 'true' enables "
          "security; " + kRunsUnsecured));
    }
    return settings;
  }
  const auto & strategy = environment.strategy;
  if (is_set(strategy) && *strategy != "Enforce" && *strategy != "Permissive") {
    notes.push_back(
      warning(
        "ROS_SECURITY_STRATEGY is '" + *strategy + "', which rcl reads as Permissive: only "
        "'Enforce' makes a missing enclave or missing security files an error"));
  }
  const bool enforce = strategy && *strategy == "Enforce";

  // The override wins over --enclave; rcl never checks it, so a bad one only misses the keystore.
  std::string name = enclave;
  if (is_set(environment.enclave_override)) {
    name = *environment.enclave_override;
    if (const auto problem = enclave_name_problem(name)) {
      const std::string text = "ROS_SECURITY_ENCLAVE_OVERRIDE is '" + name + "': " + *problem;
      if (enforce) {
        throw_security_error("SECURITY ERROR: " + text, __LINE__);
      }
      notes.push_back(warning(text + "; " + kRunsUnsecured));
      return settings;
    }
  }

  if (!is_set(environment.keystore)) {
    // Humble's Enforce fails here with "error not set"; the cause is worth naming.
    const std::string text = "ROS_SECURITY_ENABLE is 'true' but ROS_SECURITY_KEYSTORE is not set";
    if (enforce) {
      throw_security_error("SECURITY ERROR: " + text, __LINE__);
    }
    notes.push_back(warning(text + "; " + kRunsUnsecured));
    return settings;
  }

  // Enclave "/" is the enclaves directory itself.
  const std::string directory = *environment.keystore + "/enclaves" + (name == "/" ? "" : name);
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) {
    const std::string text = "directory '" + directory + "' does not exist.";
    if (enforce) {
      throw_security_error("SECURITY ERROR: " + text, __LINE__);
    }
    // Humble says nothing at all here, at any log level.
    notes.push_back(
      warning(
        "SECURITY WARNING: " + text + " ROS_SECURITY_STRATEGY is not 'Enforce', so " +
        kRunsUnsecured));
    return settings;
  }
  notes.push_back({RCUTILS_LOG_SEVERITY_INFO, "rcl", "Found security directory: " + directory});
  settings.options.enforce = enforce;
  settings.options.root_path = directory;
  return settings;
}

}  // namespace detail
}  // namespace rclcpp
