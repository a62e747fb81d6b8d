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


#include "executors/waitable_wait_set.hpp"

#include <memory>
#include <vector>

#include "dds/guard.hpp"
#include "rclcpp/guard_condition.hpp"

namespace rclcpp
{
namespace detail
{

std::shared_ptr<const WaitableWaitSet> WaitableWaitSet::collect(Waitable & waitable)
{
  auto collected = std::make_shared<WaitableWaitSet>();
  rcl_wait_set_t wait_set{};
  wait_set.impl = collected.get();
  waitable.add_to_wait_set(&wait_set);
  return collected;
}

void WaitableWaitSet::run_if_ready(Waitable & waitable) const
{
  std::vector<const rcl_guard_condition_t *> ready(guard_conditions.size(), nullptr);
  bool triggered = false;
  for (size_t i = 0; i < guard_conditions.size(); ++i) {
    if (GuardCondition::from_rcl_guard_condition(*guard_conditions[i]).get_guard().take()) {
      ready[i] = guard_conditions[i];
      triggered = true;
    }
  }
  if (!triggered) {
    return;  // another thread ran it for this trigger
  }
  rcl_wait_set_t wait_set{};
  wait_set.guard_conditions = ready.data();
  wait_set.size_of_guard_conditions = ready.size();
  if (waitable.is_ready(&wait_set)) {
    std::shared_ptr<void> data = waitable.take_data();
    waitable.execute(data);
  }
}

}  // namespace detail
}  // namespace rclcpp

extern "C" int rcl_wait_set_add_guard_condition(
  rcl_wait_set_t * wait_set, const rcl_guard_condition_t * guard_condition, size_t * index)
{
  constexpr int kInvalidArgument = 11;  // rcl's RCL_RET_INVALID_ARGUMENT
  if (wait_set == nullptr || guard_condition == nullptr || wait_set->impl == nullptr) {
    return kInvalidArgument;
  }
  auto & collected = *static_cast<rclcpp::detail::WaitableWaitSet *>(wait_set->impl);
  collected.guard_conditions.push_back(guard_condition);
  wait_set->guard_conditions = collected.guard_conditions.data();
  wait_set->size_of_guard_conditions = collected.guard_conditions.size();
  if (index != nullptr) {
    *index = collected.guard_conditions.size() - 1;
  }
  return 0;
}
