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

// The message packages the library installs, where their layouts are easy to get wrong: fixed
// arrays between sequences (CameraInfo), byte blobs after a sequence of messages (PointCloud2),
// sequences of messages holding sequences (DiagnosticArray), fixed byte arrays inside nested
// messages (GoalStatusArray). Each against bytes worked out by hand from the CDR rules. Also
// their constants and defaults, their DDS type names, and the rosidl_typesupport_cpp handles
// that code written for Humble asks for.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "action_msgs/msg/goal_status.hpp"
#include "action_msgs/msg/goal_status_array.hpp"
#include "action_msgs/srv/cancel_goal.hpp"
#include "dds/cdr.hpp"
#include "dds/message_topic.hpp"
#include "diagnostic_msgs/msg/diagnostic_array.hpp"
#include "example_interfaces/action/fibonacci.hpp"
#include "geometry_msgs/msg/quaternion.hpp"
#include "hex.hpp"
#include "lifecycle_msgs/msg/state.hpp"
#include "lifecycle_msgs/msg/transition.hpp"
#include "rclcpp/detail/type_support.hpp"
#include "rosidl_typesupport_cpp/action_type_support.hpp"
#include "rosidl_typesupport_cpp/message_type_support.hpp"
#include "rosidl_typesupport_cpp/service_type_support.hpp"
#include "rosidl_typesupport_introspection_cpp/identifier.hpp"
#include "sensor_msgs/msg/camera_info.hpp"
#include "sensor_msgs/msg/nav_sat_status.hpp"
#include "sensor_msgs/msg/point_cloud2.hpp"
#include "std_srvs/srv/trigger.hpp"

namespace
{

namespace cdr = rclcpp::detail::cdr;

template<typename MessageT>
const cdr::MessageMembers & members_of()
{
  return rclcpp::detail::message_members(rclcpp::detail::get_message_type_support<MessageT>());
}

// Serializes `message`, checks the bytes, and reads them back into a message that must equal it.
template<typename MessageT>
void expect_wire_form(const MessageT & message, const std::string & hex)
{
  std::vector<uint8_t> bytes;
  cdr::serialize(members_of<MessageT>(), &message, bytes);
  EXPECT_EQ(to_hex(bytes), hex);
  MessageT back;
  const char * refused =
    cdr::deserialize(members_of<MessageT>(), bytes.data(), bytes.size(), &back);
  ASSERT_EQ(refused, nullptr) << refused;
  EXPECT_EQ(back, message);
}

std::string zeros(size_t doubles)
{
  return std::string(doubles * 16, '0');
}

// Offsets count from the byte after the encapsulation header.
TEST(MessagePackages, CameraInfoFixedArraysAfterASequence)
{
  sensor_msgs::msg::CameraInfo info;
  info.header.stamp.sec = 1;
  info.header.stamp.nanosec = 2;
  info.header.frame_id = "cam";
  info.height = 480;
  info.width = 640;
  info.distortion_model = "plumb_bob";
  info.d = {0.5};
  info.k[0] = 1.0;
  info.k[8] = 2.0;
  info.r[4] = 0.5;
  info.p[11] = -1.0;
  info.binning_x = 2;
  info.binning_y = 3;
  info.roi.x_offset = 10;
  info.roi.y_offset = 20;
  info.roi.height = 100;
  info.roi.width = 200;
  info.roi.do_rectify = true;
  expect_wire_form(
    info, "00010000"
    "01000000" "02000000" "04000000" "63616d00"             // 0 header
    "e0010000" "80020000"                                   // 16 height, width
    "0a000000" "706c756d625f626f6200" "0000"                // 24 distortion_model, pad
    "01000000" "00000000" "000000000000e03f"                // 40 d: count, pad to 8, 0.5
    "000000000000f03f" + zeros(7) + "0000000000000040" +    // 56 k[9], no count
    zeros(4) + "000000000000e03f" + zeros(4) +              // 128 r[9]
    zeros(11) + "000000000000f0bf"                          // 200 p[12]
    "02000000" "03000000"                                   // 296 binning
    "0a000000" "14000000" "64000000" "c8000000" "01"        // 304 roi
    "000000");                                              // 321 the sample ends on 4 bytes
}

TEST(MessagePackages, PointCloud2BytesAfterASequenceOfFields)
{
  sensor_msgs::msg::PointCloud2 cloud;
  cloud.header.stamp.sec = 5;
  cloud.height = 1;
  cloud.width = 2;
  sensor_msgs::msg::PointField x;
  x.name = "x";
  x.offset = 0;
  x.datatype = sensor_msgs::msg::PointField::FLOAT32;
  x.count = 1;
  cloud.fields = {x};
  cloud.is_bigendian = false;
  cloud.point_step = 4;
  cloud.row_step = 8;
  cloud.data = {0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x00, 0xc0};  // 1.0f, -2.0f
  cloud.is_dense = true;
  expect_wire_form(
    cloud, "00010000"
    "05000000" "00000000" "01000000" "00" "000000"          // 0 header, frame_id ""
    "01000000" "02000000"                                   // 16 height, width
    "01000000" "02000000" "7800" "0000"                     // 24 fields: 1, name "x"
    "00000000" "07" "000000" "01000000"                     // 36 offset, datatype, count
    "00" "000000"                                           // 48 is_bigendian
    "04000000" "08000000"                                   // 52 point_step, row_step
    "08000000" "0000803f000000c0"                           // 60 data: count, bytes
    "01" "000000");                                         // 72 is_dense
}

TEST(MessagePackages, DiagnosticArraySequencesInsideASequence)
{
  diagnostic_msgs::msg::DiagnosticArray array;
  array.header.stamp.sec = 3;
  diagnostic_msgs::msg::DiagnosticStatus motor;
  motor.level = diagnostic_msgs::msg::DiagnosticStatus::WARN;
  motor.name = "motor";
  motor.message = "hot";
  motor.hardware_id = "m1";
  diagnostic_msgs::msg::KeyValue temperature;
  temperature.key = "temp";
  temperature.value = "80";
  motor.values = {temperature};
  array.status = {motor, diagnostic_msgs::msg::DiagnosticStatus()};
  expect_wire_form(
    array, "00010000"
    "03000000" "00000000" "01000000" "00" "000000"          // 0 header
    "02000000"                                              // 16 two statuses
    "01" "000000" "06000000" "6d6f746f7200" "0000"          // 20 level WARN, name "motor"
    "04000000" "686f7400"                                   // 36 message "hot"
    "03000000" "6d3100" "00"                                // 44 hardware_id "m1"
    "01000000" "05000000" "74656d7000" "000000"             // 52 one value: key "temp"
    "03000000" "383000"                                     // 68 value "80"
    "00"                                                    // 75 level OK: no padding before
    "01000000" "00" "000000"                                // 76 name ""
    "01000000" "00" "000000"                                // 84 message ""
    "01000000" "00" "000000"                                // 92 hardware_id ""
    "00000000");                                            // 100 no values
}

TEST(MessagePackages, GoalStatusArrayFixedBytesInNestedMessages)
{
  action_msgs::msg::GoalStatus status;
  for (uint8_t i = 0; i < 16; ++i) {
    status.goal_info.goal_id.uuid[i] = i;
  }
  status.goal_info.stamp.sec = 10;
  status.goal_info.stamp.nanosec = 11;
  status.status = action_msgs::msg::GoalStatus::STATUS_SUCCEEDED;
  action_msgs::msg::GoalStatusArray array;
  array.status_list = {status};
  expect_wire_form(
    array, "00010000"
    "01000000"                                              // 0 one status
    "000102030405060708090a0b0c0d0e0f"                      // 4 uuid[16], no count
    "0a000000" "0b000000"                                   // 20 stamp
    "04" "000000");                                         // 28 status
}

TEST(MessagePackages, ConstantsAndDefaultsAsDefined)
{
  EXPECT_EQ(sensor_msgs::msg::PointField::FLOAT32, 7);
  EXPECT_EQ(sensor_msgs::msg::NavSatStatus::STATUS_NO_FIX, -1);
  EXPECT_EQ(sensor_msgs::msg::NavSatStatus::SERVICE_GALILEO, 8);
  EXPECT_EQ(action_msgs::msg::GoalStatus::STATUS_ABORTED, 6);
  EXPECT_EQ(diagnostic_msgs::msg::DiagnosticStatus::STALE, 3);
  EXPECT_EQ(lifecycle_msgs::msg::State::PRIMARY_STATE_ACTIVE, 3);
  EXPECT_EQ(lifecycle_msgs::msg::Transition::TRANSITION_ACTIVATE, 3);
  EXPECT_EQ(geometry_msgs::msg::Quaternion().w, 1.0);
  EXPECT_EQ(sensor_msgs::msg::CameraInfo().k.size(), 9u);
}

TEST(MessagePackages, DdsTypeNamesOfServicesAndActions)
{
  using example_interfaces::action::Fibonacci;
  const struct
  {
    const cdr::MessageMembers & members;
    const char * name;
  } cases[] = {
    {members_of<std_srvs::srv::Trigger::Request>(), "std_srvs::srv::dds_::Trigger_Request_"},
    {members_of<action_msgs::srv::CancelGoal::Response>(),
      "action_msgs::srv::dds_::CancelGoal_Response_"},
    {members_of<Fibonacci::Impl::SendGoalService::Request>(),
      "example_interfaces::action::dds_::Fibonacci_SendGoal_Request_"},
    {members_of<Fibonacci::Impl::FeedbackMessage>(),
      "example_interfaces::action::dds_::Fibonacci_FeedbackMessage_"},
  };
  for (const auto & c : cases) {
    EXPECT_EQ(rclcpp::detail::dds_type_name(c.members), c.name);
  }
}

// Humble's rclcpp and user code call these; each hands out the introspection type support.
TEST(MessagePackages, TypesupportCppHandlesForMessagesServicesAndActions)
{
  using example_interfaces::action::Fibonacci;
  const auto * message =
    rosidl_typesupport_cpp::get_message_type_support_handle<sensor_msgs::msg::PointCloud2>();
  ASSERT_NE(message, nullptr);
  EXPECT_STREQ(
    message->typesupport_identifier, rosidl_typesupport_introspection_cpp::typesupport_identifier);
  EXPECT_EQ(message, rclcpp::detail::get_message_type_support<sensor_msgs::msg::PointCloud2>());

  const auto * service =
    rosidl_typesupport_cpp::get_service_type_support_handle<std_srvs::srv::Trigger>();
  ASSERT_NE(service, nullptr);
  EXPECT_STREQ(
    service->typesupport_identifier, rosidl_typesupport_introspection_cpp::typesupport_identifier);

  const auto * action = rosidl_typesupport_cpp::get_action_type_support_handle<Fibonacci>();
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(
    action->goal_service_type_support,
    rosidl_typesupport_cpp::get_service_type_support_handle<Fibonacci::Impl::SendGoalService>());
  EXPECT_EQ(
    action->result_service_type_support,
    rosidl_typesupport_cpp::get_service_type_support_handle<Fibonacci::Impl::GetResultService>());
  EXPECT_EQ(
    action->cancel_service_type_support,
    rosidl_typesupport_cpp::get_service_type_support_handle<action_msgs::srv::CancelGoal>());
  EXPECT_EQ(
    action->feedback_message_type_support,
    rosidl_typesupport_cpp::get_message_type_support_handle<Fibonacci::Impl::FeedbackMessage>());
  EXPECT_EQ(
    action->status_message_type_support,
    rosidl_typesupport_cpp::get_message_type_support_handle<action_msgs::msg::GoalStatusArray>());
}

}  // namespace
