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


#include "rclcpp/executors/multi_threaded_executor.hpp"

#include <algorithm>
#include <chrono>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "executors/wait_loop.hpp"

namespace rclcpp
{
namespace executors
{

MultiThreadedExecutor::MultiThreadedExecutor(
  const ExecutorOptions & options, size_t number_of_threads, bool yield_before_execute,
  std::chrono::nanoseconds next_exec_timeout)
: Executor(options),
  number_of_threads_(
    number_of_threads > 0 ? number_of_threads :
    std::max(std::thread::hardware_concurrency(), 1U)),
  yield_before_execute_(yield_before_execute),
  next_exec_timeout_(next_exec_timeout)
{}

MultiThreadedExecutor::~MultiThreadedExecutor() = default;

size_t MultiThreadedExecutor::get_number_of_threads()
{
  return number_of_threads_;
}

void MultiThreadedExecutor::spin()
{
  if (spinning.exchange(true)) {
    throw std::runtime_error("spin() called while already spinning");
  }
  SpinningGuard guard{spinning};
  std::vector<std::thread> threads;
  try {
    for (size_t thread_number = 0; thread_number + 1 < number_of_threads_; ++thread_number) {
      threads.emplace_back([this, thread_number]() {run(thread_number);});
    }
  } catch (...) {
    cancel();
    for (auto & thread : threads) {
      thread.join();
    }
    throw;
  }
  run(number_of_threads_ - 1);
  for (auto & thread : threads) {
    thread.join();
  }
  std::exception_ptr failure;
  {
    std::lock_guard<std::mutex> lock(failure_mutex_);
    failure.swap(failure_);
  }
  if (failure) {
    std::rethrow_exception(failure);
  }
}

void MultiThreadedExecutor::run(size_t this_thread_number)
{
  (void)this_thread_number;  // every thread does the same
  // The first failure ends the spin; spin() throws it once every thread is back.
  const auto fail = [this]() {
      {
        std::lock_guard<std::mutex> lock(failure_mutex_);
        if (!failure_) {
          failure_ = std::current_exception();
        }
      }
      cancel();
    };
  while (keep_spinning()) {
    detail::WaitLoop::Executable executable;
    try {
      {
        std::lock_guard<std::mutex> lock(wait_mutex_);
        if (!keep_spinning() ||
          !wait_loop_->next_executable(next_exec_timeout_, executable))
        {
          continue;
        }
      }
      if (yield_before_execute_) {
        std::this_thread::yield();
      }
      detail::WaitLoop::run(executable);
    } catch (...) {
      fail();
    }
    if (executable.group) {
      // Handed out, so its group is freed whatever the callback did.
      try {
        wait_loop_->release(executable);
      } catch (...) {
        fail();
      }
    }
  }
}

}  // namespace executors
}  // namespace rclcpp
