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

// What nodes see of the ROS graph: their own participant's nodes and endpoints, and another
// participant's through its ros_discovery_info, as real tools see them.

#include <dds/dds.h>
#include <dds/ddsi/ddsi_serdata.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "dds/message_topic.hpp"
#include "dds/participant.hpp"
#include "dds/qos_mapping.hpp"
#include "geometry_msgs/msg/twist.hpp"
#include "rclcpp/detail/type_support.hpp"
#include "rclcpp/rclcpp.hpp"
#include "sensor_msgs/msg/imu.hpp"

namespace
{

using namespace std::chrono_literals;
using rclcpp::detail::Gid;
using rmw_dds_common::msg::ParticipantEntitiesInfo;

// Tests drive real Cyclone DDS discovery between participants that share one domain within this
// process. The Graph tests put two nodes in one context and a third in another, then compare what
// the observer reports with what the first two made. The GraphCache and CrowdedDomain tests
// observe through a bare Participant instead, while RawPeer objects write announcements by hand.
// Remote state arrives asynchronously, so it is first polled for with eventually() and only then
// checked in detail. Every participant has to use this domain id, or discovery would not bring
// them together.
constexpr uint32_t kDomainId = 68;

rclcpp::Context::SharedPtr make_context()
{
  const char * argv[] = {"test_graph"};
  rclcpp::InitOptions options;
  options.set_domain_id(kDomainId);
  auto context = std::make_shared<rclcpp::Context>();
  context->init(1, argv, options);
  return context;
}

/// Discovery takes a moment, even in one process: waits until `done` holds, for a while.
bool eventually(const std::function<bool()> & done)
{
  // The steady clock keeps wall clock adjustments from stretching or cutting the wait. The
  // condition is tested before the deadline on each pass, so it runs at least once and gets a last
  // try after the final sleep.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

bool contains(const std::vector<std::string> & names, const std::string & name)
{
  return std::find(names.begin(), names.end(), name) != names.end();
}

class Graph : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The environment has to be settled before the contexts below are made: Cyclone reads
    // CYCLONEDDS_URI when it sets up a domain, and an inherited configuration could change how
    // discovery behaves.
    setenv("ROS_LOCALHOST_ONLY", "1", 1);
    unsetenv("CYCLONEDDS_URI");
    driver_context_ = make_context();
    observer_context_ = make_context();
    // The driver is made before the sensor, and the listing test relies on that order.
    driver_ = std::make_shared<rclcpp::Node>(
      "driver", rclcpp::NodeOptions().context(driver_context_));
    sensor_ = std::make_shared<rclcpp::Node>(
      "sensor", "/robot", rclcpp::NodeOptions().context(driver_context_));
    // A participant of its own: it only knows the others through discovery.
    observer_ = std::make_shared<rclcpp::Node>(
      "observer", rclcpp::NodeOptions().context(observer_context_));
  }

  void TearDown() override
  {
    // Nodes go before their contexts are shut down. A test may already have reset one of them;
    // resetting an empty pointer does nothing.
    driver_.reset();
    sensor_.reset();
    observer_.reset();
    driver_context_->shutdown("test done");
    observer_context_->shutdown("test done");
  }

  rclcpp::Context::SharedPtr driver_context_;
  rclcpp::Context::SharedPtr observer_context_;
  rclcpp::Node::SharedPtr driver_;
  rclcpp::Node::SharedPtr sensor_;
  rclcpp::Node::SharedPtr observer_;
};

TEST_F(Graph, NodesOfTheOwnAndOtherParticipantsAreListed)
{
  // No waiting here: a participant's own nodes must be listed at once, while the observer below
  // has to discover them.
  EXPECT_TRUE(contains(driver_->get_node_names(), "/driver"));
  EXPECT_TRUE(contains(driver_->get_node_names(), "/robot/sensor"));
  ASSERT_TRUE(
    eventually(
      [this]() {
        const auto names = observer_->get_node_names();
        return contains(names, "/driver") && contains(names, "/robot/sensor");
      }));
  const auto names = driver_->get_node_names();
  // One participant's nodes come in the order they were made.
  const auto driver_at = std::find(names.begin(), names.end(), "/driver");
  // A missing name would give end(), which also compares greater than the driver's position; the
  // check for the sensor above is what makes this comparison meaningful.
  const auto sensor_at = std::find(names.begin(), names.end(), "/robot/sensor");
  EXPECT_LT(driver_at, sensor_at);

  // Only one of the context's two nodes goes away, so the observer has to learn of it while the
  // driver's context lives on.
  sensor_.reset();
  EXPECT_TRUE(
    eventually([this]() {return !contains(observer_->get_node_names(), "/robot/sensor");}));
}

TEST_F(Graph, EndpointsCarryTheirNodeTypeGidAndQos)
{
  auto publisher = driver_->create_publisher<geometry_msgs::msg::Twist>("/cmd_vel", 10);
  // SensorDataQoS is best effort with a depth of 5, unlike the publisher's default reliability and
  // depth of 10, so the checks below can tell the two profiles apart.
  auto subscription = sensor_->create_subscription<sensor_msgs::msg::Imu>(
    "/imu", rclcpp::SensorDataQoS(), [](sensor_msgs::msg::Imu::ConstSharedPtr) {});
  ASSERT_TRUE(
    eventually(
      [this]() {
        return observer_->count_publishers("/cmd_vel") == 1 &&
        observer_->count_subscribers("/imu") == 1;
      }));

  const auto topics = observer_->get_topic_names_and_types();
  // Fatal on failure, because at() on the next line would throw for a missing topic.
  ASSERT_EQ(topics.count("/cmd_vel"), 1u);
  EXPECT_EQ(topics.at("/cmd_vel"), std::vector<std::string>{"geometry_msgs/msg/Twist"});
  // The topic that carries the participants' announcements must not show up among the user's
  // topics.
  EXPECT_EQ(topics.count("ros_discovery_info"), 0u);

  const auto publishers = observer_->get_publishers_info_by_topic("/cmd_vel");
  ASSERT_EQ(publishers.size(), 1u);
  EXPECT_EQ(publishers[0].node_name(), "driver");
  EXPECT_EQ(publishers[0].node_namespace(), "/");
  EXPECT_EQ(publishers[0].topic_type(), "geometry_msgs/msg/Twist");
  EXPECT_EQ(publishers[0].endpoint_type(), rclcpp::EndpointType::Publisher);
  EXPECT_EQ(publishers[0].qos_profile().reliability(), rclcpp::ReliabilityPolicy::Reliable);
  EXPECT_EQ(publishers[0].qos_profile().depth(), 10u);
  const auto & gid = publishers[0].endpoint_gid();
  // A DDS GUID takes 16 bytes; whatever storage follows must be zero, and the GUID itself must not
  // be.
  EXPECT_TRUE(std::all_of(gid.begin() + 16, gid.end(), [](uint8_t byte) {return byte == 0;}));
  EXPECT_FALSE(std::all_of(gid.begin(), gid.begin() + 16, [](uint8_t byte) {return byte == 0;}));

  const auto subscriptions = observer_->get_subscriptions_info_by_topic("/imu");
  ASSERT_EQ(subscriptions.size(), 1u);
  EXPECT_EQ(subscriptions[0].node_name(), "sensor");
  EXPECT_EQ(subscriptions[0].node_namespace(), "/robot");
  EXPECT_EQ(
    subscriptions[0].qos_profile().reliability(), rclcpp::ReliabilityPolicy::BestEffort);
  EXPECT_EQ(subscriptions[0].qos_profile().depth(), 5u);

  const auto by_node = observer_->get_node_graph_interface()->
    get_publisher_names_and_types_by_node("driver", "/");
  EXPECT_EQ(by_node.count("/cmd_vel"), 1u);
  // An unknown node is an error, not an empty result.
  EXPECT_THROW(
    observer_->get_node_graph_interface()->get_publisher_names_and_types_by_node("nobody", "/"),
    std::runtime_error);

  publisher.reset();
  EXPECT_TRUE(eventually([this]() {return observer_->count_publishers("/cmd_vel") == 0;}));
}

TEST_F(Graph, CountsExpandRelativeNamesWithTheNodesNamespace)
{
  auto publisher = sensor_->create_publisher<geometry_msgs::msg::Twist>("cmd_vel", 10);
  ASSERT_TRUE(eventually([this]() {return sensor_->count_publishers("cmd_vel") == 1;}));
  EXPECT_EQ(sensor_->count_publishers("/robot/cmd_vel"), 1u);
  // The driver lives in the root namespace, so the same relative name expands to /cmd_vel, which
  // nobody publishes.
  EXPECT_EQ(driver_->count_publishers("cmd_vel"), 0u);
}

/// A participant on Cyclone's C API in this process, with no node of this library: it makes
/// its own announcements on ros_discovery_info, as any ROS 2 participant does.
class RawPeer
{
public:
  RawPeer()
  : participant_(dds_create_participant(kDomainId, nullptr, nullptr))
  {
    // A failed topic is not checked here; it makes the writer creation fail too, which valid()
    // reports.
    const int32_t topic = rclcpp::detail::create_message_topic(
      participant_, "ros_discovery_info", members());
    // Transient local with a depth of 1 lets a reader that is discovered late still get the latest
    // announcement.
    dds_qos_t * qos =
      rclcpp::detail::make_endpoint_qos(rclcpp::QoS(1).reliable().transient_local());
    writer_ = dds_create_writer(participant_, topic, qos, nullptr);
    // The writer has its own copy of the QoS, so this one is freed here.
    dds_delete_qos(qos);
  }
  // Deleting a participant also deletes the topics and writers made under it.
  ~RawPeer() {dds_delete(participant_);}
  // A copy would delete the same participant a second time.
  RawPeer(const RawPeer &) = delete;
  RawPeer & operator=(const RawPeer &) = delete;

  // Cyclone returns positive handles on success and negative codes on failure; writer_ starts at
  // 0, which counts as invalid too.
  bool valid() const {return participant_ > 0 && writer_ > 0;}
  Gid gid() const {return rclcpp::detail::gid_of(participant_);}
  int32_t handle() const {return participant_;}

  /// Announces nodes named `names`; returns what it wrote.
  ParticipantEntitiesInfo announce(const std::vector<std::string> & names)
  {
    // Each message states the peer's full list of nodes, not a change to it, so a later one
    // replaces what came before. The endpoint lists of each node stay empty.
    ParticipantEntitiesInfo info;
    const Gid gid = this->gid();
    std::copy(gid.begin(), gid.end(), info.gid.data.begin());
    for (const auto & name : names) {
      rmw_dds_common::msg::NodeEntitiesInfo node;
      node.node_namespace = "/";
      node.node_name = name;
      info.node_entities_info_seq.push_back(node);
    }
    EXPECT_EQ(dds_write(writer_, &info), DDS_RETCODE_OK);
    return info;
  }

private:
  static const rosidl_typesupport_introspection_cpp::MessageMembers & members()
  {
    return rclcpp::detail::message_members(
      rosidl_typesupport_introspection_cpp::get_message_type_support_handle<
        ParticipantEntitiesInfo>());
  }

  int32_t participant_;
  int32_t writer_ = 0;
};

/// How many samples a reader holds, without taking any.
size_t held_samples(int32_t reader)
{
  // Room for 4096 samples exceeds the 4000 announcements (40 peers times 100 updates) of the test
  // that uses this.
  std::vector<ddsi_serdata *> samples(4096);
  std::vector<dds_sample_info_t> infos(samples.size());
  const dds_return_t count =
    dds_readcdr(reader, samples.data(), samples.size(), infos.data(), DDS_ANY_STATE);
  for (dds_return_t i = 0; i < count; ++i) {
    // dds_readcdr hands out a reference with each sample, which the caller must release.
    ddsi_serdata_unref(samples[i]);
  }
  // An error counts as a full buffer, so a caller waiting for zero cannot mistake a failed read
  // for an empty reader.
  return count < 0 ? samples.size() : static_cast<size_t>(count);
}

class GraphCache : public ::testing::Test
{
protected:
  void SetUp() override
  {
    setenv("ROS_LOCALHOST_ONLY", "1", 1);
    unsetenv("CYCLONEDDS_URI");
    observer_ = std::make_unique<rclcpp::detail::Participant>(kDomainId, true, "/");
  }

  std::unique_ptr<rclcpp::detail::Participant> observer_;
};

TEST_F(GraphCache, KeepsOnlyTheLatestStateOfLiveParticipants)
{
  constexpr size_t kPeers = 40;
  constexpr size_t kUpdates = 100;
  std::vector<std::unique_ptr<RawPeer>> peers;
  for (size_t i = 0; i < kPeers; ++i) {
    peers.push_back(std::make_unique<RawPeer>());
    ASSERT_TRUE(peers.back()->valid());
  }
  // Expected state by participant: each new announcement overwrites the one before, leaving just
  // the last.
  std::map<Gid, ParticipantEntitiesInfo> latest;
  for (size_t update = 0; update < kUpdates; ++update) {
    for (size_t i = 0; i < kPeers; ++i) {
      std::vector<std::string> names;
      // Gives 1 to 5 nodes, varying by peer and update: update 99 of peer 3 makes 102 % 5 + 1 = 3.
      // Lists therefore both grow and shrink, and names carrying the update number make any stale
      // state differ.
      for (size_t node = 0; node <= (update + i) % 5; ++node) {
        names.push_back(
          "peer" + std::to_string(i) + "_update" + std::to_string(update) + "_" +
          std::to_string(node));
      }
      latest[peers[i]->gid()] = peers[i]->announce(names);
    }
  }
  // Half of them leave.
  for (size_t i = 0; i < kPeers; i += 2) {
    // The gid is read from the live participant, so the entry must be erased before the peer is
    // destroyed. The 20 odd-numbered peers remain.
    latest.erase(peers[i]->gid());
    peers[i].reset();
  }

  auto & cache = observer_->graph_cache();
  const int32_t reader = observer_->discovery().reader();
  EXPECT_TRUE(
    eventually(
      [&]() {
        // Matching content is not enough: the reader must hold no leftover samples, and the cache
        // no record of departed entities.
        return cache.remote_participants() == latest && held_samples(reader) == 0 &&
        cache.gone_entities_held() == 0;
      })) <<
    cache.remote_participants().size() << " participants kept of " << latest.size() << ", " <<
    held_samples(reader) << " samples held, " << cache.gone_entities_held() <<
    " gone entities held";
}

struct CrowdCase
{
  // Becomes the test's name suffix, so it must be unique and made of letters, digits or
  // underscores.
  const char * what;
  size_t participants;
  size_t writers;
};

class CrowdedDomain : public GraphCache, public ::testing::WithParamInterface<CrowdCase> {};

TEST_P(CrowdedDomain, EveryEntityIsReadEveryTime)
{
  const CrowdCase crowd = GetParam();
  std::vector<std::unique_ptr<RawPeer>> peers;
  for (size_t i = 0; i < crowd.participants; ++i) {
    peers.push_back(std::make_unique<RawPeer>());
    ASSERT_TRUE(peers.back()->valid());
    peers.back()->announce({"crowd" + std::to_string(i)});
  }
  const auto & members = rclcpp::detail::message_members(
    rosidl_typesupport_introspection_cpp::get_message_type_support_handle<
      geometry_msgs::msg::Twist>());
  // All the writers hang from the first peer, so the case with 300 writers still needs just one
  // participant. The name is the raw DDS one, matched as it stands below.
  const int32_t topic =
    rclcpp::detail::create_message_topic(peers[0]->handle(), "rt/crowded", members);
  for (size_t i = 0; i < crowd.writers; ++i) {
    ASSERT_GT(dds_create_writer(peers[0]->handle(), topic, nullptr, nullptr), 0);
  }

  // Counts must match exactly, so an entity listed twice fails just as a missing one does.
  const auto complete = [&]() {
      const auto graph = observer_->graph();
      const size_t writers = std::count_if(
        graph.endpoints.begin(), graph.endpoints.end(),
        [](const rclcpp::detail::GraphEndpoint & endpoint) {
          return endpoint.dds_topic_name == "rt/crowded";
        });
      // rfind with position 0 can match only at the start, which makes it a prefix test.
      const size_t nodes = std::count_if(
        graph.nodes.begin(), graph.nodes.end(),
        [](const rclcpp::detail::GraphNode & node) {return node.name.rfind("crowd", 0) == 0;});
      return writers == crowd.writers && nodes == crowd.participants;
    };
  ASSERT_TRUE(eventually(complete));
  // The reads after the first that saw them all: Cyclone hands out what it grew to then.
  for (int again = 0; again < 3; ++again) {
    EXPECT_TRUE(complete());
  }
}

// One case crowds the domain with participants and the other with writers, so each kind of entity
// is stressed by itself.
INSTANTIATE_TEST_SUITE_P(
  GraphCache, CrowdedDomain, ::testing::Values(
    CrowdCase{"participants", 300, 1},
    CrowdCase{"writers", 1, 300}),
  [](const ::testing::TestParamInfo<CrowdCase> & info) {return std::string(info.param.what);});

}  // namespace
