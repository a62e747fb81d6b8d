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

// How each message type crosses to and from its DDS wire type. Writes build the DDS sample on
// the stack, pointing into the message's own strings; takes borrow Cyclone's sample (a loan)
// and copy out of it.

#include <dds/dds.h>

#include <cstdint>

#include "builtin_interfaces.h"  // NOLINT(build/include_subdir): made by idlc
#include "geometry_msgs.h"  // NOLINT(build/include_subdir): made by idlc
#include "sensor_msgs.h"  // NOLINT(build/include_subdir): made by idlc
#include "std_msgs.h"  // NOLINT(build/include_subdir): made by idlc

#include "geometry_msgs/msg/twist.hpp"
#include "rclcpp/detail/type_support.hpp"
#include "sensor_msgs/msg/imu.hpp"

namespace rclcpp
{
namespace detail
{

namespace
{

geometry_msgs_msg_dds__Vector3_ to_dds(const geometry_msgs::msg::Vector3 & v)
{
  return {v.x, v.y, v.z};
}

geometry_msgs::msg::Vector3 from_dds(const geometry_msgs_msg_dds__Vector3_ & v)
{
  geometry_msgs::msg::Vector3 out;
  out.x = v.x;
  out.y = v.y;
  out.z = v.z;
  return out;
}

template<size_t N>
void copy_array(const double (& from)[N], std::array<double, N> & to)
{
  for (size_t i = 0; i < N; ++i) {
    to[i] = from[i];
  }
}

template<size_t N>
void copy_array(const std::array<double, N> & from, double (& to)[N])
{
  for (size_t i = 0; i < N; ++i) {
    to[i] = from[i];
  }
}

/// Takes one sample as a loan and hands it to `convert`; skips samples without data (such as
/// the notice that a writer went away).
template<typename DdsT, typename Convert>
int32_t take_one(int32_t reader, TakenInfo * info, Convert convert)
{
  void * samples[1] = {nullptr};
  dds_sample_info_t sample_info;
  const dds_return_t count = dds_take(reader, samples, &sample_info, 1, 1);
  if (count <= 0) {
    return count;
  }
  const bool valid = sample_info.valid_data;
  if (valid) {
    convert(*static_cast<const DdsT *>(samples[0]));
    if (info != nullptr) {
      info->source_timestamp = sample_info.source_timestamp;
    }
  }
  dds_return_loan(reader, samples, count);
  return valid ? 1 : 0;
}

int32_t write_twist(int32_t writer, const void * message)
{
  const auto & msg = *static_cast<const geometry_msgs::msg::Twist *>(message);
  const geometry_msgs_msg_dds__Twist_ sample{to_dds(msg.linear), to_dds(msg.angular)};
  return dds_write(writer, &sample);
}

int32_t take_twist(int32_t reader, void * message, TakenInfo * info)
{
  auto & msg = *static_cast<geometry_msgs::msg::Twist *>(message);
  return take_one<geometry_msgs_msg_dds__Twist_>(
    reader, info, [&msg](const geometry_msgs_msg_dds__Twist_ & sample) {
      msg.linear = from_dds(sample.linear);
      msg.angular = from_dds(sample.angular);
    });
}

int32_t write_imu(int32_t writer, const void * message)
{
  const auto & msg = *static_cast<const sensor_msgs::msg::Imu *>(message);
  sensor_msgs_msg_dds__Imu_ sample{};
  sample.header.stamp.sec = msg.header.stamp.sec;
  sample.header.stamp.nanosec = msg.header.stamp.nanosec;
  // Only read by dds_write; the C type has no const.
  sample.header.frame_id = const_cast<char *>(msg.header.frame_id.c_str());
  sample.orientation = {
    msg.orientation.x, msg.orientation.y, msg.orientation.z, msg.orientation.w};
  copy_array(msg.orientation_covariance, sample.orientation_covariance);
  sample.angular_velocity = to_dds(msg.angular_velocity);
  copy_array(msg.angular_velocity_covariance, sample.angular_velocity_covariance);
  sample.linear_acceleration = to_dds(msg.linear_acceleration);
  copy_array(msg.linear_acceleration_covariance, sample.linear_acceleration_covariance);
  return dds_write(writer, &sample);
}

int32_t take_imu(int32_t reader, void * message, TakenInfo * info)
{
  auto & msg = *static_cast<sensor_msgs::msg::Imu *>(message);
  return take_one<sensor_msgs_msg_dds__Imu_>(
    reader, info, [&msg](const sensor_msgs_msg_dds__Imu_ & sample) {
      msg.header.stamp.sec = sample.header.stamp.sec;
      msg.header.stamp.nanosec = sample.header.stamp.nanosec;
      msg.header.frame_id = sample.header.frame_id != nullptr ? sample.header.frame_id : "";
      msg.orientation.x = sample.orientation.x;
      msg.orientation.y = sample.orientation.y;
      msg.orientation.z = sample.orientation.z;
      msg.orientation.w = sample.orientation.w;
      copy_array(sample.orientation_covariance, msg.orientation_covariance);
      msg.angular_velocity = from_dds(sample.angular_velocity);
      copy_array(sample.angular_velocity_covariance, msg.angular_velocity_covariance);
      msg.linear_acceleration = from_dds(sample.linear_acceleration);
      copy_array(sample.linear_acceleration_covariance, msg.linear_acceleration_covariance);
    });
}

}  // namespace

template<>
const MessageTypeSupport & get_message_type_support<geometry_msgs::msg::Twist>()
{
  static const MessageTypeSupport type_support{
    "geometry_msgs/msg/Twist", &geometry_msgs_msg_dds__Twist__desc, write_twist, take_twist};
  return type_support;
}

template<>
const MessageTypeSupport & get_message_type_support<sensor_msgs::msg::Imu>()
{
  static const MessageTypeSupport type_support{
    "sensor_msgs/msg/Imu", &sensor_msgs_msg_dds__Imu__desc, write_imu, take_imu};
  return type_support;
}

}  // namespace detail
}  // namespace rclcpp
