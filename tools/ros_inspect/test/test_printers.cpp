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

// What ros_inspect prints, without a graph: the YAML of messages of every field kind, values
// as Python and PyYAML write them, member paths, the graph layouts and the command line.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "geometry_msgs/msg/twist.hpp"
#include "rclcpp/node_interfaces/node_graph_interface.hpp"
#include "rclcpp/qos.hpp"
#include "rclcpp_lite_test_msgs/msg/all_kinds.hpp"
#include "rosidl_typesupport_introspection_cpp/message_type_support_decl.hpp"
#include "ros_inspect/command_line.hpp"
#include "ros_inspect/generic_subscription.hpp"
#include "ros_inspect/graph_layouts.hpp"
#include "ros_inspect/message_registry.hpp"
#include "ros_inspect/parameter_text.hpp"
#include "ros_inspect/yaml_printer.hpp"

namespace ros_inspect
{
namespace
{

using rclcpp_lite_test_msgs::msg::AllKinds;
using rclcpp_lite_test_msgs::msg::Nested;

// Pins the exact text and parsed values of the tool's printers and parsers by comparing them with
// literals, mostly in tables of input and expected result. Messages are built in memory and read
// through their introspection members, which members_of() fetches, so the printers run the same
// generic path as for a type known only at run time. The fixtures filled_fixture() and endpoint()
// are shared by several checks or calls, so a changed value there must be followed in the expected
// texts. Tests keep no common state and can run in any order or alone.
template<typename MessageT>
const MessageMembers & members_of()
{
  return introspection_members(
    rosidl_typesupport_introspection_cpp::get_message_type_support_handle<MessageT>());
}

// Fills both members of a Nested in one expression, so that lists of them can be written inline in
// the fixture.
Nested nested(int32_t id, const std::string & label)
{
  Nested item;
  item.id = id;
  item.label = label;
  return item;
}

TEST(YamlValues, FloatsAsPythonReprThroughPyYaml)
{
  const struct
  {
    double value;
    const char * text;
  } cases[] = {
    {0.537, "0.537"}, {1.0, "1.0"}, {0.0, "0.0"}, {-0.0, "-0.0"}, {-1.0, "-1.0"},
    {0.1, "0.1"}, {0.1 + 0.2, "0.30000000000000004"}, {100.0, "100.0"}, {1234.5, "1234.5"},
    {static_cast<double>(0.1f), "0.10000000149011612"}, {0.0001, "0.0001"},
    {0.00001, "1.0e-05"}, {1.5e-7, "1.5e-07"}, {1e15, "1000000000000000.0"},
    {1e16, "1.0e+16"}, {1.5e300, "1.5e+300"}, {5e-324, "5.0e-324"},
    {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
    {9.81, "9.81"}, {-0.25, "-0.25"}, {123456789.0, "123456789.0"},
    {std::numeric_limits<double>::infinity(), ".inf"},
    {-std::numeric_limits<double>::infinity(), "-.inf"},
    {std::nan(""), ".nan"},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the appended text
  // tells which row failed.
  for (const auto & c : cases) {
    EXPECT_EQ(yaml_float(c.value), c.text) << "for " << c.text;
  }
}

// Quoting depends on context, not on the mere presence of a character: "a:b" and "-x" stay plain,
// but "a: b" and "- x" would read as a mapping and a list item. An apostrophe inside a word needs
// nothing, while a leading one forces single quotes, in which each apostrophe is doubled. Control
// characters have no escape in single quotes, so they bring double quotes, where backslashes and
// inner double quotes are escaped too.
TEST(YamlValues, StringsPlainUnlessAYamlReaderWouldTakeThemForSomethingElse)
{
  const struct
  {
    const char * value;
    const char * text;
  } cases[] = {
    {"", "''"}, {"imu_link", "imu_link"}, {"hello world", "hello world"}, {"it's", "it's"},
    {"-x", "-x"}, {"a:b", "a:b"}, {"/cmd_vel", "/cmd_vel"}, {"1abc", "1abc"},
    // Other types when plain.
    {"yes", "'yes'"}, {"True", "'True'"}, {"off", "'off'"}, {"null", "'null'"}, {"~", "'~'"},
    {"123", "'123'"}, {"-7", "'-7'"}, {"0x1F", "'0x1F'"}, {"1.5", "'1.5'"}, {".inf", "'.inf'"},
    {"2026-01-02", "'2026-01-02'"},
    // Indicators, and spaces at the ends.
    {"a: b", "'a: b'"}, {"key:", "'key:'"}, {"a #b", "'a #b'"}, {"#x", "'#x'"}, {"- x", "'- x'"},
    {"-", "'-'"}, {"[1]", "'[1]'"}, {"{a}", "'{a}'"}, {"*ref", "'*ref'"}, {"---", "'---'"},
    {" lead", "' lead'"}, {"trail ", "'trail '"}, {"'quoted'", "'''quoted'''"},
    // Control characters only in double quotes.
    {"two\nlines", "\"two\\nlines\""}, {"tab\there", "\"tab\\there\""},
    {"say \"hi\"\n", "\"say \\\"hi\\\"\\n\""}, {"\x01", "\"\\x01\""},
  };
  for (const auto & c : cases) {
    // The input goes in brackets in the failure text because some rows differ only by a space at
    // either end.
    EXPECT_EQ(yaml_string(c.value), c.text) << "for [" << c.value << "]";
  }
}

// Sets each kind of field to a value that a careless printer would get wrong. The block layout and
// field path tests both compare against these values.
AllKinds filled_fixture()
{
  AllKinds message;
  message.flag = false;
  // Above 127, so printing it as a signed byte or as a character would show.
  message.octet = 200;
  // This is -(2^53 + 1), which a double cannot hold: a detour through floating point would print a
  // last digit of 2 instead of 3.
  message.big = -9007199254740993;
  message.small = 65535;
  message.ratio = 0.1f;
  message.value = 1e16;
  message.bounded_name = "yes";
  message.free_text = "";
  for (uint8_t i = 0; i < 24; ++i) {
    // The largest product is 23 * 10 = 230, so the cast to a byte loses nothing.
    message.gid[i] = static_cast<uint8_t>(i * 10);
  }
  message.flags = {true, false};
  message.blob = {};
  message.doubles = {0.537, -0.0, std::numeric_limits<double>::infinity(), 1e-5};
  // The single element must still print as a list item, "- -7", and not as a bare value.
  message.at_most_one.push_back(-7);
  message.nested_list = {nested(1, "a"), nested(2, "b: c")};
  message.nested_pair = {nested(0, ""), nested(3, "x")};
  message.names = {"plain", "", "123"};
  return message;
}

TEST(MessageYaml, EveryFieldKindInBlockLayout)
{
  const AllKinds message = filled_fixture();
  // Repeats the fixture's rule, i * 10, to get the 24 expected items "- 0" to "- 230"; the two
  // loops have to change together.
  std::string gid;
  for (int i = 0; i < 24; ++i) {
    gid += "- " + std::to_string(i * 10) + "\n";
  }
  // List items start in the same column as their key, as PyYAML's block style does, with no extra
  // indent. In a list of messages the dash takes the place of the first member's indent and the
  // following members line up under it. A list without elements is written inline as "[]", because
  // a bare key would read back as null. The float member shows 0.10000000149011612, the value of
  // 0.1f after widening to double.
  EXPECT_EQ(
    message_to_yaml(members_of<AllKinds>(), &message),
    "flag: false\n"
    "octet: 200\n"
    "big: -9007199254740993\n"
    "small: 65535\n"
    "ratio: 0.10000000149011612\n"
    "value: 1.0e+16\n"
    "bounded_name: 'yes'\n"
    "free_text: ''\n"
    "gid:\n" + gid +
    "flags:\n"
    "- true\n"
    "- false\n"
    "blob: []\n"
    "doubles:\n"
    "- 0.537\n"
    "- -0.0\n"
    "- .inf\n"
    "- 1.0e-05\n"
    "at_most_one:\n"
    "- -7\n"
    "nested_list:\n"
    "- id: 1\n"
    "  label: a\n"
    "- id: 2\n"
    "  label: 'b: c'\n"
    "nested_pair:\n"
    "- id: 0\n"
    "  label: ''\n"
    "- id: 3\n"
    "  label: x\n"
    "names:\n"
    "- plain\n"
    "- ''\n"
    "- '123'\n");
}

// The four members that are not set come out as 0.0, as generated messages start zeroed, so
// nothing is left out for having its default value.
TEST(MessageYaml, NestedMessagesIndentedByTwo)
{
  geometry_msgs::msg::Twist twist;
  twist.linear.x = 1.0;
  twist.angular.z = 0.537;
  EXPECT_EQ(
    message_to_yaml(members_of<geometry_msgs::msg::Twist>(), &twist),
    "linear:\n"
    "  x: 1.0\n"
    "  y: 0.0\n"
    "  z: 0.0\n"
    "angular:\n"
    "  x: 0.0\n"
    "  y: 0.0\n"
    "  z: 0.537\n");
}

// A path is resolved against the type once, at construction, and then applied to a message by its
// address. What it leads to is printed as if it were the whole document: "angular" gives its
// members without the outer key and without indent, and a single value gives one line with its
// newline.
TEST(FieldPaths, LeadToOneValueAMessageOrAnArray)
{
  geometry_msgs::msg::Twist twist;
  twist.angular.z = -0.25;
  const MessageMembers & twist_members = members_of<geometry_msgs::msg::Twist>();
  EXPECT_EQ(FieldPath(twist_members, "angular.z").to_yaml(&twist), "-0.25\n");
  EXPECT_EQ(FieldPath(twist_members, "angular").to_yaml(&twist), "x: 0.0\ny: 0.0\nz: -0.25\n");

  const AllKinds message = filled_fixture();
  const MessageMembers & members = members_of<AllKinds>();
  EXPECT_EQ(FieldPath(members, "free_text").to_yaml(&message), "''\n");
  EXPECT_EQ(FieldPath(members, "flags").to_yaml(&message), "- true\n- false\n");
  EXPECT_EQ(FieldPath(members, "blob").to_yaml(&message), "[]\n");
  // Items keep the layout they have inside the full message, as list items are not indented under
  // their key there either.
  EXPECT_EQ(
    FieldPath(members, "nested_pair").to_yaml(&message),
    "- id: 0\n  label: ''\n- id: 3\n  label: x\n");
}

// The constructor alone has to refuse these, so a bad path fails before there is a message to
// read. The text names the type in which the lookup stopped: "angular.w" is refused by Vector3,
// which "angular" leads to, but "spin" by Twist itself. In "angular.z.x" the lookup stops at a
// number, which has no members to go on with.
TEST(FieldPaths, RefuseWhatTheTypeDoesNotHave)
{
  const struct
  {
    const char * path;
    const char * message;
  } cases[] = {
    {"", "empty"},
    {"angular.w", "geometry_msgs/msg/Vector3 has no member 'w'"},
    {"spin", "geometry_msgs/msg/Twist has no member 'spin'"},
    {"angular..z", "empty member name"},
    {"angular.", "empty member name"},
    {"angular.z.x", "'z' is not a message, it has no member 'x'"},
  };
  for (const auto & c : cases) {
    try {
      FieldPath(members_of<geometry_msgs::msg::Twist>(), c.path);
      // Reached only when the constructor returned normally. It records the failure without
      // throwing, so the loop goes on to the next path.
      ADD_FAILURE() << "accepted '" << c.path << "'";
    } catch (const std::invalid_argument & e) {
      // Looks for a fragment, so the wording around it may change without breaking the test.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
        << "for '" << c.path << "': " << e.what();
    }
  }
  // The path names an array with a member after it. There is no single element to enter, so this
  // is refused, although "nested_list" alone would be a valid end.
  EXPECT_THROW(FieldPath(members_of<AllKinds>(), "nested_list.id"), std::invalid_argument);
}

// The list below is a sample from several packages, not the full set; the loop after it checks
// whatever the registry holds. Together they catch a missing package and an entry filed under the
// wrong name.
TEST(MessageRegistry, HasEveryInterfaceOfTheBuildUnderItsGraphName)
{
  const std::vector<std::string> names = known_message_types();
  for (const char * expected : {
        "builtin_interfaces/msg/Time", "geometry_msgs/msg/Twist", "geometry_msgs/msg/Vector3",
        "sensor_msgs/msg/Imu", "std_msgs/msg/Header", "rcl_interfaces/msg/Log",
        "rmw_dds_common/msg/ParticipantEntitiesInfo", "std_msgs/msg/String",
        "sensor_msgs/msg/PointCloud2", "nav_msgs/msg/Odometry", "action_msgs/msg/GoalStatusArray"})
  {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  }
  for (const auto & name : names) {
    // Each entry's type support describes the type it is filed under.
    const MessageMembers & members = introspection_members(find_message_type(name));
    std::string described = members.message_namespace_;
    // The introspection data has the C++ namespace, such as "geometry_msgs::msg", while the
    // registry uses graph names. Replacing the one "::" gives "geometry_msgs/msg", and the type
    // name follows after another slash. A namespace without "::" makes replace() throw, which
    // fails the test as well.
    described.replace(described.find("::"), 2, "/");
    EXPECT_EQ(described + "/" + members.message_name_, name);
  }
  // An unknown type gives a null pointer instead of an exception, and the lookup is case
  // sensitive, so "twist" does not find Twist. That null must not be dereferenced;
  // introspection_members() turns it into an exception.
  EXPECT_EQ(find_message_type("test_only_msgs/msg/String"), nullptr);
  EXPECT_EQ(find_message_type("geometry_msgs/msg/twist"), nullptr);
  EXPECT_THROW(introspection_members(nullptr), std::invalid_argument);
}

// Multiplying by 17 repeats a hex digit: 1 gives 11, 10 gives aa and 15 gives ff, which is 255 and
// still fits a byte. The eight bytes after the first sixteen stay zero, so the expected GID shows
// digits, letters and padded zeros.
rclcpp::TopicEndpointInfo endpoint(rclcpp::EndpointType type, const rclcpp::QoS & qos)
{
  std::array<uint8_t, 24> gid{};
  for (uint8_t i = 0; i < 16; ++i) {
    gid[i] = static_cast<uint8_t>(i * 17);
  }
  return rclcpp::TopicEndpointInfo("target", "/ns", "geometry_msgs/msg/Twist", type, gid, qos);
}

// The two profiles differ in each line of the QoS block, so a formatter that mixes up two policies
// cannot pass. Durations that are not set read as Infinite; the others are exact nanosecond
// counts, such as 100 ms as 100000000 and 10 s as 10000000000.
TEST(GraphLayouts, VerboseTopicInfo)
{
  rclcpp::QoS sensor(rclcpp::KeepLast(5));
  // The setters return the profile itself, so the chain changes it in place and its result needs
  // no assignment.
  sensor.best_effort().liveliness(rclcpp::LivelinessPolicy::Automatic)
  .deadline(std::chrono::milliseconds(100));
  // The braces matter: with parentheses this line would declare a function named "all" instead of
  // a profile.
  rclcpp::QoS all{rclcpp::KeepAll()};
  all.transient_local().liveliness(rclcpp::LivelinessPolicy::ManualByTopic)
  .lifespan(std::chrono::seconds(10)).liveliness_lease_duration(std::chrono::nanoseconds(7));
  const std::string gid =
    "00.11.22.33.44.55.66.77.88.99.aa.bb.cc.dd.ee.ff.00.00.00.00.00.00.00.00";
  EXPECT_EQ(
    format_topic_info(
      {"geometry_msgs/msg/Twist"}, {endpoint(rclcpp::EndpointType::Publisher, sensor)},
      {endpoint(rclcpp::EndpointType::Subscription, all)}, true),
    "Type: geometry_msgs/msg/Twist\n\n"
    "Publisher count: 1\n\n"
    "Node name: target\nNode namespace: /ns\nTopic type: geometry_msgs/msg/Twist\n"
    "Endpoint type: PUBLISHER\nGID: " + gid + "\n"
    "QoS profile:\n"
    "  Reliability: BEST_EFFORT\n"
    "  History (Depth): KEEP_LAST (5)\n"
    "  Durability: VOLATILE\n"
    "  Lifespan: Infinite\n"
    "  Deadline: 100000000 nanoseconds\n"
    "  Liveliness: AUTOMATIC\n"
    "  Liveliness lease duration: Infinite\n\n"
    "Subscription count: 1\n\n"
    "Node name: target\nNode namespace: /ns\nTopic type: geometry_msgs/msg/Twist\n"
    "Endpoint type: SUBSCRIPTION\nGID: " + gid + "\n"
    "QoS profile:\n"
    "  Reliability: RELIABLE\n"
    "  History (Depth): KEEP_ALL\n"
    "  Durability: TRANSIENT_LOCAL\n"
    "  Lifespan: 10000000000 nanoseconds\n"
    "  Deadline: Infinite\n"
    "  Liveliness: MANUAL_BY_TOPIC\n"
    "  Liveliness lease duration: 7 nanoseconds\n\n");
}

// The short form has no blank lines and puts several types in a bracketed, quoted list. The
// verbose form keeps its blank lines even with no endpoints.
TEST(GraphLayouts, ShortTopicInfoAndSeveralTypes)
{
  EXPECT_EQ(
    format_topic_info({"a/msg/A", "b/msg/B"}, {}, {}, false),
    "Type: ['a/msg/A', 'b/msg/B']\nPublisher count: 0\nSubscription count: 0\n");
  EXPECT_EQ(
    format_topic_info({"a/msg/A"}, {}, {}, true),
    "Type: a/msg/A\n\nPublisher count: 0\n\nSubscription count: 0\n\n");
}

// Only publishers are filled in, which shows that the other five sections still appear, in a fixed
// order. Types within an entry are joined by a comma without brackets, unlike in the topic list.
TEST(GraphLayouts, NodeInfoSectionsEmptyOnesFollowedByABlankLine)
{
  NodeInterfaces interfaces;
  interfaces.publishers = {
    {"/cmd_vel", {"geometry_msgs/msg/Twist"}}, {"/odd", {"a/msg/A", "b/msg/B"}}};
  EXPECT_EQ(
    format_node_info("/twirldrive", interfaces),
    "/twirldrive\n"
    "  Subscribers:\n\n"
    "  Publishers:\n"
    "    /cmd_vel: geometry_msgs/msg/Twist\n"
    "    /odd: a/msg/A, b/msg/B\n"
    "  Service Servers:\n\n"
    "  Service Clients:\n\n"
    "  Action Servers:\n\n"
    "  Action Clients:\n\n");
}

TEST(GraphLayouts, ListsSortedHiddenNamesOnlyWhenAsked)
{
  const std::vector<std::string> graph = {
    "/zeta", "/ns/alpha", "/_ros_inspect_12", "/mid", "/ns/_hidden", "/_a/visible"};
  // The extra parentheses around the expected vector keep the preprocessor from splitting the
  // macro's arguments at the commas inside the braces. "/_a/visible" stays because a node is
  // hidden by its last segment alone.
  EXPECT_EQ(
    nodes_to_list(graph, false),
    (std::vector<std::string>{"/_a/visible", "/mid", "/ns/alpha", "/zeta"}));
  // The underscore is 0x5f, below the lower-case letters, so "/_a/visible" comes before "/mid" and
  // "/ns/_hidden" before "/ns/alpha".
  EXPECT_EQ(
    nodes_to_list(graph, true),
    (std::vector<std::string>{
        "/_a/visible", "/_ros_inspect_12", "/mid", "/ns/_hidden", "/ns/alpha", "/zeta"}));
  EXPECT_TRUE(has_duplicates({"/a", "/b", "/b"}));
  EXPECT_FALSE(has_duplicates({"/a", "/b"}));

  EXPECT_TRUE(is_hidden_topic("/_private"));
  EXPECT_TRUE(is_hidden_topic("/ns/_private/x"));
  EXPECT_FALSE(is_hidden_topic("/cmd_vel"));
  EXPECT_EQ(
    format_topic_list({{"/cmd_vel", {"geometry_msgs/msg/Twist"}}, {"/two", {"a/A", "b/B"}}}, true),
    "/cmd_vel [geometry_msgs/msg/Twist]\n/two [a/A, b/B]\n");
  EXPECT_EQ(format_topic_list({{"/cmd_vel", {"geometry_msgs/msg/Twist"}}}, false), "/cmd_vel\n");
}

// Options may stand before or after the names, and a value may follow its option after a space or
// an equals sign. Each parse returns a fresh Command, so options from an earlier line do not
// linger when c is assigned again.
TEST(CommandLine, ReadsEachSubcommandAndItsOptions)
{
  using Verb = Command::Verb;
  Command c = parse_command_line({"node", "list", "-a", "--spin-time", "0.25"});
  EXPECT_EQ(c.verb, Verb::kNodeList);
  EXPECT_TRUE(c.all);
  EXPECT_EQ(c.spin_time, std::chrono::milliseconds(250));

  c = parse_command_line({"topic", "echo", "--once", "/cmd_vel", "--field=angular.z"});
  EXPECT_EQ(c.verb, Verb::kTopicEcho);
  EXPECT_EQ(c.name, "/cmd_vel");
  EXPECT_EQ(c.field, "angular.z");
  // "--once" is stored as a count of 1, in the same field that "--count" fills. With neither of
  // them the field is 0.
  EXPECT_EQ(c.max_messages, 1u);

  c = parse_command_line({"topic", "echo", "/imu", "--count", "3", "--field", "header"});
  EXPECT_EQ(c.max_messages, 3u);
  EXPECT_EQ(c.field, "header");
  EXPECT_EQ(parse_command_line({"topic", "echo", "/imu"}).max_messages, 0u);
  EXPECT_EQ(parse_command_line({"topic", "echo", "/imu"}).spin_time, std::chrono::seconds(2));

  c = parse_command_line({"topic", "info", "-v", "/cmd_vel"});
  EXPECT_EQ(c.verb, Verb::kTopicInfo);
  EXPECT_TRUE(c.verbose);
  c = parse_command_line({"topic", "list", "-t", "-c"});
  EXPECT_TRUE(c.show_types && c.count_only);
  EXPECT_EQ(parse_command_line({"node", "info", "/twirldrive"}).name, "/twirldrive");
  // Help wins over the missing topic name, which would otherwise be an error.
  EXPECT_EQ(parse_command_line({"topic", "info", "--help"}).verb, Verb::kHelp);

  c = parse_command_line({"service", "list", "-t", "--include-hidden-services"});
  EXPECT_EQ(c.verb, Verb::kServiceList);
  EXPECT_TRUE(c.show_types && c.include_hidden);
  c = parse_command_line({"param", "list"});
  EXPECT_EQ(c.verb, Verb::kParamList);
  // For "param list" the node name is optional and stays empty when absent, as it does for
  // "lifecycle get" below; "lifecycle list" insists on one.
  EXPECT_EQ(c.name, "");
  c = parse_command_line({"param", "get", "--hide-type", "twirldrive", "use_sim_time"});
  EXPECT_EQ(c.verb, Verb::kParamGet);
  EXPECT_EQ(c.name, "twirldrive");
  EXPECT_EQ(c.parameter_name, "use_sim_time");
  EXPECT_TRUE(c.hide_type);
  // A negative number is a value, as argparse takes it; after "--" anything is.
  c = parse_command_line({"param", "set", "/n", "gain", "-1.5", "--include-hidden-nodes"});
  EXPECT_EQ(c.verb, Verb::kParamSet);
  // The value is parsed while the command line is read, and the text as typed is kept beside it.
  EXPECT_EQ(c.value, rclcpp::ParameterValue(-1.5));
  EXPECT_EQ(c.value_text, "-1.5");
  EXPECT_TRUE(c.include_hidden);
  c = parse_command_line({"param", "set", "/n", "frame", "--", "-odom"});
  EXPECT_EQ(c.value, rclcpp::ParameterValue("-odom"));

  // "-c" of action info counts, where "--count" of topic echo takes a number.
  c = parse_command_line({"action", "info", "/turn_by", "-c", "-t"});
  EXPECT_EQ(c.verb, Verb::kActionInfo);
  EXPECT_TRUE(c.count_only && c.show_types);
  c = parse_command_line({"lifecycle", "set", "imu_relay", "3"});
  EXPECT_EQ(c.verb, Verb::kLifecycleSet);
  EXPECT_EQ(c.name, "imu_relay");
  // The transition is stored in the field that the param commands use for the parameter name, and
  // stays text even when it is a number.
  EXPECT_EQ(c.parameter_name, "3");
  c = parse_command_line({"lifecycle", "list", "imu_relay", "-a"});
  EXPECT_EQ(c.verb, Verb::kLifecycleList);
  EXPECT_TRUE(c.all);
  EXPECT_EQ(parse_command_line({"lifecycle", "get"}).name, "");
}

// Follows the YAML 1.1 rules of PyYAML: "Off" is a bool but "y" is not, underscores may group
// digits, and a leading zero means octal, so "017" is 1 * 8 + 7 = 15 while "08" is no octal number
// and stays a string. A list becomes an array only if its elements agree on one type; otherwise
// the whole text is kept as a string, as for "[1, 2.5]". A trailing comma is allowed, but an empty
// place between two commas is not.
TEST(ParameterText, ValuesReadAsRos2ParamSetReadsThem)
{
  using rclcpp::ParameterValue;
  const struct
  {
    const char * text;
    ParameterValue value;
  } cases[] = {
    {"true", ParameterValue(true)},
    {"Off", ParameterValue(false)},
    {"yes", ParameterValue(true)},
    {"y", ParameterValue("y")},
    {"42", ParameterValue(int64_t{42})},
    {"-7", ParameterValue(int64_t{-7})},
    {"1_000", ParameterValue(int64_t{1000})},
    {"0x1F", ParameterValue(int64_t{31})},
    {"0b101", ParameterValue(int64_t{5})},
    {"017", ParameterValue(int64_t{15})},
    {"-9223372036854775808", ParameterValue(std::numeric_limits<int64_t>::min())},
    {"08", ParameterValue("08")},
    {"1.5", ParameterValue(1.5)},
    {"2.", ParameterValue(2.0)},
    {".5", ParameterValue(0.5)},
    {"1.0e+3", ParameterValue(1000.0)},
    // PyYAML's floats need a '.' and a signed exponent.
    {"1e3", ParameterValue("1e3")},
    {"1.5e3", ParameterValue("1.5e3")},
    {"-.inf", ParameterValue(-std::numeric_limits<double>::infinity())},
    {" 3 ", ParameterValue(int64_t{3})},
    {"base_link", ParameterValue("base_link")},
    {"", ParameterValue("")},
    {"null", ParameterValue("null")},
    // What is not a bool, a number or a list goes as typed, quotes and all.
    {"'1'", ParameterValue("'1'")},
    {"a: 1", ParameterValue("a: 1")},
    {"[1, 2, 3]", ParameterValue(std::vector<int64_t>{1, 2, 3})},
    {"[1.5, -2.0]", ParameterValue(std::vector<double>{1.5, -2.0})},
    {"[true, off]", ParameterValue(std::vector<bool>{true, false})},
    {"[a, 'b c', \"d\"]", ParameterValue(std::vector<std::string>{"a", "b c", "d"})},
    {"[1, 2,]", ParameterValue(std::vector<int64_t>{1, 2})},
    {"[]", ParameterValue(std::vector<bool>{})},
    // Python's bools are ints, so they join a list of them.
    {"[1, true]", ParameterValue(std::vector<int64_t>{1, 1})},
    {"[1, 2.5]", ParameterValue("[1, 2.5]")},
    {"[a, 1]", ParameterValue("[a, 1]")},
    {"[[1], [2]]", ParameterValue("[[1], [2]]")},
    {"[1, 2", ParameterValue("[1, 2")},
    {"[1,,2]", ParameterValue("[1,,2]")},
  };
  for (const auto & c : cases) {
    EXPECT_EQ(parse_parameter_value(c.text), c.value) << "'" << c.text << "' -> " <<
      rclcpp::to_string(parse_parameter_value(c.text));
  }
  // NaN is not equal to itself, so it cannot be a row of the table, which compares with EXPECT_EQ.
  EXPECT_TRUE(std::isnan(parse_parameter_value(".nan").get<double>()));
  // Each number is one past a limit of int64_t. An integer that does not fit is an error, and does
  // not fall back to a double or a string; the lower limit itself is accepted in the table above.
  EXPECT_THROW(parse_parameter_value("9223372036854775808"), std::invalid_argument);
  EXPECT_THROW(parse_parameter_value("-9223372036854775809"), std::invalid_argument);
}

// Doubles follow Python's repr without the ".0" that the YAML printer adds, so 1e-5 is "1e-05"
// here but "1.0e-05" there. Integer and double arrays print as Python's array objects, which leave
// out the list when empty. Strings and bytes take single quotes, or double quotes when they
// contain an apostrophe.
TEST(ParameterText, ValuesPrintedAsRos2ParamGetPrintsThem)
{
  using rclcpp::ParameterValue;
  const struct
  {
    ParameterValue value;
    const char * line;
    const char * hidden;
  } cases[] = {
    {ParameterValue(false), "Boolean value is: False", "False"},
    {ParameterValue(int64_t{-10}), "Integer value is: -10", "-10"},
    {ParameterValue(1.5), "Double value is: 1.5", "1.5"},
    {ParameterValue(10.0), "Double value is: 10.0", "10.0"},
    {ParameterValue(1e-5), "Double value is: 1e-05", "1e-05"},
    {ParameterValue(1.5e16), "Double value is: 1.5e+16", "1.5e+16"},
    {ParameterValue(std::numeric_limits<double>::infinity()), "Double value is: inf", "inf"},
    {ParameterValue("base_link"), "String value is: base_link", "base_link"},
    {ParameterValue(""), "String value is: ", ""},
    {ParameterValue(std::vector<uint8_t>{1, 'a', '\''}),
      "Byte values are: [b'\\x01', b'a', b\"'\"]", "[b'\\x01', b'a', b\"'\"]"},
    {ParameterValue(std::vector<bool>{true, false}), "Boolean values are: [True, False]",
      "[True, False]"},
    {ParameterValue(std::vector<int64_t>{1, 2, 3}),
      "Integer values are: array('q', [1, 2, 3])", "array('q', [1, 2, 3])"},
    {ParameterValue(std::vector<int64_t>{}), "Integer values are: array('q')", "array('q')"},
    {ParameterValue(std::vector<double>{0.5, 2.0}),
      "Double values are: array('d', [0.5, 2.0])", "array('d', [0.5, 2.0])"},
    {ParameterValue(std::vector<std::string>{"a", "it's", "tab\t"}),
      "String values are: ['a', \"it's\", 'tab\\t']", "['a', \"it's\", 'tab\\t']"},
    {ParameterValue(), "Parameter not set.", "None"},
  };
  for (const auto & c : cases) {
    // The flag is the hide-type option: false gives the label and the value, true the value alone.
    // An unset parameter has a different text for each, a sentence or "None".
    EXPECT_EQ(format_parameter_value(c.value.to_value_msg(), false), c.line);
    EXPECT_EQ(format_parameter_value(c.value.to_value_msg(), true), c.hidden);
  }
  // The names are passed out of order to show that the formatter sorts them; each gets two spaces
  // of indent.
  EXPECT_EQ(format_parameter_names({"use_sim_time", "b.a", "a"}), "  a\n  b.a\n  use_sim_time\n");
  EXPECT_EQ(format_parameter_names({}), "");
}

// The rows cover a missing word, an unknown word, a surplus argument, an option of another
// subcommand and a bad value. Options are checked per subcommand, so "-t" is refused for "node
// list" although "topic list" takes it. "-3" after "--count" is read as its value and refused by
// the range, and 1e9 is a valid number but above 3600. A too large integer is refused inside a
// list as well: the hexadecimal one is 2^64.
TEST(CommandLine, RefusesWhatItCannotRunWithOneLineSayingWhy)
{
  const struct
  {
    std::vector<std::string> args;
    const char * message;
  } cases[] = {
    {{}, "missing command"},
    {{"bag", "play"}, "unknown command 'bag'"},
    {{"action", "info"}, "'action info' needs an action name"},
    {{"action", "info", "/a", "-v"}, "unknown option '-v' for 'action info'"},
    {{"lifecycle", "set", "/n"}, "'lifecycle set' needs a transition"},
    {{"lifecycle", "list"}, "'lifecycle list' needs a node name"},
    {{"node"}, "'node' needs a subcommand: list or info"},
    {{"node", "frobnicate"}, "unknown subcommand 'node frobnicate'"},
    {{"node", "info"}, "'node info' needs a node name"},
    {{"node", "info", "/a", "/b"}, "unexpected argument '/b'"},
    {{"node", "list", "extra"}, "unexpected argument 'extra'"},
    {{"node", "list", "-t"}, "unknown option '-t' for 'node list'"},
    {{"topic", "info"}, "'topic info' needs a topic name"},
    {{"topic", "echo"}, "'topic echo' needs a topic name"},
    {{"topic", "echo", "/x", "--count"}, "option '--count' needs a value"},
    {{"topic", "echo", "/x", "--count", "0"}, "needs a whole number from 1, not '0'"},
    {{"topic", "echo", "/x", "--count", "many"}, "not 'many'"},
    {{"topic", "echo", "/x", "--count", "-3"}, "not '-3'"},
    {{"topic", "echo", "/x", "--count", "99999999999"}, "not '99999999999'"},
    {{"topic", "echo", "/x", "--once", "--count", "2"}, "'--once' and '--count'"},
    {{"topic", "echo", "/x", "--field="}, "'--field' needs a member path"},
    {{"topic", "echo", "/x", "--once=yes"}, "'--once' takes no value"},
    {{"topic", "list", "--spin-time", "soon"}, "from 0 to 3600, not 'soon'"},
    {{"topic", "list", "--spin-time", "-1"}, "not '-1'"},
    {{"topic", "list", "--spin-time", "nan"}, "not 'nan'"},
    {{"topic", "list", "--spin-time", "1e9"}, "not '1e9'"},
    {{"service", "list", "/x"}, "unexpected argument '/x' for 'service list'"},
    {{"param", "get", "/n"}, "'param get' needs a parameter name"},
    {{"param", "set", "/n", "x"}, "'param set' needs a value"},
    {{"param", "set", "/n", "x", "1", "2"}, "unexpected argument '2'"},
    {{"param", "list", "/a", "/b"}, "unexpected argument '/b' for 'param list'"},
    {{"param", "set", "/n", "x", "-v"}, "unknown option '-v' for 'param set'"},
    {{"param", "set", "/n", "x", "9223372036854775808"}, "does not fit in 64 bits"},
    {{"param", "set", "/n", "x", "[1, 0x1_0000_0000_0000_0000]"}, "does not fit in 64 bits"},
    {{"param", "list", "--hide-type"}, "unknown option '--hide-type' for 'param list'"},
  };
  for (const auto & c : cases) {
    // Joins the arguments into one line, only to name the row in a failure text.
    std::string line;
    for (const auto & arg : c.args) {
      line += arg + " ";
    }
    try {
      parse_command_line(c.args);
      ADD_FAILURE() << "accepted: " << line;
    } catch (const UsageError & e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.message), std::string::npos) << line << "-> " << what;
      // The message has to be complete in a single line, since main() prints no more than the
      // first line of an error.
      EXPECT_EQ(what.find('\n'), std::string::npos) << line << "-> " << what;
    }
  }
}

}  // namespace
}  // namespace ros_inspect
