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

// Messages in their serialized form: Serialization, SerializedMessage, and publishing and taking
// them as bytes over Cyclone DDS on loopback.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "geometry_msgs/msg/twist.hpp"
#include "hex.hpp"
#include "one_node_test.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rclcpp/serialization.hpp"
#include "rclcpp/serialized_message.hpp"

namespace
{

using namespace std::chrono_literals;
using geometry_msgs::msg::Twist;

// As rclcpp 16.0.11 with rmw_cyclonedds_cpp 1.3.4 serialises a Twist with all six values set.
const char kTwist123456[] =
  "00010000000000000000f03f00000000000000400000000000000840000000000000104000000000000014400000"
  "000000001840";

// The six values all differ, so a field that is swapped or skipped changes the result.
// kTwist123456 is this message as bytes, so the two must be changed together.
Twist twist_123456()
{
  Twist twist;
  twist.linear.x = 1.0;
  twist.linear.y = 2.0;
  twist.linear.z = 3.0;
  twist.angular.x = 4.0;
  twist.angular.y = 5.0;
  twist.angular.z = 6.0;
  return twist;
}

// Reads buffer_length bytes and not the whole capacity, so spare room behind the message never
// shows up in the hex text.
std::string hex_of(const rclcpp::SerializedMessage & message)
{
  const auto & raw = message.get_rcl_serialized_message();
  return to_hex(std::vector<uint8_t>(raw.buffer, raw.buffer + raw.buffer_length));
}

// Builds a message from hex text by filling the raw buffer directly, without Serialization. That
// lets the tests make byte strings no serializer would produce, such as truncated ones.
rclcpp::SerializedMessage serialized_from_hex(const std::string & hex)
{
  const std::vector<uint8_t> bytes = from_hex(hex);
  rclcpp::SerializedMessage message(bytes.size());
  // For an empty vector data() may be null, and memcpy must not be given a null pointer even for
  // zero bytes.
  if (!bytes.empty()) {
    std::memcpy(message.get_rcl_serialized_message().buffer, bytes.data(), bytes.size());
  }
  // Writing into the raw buffer does not tell the message how much of it is used. The length is
  // set by hand, because hex_of goes by it.
  message.get_rcl_serialized_message().buffer_length = bytes.size();
  return message;
}

TEST(Serialization, MakesAndReadsHumblesBytes)
{
  rclcpp::Serialization<Twist> serialization;
  // Starts without a requested capacity, so serialize_message has to provide the room itself.
  rclcpp::SerializedMessage serialized;
  const Twist twist = twist_123456();
  serialization.serialize_message(&twist, &serialized);
  EXPECT_EQ(hex_of(serialized), kTwist123456);
  // Four header bytes and six doubles of eight bytes: 4 + 6 * 8 = 52.
  EXPECT_EQ(serialized.size(), 52u);
  // Only a lower bound, since the buffer may be larger than the message in it.
  EXPECT_GE(serialized.capacity(), 52u);

  Twist back;
  serialization.deserialize_message(&serialized, &back);
  EXPECT_EQ(back, twist);

  // Serialized again into the same message, it holds only the new bytes.
  serialization.serialize_message(&back, &serialized);
  // Had the second call appended instead of starting over, there would be 104 bytes here.
  EXPECT_EQ(hex_of(serialized), kTwist123456);
}

// Covers two kinds of refusal: bytes that cannot be read as a Twist give an RCLError with a fixed
// prefix, and null pointers give an exact text of their own.
TEST(Serialization, RefusesWhatIsNoMessage)
{
  rclcpp::Serialization<Twist> serialization;
  Twist twist;
  rclcpp::SerializedMessage serialized;
  struct Case
  {
    const char * label;
    std::string hex;
  };
  // The bytes run out at different places. The cut string keeps 60 hex digits, which is 30 bytes:
  // the header, three whole doubles (4 + 24 = 28) and two bytes of the fourth.
  const Case cases[] = {
    {"empty", ""},
    {"header only, no fields", "00010000"},
    {"cut short", std::string(kTwist123456).substr(0, 60)},
    {"unknown encapsulation", "0009000000000000"},
  };
  for (const Case & c : cases) {
    const rclcpp::SerializedMessage bad = serialized_from_hex(c.hex);
    try {
      serialization.deserialize_message(&bad, &twist);
      // Reached only if nothing was thrown. It records the failure and lets the loop go on to the
      // remaining cases.
      ADD_FAILURE() << "accepted: " << c.label;
    } catch (const rclcpp::exceptions::RCLError & error) {
      // rfind with start position 0 can match only at the very beginning, so this is a test for a
      // prefix. What follows the prefix is left open, as it may differ from case to case.
      EXPECT_EQ(std::string(error.what()).rfind("Failed to deserialize ROS message.: ", 0), 0u)
        << c.label << ": " << error.what();
    }
  }
  // Runs the call and compares the whole error text. Catching std::runtime_error by reference also
  // accepts the types derived from it.
  const auto expect_text = [](const std::function<void()> & call, const char * text) {
      try {
        call();
        ADD_FAILURE() << "no error: " << text;
      } catch (const std::runtime_error & error) {
        EXPECT_STREQ(error.what(), text);
      }
    };
  expect_text(
    [&] {serialization.serialize_message(nullptr, &serialized);},
    "ROS message is nullpointer.");
  expect_text(
    [&] {serialization.serialize_message(&twist, nullptr);},
    "Serialized message is nullpointer.");
  expect_text(
    [&] {serialization.deserialize_message(nullptr, &twist);},
    "Serialized message is nullpointer.");
  // The serialized message is still empty here, so this text can appear only if the null target is
  // noticed before the bytes are read.
  expect_text(
    [&] {serialization.deserialize_message(&serialized, nullptr);},
    "ROS message is nullpointer.");
  expect_text([] {rclcpp::SerializationBase base(nullptr);}, "Typesupport is nullpointer.");
}

// Follows one buffer through copy, move, release and adoption. After each step the bytes must be
// intact, and a message that gave its buffer away must report size 0.
TEST(SerializedMessages, CopyMoveAndReleaseKeepTheBytes)
{
  rclcpp::SerializedMessage original = serialized_from_hex(kTwist123456);
  rclcpp::SerializedMessage copy(original);
  EXPECT_EQ(hex_of(copy), kTwist123456);
  // Different addresses show that the copy has a buffer of its own. With a shared one, a change to
  // either message would show in the other.
  EXPECT_NE(copy.get_rcl_serialized_message().buffer, original.get_rcl_serialized_message().buffer);

  rclcpp::SerializedMessage moved(std::move(copy));
  EXPECT_EQ(hex_of(moved), kTwist123456);
  EXPECT_EQ(copy.size(), 0u);  // left empty, and usable
  copy = original;
  EXPECT_EQ(hex_of(copy), kTwist123456);

  rclcpp::SerializedMessage assigned;
  assigned = std::move(moved);
  EXPECT_EQ(hex_of(assigned), kTwist123456);

  // From here until the adoption below, the raw struct is the sole holder of the buffer, and
  // assigned no longer refers to it.
  rcl_serialized_message_t released = assigned.release_rcl_serialized_message();
  EXPECT_EQ(assigned.size(), 0u);
  EXPECT_EQ(released.buffer_length, 52u);
  rclcpp::SerializedMessage adopted(std::move(released));
  EXPECT_EQ(hex_of(adopted), kTwist123456);
  // Adopting clears the source struct, so the buffer again has a single owner.
  EXPECT_EQ(released.buffer, nullptr);

  // Unlike std::vector::reserve, this call can shrink: the 52 bytes become 8 and the rest of the
  // message is lost.
  adopted.reserve(8);  // smaller: cut to it
  EXPECT_EQ(adopted.capacity(), 8u);
  EXPECT_EQ(adopted.size(), 8u);
  assigned.reserve(100);  // after a release: a fresh buffer
  EXPECT_EQ(assigned.capacity(), 100u);
}

/// Publishing and taking bytes between two nodes of one context.
class SerializedTopics : public OneNodeTest
{
protected:
  SerializedTopics()
  : OneNodeTest("serialized", "bytes") {}
};

// Takes messages by hand instead of spinning, which checks each direction separately: bytes to
// message, message to bytes, and raw struct to message.
TEST_F(SerializedTopics, BytesPublishedArriveAsTheMessageAndTakenAsTheBytes)
{
  auto publisher = node_->create_publisher<Twist>("/bytes", 10);
  // The callback stays empty because the test fetches every message itself with take and
  // take_serialized.
  auto subscription =
    node_->create_subscription<Twist>("/bytes", 10, [](Twist::ConstSharedPtr) {});
  ASSERT_TRUE(matched(publisher, subscription));

  // Bytes out, a message in.
  publisher->publish(serialized_from_hex(kTwist123456));
  Twist taken;
  rclcpp::MessageInfo info;
  bool got = false;
  // One deadline serves all three waits below, so together they have 20 seconds.
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  // take returns false while nothing has arrived. The result is kept in got, so that the assertion
  // after the loop can tell a message from a timeout.
  while (!(got = subscription->take(taken, info)) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(taken, twist_123456());

  // A message out, bytes in; the plain rcl form goes out the same way.
  publisher->publish(twist_123456());
  rclcpp::SerializedMessage bytes;
  got = false;
  while (!(got = subscription->take_serialized(bytes, info)) &&
    std::chrono::steady_clock::now() < deadline)
  {
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(hex_of(bytes), kTwist123456);
  // A nonzero timestamp shows that take_serialized fills in the message info as well as the bytes.
  EXPECT_NE(info.get_rmw_message_info().source_timestamp, 0);
  publisher->publish(bytes.get_rcl_serialized_message());
  got = false;
  while (!(got = subscription->take(taken, info)) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(taken, twist_123456());
  // Three messages were published and three taken, so a further one would mean that something was
  // delivered twice.
  EXPECT_FALSE(subscription->take_serialized(bytes, info));
}

// All three subscriptions name Twist as their type. It is the callback's parameter that makes them
// receive bytes, here as shared pointer, reference and unique pointer.
TEST_F(SerializedTopics, SubscriptionOfBytesGetsTheBytes)
{
  auto publisher = node_->create_publisher<Twist>("/bytes", 10);
  std::vector<std::string> heard;
  auto as_shared = node_->create_subscription<Twist>(
    "/bytes", 10, [&heard](std::shared_ptr<rclcpp::SerializedMessage> message) {
      heard.push_back("shared " + hex_of(*message));
    });
  auto as_reference = node_->create_subscription<Twist>(
    "/bytes", 10,
    [&heard](const rclcpp::SerializedMessage & message, const rclcpp::MessageInfo & info) {
      // The word is added only for a nonzero timestamp, so a missing one makes the final
      // comparison fail.
      heard.push_back(
        std::string(info.get_rmw_message_info().source_timestamp != 0 ? "stamped " : "") +
        hex_of(message));
    });
  auto as_unique = node_->create_subscription<Twist>(
    "/bytes", 10, [&heard](std::unique_ptr<rclcpp::SerializedMessage> message) {
      heard.push_back("unique " + hex_of(*message));
    });
  // Every subscription must be matched before the single publish, because one that joined later
  // would miss the message.
  ASSERT_TRUE(matched(publisher, as_shared));
  ASSERT_TRUE(matched(publisher, as_reference));
  ASSERT_TRUE(matched(publisher, as_unique));
  publisher->publish(twist_123456());
  spin_until([&heard] {return heard.size() >= 3;});
  // The order in which the three callbacks run is not fixed. Sorting gives shared, stamped,
  // unique, the order of the expected list.
  std::sort(heard.begin(), heard.end());
  EXPECT_EQ(
    heard, (std::vector<std::string>{
      std::string("shared ") + kTwist123456, std::string("stamped ") + kTwist123456,
      std::string("unique ") + kTwist123456}));
}

TEST_F(SerializedTopics, GenericEndpointsFindTheirTypeByName)
{
  // Found in the type support library of its package, as a program that never heard of the
  // type finds it.
  auto publisher =
    node_->create_generic_publisher("/generic", "geometry_msgs/msg/Twist", rclcpp::QoS(10));
  std::vector<std::string> heard;
  // Uses the short two-part type name, whereas the publisher uses the three-part one. Both must
  // lead to the same type for the endpoints to match.
  auto generic = node_->create_generic_subscription(
    "/generic", "geometry_msgs/Twist", rclcpp::QoS(10),
    [&heard](std::shared_ptr<rclcpp::SerializedMessage> message) {
      heard.push_back(hex_of(*message));
    });
  auto typed = node_->create_subscription<Twist>(
    "/generic", 10, [&heard](Twist::ConstSharedPtr twist) {
      heard.push_back(twist->angular.z == 6.0 ? "typed" : "typed, wrong");
    });
  ASSERT_TRUE(matched(publisher, generic));
  ASSERT_TRUE(matched(publisher, typed));
  // The topic has three endpoints and two spellings of the type, yet it must list a single name in
  // the long form.
  EXPECT_EQ(
    node_->get_topic_names_and_types().at("/generic"),
    std::vector<std::string>{"geometry_msgs/msg/Twist"});
  publisher->publish(serialized_from_hex(kTwist123456));
  spin_until([&heard] {return heard.size() >= 2;});
  // The hex text begins with 0 and so sorts before the word typed, whichever callback ran first.
  std::sort(heard.begin(), heard.end());
  EXPECT_EQ(heard, (std::vector<std::string>{kTwist123456, "typed"}));

  struct Case
  {
    const char * type;
    const char * error;
  };
  // The first four names fail on their form alone. The last two are well formed and fail later,
  // one at the type and the other at the library of its package.
  const Case refused[] = {
    {"Twist", "is not of the form package/type"},
    {"geometry_msgs/msg/", "is not of the form package/type"},
    {"../geometry_msgs/msg/Twist", "is not of the form package/type"},
    {"geometry_msgs/msg/Twist/extra", "is not of the form package/type"},
    {"geometry_msgs/msg/NoSuchType", "Failed to find the type support of"},
    {"no_such_package/msg/Twist", "no libno_such_package__rosidl_typesupport_introspection_cpp"},
  };
  for (const Case & c : refused) {
    try {
      node_->create_generic_publisher("/generic_refused", c.type, rclcpp::QoS(10));
      ADD_FAILURE() << "made: " << c.type;
    } catch (const std::runtime_error & error) {
      // The expected text may stand anywhere in the message, which leaves room for details such as
      // the name that was refused.
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos)
        << c.type << ": " << error.what();
    }
  }
}

}  // namespace
