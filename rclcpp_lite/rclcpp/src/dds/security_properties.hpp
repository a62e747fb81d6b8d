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

#ifndef DDS__SECURITY_PROPERTIES_HPP_
#define DDS__SECURITY_PROPERTIES_HPP_

#include <string>
#include <utility>
#include <vector>

namespace rclcpp
{
namespace detail
{

/// What rcl hands the middleware: the enclave directory to secure the participant with, or
/// none, and what to do when its files are incomplete (rmw_security_options_t).
struct SecurityOptions
{
  bool enforce = false;
  std::string root_path;  // empty: an unsecured participant
};

/// The participant properties rmw_cyclonedds sets for an enclave directory, and the files it
/// needs that are not there.
struct SecurityProperties
{
  std::vector<std::pair<std::string, std::string>> values;
  std::vector<std::string> missing;
};

SecurityProperties security_properties(const std::string & root_path);

}  // namespace detail
}  // namespace rclcpp

#endif  // DDS__SECURITY_PROPERTIES_HPP_
