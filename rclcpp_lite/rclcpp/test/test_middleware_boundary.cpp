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

// What Cyclone calls in this library, from its own threads, when that code fails: an exception
// there would end the process, so each such call fails its sample instead, and says so once.
// Failures are made by an operator new of this test's own, which throws when told to.

#include <dds/dds.h>
#include <dds/ddsi/ddsi_serdata.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "dds/message_topic.hpp"
#include "rclcpp_lite_test_msgs/msg/all_kinds.hpp"
#include "rosidl_typesupport_introspection_cpp/message_type_support_decl.hpp"

namespace
{
// How many of the next allocations through operator new throw.
std::atomic<int> g_failing_allocations{0};
}  // namespace

// AddressSanitizer brings an operator new of its own, which this one cannot stand in for.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kFailingAllocations = false;
#else
constexpr bool kFailingAllocations = true;

void * operator new(std::size_t size)
{
  if (g_failing_allocations.load() > 0 && g_failing_allocations.fetch_sub(1) > 0) {
    throw std::bad_alloc();
  }
  void * block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  return block;
}

// These free what the operator new above took from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void * block) noexcept
{
  std::free(block);
}

void operator delete(void * block, std::size_t) noexcept
{
  std::free(block);
}
#pragma GCC diagnostic pop
#endif

namespace
{

using rclcpp_lite_test_msgs::msg::AllKinds;

constexpr uint32_t kDomainId = 61;

const rosidl_typesupport_introspection_cpp::MessageMembers & members()
{
  return rclcpp::detail::message_members(
    rosidl_typesupport_introspection_cpp::get_message_type_support_handle<AllKinds>());
}

class Boundary : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Held to loopback, as every test here is; the domain is test_wire_format's too, and the tag
    // keeps the two apart.
    domain_ = dds_create_domain(
      kDomainId,
      "<CycloneDDS><Domain><General><Interfaces><NetworkInterface address=\"127.0.0.1\"/>"
      "</Interfaces></General><Discovery><Tag>middleware_boundary</Tag></Discovery></Domain>"
      "</CycloneDDS>");
    ASSERT_GT(domain_, 0);
    participant_ = dds_create_participant(kDomainId, nullptr, nullptr);
    ASSERT_GT(participant_, 0);
    const int32_t topic =
      rclcpp::detail::create_message_topic(participant_, "rt/boundary", members());
    ASSERT_GT(topic, 0);
    const int32_t writer = dds_create_writer(participant_, topic, nullptr, nullptr);
    const int32_t reader = dds_create_reader(participant_, topic, nullptr, nullptr);
    ASSERT_GT(writer, 0);
    ASSERT_GT(reader, 0);
    // Long enough for the heap, too long for any small-string buffer.
    message_.free_text = std::string(200, 's');
    ASSERT_EQ(dds_write(writer, &message_), DDS_RETCODE_OK);
    dds_sample_info_t info;
    ASSERT_EQ(dds_takecdr(reader, &sample_, 1, &info, DDS_ANY_STATE), 1);
  }

  void TearDown() override
  {
    g_failing_allocations = 0;
    if (sample_ != nullptr) {
      ddsi_serdata_unref(sample_);
    }
    dds_delete(participant_);
    dds_delete(domain_);
  }

  int32_t domain_ = 0;
  int32_t participant_ = 0;
  AllKinds message_;
  ddsi_serdata * sample_ = nullptr;
};

TEST_F(Boundary, AnAllocationThatFailsFailsItsSampleOnly)
{
  if (!kFailingAllocations) {
    GTEST_SKIP() << "the sanitizer's allocator cannot be made to fail here";
  }
  std::vector<uint8_t> bytes(ddsi_serdata_size(sample_));
  ddsi_serdata_to_ser(sample_, 0, bytes.size(), bytes.data());
  ddsrt_iovec_t iov;
  iov.iov_base = bytes.data();
  iov.iov_len = static_cast<decltype(iov.iov_len)>(bytes.size());

  ::testing::internal::CaptureStderr();
  g_failing_allocations = 1;
  EXPECT_EQ(ddsi_serdata_from_ser_iov(sample_->type, SDK_DATA, 1, &iov, bytes.size()), nullptr);
  AllKinds read;
  g_failing_allocations = 1;
  EXPECT_FALSE(ddsi_serdata_to_sample(sample_, &read, nullptr, nullptr));
  g_failing_allocations = 1000;
  ddsi_serdata * untyped = ddsi_serdata_to_untyped(sample_);
  g_failing_allocations = 0;
  if (untyped != nullptr) {
    ddsi_serdata_unref(untyped);
  }
  const std::string reported = ::testing::internal::GetCapturedStderr();

  // One line for all of them.
  EXPECT_NE(reported.find(" failed: std::bad_alloc"), std::string::npos) << reported;
  EXPECT_EQ(reported.find('\n'), reported.size() - 1) << reported;
  // With memory again, the same operations work.
  ddsi_serdata * received = ddsi_serdata_from_ser_iov(
    sample_->type, SDK_DATA, 1, &iov, bytes.size());
  ASSERT_NE(received, nullptr);
  EXPECT_TRUE(ddsi_serdata_to_sample(received, &read, nullptr, nullptr));
  EXPECT_EQ(read.free_text, message_.free_text);
  ddsi_serdata_unref(received);
}

// A topic the middleware refuses leaves nothing behind (the leak checker of the sanitizer build
// sees to that).
TEST_F(Boundary, ARefusedTopicReleasesItsType)
{
  EXPECT_LT(
    rclcpp::detail::create_message_topic(participant_, "rt/with space*?", members()), 0);
}

}  // namespace
