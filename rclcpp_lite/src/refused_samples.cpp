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

#include "refused_samples.hpp"

#include <chrono>
#include <string>
#include <utility>

#include "rclcpp/logging.hpp"

namespace rclcpp
{
namespace detail
{

namespace
{

// So that many publishers, each sending one bad sample, cannot grow the tallies either.
constexpr size_t kMaxTallies = 64;

}  // namespace

RefusedSamples::RefusedSamples(std::string topic_name)
: topic_name_(std::move(topic_name))
{}

void RefusedSamples::report(uint64_t publication_handle, const char * reason)
{
  const auto now = std::chrono::steady_clock::now();
  const auto key = std::make_pair(publication_handle, reason);
  auto found = tallies_.find(key);
  if (found == tallies_.end()) {
    if (tallies_.size() >= kMaxTallies) {
      forget_quiet_publishers(now);
    }
    tallies_.emplace(key, Tally{0, now});
    RCLCPP_WARN(
      rclcpp::get_logger("rclcpp"),
      "Dropped a malformed sample on topic '%s' (%s); more from the same publisher are "
      "counted and reported at most every %lld s", topic_name_.c_str(), reason,
      static_cast<long long>(kInterval.count()));  // NOLINT(runtime/int)
    return;
  }
  Tally & tally = found->second;
  ++tally.unreported;
  if (now - tally.last_report >= kInterval) {
    RCLCPP_WARN(
      rclcpp::get_logger("rclcpp"),
      "Dropped %llu more malformed samples on topic '%s' (%s) from the same publisher",
      static_cast<unsigned long long>(tally.unreported),  // NOLINT(runtime/int)
      topic_name_.c_str(), reason);
    tally.unreported = 0;
    tally.last_report = now;
  }
}

void RefusedSamples::forget_quiet_publishers(std::chrono::steady_clock::time_point now)
{
  for (auto it = tallies_.begin(); it != tallies_.end(); ) {
    it = now - it->second.last_report >= kInterval ? tallies_.erase(it) : std::next(it);
  }
  if (tallies_.size() >= kMaxTallies) {
    tallies_.clear();
  }
}

}  // namespace detail
}  // namespace rclcpp
