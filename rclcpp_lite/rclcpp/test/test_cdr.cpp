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

// The one serializer, on its own: a fixture with every kind of field against hand-worked
// bytes, both byte orders, and payloads that a broken or hostile peer might send.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dds/cdr.hpp"
#include "dds/message_topic.hpp"
#include "geometry_msgs/msg/twist.hpp"
#include "hex.hpp"
#include "rclcpp/detail/type_support.hpp"
#include "rclcpp_lite_test_msgs/msg/all_kinds.hpp"
#include "sensor_msgs/msg/imu.hpp"

namespace
{

namespace cdr = rclcpp::detail::cdr;
using rclcpp_lite_test_msgs::msg::AllKinds;
using rclcpp_lite_test_msgs::msg::Nested;

template<typename MessageT>
const cdr::MessageMembers & members_of()
{
  return rclcpp::detail::message_members(rclcpp::detail::get_message_type_support<MessageT>());
}

template<typename MessageT>
std::string serialized(const MessageT & message)
{
  std::vector<uint8_t> bytes;
  cdr::serialize(members_of<MessageT>(), &message, bytes);
  return to_hex(bytes);
}

template<typename MessageT>
const char * parse(const std::vector<uint8_t> & bytes, MessageT * message)
{
  return cdr::deserialize(members_of<MessageT>(), bytes.data(), bytes.size(), message);
}

AllKinds fixture()
{
  AllKinds message;
  message.flag = true;
  message.octet = 5;
  message.big = -9000000000;
  message.small = 65535;
  message.ratio = 0.5f;
  message.value = 1.5;
  message.bounded_name = "ab";
  message.free_text = "";
  for (uint8_t i = 0; i < 24; ++i) {
    message.gid[i] = i;
  }
  message.flags = {true, false, true};
  message.blob = {0xaa};
  message.at_most_one.push_back(42);
  message.nested_list.resize(1);
  message.nested_list[0].id = 1;
  message.nested_list[0].label = "x";
  message.nested_pair[0].id = 2;
  message.nested_pair[1].id = 3;
  message.nested_pair[1].label = "yz";
  message.names = {"n"};
  return message;
}

// Offsets count from the byte after the header.
const char kFixtureHex[] = "00010000"
  "01" "05" "000000000000"                            // 0 flag, 1 octet, pad to 8
  "00e68ee7fdffffff"                                  // 8 big
  "ffff" "0000"                                       // 16 small, pad to 4
  "0000003f"                                          // 20 ratio
  "000000000000f83f"                                  // 24 value
  "03000000" "616200" "00"                            // 32 bounded_name "ab", pad
  "01000000" "00"                                     // 40 free_text ""
  "000102030405060708090a0b0c0d0e0f1011121314151617"  // 45 gid, no count
  "000000" "03000000" "010001" "00"                   // 72 flags, pad
  "01000000" "aa" "000000"                            // 80 blob, pad
  "00000000"                                          // 88 doubles: no padding after it
  "01000000" "2a000000"                               // 92 at_most_one
  "01000000" "01000000" "02000000" "7800" "0000"      // 100 nested_list
  "02000000" "01000000" "00" "000000"                 // 116 nested_pair[0]
  "03000000" "03000000" "797a00" "00"                 // 128 nested_pair[1]
  "01000000" "02000000" "6e00"                        // 140 names
  "0000";                                             // the sample ends on 4 bytes

TEST(Fixture, EveryKindOfFieldMatchesTheHandWorkedBytes)
{
  EXPECT_EQ(serialized(fixture()), kFixtureHex);
  AllKinds back;
  back.names = {"stale", "values"};
  ASSERT_EQ(parse(from_hex(std::string(kFixtureHex)), &back), nullptr);
  EXPECT_EQ(back, fixture());
}

TEST(Fixture, DefaultsAndConstantsComeFromTheDefinition)
{
  const AllKinds message;
  EXPECT_TRUE(message.flag);
  EXPECT_EQ(message.octet, 5);
  EXPECT_EQ(message.bounded_name, "default");
  EXPECT_EQ(AllKinds::KIND_CONSTANT, 7);
  EXPECT_EQ(std::string(AllKinds::NAME_CONSTANT), "fixture");
}

TEST(Fixture, BytesAfterTheLastFieldAreIgnored)
{
  std::vector<uint8_t> bytes = from_hex(std::string(kFixtureHex));
  bytes.insert(bytes.end(), {0xde, 0xad, 0xbe, 0xef});
  AllKinds back;
  ASSERT_EQ(parse(bytes, &back), nullptr);
  EXPECT_EQ(back, fixture());
}

TEST(ByteOrder, BigEndianPayloadsAreRead)
{
  geometry_msgs::msg::Twist twist;
  // Encapsulation 00 00: big-endian; linear.x = 1.0, angular.z = -2.5, the rest zero.
  const std::string hex = std::string("00000000") + "3ff0000000000000" +
    std::string(4 * 16, '0') + "c004000000000000";
  ASSERT_EQ(parse(from_hex(hex), &twist), nullptr);
  EXPECT_EQ(twist.linear.x, 1.0);
  EXPECT_EQ(twist.angular.z, -2.5);
}

// An Imu with frame_id "imu" as ROS 2 lays it out, so that each case changes one thing.
std::vector<uint8_t> imu_bytes(const std::string & frame_length_hex, const std::string & frame)
{
  std::string hex = "00010000" "00f15365" "15cd5b07" + frame_length_hex + frame;
  while ((hex.size() / 2 - 4) % 8 != 0) {
    hex += "00";
  }
  hex += std::string(37 * 16, '0');
  return from_hex(hex);
}

struct Malformed
{
  const char * name;
  std::vector<uint8_t> bytes;
  const char * reason;
};

TEST(Malformed, RefusedWithoutReadingPastThePayload)
{
  const std::vector<uint8_t> valid = imu_bytes("04000000", "696d7500");
  const std::vector<Malformed> cases = {
    {"shorter than the header", {0x00, 0x01}, "payload shorter than its encapsulation header"},
    {"unknown encapsulation", {0x00, 0x07, 0x00, 0x00, 0, 0, 0, 0}, "unsupported encapsulation"},
    {"string length 2^31", imu_bytes("00000080", "696d7500"),
      "string length runs past the payload"},
    {"string length 0xffffffff", imu_bytes("ffffffff", "696d7500"),
      "string length runs past the payload"},
    {"string length past the end", std::vector<uint8_t>(valid.begin(), valid.begin() + 16),
      "string length runs past the payload"},
    {"string without its NUL", imu_bytes("04000000", "696d7578"),
      "string without its terminating NUL"},
    {"8 bytes", std::vector<uint8_t>(valid.begin(), valid.begin() + 8), "payload ends inside"},
    {"24 bytes", std::vector<uint8_t>(valid.begin(), valid.begin() + 24), "payload ends inside"},
    {"304 bytes", std::vector<uint8_t>(valid.begin(), valid.begin() + 304),
      "payload ends inside"},
    {"only an int32", from_hex("0001000007000000"), "payload ends inside"},
  };
  for (const auto & c : cases) {
    sensor_msgs::msg::Imu imu;
    const char * reason = parse(c.bytes, &imu);
    ASSERT_NE(reason, nullptr) << c.name;
    EXPECT_EQ(std::string(reason).rfind(c.reason, 0), 0u) << c.name << ": " << reason;
  }
  sensor_msgs::msg::Imu imu;
  EXPECT_EQ(parse(valid, &imu), nullptr);
  EXPECT_EQ(imu.header.frame_id, "imu");
}

TEST(Malformed, StringOfLengthZeroIsEmpty)
{
  // No bytes at all follow a length of 0, so the doubles start at the next 8-byte boundary.
  sensor_msgs::msg::Imu imu;
  imu.header.frame_id = "stale";
  ASSERT_EQ(parse(imu_bytes("00000000", ""), &imu), nullptr);
  EXPECT_EQ(imu.header.frame_id, "");
}

TEST(Malformed, CountsAndBoundsAreCheckedBeforeAnythingIsAllocated)
{
  const std::string up_to_flags = std::string(kFixtureHex).substr(0, (4 + 72) * 2);
  const std::vector<Malformed> cases = {
    // 2^28 doubles would be 2 GiB; the payload has a few bytes left.
    {"absurd sequence count", from_hex(up_to_flags + "00000010"),
      "sequence count runs past the payload"},
    {"count past the end", from_hex(up_to_flags + "05000000" "010001"),
      "sequence count runs past the payload"},
    {"bounded sequence over its bound",
      from_hex(std::string(kFixtureHex).substr(0, (4 + 92) * 2) + "02000000" "2a000000" "2b000000"),
      "sequence longer than its bound"},
  };
  for (const auto & c : cases) {
    AllKinds message;
    const char * reason = parse(c.bytes, &message);
    ASSERT_NE(reason, nullptr) << c.name;
    EXPECT_EQ(std::string(reason), c.reason) << c.name;
  }
}

TEST(TypeNames, AsRos2NamesTheDdsTypes)
{
  EXPECT_EQ(
    rclcpp::detail::dds_type_name(members_of<geometry_msgs::msg::Twist>()),
    "geometry_msgs::msg::dds_::Twist_");
  EXPECT_EQ(
    rclcpp::detail::dds_type_name(members_of<sensor_msgs::msg::Imu>()),
    "sensor_msgs::msg::dds_::Imu_");
}

}  // namespace
