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

// The security settings as Humble's rcl reads them, over the whole range of environments a
// robot's shell may hold: which enclave directory secures the participant, what is only warned
// about, what stops the process, and the properties that hand the directory's files to Cyclone.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "dds/participant.hpp"
#include "dds/security_properties.hpp"
#include "rcutils/logging.h"
#include "rclcpp/exceptions/exceptions.hpp"
#include "context/security_settings.hpp"

namespace
{

namespace fs = std::filesystem;
using rclcpp::detail::SecurityEnvironment;

// Checks how the ROS security variables and an enclave name become a directory, an enforce flag,
// notes or an error, then which DDS properties name that directory's files, and lastly that
// secured and unsecured participants are not mixed in one domain. Each suite works on a temporary
// keystore made before its first test and removed after its last. The table of environments is
// built before that directory exists, so it writes "<ks>" for the path, and the test body puts the
// real one in, both in the input and in the expected texts. The later tests add files to the
// keystore, each in an enclave of its own.
std::string replace_all(std::string text, const std::string & from, const std::string & to)
{
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// A keystore's directories only: finding the enclave needs nothing more.
class SecuritySettingsTest : public ::testing::Test
{
protected:
  // Runs once for each suite that uses this fixture, the parameterised one included, so each suite
  // gets a fresh directory and root_ is set anew.
  static void SetUpTestSuite()
  {
    // An array and not a pointer to a literal, because mkdtemp writes the name it picks over the
    // X's.
    char pattern[] = "/tmp/rclcpp_lite_security_XXXXXX";
    root_ = new std::string(mkdtemp(pattern));
    // Makes the missing parents too, so keystore/enclaves exists as well, which is the directory
    // of the root enclave "/".
    fs::create_directories(*root_ + "/keystore/enclaves/talker");
    fs::create_directories(*root_ + "/keystore/enclaves/robot/base");
  }
  static void TearDownTestSuite()
  {
    fs::remove_all(*root_);
    delete root_;
  }
  // Usable only between SetUpTestSuite and TearDownTestSuite, and therefore not in the parameter
  // table.
  static std::string keystore() {return *root_ + "/keystore";}

private:
  static std::string * root_;
};

std::string * SecuritySettingsTest::root_ = nullptr;

// One environment and what must come of it. When error is set, the test returns after checking it,
// and root_path, enforce and notes are not looked at.
struct SettingsCase
{
  const char * label;
  // In the rows' order: enable, strategy, keystore, enclave override.
  SecurityEnvironment environment;  // "<ks>" in the keystore is the test's keystore
  const char * enclave;
  const char * root_path;            // "" for an unsecured participant
  // False whenever the participant stays unsecured, even if the strategy says "Enforce", as in the
  // DisabledOutright row.
  bool enforce;
  // Each expected note: its severity and a part of its text.
  std::vector<std::pair<int, const char *>> notes;
  const char * error;                // the RCLError's text when one is thrown, else nullptr
};

// GoogleTest finds this by the argument's type and uses it to show a failing case; otherwise it
// would dump the struct's bytes.
void PrintTo(const SettingsCase & c, std::ostream * os) {*os << c.label;}

// Adds the parameter to the plain fixture, which stays usable with TEST_F for the tests further
// down.
class SecuritySettingsCaseTest : public SecuritySettingsTest,
  public ::testing::WithParamInterface<SettingsCase>
{};

constexpr int kInfo = RCUTILS_LOG_SEVERITY_INFO;
constexpr int kWarn = RCUTILS_LOG_SEVERITY_WARN;

TEST_P(SecuritySettingsCaseTest, FindsTheEnclaveAsRclDoes)
{
  const SettingsCase & c = GetParam();
  // A copy, as the parameter is const and the keystore's path has to be put in.
  SecurityEnvironment environment = c.environment;
  // An unset keystore has to stay unset, since rows depend on how that is reported.
  if (environment.keystore) {
    environment.keystore = replace_all(*environment.keystore, "<ks>", keystore());
  }
  // A row with an error passes only if an RCLError is thrown; FAIL records the failure and leaves
  // the test, and an exception of another type escapes and fails it as well.
  if (c.error != nullptr) {
    try {
      rclcpp::detail::security_settings(environment, c.enclave);
      FAIL() << "no error";
    } catch (const rclcpp::exceptions::RCLError & error) {
      const std::string what = error.what();
      // rfind with position 0 can match only at the start, so this asks whether the text begins
      // with the prefix.
      EXPECT_EQ(what.rfind("failed to initialize rcl: ", 0), 0u) << what;
      EXPECT_NE(what.find(replace_all(c.error, "<ks>", keystore())), std::string::npos) << what;
    }
    return;
  }
  const auto settings = rclcpp::detail::security_settings(environment, c.enclave);
  EXPECT_EQ(settings.options.root_path, replace_all(c.root_path, "<ks>", keystore()));
  EXPECT_EQ(settings.options.enforce, c.enforce);
  // Lists all notes that were given, so a wrong count or text shows the whole output and not just
  // one entry.
  std::string all;
  for (const auto & note : settings.notes) {
    all += std::to_string(note.severity) + " " + note.logger + ": " + note.text + "\n";
    EXPECT_EQ(note.logger, "rcl");
  }
  // Fatal, because the loop below indexes settings.notes by the expected count.
  ASSERT_EQ(settings.notes.size(), c.notes.size()) << all;
  // Order counts: StrategyLowercase expects its warning about the strategy before the note that
  // the directory was found.
  for (size_t i = 0; i < c.notes.size(); ++i) {
    EXPECT_EQ(settings.notes[i].severity, c.notes[i].first) << all;
    EXPECT_NE(
      settings.notes[i].text.find(replace_all(c.notes[i].second, "<ks>", keystore())),
      std::string::npos) << all;
  }
}

// An optional without a value: the variable is not in the environment at all.
const std::optional<std::string> kUnset;

// Only the exact spellings "true" and "Enforce" take effect. The same fault, such as a missing
// enclave, gives a warning and an unsecured participant when permissive, and an exception when
// enforced. An override replaces the given enclave: in OverrideWins "/ghost" does not exist, but
// "/talker" leads to <ks>/enclaves/talker. The labels become test names, so they must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
  Environments, SecuritySettingsCaseTest,
  ::testing::Values(
    SettingsCase{"NothingSet", {kUnset, kUnset, kUnset, kUnset}, "/talker", "", false, {},
      nullptr},
    SettingsCase{"DisabledOutright", {"false", "Enforce", "<ks>", kUnset}, "/talker", "", false,
      {}, nullptr},
    SettingsCase{"EnableCapitalised", {"True", "Enforce", "<ks>", kUnset}, "/talker", "", false,
      {{kWarn, "ROS_SECURITY_ENABLE is 'True', which rcl ignores: only 'true'"}}, nullptr},
    SettingsCase{"EnableAsNumber", {"1", kUnset, "<ks>", kUnset}, "/talker", "", false,
      {{kWarn, "ROS_SECURITY_ENABLE is '1'"}}, nullptr},
    SettingsCase{"PermissiveFound", {"true", kUnset, "<ks>", kUnset}, "/talker",
      "<ks>/enclaves/talker", false,
      {{kInfo, "Found security directory: <ks>/enclaves/talker"}}, nullptr},
    SettingsCase{"EnforceFound", {"true", "Enforce", "<ks>", kUnset}, "/talker",
      "<ks>/enclaves/talker", true, {{kInfo, "Found security directory"}}, nullptr},
    SettingsCase{"PermissiveNamed", {"true", "Permissive", "<ks>", kUnset}, "/talker",
      "<ks>/enclaves/talker", false, {{kInfo, "Found security directory"}}, nullptr},
    SettingsCase{"StrategyLowercase", {"true", "enforce", "<ks>", kUnset}, "/talker",
      "<ks>/enclaves/talker", false,
      {{kWarn, "ROS_SECURITY_STRATEGY is 'enforce', which rcl reads as Permissive: only "
        "'Enforce'"}, {kInfo, "Found security directory"}}, nullptr},
    SettingsCase{"NestedEnclave", {"true", "Enforce", "<ks>", kUnset}, "/robot/base",
      "<ks>/enclaves/robot/base", true, {{kInfo, "<ks>/enclaves/robot/base"}}, nullptr},
    SettingsCase{"RootEnclave", {"true", "Enforce", "<ks>", kUnset}, "/", "<ks>/enclaves", true,
      {{kInfo, "Found security directory: <ks>/enclaves"}}, nullptr},
    SettingsCase{"OverrideWins", {"true", "Enforce", "<ks>", "/talker"}, "/ghost",
      "<ks>/enclaves/talker", true, {{kInfo, "<ks>/enclaves/talker"}}, nullptr},
    SettingsCase{"EmptyOverrideIgnored", {"true", "Enforce", "<ks>", ""}, "/talker",
      "<ks>/enclaves/talker", true, {{kInfo, "<ks>/enclaves/talker"}}, nullptr},
    SettingsCase{"PermissiveMissingEnclave", {"true", kUnset, "<ks>", kUnset}, "/ghost", "",
      false, {{kWarn, "directory '<ks>/enclaves/ghost' does not exist. ROS_SECURITY_STRATEGY is "
        "not 'Enforce', so this process runs unsecured"}}, nullptr},
    SettingsCase{"EnforceMissingEnclave", {"true", "Enforce", "<ks>", kUnset}, "/ghost", "",
      false, {}, "SECURITY ERROR: directory '<ks>/enclaves/ghost' does not exist."},
    SettingsCase{"PermissiveWithoutKeystore", {"true", kUnset, kUnset, kUnset}, "/talker", "",
      false, {{kWarn, "ROS_SECURITY_KEYSTORE is not set; this process runs unsecured"}},
      nullptr},
    SettingsCase{"PermissiveEmptyKeystore", {"true", kUnset, "", kUnset}, "/talker", "", false,
      {{kWarn, "ROS_SECURITY_KEYSTORE is not set"}}, nullptr},
    SettingsCase{"EnforceWithoutKeystore", {"true", "Enforce", kUnset, kUnset}, "/talker", "",
      false, {}, "SECURITY ERROR: ROS_SECURITY_ENABLE is 'true' but ROS_SECURITY_KEYSTORE is not "
      "set"},
    SettingsCase{"PermissiveRelativeOverride", {"true", kUnset, "<ks>", "talker"}, "/talker", "",
      false, {{kWarn, "ROS_SECURITY_ENCLAVE_OVERRIDE is 'talker': Enclave name is not valid: "
        "'context name must be absolute"}}, nullptr},
    SettingsCase{"EnforceRelativeOverride", {"true", "Enforce", "<ks>", "talker"}, "/talker", "",
      false, {}, "ROS_SECURITY_ENCLAVE_OVERRIDE is 'talker': Enclave name is not valid"}),
  [](const ::testing::TestParamInfo<SettingsCase> & info) {return std::string(info.param.label);});

// ---- The participant's properties ----------------------------------------------------------

void touch(const std::string & path)
{
  // The temporary stream is closed at the end of the statement, so the file is complete when
  // touch() returns.
  std::ofstream(path) << "x";
}

TEST_F(SecuritySettingsTest, PropertiesNameEveryFileAndTheRevocationListOnlyWhenThere)
{
  const std::string dir = keystore() + "/enclaves/robot/base";
  for (const char * file : {"cert.pem", "key.pem", "governance.p7s", "permissions.p7s"}) {
    touch(dir + "/" + file);
  }
  // The CA certificates are links in every keystore; missing ones are reported.
  touch(keystore() + "/identity_ca.cert.pem");
  // A link's relative target is resolved from the directory holding the link: three levels up from
  // enclaves/robot/base is the keystore, where the certificate was just made.
  fs::create_symlink("../../../identity_ca.cert.pem", dir + "/identity_ca.cert.pem");
  // Two levels up is enclaves, which has no such file. The link itself exists, so it counts as
  // missing only if the check follows links.
  fs::create_symlink("../../no_such.cert.pem", dir + "/permissions_ca.cert.pem");

  auto properties = rclcpp::detail::security_properties(dir);
  // Missing files are listed by name alone, without the directory.
  EXPECT_EQ(properties.missing, std::vector<std::string>{"permissions_ca.cert.pem"});
  // The missing permissions CA still has its property here: being reported does not take it out of
  // the values.
  const std::vector<std::pair<std::string, std::string>> expected = {
    {"dds.sec.auth.identity_ca", "file:" + dir + "/identity_ca.cert.pem"},
    {"dds.sec.auth.identity_certificate", "file:" + dir + "/cert.pem"},
    {"dds.sec.auth.private_key", "file:" + dir + "/key.pem"},
    {"dds.sec.access.permissions_ca", "file:" + dir + "/permissions_ca.cert.pem"},
    {"dds.sec.access.governance", "file:" + dir + "/governance.p7s"},
    {"dds.sec.access.permissions", "file:" + dir + "/permissions.p7s"},
    {"dds.sec.auth.library.path", "dds_security_auth"},
    {"dds.sec.auth.library.init", "init_authentication"},
    {"dds.sec.auth.library.finalize", "finalize_authentication"},
    {"dds.sec.crypto.library.path", "dds_security_crypto"},
    {"dds.sec.crypto.library.init", "init_crypto"},
    {"dds.sec.crypto.library.finalize", "finalize_crypto"},
    {"dds.sec.access.library.path", "dds_security_ac"},
    {"dds.sec.access.library.init", "init_access_control"},
    {"dds.sec.access.library.finalize", "finalize_access_control"},
  };
  // Comparing vectors also fixes the order of the properties.
  EXPECT_EQ(properties.values, expected);

  // No revocation list existed for the first call, and its absence was not reported as missing, so
  // it is optional.
  touch(dir + "/crl.pem");
  properties = rclcpp::detail::security_properties(dir);
  // The 15 properties from before and one more. Fatal, so that back() is not called on an empty
  // vector.
  ASSERT_EQ(properties.values.size(), expected.size() + 1);
  EXPECT_EQ(
    properties.values.back(),
    std::make_pair(std::string("org.eclipse.cyclonedds.sec.auth.crl"), "file:" + dir + "/crl.pem"));
}

// Cyclone DDS 0.10.2 crashes when one domain of a process holds both: refused before it can.
TEST_F(SecuritySettingsTest, SecuredAndUnsecuredParticipantsNeverShareADomain)
{
  const std::string dir = keystore() + "/enclaves/talker";
  // All six files are present, so a missing one cannot be the reason for the refusal below.
  for (const char * file : {"identity_ca.cert.pem", "cert.pem", "key.pem",
      "permissions_ca.cert.pem", "governance.p7s", "permissions.p7s"})
  {
    touch(dir + "/" + file);
  }
  // Has to stay alive while the second participant is attempted, as it is what makes domain 69 an
  // unsecured one.
  rclcpp::detail::Participant unsecured(69, true, "/");
  rclcpp::detail::SecurityOptions security;
  security.root_path = dir;
  try {
    rclcpp::detail::Participant secured(69, true, "/talker", security);
    FAIL() << "a secured participant joined an unsecured one's domain";
  } catch (const rclcpp::exceptions::RCLError & error) {
    // The files hold only "x" and could cause errors of their own; checking the text makes sure
    // the refusal is about mixing the two kinds.
    EXPECT_NE(
      std::string(error.what()).find("secured and unsecured participants"),
      std::string::npos) << error.what();
  }
}

}  // namespace
