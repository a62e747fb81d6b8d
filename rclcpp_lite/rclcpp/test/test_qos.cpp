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


// QoS as rclcpp has it: the named profiles, the setters and getters over the middleware's
// profile, and the QoS events, raised by peers on Cyclone DDS's C API.

#include <dds/dds.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dds/message_topic.hpp"
#include "geometry_msgs/msg/twist.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rosidl_typesupport_introspection_cpp/message_introspection.hpp"

namespace
{

using namespace std::chrono_literals;

// Checks the named QoS profiles and the QoS setters as plain values, then provokes deadline,
// liveliness and incompatibility events between a node and endpoints made directly on Cyclone DDS.
// Each event test gets its own context, node, executor and peer from the fixture. The peer's
// endpoints take their QoS from a function the test passes in, while the node's callbacks append
// what they are told to vectors local to the test. The tests spin the executor until those vectors
// or the matched counts show the expected state, and only then check the numbers.
struct ProfileCase
{
  const char * name;
  rclcpp::QoS qos;
  rmw_qos_history_policy_t history;
  // 0 in the row that keeps all, where no depth applies.
  size_t depth;
  rmw_qos_reliability_policy_t reliability;
  rmw_qos_durability_policy_t durability;
  // Whole seconds; 0 where the profile sets no lifespan.
  uint64_t lifespan_seconds;
};

// Deadline and liveliness have no column in the table, because all profiles are expected to leave
// them alone: they are compared with the same constants for each row.
TEST(QoSProfiles, NamedProfilesAreROS2s)
{
  // Rosout is the one row with transient local durability and a lifespan: late subscribers still
  // get log messages, but none older than 10 s.
  const std::vector<ProfileCase> cases = {
    {"default", rclcpp::QoS(10), RMW_QOS_POLICY_HISTORY_KEEP_LAST, 10,
      RMW_QOS_POLICY_RELIABILITY_RELIABLE, RMW_QOS_POLICY_DURABILITY_VOLATILE, 0},
    {"sensor data", rclcpp::SensorDataQoS(), RMW_QOS_POLICY_HISTORY_KEEP_LAST, 5,
      RMW_QOS_POLICY_RELIABILITY_BEST_EFFORT, RMW_QOS_POLICY_DURABILITY_VOLATILE, 0},
    {"clock", rclcpp::ClockQoS(), RMW_QOS_POLICY_HISTORY_KEEP_LAST, 1,
      RMW_QOS_POLICY_RELIABILITY_BEST_EFFORT, RMW_QOS_POLICY_DURABILITY_VOLATILE, 0},
    {"services", rclcpp::ServicesQoS(), RMW_QOS_POLICY_HISTORY_KEEP_LAST, 10,
      RMW_QOS_POLICY_RELIABILITY_RELIABLE, RMW_QOS_POLICY_DURABILITY_VOLATILE, 0},
    {"parameters", rclcpp::ParametersQoS(), RMW_QOS_POLICY_HISTORY_KEEP_LAST, 1000,
      RMW_QOS_POLICY_RELIABILITY_RELIABLE, RMW_QOS_POLICY_DURABILITY_VOLATILE, 0},
    {"parameter events", rclcpp::ParameterEventsQoS(), RMW_QOS_POLICY_HISTORY_KEEP_LAST, 1000,
      RMW_QOS_POLICY_RELIABILITY_RELIABLE, RMW_QOS_POLICY_DURABILITY_VOLATILE, 0},
    {"rosout", rclcpp::RosoutQoS(), RMW_QOS_POLICY_HISTORY_KEEP_LAST, 1000,
      RMW_QOS_POLICY_RELIABILITY_RELIABLE, RMW_QOS_POLICY_DURABILITY_TRANSIENT_LOCAL, 10},
    {"sensor data keeping all", rclcpp::SensorDataQoS(rclcpp::KeepAll()),
      RMW_QOS_POLICY_HISTORY_KEEP_ALL, 0, RMW_QOS_POLICY_RELIABILITY_BEST_EFFORT,
      RMW_QOS_POLICY_DURABILITY_VOLATILE, 0},
  };
  for (const auto & profile : cases) {
    // The expectations are not fatal and the loop goes on after a failure, so the trace is what
    // tells which profile a failure belongs to.
    SCOPED_TRACE(profile.name);
    const rmw_qos_profile_t & rmw = profile.qos.get_rmw_qos_profile();
    EXPECT_EQ(rmw.history, profile.history);
    EXPECT_EQ(rmw.depth, profile.depth);
    EXPECT_EQ(rmw.reliability, profile.reliability);
    EXPECT_EQ(rmw.durability, profile.durability);
    EXPECT_EQ(rmw.lifespan.sec, profile.lifespan_seconds);
    EXPECT_EQ(rmw.deadline.sec, 0u);
    EXPECT_EQ(rmw.liveliness, RMW_QOS_POLICY_LIVELINESS_SYSTEM_DEFAULT);
  }
}

// Sets values through the rclcpp types and reads them back both through the getters and in the rmw
// profile, so a wrong conversion in either direction shows up.
TEST(QoSProfiles, SettersAndGettersWorkOnTheMiddlewaresProfile)
{
  rclcpp::QoS qos(rclcpp::KeepLast(3));
  // The setters return the QoS itself, which is what lets them be chained. The values chosen
  // differ from the defaults, so a setter that did nothing would be noticed below.
  qos.best_effort().transient_local().deadline(1500ms).lifespan(rclcpp::Duration(2, 5))
  .liveliness(rclcpp::LivelinessPolicy::ManualByTopic)
  .liveliness_lease_duration(rmw_time_t{0, 300000000}).avoid_ros_namespace_conventions(true);
  EXPECT_EQ(qos.history(), rclcpp::HistoryPolicy::KeepLast);
  EXPECT_EQ(qos.depth(), 3u);
  EXPECT_EQ(qos.reliability(), rclcpp::ReliabilityPolicy::BestEffort);
  EXPECT_EQ(qos.durability(), rclcpp::DurabilityPolicy::TransientLocal);
  EXPECT_EQ(qos.deadline(), rclcpp::Duration(1500ms));
  // 2 s and 5 ns: 2 * 1000000000 + 5. The odd 5 ns would be lost if the value went through a
  // floating-point number of seconds with too few digits.
  EXPECT_EQ(qos.lifespan().nanoseconds(), 2000000005);
  EXPECT_EQ(qos.liveliness(), rclcpp::LivelinessPolicy::ManualByTopic);
  EXPECT_EQ(qos.liveliness_lease_duration(), rclcpp::Duration(300ms));
  EXPECT_TRUE(qos.avoid_ros_namespace_conventions());
  const rmw_qos_profile_t & rmw = qos.get_rmw_qos_profile();
  // 1500 ms is split into whole seconds and a remainder: 1 s and 500000000 ns.
  EXPECT_EQ(rmw.deadline.sec, 1u);
  EXPECT_EQ(rmw.deadline.nsec, 500000000u);
  EXPECT_EQ(rmw.liveliness, RMW_QOS_POLICY_LIVELINESS_MANUAL_BY_TOPIC);

  // The profile is the QoS: changed through the reference, the QoS has changed.
  qos.get_rmw_qos_profile().depth = 7;
  EXPECT_EQ(qos.depth(), 7u);
  qos.keep_all().reliable().durability_volatile();
  EXPECT_EQ(qos.history(), rclcpp::HistoryPolicy::KeepAll);
  // Building a QoS from this one's own profile must give an equal QoS: the settings other than
  // history come in through the second argument.
  EXPECT_EQ(qos, rclcpp::QoS(rclcpp::KeepAll(), qos.get_rmw_qos_profile()));
  // Both keep all and are reliable and volatile, but this one still has the deadline, lifespan and
  // manual liveliness set above, so equality has to look further than the history.
  EXPECT_NE(qos, rclcpp::QoS(rclcpp::KeepAll()));

  // Infinite reads back as the longest duration; a negative one is refused at once.
  qos.deadline(rmw_time_t RMW_DURATION_INFINITE);
  EXPECT_EQ(qos.deadline().nanoseconds(), std::numeric_limits<int64_t>::max());
  // Written as a try block because the message is checked as well as the type. ADD_FAILURE records
  // the missing exception without leaving the test.
  try {
    qos.lifespan(-1ns);
    ADD_FAILURE() << "a negative lifespan was taken";
  } catch (const std::runtime_error & error) {
    EXPECT_STREQ(error.what(), "rmw_time_t cannot be negative");
  }
}

// ---- QoS events ----------------------------------------------------------------------------

constexpr int kDomainId = 62;

/// Endpoints on Cyclone DDS's C API for geometry_msgs/Twist, with the QoS a test gives them.
class Peer
{
public:
  // Joins the same domain as the fixture's context; in another domain the two sides would not
  // discover each other.
  Peer()
  : participant_(dds_create_participant(kDomainId, nullptr, nullptr)) {}
  // Deleting a participant deletes its topics, readers and writers too, so the tests never delete
  // the handles they get and must not use them after the Peer is gone.
  ~Peer() {dds_delete(participant_);}
  // A copy would delete the same participant a second time.
  Peer(const Peer &) = delete;
  Peer & operator=(const Peer &) = delete;

  using QosSetter = std::function<void (dds_qos_t *)>;

  dds_entity_t writer(const std::string & topic, const QosSetter & set_qos)
  {
    return make(topic, set_qos, true);
  }
  dds_entity_t reader(const std::string & topic, const QosSetter & set_qos)
  {
    return make(topic, set_qos, false);
  }

private:
  // Shared by writer() and reader(), which differ only in the last call. Returns a positive
  // handle, or the negative error code of the create call, which the tests check for.
  dds_entity_t make(const std::string & topic, const QosSetter & set_qos, bool writer)
  {
    // The handle's data is an untyped pointer; for the introspection type support it points to the
    // MessageMembers that describe Twist's fields.
    const auto * members =
      static_cast<const rosidl_typesupport_introspection_cpp::MessageMembers *>(
      rosidl_typesupport_introspection_cpp::get_message_type_support_handle<
        geometry_msgs::msg::Twist>()->data);
    // ROS 2 puts "rt" before a topic's name on DDS: "/deadline_in" becomes "rt/deadline_in".
    // Without the prefix the peer would be on another topic than the node and never match.
    const int32_t dds_topic =
      rclcpp::detail::create_message_topic(participant_, "rt" + topic, *members);
    dds_qos_t * qos = dds_create_qos();
    // Set before the test's own function runs, so that function may replace it; an empty one
    // leaves the endpoint reliable.
    dds_qset_reliability(qos, DDS_RELIABILITY_RELIABLE, DDS_INFINITY);
    set_qos(qos);
    const dds_entity_t entity = writer ?
      dds_create_writer(participant_, dds_topic, qos, nullptr) :
      dds_create_reader(participant_, dds_topic, qos, nullptr);
    // The create calls keep their own copy of the QoS, so it is freed here whether they succeeded
    // or not.
    dds_delete_qos(qos);
    return entity;
  }

  dds_entity_t participant_;
};

// Holds what the event tests share. The peer stands for a remote process: it has a participant of
// its own and is seen by the node only through discovery.
class QoSEvents : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // test_executor's domain; the discovery tag keeps the two apart.
    setenv("ROS_LOCALHOST_ONLY", "1", 1);
    // Must be in the environment before the context is initialised, as the configuration is read
    // when the domain is made. The last argument replaces a value already there.
    setenv(
      "CYCLONEDDS_URI",
      "<CycloneDDS><Domain><Discovery><Tag>qos_events</Tag></Discovery></Domain></CycloneDDS>",
      1);
    const char * argv[] = {"test_qos"};
    rclcpp::InitOptions options;
    options.set_domain_id(kDomainId);
    context_ = std::make_shared<rclcpp::Context>();
    context_->init(1, argv, options);
    node_ = std::make_shared<rclcpp::Node>("qos_events", rclcpp::NodeOptions().context(context_));
    // The executor has to use the node's context; by default it would take the global one, which
    // this fixture does not initialise.
    rclcpp::ExecutorOptions executor_options;
    executor_options.context = context_;
    executor_ = std::make_shared<rclcpp::executors::SingleThreadedExecutor>(executor_options);
    executor_->add_node(node_);
    // After the context, which makes the domain with the configuration above.
    peer_ = std::make_unique<Peer>();
  }

  void TearDown() override
  {
    // Undone in reverse: the peer first, then the executor before the node it serves, and the
    // context's shutdown once nothing uses it.
    peer_.reset();
    executor_.reset();
    node_.reset();
    context_->shutdown("test done");
    // Domains made later in this process are not to carry this tag.
    unsetenv("CYCLONEDDS_URI");
  }

  /// Serves the node until `done` holds, at most 10 s.
  bool spin_until(const std::function<bool()> & done)
  {
    // The steady clock, so that a change of the system time neither shortens nor stretches the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      // The short timeout brings the loop back to `done` even when no callback runs, as with a
      // matched count that changes without one.
      executor_->spin_once(20ms);
    }
    // Asked once more, since the last spin may have made it true just as the time ran out.
    return done();
  }

  rclcpp::Context::SharedPtr context_;
  rclcpp::Node::SharedPtr node_;
  std::shared_ptr<rclcpp::executors::SingleThreadedExecutor> executor_;
  std::unique_ptr<Peer> peer_;
};

// A deadline that passes without a message is reported on both sides, each period.
TEST_F(QoSEvents, DeadlineMissedOnBothSides)
{
  // Declared before the subscription whose callback holds a reference to it, so it is destroyed
  // after that subscription. The other vectors in these tests follow the same order.
  std::vector<rclcpp::QOSDeadlineRequestedInfo> requested;
  rclcpp::SubscriptionOptions subscription_options;
  subscription_options.event_callbacks.deadline_callback =
    [&requested](rclcpp::QOSDeadlineRequestedInfo & info) {requested.push_back(info);};
  auto subscription = node_->create_subscription<geometry_msgs::msg::Twist>(
    "/deadline_in", rclcpp::QoS(10).deadline(100ms), [](const geometry_msgs::msg::Twist &) {},
    subscription_options);
  std::vector<rclcpp::QOSDeadlineOfferedInfo> offered;
  rclcpp::PublisherOptions publisher_options;
  publisher_options.event_callbacks.deadline_callback =
    [&offered](rclcpp::QOSDeadlineOfferedInfo & info) {offered.push_back(info);};
  auto publisher = node_->create_publisher<geometry_msgs::msg::Twist>(
    "/deadline_out", rclcpp::QoS(10).deadline(100ms), publisher_options);

  // A writer matches only if the deadline it offers is no longer than the one requested; 100 ms
  // against 100 ms is just enough.
  const dds_entity_t writer = peer_->writer(
    "/deadline_in", [](dds_qos_t * qos) {dds_qset_deadline(qos, DDS_MSECS(100));});
  // Cyclone returns entities as positive handles and errors as negative codes.
  ASSERT_GT(writer, 0);
  // The subscription is volatile, so a message written before the match would not reach it.
  ASSERT_TRUE(spin_until([&]() {return subscription->get_publisher_count() == 1;}));
  geometry_msgs::msg::Twist twist;
  ASSERT_EQ(dds_write(writer, &twist), DDS_RETCODE_OK);
  // One message in each direction and then silence, so the periods that follow are missed on both
  // topics.
  publisher->publish(twist);

  // Two reports on each side show that the event repeats, not just that it fires once.
  ASSERT_TRUE(spin_until([&]() {return requested.size() >= 2 && offered.size() >= 2;}));
  // Lower bounds, because further periods may pass before the loop looks again, and one report may
  // cover several: total_count runs on, total_count_change counts since the last report.
  EXPECT_GE(requested.back().total_count, 2);
  EXPECT_GE(requested.back().total_count_change, 1);
  EXPECT_GE(offered.back().total_count, 2);
  EXPECT_GE(offered.back().total_count_change, 1);
}

// MANUAL_BY_TOPIC publishers that stop asserting: ours reports liveliness lost, and our
// subscription sees the peer's publisher come alive and then not alive.
TEST_F(QoSEvents, LivelinessLostAndChanged)
{
  const auto manual = [](dds_qos_t * qos) {
      dds_qset_liveliness(qos, DDS_LIVELINESS_MANUAL_BY_TOPIC, DDS_MSECS(300));
    };
  std::vector<rclcpp::QOSLivelinessChangedInfo> changed;
  rclcpp::SubscriptionOptions subscription_options;
  subscription_options.event_callbacks.liveliness_callback =
    [&changed](rclcpp::QOSLivelinessChangedInfo & info) {changed.push_back(info);};
  // Asks for no particular liveliness, so the peer's stricter MANUAL_BY_TOPIC offer is compatible
  // with it.
  auto subscription = node_->create_subscription<geometry_msgs::msg::Twist>(
    "/liveliness_in", rclcpp::QoS(10), [](const geometry_msgs::msg::Twist &) {},
    subscription_options);
  const dds_entity_t writer = peer_->writer("/liveliness_in", manual);
  ASSERT_GT(writer, 0);
  geometry_msgs::msg::Twist twist;
  ASSERT_TRUE(spin_until([&]() {return subscription->get_publisher_count() == 1;}));
  // Writing also asserts the writer's liveliness. Nothing is written after this, so the 300 ms
  // lease runs out.
  ASSERT_EQ(dds_write(writer, &twist), DDS_RETCODE_OK);
  ASSERT_TRUE(
    spin_until(
      [&]() {return !changed.empty() && changed.back().not_alive_count == 1;}));
  EXPECT_EQ(changed.back().alive_count, 0);
  EXPECT_EQ(changed.back().not_alive_count_change, 1);
  // The last report already says not alive, so the time the writer was alive has to be looked for
  // among the earlier ones.
  bool was_alive = false;
  for (const auto & info : changed) {
    was_alive = was_alive || info.alive_count == 1;
  }
  EXPECT_TRUE(was_alive);

  std::vector<rclcpp::QOSLivelinessLostInfo> lost;
  rclcpp::PublisherOptions publisher_options;
  publisher_options.event_callbacks.liveliness_callback =
    [&lost](rclcpp::QOSLivelinessLostInfo & info) {lost.push_back(info);};
  auto publisher = node_->create_publisher<geometry_msgs::msg::Twist>(
    "/liveliness_out", rclcpp::QoS(10).liveliness(rclcpp::LivelinessPolicy::ManualByTopic)
    .liveliness_lease_duration(300ms), publisher_options);
  // Requests the kind and the 300 ms lease that the publisher offers; a shorter requested lease
  // would not match.
  const dds_entity_t reader = peer_->reader("/liveliness_out", manual);
  ASSERT_GT(reader, 0);
  ASSERT_TRUE(spin_until([&]() {return publisher->get_subscription_count() == 1;}));
  // Asserted more often than the lease: alive all along.
  for (int i = 0; i < 8; ++i) {
    // Eight rounds of up to 100 ms make about 800 ms, well past one 300 ms lease, so without these
    // calls a loss would be reported inside the loop.
    EXPECT_TRUE(publisher->assert_liveliness());
    executor_->spin_once(100ms);
  }
  EXPECT_TRUE(lost.empty());
  // Nothing asserts the publisher any longer, so its lease now expires.
  ASSERT_TRUE(spin_until([&]() {return !lost.empty();}));
  // Exactly one: a publisher that stays silent is lost once, and can be lost again only after
  // being asserted.
  EXPECT_EQ(lost.back().total_count, 1);
  EXPECT_EQ(lost.back().total_count_change, 1);
}

// Incompatible peers are reported with the policy that failed; without a callback of the user's
// rclcpp warns instead.
TEST_F(QoSEvents, IncompatibleQoSNamesThePolicy)
{
  std::vector<rclcpp::QOSRequestedIncompatibleQoSInfo> requested;
  rclcpp::SubscriptionOptions subscription_options;
  subscription_options.event_callbacks.incompatible_qos_callback =
    [&requested](rclcpp::QOSRequestedIncompatibleQoSInfo & info) {requested.push_back(info);};
  // Registers on Cyclone, though it does not fire there.
  subscription_options.event_callbacks.message_lost_callback = [](rclcpp::QOSMessageLostInfo &) {
    };
  // Asks for reliable and is offered best effort by the peer's writer below. The publisher further
  // down has it the other way round: it offers best effort to a reader that asks for reliable.
  auto subscription = node_->create_subscription<geometry_msgs::msg::Twist>(
    "/incompatible_in", rclcpp::QoS(10).reliable(), [](const geometry_msgs::msg::Twist &) {},
    subscription_options);
  std::vector<rclcpp::QOSOfferedIncompatibleQoSInfo> offered;
  rclcpp::PublisherOptions publisher_options;
  publisher_options.event_callbacks.incompatible_qos_callback =
    [&offered](rclcpp::QOSOfferedIncompatibleQoSInfo & info) {offered.push_back(info);};
  auto publisher = node_->create_publisher<geometry_msgs::msg::Twist>(
    "/incompatible_out", rclcpp::QoS(10).best_effort(), publisher_options);

  const auto best_effort = [](dds_qos_t * qos) {
      dds_qset_reliability(qos, DDS_RELIABILITY_BEST_EFFORT, 0);
    };
  ASSERT_GT(peer_->writer("/incompatible_in", best_effort), 0);
  // The empty function leaves the reader reliable, as make() sets it.
  ASSERT_GT(peer_->reader("/incompatible_out", [](dds_qos_t *) {}), 0);
  ASSERT_TRUE(spin_until([&]() {return !requested.empty() && !offered.empty();}));
  // The first report is checked: one incompatible peer has been seen, and reliability is the only
  // policy the two sides disagree on.
  EXPECT_EQ(requested.front().total_count, 1);
  EXPECT_EQ(requested.front().last_policy_kind, RMW_QOS_POLICY_RELIABILITY);
  EXPECT_EQ(offered.front().total_count, 1);
  EXPECT_EQ(offered.front().last_policy_kind, RMW_QOS_POLICY_RELIABILITY);
  EXPECT_EQ(
    rclcpp::qos_policy_name_from_kind(RMW_QOS_POLICY_RELIABILITY),
    "RELIABILITY_QOS_POLICY");
}

// Covers waiting with no subscription at all, then with a reliable one that has messages still to
// acknowledge.
TEST_F(QoSEvents, WaitForAllAckedByReliableSubscriptions)
{
  auto reliable = node_->create_publisher<geometry_msgs::msg::Twist>("/acked", 10);
  auto best_effort =
    node_->create_publisher<geometry_msgs::msg::Twist>("/acked", rclcpp::QoS(10).best_effort());
  geometry_msgs::msg::Twist twist;
  // Nobody to wait for: true at once, for either.
  reliable->publish(twist);
  EXPECT_TRUE(reliable->wait_for_all_acked(0ms));
  EXPECT_TRUE(best_effort->wait_for_all_acked());

  // Reliable, so it matches only the first of the two publishers on this topic.
  const dds_entity_t reader = peer_->reader("/acked", [](dds_qos_t *) {});
  ASSERT_GT(reader, 0);
  // Without the match the publisher would have nobody to wait for, and the last check would pass
  // without testing anything.
  ASSERT_TRUE(spin_until([&]() {return reliable->get_subscription_count() == 1;}));
  // Twice the history depth of 10. The peer never takes the messages: acknowledging is done by the
  // middleware on receipt, not by the reader's user.
  for (int i = 0; i < 20; ++i) {
    reliable->publish(twist);
  }
  EXPECT_TRUE(reliable->wait_for_all_acked(10s));
}

}  // namespace
