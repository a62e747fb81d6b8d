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

#include "context/signal_handler.hpp"

#include <semaphore.h>
#include <signal.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "context/context_internal.hpp"
#include "rclcpp/logging.hpp"
#include "hot_path.hpp"

namespace rclcpp
{
namespace detail
{

namespace
{

struct SignalHandlerState
{
  std::mutex mutex;  // install and uninstall
  bool installed = false;
  SignalHandlerOptions options = SignalHandlerOptions::None;
  bool sigint_installed = false;
  bool sigterm_installed = false;
  struct sigaction old_sigint {};
  struct sigaction old_sigterm {};
  sem_t wakeup {};
  std::thread deferred_thread;
  std::atomic_bool stop_thread{false};
  std::atomic_bool signal_received{false};
  // From the signal until the contexts it stops are down: executors start no callback then.
  std::atomic_bool shutdown_pending{false};
  std::atomic_int last_signal{0};
};

// Never destroyed: a signal may still arrive while the process exits.
SignalHandlerState * const g_state = new SignalHandlerState;

void call_previous_handler(
  const struct sigaction & previous, int signum, siginfo_t * info,
  void * ctx)
{
  if (previous.sa_flags & SA_SIGINFO) {
    if (previous.sa_sigaction != nullptr) {
      previous.sa_sigaction(signum, info, ctx);
    }
    return;
  }
  const bool has_handler = previous.sa_handler != nullptr && previous.sa_handler != SIG_DFL &&
    previous.sa_handler != SIG_IGN;
  if (has_handler) {
    previous.sa_handler(signum);
  }
}

// Async-signal context: atomics and sem_post only.
extern "C" void on_signal(int signum, siginfo_t * info, void * ctx)
{
  const int saved_errno = errno;
  call_previous_handler(
    signum == SIGINT ? g_state->old_sigint : g_state->old_sigterm, signum, info, ctx);
  g_state->last_signal.store(signum);
  g_state->shutdown_pending.store(true);
  g_state->signal_received.store(true);
  sem_post(&g_state->wakeup);
  errno = saved_errno;
}

void deferred_signal_handler()
{
  while (true) {
    while (sem_wait(&g_state->wakeup) != 0 && errno == EINTR) {
    }
    if (g_state->stop_thread.load()) {
      return;
    }
    if (g_state->signal_received.exchange(false)) {
      RCLCPP_INFO(
        rclcpp::get_logger("rclcpp"), "signal_handler(signum=%d)", g_state->last_signal.load());
      shutdown_contexts_on_signal();
      g_state->shutdown_pending.store(false);
    }
  }
}

void set_handler(int signum, struct sigaction & previous)
{
  struct sigaction action {};
  action.sa_sigaction = on_signal;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  if (sigaction(signum, &action, &previous) != 0) {
    const int error = errno;
    throw std::runtime_error(
            "Failed to set signal handler (" + std::to_string(error) + "): " +
            std::strerror(error));
  }
}

}  // namespace

bool install_signal_handlers(SignalHandlerOptions options)
{
  std::lock_guard<std::mutex> lock(g_state->mutex);
  if (g_state->installed) {
    return false;
  }
  g_state->installed = true;
  g_state->options = options;
  if (options == SignalHandlerOptions::None) {
    return true;
  }
  sem_init(&g_state->wakeup, 0, 0);
  g_state->stop_thread.store(false);
  if (options == SignalHandlerOptions::All || options == SignalHandlerOptions::SigInt) {
    set_handler(SIGINT, g_state->old_sigint);
    g_state->sigint_installed = true;
  }
  if (options == SignalHandlerOptions::All || options == SignalHandlerOptions::SigTerm) {
    set_handler(SIGTERM, g_state->old_sigterm);
    g_state->sigterm_installed = true;
  }
  g_state->deferred_thread = std::thread(deferred_signal_handler);
  return true;
}

bool uninstall_signal_handlers()
{
  std::lock_guard<std::mutex> lock(g_state->mutex);
  if (!g_state->installed) {
    return false;
  }
  if (g_state->sigint_installed) {
    sigaction(SIGINT, &g_state->old_sigint, nullptr);
    g_state->sigint_installed = false;
  }
  if (g_state->sigterm_installed) {
    sigaction(SIGTERM, &g_state->old_sigterm, nullptr);
    g_state->sigterm_installed = false;
  }
  if (g_state->deferred_thread.joinable()) {
    g_state->stop_thread.store(true);
    sem_post(&g_state->wakeup);
    g_state->deferred_thread.join();
    sem_destroy(&g_state->wakeup);
  }
  g_state->installed = false;
  g_state->options = SignalHandlerOptions::None;
  return true;
}

RCLCPP_LITE_HOT bool signal_shutdown_pending()
{
  return g_state->shutdown_pending.load();
}

bool signal_handlers_installed()
{
  std::lock_guard<std::mutex> lock(g_state->mutex);
  return g_state->installed;
}

SignalHandlerOptions current_signal_handler_options()
{
  std::lock_guard<std::mutex> lock(g_state->mutex);
  return g_state->options;
}

}  // namespace detail
}  // namespace rclcpp
