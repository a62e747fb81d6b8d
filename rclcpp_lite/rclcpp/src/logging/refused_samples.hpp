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

#ifndef LOGGING__REFUSED_SAMPLES_HPP_
#define LOGGING__REFUSED_SAMPLES_HPP_

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace rclcpp
{
namespace detail
{

/// The log of samples a subscription refused as malformed. Hostile or broken publishers must
/// not flood it, however many there are, nor grow its memory: the first sample for a
/// publisher and reason is logged at once, later ones are counted and reported at most once
/// per interval. Up to kMaxTallies publishers and reasons are followed so; past them, at most
/// kMaxUntrackedLines first lines per interval in all, and then one line per interval that
/// counts the rest.
class RefusedSamples
{
public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  explicit RefusedSamples(std::string topic_name, Clock clock = & std::chrono::steady_clock::now);
  /// Reports what is still counted and unreported.
  ~RefusedSamples();
  RefusedSamples(const RefusedSamples &) = delete;
  RefusedSamples & operator=(const RefusedSamples &) = delete;

  /// `reason` is a text with static storage, as the deserializer gives it. Safe from several
  /// threads at once.
  void report(uint64_t publication_handle, const char * reason);

  static constexpr std::chrono::seconds kInterval{10};
  static constexpr size_t kMaxTallies = 64;
  static constexpr uint32_t kMaxUntrackedLines = 10;
  /// Publishers counted in one interval's summary; past it the summary says "at least".
  static constexpr size_t kMaxCountedPublishers = 1024;

private:
  struct Tally
  {
    uint64_t unreported = 0;
    std::chrono::steady_clock::time_point last_report;
  };

  /// Samples of publishers beyond the tallies, in the current interval.
  struct Untracked
  {
    std::chrono::steady_clock::time_point interval_start;
    uint32_t lines = 0;
    uint64_t unreported = 0;
    std::set<uint64_t> publishers;
  };

  void forget_quiet_publishers(std::chrono::steady_clock::time_point now);
  void report_untracked(
    uint64_t publication_handle, const char * reason, std::chrono::steady_clock::time_point now);
  void log_first(const char * reason) const;
  void log_more(uint64_t count, const char * reason) const;
  void log_untracked_summary();

  std::mutex mutex_;
  std::string topic_name_;
  Clock clock_;
  std::map<std::pair<uint64_t, const char *>, Tally> tallies_;
  Untracked untracked_;
};

}  // namespace detail
}  // namespace rclcpp

#endif  // LOGGING__REFUSED_SAMPLES_HPP_
