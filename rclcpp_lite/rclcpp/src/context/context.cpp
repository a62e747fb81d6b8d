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

#include "rclcpp/context.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "arguments/arguments.hpp"
#include "context/context_internal.hpp"
#include "dds/participant.hpp"
#include "logging/logging_output.hpp"
#include "arguments/names.hpp"
#include "context/security_settings.hpp"
#include "rcutils/logging.h"
#include "rcutils/logging_macros.h"
#include "rclcpp/exceptions/exceptions.hpp"
#include "rclcpp/experimental/intra_process_manager.hpp"
#include "hot_path.hpp"

namespace rclcpp
{

namespace
{

// Contexts that a signal shuts down: every initialised one, as rclcpp keeps them.
std::mutex g_contexts_mutex;
// Held weakly, so being listed here does not keep a context alive. init() appends an entry as its
// last step, and shutdown() erases it together with expired ones.
std::vector<std::weak_ptr<Context>> g_contexts;

// Callers pass their own file and line, so the error points at the check that failed rather than
// at this helper.
[[noreturn]] void throw_init_error(const std::string & message, const char * file, int line)
{
  exceptions::throw_from_rcl_error(
    exceptions::RCLErrorBase(exceptions::RCL_RET_ERROR, message, file, line),
    "failed to initialize rcl");
}

/// ROS_DOMAIN_ID as rcl reads it: unset or empty gives 0; strtoul's bases are accepted.
size_t domain_id_from_environment()
{
  const char * text = std::getenv("ROS_DOMAIN_ID");
  if (text == nullptr || text[0] == '\0') {
    return 0;
  }
  // strtoul leaves errno alone on success, so a stale ERANGE from earlier code could otherwise be
  // taken for an overflow below.
  errno = 0;
  char * end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 0);  // NOLINT(runtime/int)
  // Zero is the ambiguous result: "0" stops at the terminator and passes, while "abc" also yields
  // 0 but stops at 'a' and is rejected. Trailing text is examined only in this case, so "12abc"
  // reads as 12.
  if (value == 0UL && (errno == EINVAL || *end != '\0')) {
    throw_init_error("ROS_DOMAIN_ID is not an integral number", __FILE__, __LINE__);
  }
  // The largest accepted value is 4294967294. "-1" wraps to ULONG_MAX without setting ERANGE and
  // is caught by the second test.
  if ((value == ULONG_MAX && errno == ERANGE) || value >= UINT32_MAX) {
    throw_init_error("ROS_DOMAIN_ID is out of range", __FILE__, __LINE__);
  }
  return static_cast<size_t>(value);
}

/// Applies the command line's log levels and output switches to rcutils.
void configure_logging(const detail::ParsedArguments & arguments)
{
  RCUTILS_LOGGING_AUTOINIT;
  if (arguments.default_log_level && *arguments.default_log_level != RCUTILS_LOG_SEVERITY_UNSET) {
    rcutils_logging_set_default_logger_level(*arguments.default_log_level);
  }
  for (const auto & logger_level : arguments.logger_log_levels) {
    if (rcutils_logging_set_logger_level(logger_level.first.c_str(), logger_level.second) !=
      RCUTILS_RET_OK)
    {
      // Copied before the reset, which clears the error state the text comes from.
      const std::string detail = rcutils_get_error_string().str;
      rcutils_reset_error();
      exceptions::throw_from_rcl_error(
        exceptions::RCLErrorBase(exceptions::RCL_RET_ERROR, detail, __FILE__, __LINE__),
        "failed to configure logging");
    }
  }
  detail::configure_logging_output(arguments);
}

}  // namespace

namespace detail
{

void throw_context_not_valid()
{
  exceptions::throw_from_rcl_error(
    exceptions::RCLErrorBase(
      exceptions::RCL_RET_ERROR,
      "the given context is not valid, either rcl_init() was not called or rcl_shutdown() "
      "was called.", __FILE__, __LINE__),
    "failed to initialize rcl node");
}

// Works in two phases: strong references are collected under the registry lock, then the contexts
// are shut down without it. Context::shutdown() takes the same non-recursive mutex, so calling it
// inside the first block would deadlock. The strong references also keep each context alive until
// its turn.
void shutdown_contexts_on_signal()
{
  std::vector<std::shared_ptr<Context>> contexts;
  {
    std::lock_guard<std::mutex> lock(g_contexts_mutex);
    for (const auto & weak_context : g_contexts) {
      if (auto context = weak_context.lock()) {
        contexts.push_back(context);
      }
    }
  }
  for (const auto & context : contexts) {
    if (context->get_init_options().shutdown_on_signal) {
      context->shutdown("signal handler");
    }
  }
}

}  // namespace detail

// Starts with empty arguments so that get_arguments() can dereference the pointer even before
// init().
Context::Context()
: arguments_(std::make_unique<detail::ParsedArguments>())
{}

Context::~Context()
{
  shutdown("context destructor was called while still not shutdown");
}

void Context::init(int argc, char const * const * argv, const InitOptions & init_options)
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // Only a currently valid context is refused; one that has been shut down may be initialised
  // again. Everything up to the assignments further down works on locals, so a throw leaves the
  // members as they were, although logging levels may already have been changed.
  if (valid_) {
    throw ContextAlreadyInitialized();
  }
  auto arguments = std::make_unique<detail::ParsedArguments>(
    detail::parse_arguments(argc, argv));
  // The maximum size_t value means "take it from the environment". With any other value
  // ROS_DOMAIN_ID is not read, so a malformed one does no harm.
  const size_t domain_id = init_options.get_domain_id() == static_cast<size_t>(-1) ?
    domain_id_from_environment() : init_options.get_domain_id();
  const char * localhost_only = std::getenv("ROS_LOCALHOST_ONLY");
  if (arguments->enclave) {
    detail::validate_enclave(*arguments->enclave);
  }
  if (init_options.auto_initialize_logging()) {
    configure_logging(*arguments);
  }
  // Read once, as rcl_init does; the participant is secured with it when the first node comes.
  detail::SecuritySettings security = detail::security_settings(
    detail::SecurityEnvironment::from_process(), arguments->enclave.value_or("/"));
  // Logged only now so that the levels from the command line already apply to these records.
  for (const auto & note : security.notes) {
    RCUTILS_LOG_COND_NAMED(
      note.severity, RCUTILS_LOG_CONDITION_EMPTY, RCUTILS_LOG_CONDITION_EMPTY,
      note.logger.c_str(), "%s", note.text.c_str());
  }
  if (!arguments->unknown_ros_args.empty()) {
    throw exceptions::UnknownROSArgsError(std::vector<std::string>(arguments->unknown_ros_args));
  }
  // Reached only by an id set through the options, because domain_id_from_environment() has
  // already rejected this range.
  if (domain_id >= UINT32_MAX) {
    // The middleware refuses it when the context starts, as rmw_cyclonedds does in rmw_init.
    RCUTILS_LOG_ERROR_NAMED("rmw_cyclonedds_cpp", "rmw_create_node: domain id out of range");
    exceptions::throw_from_rcl_error(
      exceptions::RCLErrorBase(
        exceptions::RCL_RET_INVALID_ARGUMENT,
        "domain id " + std::to_string(domain_id) + " is out of range", __FILE__, __LINE__),
      "failed to initialize rcl");
  }

  init_options_ = init_options;
  arguments_ = std::move(arguments);
  domain_id_ = domain_id;
  security_ = std::make_shared<const detail::SecurityOptions>(std::move(security.options));
  // Only the exact text "1" turns this on; "true" or "01" leaves it off.
  localhost_only_ = localhost_only != nullptr && std::string(localhost_only) == "1";
  shutdown_reason_.clear();
  // Set after the fields above, because is_valid() reads it without the mutex and must not
  // announce a half-filled context.
  valid_ = true;
  if (init_options_.auto_initialize_logging()) {
    detail::logging_output_acquired();
  }
  std::lock_guard<std::mutex> contexts_lock(g_contexts_mutex);
  // Needs the context to be owned by a shared_ptr; otherwise the stored pointer is empty and a
  // signal cannot find this context. The lock order is mutex_ first, then g_contexts_mutex, as in
  // shutdown().
  g_contexts.push_back(weak_from_this());
}

// Takes no lock, so callers can poll it while shutdown() holds mutex_ and runs callbacks.
RCLCPP_LITE_HOT bool Context::is_valid() const
{
  return valid_.load();
}

const InitOptions & Context::get_init_options() const
{
  return init_options_;
}

size_t Context::get_domain_id() const
{
  return domain_id_;
}

// Waits for a shutdown running on another thread. The reason stays readable after shutdown until
// the next successful init() clears it.
std::string Context::shutdown_reason() const
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return shutdown_reason_;
}

bool Context::shutdown(const std::string & reason)
{
  // Held while the callbacks run, so that an executor cannot go away under its own.
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!valid_) {
    return false;
  }
  // Copied: a callback may add or remove callbacks.
  const auto pre_shutdown = get_pre_shutdown_callbacks();
  // The context is still valid here, so these callbacks can still call get_participant().
  for (const auto & callback : pre_shutdown) {
    callback();
  }
  valid_ = false;
  shutdown_reason_ = reason;
  // Must follow the change to valid_: a sleeper woken earlier would still find the context valid
  // and go back to waiting for its deadline.
  interrupt_all_sleep_for();
  // Fetched only now, so callbacks added by a pre-shutdown callback run too, while those added
  // during this loop do not. The lists are not cleared, so they apply again after a re-init.
  for (const auto & callback : get_on_shutdown_callbacks()) {
    callback();
  }
  if (init_options_.auto_initialize_logging()) {
    detail::logging_output_released();
  }
  std::lock_guard<std::mutex> contexts_lock(g_contexts_mutex);
  for (auto it = g_contexts.begin(); it != g_contexts.end(); ) {
    auto context = it->lock();
    // When called from the destructor, this context's own entry can no longer be locked, so the
    // expired test is what removes it.
    it = (!context || context.get() == this) ? g_contexts.erase(it) : it + 1;
  }
  return true;
}

Context::OnShutdownCallbackHandle Context::add_on_shutdown_callback(OnShutdownCallback callback)
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // Both callback kinds draw from one counter, so a handle's id is not reused across the two maps.
  OnShutdownCallbackHandle handle{next_callback_id_++};
  on_shutdown_callbacks_.emplace(handle.id, std::move(callback));
  return handle;
}

bool Context::remove_on_shutdown_callback(const OnShutdownCallbackHandle & handle)
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return on_shutdown_callbacks_.erase(handle.id) > 0;
}

// Returns the callback instead of a handle, so a callback added this way cannot be passed to
// remove_on_shutdown_callback().
Context::OnShutdownCallback Context::on_shutdown(OnShutdownCallback callback)
{
  add_on_shutdown_callback(callback);
  return callback;
}

std::vector<Context::OnShutdownCallback> Context::get_on_shutdown_callbacks() const
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  std::vector<OnShutdownCallback> callbacks;
  for (const auto & entry : on_shutdown_callbacks_) {
    callbacks.push_back(entry.second);
  }
  return callbacks;
}

Context::PreShutdownCallbackHandle Context::add_pre_shutdown_callback(
  PreShutdownCallback callback)
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  PreShutdownCallbackHandle handle{next_callback_id_++};
  pre_shutdown_callbacks_.emplace(handle.id, std::move(callback));
  return handle;
}

bool Context::remove_pre_shutdown_callback(const PreShutdownCallbackHandle & handle)
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return pre_shutdown_callbacks_.erase(handle.id) > 0;
}

std::vector<Context::PreShutdownCallback> Context::get_pre_shutdown_callbacks() const
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  std::vector<PreShutdownCallback> callbacks;
  for (const auto & entry : pre_shutdown_callbacks_) {
    callbacks.push_back(entry.second);
  }
  return callbacks;
}

bool Context::sleep_for(const std::chrono::nanoseconds & nanoseconds)
{
  // Fixed once on the steady clock, so spurious wakeups and wall-clock changes do not stretch the
  // sleep. A zero or negative duration skips the loop and just reports validity.
  const auto deadline = std::chrono::steady_clock::now() + nanoseconds;
  std::unique_lock<std::mutex> lock(sleep_mutex_);
  while (is_valid() && std::chrono::steady_clock::now() < deadline) {
    sleep_condition_.wait_until(lock, deadline);
  }
  return is_valid();
}

void Context::interrupt_all_sleep_for()
{
  // Locking closes the gap between a sleeper's validity check and its wait; without it the
  // notification could fall in between and be lost.
  std::lock_guard<std::mutex> lock(sleep_mutex_);
  sleep_condition_.notify_all();
}

// The reference lasts only until the next successful init(), which replaces the object.
const detail::ParsedArguments & Context::get_arguments() const
{
  return *arguments_;
}

std::shared_ptr<detail::Participant> Context::get_participant()
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!valid_) {
    detail::throw_context_not_valid();
  }
  // Only a weak reference is cached: callers share one participant while somebody holds it, and
  // the next call after the last release creates a new one.
  auto participant = participant_.lock();
  if (!participant) {
    const std::string enclave = arguments_->enclave ? *arguments_->enclave : "/";
    // The cast loses nothing, since init() refuses ids of UINT32_MAX and above.
    participant = std::make_shared<detail::Participant>(
      static_cast<uint32_t>(domain_id_), localhost_only_, enclave,
      security_ ? *security_ : detail::SecurityOptions());
    participant_ = participant;
  }
  return participant;
}

// Shares its manager the way get_participant() does, but does not require a valid context.
std::shared_ptr<experimental::IntraProcessManager> Context::get_intra_process_manager()
{
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  auto manager = intra_process_manager_.lock();
  if (!manager) {
    manager = std::make_shared<experimental::IntraProcessManager>();
    intra_process_manager_ = manager;
  }
  return manager;
}

namespace contexts
{

// Created on first use, with thread-safe static initialisation, and still needs init() before it
// is valid.
Context::SharedPtr get_global_default_context()
{
  static Context::SharedPtr default_context = std::make_shared<Context>();
  return default_context;
}

}  // namespace contexts

}  // namespace rclcpp
