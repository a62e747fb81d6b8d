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

#ifndef RCLCPP__CONTEXT_HPP_
#define RCLCPP__CONTEXT_HPP_

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <map>
#include <vector>

#include "rclcpp/init_options.hpp"
#include "rclcpp/macros.hpp"

namespace rclcpp
{

namespace detail
{
struct ParsedArguments;
class Participant;
struct ContextInternals;
struct SecurityOptions;
}  // namespace detail

namespace experimental
{
class IntraProcessManager;
}  // namespace experimental

class ContextAlreadyInitialized : public std::runtime_error
{
public:
  ContextAlreadyInitialized()
  : std::runtime_error("context is already initialized") {}
};

/// One ROS 2 session of a process: the parsed command line, the domain, and the middleware
/// participant that every node of the context shares.
class Context : public std::enable_shared_from_this<Context>
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(Context)

  using OnShutdownCallback = std::function<void ()>;

  /// Identifies a callback registered with on_shutdown().
  struct OnShutdownCallbackHandle
  {
    uint64_t id = 0;
  };
  using PreShutdownCallback = OnShutdownCallback;
  using PreShutdownCallbackHandle = OnShutdownCallbackHandle;

  Context();
  virtual ~Context();
  RCLCPP_DISABLE_COPY(Context)

  /// Parses the command line, applies its log levels, reads ROS_DOMAIN_ID and
  /// ROS_LOCALHOST_ONLY. Throws ContextAlreadyInitialized when still valid, and rclcpp's
  /// exception types for bad arguments or environment.
  virtual void init(
    int argc, char const * const * argv, const InitOptions & init_options = InitOptions());

  bool is_valid() const;

  const InitOptions & get_init_options() const;
  size_t get_domain_id() const;
  std::string shutdown_reason() const;

  /// Returns false when the context was not valid. Wakes every executor of the context.
  bool shutdown(const std::string & reason);

  /// Called by shutdown(), after the context has become invalid, in the order they were added.
  OnShutdownCallbackHandle add_on_shutdown_callback(OnShutdownCallback callback);
  bool remove_on_shutdown_callback(const OnShutdownCallbackHandle & handle);
  OnShutdownCallback on_shutdown(OnShutdownCallback callback);
  std::vector<OnShutdownCallback> get_on_shutdown_callbacks() const;

  /// Called by shutdown() first, while the context is still valid, in the order they were
  /// added.
  PreShutdownCallbackHandle add_pre_shutdown_callback(PreShutdownCallback callback);
  bool remove_pre_shutdown_callback(const PreShutdownCallbackHandle & handle);
  std::vector<PreShutdownCallback> get_pre_shutdown_callbacks() const;

  /// Sleeps for `nanoseconds` unless the context is shut down first. Returns whether the
  /// context is still valid.
  bool sleep_for(const std::chrono::nanoseconds & nanoseconds);
  /// Wakes every sleep_for() of this context to look again whether it is shut down.
  void interrupt_all_sleep_for();

private:
  // Only the library itself reaches the command line and the participant.
  friend struct detail::ContextInternals;

  /// The ROS part of the command line this context was initialised with.
  const detail::ParsedArguments & get_arguments() const;

  /// The middleware participant, made when the first node needs it and released with the
  /// last user. Throws when the context is not valid.
  std::shared_ptr<detail::Participant> get_participant();

  /// What the publishers and subscriptions of this context that deliver within the process
  /// share, made when the first needs it and released with the last.
  std::shared_ptr<experimental::IntraProcessManager> get_intra_process_manager();

  mutable std::recursive_mutex mutex_;
  std::atomic_bool valid_{false};
  InitOptions init_options_;
  std::unique_ptr<detail::ParsedArguments> arguments_;
  size_t domain_id_ = 0;
  bool localhost_only_ = false;
  std::string shutdown_reason_;
  std::weak_ptr<detail::Participant> participant_;
  std::weak_ptr<experimental::IntraProcessManager> intra_process_manager_;
  std::shared_ptr<const detail::SecurityOptions> security_;
  uint64_t next_callback_id_ = 1;
  // By id, which is the order they were added in.
  std::map<uint64_t, OnShutdownCallback> on_shutdown_callbacks_;
  std::map<uint64_t, PreShutdownCallback> pre_shutdown_callbacks_;
  std::mutex sleep_mutex_;
  std::condition_variable sleep_condition_;
};

namespace contexts
{

/// The context that init(), shutdown() and ok() use when given none.
Context::SharedPtr get_global_default_context();

}  // namespace contexts

}  // namespace rclcpp

#endif  // RCLCPP__CONTEXT_HPP_
