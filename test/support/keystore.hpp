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

#ifndef SUPPORT__KEYSTORE_HPP_
#define SUPPORT__KEYSTORE_HPP_

#include <optional>
#include <string>
#include <vector>

namespace e2e
{

// A program run to its end: how it ended and everything it printed.
struct Finished
{
  int status = -1;
  std::string output;
};

// Runs `path` (through ChildProcess, so it is ended and reaped whatever happens); throws when it
// has not ended within the time-out.
Finished run_to_end(const std::string & path, const std::vector<std::string> & args);

// The program's full path from PATH, or nothing.
std::optional<std::string> find_on_path(const std::string & name);

std::string keystore_tool_path();

// A keystore made by tools/keystore/ros_keystore in a directory of its own, removed with it.
// Every enclave is granted the domains 58..60 of the security tests.
class TestKeystore
{
public:
  explicit TestKeystore(const std::vector<std::string> & create_options = {});
  ~TestKeystore();
  TestKeystore(const TestKeystore &) = delete;
  TestKeystore & operator=(const TestKeystore &) = delete;

  const std::string & root() const {return root_;}
  std::string enclave_dir(const std::string & enclave) const;
  // Everything the tool printed for this keystore.
  const std::string & tool_output() const {return tool_output_;}

  // Runs the tool on this keystore; throws with what it printed when it fails.
  std::string tool(const std::string & command, const std::vector<std::string> & args = {});
  // An enclave with these grant options (--node/--pub/--sub), or its program's defaults.
  void add_enclave(const std::string & enclave, const std::vector<std::string> & grants = {});

  // The faults a keystore can carry, each made on an enclave that add_enclave made.
  void expire_certificate(const std::string & enclave);
  void certify_by_another_ca(const std::string & enclave);
  // What an enclave holding only its own key can do: grant itself `topic` to publish and sign
  // that with its own key and certificate.
  void grant_itself(const std::string & enclave, const std::string & topic);
  void remove_file(const std::string & enclave, const std::string & file);

private:
  void openssl(const std::vector<std::string> & args);

  std::string root_;
  std::string work_;
  std::string tool_output_;
};

}  // namespace e2e

#endif  // SUPPORT__KEYSTORE_HPP_
