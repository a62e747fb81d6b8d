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

#ifndef SUPPORT__PROGRAMS_HPP_
#define SUPPORT__PROGRAMS_HPP_

#include <optional>
#include <string>
#include <vector>

#include "child_process.hpp"

namespace e2e
{

// Paths of the programs under test, handed in by the build.
std::string twirldrive_path();
std::string gyrowatch_path();

// Environment and arguments for one of the programs on `domain_id`, held to loopback by the
// programs' own ROS_LOCALHOST_ONLY handling. Records come out as "<SEVERITY> <logger>: <message>"
// unless `plain_records` is false, in which case the default rcutils format stays.
ChildProcess::Options program_options(
  int domain_id, const std::vector<std::string> & args = {}, bool plain_records = true);

// One log record in the "<SEVERITY> <logger>: <message>" form.
struct Record
{
  std::string severity;
  std::string logger;
  std::string message;
};

std::optional<Record> parse_record(const std::string & line);
std::vector<Record> records(const ChildProcess & process);

// The value as the programs print it, "%.3f", computed by this process's C library.
std::string fixed3(double value);

// The text of the record each program writes per message.
std::string twirl_record(double angular_z);
std::string gyro_record(double angular_z);

// Values out of the programs' records, in the order they were written.
std::vector<std::string> twirl_values(const ChildProcess & process);
std::vector<std::string> gyro_values(const ChildProcess & process);

// Waits for a record whose message is exactly `message`; returns its line index.
std::optional<size_t> wait_for_record(
  ChildProcess & process, const std::string & message, milliseconds timeout, size_t from = 0);

}  // namespace e2e

#endif  // SUPPORT__PROGRAMS_HPP_
