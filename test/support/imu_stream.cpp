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

#include "imu_stream.hpp"

#include <regex>
#include <stdexcept>
#include <string>
#include <thread>

#include "programs.hpp"
#include "wire_samples.hpp"

namespace e2e
{

namespace
{

constexpr char kGyroPrefix[] = "INFO gyrowatch: IMU angular velocity z = ";
constexpr char kWholeSuffix[] = ".000 rad/s";

}  // namespace

ImuStream::ImuStream(LoopbackPeer & peer, bool keep_all, int32_t depth)
{
  topic_ = peer.topic(kImuTopic, imu_type());
  dds_qos_t * qos = dds_create_qos();
  dds_qset_reliability(qos, DDS_RELIABILITY_RELIABLE, DDS_SECS(30));
  dds_qset_durability(qos, DDS_DURABILITY_VOLATILE);
  if (keep_all) {
    dds_qset_history(qos, DDS_HISTORY_KEEP_ALL, 0);
  } else {
    dds_qset_history(qos, DDS_HISTORY_KEEP_LAST, depth);
  }
  // ROS 2 topics carry classic CDR only.
  dds_data_representation_id_t xcdr1 = DDS_DATA_REPRESENTATION_XCDR1;
  dds_qset_data_representation(qos, 1, &xcdr1);
  writer_ = dds_create_writer(peer.participant(), topic_, qos, nullptr);
  dds_delete_qos(qos);
  if (writer_ < 0) {
    throw std::runtime_error(std::string("dds_create_writer: ") + dds_strretcode(writer_));
  }
}

ImuStream::~ImuStream()
{
  dds_delete(writer_);
}

bool ImuStream::wait_matched(milliseconds timeout)
{
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    dds_publication_matched_status_t status;
    if (dds_get_publication_matched_status(writer_, &status) == DDS_RETCODE_OK &&
      status.current_count > 0)
    {
      return true;
    }
    std::this_thread::sleep_for(milliseconds(10));
  }
  return false;
}

void ImuStream::send(uint64_t sequence)
{
  const Imu imu = imu_with_angular_z(static_cast<double>(sequence));
  const dds_return_t result = dds_write(writer_, &imu);
  if (result != DDS_RETCODE_OK) {
    throw std::runtime_error(
            "dds_write of message " + std::to_string(sequence) + ": " + dds_strretcode(result));
  }
}

bool ImuStream::wait_for_acks(milliseconds timeout)
{
  return dds_wait_for_acks(writer_, DDS_MSECS(timeout.count())) == DDS_RETCODE_OK;
}

std::optional<uint64_t> sequence_of_record(const std::string & line)
{
  const size_t prefix = sizeof(kGyroPrefix) - 1;
  const size_t suffix = sizeof(kWholeSuffix) - 1;
  if (line.size() <= prefix + suffix || line.compare(0, prefix, kGyroPrefix) != 0 ||
    line.compare(line.size() - suffix, suffix, kWholeSuffix) != 0)
  {
    return std::nullopt;
  }
  uint64_t value = 0;
  for (size_t i = prefix; i < line.size() - suffix; ++i) {
    const char c = line[i];
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return value;
}

bool is_signal_line(const std::string & line)
{
  static const std::regex shape(R"(INFO rclcpp: signal_handler\(signum=[0-9]+\))");
  return std::regex_match(line, shape);
}

bool is_humble_rosout_shutdown_note(const std::string & line)
{
  return line.rfind("Failed to publish log message to rosout: publisher's context is invalid", 0) ==
         0;
}

bool is_complete_known_line(const std::string & line)
{
  static const std::regex gyro(
    R"(INFO gyrowatch: IMU angular velocity z = -?([0-9]+\.[0-9]{3}|nan|inf) rad/s)");
  static const std::regex twirl(
    R"(INFO twirldrive: Published cmd_vel angular z = -?[01]\.[0-9]{3} rad/s)");
  // Cyclone DDS's own notes at start-up ("<time> [<domain>]  <program>: selected interface ...").
  static const std::regex middleware(R"([0-9]+\.[0-9]{6} \[[0-9]*\] +[a-z]+: .+)");
  return std::regex_match(line, gyro) || std::regex_match(line, twirl) || is_signal_line(line) ||
         std::regex_match(line, middleware);
}

}  // namespace e2e
