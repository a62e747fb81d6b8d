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

#ifndef REFUSED_SAMPLES_HPP_
#define REFUSED_SAMPLES_HPP_

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace rclcpp
{
namespace detail
{

/// The log of samples a subscription refused as malformed. A hostile or broken publisher
/// must not flood it: the first sample for a publisher and reason is logged at once, later
/// ones are counted and reported at most once per interval.
class RefusedSamples
{
public:
  explicit RefusedSamples(std::string topic_name);

  /// `reason` is a text with static storage, as the deserializer gives it.
  void report(uint64_t publication_handle, const char * reason);

  static constexpr std::chrono::seconds kInterval{10};

private:
  struct Tally
  {
    uint64_t unreported = 0;
    std::chrono::steady_clock::time_point last_report;
  };

  void forget_quiet_publishers(std::chrono::steady_clock::time_point now);

  std::string topic_name_;
  std::map<std::pair<uint64_t, const char *>, Tally> tallies_;
};

}  // namespace detail
}  // namespace rclcpp

#endif  // REFUSED_SAMPLES_HPP_
