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

#ifndef RCLCPP__INIT_OPTIONS_HPP_
#define RCLCPP__INIT_OPTIONS_HPP_

#include <cstddef>

#include "rcutils/allocator.h"

// rcl's names for rcutils' allocator, which the ROS 2 API spells in default arguments.
#ifndef rcl_get_default_allocator
#define rcl_get_default_allocator rcutils_get_default_allocator
#endif
typedef rcutils_allocator_t rcl_allocator_t;

namespace rclcpp
{

/// How a context is set up by init.
class InitOptions
{
public:
  /// Whether the signal handlers shut this context down.
  bool shutdown_on_signal = true;

  explicit InitOptions(rcl_allocator_t allocator = rcl_get_default_allocator())
  : allocator_(allocator) {}

  virtual ~InitOptions() = default;
  InitOptions(const InitOptions &) = default;
  InitOptions & operator=(const InitOptions &) = default;

  bool auto_initialize_logging() const {return initialize_logging_;}
  InitOptions & auto_initialize_logging(bool initialize_logging)
  {
    initialize_logging_ = initialize_logging;
    return *this;
  }

  /// Leaves the domain id to ROS_DOMAIN_ID (0 when unset).
  void use_default_domain_id() {domain_id_set_ = false;}
  void set_domain_id(size_t domain_id)
  {
    domain_id_ = domain_id;
    domain_id_set_ = true;
  }
  /// The domain id set here, or SIZE_MAX when it is left to the environment.
  size_t get_domain_id() const {return domain_id_set_ ? domain_id_ : static_cast<size_t>(-1);}

  const rcl_allocator_t & get_allocator() const {return allocator_;}

private:
  rcl_allocator_t allocator_;
  bool initialize_logging_ = true;
  size_t domain_id_ = 0;
  bool domain_id_set_ = false;
};

}  // namespace rclcpp

#endif  // RCLCPP__INIT_OPTIONS_HPP_
