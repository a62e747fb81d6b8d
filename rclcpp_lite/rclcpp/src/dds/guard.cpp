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


#include "dds/guard.hpp"

#include <dds/dds.h>

#include "dds/error.hpp"

namespace rclcpp
{
namespace detail
{

Guard::Guard()
: guard_(dds_create_guardcondition(DDS_CYCLONEDDS_HANDLE))
{
  if (guard_ < 0) {
    RCLCPP_LITE_THROW_DDS_ERROR("failed to create guard condition", guard_);
  }
}

Guard::~Guard()
{
  dds_delete(guard_);
}

void Guard::set()
{
  const dds_return_t ret = dds_set_guardcondition(guard_, true);
  if (ret != DDS_RETCODE_OK) {
    RCLCPP_LITE_THROW_DDS_ERROR("failed to trigger guard condition", ret);
  }
}

bool Guard::take()
{
  bool triggered = false;
  return dds_take_guardcondition(guard_, &triggered) == DDS_RETCODE_OK && triggered;
}

}  // namespace detail
}  // namespace rclcpp
