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

#ifndef CONTEXT__SECURITY_SETTINGS_HPP_
#define CONTEXT__SECURITY_SETTINGS_HPP_

#include <optional>
#include <string>
#include <vector>

#include "dds/security_properties.hpp"

namespace rclcpp
{
namespace detail
{

/// The variables rcl reads for security; nullopt where unset.
struct SecurityEnvironment
{
  std::optional<std::string> enable;            // ROS_SECURITY_ENABLE
  std::optional<std::string> strategy;          // ROS_SECURITY_STRATEGY
  std::optional<std::string> keystore;          // ROS_SECURITY_KEYSTORE
  std::optional<std::string> enclave_override;  // ROS_SECURITY_ENCLAVE_OVERRIDE

  static SecurityEnvironment from_process();
};

/// A record for the context to log once logging is set up.
struct SecurityNote
{
  int severity;  // an rcutils severity
  std::string logger;
  std::string text;
};

struct SecuritySettings
{
  SecurityOptions options;
  std::vector<SecurityNote> notes;
};

/// The enclave directory as Humble's rcl finds it for `enclave` (the validated `--enclave`, or
/// "/"). Where Humble fails (Enforce without the directory), throws its RCLError "failed to
/// initialize rcl: ..."; where it silently runs unsecured, or ignores a value, a WARN note
/// says so.
SecuritySettings security_settings(
  const SecurityEnvironment & environment,
  const std::string & enclave);

}  // namespace detail
}  // namespace rclcpp

#endif  // CONTEXT__SECURITY_SETTINGS_HPP_
