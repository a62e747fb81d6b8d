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

// How spin serves a node: timers on time, entities added while it waits, and an orderly stop
// when the context is shut down from another thread; what each kind of executor runs at once.

#include <dds/dds.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dds/message_topic.hpp"
#include "geometry_msgs/msg/twist.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rosidl_typesupport_introspection_cpp/message_introspection.hpp"

namespace
{

using namespace std::chrono_literals;

/// A context of its own on a domain of its own, held to loopback.
class Spin : public ::testing::Test
{
protected:
  // Runs before each test that uses the fixture. The environment is set before the context is
  // initialised, because the middleware reads its configuration when a participant comes up;
  // clearing CYCLONEDDS_URI keeps a configuration from the caller's shell out of the tests.
  void SetUp() override
  {
    // The last argument makes setenv overwrite a value that is already there.
    setenv("ROS_LOCALHOST_ONLY", "1", 1);
    unsetenv("CYCLONEDDS_URI");
    const char * argv[] = {"test_executor"};
    rclcpp::InitOptions options;
    // The same number is given to the second context in OneExecutorServesNodesOfTwoContexts and to
    // TwistPeer. They must change together, since participants on different domains do not
    // discover each other.
    options.set_domain_id(62);
    context_ = std::make_shared<rclcpp::Context>();
    context_->init(1, argv, options);
  }

  // Several tests have shut the context down themselves by now, so this is often a second call. It
  // does not join stopper_: a test that started it has to call join_stopper before it ends.
  void TearDown() override
  {
    context_->shutdown("test done");
  }

  // Ties the node to the fixture's context rather than the global default one, so that shutting
  // context_ down also ends a spin on this node.
  rclcpp::Node::SharedPtr make_node(const char * name)
  {
    return std::make_shared<rclcpp::Node>(name, rclcpp::NodeOptions().context(context_));
  }

  // Returns at once; the shutdown comes from stopper_, so the calling thread is free to block in
  // spin meanwhile. Start this or give_up_after once per test: assigning to a std::thread that is
  // still joinable terminates the program.
  void shut_down_after(std::chrono::milliseconds delay)
  {
    stopper_ = std::thread(
      [this, delay]() {
        std::this_thread::sleep_for(delay);
        context_->shutdown("stop");
      });
  }

  /// A guard for tests that stop themselves: shuts the context down if it is still up after
  /// `limit`, and ends as soon as it is down.
  void give_up_after(std::chrono::milliseconds limit)
  {
    // The lambda reads context_ through this, so the thread must be joined while the fixture still
    // exists.
    stopper_ = std::thread(
      [this, limit]() {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // Polls every 10 ms rather than sleeping for the whole limit, so join_stopper returns
        // shortly after the test has shut the context down, even with a limit of 30 s.
        while (rclcpp::ok(context_) && std::chrono::steady_clock::now() < deadline) {
          std::this_thread::sleep_for(10ms);
        }
        context_->shutdown("gave up");
      });
  }

  // The joinable check makes the call harmless when no stopper was started or it has already been
  // joined.
  void join_stopper()
  {
    if (stopper_.joinable()) {
      stopper_.join();
    }
  }

  rclcpp::Context::SharedPtr context_;
  // Holds the thread of shut_down_after or give_up_after. Destroying it unjoined would terminate
  // the whole test program.
  std::thread stopper_;
};

// The timer is due at 50 ms and its callback sleeps until about 350 ms, so the shutdown at 100 ms
// lands in the middle of it. spin may return only after the callback has finished.
TEST_F(Spin, ShutdownFromAnotherThreadLetsTheRunningCallbackFinish)
{
  auto node = make_node("slow");
  std::atomic_int started{0};
  std::atomic_int finished{0};
  auto timer = node->create_wall_timer(
    50ms, [&]() {
      ++started;
      std::this_thread::sleep_for(300ms);
      ++finished;
    });
  shut_down_after(100ms);
  rclcpp::spin(node);
  join_stopper();
  // The timer's next period has also passed while the callback slept, yet no second call may start
  // once the context is down.
  EXPECT_EQ(started.load(), 1);
  EXPECT_EQ(finished.load(), 1);
  EXPECT_FALSE(rclcpp::ok(context_));
}

TEST_F(Spin, TimerMadeFromAnotherThreadWakesTheWaitingSpin)
{
  // Nothing else would end the wait: the node has no other entity.
  auto node = make_node("late_timer");
  // Declared outside the thread so that the timer outlives the lambda that makes it and still
  // exists while spin serves it.
  rclcpp::TimerBase::SharedPtr late_timer;
  std::atomic_bool late_ran{false};
  std::thread maker(
    [&]() {
      std::this_thread::sleep_for(100ms);
      late_timer = node->create_wall_timer(20ms, [&]() {late_ran = true;});
      // Waits up to 500 times 10 ms, about 5 s, and then shuts down either way. If the new timer
      // fails to wake spin, the test ends with a failed expectation instead of hanging.
      for (int i = 0; i < 500 && !late_ran; ++i) {
        std::this_thread::sleep_for(10ms);
      }
      context_->shutdown("done");
    });
  rclcpp::spin(node);
  // The join also comes before late_timer, late_ran and node go out of scope, all of which the
  // thread uses by reference.
  maker.join();
  EXPECT_TRUE(late_ran.load());
}

TEST_F(Spin, PeriodicTimerKeepsItsGrid)
{
  auto node = make_node("grid");
  // Needs no lock: the callback runs on the thread that called spin, which is also the one that
  // reads the vector afterwards.
  std::vector<std::chrono::steady_clock::time_point> ticks;
  // Taken before the timer is made, so the measured spans can come out slightly longer than the
  // real ones but not shorter. That is what makes exact lower bounds possible below.
  const auto created = std::chrono::steady_clock::now();
  auto timer = node->create_wall_timer(
    100ms, [&]() {
      ticks.push_back(std::chrono::steady_clock::now());
      // Shutting down from inside the fifth callback ends spin before a sixth tick, hence the
      // exact count after it.
      if (ticks.size() == 5) {
        context_->shutdown("enough");
      }
    });
  rclcpp::spin(node);
  ASSERT_EQ(ticks.size(), 5u);
  // Loose bounds: the schedule is anchored on creation and does not drift with each call.
  const auto first = std::chrono::duration_cast<std::chrono::milliseconds>(ticks[0] - created);
  // With a 100 ms period the fifth tick is due 500 ms after creation. The 300 ms above that is
  // room for a busy machine.
  const auto fifth = std::chrono::duration_cast<std::chrono::milliseconds>(ticks[4] - created);
  EXPECT_GE(first.count(), 100);
  EXPECT_LT(first.count(), 400);
  EXPECT_GE(fifth.count(), 500);
  EXPECT_LT(fifth.count(), 800);
}

TEST_F(Spin, SpinningANodeTwiceAtOnceIsRefused)
{
  auto node = make_node("twice");
  // The options are built by a lambda called on the spot, because the context has to be in them
  // when the executor is constructed.
  rclcpp::executors::SingleThreadedExecutor executor(
    [this]() {
      rclcpp::ExecutorOptions options;
      options.context = context_;
      return options;
    }());
  executor.add_node(node);
  // The node has belonged to the first executor since add_node, even though that one does not
  // spin. rclcpp::spin adds the node to an executor of its own, and that is what throws.
  EXPECT_THROW(rclcpp::spin(node), std::runtime_error);
}

TEST_F(Spin, TimerResetFromAnotherThreadWakesTheWaitingSpin)
{
  // A canceled timer leaves spin nothing to wait for, so only the reset can end the wait.
  auto node = make_node("reset");
  // The callback's time as a raw tick count, with 0 standing for a timer that has not fired.
  std::atomic<std::chrono::steady_clock::time_point::rep> fired_at{0};
  auto timer = node->create_wall_timer(
    200ms, [&]() {
      fired_at = std::chrono::steady_clock::now().time_since_epoch().count();
      context_->shutdown("fired");
    });
  // Canceled before spin starts and well within the 200 ms period, so the callback cannot run
  // before the reset.
  timer->cancel();
  std::chrono::steady_clock::time_point reset_at;
  std::thread resetter(
    [&]() {
      std::this_thread::sleep_for(100ms);
      // Read just before the reset, so the span measured from it is not shorter than the real
      // wait. The variable is not atomic; joining resetter before reading it is what makes the
      // access valid.
      reset_at = std::chrono::steady_clock::now();
      timer->reset();
    });
  // Ends the spin after 5 s if the reset does not wake it, so that the assertion on fired_at can
  // report it.
  give_up_after(5s);
  rclcpp::spin(node);
  resetter.join();
  join_stopper();
  // Must stop the test here: a zero count would turn into a meaningless time point below.
  ASSERT_NE(fired_at.load(), 0) << "the reset timer never fired";
  // The reset comes at about 100 ms, so the timer is due at about 300 ms. Had it kept the schedule
  // from its creation it would fire at about 200 ms, only some 100 ms after the reset, and miss
  // the bound. The bound leaves 5 ms of tolerance under the full period.
  const auto fired = std::chrono::steady_clock::time_point(
    std::chrono::steady_clock::duration(fired_at.load()));
  // One period after the reset, not after the timer was made.
  EXPECT_GE(fired - reset_at, 195ms);
}

TEST_F(Spin, GroupNotAddedWithItsNodeIsLeftToItsOwnExecutor)
{
  auto node = make_node("grouped");
  // The false keeps the group from being added to an executor along with its node. The timer and
  // the subscription put into it below should therefore stay unserved when the node is spun.
  auto group = node->create_callback_group(rclcpp::CallbackGroupType::MutuallyExclusive, false);
  std::atomic_int group_ticks{0};
  std::atomic_int group_messages{0};
  // Due every 10 ms while the test runs for about 15 times 20 ms, so it would tick many times if
  // spin served the group.
  auto group_timer = node->create_wall_timer(10ms, [&]() {++group_ticks;}, group);
  rclcpp::SubscriptionOptions options;
  options.callback_group = group;
  auto subscription = node->create_subscription<geometry_msgs::msg::Twist>(
    "/grouped", 10, [&](geometry_msgs::msg::Twist::ConstSharedPtr) {++group_messages;}, options);
  // Publishes to the topic the group's subscription listens on, so there are messages that could
  // be taken and the zero count at the end means something.
  auto publisher = node->create_publisher<geometry_msgs::msg::Twist>("/grouped", 10);
  int ticks = 0;
  auto timer = node->create_wall_timer(
    20ms, [&]() {
      publisher->publish(geometry_msgs::msg::Twist());
      // A plain int is enough, as this callback runs on the thread that spins and later reads it.
      // Shutting down in the fifteenth call makes the count exact.
      if (++ticks == 15) {
        context_->shutdown("enough");
      }
    });

  rclcpp::spin(node);
  EXPECT_EQ(ticks, 15);
  EXPECT_EQ(group_ticks.load(), 0);
  EXPECT_EQ(group_messages.load(), 0);
}

TEST_F(Spin, GroupAddedOnItsOwnIsServed)
{
  auto node = make_node("own_group");
  // Not added with its node, like the group in the test above, but here the executor is given the
  // group explicitly.
  auto group = node->create_callback_group(rclcpp::CallbackGroupType::Reentrant, false);
  std::atomic_int group_messages{0};
  rclcpp::SubscriptionOptions subscription_options;
  subscription_options.callback_group = group;
  auto subscription = node->create_subscription<geometry_msgs::msg::Twist>(
    "/own_group", 10,
    [&](geometry_msgs::msg::Twist::ConstSharedPtr) {
      // The group feeds itself: its timer publishes and its subscription counts, so reaching three
      // shows that both kinds of entity are served.
      if (++group_messages == 3) {
        context_->shutdown("enough");
      }
    },
    subscription_options);
  auto publisher = node->create_publisher<geometry_msgs::msg::Twist>("/own_group", 10);
  auto group_timer = node->create_wall_timer(
    20ms, [&]() {publisher->publish(geometry_msgs::msg::Twist());}, group);
  // The node made here is a temporary and is gone after this statement; the returned pointer keeps
  // the group alive. A group made by another node must be refused when a timer is created in it.
  auto other_group = make_node("other")->create_callback_group(
    rclcpp::CallbackGroupType::MutuallyExclusive);
  EXPECT_THROW(node->create_wall_timer(1s, []() {}, other_group), std::runtime_error);

  rclcpp::ExecutorOptions executor_options;
  executor_options.context = context_;
  rclcpp::executors::SingleThreadedExecutor executor(executor_options);
  // The node itself is not added, so the executor serves this group and not the node's default
  // one.
  executor.add_callback_group(group, node->get_node_base_interface());
  // A group that is already with an executor is refused, even when it is the same executor.
  EXPECT_THROW(
    executor.add_callback_group(group, node->get_node_base_interface()), std::runtime_error);
  give_up_after(10s);
  executor.spin();
  join_stopper();
  // Exactly three, because the third callback shuts the context down before another message can be
  // run.
  EXPECT_EQ(group_messages.load(), 3);
}

TEST_F(Spin, OneWakeRunsMessagesInSubscriptionOrder)
{
  auto node = make_node("ordered");
  // Collects one character per callback, so the order of the calls can be compared as a string.
  std::vector<char> order;
  auto first = node->create_subscription<geometry_msgs::msg::Twist>(
    "/first", 10, [&](geometry_msgs::msg::Twist::ConstSharedPtr) {order.push_back('1');});
  auto second = node->create_subscription<geometry_msgs::msg::Twist>(
    "/second", 10, [&](geometry_msgs::msg::Twist::ConstSharedPtr) {order.push_back('2');});
  auto third = node->create_subscription<geometry_msgs::msg::Twist>(
    "/third", 10, [&](geometry_msgs::msg::Twist::ConstSharedPtr) {order.push_back('3');});
  auto to_first = node->create_publisher<geometry_msgs::msg::Twist>("/first", 10);
  auto to_second = node->create_publisher<geometry_msgs::msg::Twist>("/second", 10);
  auto to_third = node->create_publisher<geometry_msgs::msg::Twist>("/third", 10);

  rclcpp::ExecutorOptions executor_options;
  executor_options.context = context_;
  rclcpp::executors::SingleThreadedExecutor executor(executor_options);
  executor.add_node(node);
  // Runs once with nothing published, so that the executor has already worked with the node before
  // the messages that matter are written.
  executor.spin_some();
  // Written last to first, so that all three wait when the executor next looks.
  to_third->publish(geometry_msgs::msg::Twist());
  to_second->publish(geometry_msgs::msg::Twist());
  to_first->publish(geometry_msgs::msg::Twist());
  // Gives the three messages time to be delivered. If one were still on its way, the next call
  // could miss it and the string would come out short.
  std::this_thread::sleep_for(200ms);
  // The messages were written in the order 3, 2, 1, so a result of "123" follows the order in
  // which the subscriptions were created and not that of arrival.
  executor.spin_some();
  EXPECT_EQ(std::string(order.begin(), order.end()), "123");
}

// One spin takes every message already waiting, and fills a message again only when its
// callback did not keep it: kept messages stay as they were delivered.
TEST_F(Spin, WaitingMessagesAreTakenTogetherAndKeptOnesAreNeverRefilled)
{
  auto node = make_node("reuser");
  // Holds addresses for comparison only. They must not be dereferenced, since a message passed by
  // reference is not kept beyond its callback.
  std::vector<const void *> passed;
  auto borrowing = node->create_subscription<geometry_msgs::msg::Twist>(
    "/borrowed", 10, [&](const geometry_msgs::msg::Twist & message) {passed.push_back(&message);});
  // Holding these pointers is what should keep the delivered messages from being filled again.
  std::vector<geometry_msgs::msg::Twist::ConstSharedPtr> kept;
  auto keeping = node->create_subscription<geometry_msgs::msg::Twist>(
    "/kept", 10, [&](geometry_msgs::msg::Twist::ConstSharedPtr message) {kept.push_back(message);});
  auto to_borrowing = node->create_publisher<geometry_msgs::msg::Twist>("/borrowed", 10);
  auto to_keeping = node->create_publisher<geometry_msgs::msg::Twist>("/kept", 10);

  rclcpp::ExecutorOptions executor_options;
  executor_options.context = context_;
  rclcpp::executors::SingleThreadedExecutor executor(executor_options);
  executor.add_node(node);
  executor.spin_some();
  // Stays below the history depth of 10 used on both topics, so no message is pushed out before it
  // is taken.
  constexpr int kMessages = 5;
  geometry_msgs::msg::Twist message;
  for (int i = 0; i < kMessages; ++i) {
    // Each message carries its own index, so that overwriting a kept one would show. If one object
    // were reused for all five, kept[0] would read 4 instead of 0.
    message.angular.z = i;
    to_borrowing->publish(message);
    to_keeping->publish(message);
  }
  std::this_thread::sleep_for(200ms);
  executor.spin_some();

  ASSERT_EQ(passed.size(), static_cast<size_t>(kMessages));
  // One address for all five calls means that the same message object was filled again after each
  // callback returned.
  for (const void * address : passed) {
    EXPECT_EQ(address, passed.front());
  }
  ASSERT_EQ(kept.size(), static_cast<size_t>(kMessages));
  for (int i = 0; i < kMessages; ++i) {
    EXPECT_EQ(kept[static_cast<size_t>(i)]->angular.z, i);
  }
}

// Nothing but messages can end this spin's waits: no timer is due. A backlog larger than one
// round takes must be served to its end with nothing more arriving, and a message that comes
// once the spin sleeps must wake it.
TEST_F(Spin, BacklogIsServedToItsEndAndALaterMessageWakesTheSleepingSpin)
{
  // Also used as the history depth of publisher and subscription; with a smaller depth the oldest
  // messages would be dropped before spin starts and the count would not reach its target.
  constexpr int kBacklog = 600;
  auto node = make_node("backlog");
  auto publisher = node->create_publisher<geometry_msgs::msg::Twist>("/backlog", kBacklog);
  std::atomic_int received{0};
  std::thread late_writer;
  auto subscription = node->create_subscription<geometry_msgs::msg::Twist>(
    "/backlog", kBacklog, [&](const geometry_msgs::msg::Twist &) {
      // The new value is kept in a local so that each call compares its own number and just one of
      // them sees exactly kBacklog.
      const int count = ++received;
      if (count == kBacklog) {
        // Started by callback number 600. The 300 ms pause lets spin run out of work and go to
        // sleep before the last message is written.
        late_writer = std::thread(
          [&]() {
            std::this_thread::sleep_for(300ms);
            publisher->publish(geometry_msgs::msg::Twist());
          });
      } else if (count == kBacklog + 1) {
        // Message 601 can only be the late one, so arriving here shows that it woke the sleeping
        // spin.
        context_->shutdown("done");
      }
    });
  // The whole backlog is written before spin is called, so nothing that arrives during the spin
  // can help to drain it.
  for (int i = 0; i < kBacklog; ++i) {
    publisher->publish(geometry_msgs::msg::Twist());
  }
  give_up_after(30s);
  rclcpp::spin(node);
  join_stopper();
  // The thread exists only if the backlog was served to its end. If the guard gave up earlier
  // there is nothing to join.
  if (late_writer.joinable()) {
    late_writer.join();
  }
  EXPECT_EQ(received.load(), kBacklog + 1);
}

// A callback that throws leaves spin_some or spin_once through the exception, and the next call
// serves the node again.
TEST_F(Spin, ACallbackThatThrowsLeavesTheExecutorUsable)
{
  // Pairs a label for the failure trace with the call under test, so both ways of spinning go
  // through the same steps.
  const std::vector<std::pair<const char *, std::function<void(
      rclcpp::executors::SingleThreadedExecutor &)>>> spins = {
    {"spin_some", [](rclcpp::executors::SingleThreadedExecutor & executor) {
        executor.spin_some();
      }},
    {"spin_once", [](rclcpp::executors::SingleThreadedExecutor & executor) {
        executor.spin_once(1s);
      }},
  };
  for (const auto & spin : spins) {
    SCOPED_TRACE(spin.first);
    auto node = make_node("thrower");
    // Belongs to one pass of the loop, together with the node and the executor, so each way of
    // spinning starts with a callback that has yet to throw.
    int calls = 0;
    auto timer = node->create_wall_timer(
      1ms, [&calls]() {
        if (++calls == 1) {
          throw std::runtime_error("from the callback");
        }
      });
    rclcpp::ExecutorOptions options;
    options.context = context_;
    rclcpp::executors::SingleThreadedExecutor executor(options);
    executor.add_node(node);
    // Well past the 1 ms period, so the timer is already due when the executor looks and the first
    // call meets the exception.
    std::this_thread::sleep_for(5ms);
    EXPECT_THROW(spin.second(executor), std::runtime_error);
    EXPECT_EQ(calls, 1);
    // A single call may find the timer not yet due, so it is repeated until the callback has run a
    // second time. From here on no exception may come out.
    for (int i = 0; i < 1000 && calls < 2; ++i) {
      std::this_thread::sleep_for(2ms);
      ASSERT_NO_THROW(spin.second(executor));
    }
    EXPECT_EQ(calls, 2);
  }
}

// With no node there is nothing to wait on in the middleware; the timeout still holds.
TEST_F(Spin, ATimeoutHoldsWithNoNode)
{
  rclcpp::ExecutorOptions options;
  options.context = context_;
  rclcpp::executors::SingleThreadedExecutor executor(options);
  // Its value is not set, so the future does not become ready and the timeout is left to end the
  // wait.
  std::promise<void> never;
  std::atomic_bool returned{false};
  // Starts as SUCCESS so that the TIMEOUT expected at the end has to come from the call itself.
  std::atomic<rclcpp::FutureReturnCode> code{rclcpp::FutureReturnCode::SUCCESS};
  // Runs on a thread of its own so that a call that ignores its timeout can be noticed and freed
  // from here.
  std::thread spinner(
    [&]() {
      executor.spin_once(100ms);
      code = executor.spin_until_future_complete(never.get_future().share(), 100ms);
      returned = true;
    });
  // Allows about 10 s for two waits of 100 ms each, so a slow machine does not look like a hang.
  for (int i = 0; i < 1000 && !returned; ++i) {
    std::this_thread::sleep_for(10ms);
  }
  // Recorded before any cancel, since after that a return no longer shows that the timeout worked.
  const bool returned_by_itself = returned;
  // Frees the spinner if it hangs, so that the test can end: each cancel ends one of its calls.
  while (!returned) {
    executor.cancel();
    std::this_thread::sleep_for(10ms);
  }
  spinner.join();
  EXPECT_TRUE(returned_by_itself);
  EXPECT_EQ(code.load(), rclcpp::FutureReturnCode::TIMEOUT);
}

// One executor serves nodes of two contexts, each with a participant of its own.
TEST_F(Spin, OneExecutorServesNodesOfTwoContexts)
{
  const char * argv[] = {"test_executor"};
  rclcpp::InitOptions init_options;
  init_options.set_domain_id(62);
  // On the same domain as context_, so the two can talk, but a separate context that TearDown does
  // not know about; the test shuts it down itself.
  auto other_context = std::make_shared<rclcpp::Context>();
  other_context->init(1, argv, init_options);
  auto talker = make_node("talker");
  auto listener = std::make_shared<rclcpp::Node>(
    "listener", rclcpp::NodeOptions().context(other_context));
  auto publisher = talker->create_publisher<geometry_msgs::msg::Twist>("/two_contexts", 10);
  std::atomic_int heard_by_talker{0};
  std::atomic_int heard_by_listener{0};
  auto own = talker->create_subscription<geometry_msgs::msg::Twist>(
    "/two_contexts", 10, [&](const geometry_msgs::msg::Twist &) {++heard_by_talker;});
  auto other = listener->create_subscription<geometry_msgs::msg::Twist>(
    "/two_contexts", 10, [&](const geometry_msgs::msg::Twist &) {++heard_by_listener;});

  rclcpp::ExecutorOptions options;
  options.context = context_;
  rclcpp::executors::SingleThreadedExecutor executor(options);
  executor.add_node(talker);
  executor.add_node(listener);
  // Publishes again in each pass, because a message written before the two participants have found
  // each other may not reach the listener. The loop ends once both sides have heard one, or after
  // about 5 s.
  for (int i = 0; i < 500 && (heard_by_talker == 0 || heard_by_listener == 0); ++i) {
    publisher->publish(geometry_msgs::msg::Twist());
    executor.spin_some();
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_GT(heard_by_talker.load(), 0);
  EXPECT_GT(heard_by_listener.load(), 0);
  // Undone in order: the node leaves the executor, its subscription and then the node are
  // released, and only then is their context shut down.
  executor.remove_node(listener);
  other.reset();
  listener.reset();
  other_context->shutdown("test done");
}

// ---- spin_some, spin_all and the groups an executor serves ---------------------------------

// spin_some runs what was waiting when it looked; spin_all also what that work made ready.
TEST_F(Spin, SpinAllRunsWhatBecomesReadyMeanwhileAndSpinSomeDoesNot)
{
  auto node = make_node("chain");
  // Two topics that answer each other, each message asking for the next one on the other
  // topic: delivery within one participant is immediate, but a message is only taken once the
  // executor looks again.
  auto to_ping = node->create_publisher<geometry_msgs::msg::Twist>("/ping", 10);
  auto to_pong = node->create_publisher<geometry_msgs::msg::Twist>("/pong", 10);
  int heard = 0;
  // Captures next by reference, so the returned callbacks depend on to_ping and to_pong staying
  // alive while the executor can still run them.
  auto answer = [&heard](rclcpp::Publisher<geometry_msgs::msg::Twist>::SharedPtr & next) {
      return [&heard, &next](const geometry_msgs::msg::Twist &) {
               // The chain ends here: the fifth message is not answered, so spin_all runs out of
               // work instead of running to its limit.
               if (++heard < 5) {
                 next->publish(geometry_msgs::msg::Twist());
               }
             };
    };
  auto ping = node->create_subscription<geometry_msgs::msg::Twist>("/ping", 10, answer(to_pong));
  auto pong = node->create_subscription<geometry_msgs::msg::Twist>("/pong", 10, answer(to_ping));
  auto & publisher = to_ping;
  rclcpp::ExecutorOptions options;
  options.context = context_;
  rclcpp::executors::SingleThreadedExecutor executor(options);
  executor.add_node(node);
  publisher->publish(geometry_msgs::msg::Twist());
  // Takes the ping that was waiting. Its callback publishes a pong, which arrives after the
  // executor has looked and is left for the next call, so the count stops at 1.
  executor.spin_some();
  EXPECT_EQ(heard, 1);
  // Picks up the waiting pong and keeps looking: pong makes 2, ping 3, pong 4 and ping 5. The 10 s
  // is just an upper limit.
  executor.spin_all(10s);
  EXPECT_EQ(heard, 5);
  // A negative duration is refused as an argument.
  EXPECT_THROW(executor.spin_all(-1ns), std::invalid_argument);

  // Work that is always ready: both stop at their time.
  int ticks = 0;
  // The callback takes 2 ms and the period is 1 ms, so the timer is due again whenever it returns.
  auto busy = node->create_wall_timer(
    1ms, [&ticks]() {
      ++ticks;
      std::this_thread::sleep_for(2ms);
    });
  std::this_thread::sleep_for(5ms);
  executor.spin_all(100ms);
  // More than one call shows that spin_all looked again after the first.
  EXPECT_GT(ticks, 1);
  const int after_spin_all = ticks;
  // Makes sure the timer is due before spin_some looks, so that the single call expected below
  // does happen.
  std::this_thread::sleep_for(5ms);
  executor.spin_some(100ms);
  // One more call and not many, although 100 ms were allowed: spin_some does not go back for a
  // timer that came due while it was working.
  EXPECT_EQ(ticks, after_spin_all + 1);
}

TEST_F(Spin, ExecutorListsTheGroupsItServes)
{
  auto node = make_node("grouped");
  auto automatic = node->create_callback_group(rclcpp::CallbackGroupType::Reentrant);
  auto manual = node->create_callback_group(rclcpp::CallbackGroupType::Reentrant, false);
  // Not added to the executor, so its letter must not turn up in any of the lists.
  auto unserved = node->create_callback_group(rclcpp::CallbackGroupType::Reentrant, false);
  auto other = make_node("other_grouped");
  rclcpp::ExecutorOptions options;
  options.context = context_;
  rclcpp::executors::SingleThreadedExecutor executor(options);
  executor.add_node(node);
  // Added with the interface of a node that the executor does not serve. That node's own default
  // group must not appear in the lists as a result.
  executor.add_callback_group(manual, other->get_node_base_interface());
  // Turns a list into one letter per group, in list order, so a string comparison checks both
  // membership and order. An expired or unknown group shows up as "?".
  const auto names = [&](const std::vector<rclcpp::CallbackGroup::WeakPtr> & groups) {
      std::string found;
      for (const auto & weak_group : groups) {
        const auto group = weak_group.lock();
        found += group == node->get_node_base_interface()->get_default_callback_group() ? "d" :
          group == automatic ? "a" : group == manual ? "m" : group == unserved ? "u" : "?";
      }
      return found;
    };
  EXPECT_EQ(names(executor.get_automatically_added_callback_groups_from_nodes()), "da");
  EXPECT_EQ(names(executor.get_manually_added_callback_groups()), "m");
  // Manually added groups come first, followed by those that came with nodes.
  EXPECT_EQ(names(executor.get_all_callback_groups()), "mda");
  executor.remove_callback_group(manual);
  EXPECT_EQ(names(executor.get_all_callback_groups()), "da");
}

// ---- Every kind of executor -------------------------------------------------------------------

using ExecutorFactory = std::function<std::shared_ptr<rclcpp::Executor>(
      const rclcpp::ExecutorOptions &)>;

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. A kind added here is picked up by each test that loops over it.
const std::vector<std::pair<const char *, ExecutorFactory>> & executor_kinds()
{
  static const std::vector<std::pair<const char *, ExecutorFactory>> kinds = {
    {"single-threaded", [](const rclcpp::ExecutorOptions & options) {
        return std::make_shared<rclcpp::executors::SingleThreadedExecutor>(options);
      }},
    {"static single-threaded", [](const rclcpp::ExecutorOptions & options) {
        return std::make_shared<rclcpp::executors::StaticSingleThreadedExecutor>(options);
      }},
    {"multi-threaded", [](const rclcpp::ExecutorOptions & options) {
        // A fixed three threads, so that the tests do not depend on the number of cores.
        return std::make_shared<rclcpp::executors::MultiThreadedExecutor>(options, 3);
      }},
  };
  return kinds;
}

TEST_F(Spin, EveryKindServesItsNodeUntilCancelledAndSpinsAgain)
{
  for (const auto & kind : executor_kinds()) {
    SCOPED_TRACE(kind.first);
    auto node = make_node("every_kind");
    auto publisher = node->create_publisher<geometry_msgs::msg::Twist>("/every_kind", 10);
    std::atomic_int heard{0};
    auto subscription = node->create_subscription<geometry_msgs::msg::Twist>(
      "/every_kind", 10, [&heard](const geometry_msgs::msg::Twist &) {++heard;});
    auto timer = node->create_wall_timer(
      5ms, [&publisher]() {publisher->publish(geometry_msgs::msg::Twist());});
    rclcpp::ExecutorOptions options;
    options.context = context_;
    const std::shared_ptr<rclcpp::Executor> executor = kind.second(options);
    executor->add_node(node);
    // Adding a node twice is refused even by the executor that already has it.
    EXPECT_THROW(executor->add_node(node), std::runtime_error);
    // The second round shows that cancel ends one spin without spoiling the next. The target grows
    // with the round: 3 messages in the first, 6 in total by the second, as heard is not reset.
    for (int round = 1; round <= 2; ++round) {
      std::thread spinner([&executor]() {executor->spin();});
      for (int i = 0; i < 1000 && heard < 3 * round; ++i) {
        std::this_thread::sleep_for(5ms);
      }
      EXPECT_TRUE(executor->is_spinning());
      executor->cancel();
      // Joined before is_spinning is checked, because cancel only asks spin to stop and the flag
      // can still be set until spin has returned.
      spinner.join();
      EXPECT_FALSE(executor->is_spinning());
      EXPECT_GE(heard.load(), 3 * round);
    }
    executor->remove_node(node);
  }
}

/// A waitable as user code writes one: work queued from any thread, and a guard condition that
/// says there is some.
class QueueWaitable : public rclcpp::Waitable
{
public:
  explicit QueueWaitable(rclcpp::Context::SharedPtr context)
  : guard_(std::make_shared<rclcpp::GuardCondition>(context)) {}

  // The value is queued before the trigger, so a thread woken by it finds the value. The lock is
  // released first, so that thread does not have to wait for this one.
  void push(int value)
  {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(value);
    }
    guard_->trigger();
  }

  // Returns a copy made under the lock, since the test polls it while an executor thread may be
  // adding to the original.
  std::vector<int> executed()
  {
    std::lock_guard<std::mutex> lock(mutex_);
    return executed_;
  }

  // Tells the executor how many guard condition slots to provide; it has to match what
  // add_to_wait_set adds.
  size_t get_number_of_ready_guard_conditions() override {return 1;}

  // Stores in index_ the slot that the guard condition was given, which is_ready needs after the
  // wait.
  void add_to_wait_set(rcl_wait_set_t * wait_set) override
  {
    EXPECT_EQ(
      rcl_wait_set_add_guard_condition(wait_set, &guard_->get_rcl_guard_condition(), &index_), 0);
  }

  // After a wait, rcl leaves entries that are ready and sets the others to null, so a non-null
  // pointer in this slot means the guard condition was triggered. The size is checked first so
  // that the index stays within the array.
  bool is_ready(rcl_wait_set_t * wait_set) override
  {
    return index_ < wait_set->size_of_guard_conditions &&
           wait_set->guard_conditions[index_] != nullptr;
  }

  // Takes the whole queue in one swap. Two pushes that end in a single wake therefore lose
  // nothing: 1 and 2 come out together as {1, 2}, and queue_ is left empty for the next push.
  std::shared_ptr<void> take_data() override
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto taken = std::make_shared<std::vector<int>>();
    taken->swap(queue_);
    return taken;
  }

  // The pointer has lost its type on the way through the executor. The cast must name the same
  // vector type that take_data created.
  void execute(std::shared_ptr<void> & data) override
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const int value : *std::static_pointer_cast<std::vector<int>>(data)) {
      executed_.push_back(value);
    }
  }

private:
  rclcpp::GuardCondition::SharedPtr guard_;
  // Set again each time the waitable is added to a wait set, because its slot may differ from one
  // wait to the next.
  size_t index_ = 0;
  // Guards queue_ and executed_, which the pushing, executing and polling threads share.
  std::mutex mutex_;
  std::vector<int> queue_;
  std::vector<int> executed_;
};

TEST_F(Spin, EveryKindRunsAWaitableWhenItsGuardConditionIsTriggered)
{
  for (const auto & kind : executor_kinds()) {
    SCOPED_TRACE(kind.first);
    auto node = make_node("waitables");
    auto waitable = std::make_shared<QueueWaitable>(context_);
    // A null group puts the waitable into the node's default callback group.
    node->get_node_waitables_interface()->add_waitable(waitable, nullptr);
    rclcpp::ExecutorOptions options;
    options.context = context_;
    const std::shared_ptr<rclcpp::Executor> executor = kind.second(options);
    executor->add_node(node);
    std::thread spinner([&executor]() {executor->spin();});
    waitable->push(1);
    waitable->push(2);
    for (int i = 0; i < 1000 && waitable->executed().size() < 2; ++i) {
      std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(waitable->executed(), (std::vector<int>{1, 2}));
    node->get_node_waitables_interface()->remove_waitable(waitable, nullptr);
    // Taken in at the executor's next wake, which a timer makes.
    std::atomic_bool woke{false};
    // Once this timer has run, the executor has woken after the removal and has had the chance to
    // drop the waitable.
    auto timer = node->create_wall_timer(1ms, [&woke]() {woke = true;});
    for (int i = 0; i < 1000 && !woke; ++i) {
      std::this_thread::sleep_for(5ms);
    }
    // Still queues the value and triggers the guard condition, but the executor should no longer
    // be listening. The pause after it gives a wrong execution time to show up.
    waitable->push(3);
    std::this_thread::sleep_for(50ms);
    executor->cancel();
    spinner.join();
    EXPECT_EQ(waitable->executed(), (std::vector<int>{1, 2}));
  }
  // A wait set that is only zero-initialised has no room for guard conditions, so adding one must
  // report an error instead of writing to it.
  rcl_wait_set_t not_an_executors{};
  rclcpp::GuardCondition guard(context_);
  EXPECT_NE(
    rcl_wait_set_add_guard_condition(&not_an_executors, &guard.get_rcl_guard_condition(), nullptr),
    0);
}

TEST_F(Spin, NodesComeAndGoWhileAnotherThreadSpins)
{
  for (const auto & kind : executor_kinds()) {
    SCOPED_TRACE(kind.first);
    rclcpp::ExecutorOptions executor_options;
    executor_options.context = context_;
    const std::shared_ptr<rclcpp::Executor> executor = kind.second(executor_options);
    // Starts spinning without any node, so each one arrives and leaves while the executor is
    // already running.
    std::thread spinner([&executor]() {executor->spin();});
    int served = 0;
    for (int round = 0; round < 30; ++round) {
      auto node = make_node("visitor");
      // Shared, not on this stack: a wake already under way may run the timer once more after
      // remove_node has returned, as in rclcpp.
      auto ran = std::make_shared<std::atomic_bool>(false);
      auto timer = node->create_wall_timer(1ms, [ran]() {*ran = true;});
      executor->add_node(node);
      for (int i = 0; i < 500 && !*ran; ++i) {
        std::this_thread::sleep_for(10ms);
      }
      // Counted rather than asserted in the loop, so a failure reports how many of the 30 visitors
      // were served, and the spinner is still cancelled and joined.
      served += *ran ? 1 : 0;
      executor->remove_node(node);
    }
    executor->cancel();
    spinner.join();
    EXPECT_EQ(served, 30);
  }
}

// ---- The multi-threaded executor -------------------------------------------------------------

TEST(MultiThreadedExecutor, ThreadCountIsTheMachinesUnlessGiven)
{
  // hardware_concurrency may return 0 when the number is unknown; the executor is still expected
  // to have at least one thread.
  const size_t cores = std::max(std::thread::hardware_concurrency(), 1U);
  // Pairs of threads asked for and threads expected, where asking for 0 means the machine's count.
  const std::vector<std::pair<size_t, size_t>> cases = {{0, cores}, {1, 1}, {3, 3}};
  for (const auto & [asked, expected] : cases) {
    rclcpp::executors::MultiThreadedExecutor executor(rclcpp::ExecutorOptions(), asked);
    EXPECT_EQ(executor.get_number_of_threads(), expected) << "asked for " << asked;
  }
}

// Four threads and two timers whose callbacks outlast their periods: a mutually exclusive group
// (the node's default one among them) runs one callback at a time, a reentrant group as many as
// there are threads, one timer overlapping itself.
TEST_F(Spin, MultiThreadedGroupsDecideWhatRunsAtOnce)
{
  struct Case
  {
    const char * name;
    bool default_group;
    rclcpp::CallbackGroupType type;
  };
  const std::vector<Case> cases = {
    {"default group", true, rclcpp::CallbackGroupType::MutuallyExclusive},
    {"mutually exclusive", false, rclcpp::CallbackGroupType::MutuallyExclusive},
    {"reentrant", false, rclcpp::CallbackGroupType::Reentrant},
  };
  constexpr int kThreads = 4;
  for (const auto & test_case : cases) {
    SCOPED_TRACE(test_case.name);
    auto node = make_node("overlap");
    // A null group makes create_wall_timer use the node's default one.
    auto group = test_case.default_group ? nullptr : node->create_callback_group(test_case.type);
    std::atomic_int running{0};
    std::atomic_int most_running{0};
    std::atomic_int most_of_one_timer{0};
    std::atomic_int finished{0};
    const auto make_timer = [&]() {
        // One counter per timer, held by a shared pointer that the callback copies, so it outlives
        // this lambda's call. It shows whether a timer overlaps itself, whereas running counts
        // across both timers.
        auto running_this = std::make_shared<std::atomic_int>(0);
        return node->create_wall_timer(
          10ms, [&, running_this]() {
            const int now = ++running;
            const int now_this = ++*running_this;
            // Raises the maximum without a lock. A failed exchange loads the current value into
            // seen: with now 3 and seen 1, if another thread stores 2 first, the loop goes round
            // with seen 2 and then stores 3. If that thread stored 4, the loop ends and leaves it.
            for (int seen = most_running; now > seen && !most_running.compare_exchange_weak(
              seen, now); )
            {
            }
            for (int seen = most_of_one_timer; now_this > seen &&
            !most_of_one_timer.compare_exchange_weak(seen, now_this); )
            {
            }
            // Four periods long, so both timers come due again while a callback is still running
            // and there is always something that could overlap.
            std::this_thread::sleep_for(40ms);
            --*running_this;
            --running;
            ++finished;
          }, group);
      };
    auto first = make_timer();
    auto second = make_timer();
    rclcpp::ExecutorOptions options;
    options.context = context_;
    rclcpp::executors::MultiThreadedExecutor executor(options, kThreads);
    executor.add_node(node);
    const bool reentrant = test_case.type == rclcpp::CallbackGroupType::Reentrant;
    std::thread spinner([&executor]() {executor.spin();});
    // An exclusive group needs all 20 callbacks to give an overlap a fair chance to appear. A
    // reentrant one may stop as soon as both kinds of overlap have been seen.
    for (int i = 0; i < 1000 && finished < 20 &&
      !(reentrant && most_running == kThreads && most_of_one_timer > 1); ++i)
    {
      std::this_thread::sleep_for(10ms);
    }
    executor.cancel();
    spinner.join();
    if (reentrant) {
      EXPECT_EQ(most_running.load(), kThreads);
      EXPECT_GT(most_of_one_timer.load(), 1);
    } else {
      // Without enough finished callbacks, a maximum of 1 would prove little.
      EXPECT_GE(finished.load(), 20);
      EXPECT_EQ(most_running.load(), 1);
    }
  }
}

/// A participant of its own on the test's domain, writing geometry_msgs/Twist as any DDS
/// application can.
class TwistPeer
{
public:
  TwistPeer()
  : participant_(dds_create_participant(62, nullptr, nullptr)) {}
  // Deleting a participant also deletes what was created under it, so writers handed out by writer
  // must not be used after the peer is gone.
  ~TwistPeer() {dds_delete(participant_);}
  // A copy would hold the same handle and delete the participant a second time.
  TwistPeer(const TwistPeer &) = delete;
  TwistPeer & operator=(const TwistPeer &) = delete;

  dds_entity_t writer(const std::string & topic)
  {
    const auto * members =
      static_cast<const rosidl_typesupport_introspection_cpp::MessageMembers *>(
      rosidl_typesupport_introspection_cpp::get_message_type_support_handle<
        geometry_msgs::msg::Twist>()->data);
    // ROS puts "rt" before a topic's name in DDS, so "/mt_first" becomes "rt/mt_first". Without
    // the prefix the writer would not match the node's subscription.
    const int32_t dds_topic =
      rclcpp::detail::create_message_topic(participant_, "rt" + topic, *members);
    // DDS reports failure as a negative handle, so callers check that the result is greater than 0
    // before writing.
    return dds_create_writer(participant_, dds_topic, nullptr, nullptr);
  }

private:
  dds_entity_t participant_;
};

// Messages from a peer, to subscriptions in two mutually exclusive groups: the first callback
// waits for the second, which only another thread can run.
TEST_F(Spin, MultiThreadedRunsTwoGroupsAtOnceForAPeersMessages)
{
  auto node = make_node("two_groups");
  std::promise<void> second_ran;
  // A shared future, because the first callback may run more than once and has to be able to wait
  // each time.
  auto second_ran_future = second_ran.get_future().share();
  std::atomic_bool first_saw_second{false};
  std::atomic_int second_calls{0};
  rclcpp::SubscriptionOptions first_options;
  first_options.callback_group =
    node->create_callback_group(rclcpp::CallbackGroupType::MutuallyExclusive);
  rclcpp::SubscriptionOptions second_options;
  second_options.callback_group =
    node->create_callback_group(rclcpp::CallbackGroupType::MutuallyExclusive);
  auto first = node->create_subscription<geometry_msgs::msg::Twist>(
    "/mt_first", 10, [&](const geometry_msgs::msg::Twist &) {
      // Blocks its thread for up to 10 s. If the two groups could not run at once, the wait would
      // time out and the flag would stay false.
      first_saw_second = second_ran_future.wait_for(10s) == std::future_status::ready;
    }, first_options);
  auto second = node->create_subscription<geometry_msgs::msg::Twist>(
    "/mt_second", 10, [&](const geometry_msgs::msg::Twist & twist) {
      // The promise may be set only once; setting it again would throw, so later messages are just
      // counted.
      if (++second_calls == 1) {
        EXPECT_EQ(twist.angular.z, 0.5);
        second_ran.set_value();
      }
    }, second_options);

  TwistPeer peer;
  const dds_entity_t to_first = peer.writer("/mt_first");
  const dds_entity_t to_second = peer.writer("/mt_second");
  ASSERT_GT(to_first, 0);
  ASSERT_GT(to_second, 0);
  // Waits until both subscriptions have discovered the peer's writers. A message written before
  // that could be missed, and each topic gets just one.
  for (int i = 0; i < 1000 && (first->get_publisher_count() == 0 ||
    second->get_publisher_count() == 0); ++i)
  {
    std::this_thread::sleep_for(10ms);
  }
  rclcpp::ExecutorOptions options;
  options.context = context_;
  // Two threads are the least that can work: one is held by the waiting first callback and the
  // other runs the second.
  rclcpp::executors::MultiThreadedExecutor executor(options, 2);
  executor.add_node(node);
  std::thread spinner([&executor]() {executor.spin();});
  geometry_msgs::msg::Twist twist;
  twist.angular.z = 0.5;
  EXPECT_EQ(dds_write(to_first, &twist), DDS_RETCODE_OK);
  // Gives the first callback time to start waiting before the message that releases it is written.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(dds_write(to_second, &twist), DDS_RETCODE_OK);
  for (int i = 0; i < 1000 && !first_saw_second; ++i) {
    std::this_thread::sleep_for(10ms);
  }
  executor.cancel();
  spinner.join();
  EXPECT_TRUE(first_saw_second.load());
}

TEST_F(Spin, MultiThreadedRethrowsACallbacksExceptionOnSpinsThread)
{
  auto node = make_node("mt_thrower");
  std::atomic_int calls{0};
  // Keeps another thread busy with ordinary work, so the exception has to end a spin in which
  // other callbacks are running.
  auto quiet = node->create_wall_timer(1ms, [&calls]() {++calls;});
  // A node holds its groups weakly, as in rclcpp: the group lives as long as this.
  auto reentrant = node->create_callback_group(rclcpp::CallbackGroupType::Reentrant);
  auto thrower = node->create_wall_timer(
    20ms, []() {throw std::runtime_error("from a worker");}, reentrant);
  rclcpp::ExecutorOptions options;
  options.context = context_;
  rclcpp::executors::MultiThreadedExecutor executor(options, 3);
  executor.add_node(node);
  // If the exception were swallowed, spin would go on; the guard then makes it return, which the
  // failure after it reports.
  give_up_after(20s);
  try {
    // The callback throws on whichever thread runs it. Catching it here shows that spin hands it
    // on to the thread that called it.
    executor.spin();
    ADD_FAILURE() << "spin returned";
  } catch (const std::runtime_error & error) {
    EXPECT_STREQ(error.what(), "from a worker");
  }
  // The exception ends the spin but not the context. This is checked before the test shuts the
  // context down itself, and it also shows that the guard did not end the spin.
  EXPECT_TRUE(rclcpp::ok(context_));
  EXPECT_FALSE(executor.is_spinning());
  // Comes before join_stopper so that the guard sees the context down and ends at once, rather
  // than waiting out its 20 s.
  context_->shutdown("test done");
  join_stopper();
}

}  // namespace
