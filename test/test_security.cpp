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

// ROS 2 security on the programs as a robot's keystore would have it: secured programs talk to
// secured peers and to no one else, the wire shows neither payloads nor topic names, and every
// fault in the settings or the keystore either stops the program with its cause (Enforce, or a
// file the middleware refuses) or is named in a warning while the program runs unsecured, as
// Humble runs it.

#include <dds/dds.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/cases.hpp"
#include "support/child_process.hpp"
#include "support/dds_peer.hpp"
#include "support/domain_ids.hpp"
#include "support/keystore.hpp"
#include "support/programs.hpp"
#include "support/secure_peer.hpp"
#include "support/wire_samples.hpp"

namespace e2e
{
namespace
{

// The domains given to these tests: start-time faults and permissive runs (the programs there
// run unsecured or not at all), the secured run, and the captured run.
constexpr int kFaultDomain = kSecurityFaults;
constexpr int kSecuredDomain = kSecuritySecured;
constexpr int kCaptureDomain = kSecurityCapture;

constexpr milliseconds kWait(30000);
constexpr char kStopLine[] = "stopped on error";

// A yaw rate no command or simulated base produces, for what the unsecured peer writes.
constexpr double kUnsecuredProbe = 54321.0;

std::string replace_all(std::string text, const std::string & from, const std::string & to)
{
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string read_file(const std::string & path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool in(const std::vector<std::string> & values, const std::string & value)
{
  for (const auto & v : values) {
    if (v == value) {
      return true;
    }
  }
  return false;
}

bool exited_with(int status, int code)
{
  return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

// One keystore for the whole binary, with an enclave per program, per peer and per fault.
class SecurityTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    keystore_ = std::make_unique<TestKeystore>();
    TestKeystore & ks = *keystore_;
    for (const char * program : {"/twirldrive", "/gyrowatch", "/simbase"}) {
      ks.add_enclave(program);
    }
    ks.add_enclave("/observer", {"--sub", "/cmd_vel", "--sub", "/imu", "--pub", "/imu"});
    ks.add_enclave("/imu_reader", {"--sub", "/imu"});
    ks.add_enclave("/no_cmd_vel", {"--node", "twirldrive"});
    const std::vector<std::string> twirl_grants = {"--node", "twirldrive", "--pub", "/cmd_vel"};
    for (const char * fault : {"/expired", "/foreign", "/incomplete"}) {
      ks.add_enclave(fault, twirl_grants);
    }
    ks.expire_certificate("/expired");
    ks.certify_by_another_ca("/foreign");
    ks.remove_file("/incomplete", "permissions.p7s");
    ks.add_enclave("/forged", {"--node", "twirldrive"});
    ks.grant_itself("/forged", "rt/cmd_vel");
  }

  static void TearDownTestSuite() {keystore_.reset();}

  static TestKeystore & keystore() {return *keystore_;}

private:
  static std::unique_ptr<TestKeystore> keystore_;
};

std::unique_ptr<TestKeystore> SecurityTest::keystore_;

// ---- The keystore tool ---------------------------------------------------------------------

TEST_F(SecurityTest, ToolLaysOutEnclavesAsRos2KeystoresDo)
{
  namespace fs = std::filesystem;
  const TestKeystore & ks = keystore();
  const std::string dir = ks.enclave_dir("/twirldrive");
  // The names rcl and rmw_cyclonedds look for; the links are followed.
  for (const char * file : {"identity_ca.cert.pem", "cert.pem", "key.pem",
      "permissions_ca.cert.pem", "governance.p7s", "permissions.p7s", "permissions.xml"})
  {
    EXPECT_TRUE(fs::is_regular_file(dir + "/" + file)) << file;
  }
  EXPECT_TRUE(
    fs::equivalent(
      dir + "/identity_ca.cert.pem",
      ks.root() + "/public/identity_ca.cert.pem"));
  EXPECT_TRUE(
    fs::equivalent(
      dir + "/permissions_ca.cert.pem",
      ks.root() + "/public/permissions_ca.cert.pem"));
  EXPECT_TRUE(fs::equivalent(dir + "/governance.p7s", ks.root() + "/enclaves/governance.p7s"));
  // The two CAs are two: no enclave's certificate chains up to the permissions CA.
  EXPECT_NE(
    read_file(ks.root() + "/public/identity_ca.cert.pem"),
    read_file(ks.root() + "/public/permissions_ca.cert.pem"));

  for (const std::string & key : {dir + "/key.pem", ks.root() + "/private/identity_ca.key.pem",
      ks.root() + "/private/permissions_ca.key.pem"})
  {
    struct stat info;
    ASSERT_EQ(stat(key.c_str(), &info), 0) << key;
    EXPECT_EQ(info.st_mode & 0777, 0600u) << key;
    EXPECT_NE(read_file(key).find("BEGIN PRIVATE KEY"), std::string::npos) << "not PKCS#8: " << key;
  }
  struct stat info;
  ASSERT_EQ(stat((ks.root() + "/private").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(ks.tool_output().find("PRIVATE KEY"), std::string::npos) << ks.tool_output();

  const auto openssl = find_on_path("openssl");
  ASSERT_TRUE(openssl.has_value());
  const Finished subject = run_to_end(
    *openssl,
    {"x509", "-in", dir + "/cert.pem", "-noout", "-subject", "-nameopt", "RFC2253"});
  EXPECT_NE(subject.output.find("subject=CN=/twirldrive"), std::string::npos) << subject.output;
  EXPECT_TRUE(
    exited_with(
      run_to_end(
        *openssl, {"verify", "-CAfile",
          ks.root() + "/public/identity_ca.cert.pem", dir + "/cert.pem"}).status, 0));
  EXPECT_TRUE(
    exited_with(
      run_to_end(
        *openssl, {"smime", "-verify", "-in",
          dir + "/permissions.p7s", "-CAfile", ks.root() + "/public/permissions_ca.cert.pem",
          "-out", "/dev/null"}).status, 0));
}

// The wildcards the tool documents are kept as given, and the grant stays well-formed XML.
TEST_F(SecurityTest, ToolKeepsTheWildcardsOfTopicGrants)
{
  const TestKeystore & ks = keystore();
  const Finished run = run_to_end(
    keystore_tool_path(), {"create-enclave", ks.root(), "/wildcards", "--sub", "/sensors/*",
      "--sub", "rt/imu_[0-9]", "--pub", "/cam?/image", "--pub", "/x/[!a]y"});
  ASSERT_TRUE(exited_with(run.status, 0)) << describe_status(run.status) << "\n" << run.output;
  const std::string permissions = read_file(ks.enclave_dir("/wildcards") + "/permissions.xml");
  for (const char * topic : {"rt/sensors/*", "rt/imu_[0-9]", "rt/cam?/image", "rt/x/[!a]y"}) {
    EXPECT_NE(permissions.find(std::string("<topic>") + topic + "</topic>"), std::string::npos) <<
      topic << " in:\n" << permissions;
  }
  const auto xmllint = find_on_path("xmllint");
  if (xmllint) {
    EXPECT_TRUE(
      exited_with(
        run_to_end(
          *xmllint, {"--noout", ks.enclave_dir("/wildcards") + "/permissions.xml"}).status, 0));
  }
}

// Under a umask that would let anybody write, the keystore is still the owner's alone.
TEST_F(SecurityTest, ToolMakesAKeystoreNoOtherUserCanChange)
{
  namespace fs = std::filesystem;
  const std::string root = keystore().root() + "_umask";
  const mode_t previous = umask(0);
  const Finished made = run_to_end(keystore_tool_path(), {"create-keystore", root});
  const Finished enclave =
    run_to_end(keystore_tool_path(), {"create-enclave", root, "/twirldrive"});
  umask(previous);
  ASSERT_TRUE(exited_with(made.status, 0)) << made.output;
  ASSERT_TRUE(exited_with(enclave.status, 0)) << enclave.output;
  std::vector<fs::path> paths = {root};
  for (const auto & entry : fs::recursive_directory_iterator(root)) {
    paths.push_back(entry.path());
  }
  for (const auto & path : paths) {
    if (fs::is_symlink(path)) {
      continue;
    }
    const auto mode = static_cast<unsigned>(fs::status(path).permissions() & fs::perms::mask);
    const std::string name = path.filename().string();
    const bool secret = name == "private" ||
      (name.size() >= 7 && name.compare(name.size() - 7, 7, "key.pem") == 0);
    const unsigned expected = fs::is_directory(path) ? (secret ? 0700 : 0755) :
      (secret ? 0600 : 0644);
    EXPECT_EQ(mode, expected) << path << ": " << std::oct << mode;
  }
  fs::remove_all(root);
}

struct ToolCase
{
  const char * label;
  std::vector<std::string> args;  // "<ks>" is the fixture's keystore, "<new>" a fresh path
  const char * complaint;
  int status = 1;  // 2: a name refused before it could reach a signed document
};

void PrintTo(const ToolCase & c, std::ostream * os) {*os << c.label;}

class KeystoreToolRefusalTest : public SecurityTest, public ::testing::WithParamInterface<ToolCase>
{};

TEST_P(KeystoreToolRefusalTest, SaysWhyAndFails)
{
  const ToolCase & c = GetParam();
  const std::string fresh = keystore().root() + "_unused";
  std::vector<std::string> args;
  for (const auto & arg : c.args) {
    args.push_back(replace_all(replace_all(arg, "<ks>", keystore().root()), "<new>", fresh));
  }
  const Finished run = run_to_end(keystore_tool_path(), args);
  EXPECT_TRUE(exited_with(run.status, c.status)) << describe_status(run.status) << "\n" <<
    run.output;
  EXPECT_NE(run.output.find(c.complaint), std::string::npos) << run.output;
  // Nothing half-made is left for the next run to trip over.
  EXPECT_FALSE(std::filesystem::exists(keystore().enclave_dir("/half_made")));
  EXPECT_FALSE(std::filesystem::exists(fresh + "/enclaves/governance.p7s"));
}

INSTANTIATE_TEST_SUITE_P(
  Keystore, KeystoreToolRefusalTest,
  ::testing::Values(
    ToolCase{"NoCommand", {}, "Usage:"},
    ToolCase{"UnknownCommand", {"create-robot", "<ks>"}, "unknown command 'create-robot'"},
    ToolCase{"KeystoreExists", {"create-keystore", "<ks>"}, "already holds a keystore"},
    ToolCase{"BadDomain", {"create-keystore", "<new>", "--domain", "7-3"}, "not in order"},
    ToolCase{"NotAKeystore", {"create-enclave", "<new>", "/half_made"}, "is not a keystore"},
    ToolCase{"RelativeEnclave", {"create-enclave", "<ks>", "half_made"}, "must be absolute", 2},
    ToolCase{"EnclaveExists", {"create-enclave", "<ks>", "/twirldrive"}, "already exists"},
    ToolCase{"NoGrantsKnown", {"create-enclave", "<ks>", "/half_made"},
      "no grants given and none known for enclave '/half_made'"},
    ToolCase{"RelativeTopic", {"create-enclave", "<ks>", "/half_made", "--pub", "cmd_vel"},
      "topic 'cmd_vel' must be absolute", 2},
    // Names that would change what the signed grant says, or make it malformed.
    ToolCase{"TopicClosingItsElement",
      {"create-enclave", "<ks>", "/half_made", "--sub", "/a</topic><topic>*"},
      "topic '/a</topic><topic>*' is not valid", 2},
    ToolCase{"TopicWithAQuote", {"create-enclave", "<ks>", "/half_made", "--pub", "/a\"b"},
      "topic '/a\"b' is not valid", 2},
    ToolCase{"DdsTopicWithAnAmpersand",
      {"create-enclave", "<ks>", "/half_made", "--pub", "rt/a&b"}, "topic 'rt/a&b' is not valid",
      2},
    ToolCase{"TopicWithAnEmptyToken", {"create-enclave", "<ks>", "/half_made", "--sub", "/a//b"},
      "it has an empty token", 2},
    ToolCase{"TopicEndingInASlash", {"create-enclave", "<ks>", "/half_made", "--sub", "/a/"},
      "it has an empty token", 2},
    ToolCase{"TopicWithAControlCharacter",
      {"create-enclave", "<ks>", "/half_made", "--sub", "/a\x01b"}, "is not valid", 2},
    ToolCase{"TopicTokenStartingWithADigit",
      {"create-enclave", "<ks>", "/half_made", "--sub", "/robot/1imu"}, "'1imu' is not a token", 2},
    ToolCase{"NodeWithMarkup", {"create-enclave", "<ks>", "/half_made", "--node", "drive<x>"},
      "node name 'drive<x>' is not valid", 2},
    ToolCase{"EnclaveWithMarkup", {"create-enclave", "<ks>", "/half<made>", "--node", "a"},
      "enclave name '/half<made>' is not valid", 2},
    ToolCase{"BadNameInNewPermissions",
      {"create-permissions", "<ks>", "/twirldrive", "--pub", "/cmd_vel'"}, "is not valid", 2},
    ToolCase{"OptionWithoutValue", {"create-enclave", "<ks>", "/half_made", "--node"},
      "option --node needs a value"},
    ToolCase{"NoSuchEnclave", {"create-permissions", "<ks>", "/half_made"},
      "no enclave '/half_made'"}),
  case_label<ToolCase>);

// ---- Faults that stop a program at start ---------------------------------------------------

enum class Program { kTwirldrive, kGyrowatch };

struct StartFaultCase
{
  const char * label;
  Program program;
  std::vector<std::string> args;
  std::map<std::string, std::optional<std::string>> env;  // over Enforce with the keystore
  const char * complaint;  // "<ks>" is the keystore
  // What Humble's rcl and rmw_cyclonedds_cpp say instead, where they say less; null: the same.
  const char * humble_complaint = nullptr;
};

void PrintTo(const StartFaultCase & c, std::ostream * os) {*os << c.label;}

std::string path_of(Program program)
{
  return program == Program::kTwirldrive ? twirldrive_path() : gyrowatch_path();
}

class StartFaultTest : public SecurityTest, public ::testing::WithParamInterface<StartFaultCase>
{};

TEST_P(StartFaultTest, StopsWithOneLineNamingTheCause)
{
  const StartFaultCase & c = GetParam();
  ChildProcess::Options options =
    secured_program_options(kFaultDomain, keystore().root(), "/unused");
  options.args = c.args;
  for (const auto & [name, value] : c.env) {
    options.env[name] = value;
  }
  ChildProcess program(path_of(c.program), options);
  const auto status = program.wait_exit(kWait);
  ASSERT_TRUE(status.has_value()) << "still running:\n" << program.output();
  program.wait_for_end_of_output(kWait);
  EXPECT_TRUE(exited_with(*status, 1)) << describe_status(*status) << "\n" << program.output();

  std::vector<std::string> stops;
  for (const auto & line : program.lines()) {
    if (line.text.find(kStopLine) != std::string::npos) {
      stops.push_back(line.text);
    }
  }
  ASSERT_EQ(stops.size(), 1u) << program.output();
  const char * expected =
    E2E_BUNDLED_RCLCPP || c.humble_complaint == nullptr ? c.complaint : c.humble_complaint;
  const std::string complaint = replace_all(expected, "<ks>", keystore().root());
  EXPECT_NE(stops[0].find(complaint), std::string::npos) << program.output();
  EXPECT_TRUE(twirl_values(program).empty()) << program.output();
}

// Humble's stop line when the middleware refuses the participant, whatever the reason: the
// reason goes to an ERROR record of rmw_cyclonedds_cpp before it.
constexpr const char * kHumbleNodeRefused =
  "failed to initialize rcl node: rcl node's rmw handle is invalid";

INSTANTIATE_TEST_SUITE_P(
  Security, StartFaultTest,
  ::testing::Values(
    StartFaultCase{"EnforceMissingEnclave", Program::kTwirldrive,
      {"--ros-args", "--enclave", "/ghost"}, {},
      "failed to initialize rcl: SECURITY ERROR: directory '<ks>/enclaves/ghost' does not "
      "exist."},
    StartFaultCase{"EnforceRelativeEnclave", Program::kTwirldrive,
      {"--ros-args", "--enclave", "twirldrive"}, {},
      "failed to initialize rcl: Enclave name is not valid: 'context name must be absolute, it "
      "must lead with a '/''"},
    // Humble drops the name's first letter and looks for that enclave.
    StartFaultCase{"EnforceRelativeOverride", Program::kTwirldrive, {},
      {{"ROS_SECURITY_ENCLAVE_OVERRIDE", "twirldrive"}},
      "ROS_SECURITY_ENCLAVE_OVERRIDE is 'twirldrive': Enclave name is not valid",
      "failed to initialize rcl: SECURITY ERROR: directory '<ks>/enclaves/wirldrive' does not "
      "exist."},
    StartFaultCase{"EnforceWithoutKeystore", Program::kTwirldrive,
      {"--ros-args", "--enclave", "/twirldrive"}, {{"ROS_SECURITY_KEYSTORE", std::nullopt}},
      "ROS_SECURITY_KEYSTORE is not set", "failed to initialize rcl: error not set"},
    StartFaultCase{"EnforceMissingFile", Program::kTwirldrive,
      {"--ros-args", "--enclave", "/incomplete"}, {},
      "could not find all security files in '<ks>/enclaves/incomplete': missing "
      "permissions.p7s", kHumbleNodeRefused},
    // The middleware's refusals hold under Permissive too, as in Humble.
    StartFaultCase{"ExpiredCertificate", Program::kTwirldrive,
      {"--ros-args", "--enclave", "/expired"}, {{"ROS_SECURITY_STRATEGY", std::nullopt}},
      "certificate has expired", kHumbleNodeRefused},
    StartFaultCase{"CertificateOfAnotherCa", Program::kTwirldrive,
      {"--ros-args", "--enclave", "/foreign"}, {{"ROS_SECURITY_STRATEGY", std::nullopt}},
      "Certificate not valid: error: unable to get local", kHumbleNodeRefused},
    StartFaultCase{"PermissionsSignedByTheEnclave", Program::kTwirldrive,
      {"--ros-args", "--enclave", "/forged"}, {},
      "Failed to parse PKCS7 SMIME document", kHumbleNodeRefused},
    StartFaultCase{"TopicNotGranted", Program::kTwirldrive,
      {"--ros-args", "--enclave", "/no_cmd_vel"}, {},
      "failed to create topic 'rt/cmd_vel' (Not Allowed By Security)",
      "could not create publisher: failed to create topic [rt/cmd_vel] for unknown reasons"},
    StartFaultCase{"AnotherProgramsEnclave", Program::kGyrowatch,
      {"--ros-args", "--enclave", "/twirldrive"}, {}, "(Not Allowed By Security)",
      "failed to create topic [rr/gyrowatch/get_parametersReply] for unknown reasons"}),
  case_label<StartFaultCase>);

// ---- Permissive: unsecured, as in Humble, but said out loud --------------------------------

struct ExpectedRecord
{
  const char * severity;
  const char * logger;
  const char * fragment;  // "<ks>" is the keystore
  // Humble's rcl runs unsecured silently: the warnings that say so are the bundled library's.
  bool bundled_only = true;
};

struct PermissiveCase
{
  const char * label;
  std::vector<std::string> args;
  std::map<std::string, std::optional<std::string>> env;  // over Permissive with the keystore
  std::vector<ExpectedRecord> records;
};

void PrintTo(const PermissiveCase & c, std::ostream * os) {*os << c.label;}

class PermissiveTest : public SecurityTest, public ::testing::WithParamInterface<PermissiveCase>
{};

TEST_P(PermissiveTest, RunsUnsecuredAndWarns)
{
  const PermissiveCase & c = GetParam();
  LoopbackPeer plain(kFaultDomain);
  RawReader reader(plain, kCmdVelTopic, twist_type());
  ChildProcess::Options options =
    secured_program_options(kFaultDomain, keystore().root(), "/unused");
  // Humble's default: the strategy unset.
  options.env["ROS_SECURITY_STRATEGY"] = std::nullopt;
  options.args = c.args;
  for (const auto & [name, value] : c.env) {
    options.env[name] = value;
  }
  ChildProcess twirl(twirldrive_path(), options);

  // What it publishes reaches a peer without any security: it runs unsecured. (Other cases on
  // this domain may publish too: only a value this one logged counts.)
  bool heard = false;
  const auto deadline = Clock::now() + kWait;
  while (!heard && Clock::now() < deadline && twirl.running()) {
    std::this_thread::sleep_for(milliseconds(100));
    const auto logged = twirl_values(twirl);
    for (const auto & sample : reader.samples()) {
      heard = heard || in(logged, fixed3(angular_z_of(sample.payload)));
    }
  }
  ASSERT_TRUE(heard) << twirl.output();

  for (const auto & expected : c.records) {
    if (expected.bundled_only && !E2E_BUNDLED_RCLCPP) {
      continue;
    }
    const std::string fragment = replace_all(expected.fragment, "<ks>", keystore().root());
    bool found = false;
    for (const auto & record : records(twirl)) {
      found = found || (record.severity == expected.severity &&
        record.logger == expected.logger && record.message.find(fragment) != std::string::npos);
    }
    EXPECT_TRUE(found) << expected.severity << " " << expected.logger << ": " << fragment <<
      "\n" << twirl.output();
  }
}

INSTANTIATE_TEST_SUITE_P(
  Security, PermissiveTest,
  ::testing::Values(
    PermissiveCase{"MissingEnclave", {"--ros-args", "--enclave", "/ghost"}, {},
      {{"WARN", "rcl", "SECURITY WARNING: directory '<ks>/enclaves/ghost' does not exist. "
        "ROS_SECURITY_STRATEGY is not 'Enforce', so this process runs unsecured"}}},
    PermissiveCase{"MissingFile", {"--ros-args", "--enclave", "/incomplete"}, {},
      {{"INFO", "rcl", "Found security directory: <ks>/enclaves/incomplete", false},
        {"INFO", "rmw_cyclonedds_cpp", "could not find all security files", false},
        {"WARN", "rmw_cyclonedds_cpp", "missing permissions.p7s; ROS_SECURITY_STRATEGY is not "
          "'Enforce', so this process runs unsecured"}}},
    PermissiveCase{"WithoutKeystore", {"--ros-args", "--enclave", "/twirldrive"},
      {{"ROS_SECURITY_KEYSTORE", std::nullopt}},
      {{"WARN", "rcl", "ROS_SECURITY_KEYSTORE is not set; this process runs unsecured"}}},
    PermissiveCase{"EnableNotExactlyTrue", {"--ros-args", "--enclave", "/twirldrive"},
      {{"ROS_SECURITY_ENABLE", "True"}},
      {{"WARN", "rcl", "ROS_SECURITY_ENABLE is 'True', which rcl ignores: only 'true' enables "
        "security; this process runs unsecured"}}},
    PermissiveCase{"StrategyNotExactlyEnforce", {"--ros-args", "--enclave", "/ghost"},
      {{"ROS_SECURITY_STRATEGY", "enforce"}},
      {{"WARN", "rcl", "ROS_SECURITY_STRATEGY is 'enforce', which rcl reads as Permissive: only "
        "'Enforce'"},
        {"WARN", "rcl", "directory '<ks>/enclaves/ghost' does not exist."}}}),
  case_label<PermissiveCase>);

// ---- What a peer's permissions let it do ---------------------------------------------------

TEST_F(SecurityTest, PeerCanUseOnlyWhatItsPermissionsGrant)
{
  SecurePeer imu_reader(kFaultDomain, keystore().enclave_dir("/imu_reader"));
  EXPECT_GT(imu_reader.reader(kImuTopic, imu_type()), 0) << "the granted topic";
  EXPECT_EQ(imu_reader.reader(kCmdVelTopic, twist_type()), DDS_RETCODE_NOT_ALLOWED_BY_SECURITY);
  // Granted to subscribe only: writing is refused.
  EXPECT_EQ(imu_reader.writer(kImuTopic, imu_type()), DDS_RETCODE_NOT_ALLOWED_BY_SECURITY);
}

// ---- The chain of trust --------------------------------------------------------------------

// The refusal of "PermissionsSignedByTheEnclave" above is the separate permissions CA's doing:
// with one CA, the same forgery starts, as Cyclone DDS 0.10 accepts it.
TEST_F(SecurityTest, OnlyASingleCaKeystoreAcceptsPermissionsAnEnclaveSignedItself)
{
  TestKeystore single({"--single-ca"});
  single.add_enclave("/forged", {"--node", "twirldrive"});
  single.grant_itself("/forged", "rt/cmd_vel");
  namespace fs = std::filesystem;
  EXPECT_TRUE(
    fs::equivalent(
      single.root() + "/public/identity_ca.cert.pem",
      single.root() + "/public/permissions_ca.cert.pem"));

  ChildProcess twirl(twirldrive_path(),
    secured_program_options(kFaultDomain, single.root(), "/forged"));
  EXPECT_TRUE(twirl.wait_for_text("Published cmd_vel angular z = ", kWait)) << twirl.output();
}

TEST(KeystoreToolTest, SingleCaLayoutComesWithAWarning)
{
  const std::string dir = std::filesystem::temp_directory_path() /
    ("base_exercise_single_ca_" + std::to_string(getpid()));
  const Finished run = run_to_end(keystore_tool_path(), {"create-keystore", dir, "--single-ca"});
  std::filesystem::remove_all(dir);
  EXPECT_TRUE(exited_with(run.status, 0)) << run.output;
  EXPECT_NE(run.output.find("warning: --single-ca"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("CVE-2023-24011"), std::string::npos) << run.output;
}

// ---- A secured run -------------------------------------------------------------------------

bool logged_found_directory(const ChildProcess & program, const std::string & directory)
{
  for (const auto & record : records(program)) {
    if (record.severity == "INFO" && record.logger == "rcl" &&
      record.message == "Found security directory: " + directory)
    {
      return true;
    }
  }
  return false;
}

// Only commanded turns take the simulated base past its gyro noise (0.005 rad/s).
bool is_commanded_turn(const std::string & line)
{
  const auto record = parse_record(line);
  const std::string prefix = "IMU angular velocity z = ";
  if (!record || record->message.rfind(prefix, 0) != 0) {
    return false;
  }
  const double z = std::atof(record->message.c_str() + prefix.size());
  return std::fabs(z) >= 0.05 && std::fabs(z) < 100.0;
}

TEST_F(SecurityTest, SecuredProgramsTalkToEachOtherAndToNoUnsecuredPeer)
{
  const TestKeystore & ks = keystore();
  // There before any program, so that it would hear anything sent in clear.
  LoopbackPeer plain(kSecuredDomain);
  RawReader plain_commands(plain, kCmdVelTopic, twist_type());
  Writer plain_imu(plain, kImuTopic, imu_type());

  ChildProcess twirl(twirldrive_path(),
    secured_program_options(kSecuredDomain, ks.root(), "/twirldrive"));
  // The override wins over --enclave.
  ChildProcess::Options gyro_options =
    secured_program_options(kSecuredDomain, ks.root(), "/ghost");
  gyro_options.env["ROS_SECURITY_ENCLAVE_OVERRIDE"] = "/gyrowatch";
  ChildProcess gyro(gyrowatch_path(), gyro_options);
#ifdef SIMBASE_PATH
  ChildProcess sim(SIMBASE_PATH, secured_program_options(kSecuredDomain, ks.root(), "/simbase"));
  // twirldrive -> simbase -> gyrowatch, every hop secured.
  const auto turn = gyro.wait_for_line(is_commanded_turn, kWait);
  ASSERT_TRUE(turn.has_value()) << gyro.output() << "\n" << sim.output() << "\n" <<
    twirl.output();
#endif
  ASSERT_TRUE(twirl.wait_for_text("Published cmd_vel angular z = ", kWait)) << twirl.output();
  EXPECT_TRUE(logged_found_directory(twirl, ks.enclave_dir("/twirldrive"))) << twirl.output();
  EXPECT_TRUE(logged_found_directory(gyro, ks.enclave_dir("/gyrowatch"))) << gyro.output();

  // The unsecured peer's sample is written, then two more seconds of the base's 50 Hz go by.
  const Imu unsecured = imu_with_angular_z(kUnsecuredProbe);
  for (int i = 0; i < 5; ++i) {
    plain_imu.write(&unsecured);
  }
#ifdef SIMBASE_PATH
  size_t seen = gyro.line_count();
  for (int i = 0; i < 100; ++i) {
    const auto next = gyro.wait_for_text("IMU angular velocity z = ", kWait, seen);
    ASSERT_TRUE(next.has_value()) << gyro.output();
    seen = *next + 1;
  }
#else
  // Without the simulated base there is no secured /imu to wait on: twirldrive's records pace it.
  ASSERT_TRUE(twirl.wait_for_text("Published cmd_vel angular z = ", kWait, twirl.line_count()));
  ASSERT_TRUE(twirl.wait_for_text("Published cmd_vel angular z = ", kWait, twirl.line_count()));
#endif
  EXPECT_FALSE(in(gyro_values(gyro), fixed3(kUnsecuredProbe))) << gyro.output();
  EXPECT_EQ(plain_imu.matched_readers(), 0u);
  EXPECT_TRUE(plain_commands.samples().empty());
  EXPECT_EQ(plain_commands.total_matched(), 0u);
}

// ---- On the wire ---------------------------------------------------------------------------

// The ports of a Cyclone domain: 7400 + 250 * id and the 250 after, so that other tests'
// traffic on loopback stays out of the capture.
// Keeps, of a capture in pcap format (dumpcap -P) of lo, the RTPS datagrams whose header names
// one of `senders` (12-byte GUID prefixes), in a file of the same format. The capture takes all
// of lo, since a participant's unicast ports need not be among its domain's well-known ones;
// this leaves out the other tests' traffic. False when the file is not such a capture.
bool keep_rtps_of(
  const std::string & capture, const std::string & kept, const std::vector<std::string> & senders)
{
  const std::string bytes = read_file(capture);
  constexpr size_t kFileHeader = 24;
  constexpr size_t kRecordHeader = 16;
  if (bytes.size() < kFileHeader) {
    return false;
  }
  uint32_t link_type = 0;
  std::memcpy(&link_type, bytes.data() + 20, 4);
  // Ethernet (how dumpcap records lo), Linux cooked capture v1 and v2.
  const size_t link_header = link_type == 1 ? 14 : link_type == 113 ? 16 : link_type ==
    276 ? 20 : 0;
  if (link_header == 0) {
    return false;
  }
  std::string out = bytes.substr(0, kFileHeader);
  for (size_t at = kFileHeader; at + kRecordHeader <= bytes.size(); ) {
    uint32_t length = 0;
    std::memcpy(&length, bytes.data() + at + 8, 4);
    const size_t end = at + kRecordHeader + length;
    if (end > bytes.size()) {
      break;
    }
    const std::string packet = bytes.substr(at + kRecordHeader, length);
    const size_t ip = link_header;
    if (packet.size() > ip + 20 && (static_cast<uint8_t>(packet[ip]) >> 4) == 4 &&
      static_cast<uint8_t>(packet[ip + 9]) == 17)
    {
      const size_t udp = ip + 4 * (static_cast<uint8_t>(packet[ip]) & 0x0f);
      const size_t rtps = udp + 8;
      if (packet.size() >= rtps + 20 && packet.compare(rtps, 4, "RTPS") == 0) {
        const std::string sender = packet.substr(rtps + 8, 12);
        if (std::find(senders.begin(), senders.end(), sender) != senders.end()) {
          out.append(bytes, at, end - at);
        }
      }
    }
    at = end;
  }
  std::ofstream(kept, std::ios::binary) << out;
  return true;
}

// dumpcap says "Capturing on" before its filter is in place, so the first packets after it may
// be missed, and it writes packets to the file about every half second. Probes sent to a port
// of the domain that no participant uses, until one shows in the file, make the start sure.
bool wait_until_capturing(const std::string & capture, int domain_id, milliseconds timeout)
{
  constexpr uintmax_t kPcapHeaderSize = 24;
  const int probe_socket = socket(AF_INET, SOCK_DGRAM, 0);
  if (probe_socket < 0) {
    return false;
  }
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(7400 + 250 * domain_id + 249));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const char probe[] = "capture probe";
  const auto deadline = Clock::now() + timeout;
  bool live = false;
  while (!live && Clock::now() < deadline) {
    sendto(
      probe_socket, probe, sizeof(probe), 0, reinterpret_cast<const sockaddr *>(&to), sizeof(to));
    std::this_thread::sleep_for(milliseconds(100));
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(capture, error);
    live = !error && size > kPcapHeaderSize;
  }
  close(probe_socket);
  return live;
}

// The capture's frame numbers that match a tshark display filter.
std::vector<std::string> frames_matching(
  const std::string & tshark, const std::string & capture, const std::string & filter)
{
  const Finished run = run_to_end(
    tshark,
    {"-n", "-r", capture, "-Y", filter, "-T", "fields", "-e", "frame.number"});
  std::vector<std::string> frames;
  std::stringstream lines(run.output);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
      frames.push_back(line);
    }
  }
  return frames;
}

TEST_F(SecurityTest, SecuredSubscriberGetsCommandsThatTheWireShowsNoneOf)
{
  const auto dumpcap = find_on_path("dumpcap");
  const auto tshark = find_on_path("tshark");
  if (!dumpcap || !tshark) {
    GTEST_SKIP() << "tshark (and its dumpcap) not installed: apt-get install tshark, or run "
      "tools/install-deps.sh";
  }
  const TestKeystore & ks = keystore();
  const std::string capture = ks.root() + "/../capture.pcap";
  ChildProcess::Options capture_options;
  capture_options.args = {"-q", "-P", "-i", "lo", "-f", "udp", "-w", capture};
  ChildProcess capturer(*dumpcap, capture_options);
  ASSERT_TRUE(capturer.wait_for_text("Capturing on", kWait)) << capturer.output();
  ASSERT_TRUE(wait_until_capturing(capture, kCaptureDomain, kWait)) << capturer.output();

  // twirldrive -> a secured subscriber on Cyclone's C API: what arrives is what it logged.
  std::vector<double> received;
  std::vector<std::string> senders;
  {
    SecurePeer observer(kCaptureDomain, ks.enclave_dir("/observer"));
    const dds_entity_t commands = observer.reader(kCmdVelTopic, twist_type());
    ASSERT_GT(commands, 0) << dds_strretcode(commands);
    ChildProcess twirl(twirldrive_path(),
      secured_program_options(kCaptureDomain, ks.root(), "/twirldrive"));
    const auto deadline = Clock::now() + kWait;
    while (received.size() < 3 && Clock::now() < deadline && twirl.running()) {
      for (const double rate : take_twist_rates(commands)) {
        received.push_back(rate);
      }
      std::this_thread::sleep_for(milliseconds(50));
    }
    ASSERT_GE(received.size(), 3u) << twirl.output();
    ASSERT_TRUE(wait_for_record(twirl, twirl_record(received.back()), kWait)) << twirl.output();
    for (const double rate : received) {
      EXPECT_TRUE(in(twirl_values(twirl), fixed3(rate))) << rate << "\n" << twirl.output();
    }
    senders = observer.guid_prefixes();
    ASSERT_GE(senders.size(), 2u) << "the observer did not see twirldrive's participant";
  }
  capturer.send_signal(SIGINT);
  const auto status = capturer.wait_exit(kWait);
  ASSERT_TRUE(status.has_value()) << capturer.output();
  const std::string ours = ks.root() + "/../ours.pcap";
  ASSERT_TRUE(keep_rtps_of(capture, ours, senders)) << "not a pcap capture of lo";

  // Each command's bytes (the double, as CDR carries it) appear nowhere on the wire.
  const std::string bytes = read_file(ours);
  ASSERT_FALSE(bytes.empty()) << capturer.output();
  for (const double rate : received) {
    std::string pattern(sizeof(rate), '\0');
    std::memcpy(pattern.data(), &rate, sizeof(rate));
    EXPECT_EQ(bytes.find(pattern), std::string::npos) << "angular.z " << rate << " in clear";
  }

  // Names travel in clear only in the authentication handshake (the permissions document, on
  // the stateless message writer): finding them there shows the search would find them.
  const std::string handshake = "rtps.sm.wrEntityId == 0x000201c3";
  EXPECT_FALSE(
    frames_matching(
      *tshark, ours,
      "frame contains \"rt/cmd_vel\" && " + handshake).empty()) << "no handshake captured";
  const std::string names = "frame contains \"cmd_vel\" || frame contains \"geometry_msgs\" || "
    "frame contains \"Twist\" || frame contains \"rosout\" || frame contains \"parameter_events\"";
  const auto in_clear = frames_matching(
    *tshark, ours, "(" + names + ") && !(" + handshake + ")");
  EXPECT_TRUE(in_clear.empty()) << in_clear.size() << " frames carry a name in clear, the first "
    "is frame " << (in_clear.empty() ? "" : in_clear.front());
}

}  // namespace
}  // namespace e2e
