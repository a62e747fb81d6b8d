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


#ifndef DDS__GUARD_HPP_
#define DDS__GUARD_HPP_

#include <cstdint>

namespace rclcpp
{
namespace detail
{

/// A DDS guard condition that belongs to no participant: set from any thread, seen by every
/// wait set it is attached to until taken.
class Guard
{
public:
  /// Throws RCLError when the middleware cannot make it.
  Guard();
  ~Guard();
  Guard(const Guard &) = delete;
  Guard & operator=(const Guard &) = delete;

  /// Throws RCLError when the middleware refuses it.
  void set();
  /// Whether it was set, clearing it.
  bool take();

  int32_t handle() const {return guard_;}

private:
  int32_t guard_ = 0;
};

}  // namespace detail
}  // namespace rclcpp

#endif  // DDS__GUARD_HPP_
