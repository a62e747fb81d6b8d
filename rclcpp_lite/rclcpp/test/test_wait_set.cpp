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


// rclcpp::WaitSet, GuardCondition and wait_for_message: waits that run nothing, with what is
// ready taken by the caller, for messages written by a peer on Cyclone DDS's C API.

#include <dds/dds.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "dds/message_topic.hpp"
#include "geometry_msgs/msg/twist.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rosidl_typesupport_introspection_cpp/message_introspection.hpp"

namespace
{

using namespace std::chrono_literals;
using Twist = geometry_msgs::msg::Twist;

constexpr int kDomainId = 62;

class WaitSets : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // test_executor's domain; the discovery tag keeps the two apart.
    setenv("ROS_LOCALHOST_ONLY", "1", 1);
    setenv(
      "CYCLONEDDS_URI",
      "<CycloneDDS><Domain><Discovery><Tag>wait_set</Tag></Discovery></Domain></CycloneDDS>", 1);
    const char * argv[] = {"test_wait_set"};
    rclcpp::InitOptions options;
    options.set_domain_id(kDomainId);
    context_ = std::make_shared<rclcpp::Context>();
    context_->init(1, argv, options);
    node_ = std::make_shared<rclcpp::Node>("waiter", rclcpp::NodeOptions().context(context_));
    // After the context, which makes the domain with the configuration above.
    participant_ = dds_create_participant(kDomainId, nullptr, nullptr);
    const auto * members =
      static_cast<const rosidl_typesupport_introspection_cpp::MessageMembers *>(
      rosidl_typesupport_introspection_cpp::get_message_type_support_handle<Twist>()->data);
    const int32_t topic =
      rclcpp::detail::create_message_topic(participant_, "rt/wait_set", *members);
    writer_ = dds_create_writer(participant_, topic, nullptr, nullptr);
    ASSERT_GT(writer_, 0);
  }

  void TearDown() override
  {
    dds_delete(participant_);
    node_.reset();
    context_->shutdown("test done");
    unsetenv("CYCLONEDDS_URI");
  }

  void write(double angular_z)
  {
    Twist twist;
    twist.angular.z = angular_z;
    ASSERT_EQ(dds_write(writer_, &twist), DDS_RETCODE_OK);
  }

  bool matched(const rclcpp::SubscriptionBase & subscription)
  {
    for (int i = 0; i < 1000 && subscription.get_publisher_count() == 0; ++i) {
      std::this_thread::sleep_for(10ms);
    }
    return subscription.get_publisher_count() > 0;
  }

  rclcpp::Context::SharedPtr context_;
  rclcpp::Node::SharedPtr node_;
  dds_entity_t participant_ = 0;
  dds_entity_t writer_ = 0;
};

TEST_F(WaitSets, GuardConditionWakesTheWaitOnce)
{
  auto guard = std::make_shared<rclcpp::GuardCondition>(context_);
  rclcpp::WaitSet wait_set;
  EXPECT_EQ(wait_set.wait(0s).kind(), rclcpp::WaitResultKind::Empty);
  wait_set.add_guard_condition(guard);
  std::thread trigger([&guard]() {
      std::this_thread::sleep_for(50ms);
      guard->trigger();
    });
  auto result = wait_set.wait(10s);
  trigger.join();
  ASSERT_EQ(result.kind(), rclcpp::WaitResultKind::Ready);
  EXPECT_NE(result.get_wait_set().get_rcl_wait_set().guard_conditions[0], nullptr);
  // Cleared by the wait that reported it.
  auto again = wait_set.wait(0s);
  EXPECT_EQ(again.kind(), rclcpp::WaitResultKind::Timeout);
  EXPECT_THROW(again.get_wait_set(), std::runtime_error);

  // Triggers from before a callback is set (the one above among them) reach it counted.
  guard->trigger();
  guard->trigger();
  size_t counted = 0;
  guard->set_on_trigger_callback([&counted](size_t count) {counted += count;});
  EXPECT_EQ(counted, 3u);
  guard->trigger();
  EXPECT_EQ(counted, 4u);
}

TEST_F(WaitSets, EntitiesBelongToOneWaitSetAtATime)
{
  auto guard = std::make_shared<rclcpp::GuardCondition>(context_);
  auto subscription = node_->create_subscription<Twist>("/wait_set", 10, [](const Twist &) {});
  rclcpp::WaitSet first({{subscription}}, {guard});
  rclcpp::WaitSet second;
  EXPECT_THROW(second.add_guard_condition(guard), std::runtime_error);
  EXPECT_THROW(second.add_subscription(subscription), std::runtime_error);
  EXPECT_THROW(second.remove_guard_condition(guard), std::runtime_error);
  EXPECT_THROW(second.add_guard_condition(nullptr), std::invalid_argument);
  EXPECT_THROW(rclcpp::GuardCondition(nullptr), std::invalid_argument);
  first.remove_guard_condition(guard);
  EXPECT_NO_THROW(second.add_guard_condition(guard));

  // An entity that goes away leaves the set: with nothing else in it, the set is empty.
  first.remove_subscription(subscription);
  {
    auto gone = node_->create_subscription<Twist>("/wait_set", 10, [](const Twist &) {});
    first.add_subscription(gone);
  }
  EXPECT_EQ(first.wait(0s).kind(), rclcpp::WaitResultKind::Empty);
  first.prune_deleted_entities();
  EXPECT_EQ(first.get_rcl_wait_set().size_of_subscriptions, 1u);  // as the last wait saw it
}

TEST_F(WaitSets, ReadySubscriptionIsTakenByTheCallerAndTimersByTheirTime)
{
  int callbacks = 0;
  auto subscription = node_->create_subscription<Twist>(
    "/wait_set", 10, [&callbacks](const Twist &) {++callbacks;});
  auto other = node_->create_subscription<Twist>("/elsewhere", 10, [](const Twist &) {});
  ASSERT_TRUE(matched(*subscription));
  rclcpp::WaitSet wait_set({{other}, {subscription}});
  EXPECT_EQ(wait_set.wait(0ms).kind(), rclcpp::WaitResultKind::Timeout);
  write(0.25);
  auto result = wait_set.wait(10s);
  ASSERT_EQ(result.kind(), rclcpp::WaitResultKind::Ready);
  const rcl_wait_set_t & ready = result.get_wait_set().get_rcl_wait_set();
  ASSERT_EQ(ready.size_of_subscriptions, 2u);
  EXPECT_EQ(ready.subscriptions[0], nullptr);
  EXPECT_NE(ready.subscriptions[1], nullptr);
  Twist taken;
  rclcpp::MessageInfo info;
  ASSERT_TRUE(subscription->take(taken, info));
  EXPECT_EQ(taken.angular.z, 0.25);
  EXPECT_FALSE(subscription->take(taken, info));
  EXPECT_EQ(callbacks, 0);

  auto timer = node_->create_wall_timer(20ms, []() {});
  wait_set.add_timer(timer);
  auto timed = wait_set.wait(10s);
  ASSERT_EQ(timed.kind(), rclcpp::WaitResultKind::Ready);
  EXPECT_NE(timed.get_wait_set().get_rcl_wait_set().timers[0], nullptr);
}

TEST_F(WaitSets, WaitForMessageTakesTheNextMessageOnly)
{
  // On a subscription of its own: a message written before the call is not the one taken.
  auto early = node_->create_subscription<Twist>("/wait_set", 10, [](const Twist &) {});
  ASSERT_TRUE(matched(*early));
  write(1.0);
  std::atomic_bool stop{false};
  std::thread writer([this, &stop]() {
      std::this_thread::sleep_for(100ms);
      while (!stop) {
        write(2.0);
        std::this_thread::sleep_for(20ms);
      }
    });
  Twist out;
  const bool got = rclcpp::wait_for_message(out, node_, "/wait_set", 10s);
  stop = true;
  writer.join();
  ASSERT_TRUE(got);
  EXPECT_EQ(out.angular.z, 2.0);

  // On a given subscription: the time runs out, or a shutdown ends the wait.
  auto quiet = node_->create_subscription<Twist>("/quiet", 10, [](const Twist &) {});
  EXPECT_FALSE(rclcpp::wait_for_message(out, quiet, context_, 50ms));
  std::thread stopper([this]() {
      std::this_thread::sleep_for(50ms);
      context_->shutdown("stop waiting");
    });
  EXPECT_FALSE(rclcpp::wait_for_message(out, quiet, context_));
  stopper.join();
}

TEST_F(WaitSets, StaticWaitSetHoldsWhatItWasMadeWith)
{
  auto guard = std::make_shared<rclcpp::GuardCondition>(context_);
  auto subscription = node_->create_subscription<Twist>("/wait_set", 10, [](const Twist &) {});
  ASSERT_TRUE(matched(*subscription));
  std::weak_ptr<rclcpp::GuardCondition> held = guard;
  rclcpp::StaticWaitSet<1, 1, 0, 0, 0, 0> wait_set({{{subscription}}}, {{guard}});
  EXPECT_THROW(
    (rclcpp::StaticWaitSet<0, 1, 0, 0, 0, 0>({}, {{guard}})), std::runtime_error);
  guard.reset();
  EXPECT_FALSE(held.expired());
  EXPECT_EQ(wait_set.wait(0s).kind(), rclcpp::WaitResultKind::Timeout);

  held.lock()->trigger();
  auto woken = wait_set.wait(10s);
  ASSERT_EQ(woken.kind(), rclcpp::WaitResultKind::Ready);
  EXPECT_NE(woken.get_wait_set().get_rcl_wait_set().guard_conditions[0], nullptr);
  EXPECT_EQ(woken.get_wait_set().get_rcl_wait_set().subscriptions[0], nullptr);
  write(0.5);
  auto message = wait_set.wait(10s);
  ASSERT_EQ(message.kind(), rclcpp::WaitResultKind::Ready);
  EXPECT_NE(message.get_wait_set().get_rcl_wait_set().subscriptions[0], nullptr);
}

TEST_F(WaitSets, ThreadSafeWaitSetTakesChangesWhileItWaits)
{
  rclcpp::ThreadSafeWaitSet wait_set({}, {}, {}, {}, {}, context_);
  auto guard = std::make_shared<rclcpp::GuardCondition>(context_);
  // Added and triggered from another thread while the wait is on: it wakes for the guard
  // condition, not for the change.
  std::thread adder([&]() {
      std::this_thread::sleep_for(50ms);
      wait_set.add_guard_condition(guard);
      std::this_thread::sleep_for(50ms);
      guard->trigger();
    });
  auto result = wait_set.wait(10s);
  adder.join();
  ASSERT_EQ(result.kind(), rclcpp::WaitResultKind::Ready);
  const rcl_wait_set_t & ready = result.get_wait_set().get_rcl_wait_set();
  ASSERT_EQ(ready.size_of_guard_conditions, 2u);  // the user's, then the wake-up
  EXPECT_EQ(ready.guard_conditions[0], &guard->get_rcl_guard_condition());

  // Changes alone never end a wait: it ends when its time is up.
  auto timer = node_->create_wall_timer(1h, []() {});
  std::atomic_bool changing{true};
  std::thread churner([&]() {
      while (changing) {
        wait_set.add_timer(timer);
        wait_set.remove_timer(timer);
      }
    });
  EXPECT_EQ(wait_set.wait(200ms).kind(), rclcpp::WaitResultKind::Timeout);
  changing = false;
  churner.join();
  EXPECT_THROW(wait_set.remove_timer(timer), std::runtime_error);
}

}  // namespace
