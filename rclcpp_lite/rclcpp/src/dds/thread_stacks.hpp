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


#ifndef DDS__THREAD_STACKS_HPP_
#define DDS__THREAD_STACKS_HPP_

#include <string>

namespace rclcpp
{
namespace detail
{

/// Makes room for the middleware's threads under a finite address-space limit (RLIMIT_AS):
/// each thread reserves a whole default stack (often 8 MiB) of address space, and Cyclone
/// aborts the process when one cannot be made. When the limit leaves too little room for
/// default stacks, the Cyclone configuration fragment returned gives the domain's threads
/// small ones (and one receive thread for all sockets); threads of anybody else keep theirs.
/// When it leaves too little even for those, throws RCLError naming the limit. Empty without a
/// limit, or with room enough.
std::string thread_stacks_config();

}  // namespace detail
}  // namespace rclcpp

#endif  // DDS__THREAD_STACKS_HPP_
