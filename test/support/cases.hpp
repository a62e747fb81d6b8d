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

// Parameter tables that the tests of both programs share.

#ifndef SUPPORT__CASES_HPP_
#define SUPPORT__CASES_HPP_

#include <dds/dds.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "domain_ids.hpp"

namespace e2e
{

/// A command line that renames the program, and where its messages must and must not appear.
struct NamingCase
{
  const char * label;
  DomainId domain;
  std::vector<std::string> args;
  const char * topic;         // where the messages must appear
  const char * stray_topic;   // where they must not, if there is such a place to check
  const char * logger;
};

/// A command line that silences the records.
struct LogLevelCase
{
  const char * label;
  DomainId domain;
  std::vector<std::string> args;
};

// Name the cases in test output instead of dumping their bytes.
inline void PrintTo(const NamingCase & c, std::ostream * os) {*os << c.label;}
inline void PrintTo(const LogLevelCase & c, std::ostream * os) {*os << c.label;}

/// What QoS(10) puts on the wire: reliable, volatile, keep-last 10.
inline void expect_default_ros_qos(const dds_qos_t * qos)
{
  dds_reliability_kind_t reliability;
  dds_duration_t max_blocking;
  ASSERT_TRUE(dds_qget_reliability(qos, &reliability, &max_blocking));
  EXPECT_EQ(reliability, DDS_RELIABILITY_RELIABLE);
  dds_durability_kind_t durability;
  ASSERT_TRUE(dds_qget_durability(qos, &durability));
  EXPECT_EQ(durability, DDS_DURABILITY_VOLATILE);
  dds_history_kind_t history;
  int32_t depth;
  ASSERT_TRUE(dds_qget_history(qos, &history, &depth));
  EXPECT_EQ(history, DDS_HISTORY_KEEP_LAST);
  EXPECT_EQ(depth, 10);
}

/// Test names from the cases' labels.
template<typename CaseT>
std::string case_label(const ::testing::TestParamInfo<CaseT> & info)
{
  return info.param.label;
}

}  // namespace e2e

#endif  // SUPPORT__CASES_HPP_
