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

#ifndef SUPPORT__DOMAIN_IDS_HPP_
#define SUPPORT__DOMAIN_IDS_HPP_

namespace e2e
{

// Every test case talks on a DDS domain of its own, so that cases run side by side under
// `ctest -j` never see each other's programs. One list for all test executables: the values
// follow one another, so no two cases can share an id. Cyclone's port arithmetic and the range
// kept for these tests allow 1..60, a second block 81..90 and a third 96..99; 61..80 belong to
// the client library's own tests.
enum DomainId : int
{
  kFirstDomain = 1,
  kHarnessTwist = kFirstDomain,
  kHarnessImu,
  kHarnessRawPayloads,

  kTwirlPublishes,
  kTwirlWireContract,
  kTwirlDefaultFormat,
  kTwirlScriptedDraws,
  kTwirlSeed,
  kTwirlNamespace,
  kTwirlRemap,
  kTwirlNodeName,
  kTwirlLogLevelWarn,
  kTwirlLogLevelLogger,
  kTwirlLateSubscriber,

  kGyroValues,
  kGyroWireContract,
  kGyroNamespace,
  kGyroRemap,
  kGyroLogLevelWarn,
  kGyroLogLevelLogger,
  kGyroBestEffort,
  kGyroLateJoiner,
  kGyroPeerJoinsLater,

  kHostileRecords,
  kHostileReports,

  kSignalTwirlIntTraffic,
  kSignalTwirlTermTraffic,
  kSignalTwirlIntIdle,
  kSignalTwirlTermIdle,
  kSignalTwirlIntIgnored,
  kSignalGyroIntTraffic,
  kSignalGyroTermTraffic,
  kSignalGyroIntIdle,
  kSignalGyroTermIdle,
  kSignalGyroIntIgnored,

  kBadUnknownArgument,
  kBadTrailingRemap,
  kBadLogLevel,
  kBadDomainId,
  kBadTopicName,
  kBadNodeName,

  kGraphBothPrograms,
  kGraphNamespace,
  kGraphNodeName,
  kGraphNamespaceAndNodeName,
  kGraphSigint,
  kRosoutRecord,
  kRosoutRecordNamespace,
  kRosoutRecordNodeName,
  kRosoutLateJoiner,
  kRosoutDisabled,
  kRosoutLogLevelWarn,

  kInspectGraph,
  kInspectNamespace,
  kInspectEcho,
  kInspectPeerTypes,
  kInspectBadInvocations,

  kSecurityFaults,
  kSecuritySecured,
  kSecurityCapture,

  kDomainEnd,

  kSecondBlock = 81,
  kParamGetParameters = kSecondBlock,
  kParamGetParameterTypes,
  kParamSetParameters,
  kParamSetParametersAtomically,
  kParamDescribeParameters,
  kParamListParameters,
  kParamWithoutClientId,
  kParamServiceDiscovery,
  kParamEvents,
  kParamRequestHeaders,

  kSecondBlockEnd,

  kThirdBlock = 96,
  kSimFollowsTwirl = kThirdBlock,
  kSimBadStart,
  kSimSetAtRunTime,
  kSimImuContents,

  kThirdBlockEnd
};

static_assert(kDomainEnd - 1 <= 60, "the tests are given DDS domains 1..60 only");
static_assert(kSecondBlockEnd - 1 <= 90, "the second block of DDS domains is 81..90 only");
static_assert(kThirdBlockEnd - 1 <= 99, "the third block of DDS domains is 96..99 only");

}  // namespace e2e

#endif  // SUPPORT__DOMAIN_IDS_HPP_
