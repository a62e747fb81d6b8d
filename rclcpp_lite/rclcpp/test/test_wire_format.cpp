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

// The bytes our messages make on the wire, against the payloads real ROS 2 Humble produces for
// the same values, and back: nobody on the wire checks a layout, so only this catches one.

#include <dds/dds.h>
#include <dds/ddsi/ddsi_serdata.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dds/participant.hpp"
#include "dds/reader.hpp"
#include "dds/writer.hpp"
#include "geometry_msgs/msg/twist.hpp"
#include "hex.hpp"
#include "rclcpp/detail/type_support.hpp"
#include "rclcpp/qos.hpp"
#include "sensor_msgs/msg/imu.hpp"

namespace
{

using rclcpp::detail::get_message_type_support;

// Payloads as rclcpp 16.0.11 with rmw_cyclonedds_cpp 1.3.4 serialises them.
const char kTwistDefault[] =
  "00010000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
  "000000000000";
const char kTwistAngularZ0537[] =
  "0001000000000000000000000000000000000000000000000000000000000000000000000000000000000000c976"
  "be9f1a2fe13f";
const char kTwist123456[] =
  "00010000000000000000f03f00000000000000400000000000000840000000000000104000000000000014400000"
  "000000001840";
const char kImuTail[] =
  "9a9999999999b93f9a9999999999c93f333333333333d33fcdccccccccccec3f000000000000f03f0000000000000040"
  "00000000000008400000000000001040000000000000144000000000000018400000000000001c400000000000002040"
  "0000000000002240000000000000d0bf000000000000e03fc4062c3552c1e03f00000000000026400000000000002840"
  "0000000000002a400000000000002c400000000000002e40000000000000304000000000000031400000000000003240"
  "00000000000033407b14ae47e17a843f7b14ae47e17a94bf1f85eb51b89e234000000000000035400000000000003640"
  "0000000000003740000000000000384000000000000039400000000000003a400000000000003b400000000000003c40"
  "0000000000003d40";

std::string imu_default_hex()
{
  // Header: stamp 0, frame_id "" (length 1 and its NUL, padded); orientation w = 1; zeros.
  std::string hex = "00010000" "0000000000000000" "01000000" "00000000";
  hex += std::string(3 * 16, '0') + "000000000000f03f";
  hex += std::string(33 * 16, '0');
  return hex;
}

sensor_msgs::msg::Imu sample_imu(const std::string & frame_id, int32_t sec)
{
  sensor_msgs::msg::Imu imu;
  imu.header.stamp.sec = sec;
  imu.header.stamp.nanosec = 123456789;
  imu.header.frame_id = frame_id;
  imu.orientation.x = 0.1;
  imu.orientation.y = 0.2;
  imu.orientation.z = 0.3;
  imu.orientation.w = 0.9;
  imu.angular_velocity.x = -0.25;
  imu.angular_velocity.y = 0.5;
  imu.angular_velocity.z = 0.52359877;
  imu.linear_acceleration.x = 0.01;
  imu.linear_acceleration.y = -0.02;
  imu.linear_acceleration.z = 9.81;
  for (int i = 0; i < 9; ++i) {
    imu.orientation_covariance[i] = 1 + i;
    imu.angular_velocity_covariance[i] = 11 + i;
    imu.linear_acceleration_covariance[i] = 21 + i;
  }
  return imu;
}

/// A writer and a reader of one type in one loopback participant: what our code writes comes
/// back as raw serialised bytes, and raw bytes written go through our take. Every type takes
/// this one path, through the generic serializer.
class WireFormat : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    participant_ = std::make_shared<rclcpp::detail::Participant>(61, true, "/");
  }

  static void TearDownTestSuite()
  {
    participant_.reset();
  }

  std::vector<uint8_t> written_bytes(
    const rosidl_message_type_support_t * type_support, const std::string & topic,
    const void * message)
  {
    rclcpp::detail::Writer writer(participant_, 0, type_support, topic, rclcpp::QoS(10));
    rclcpp::detail::Reader reader(participant_, 0, type_support, topic, rclcpp::QoS(10), false);
    EXPECT_GE(writer.write(message), 0);
    std::vector<uint8_t> bytes;
    struct ddsi_serdata * serdata = nullptr;
    dds_sample_info_t info;
    for (int attempt = 0; attempt < 500; ++attempt) {
      if (dds_takecdr(reader.handle(), &serdata, 1, &info, DDS_ANY_STATE) == 1) {
        bytes.resize(ddsi_serdata_size(serdata));
        ddsi_serdata_to_ser(serdata, 0, bytes.size(), bytes.data());
        ddsi_serdata_unref(serdata);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return bytes;
  }

  /// Writes `hex` as a serialised sample and takes it with our reader into `message`.
  bool taken_from_bytes(
    const rosidl_message_type_support_t * type_support, const std::string & topic,
    const void * any_message, const std::string & hex, void * message)
  {
    rclcpp::detail::Writer writer(participant_, 0, type_support, topic, rclcpp::QoS(10));
    rclcpp::detail::Reader reader(participant_, 0, type_support, topic, rclcpp::QoS(10), false);
    // The sertype comes from a sample of the same topic, which dds_takecdr hands out.
    writer.write(any_message);
    struct ddsi_serdata * probe = nullptr;
    dds_sample_info_t info;
    bool taken = false;
    for (int attempt = 0; attempt < 500 && !taken; ++attempt) {
      if (dds_takecdr(reader.handle(), &probe, 1, &info, DDS_ANY_STATE) == 1) {
        std::vector<uint8_t> bytes = from_hex(hex);
        ddsrt_iovec_t iov;
        iov.iov_base = bytes.data();
        iov.iov_len = static_cast<ddsrt_iov_len_t>(bytes.size());
        struct ddsi_serdata * raw =
          ddsi_serdata_from_ser_iov(probe->type, SDK_DATA, 1, &iov, bytes.size());
        ddsi_serdata_unref(probe);
        EXPECT_EQ(dds_writecdr(writer.handle(), raw), DDS_RETCODE_OK);
        for (int wait = 0; wait < 500 && !taken; ++wait) {
          taken = reader.take(message).status > 0;
          if (!taken) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
          }
        }
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    return taken;
  }

  static std::shared_ptr<rclcpp::detail::Participant> participant_;
};

std::shared_ptr<rclcpp::detail::Participant> WireFormat::participant_;

TEST_F(WireFormat, TwistBytesMatchHumble)
{
  struct Case
  {
    const char * name;
    geometry_msgs::msg::Twist twist;
    std::string hex;
  };
  geometry_msgs::msg::Twist turning;
  turning.angular.z = 0.537;
  geometry_msgs::msg::Twist all_fields;
  all_fields.linear.x = 1;
  all_fields.linear.y = 2;
  all_fields.linear.z = 3;
  all_fields.angular.x = 4;
  all_fields.angular.y = 5;
  all_fields.angular.z = 6;
  const Case cases[] = {
    {"default", geometry_msgs::msg::Twist(), kTwistDefault},
    {"angular z 0.537", turning, kTwistAngularZ0537},
    {"1 2 3 4 5 6", all_fields, kTwist123456},
  };
  const auto * type_support = get_message_type_support<geometry_msgs::msg::Twist>();
  for (const auto & c : cases) {
    EXPECT_EQ(to_hex(written_bytes(type_support, "/twist_out", &c.twist)), c.hex) << c.name;
    geometry_msgs::msg::Twist back;
    back.linear.x = 99;
    ASSERT_TRUE(taken_from_bytes(type_support, "/twist_in", &c.twist, c.hex, &back)) << c.name;
    EXPECT_EQ(back, c.twist) << c.name;
  }
}

TEST_F(WireFormat, ImuBytesMatchHumble)
{
  struct Case
  {
    const char * name;
    sensor_msgs::msg::Imu imu;
    std::string hex;
  };
  const Case cases[] = {
    {"default", sensor_msgs::msg::Imu(), imu_default_hex()},
    {"imu_link", sample_imu("imu_link", 1700000000),
      std::string("0001000000f1536515cd5b0709000000696d755f6c696e6b00000000") + kImuTail},
    {"empty frame", sample_imu("", 1700000000),
      std::string("0001000000f1536515cd5b070100000000000000") + kImuTail},
    {"frame a", sample_imu("a", 1700000000),
      std::string("0001000000f1536515cd5b070200000061000000") + kImuTail},
    {"negative sec", sample_imu("base_imu", -1),
      std::string("00010000ffffffff15cd5b0709000000626173655f696d7500000000") + kImuTail},
  };
  const auto * type_support = get_message_type_support<sensor_msgs::msg::Imu>();
  for (const auto & c : cases) {
    EXPECT_EQ(to_hex(written_bytes(type_support, "/imu_out", &c.imu)), c.hex) << c.name;
    sensor_msgs::msg::Imu back;
    back.header.frame_id = "stale";
    ASSERT_TRUE(taken_from_bytes(type_support, "/imu_in", &c.imu, c.hex, &back)) << c.name;
    EXPECT_EQ(back, c.imu) << c.name;
  }
}

TEST(MessageDefaults, FieldsStartAsRos2Has)
{
  const sensor_msgs::msg::Imu imu;
  EXPECT_EQ(imu.orientation.w, 1.0);
  EXPECT_EQ(imu.orientation.x, 0.0);
  EXPECT_EQ(imu.angular_velocity_covariance[0], 0.0);
  EXPECT_EQ(imu.header.frame_id, "");
  const geometry_msgs::msg::Twist twist;
  EXPECT_EQ(twist.angular.z, 0.0);
}

}  // namespace
