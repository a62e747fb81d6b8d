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

#include "dds/security_properties.hpp"

#include <filesystem>
#include <string>

namespace rclcpp
{
namespace detail
{

namespace
{

// The files of an enclave, under the names every ROS 2 keystore uses.
constexpr const char * kEnclaveFiles[][2] = {
  {"dds.sec.auth.identity_ca", "identity_ca.cert.pem"},
  {"dds.sec.auth.identity_certificate", "cert.pem"},
  {"dds.sec.auth.private_key", "key.pem"},
  {"dds.sec.access.permissions_ca", "permissions_ca.cert.pem"},
  {"dds.sec.access.governance", "governance.p7s"},
  {"dds.sec.access.permissions", "permissions.p7s"},
};

// Cyclone loads its security plugins by these names; Debian's libddsc finds them by itself.
constexpr const char * kPlugins[][4] = {
  {"auth", "dds_security_auth", "init_authentication", "finalize_authentication"},
  {"crypto", "dds_security_crypto", "init_crypto", "finalize_crypto"},
  {"access", "dds_security_ac", "init_access_control", "finalize_access_control"},
};

}  // namespace

SecurityProperties security_properties(const std::string & root_path)
{
  SecurityProperties result;
  for (const auto & file : kEnclaveFiles) {
    const std::string path = root_path + "/" + file[1];
    std::error_code error;
    // Keystores link the CA certificates and governance into each enclave: follow the links.
    if (!std::filesystem::is_regular_file(path, error)) {
      result.missing.push_back(file[1]);
    }
    result.values.emplace_back(file[0], "file:" + path);
  }
  for (const auto & plugin : kPlugins) {
    const std::string prefix = std::string("dds.sec.") + plugin[0] + ".library.";
    result.values.emplace_back(prefix + "path", plugin[1]);
    result.values.emplace_back(prefix + "init", plugin[2]);
    result.values.emplace_back(prefix + "finalize", plugin[3]);
  }
  // A revocation list is optional: without one nothing is revoked.
  const std::string crl = root_path + "/crl.pem";
  std::error_code error;
  if (std::filesystem::is_regular_file(crl, error)) {
    result.values.emplace_back("org.eclipse.cyclonedds.sec.auth.crl", "file:" + crl);
  }
  return result;
}

}  // namespace detail
}  // namespace rclcpp
