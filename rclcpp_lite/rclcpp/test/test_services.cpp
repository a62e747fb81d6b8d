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


// Services and clients between nodes of one process, over the middleware: requests answered
// in every callback form, several clients of one service at once, replies meant for another
// client left alone, and waiting for a service.

#include <dds/dds.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dds/endpoint_topic.hpp"
#include "dds/message_topic.hpp"
#include "dds/qos_mapping.hpp"
#include "rcl_interfaces/srv/list_parameters.hpp"
#include "rcl_interfaces/srv/set_parameters.hpp"
#include "rcl_interfaces/srv/set_parameters_atomically.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rclcpp_lite_test_msgs/srv/echo.hpp"
#include "rcutils/logging.h"
#include "rosidl_typesupport_introspection_cpp/service_introspection.hpp"

namespace
{

using namespace std::chrono_literals;
using rclcpp_lite_test_msgs::srv::Echo;

// Used both for the context in SetUp and for the participant of RawRequester. The two must agree,
// since DDS participants in different domains do not discover each other.
constexpr size_t kDomainId = 72;

// Places a node in the context of the running test rather than in the global default one, which
// this fixture does not initialise.
rclcpp::NodeOptions options_in(const rclcpp::Context::SharedPtr & context)
{
  return rclcpp::NodeOptions().context(context);
}

Echo::Request::SharedPtr echo_request(const std::string & text, int64_t number)
{
  auto request = std::make_shared<Echo::Request>();
  request->text = text;
  request->number = number;
  return request;
}

// A server node spun by a thread of its own, and a client node the test spins itself.
class ServicesTest : public ::testing::Test
{
protected:
  // The context is initialised before the nodes are made in it. Nothing is spun yet, so a test can
  // create its services first and then call serve.
  void SetUp() override
  {
    rclcpp::InitOptions init_options;
    init_options.set_domain_id(kDomainId);
    context_ = std::make_shared<rclcpp::Context>();
    const char * argv[] = {"test_services"};
    context_->init(1, argv, init_options);
    server_node_ = std::make_shared<rclcpp::Node>("server", options_in(context_));
    client_node_ = std::make_shared<rclcpp::Node>("asker", options_in(context_));
  }

  void TearDown() override
  {
    // The executor thread has to end before the context and nodes it works with are shut down and
    // released.
    stop_serving();
    context_->shutdown("test over");
  }

  // Spins the server node on a thread of its own, so that the test thread can block on the client
  // node while requests are being answered.
  void serve()
  {
    rclcpp::ExecutorOptions options;
    // Without this the executor would belong to the global default context instead of the one
    // holding the node.
    options.context = context_;
    server_executor_ = std::make_shared<rclcpp::executors::SingleThreadedExecutor>(options);
    server_executor_->add_node(server_node_);
    server_thread_ = std::thread([this]() {server_executor_->spin();});
  }

  // May be called more than once: after the join the thread is no longer joinable, and the second
  // call does nothing. Tests use this to stop early, and TearDown calls it again.
  void stop_serving()
  {
    if (server_thread_.joinable()) {
      // spin returns only once it is cancelled, so a join without this would wait forever.
      server_executor_->cancel();
      server_thread_.join();
    }
  }

  rclcpp::Context::SharedPtr context_;
  rclcpp::Node::SharedPtr server_node_;
  rclcpp::Node::SharedPtr client_node_;
  std::shared_ptr<rclcpp::executors::SingleThreadedExecutor> server_executor_;
  std::thread server_thread_;
};

// Sends the same request to three services whose callbacks differ in their parameters. The prefix
// in each reply shows which callback produced it.
TEST_F(ServicesTest, AnswersInEveryCallbackForm)
{
  auto plain = server_node_->create_service<Echo>(
    "plain", [](const std::shared_ptr<Echo::Request> request,
    std::shared_ptr<Echo::Response> response) {
      response->text = "plain " + request->text;
      response->number = request->number + 1;
    });
  // Filled on the server thread without a lock. The test reads it only after stop_serving has
  // joined that thread.
  std::vector<int64_t> seen_sequences;
  // The ~ stands for the node's own name, so the service becomes /server/with_header, as checked
  // below.
  auto with_header = server_node_->create_service<Echo>(
    "~/with_header", [&seen_sequences](const std::shared_ptr<rmw_request_id_t> request_id,
    const std::shared_ptr<Echo::Request> request, std::shared_ptr<Echo::Response> response) {
      seen_sequences.push_back(request_id->sequence_number);
      response->text = "header " + request->text;
    });
  // This form has no response parameter, so nothing is sent when the callback returns. The reply
  // goes out through send_response, and the request id says whom it is for.
  auto deferred = server_node_->create_service<Echo>(
    "deferred", [](const std::shared_ptr<rclcpp::Service<Echo>> service,
    const std::shared_ptr<rmw_request_id_t> request_id,
    const std::shared_ptr<Echo::Request> request) {
      Echo::Response response;
      response.text = "later " + request->text;
      service->send_response(*request_id, response);
    });
  EXPECT_STREQ(plain->get_service_name(), "/plain");
  EXPECT_STREQ(with_header->get_service_name(), "/server/with_header");
  serve();

  struct Case
  {
    std::string service;
    std::string expected_text;
  };
  const std::vector<Case> cases = {
    {"/plain", "plain hello"}, {"/server/with_header", "header hello"},
    {"/deferred", "later hello"}};
  for (const auto & c : cases) {
    auto client = client_node_->create_client<Echo>(c.service);
    ASSERT_TRUE(client->wait_for_service(20s)) << c.service;
    auto future = client->async_send_request(echo_request("hello", 41));
    ASSERT_EQ(
      rclcpp::spin_until_future_complete(client_node_, future, 20s),
      rclcpp::FutureReturnCode::SUCCESS) << c.service;
    auto response = future.get();
    EXPECT_EQ(response->text, c.expected_text);
    // Only the plain callback sets the number, to 41 + 1 = 42.
    if (c.service == "/plain") {
      EXPECT_EQ(response->number, 42);
    }
  }
  // Joining the server thread here makes its writes to seen_sequences visible to the checks that
  // follow.
  stop_serving();
  // Only one of the three cases calls the service with the header, hence one entry.
  ASSERT_EQ(seen_sequences.size(), 1u);
  EXPECT_GT(seen_sequences[0], 0);
}

// Two clients of one service send three overlapping requests. Each reply must end up at the client
// and the request it belongs to, which the echoed text makes visible.
TEST_F(ServicesTest, TwoClientsAtOnceEachGetTheirOwnReplies)
{
  auto service = server_node_->create_service<Echo>(
    "echo", [](const std::shared_ptr<Echo::Request> request,
    std::shared_ptr<Echo::Response> response) {
      response->text = request->text;
      response->number = request->number;
    });
  serve();
  auto first = client_node_->create_client<Echo>("echo");
  auto second = client_node_->create_client<Echo>("echo");
  ASSERT_TRUE(first->wait_for_service(20s));
  ASSERT_TRUE(second->wait_for_service(20s));

  // Both in flight together: each server reply reaches both clients' readers.
  std::vector<Echo::Response::SharedPtr> by_callback;
  auto from_first = first->async_send_request(echo_request("first", 1));
  // The callback runs while the test spins client_node_, on the test's own thread, so by_callback
  // needs no lock.
  auto from_second = second->async_send_request(
    echo_request("second", 2), [&by_callback](rclcpp::Client<Echo>::SharedFuture done) {
      by_callback.push_back(done.get());
    });
  auto again_first = first->async_send_request(echo_request("first again", 3));
  // Requests of one client are told apart by this id, so two of them in flight must not share it.
  EXPECT_NE(from_first.request_id, again_first.request_id);
  // The waits are in sequence, but the replies may come in a different order. One that arrived
  // during an earlier wait has already completed its future, and the later wait then returns at
  // once.
  EXPECT_EQ(
    rclcpp::spin_until_future_complete(client_node_, from_first, 20s),
    rclcpp::FutureReturnCode::SUCCESS);
  EXPECT_EQ(
    rclcpp::spin_until_future_complete(client_node_, from_second.future, 20s),
    rclcpp::FutureReturnCode::SUCCESS);
  EXPECT_EQ(
    rclcpp::spin_until_future_complete(client_node_, again_first, 20s),
    rclcpp::FutureReturnCode::SUCCESS);
  EXPECT_EQ(from_first.get()->text, "first");
  EXPECT_EQ(from_second.get()->text, "second");
  EXPECT_EQ(again_first.get()->text, "first again");
  ASSERT_EQ(by_callback.size(), 1u);
  EXPECT_EQ(by_callback[0]->number, 2);
  // A request stops being pending when its reply arrives, so nothing is left to prune.
  EXPECT_EQ(first->prune_pending_requests(), 0u);
}

// A callback may get its request with the reply; requests left unanswered are pruned by age.
TEST_F(ServicesTest, RepliesWithTheirRequestsAndPruningByAge)
{
  auto service = server_node_->create_service<Echo>(
    "echo", [](const std::shared_ptr<Echo::Request> request,
    std::shared_ptr<Echo::Response> response) {
      response->text = request->text + "!";
    });
  serve();
  auto client = client_node_->create_client<Echo>("echo");
  ASSERT_TRUE(client->wait_for_service(20s));
  std::string heard;
  // The future type in the callback's parameter selects this form. Its value is a pair with the
  // request first and the response second.
  auto with_request = client->async_send_request(
    echo_request("hello", 1),
    [&heard](rclcpp::Client<Echo>::SharedFutureWithRequest done) {
      heard = done.get().first->text + " -> " + done.get().second->text;
    });
  EXPECT_EQ(
    rclcpp::spin_until_future_complete(client_node_, with_request.future, 20s),
    rclcpp::FutureReturnCode::SUCCESS);
  EXPECT_EQ(heard, "hello -> hello!");

  // Nobody answers these: the service is gone.
  stop_serving();
  // The executor has stopped by now, so dropping the handle takes the service away with no
  // callback still running.
  service.reset();
  const auto old = client->async_send_request(echo_request("old", 2));
  // The cutoff lies 1 ms ahead and the sleep lasts 2 ms. The old request is therefore sent before
  // the cutoff and the recent one after it.
  const auto cutoff = std::chrono::system_clock::now() + 1ms;
  std::this_thread::sleep_for(2ms);
  const auto recent = client->async_send_request(echo_request("recent", 3));
  std::vector<int64_t> pruned;
  // Returns how many requests were removed and lists their ids, which must be the old one alone.
  EXPECT_EQ(client->prune_requests_older_than(cutoff, &pruned), 1u);
  EXPECT_EQ(pruned, std::vector<int64_t>{old.request_id});
  // True only for a request that is still pending, which shows that the pruning spared the recent
  // one.
  EXPECT_TRUE(client->remove_pending_request(recent.request_id));
}

// Answers one request twice, first under an altered client id and then under the real one. The
// first reply must leave the future open, and the second must complete it.
TEST_F(ServicesTest, ReplyMeantForAnotherClientIsIgnored)
{
  // Guards pending, which the server thread fills while the test thread polls it.
  std::mutex mutex;
  std::vector<rmw_request_id_t> pending;
  // The callback only stores the request id, so no reply is sent until the test calls
  // send_response itself.
  rclcpp::Service<Echo>::SharedPtr service = server_node_->create_service<Echo>(
    "deferred", [&](const std::shared_ptr<rmw_request_id_t> request_id,
    const std::shared_ptr<Echo::Request>) {
      std::lock_guard<std::mutex> lock(mutex);
      pending.push_back(*request_id);
    });
  serve();
  auto client = client_node_->create_client<Echo>("deferred");
  ASSERT_TRUE(client->wait_for_service(20s));
  auto future = client->async_send_request(echo_request("who", 0));
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < deadline) {
    {
      // The lock lives in a block of its own and is released before the sleep. Otherwise the
      // server callback would be held up while the test waits.
      std::lock_guard<std::mutex> lock(mutex);
      if (!pending.empty()) {
        break;
      }
    }
    std::this_thread::sleep_for(10ms);
  }
  rmw_request_id_t request_id;
  {
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(pending.size(), 1u);
    request_id = pending[0];
  }
  Echo::Response response;
  response.text = "not yours";
  rmw_request_id_t other_client = request_id;
  // Flips one bit of the writer's id and keeps the sequence number. The reply thus fits the
  // request in everything except the client it is addressed to.
  other_client.writer_guid[0] ^= 1;
  service->send_response(other_client, response);
  // A timeout leaves the request pending, so the same future can still be completed by the second
  // reply.
  EXPECT_EQ(
    rclcpp::spin_until_future_complete(client_node_, future, 1s),
    rclcpp::FutureReturnCode::TIMEOUT);

  response.text = "yours";
  service->send_response(request_id, response);
  ASSERT_EQ(
    rclcpp::spin_until_future_complete(client_node_, future, 20s),
    rclcpp::FutureReturnCode::SUCCESS);
  EXPECT_EQ(future.get()->text, "yours");
}

// Goes through the ways a wait can end: a service that is missing, one that appears, and a context
// that shuts down.
TEST_F(ServicesTest, WaitForServiceEndsWithTheTimeOrTheContext)
{
  auto client = client_node_->create_client<Echo>("nobody_answers");
  EXPECT_FALSE(client->service_is_ready());
  EXPECT_FALSE(client->wait_for_service(200ms));
  // With a timeout of zero the call must return at once with the current state.
  EXPECT_FALSE(client->wait_for_service(0s));

  auto service = server_node_->create_service<Echo>(
    "nobody_answers", [](const std::shared_ptr<Echo::Request>, std::shared_ptr<Echo::Response>) {});
  EXPECT_TRUE(client->wait_for_service(20s));

  auto orphan = client_node_->create_client<Echo>("still_nobody");
  // Called without a timeout, this wait has no limit of its own. std::launch::async puts it on
  // another thread, so that the test can end it from outside.
  auto waiting = std::async(std::launch::async, [&orphan]() {return orphan->wait_for_service();});
  // Gives the other thread time to enter the wait, so that the shutdown interrupts it rather than
  // comes before it.
  std::this_thread::sleep_for(100ms);
  // TearDown shuts the same context down again, so a second shutdown has to be accepted.
  context_->shutdown("stop waiting");
  ASSERT_EQ(waiting.wait_for(20s), std::future_status::ready);
  EXPECT_FALSE(waiting.get());
}

// The test creates no service itself. The one it calls comes with the node.
TEST_F(ServicesTest, NodeAnswersItsParameterServices)
{
  serve();
  auto client = client_node_->create_client<rcl_interfaces::srv::ListParameters>(
    "/server/list_parameters");
  ASSERT_TRUE(client->wait_for_service(20s));
  // The request is left at its defaults, which sets no filter, and so it asks for all parameters.
  auto future =
    client->async_send_request(std::make_shared<rcl_interfaces::srv::ListParameters::Request>());
  ASSERT_EQ(
    rclcpp::spin_until_future_complete(client_node_, future, 20s),
    rclcpp::FutureReturnCode::SUCCESS);
  // The whole list in sorted order. A parameter that is added to every node by default has to be
  // added here too.
  const std::vector<std::string> expected = {
    "qos_overrides./parameter_events.publisher.depth",
    "qos_overrides./parameter_events.publisher.durability",
    "qos_overrides./parameter_events.publisher.history",
    "qos_overrides./parameter_events.publisher.reliability", "use_sim_time"};
  auto names = future.get()->result.names;
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, expected);
}

// A set request that no set could take (an unknown value type, an empty name) is refused with
// a reason; it must never end the node that serves it.
TEST_F(ServicesTest, MalformedSetRequestsAreRefusedAndTheNodeLivesOn)
{
  using rcl_interfaces::srv::SetParameters;
  using rcl_interfaces::srv::SetParametersAtomically;
  serve();
  rcl_interfaces::msg::Parameter unknown_type;
  // This parameter exists on the node, so the type is the only thing wrong with the entry.
  unknown_type.name = "use_sim_time";
  unknown_type.value.type = 12;
  rcl_interfaces::msg::Parameter empty_name;
  // The reverse case: the type is valid and the name stays empty.
  empty_name.value.type = rcl_interfaces::msg::ParameterType::PARAMETER_BOOL;

  auto set = client_node_->create_client<SetParameters>("/server/set_parameters");
  ASSERT_TRUE(set->wait_for_service(20s));
  auto request = std::make_shared<SetParameters::Request>();
  // Both entries travel in one request, and each must get a result of its own. The first refusal
  // must not hide the second.
  request->parameters = {unknown_type, empty_name};
  auto set_future = set->async_send_request(request);
  ASSERT_EQ(
    rclcpp::spin_until_future_complete(client_node_, set_future, 20s),
    rclcpp::FutureReturnCode::SUCCESS);
  const auto results = set_future.get()->results;
  ASSERT_EQ(results.size(), 2u);
  for (const auto & result : results) {
    EXPECT_FALSE(result.successful);
    EXPECT_FALSE(result.reason.empty());
  }

  // The atomic service treats its parameters as one unit and therefore returns one result instead
  // of a list.
  auto atomic = client_node_->create_client<SetParametersAtomically>(
    "/server/set_parameters_atomically");
  ASSERT_TRUE(atomic->wait_for_service(20s));
  auto atomic_request = std::make_shared<SetParametersAtomically::Request>();
  atomic_request->parameters = {unknown_type};
  auto atomic_future = atomic->async_send_request(atomic_request);
  ASSERT_EQ(
    rclcpp::spin_until_future_complete(client_node_, atomic_future, 20s),
    rclcpp::FutureReturnCode::SUCCESS);
  const auto atomic_result = atomic_future.get()->result;
  EXPECT_FALSE(atomic_result.successful);
  EXPECT_EQ(atomic_result.reason, "Unknown type: 12");

  // Still serving, and use_sim_time untouched.
  EXPECT_FALSE(server_node_->get_parameter("use_sim_time").as_bool());
  // A reply to a further request shows that the server thread survived the refused ones.
  auto list = client_node_->create_client<rcl_interfaces::srv::ListParameters>(
    "/server/list_parameters");
  ASSERT_TRUE(list->wait_for_service(20s));
  auto list_future =
    list->async_send_request(std::make_shared<rcl_interfaces::srv::ListParameters::Request>());
  EXPECT_EQ(
    rclcpp::spin_until_future_complete(client_node_, list_future, 20s),
    rclcpp::FutureReturnCode::SUCCESS);
}

// ---- Requesters that cannot be answered ------------------------------------------------------

/// A client written on Cyclone's C API, as a careless or hostile peer may have one: a request
/// writer with or without a client id, and a reply reader only when asked for.
class RawRequester
{
public:
  // Creates the participant first, then the user data, then the writer. The order matters because
  // qos() puts user_data_ into the writer's settings only if it is already filled. No reply reader
  // is made here.
  RawRequester(const std::string & service_name, bool with_client_id)
  : participant_(dds_create_participant(kDomainId, nullptr, nullptr)), service_(service_name)
  {
    if (with_client_id) {
      std::array<uint8_t, 16> id{};
      id.fill(0x5a);
      user_data_ = rclcpp::detail::service_endpoint_user_data("clientid", id);
    }
    // For the service /echo the topic becomes rq/echoRequest, and the reply topic is formed
    // likewise as rr/echoReply. These names must equal the service's own, or the endpoints never
    // match.
    const int32_t topic = rclcpp::detail::create_message_topic(
      participant_, "rq" + service_name + "Request", *members().request_members_, true);
    writer_ = dds_create_writer(participant_, topic, qos(), nullptr);
  }
  // Deleting the participant also deletes the topics, the writer and the reader created under it.
  ~RawRequester() {dds_delete(participant_);}
  // A copy would hold the same participant handle and delete it a second time.
  RawRequester(const RawRequester &) = delete;
  RawRequester & operator=(const RawRequester &) = delete;

  // Cyclone returns a positive handle on success and a negative code on failure.
  bool valid() const {return participant_ > 0 && writer_ > 0;}

  // Looks at the current count rather than the total, so a service that has gone again does not
  // count as matched.
  bool matched() const
  {
    dds_publication_matched_status_t status{};
    return dds_get_publication_matched_status(writer_, &status) == DDS_RETCODE_OK &&
           status.current_count > 0;
  }

  // Writes one request with the sequence number in the header chosen by the caller. The guid in
  // that header is the same for every requester, so within a test the sequence number tells
  // requests apart.
  void send(int64_t sequence)
  {
    Echo::Request request;
    request.text = "flood";
    rclcpp::detail::FramedMessage framed;
    framed.header.guid = 0x5a5a;
    framed.header.sequence = sequence;
    // Only the address is stored, so the request must stay alive until dds_write has returned.
    framed.message = &request;
    EXPECT_EQ(dds_write(writer_, &framed), DDS_RETCODE_OK);
  }

  // Kept out of the constructor so that a test can decide how late the reader appears, or leave it
  // out altogether.
  void open_reply_reader()
  {
    const int32_t topic = rclcpp::detail::create_message_topic(
      participant_, "rr" + service_ + "Reply", *members().response_members_, true);
    reader_ = dds_create_reader(participant_, topic, qos(), nullptr);
  }

  /// Takes what came, and says how many replies that makes so far.
  size_t replies()
  {
    // Takes until nothing is found. The total is kept in replies_, so calling this repeatedly in a
    // polling loop loses no earlier reply.
    for (;; ) {
      Echo::Response response;
      const auto taken =
        rclcpp::detail::take_message(reader_, *members().response_members_, &response, true);
      if (!taken.found) {
        return replies_;
      }
      // A sample can be found without carrying a reply. It is taken out of the reader all the
      // same, but only a positive status is counted.
      replies_ += taken.status > 0 ? 1 : 0;
    }
  }

private:
  // The introspection handle carries its data as an untyped pointer. Behind it are the
  // descriptions of the request and the response, from which both topics are made.
  static const rosidl_typesupport_introspection_cpp::ServiceMembers & members()
  {
    return *static_cast<const rosidl_typesupport_introspection_cpp::ServiceMembers *>(
      rosidl_typesupport_introspection_cpp::get_service_type_support_handle<Echo>()->data);
  }

  // Builds fresh settings on each call and keeps ownership in qos_. The returned pointer is valid
  // only until the next call, which is enough because it goes straight into a create function.
  dds_qos_t * qos()
  {
    qos_.reset(rclcpp::detail::make_endpoint_qos(rclcpp::ServicesQoS()));
    if (!user_data_.empty()) {
      dds_qset_userdata(qos_.get(), user_data_.data(), user_data_.size());
    }
    return qos_.get();
  }

  int32_t participant_;
  std::string service_;
  std::string user_data_;
  // The deleter is a plain function pointer, so it has to be named here. A unique_ptr of this type
  // cannot be default constructed.
  std::unique_ptr<dds_qos_t, void (*)(dds_qos_t *)> qos_{nullptr, &dds_delete_qos};
  int32_t writer_ = 0;
  int32_t reader_ = 0;
  size_t replies_ = 0;
};

// The log handler is a plain function without a state argument, so what it captures has to be
// global. The mutex is needed because the server thread logs too.
std::mutex g_log_mutex;
std::vector<std::string> g_log;

void capture_log(
  const rcutils_log_location_t *, int, const char *, rcutils_time_point_value_t,
  const char * format, va_list * args)
{
  // vsnprintf cuts a longer line to 1023 characters and a terminator, so a text searched for by
  // logged must lie within that.
  char text[1024];
  va_list copy;
  // Formatting uses up a va_list, so it works on a copy and leaves the caller's list as it was.
  va_copy(copy, *args);
  vsnprintf(text, sizeof(text), format, copy);
  va_end(copy);
  std::lock_guard<std::mutex> lock(g_log_mutex);
  g_log.emplace_back(text);
}

// Counts the lines that contain the text, not how often it occurs within a line.
size_t logged(const std::string & part)
{
  std::lock_guard<std::mutex> lock(g_log_mutex);
  return std::count_if(
    g_log.begin(), g_log.end(),
    [&part](const std::string & line) {return line.find(part) != std::string::npos;});
}

// Adds log capture to the server and client nodes of the base fixture, so that tests can check how
// often a message was logged.
class UnansweredRequesters : public ServicesTest
{
protected:
  void SetUp() override
  {
    ServicesTest::SetUp();
    {
      std::lock_guard<std::mutex> lock(g_log_mutex);
      // The log is global and still holds the lines of earlier tests, which would spoil the
      // counts.
      g_log.clear();
    }
    // Saved after the base SetUp, so it is the handler in place once the context is running.
    previous_handler_ = rcutils_logging_get_output_handler();
    rcutils_logging_set_output_handler(capture_log);
  }

  void TearDown() override
  {
    // The server thread is joined first, so whatever it logs while stopping still reaches
    // capture_log before the old handler returns.
    ServicesTest::TearDown();
    rcutils_logging_set_output_handler(previous_handler_);
  }

  rcutils_logging_output_handler_t previous_handler_ = nullptr;
};

// A requester that has no reply reader takes nothing from the others: a flood of its requests
// leaves the service answering everybody else, and the log gets no line per request.
TEST_F(UnansweredRequesters, AFloodOfThemLeavesTheServiceAnsweringTheOthers)
{
  auto echo = server_node_->create_service<Echo>(
    "echo", [](const std::shared_ptr<Echo::Request> request,
    std::shared_ptr<Echo::Response> response) {response->text = request->text;});
  serve();
  auto client = client_node_->create_client<Echo>("echo");
  ASSERT_TRUE(client->wait_for_service(20s));
  // Covers both passes of the loop, because the allowed number of log lines at the end depends on
  // the total time.
  const auto started = std::chrono::steady_clock::now();
  for (const bool with_client_id : {true, false}) {
    SCOPED_TRACE(with_client_id ? "with a client id" : "without a client id");
    RawRequester flooder("/echo", with_client_id);
    ASSERT_TRUE(flooder.valid());
    // Waits at most 2000 * 5 ms = 10 s for the service's request reader to be discovered.
    for (int i = 0; i < 2000 && !flooder.matched(); ++i) {
      std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(flooder.matched());
    // A request every 2 ms for 1.5 s; another client asks five times meanwhile.
    std::thread flood(
      [&flooder]() {
        for (int64_t sequence = 1; sequence <= 750; ++sequence) {
          flooder.send(sequence);
          std::this_thread::sleep_for(2ms);
        }
      });
    // Five pauses of 250 ms make 1.25 s, so with prompt replies all five requests fall within the
    // 1.5 s of the flood.
    int answered = 0;
    for (int request = 0; request < 5; ++request) {
      std::this_thread::sleep_for(250ms);
      auto future = client->async_send_request(echo_request("mine", request));
      if (rclcpp::spin_until_future_complete(client_node_, future, 5s) ==
        rclcpp::FutureReturnCode::SUCCESS)
      {
        ++answered;
      } else {
        // Without a reply the request would stay pending in the client, so it is removed before
        // the next one is sent.
        client->remove_pending_request(future);
      }
    }
    // The thread uses flooder, which is destroyed at the end of this pass. No fatal assertion may
    // stand between its start and this join, since leaving with a joinable thread ends the
    // program.
    flood.join();
    EXPECT_EQ(answered, 5);
  }
  EXPECT_EQ(logged("failed to send response"), 0u);
  // The requester with an id was never answered: one line every 10 s, not one per request.
  const auto intervals = (std::chrono::steady_clock::now() - started) / 10s;
  // The division drops the remainder: a run of 23 s gives 2 intervals and so allows up to 3 lines,
  // while one of 4 s allows a single line.
  EXPECT_GE(logged("dropped "), 1u);
  EXPECT_LE(logged("dropped "), 1u + static_cast<size_t>(intervals));
}

// One run of the test below: how long after the reply the reader is opened, and how many replies
// it must then receive.
struct LateReaderCase
{
  const char * what;
  std::chrono::milliseconds reader_after;
  size_t replies;
};

// A reply to a client whose reply reader has not shown up yet waits for it, a while.
TEST_F(UnansweredRequesters, AReplyWaitsForItsReaderAWhile)
{
  // Guards waiting, which is filled on the server thread and emptied on the test thread.
  std::mutex mutex;
  std::vector<rmw_request_id_t> waiting;
  // Stores the id and sends nothing, so the test controls the moment of the reply.
  auto later = server_node_->create_service<Echo>(
    "later", [&](const std::shared_ptr<rclcpp::Service<Echo>>,
    const std::shared_ptr<rmw_request_id_t> request_id, const std::shared_ptr<Echo::Request>) {
      std::lock_guard<std::mutex> lock(mutex);
      waiting.push_back(*request_id);
    });
  serve();
  // The two delays lie on either side of the time a reply is held. A reader opened at once still
  // gets it, and one opened 400 ms later comes too late.
  const std::vector<LateReaderCase> cases = {
    {"reader right after the reply", 0ms, 1},
    {"reader 400 ms after the reply", 400ms, 0},
  };
  // Keeps counting across the cases, 1 and then 2, so a request left over from the first cannot be
  // taken for the second.
  int64_t sequence = 0;
  for (const auto & c : cases) {
    SCOPED_TRACE(c.what);
    RawRequester requester("/later", true);
    for (int i = 0; i < 2000 && !requester.matched(); ++i) {
      std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(requester.matched());
    requester.send(++sequence);
    // Zero-initialised, and sequence is at least 1 by now, so the loop below cannot end before a
    // request has arrived.
    rmw_request_id_t request_id{};
    for (int i = 0; i < 2000 && request_id.sequence_number != sequence; ++i) {
      std::this_thread::sleep_for(5ms);
      // Taken after the sleep and released at the end of each round, so the service callback can
      // get in while the test sleeps.
      std::lock_guard<std::mutex> lock(mutex);
      if (!waiting.empty()) {
        request_id = waiting.back();
        waiting.clear();
      }
    }
    ASSERT_EQ(request_id.sequence_number, sequence);
    Echo::Response response;
    response.text = "late";
    // No reply reader exists at this point, so the service has to hold the reply rather than write
    // it.
    later->send_response(request_id, response);
    std::this_thread::sleep_for(c.reader_after);
    requester.open_reply_reader();
    // Polls for up to 200 * 5 ms = 1 s. In the late case no reply is expected, so it waits the
    // full second before concluding that none came.
    for (int i = 0; i < 200 && requester.replies() < 1; ++i) {
      std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(requester.replies(), c.replies);
  }
  // Only the late case loses its reply, so exactly one such line must be logged. The reply of the
  // first case must not be reported as dropped.
  EXPECT_EQ(logged("dropped 1 responses on /later"), 1u);
}

}  // namespace
