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

#include "keystore.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "child_process.hpp"

namespace e2e
{

namespace
{

// Builds a throwaway keystore by running external programs, then damages chosen enclaves in it on
// request. Both tool and openssl go through run_to_end and checked, so a run that hangs, is killed
// or exits non-zero becomes an exception carrying the program's output. The keystore sits one
// level below work_, which leaves room beside it for certificate requests and a foreign CA that do
// not belong to it, and removing work_ removes the lot. The methods that damage an enclave work on
// files already in its directory, so add_enclave has to come first.
constexpr milliseconds kToolTimeout(60000);
// The constructor and add_enclave both pass this range, so the keystore and its enclaves are made
// for the same domains.
constexpr char kDomains[] = "58-60";

// mkdtemp replaces the X's in place, hence the writable, NUL-terminated copy of the pattern. With
// TMPDIR unset or empty and "base_exercise_keystore" as what, the pattern is
// "/tmp/base_exercise_keystore_XXXXXX". The caller owns the directory and has to remove it.
std::string make_temp_dir(const char * what)
{
  const char * base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" +
    what + "_XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp");
  }
  return std::string(buffer.data());
}

// A file that cannot be opened reads as empty text, not as an error; grant_itself then misses its
// anchor and throws.
std::string read_file(const std::string & path)
{
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const std::string & path, const std::string & text)
{
  std::ofstream out(path, std::ios::trunc);
  out << text;
  // A failed open leaves the stream in the same failed state as a failed write, so one test covers
  // both.
  if (!out) {
    throw std::runtime_error("cannot write " + path);
  }
}

// Hands the result back so that a caller can go straight on to its output. WEXITSTATUS has a
// meaning only after a normal exit, so WIFEXITED is tested first and death by a signal counts as a
// failure.
Finished checked(const std::string & what, const Finished & finished)
{
  if (!WIFEXITED(finished.status) || WEXITSTATUS(finished.status) != 0) {
    throw std::runtime_error(
            what + " failed (" + describe_status(finished.status) + "):\n" + finished.output);
  }
  return finished;
}

// openssl reads '/' as the start of the next field: CN=/a/b is written /CN=\/a\/b.
std::string subject_of(const std::string & enclave)
{
  std::string subject = "/CN=";
  for (const char c : enclave) {
    subject += c == '/' ? std::string("\\/") : std::string(1, c);
  }
  return subject;
}

}  // namespace

Finished run_to_end(const std::string & path, const std::vector<std::string> & args)
{
  ChildProcess::Options options;
  options.args = args;
  ChildProcess child(path, options);
  const auto status = child.wait_exit(kToolTimeout);
  if (!status) {
    throw std::runtime_error(path + " did not end within a minute:\n" + child.output());
  }
  // A process can be gone while its last output is still unread, so the output is awaited
  // separately before it is copied.
  child.wait_for_end_of_output(kToolTimeout);
  return {*status, child.output()};
}

std::optional<std::string> find_on_path(const std::string & name)
{
  const char * path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty PATH entry stands for the current directory, as in a shell: "/opt/bin::/bin" tries
    // /opt/bin/openssl, ./openssl and /bin/openssl in that order.
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

std::string keystore_tool_path()
{
  // A macro fixes the path at compile time, so PATH has no say in which tool the tests run.
  return ROS_KEYSTORE_PATH;
}

TestKeystore::TestKeystore(const std::vector<std::string> & create_options)
{
  work_ = make_temp_dir("base_exercise_keystore");
  root_ = work_ + "/keystore";
  std::vector<std::string> args = {root_, "--domain", kDomains};
  args.insert(args.end(), create_options.begin(), create_options.end());
  try {
    tool("create-keystore", args);
  } catch (...) {
    // The destructor does not run for an object whose constructor threw, so the directory is
    // removed here. The error_code form keeps a failed removal from replacing the tool's own
    // exception.
    std::error_code ignored;
    std::filesystem::remove_all(work_, ignored);
    throw;
  }
}

TestKeystore::~TestKeystore()
{
  std::error_code ignored;
  std::filesystem::remove_all(work_, ignored);
}

std::string TestKeystore::enclave_dir(const std::string & enclave) const
{
  // The enclave name brings its own leading slash: "/talker" becomes <root>/enclaves/talker.
  return root_ + "/enclaves" + enclave;
}

// The keystore's path is not added here; callers pass root() as the first argument where the
// command wants it, as the constructor and add_enclave do.
std::string TestKeystore::tool(const std::string & command, const std::vector<std::string> & args)
{
  std::vector<std::string> full = {command};
  full.insert(full.end(), args.begin(), args.end());
  const std::string output =
    checked("ros_keystore " + command, run_to_end(keystore_tool_path(), full)).output;
  // Reached after a successful run; the output of a failed one travels in the exception instead.
  tool_output_ += output;
  return output;
}

void TestKeystore::add_enclave(const std::string & enclave, const std::vector<std::string> & grants)
{
  std::vector<std::string> args = {root_, enclave, "--domain", kDomains};
  args.insert(args.end(), grants.begin(), grants.end());
  tool("create-enclave", args);
}

void TestKeystore::openssl(const std::vector<std::string> & args)
{
  // PATH is searched on the first call and the answer, found or not, is kept for the rest of the
  // process.
  static const std::optional<std::string> program = find_on_path("openssl");
  if (!program) {
    throw std::runtime_error("openssl is not installed");
  }
  checked("openssl " + args.front(), run_to_end(*program, args));
}

void TestKeystore::expire_certificate(const std::string & enclave)
{
  const std::string dir = enclave_dir(enclave);
  const std::string request = work_ + "/expired.csr";
  // The request is signed with the enclave's existing key, so the new certificate still matches
  // key.pem and its issuer is the genuine CA. The dates are what is wrong with it.
  openssl({"req", "-new", "-key", dir + "/key.pem", "-subj", subject_of(enclave), "-out", request});
  // Valid until a day before it was made: expired from the start.
  openssl(
    {"x509", "-req", "-in", request, "-out", dir + "/cert.pem", "-sha256", "-days", "-1",
      "-CA", root_ + "/public/identity_ca.cert.pem",
      "-CAkey", root_ + "/private/identity_ca.key.pem"});
}

void TestKeystore::certify_by_another_ca(const std::string & enclave)
{
  const std::string dir = enclave_dir(enclave);
  const std::string key = work_ + "/other_ca.key.pem";
  const std::string cert = work_ + "/other_ca.cert.pem";
  const std::string request = work_ + "/other.csr";
  openssl(
    {"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", key});
  // The same name as the genuine CA: only the key tells them apart.
  openssl(
    {"req", "-x509", "-new", "-key", key, "-sha256", "-days", "30", "-subj", "/CN=sros2CA",
      "-addext", "basicConstraints=critical,CA:TRUE,pathlen:1", "-out", cert});
  openssl({"req", "-new", "-key", dir + "/key.pem", "-subj", subject_of(enclave), "-out", request});
  // Replaces the enclave's certificate alone. The keystore's public CA certificate stays as it
  // was, so this signature does not verify against it.
  openssl(
    {"x509", "-req", "-in", request, "-out", dir + "/cert.pem", "-sha256", "-days", "30",
      "-CA", cert, "-CAkey", key});
}

void TestKeystore::grant_itself(const std::string & enclave, const std::string & topic)
{
  const std::string dir = enclave_dir(enclave);
  std::string permissions = read_file(dir + "/permissions.xml");
  // Has to match the generated XML to the last space and line break. The first match is used, so
  // the topic joins the first publish section laid out this way.
  const std::string anchor = "<publish>\n          <topics>\n";
  const auto at = permissions.find(anchor);
  if (at == std::string::npos) {
    throw std::runtime_error("no publish grant in " + dir + "/permissions.xml");
  }
  permissions.insert(at + anchor.size(), "            <topic>" + topic + "</topic>\n");
  write_file(dir + "/permissions.xml", permissions);
  // The .p7s holds its own copy of the text, so editing the XML alone would leave the old grants
  // in it. The signer is the enclave's certificate, not a CA of the keystore.
  openssl(
    {"smime", "-sign", "-text", "-md", "sha256", "-in", dir + "/permissions.xml",
      "-out", dir + "/permissions.p7s", "-signer", dir + "/cert.pem", "-inkey", dir + "/key.pem"});
}

void TestKeystore::remove_file(const std::string & enclave, const std::string & file)
{
  // A file that is not there is no error: remove returns false for it and throws on other
  // failures.
  std::filesystem::remove(enclave_dir(enclave) + "/" + file);
}

}  // namespace e2e
