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


#include "rclcpp/executors/static_single_threaded_executor.hpp"

#include <stdexcept>

namespace rclcpp
{
namespace executors
{

StaticSingleThreadedExecutor::StaticSingleThreadedExecutor(const ExecutorOptions & options)
: Executor(options)
{}

StaticSingleThreadedExecutor::~StaticSingleThreadedExecutor() = default;

void StaticSingleThreadedExecutor::spin()
{
  if (spinning.exchange(true)) {
    throw std::runtime_error("spin() called while already spinning");
  }
  SpinningGuard guard{spinning};
  spin_on_this_thread();
}

}  // namespace executors
}  // namespace rclcpp
