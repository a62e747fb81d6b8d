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


#ifndef RCLCPP__EXECUTORS__MULTI_THREADED_EXECUTOR_HPP_
#define RCLCPP__EXECUTORS__MULTI_THREADED_EXECUTOR_HPP_

#include <chrono>
#include <cstddef>
#include <exception>
#include <mutex>

#include "rclcpp/executor.hpp"
#include "rclcpp/macros.hpp"

namespace rclcpp
{
namespace executors
{

/// Runs callbacks on several threads: the one that calls spin() and number_of_threads - 1 of
/// its own. One thread at a time waits for work and hands it out; the callbacks of a mutually
/// exclusive group run one at a time, those of a reentrant group at once.
///
/// A callback that throws ends the spin: the other threads finish what they run, and spin()
/// throws the exception on its caller's thread.
class MultiThreadedExecutor : public rclcpp::Executor
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(MultiThreadedExecutor)

  /// `number_of_threads` 0: as many as the machine has cores (1 when that is unknown).
  /// `yield_before_execute`: each thread yields before it runs what it took. `next_exec_timeout`
  /// bounds each wait (negative: none).
  explicit MultiThreadedExecutor(
    const ExecutorOptions & options = ExecutorOptions(), size_t number_of_threads = 0,
    bool yield_before_execute = false,
    std::chrono::nanoseconds next_exec_timeout = std::chrono::nanoseconds(-1));
  ~MultiThreadedExecutor() override;
  RCLCPP_DISABLE_COPY(MultiThreadedExecutor)

  void spin() override;

  size_t get_number_of_threads();

protected:
  void run(size_t this_thread_number);

private:
  size_t number_of_threads_;
  bool yield_before_execute_;
  std::chrono::nanoseconds next_exec_timeout_;
  // Held by the thread that waits for work and hands it out.
  std::mutex wait_mutex_;
  std::mutex failure_mutex_;
  std::exception_ptr failure_;
};

}  // namespace executors
}  // namespace rclcpp

#endif  // RCLCPP__EXECUTORS__MULTI_THREADED_EXECUTOR_HPP_
