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

// Action servers and clients of this library with each other, over Cyclone DDS on loopback:
// the goal rules first, then one process holding both ends, and the faults a robot meets.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "example_interfaces/action/fibonacci.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rclcpp_action/rclcpp_action.hpp"

namespace
{

using namespace std::chrono_literals;
using Fibonacci = example_interfaces::action::Fibonacci;
using GoalHandle = rclcpp_action::ServerGoalHandle<Fibonacci>;
using ClientHandle = rclcpp_action::ClientGoalHandle<Fibonacci>;
using action_msgs::msg::GoalStatus;
using action_msgs::srv::CancelGoal;
using rclcpp_action::detail::GoalEvent;

// Checks the goal rules by calling the library's functions directly, then runs a server and a
// client against each other inside one process. For the second part the Actions fixture spins one
// executor on a background thread, so callbacks run there while the test body waits on futures.
// The server's accept callback files each goal handle in script_, where the test body picks it up
// with wait_for_goal and moves the goal on by hand. A server has to exist before make_client or
// plain_client is called, because both wait up to 20 s to discover it.
constexpr int kDomainId = 62;

// ---- Rules without a network -----------------------------------------------------------------

TEST(GoalRules, StatusMovesOnlyAsTheGoalStateMachineAllows)
{
  // One row per attempted transition. A 0 in `to` can mark a refusal because no allowed move in
  // the table ends in status 0.
  struct Move
  {
    int8_t from;
    GoalEvent event;
    int8_t to;  // 0: refused
    // For a refused move, the middle part of the expected error message; empty where the move is
    // allowed.
    const char * text;
  };
  const Move moves[] = {
    {GoalStatus::STATUS_ACCEPTED, GoalEvent::EXECUTE, GoalStatus::STATUS_EXECUTING, ""},
    {GoalStatus::STATUS_ACCEPTED, GoalEvent::CANCEL_GOAL, GoalStatus::STATUS_CANCELING, ""},
    {GoalStatus::STATUS_ACCEPTED, GoalEvent::SUCCEED, 0, "state ACCEPTED with event SUCCEED"},
    {GoalStatus::STATUS_EXECUTING, GoalEvent::SUCCEED, GoalStatus::STATUS_SUCCEEDED, ""},
    {GoalStatus::STATUS_EXECUTING, GoalEvent::ABORT, GoalStatus::STATUS_ABORTED, ""},
    {GoalStatus::STATUS_EXECUTING, GoalEvent::CANCELED, 0, "state EXECUTING with event CANCELED"},
    {GoalStatus::STATUS_CANCELING, GoalEvent::CANCELED, GoalStatus::STATUS_CANCELED, ""},
    {GoalStatus::STATUS_CANCELING, GoalEvent::SUCCEED, GoalStatus::STATUS_SUCCEEDED, ""},
    {GoalStatus::STATUS_CANCELING, GoalEvent::EXECUTE, 0, "state CANCELING with event EXECUTE"},
    {GoalStatus::STATUS_SUCCEEDED, GoalEvent::ABORT, 0, "state SUCCEEDED with event ABORT"},
  };
  for (const Move & move : moves) {
    if (move.to != 0) {
      EXPECT_EQ(rclcpp_action::detail::next_goal_status(move.from, move.event), move.to);
      continue;
    }
    try {
      // The call has to throw here, so its value is dropped and the next line records a failure if
      // it returns. An exception of another type leaves the test body and fails the test as well.
      rclcpp_action::detail::next_goal_status(move.from, move.event);
      ADD_FAILURE() << "allowed: " << move.text;
    } catch (const rclcpp::exceptions::RCLError & error) {
      // For ACCEPTED with SUCCEED the text sought is "goal_handle attempted invalid transition
      // from state ACCEPTED with event SUCCEED, at ". The closing ", at " pins the end of the
      // event name, and whatever follows it is left uncompared.
      EXPECT_NE(
        std::string(error.what()).find(
          std::string("goal_handle attempted invalid transition from ") + move.text + ", at "),
        std::string::npos) << error.what();
    }
  }
}

TEST(GoalRules, CancelRequestsChooseAsRclActionDoes)
{
  using rclcpp_action::detail::GoalSummary;
  // The other 15 bytes are zero, so the ids of this test differ in their first byte alone.
  auto uuid = [](uint8_t first) {
      rclcpp_action::GoalUUID id{};
      id[0] = first;
      return id;
    };
  auto stamp = [](int32_t sec) {
      builtin_interfaces::msg::Time time;
      time.sec = sec;
      return time;
    };
  // `chosen` in the cases below refers to these goals by index, which is one less than the id
  // byte: id 3 is index 2. Of the four, those at 0 and 2 are still open to a cancel request; the
  // others have finished or are already canceling.
  const std::vector<GoalSummary> goals = {
    {uuid(1), stamp(10), GoalStatus::STATUS_EXECUTING},
    {uuid(2), stamp(20), GoalStatus::STATUS_SUCCEEDED},
    {uuid(3), stamp(30), GoalStatus::STATUS_ACCEPTED},
    {uuid(4), stamp(40), GoalStatus::STATUS_CANCELING},
  };
  // A request as the table gives it: id 0 leaves the request's id unset, and before 0 gives it a
  // zero stamp. With both at 0 it asks for all goals.
  struct Case
  {
    const char * label;
    uint8_t id;
    int32_t before;
    // Indices into `goals`, compared as a vector, so the order in which they are returned counts
    // too.
    std::vector<size_t> chosen;
    // Compared in every row, also where goals are chosen. The first row expects goal 0 and still
    // ERROR_UNKNOWN_GOAL_ID, so the code tells nothing on its own: it has to be read together with
    // the list.
    int8_t code_if_none;
  };
  // Two rows worked out: before 25 s, the stamps 10 and 20 qualify, but the goal at 20 has
  // succeeded, which leaves index 0. With id 3 and 15 s, index 0 is taken for its stamp of 10 and
  // index 2 for its id, although its own stamp of 30 is past the limit.
  const Case cases[] = {
    {"one goal by id", 1, 0, {0}, CancelGoal::Response::ERROR_UNKNOWN_GOAL_ID},
    {"an unknown id", 9, 0, {}, CancelGoal::Response::ERROR_UNKNOWN_GOAL_ID},
    {"a finished goal by id", 2, 0, {}, CancelGoal::Response::ERROR_GOAL_TERMINATED},
    {"a canceling goal by id", 4, 0, {}, CancelGoal::Response::ERROR_GOAL_TERMINATED},
    {"all", 0, 0, {0, 2}, CancelGoal::Response::ERROR_NONE},
    {"all before 25 s", 0, 25, {0}, CancelGoal::Response::ERROR_NONE},
    {"all before 5 s", 0, 5, {}, CancelGoal::Response::ERROR_NONE},
    {"one by id and all before 15 s", 3, 15, {0, 2}, CancelGoal::Response::ERROR_NONE},
  };
  for (const Case & c : cases) {
    action_msgs::msg::GoalInfo request;
    if (c.id != 0) {
      request.goal_id.uuid = uuid(c.id);
    }
    request.stamp = stamp(c.before);
    // None of the expected codes is -1, so a call that leaves the code unset fails the comparison
    // below.
    int8_t code = -1;
    EXPECT_EQ(rclcpp_action::detail::select_goals_to_cancel(goals, request, code), c.chosen)
      << c.label;
    EXPECT_EQ(code, c.code_if_none) << c.label;
  }
}

TEST(GoalRules, GoalIdsPrintAsThirtyTwoHexDigits)
{
  // Bytes 0, 1 and 15 are set: 0x06 shows that a leading zero is printed, and the 13 zero bytes
  // between give 26 zeros, so 2 + 2 + 26 + 2 makes 32 digits.
  rclcpp_action::GoalUUID id{};
  id[0] = 0x81;
  id[1] = 0x06;
  id[15] = 0x4c;
  EXPECT_EQ(rclcpp_action::to_string(id), "8106000000000000000000000000004c");
  EXPECT_NE(rclcpp_action::generate_goal_id(), rclcpp_action::generate_goal_id());
}

// ---- Both ends in one process ----------------------------------------------------------------

/// What the server side of a test does with goals; each test sets what it needs.
struct ServerScript
{
  // Answers goals with an order of 0 or more; the server's goal callback rejects negative orders
  // before it looks here.
  rclcpp_action::GoalResponse on_goal = rclcpp_action::GoalResponse::ACCEPT_AND_EXECUTE;
  rclcpp_action::CancelResponse on_cancel = rclcpp_action::CancelResponse::ACCEPT;
  // Guards `accepted`, which the executor's thread fills while the test's thread reads it.
  std::mutex mutex;
  // In order of acceptance. These are owning references: a goal stays alive through them even if
  // the test keeps no handle of its own.
  std::vector<std::shared_ptr<GoalHandle>> accepted;

  // Polls for the goal accepted at `index`, counted from 0, and returns nullptr after 20 s. The
  // wait is needed because a client can have its goal response before the accept callback has
  // filed the handle.
  std::shared_ptr<GoalHandle> wait_for_goal(size_t index)
  {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
      {
        // The lock is held for the look alone and released before the sleep, so that the accept
        // callback can get in.
        std::lock_guard<std::mutex> lock(mutex);
        if (accepted.size() > index) {
          return accepted[index];
        }
      }
      std::this_thread::sleep_for(5ms);
    }
    return nullptr;
  }
};

template<typename T>
bool ready(const std::shared_future<T> & future, std::chrono::seconds timeout = 20s)
{
  // valid() comes first because waiting on a future without shared state is undefined. A timeout
  // of 0 s makes this a plain check without waiting.
  return future.valid() && future.wait_for(timeout) == std::future_status::ready;
}

std::shared_ptr<Fibonacci::Result> sequence_result(std::vector<int32_t> sequence)
{
  auto result = std::make_shared<Fibonacci::Result>();
  result->sequence = std::move(sequence);
  return result;
}

// GoogleTest builds a new fixture object for each test, so the context, nodes, script and spinning
// thread are not carried from one test to the next.
class Actions : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // test_wait_set's domain; the discovery tag keeps the two apart.
    setenv("ROS_LOCALHOST_ONLY", "1", 1);
    // Has to be set before the nodes exist, since Cyclone DDS reads its configuration when it
    // creates the domain.
    setenv(
      "CYCLONEDDS_URI",
      "<CycloneDDS><Domain><Discovery><Tag>actions</Tag></Discovery></Domain></CycloneDDS>", 1);
    const char * argv[] = {"test_action"};
    rclcpp::InitOptions options;
    options.set_domain_id(kDomainId);
    // A context of the test's own instead of the global default one, which is why both nodes and
    // the executor are handed it explicitly.
    context_ = std::make_shared<rclcpp::Context>();
    context_->init(1, argv, options);
    server_node_ =
      std::make_shared<rclcpp::Node>("fibonacci_server", rclcpp::NodeOptions().context(context_));
    client_node_ =
      std::make_shared<rclcpp::Node>("fibonacci_client", rclcpp::NodeOptions().context(context_));
    rclcpp::ExecutorOptions executor_options;
    executor_options.context = context_;
    executor_ = std::make_unique<rclcpp::executors::SingleThreadedExecutor>(executor_options);
    executor_->add_node(server_node_);
    executor_->add_node(client_node_);
    spinner_ = std::thread([this] {executor_->spin();});
    // A cancel before the spin starts would be lost.
    while (!executor_->is_spinning()) {
      std::this_thread::sleep_for(1ms);
    }
  }

  // Spinning is stopped and joined first, so no callback can run while the objects it uses are
  // destroyed. The client and server then go before the nodes they were made on, and the context
  // is shut down last.
  void TearDown() override
  {
    executor_->cancel();
    spinner_.join();
    client_.reset();
    server_.reset();
    // No lock is needed here: the thread that fills the list has been joined.
    script_.accepted.clear();
    executor_.reset();
    client_node_.reset();
    server_node_.reset();
    context_->shutdown("test done");
    unsetenv("CYCLONEDDS_URI");
  }

  // Creates the "fibonacci" server with its three callbacks: answer a goal, answer a cancel
  // request, take over an accepted goal. They run on the spinning thread and read script_ at each
  // call, so a test can change the cancel answer between requests.
  void make_server(
    const rcl_action_server_options_t & options =
    rcl_action_server_get_default_options())
  {
    server_ = rclcpp_action::create_server<Fibonacci>(
      server_node_, "fibonacci",
      [this](const rclcpp_action::GoalUUID &, std::shared_ptr<const Fibonacci::Goal> goal) {
        return goal->order < 0 ? rclcpp_action::GoalResponse::REJECT : script_.on_goal;
      },
      [this](std::shared_ptr<GoalHandle>) {return script_.on_cancel;},
      [this](std::shared_ptr<GoalHandle> handle) {
        // Storing the handle keeps the goal going after the callback returns; a goal whose handles
        // are all let go ends canceled.
        std::lock_guard<std::mutex> lock(script_.mutex);
        script_.accepted.push_back(handle);
      }, options);
  }

  // Call make_server first: without a server the wait runs its full 20 s and fails.
  void make_client()
  {
    client_ = rclcpp_action::create_client<Fibonacci>(client_node_, "fibonacci");
    ASSERT_TRUE(client_->wait_for_action_server(20s));
  }

  // Sends a goal and blocks until the server has answered it. Returns nullptr for a rejected goal,
  // and also after a timeout. It belongs on the test's thread: called from a callback, it would
  // block the one thread that can deliver the answer.
  std::shared_ptr<ClientHandle> send(
    int32_t order,
    const rclcpp_action::Client<Fibonacci>::SendGoalOptions & options = {})
  {
    Fibonacci::Goal goal;
    goal.order = order;
    auto future = client_->async_send_goal(goal, options);
    EXPECT_TRUE(ready(future));
    // Checks again without waiting, because get() on a future that timed out would block with no
    // limit.
    return ready(future, 0s) ? future.get() : nullptr;
  }

  /// A plain service client of one of the server's services, as another program may have.
  template<typename ServiceT>
  typename rclcpp::Client<ServiceT>::SharedPtr plain_client(const std::string & service)
  {
    auto client = client_node_->create_client<ServiceT>("/fibonacci/_action/" + service);
    EXPECT_TRUE(client->wait_for_service(20s));
    return client;
  }

  rclcpp::Context::SharedPtr context_;
  rclcpp::Node::SharedPtr server_node_;
  rclcpp::Node::SharedPtr client_node_;
  std::unique_ptr<rclcpp::executors::SingleThreadedExecutor> executor_;
  std::thread spinner_;
  ServerScript script_;
  rclcpp_action::Server<Fibonacci>::SharedPtr server_;
  rclcpp_action::Client<Fibonacci>::SharedPtr client_;
};

TEST_F(Actions, ClientWaitsForAServerThatIsThere)
{
  // The client is made before the server on purpose: the short wait has to come back false, and
  // the same client has to find the server once it appears.
  client_ = rclcpp_action::create_client<Fibonacci>(client_node_, "fibonacci");
  EXPECT_FALSE(client_->action_server_is_ready());
  EXPECT_FALSE(client_->wait_for_action_server(200ms));
  make_server();
  EXPECT_TRUE(client_->wait_for_action_server(20s));
  const auto topics = client_node_->get_topic_names_and_types();
  ASSERT_EQ(topics.count("/fibonacci/_action/feedback"), 1u);
  // The feedback type belongs to this one action, while the status topic below uses a message type
  // shared by all actions.
  EXPECT_EQ(
    topics.at("/fibonacci/_action/feedback"),
    std::vector<std::string>{"example_interfaces/action/Fibonacci_FeedbackMessage"});
  ASSERT_EQ(topics.count("/fibonacci/_action/status"), 1u);
  EXPECT_EQ(
    topics.at("/fibonacci/_action/status"),
    std::vector<std::string>{"action_msgs/msg/GoalStatusArray"});
}

TEST_F(Actions, GoalRunsWithFeedbackToItsResult)
{
  make_server();
  make_client();
  std::mutex mutex;
  std::vector<std::vector<int32_t>> feedback;
  // Takes one value: a second result callback would make set_value throw.
  std::promise<ClientHandle::WrappedResult> result;
  std::atomic<int> goal_responses{0};
  rclcpp_action::Client<Fibonacci>::SendGoalOptions options;
  options.goal_response_callback = [&](std::shared_ptr<ClientHandle> handle) {
      EXPECT_TRUE(handle);
      ++goal_responses;
    };
  options.feedback_callback =
    [&](std::shared_ptr<ClientHandle>, const std::shared_ptr<const Fibonacci::Feedback> f) {
      // The callback runs on the executor's thread, while the test's thread reads the list at the
      // end.
      std::lock_guard<std::mutex> lock(mutex);
      feedback.push_back(f->sequence);
    };
  options.result_callback = [&](const ClientHandle::WrappedResult & wrapped) {
      result.set_value(wrapped);
    };
  auto handle = send(4, options);
  ASSERT_TRUE(handle);
  // The count is already 1 when send returns, so the response callback has to run before the
  // future is made ready.
  EXPECT_EQ(goal_responses.load(), 1);
  EXPECT_EQ(handle->get_goal_stamp().nanoseconds(), 0);  // as an rclcpp server replies
  EXPECT_TRUE(handle->is_feedback_aware());
  // Giving a result callback is enough to have the result fetched; this test does not ask for it
  // before it is delivered.
  EXPECT_TRUE(handle->is_result_aware());

  auto goal = script_.wait_for_goal(0);
  ASSERT_TRUE(goal);
  EXPECT_EQ(goal->get_goal_id(), handle->get_goal_id());
  EXPECT_EQ(goal->get_goal()->order, 4);
  EXPECT_TRUE(goal->is_executing());
  // Feedback is sent at once: with no subscription matched yet it would be lost, and the
  // client's subscription matched before wait_for_action_server returned.
  goal->publish_feedback(std::make_shared<Fibonacci::Feedback>());
  auto partial = std::make_shared<Fibonacci::Feedback>();
  partial->sequence = {0, 1, 1};
  goal->publish_feedback(partial);
  goal->succeed(sequence_result({0, 1, 1, 2, 3}));
  EXPECT_FALSE(goal->is_active());

  auto wrapped_future = result.get_future();
  ASSERT_EQ(wrapped_future.wait_for(20s), std::future_status::ready);
  const auto wrapped = wrapped_future.get();
  EXPECT_EQ(wrapped.code, rclcpp_action::ResultCode::SUCCEEDED);
  EXPECT_EQ(wrapped.goal_id, handle->get_goal_id());
  EXPECT_EQ(wrapped.result->sequence, (std::vector<int32_t>{0, 1, 1, 2, 3}));
  EXPECT_EQ(handle->get_status(), GoalStatus::STATUS_SUCCEEDED);
  {
    std::lock_guard<std::mutex> lock(mutex);
    // Both messages have to be in, and in order, by the time the result is. The first was
    // published as default-constructed and shows up as the empty sequence.
    EXPECT_EQ(feedback, (std::vector<std::vector<int32_t>>{{}, {0, 1, 1}}));
  }
  // Delivered, the goal is no longer the client's to ask about.
  EXPECT_THROW(
    client_->async_get_result(handle),
    rclcpp_action::exceptions::UnknownGoalHandleError);
}

TEST_F(Actions, RejectedGoalGivesNoHandle)
{
  make_server();
  make_client();
  std::promise<bool> answered_null;
  rclcpp_action::Client<Fibonacci>::SendGoalOptions options;
  options.goal_response_callback = [&](std::shared_ptr<ClientHandle> handle) {
      answered_null.set_value(handle == nullptr);
    };
  // A negative order is rejected by the server's goal callback. The response callback still runs,
  // with a null handle.
  EXPECT_EQ(send(-1, options), nullptr);
  auto answer = answered_null.get_future();
  ASSERT_EQ(answer.wait_for(20s), std::future_status::ready);
  EXPECT_TRUE(answer.get());
}

TEST_F(Actions, DeferredGoalStartsOnExecuteAndCannotStartOnceCanceling)
{
  script_.on_goal = rclcpp_action::GoalResponse::ACCEPT_AND_DEFER;
  make_server();
  make_client();
  // send waits for each answer, so the first goal is accepted before the second goes out, and
  // indices 0 and 1 below match `first` and `second`.
  auto first = send(3);
  auto second = send(5);
  ASSERT_TRUE(first && second);
  auto first_goal = script_.wait_for_goal(0);
  auto second_goal = script_.wait_for_goal(1);
  ASSERT_TRUE(first_goal && second_goal);
  // Accepted but deferred: the goal counts as active although nothing has started it.
  EXPECT_TRUE(first_goal->is_active());
  EXPECT_FALSE(first_goal->is_executing());
  first_goal->execute();
  EXPECT_TRUE(first_goal->is_executing());

  auto canceled = client_->async_cancel_goal(second);
  ASSERT_TRUE(ready(canceled));
  EXPECT_EQ(canceled.get()->return_code, CancelGoal::Response::ERROR_NONE);
  ASSERT_EQ(canceled.get()->goals_canceling.size(), 1u);
  EXPECT_EQ(canceled.get()->goals_canceling[0].goal_id.uuid, second->get_goal_id());
  // The goal is already in the canceling state when the client has its reply; the server side did
  // nothing for it beyond accepting the request.
  EXPECT_TRUE(second_goal->is_canceling());
  try {
    second_goal->execute();
    ADD_FAILURE() << "a canceling goal was executed";
  } catch (const rclcpp::exceptions::RCLError & error) {
    EXPECT_NE(
      std::string(error.what()).find(
        "goal_handle attempted invalid transition from state CANCELING with event EXECUTE"),
      std::string::npos) << error.what();
  }
  // Allowed because the goal is canceling; from executing, the same step would be refused.
  second_goal->canceled(sequence_result({0}));
  // Neither goal was sent with a result callback, so the results are asked for explicitly, here
  // after the goal has ended.
  auto result = client_->async_get_result(second);
  ASSERT_TRUE(ready(result));
  EXPECT_EQ(result.get().code, rclcpp_action::ResultCode::CANCELED);
  EXPECT_EQ(result.get().result->sequence, std::vector<int32_t>{0});
  first_goal->abort(sequence_result({}));
  auto first_result = client_->async_get_result(first);
  ASSERT_TRUE(ready(first_result));
  EXPECT_EQ(first_result.get().code, rclcpp_action::ResultCode::ABORTED);
}

TEST_F(Actions, CancelRequestsAnswerByTheirRules)
{
  make_server();
  make_client();
  auto early = send(1);
  auto late = send(2);
  ASSERT_TRUE(early && late);
  auto early_goal = script_.wait_for_goal(0);
  auto late_goal = script_.wait_for_goal(1);
  ASSERT_TRUE(early_goal && late_goal);

  // Nothing is canceled where the user refuses.
  script_.on_cancel = rclcpp_action::CancelResponse::REJECT;
  auto refused = client_->async_cancel_all_goals();
  ASSERT_TRUE(ready(refused));
  EXPECT_EQ(refused.get()->return_code, CancelGoal::Response::ERROR_REJECTED);
  EXPECT_TRUE(refused.get()->goals_canceling.empty());
  // A refused cancel request leaves the goal's state as it was.
  EXPECT_TRUE(early_goal->is_executing());

  // An id the server never had.
  auto cancel = plain_client<CancelGoal>("cancel_goal");
  auto unknown = std::make_shared<CancelGoal::Request>();
  unknown->goal_info.goal_id.uuid = rclcpp_action::generate_goal_id();
  auto unknown_reply = cancel->async_send_request(unknown).share();
  ASSERT_TRUE(ready(unknown_reply));
  EXPECT_EQ(unknown_reply.get()->return_code, CancelGoal::Response::ERROR_UNKNOWN_GOAL_ID);

  // Goals accepted up to a time: the early one alone.
  script_.on_cancel = rclcpp_action::CancelResponse::ACCEPT;
  // Finished first, so that it is not chosen: its acceptance stamp also lies before the limit
  // taken on the next line.
  late_goal->succeed(sequence_result({1}));
  auto before = client_->async_cancel_goals_before(server_node_->now());
  ASSERT_TRUE(ready(before));
  EXPECT_EQ(before.get()->return_code, CancelGoal::Response::ERROR_NONE);
  ASSERT_EQ(before.get()->goals_canceling.size(), 1u);
  EXPECT_EQ(before.get()->goals_canceling[0].goal_id.uuid, early->get_goal_id());
  EXPECT_NE(before.get()->goals_canceling[0].stamp.sec, 0);  // the acceptance stamp
  EXPECT_TRUE(early_goal->is_canceling());

  // A finished goal by id, and then nothing left to cancel.
  auto finished = client_->async_cancel_goal(late);
  ASSERT_TRUE(ready(finished));
  EXPECT_EQ(finished.get()->return_code, CancelGoal::Response::ERROR_GOAL_TERMINATED);
  early_goal->canceled(sequence_result({}));
  // One goal has succeeded and the other is canceled. An empty list with ERROR_NONE means there
  // was nothing to cancel, unlike the refusal above, where the list is empty with ERROR_REJECTED.
  auto nothing = client_->async_cancel_all_goals();
  ASSERT_TRUE(ready(nothing));
  EXPECT_EQ(nothing.get()->return_code, CancelGoal::Response::ERROR_NONE);
  EXPECT_TRUE(nothing.get()->goals_canceling.empty());
}

// ---- Faults ----------------------------------------------------------------------------------

TEST_F(Actions, ServerKeepsTheResultOfAGoalWhoseClientWentAway)
{
  make_server();
  make_client();
  auto handle = send(6);
  ASSERT_TRUE(handle);
  // Copied out now, because the handle is let go before the result is asked for.
  const auto uuid = handle->get_goal_id();
  auto goal = script_.wait_for_goal(0);
  ASSERT_TRUE(goal);
  handle.reset();
  client_.reset();  // mid-goal
  // Publishing and finishing have to work with no action client left to listen.
  goal->publish_feedback(std::make_shared<Fibonacci::Feedback>());
  goal->succeed(sequence_result({0, 1}));

  // Asks for the result by id alone, as a program that never sent the goal could. It gets the
  // status and sequence the server kept.
  auto get_result = plain_client<Fibonacci::Impl::GetResultService>("get_result");
  auto request = std::make_shared<Fibonacci::Impl::GetResultService::Request>();
  request->goal_id.uuid = uuid;
  auto reply = get_result->async_send_request(request).share();
  ASSERT_TRUE(ready(reply));
  EXPECT_EQ(reply.get()->status, GoalStatus::STATUS_SUCCEEDED);
  EXPECT_EQ(reply.get()->result.sequence, (std::vector<int32_t>{0, 1}));
}

TEST_F(Actions, ResultAwaitedFromAServerThatWentAwayEndsUnknown)
{
  make_server();
  make_client();
  std::promise<ClientHandle::WrappedResult> result;
  rclcpp_action::Client<Fibonacci>::SendGoalOptions options;
  options.result_callback = [&](const ClientHandle::WrappedResult & wrapped) {
      result.set_value(wrapped);
    };
  auto handle = send(7, options);
  ASSERT_TRUE(handle);
  auto goal = script_.wait_for_goal(0);
  ASSERT_TRUE(goal);
  // The test still holds `goal`, so the server goes away while one of its goal handles lives on.
  server_.reset();  // mid-goal
  auto wrapped = result.get_future();
  // The client has to notice the loss and finish the pending result itself, with code UNKNOWN,
  // instead of waiting for an answer that cannot come.
  ASSERT_EQ(wrapped.wait_for(20s), std::future_status::ready);
  EXPECT_EQ(wrapped.get().code, rclcpp_action::ResultCode::UNKNOWN);
  EXPECT_EQ(handle->get_status(), GoalStatus::STATUS_UNKNOWN);
  // The user's handle outlives its server harmlessly.
  EXPECT_NO_THROW(goal->succeed(sequence_result({})));
  EXPECT_FALSE(client_->action_server_is_ready());
}

TEST_F(Actions, ResultAskedAfterItsTimeoutIsUnknown)
{
  auto options = rcl_action_server_get_default_options();
  // 300 ms is 300,000,000 ns. It has to be in the options before the server is created from them.
  options.result_timeout.nanoseconds = RCL_MS_TO_NS(300);
  make_server(options);
  make_client();
  auto handle = send(2);
  ASSERT_TRUE(handle);
  auto goal = script_.wait_for_goal(0);
  ASSERT_TRUE(goal);
  goal->succeed(sequence_result({0, 1}));
  // Forgotten once the expiry timer next looks, a period after the goal finished.
  std::this_thread::sleep_for(1500ms);
  // No result callback was given to send, so this is the first request for the result, made well
  // after the 300 ms have passed.
  auto result = client_->async_get_result(handle);
  ASSERT_TRUE(ready(result));
  EXPECT_EQ(result.get().code, rclcpp_action::ResultCode::UNKNOWN);
  // There is still a result object to read, but it is empty and not the {0, 1} the goal succeeded
  // with.
  EXPECT_TRUE(result.get().result->sequence.empty());
}

TEST_F(Actions, DuplicateGoalIdIsRefusedAndTheServerGoesOn)
{
  make_server();
  // The raw service lets the test pick the goal id itself, which it needs in order to send the
  // same one twice.
  auto send_goal = plain_client<Fibonacci::Impl::SendGoalService>("send_goal");
  auto request = std::make_shared<Fibonacci::Impl::SendGoalService::Request>();
  request->goal_id.uuid = rclcpp_action::generate_goal_id();
  request->goal.order = 3;
  auto first = send_goal->async_send_request(request).share();
  ASSERT_TRUE(ready(first));
  EXPECT_TRUE(first.get()->accepted);
  auto goal = script_.wait_for_goal(0);
  ASSERT_TRUE(goal);
  goal->succeed(sequence_result({0}));
  // Finished but kept: its id is still taken.
  auto second = send_goal->async_send_request(request).share();
  ASSERT_TRUE(ready(second));
  EXPECT_FALSE(second.get()->accepted);
  // The same request with a fresh id is accepted, which shows that the refusal was about the id
  // and that the server still takes goals.
  request->goal_id.uuid = rclcpp_action::generate_goal_id();
  auto third = send_goal->async_send_request(request).share();
  ASSERT_TRUE(ready(third));
  EXPECT_TRUE(third.get()->accepted);
  std::lock_guard<std::mutex> lock(script_.mutex);
  // The first and third goals; the refused one did not reach the accept callback.
  EXPECT_EQ(script_.accepted.size(), 2u);
}

TEST_F(Actions, GoalHandleLetGoEndsItsGoalCanceled)
{
  make_server();
  make_client();
  auto handle = send(3);
  ASSERT_TRUE(handle);
  // The returned handle is not kept, so the list holds the test's one reference to the goal.
  ASSERT_TRUE(script_.wait_for_goal(0));
  {
    std::lock_guard<std::mutex> lock(script_.mutex);
    // Lets the handle go without finishing the goal. No cancel was requested, yet the client has
    // to receive CANCELED and not wait without end.
    script_.accepted.clear();
  }
  auto result = client_->async_get_result(handle);
  ASSERT_TRUE(ready(result));
  EXPECT_EQ(result.get().code, rclcpp_action::ResultCode::CANCELED);
}

}  // namespace
