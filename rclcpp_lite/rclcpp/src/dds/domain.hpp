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

#ifndef DDS__DOMAIN_HPP_
#define DDS__DOMAIN_HPP_

#include <cstdint>

namespace rclcpp
{
namespace detail
{

/// A Cyclone domain may be made once per process and id, so the contexts of one id share it:
/// made with the first, deleted with the last. Throws RCLError when it cannot be made, or
/// when localhost-only and other contexts would share it, or secured and unsecured
/// participants would (Cyclone DDS 0.10.2 crashes with both in one domain).
void acquire_domain(uint32_t domain_id, bool localhost_only, bool secured = false);
void release_domain(uint32_t domain_id);

}  // namespace detail
}  // namespace rclcpp

#endif  // DDS__DOMAIN_HPP_
