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

// Where log records go besides the console: each node's /rosout publisher, heard here by a
// reader of its own participant as another process would hear it, and the process's log file.

#include <dds/dds.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dds/participant.hpp"
#include "dds/reader.hpp"
#include "dds/writer.hpp"
#include "logging/log_file.hpp"
#include "rcl_interfaces/msg/log.hpp"
#include "rclcpp/detail/type_support.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rcutils/logging.h"

namespace
{

using namespace std::chrono_literals;
using Log = rcl_interfaces::msg::Log;
namespace fs = std::filesystem;

constexpr size_t kDomainId = 78;

/// Sets environment variables for one test and puts back what was there.
class Environment
{
public:
  ~Environment()
  {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
  }

  void set(const std::string & name, const std::optional<std::string> & value)
  {
    const char * old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }

private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

int64_t now_ns()
{
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
    std::chrono::system_clock::now().time_since_epoch()).count();
}

std::vector<std::string> lines_of(const std::string & text, const std::string & containing)
{
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line); ) {
    if (line.find(containing) != std::string::npos) {
      lines.push_back(line);
    }
  }
  return lines;
}

std::string read_file(const fs::path & path)
{
  std::ifstream file(path);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

/// Every test has a fresh ROS_LOG_DIR, loopback, and the default log level back afterwards.
class LogOutput : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::string pattern = ::testing::TempDir() + "test_log_output_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
    temp_ = pattern;
    log_dir_ = temp_ / "log";
    environment_.set("ROS_LOCALHOST_ONLY", "1");
    environment_.set("CYCLONEDDS_URI", std::nullopt);
    environment_.set("ROS_LOG_DIR", log_dir_.string());
  }

  void TearDown() override
  {
    for (auto & context : contexts_) {
      context->shutdown("test done");
    }
    rcutils_logging_set_default_logger_level(RCUTILS_LOG_SEVERITY_INFO);
    std::error_code ignored;
    fs::remove_all(temp_, ignored);
  }

  /// A context of its own, initialised with `ros_args` after "--ros-args" (none: no section).
  rclcpp::Context::SharedPtr make_context(
    const std::vector<std::string> & ros_args, bool initialize_logging = true)
  {
    std::vector<const char *> argv{"test_log_output"};
    if (!ros_args.empty()) {
      argv.push_back("--ros-args");
    }
    for (const auto & arg : ros_args) {
      argv.push_back(arg.c_str());
    }
    rclcpp::InitOptions options;
    options.set_domain_id(kDomainId);
    options.auto_initialize_logging(initialize_logging);
    auto context = std::make_shared<rclcpp::Context>();
    context->init(static_cast<int>(argv.size()), argv.data(), options);
    contexts_.push_back(context);
    return context;
  }

  static std::vector<std::shared_ptr<rclcpp::PublisherBase>> rosout_publishers(
    rclcpp::Node & node)
  {
    std::vector<std::shared_ptr<rclcpp::PublisherBase>> found;
    auto entities = node.get_node_base_interface()->collect_entities(
      [](const rclcpp::CallbackGroup &) {return true;});
    for (const auto & publisher : entities.publishers) {
      if (std::string(publisher.entity->get_topic_name()) == "/rosout") {
        found.push_back(publisher.entity);
      }
    }
    return found;
  }

  std::vector<fs::path> log_files() const
  {
    std::vector<fs::path> files;
    std::error_code missing;
    for (const auto & entry : fs::directory_iterator(log_dir_, missing)) {
      files.push_back(entry.path());
    }
    return files;
  }

  /// The messages of `logger`'s lines in the one log file, in order; none while there is no
  /// file or more than one.
  std::vector<std::string> file_messages(const std::string & logger) const
  {
    std::vector<std::string> messages;
    const auto files = log_files();
    if (files.size() != 1) {
      return messages;
    }
    for (const auto & line : lines_of(read_file(files[0]), "[" + logger + "]: ")) {
      messages.push_back(line.substr(line.find("]: ") + 3));
    }
    return messages;
  }

  Environment environment_;
  fs::path temp_;
  fs::path log_dir_;
  std::vector<rclcpp::Context::SharedPtr> contexts_;
};

/// Hears /rosout on a participant of its own, as a tool in another process would.
class RosoutListener
{
public:
  RosoutListener()
  : participant_(std::make_shared<rclcpp::detail::Participant>(kDomainId, true, "/")),
    reader_(
      participant_, 0, rclcpp::detail::get_message_type_support<Log>(), "/rosout",
      rclcpp::QoS(rclcpp::KeepLast(1000)).reliable().transient_local(), false)
  {}

  bool wait_for_publisher()
  {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (reader_.matched_count() == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(10ms);
    }
    return reader_.matched_count() > 0;
  }

  /// The records whose name starts with `prefix`, up to and with the first one whose message
  /// is `last` (other tests may share the domain; one writer's records arrive in order).
  std::vector<Log> take_until(const std::string & prefix, const std::string & last)
  {
    std::vector<Log> records;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
      Log record;
      if (reader_.take(&record).status > 0) {
        if (record.name.compare(0, prefix.size(), prefix) == 0) {
          records.push_back(record);
          if (record.msg == last) {
            return records;
          }
        }
      } else {
        std::this_thread::sleep_for(10ms);
      }
    }
    ADD_FAILURE() << "no record '" << last << "' of '" << prefix << "' within 30 s";
    return records;
  }

private:
  std::shared_ptr<rclcpp::detail::Participant> participant_;
  rclcpp::detail::Reader reader_;
};

TEST_F(LogOutput, NodeLoggerRecordsGoOutOnRosoutWithTheCallsFields)
{
  auto context = make_context({});
  auto node = std::make_shared<rclcpp::Node>(
    "rosout_fields", rclcpp::NodeOptions().context(context));
  RosoutListener listener;
  ASSERT_TRUE(listener.wait_for_publisher());

  const int64_t before = now_ns();
  const uint32_t info_line = __LINE__ + 1;
  RCLCPP_INFO(node->get_logger(), "info record %d", 1);
  const int64_t after = now_ns();
  // Only the node's own logger name goes out: not a child, not a name it is a prefix of.
  RCLCPP_INFO(node->get_logger().get_child("child"), "child record");
  RCLCPP_INFO(rclcpp::get_logger("rosout_fields_other"), "other logger's record");
  RCLCPP_DEBUG(node->get_logger(), "below the logger's level");
  const std::string long_message(1500, 'x');  // longer than any fixed buffer
  RCLCPP_ERROR(node->get_logger(), "%s", long_message.c_str());
  RCLCPP_WARN(node->get_logger(), "last record");

  const std::vector<Log> records = listener.take_until("rosout_field", "last record");
  ASSERT_EQ(records.size(), 3u);
  for (const auto & record : records) {
    EXPECT_EQ(record.name, "rosout_fields");
  }
  const Log & info = records[0];
  EXPECT_EQ(info.level, Log::INFO);
  EXPECT_EQ(info.msg, "info record 1");
  EXPECT_EQ(info.file, __FILE__);
  EXPECT_EQ(info.function, __func__);
  EXPECT_EQ(info.line, info_line);
  const int64_t stamp = static_cast<int64_t>(info.stamp.sec) * 1000000000 + info.stamp.nanosec;
  EXPECT_GE(stamp, before);
  EXPECT_LE(stamp, after);
  EXPECT_EQ(records[1].level, Log::ERROR);
  EXPECT_EQ(records[1].msg, long_message);
  EXPECT_EQ(records[2].level, Log::WARN);
}

TEST_F(LogOutput, LogLevelWarnKeepsInfoRecordsOffRosout)
{
  auto context = make_context({"--log-level", "warn"});
  auto node = std::make_shared<rclcpp::Node>(
    "rosout_levels", rclcpp::NodeOptions().context(context));
  RosoutListener listener;
  ASSERT_TRUE(listener.wait_for_publisher());

  RCLCPP_INFO(node->get_logger(), "below the default level");
  RCLCPP_WARN(node->get_logger(), "at the default level");

  const std::vector<Log> records = listener.take_until("rosout_levels", "at the default level");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].level, Log::WARN);
}

// Who has a /rosout publisher, offered with the QoS that rcl offers, but for how long a write
// may wait.
TEST_F(LogOutput, RosoutPublisherFollowsTheSwitches)
{
  struct Case
  {
    const char * name;
    std::vector<std::string> ros_args;
    bool enable_rosout;
    size_t publishers;
  };
  const Case cases[] = {
    {"default", {}, true, 1},
    {"enabled", {"--enable-rosout-logs"}, true, 1},
    {"disabled", {"--disable-rosout-logs"}, true, 0},
    {"the later switch wins", {"--disable-rosout-logs", "--enable-rosout-logs"}, true, 1},
    {"node option off", {}, false, 0},
  };
  for (const Case & test_case : cases) {
    SCOPED_TRACE(test_case.name);
    auto context = make_context(test_case.ros_args);
    auto node = std::make_shared<rclcpp::Node>(
      "rosout_switches",
      rclcpp::NodeOptions().context(context).enable_rosout(test_case.enable_rosout));
    const auto publishers = rosout_publishers(*node);
    ASSERT_EQ(publishers.size(), test_case.publishers);
    if (publishers.empty()) {
      continue;
    }
    dds_qos_t * qos = dds_create_qos();
    ASSERT_EQ(dds_get_qos(publishers[0]->get_writer().handle(), qos), DDS_RETCODE_OK);
    dds_history_kind_t history;
    int32_t depth = 0;
    dds_reliability_kind_t reliability;
    dds_duration_t max_blocking = 0;
    dds_durability_kind_t durability;
    dds_duration_t lifespan = 0;
    dds_duration_t cleanup_delay = -1;
    dds_history_kind_t service_history;
    int32_t service_depth = 0;
    int32_t limits[3] = {0, 0, 0};
    EXPECT_TRUE(dds_qget_history(qos, &history, &depth));
    EXPECT_TRUE(dds_qget_reliability(qos, &reliability, &max_blocking));
    EXPECT_TRUE(dds_qget_durability(qos, &durability));
    EXPECT_TRUE(dds_qget_lifespan(qos, &lifespan));
    EXPECT_TRUE(
      dds_qget_durability_service(
        qos, &cleanup_delay, &service_history, &service_depth, &limits[0], &limits[1],
        &limits[2]));
    dds_delete_qos(qos);
    EXPECT_EQ(history, DDS_HISTORY_KEEP_LAST);
    EXPECT_EQ(depth, 1000);
    EXPECT_EQ(reliability, DDS_RELIABILITY_RELIABLE);
    // Humble's waits for ever; a reader that stops acknowledging must not stall every thread
    // that logs.
    EXPECT_EQ(max_blocking, DDS_MSECS(1));
    EXPECT_EQ(durability, DDS_DURABILITY_TRANSIENT_LOCAL);
    EXPECT_EQ(lifespan, DDS_SECS(10));
    EXPECT_EQ(cleanup_delay, 0);
    EXPECT_EQ(service_history, DDS_HISTORY_KEEP_LAST);
    EXPECT_EQ(service_depth, 1000);
    for (const int32_t limit : limits) {
      EXPECT_EQ(limit, DDS_LENGTH_UNLIMITED);
    }
  }
}

// rcl keeps one publisher per logger name: a second node of that name gets none and says so,
// and the name's records keep going out over the first node's publisher.
TEST_F(LogOutput, SecondNodeOfOneLoggerNameWarnsAndAddsNoPublisher)
{
  auto context = make_context({});
  auto first = std::make_shared<rclcpp::Node>("twin", rclcpp::NodeOptions().context(context));
  ::testing::internal::CaptureStderr();
  auto second = std::make_shared<rclcpp::Node>("twin", rclcpp::NodeOptions().context(context));
  const std::string console = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(rosout_publishers(*first).size(), 1u);
  EXPECT_EQ(rosout_publishers(*second).size(), 0u);
  const auto warnings = lines_of(
    console, "[rcl.logging_rosout]: Publisher already registered for provided node name.");
  ASSERT_EQ(warnings.size(), 1u) << console;
  EXPECT_NE(warnings[0].find("[WARN]"), std::string::npos) << warnings[0];

  RosoutListener listener;
  ASSERT_TRUE(listener.wait_for_publisher());
  second.reset();
  RCLCPP_INFO(first->get_logger(), "after the second twin went");
  const auto records = listener.take_until("twin", "after the second twin went");
  EXPECT_EQ(records.size(), 1u);

  // The name is free again once the node that holds it is gone.
  first.reset();
  ::testing::internal::CaptureStderr();
  auto third = std::make_shared<rclcpp::Node>("twin", rclcpp::NodeOptions().context(context));
  const std::string third_console = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(rosout_publishers(*third).size(), 1u);
  EXPECT_TRUE(lines_of(third_console, "[rcl.logging_rosout]").empty()) << third_console;
}

TEST(LogDirectory, FollowsRosLogDirThenRosHomeThenHome)
{
  struct Case
  {
    const char * name;
    std::optional<std::string> ros_log_dir;
    std::optional<std::string> ros_home;
    std::string expected;
  };
  const Case cases[] = {
    {"ROS_LOG_DIR first", "/logs/here", "/ros/home", "/logs/here"},
    {"ROS_LOG_DIR with ~", "~/logs", "/ros/home", "/home/someone/logs"},
    {"empty ROS_LOG_DIR is unset", "", "/ros/home", "/ros/home/log"},
    {"ROS_HOME with ~", std::nullopt, "~/ros", "/home/someone/ros/log"},
    {"neither", std::nullopt, std::nullopt, "/home/someone/.ros/log"},
    {"both empty", "", "", "/home/someone/.ros/log"},
    {"~ only at the start", "/a/~/b", std::nullopt, "/a/~/b"},
  };
  for (const Case & test_case : cases) {
    SCOPED_TRACE(test_case.name);
    Environment environment;
    environment.set("HOME", "/home/someone");
    environment.set("ROS_LOG_DIR", test_case.ros_log_dir);
    environment.set("ROS_HOME", test_case.ros_home);
    std::string directory;
    std::string error;
    ASSERT_TRUE(rclcpp::detail::log_directory(&directory, &error)) << error;
    EXPECT_EQ(directory, test_case.expected);
  }
  Environment no_home;
  no_home.set("HOME", std::nullopt);
  no_home.set("ROS_LOG_DIR", std::nullopt);
  no_home.set("ROS_HOME", std::nullopt);
  std::string directory;
  std::string error;
  EXPECT_FALSE(rclcpp::detail::log_directory(&directory, &error));
  EXPECT_NE(error.find("HOME"), std::string::npos) << error;
}

// The file gets the console's lines, without colour, for the records that pass its level: the
// default level when one is given, else every level.
TEST_F(LogOutput, LogFileHasTheConsolesLines)
{
  struct Case
  {
    const char * name;
    std::vector<std::string> ros_args;
    bool debug_on_console;
    bool debug_in_file;
  };
  const Case cases[] = {
    {"default", {}, false, false},
    {"debug for the logger, no default level", {"--log-level", "file_probe_%:=debug"},
      true, true},
    {"debug for the logger, default level info",
      {"--log-level", "info", "--log-level", "file_probe_%:=debug"}, true, false},
    {"console off", {"--disable-stdout-logs"}, false, false},
  };
  int index = 0;
  for (const Case & test_case : cases) {
    SCOPED_TRACE(test_case.name);
    // A logger of its own per case: the levels set for one stay in rcutils.
    const std::string logger_name = "file_probe_" + std::to_string(index++);
    std::vector<std::string> ros_args = test_case.ros_args;
    for (auto & arg : ros_args) {
      const auto at = arg.find("file_probe_%");
      if (at != std::string::npos) {
        arg.replace(at, std::string("file_probe_%").size(), logger_name);
      }
    }
    const bool console_on = ros_args.empty() || ros_args[0] != "--disable-stdout-logs";
    std::error_code ignored;
    fs::remove_all(log_dir_, ignored);

    const int64_t before_ms = now_ns() / 1000000;
    auto context = make_context(ros_args);
    const int64_t after_ms = now_ns() / 1000000;
    const auto logger = rclcpp::get_logger(logger_name);
    ::testing::internal::CaptureStderr();
    RCLCPP_INFO(logger, "to the file %d", 7);
    RCLCPP_DEBUG(logger, "a debug record");
    const std::string console = ::testing::internal::GetCapturedStderr();
    context->shutdown("test done");

    const auto files = log_files();
    ASSERT_EQ(files.size(), 1u);
    const std::regex name_pattern(
      std::string(program_invocation_short_name) + "_" + std::to_string(getpid()) +
      "_([0-9]+)\\.log");
    std::smatch name_match;
    const std::string file_name = files[0].filename().string();
    ASSERT_TRUE(std::regex_match(file_name, name_match, name_pattern)) << file_name;
    const int64_t ms = std::stoll(name_match[1].str());
    EXPECT_GE(ms, before_ms);
    EXPECT_LE(ms, after_ms);

    const std::string content = read_file(files[0]);
    EXPECT_EQ(content.back(), '\n');
    const auto file_lines = lines_of(content, "[" + logger_name + "]");
    ASSERT_EQ(file_lines.size(), test_case.debug_in_file ? 2u : 1u) << content;
    EXPECT_TRUE(
      std::regex_match(
        file_lines[0],
        std::regex(
          "\\[INFO\\] \\[[0-9]{10}\\.[0-9]{9}\\] \\[" + logger_name +
          "\\]: to the file 7"))) << file_lines[0];
    const auto console_lines = lines_of(console, "[" + logger_name + "]");
    if (console_on) {
      ASSERT_EQ(console_lines.size(), test_case.debug_on_console ? 2u : 1u) << console;
      EXPECT_EQ(file_lines[0], console_lines[0]);
      if (test_case.debug_in_file) {
        EXPECT_EQ(file_lines[1], console_lines[1]);
      }
    } else {
      EXPECT_TRUE(console_lines.empty()) << console;
    }
  }
}

TEST_F(LogOutput, LogFileKeepsUpWithABusyProgram)
{
  auto context = make_context({"--disable-stdout-logs", "--disable-rosout-logs"});
  const auto logger = rclcpp::get_logger("busy_probe");
  constexpr int kBurst = 2000;
  for (int i = 0; i < kBurst; ++i) {
    RCLCPP_INFO(logger, "burst %d", i);
  }
  auto expected_lines = [](const std::string & format, int count) {
      std::vector<std::string> lines;
      for (int i = 0; i < count; ++i) {
        lines.push_back(format + std::to_string(i));
      }
      return lines;
    };
  // Nothing more is logged: what the burst left buffered must still reach the file, in order,
  // while the program runs on.
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (file_messages("busy_probe").size() < static_cast<size_t>(kBurst) &&
    std::chrono::steady_clock::now() < deadline)
  {
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(file_messages("busy_probe"), expected_lines("burst ", kBurst));

  // A warning is in the file when its call returns, after everything logged before it.
  for (int i = 0; i < 50; ++i) {
    RCLCPP_INFO(logger, "before the warning %d", i);
  }
  RCLCPP_WARN(logger, "the warning");
  auto with_warning = expected_lines("burst ", kBurst);
  for (const auto & line : expected_lines("before the warning ", 50)) {
    with_warning.push_back(line);
  }
  with_warning.push_back("the warning");
  EXPECT_EQ(file_messages("busy_probe"), with_warning);
}

// A program that logs now and then: a record is kept while its batch is young, and a record
// that comes once the batch has aged is in the file with it when its call returns.
TEST_F(LogOutput, LogFileGetsASlowProgramsLinesAsItLogs)
{
  auto context = make_context({"--disable-stdout-logs", "--disable-rosout-logs"});
  const auto logger = rclcpp::get_logger("slow_probe");
  RCLCPP_INFO(logger, "first");
  RCLCPP_INFO(logger, "second");
  EXPECT_TRUE(file_messages("slow_probe").empty());
  std::this_thread::sleep_for(rclcpp::detail::LogFile::kSelfWriteAge + 200ms);
  RCLCPP_INFO(logger, "third");
  EXPECT_EQ(file_messages("slow_probe"), (std::vector<std::string>{"first", "second", "third"}));
  // A new batch begins with the next record, and its tail still reaches the file unasked.
  RCLCPP_INFO(logger, "fourth");
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (file_messages("slow_probe").size() < 4u && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(
    file_messages("slow_probe"),
    (std::vector<std::string>{"first", "second", "third", "fourth"}));
}

TEST_F(LogOutput, LogFileHasEveryThreadsRecordsInTheirOrderAndLongOnesWhole)
{
  auto context = make_context({"--disable-stdout-logs", "--disable-rosout-logs"});
  const auto logger = rclcpp::get_logger("threads_probe");
  constexpr int kThreads = 4;
  constexpr int kRecords = 3000;
  // Longer than the file keeps in memory at once: written at once, in its place.
  const std::string long_message(20000, 'x');
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back(
      [&logger, t]() {
        for (int i = 0; i < kRecords; ++i) {
          RCLCPP_INFO(logger, "thread %d record %d", t, i);
        }
      });
  }
  RCLCPP_INFO(logger, "before the long one");
  RCLCPP_INFO(logger, "%s", long_message.c_str());
  RCLCPP_INFO(logger, "after the long one");
  for (auto & thread : threads) {
    thread.join();
  }
  context->shutdown("test done");

  const auto files = log_files();
  ASSERT_EQ(files.size(), 1u);
  std::vector<int> next(kThreads, 0);
  std::vector<std::string> own;
  for (const auto & line : lines_of(read_file(files[0]), "[threads_probe]: ")) {
    const std::string message = line.substr(line.find("]: ") + 3);
    int t = 0;
    int i = 0;
    if (std::sscanf(message.c_str(), "thread %d record %d", &t, &i) == 2) {
      ASSERT_TRUE(t >= 0 && t < kThreads) << line;
      ASSERT_EQ(i, next[t]) << "thread " << t;
      ++next[t];
    } else {
      own.push_back(message);
    }
  }
  EXPECT_EQ(next, std::vector<int>(kThreads, kRecords));
  EXPECT_EQ(
    own, (std::vector<std::string>{"before the long one", long_message,
      "after the long one"}));
}

TEST_F(LogOutput, LogFileHasABusyProgramsLastLinesWhenItExitsWithoutShutdown)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child runs this test again from the start: it must log into this process's directory.
  if (std::getenv("LOG_OUTPUT_EXIT_DIR") == nullptr) {
    environment_.set("LOG_OUTPUT_EXIT_DIR", log_dir_.string());
  }
  const std::string shared_log_dir = std::getenv("LOG_OUTPUT_EXIT_DIR");
  auto log_and_exit = [&]() {
      setenv("ROS_LOG_DIR", shared_log_dir.c_str(), 1);
      auto context = make_context({"--disable-stdout-logs", "--disable-rosout-logs"});
      for (int i = 0; i < 500; ++i) {
        RCLCPP_INFO(rclcpp::get_logger("exit_probe"), "line %d", i);
      }
      std::exit(0);
    };
  EXPECT_EXIT(log_and_exit(), ::testing::ExitedWithCode(0), "");
  std::vector<fs::path> files;
  std::error_code missing;
  for (const auto & entry : fs::directory_iterator(shared_log_dir, missing)) {
    files.push_back(entry.path());
  }
  ASSERT_EQ(files.size(), 1u);
  const auto lines = lines_of(read_file(files[0]), "[exit_probe]: ");
  ASSERT_EQ(lines.size(), 500u);
  EXPECT_NE(lines.back().find("line 499"), std::string::npos) << lines.back();
}

TEST_F(LogOutput, NoLogFileWithDisableExternalLibLogs)
{
  auto context = make_context({"--disable-external-lib-logs"});
  RCLCPP_INFO(rclcpp::get_logger("no_file_probe"), "to no file");
  context->shutdown("test done");
  EXPECT_FALSE(fs::exists(log_dir_));
}

TEST_F(LogOutput, UnmakeableLogDirectoryIsReportedOnceAndLoggingGoesOn)
{
  const fs::path plain_file = temp_ / "plain_file";
  std::ofstream(plain_file) << "not a directory\n";
  const fs::path wanted = plain_file / "log";
  environment_.set("ROS_LOG_DIR", wanted.string());

  ::testing::internal::CaptureStderr();
  rclcpp::Context::SharedPtr context;
  EXPECT_NO_THROW(context = make_context({}));
  RCLCPP_INFO(rclcpp::get_logger("unmakeable_probe"), "still on the console");
  const std::string console = ::testing::internal::GetCapturedStderr();
  const auto errors = lines_of(console, "Failed to create log directory: " + wanted.string());
  EXPECT_EQ(errors.size(), 1u) << console;
  EXPECT_EQ(lines_of(console, "[unmakeable_probe]: still on the console").size(), 1u) << console;
  EXPECT_TRUE(fs::is_regular_file(plain_file));
}

}  // namespace
