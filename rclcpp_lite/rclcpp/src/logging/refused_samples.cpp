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

#include "logging/refused_samples.hpp"

#include <chrono>
#include <mutex>
#include <string>
#include <utility>

#include "rclcpp/logging.hpp"

namespace rclcpp
{
namespace detail
{

RefusedSamples::RefusedSamples(std::string topic_name, Clock clock)
: topic_name_(std::move(topic_name)), clock_(std::move(clock))
{}

RefusedSamples::~RefusedSamples()
{
  log_untracked_summary();
}

void RefusedSamples::report(uint64_t publication_handle, const char * reason)
{
  std::lock_guard<std::mutex> lock(mutex_);
  const auto now = clock_();
  if (now - untracked_.interval_start >= kInterval) {
    log_untracked_summary();
  }
  const auto key = std::make_pair(publication_handle, reason);
  auto found = tallies_.find(key);
  if (found == tallies_.end()) {
    if (tallies_.size() >= kMaxTallies) {
      forget_quiet_publishers(now);
    }
    if (tallies_.size() >= kMaxTallies) {
      report_untracked(publication_handle, reason, now);
      return;
    }
    tallies_.emplace(key, Tally{0, now});
    log_first(reason);
    return;
  }
  Tally & tally = found->second;
  ++tally.unreported;
  if (now - tally.last_report >= kInterval) {
    log_more(tally.unreported, reason);
    tally.unreported = 0;
    tally.last_report = now;
  }
}

void RefusedSamples::log_first(const char * reason) const
{
  RCLCPP_WARN(
    rclcpp::get_logger("rclcpp"),
    "Dropped a malformed sample on topic '%s' (%s); more from the same publisher are "
    "counted and reported at most every %lld s", topic_name_.c_str(), reason,
    static_cast<long long>(kInterval.count()));  // NOLINT(runtime/int)
}

void RefusedSamples::log_more(uint64_t count, const char * reason) const
{
  RCLCPP_WARN(
    rclcpp::get_logger("rclcpp"),
    "Dropped %llu more malformed samples on topic '%s' (%s) from the same publisher",
    static_cast<unsigned long long>(count),  // NOLINT(runtime/int)
    topic_name_.c_str(), reason);
}

void RefusedSamples::report_untracked(
  uint64_t publication_handle, const char * reason, std::chrono::steady_clock::time_point now)
{
  if (now - untracked_.interval_start >= kInterval) {
    log_untracked_summary();
    untracked_.interval_start = now;
    untracked_.lines = 0;
  }
  if (untracked_.lines < kMaxUntrackedLines) {
    ++untracked_.lines;
    log_first(reason);
    return;
  }
  ++untracked_.unreported;
  if (untracked_.publishers.size() < kMaxCountedPublishers) {
    untracked_.publishers.insert(publication_handle);
  }
}

void RefusedSamples::log_untracked_summary()
{
  if (untracked_.unreported == 0) {
    return;
  }
  const bool all_counted = untracked_.publishers.size() < kMaxCountedPublishers;
  RCLCPP_WARN(
    rclcpp::get_logger("rclcpp"),
    "%llu more refused samples from %s%zu publishers in the last %lld s on topic '%s'",
    static_cast<unsigned long long>(untracked_.unreported),  // NOLINT(runtime/int)
    all_counted ? "" : "at least ", untracked_.publishers.size(),
    static_cast<long long>(kInterval.count()),  // NOLINT(runtime/int)
    topic_name_.c_str());
  untracked_.unreported = 0;
  untracked_.publishers.clear();
}

void RefusedSamples::forget_quiet_publishers(std::chrono::steady_clock::time_point now)
{
  for (auto it = tallies_.begin(); it != tallies_.end(); ) {
    if (now - it->second.last_report < kInterval) {
      ++it;
      continue;
    }
    // What it still had counted is reported, not lost.
    if (it->second.unreported > 0) {
      log_more(it->second.unreported, it->first.second);
    }
    it = tallies_.erase(it);
  }
}

}  // namespace detail
}  // namespace rclcpp
