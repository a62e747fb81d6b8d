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

// Preloaded into a program under test so that a signal arrives at a moment no timing from
// outside can promise. The program signals itself, once:
//   SIGNAL_INJECT_SIGNAL=<n>          the signal (default SIGINT);
//   SIGNAL_INJECT_AT_RAND=<k>         ... in the k-th call of rand() (twirldrive's timer draws);
//   SIGNAL_INJECT_AT_TEXT=<t>         ... the first time vsnprintf() (or its _FORTIFY_SOURCE
//                                     form) formats a text containing t: a record being made,
//                                     in rclcpp_lite and rcutils alike;
//   SIGNAL_INJECT_AT_HANDLER=<n>      ... as soon as a handler for signal n is installed (the end
//                                     of rclcpp::init: SIGTERM's handler goes in after SIGINT's);
//   SIGNAL_INJECT_HOLD_MS=<ms>        then the thread that sent it goes on only after this long,
//                                     so that the signal is handled while it is held: at once
//                                     for the first two, at the next pthread_create() (the
//                                     thread that handles the signal) for the third.
// Just before the signal it writes "e2e_signal_injector: raising signal <n>" on stderr.

#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int g_signal = SIGINT;
static int64_t g_at_rand;
static const char * g_at_text;
static int g_at_handler;
static int64_t g_hold_ms;
static atomic_long g_rand_calls;
static atomic_int g_raised;
static atomic_int g_hold_at_thread;

static int64_t number(const char * name)
{
  const char * s = getenv(name);
  return s != NULL && *s != '\0' ? strtoll(s, NULL, 10) : 0;
}

__attribute__((constructor)) static void read_settings(void)
{
  if (number("SIGNAL_INJECT_SIGNAL") > 0) {
    g_signal = (int)number("SIGNAL_INJECT_SIGNAL");
  }
  g_at_rand = number("SIGNAL_INJECT_AT_RAND");
  const char * text = getenv("SIGNAL_INJECT_AT_TEXT");
  g_at_text = text != NULL && *text != '\0' ? text : NULL;
  g_at_handler = (int)number("SIGNAL_INJECT_AT_HANDLER");
  g_hold_ms = number("SIGNAL_INJECT_HOLD_MS");
}

static void hold(void)
{
  // A millisecond at a time: a signal handled on this thread cuts one short, not the hold.
  for (int64_t ms = 0; ms < g_hold_ms; ++ms) {
    usleep(1000);
  }
}

// Returns 1 if this call sent the signal.
static int raise_once(void)
{
  if (atomic_exchange(&g_raised, 1) != 0) {
    return 0;
  }
  char note[64];
  const int length = snprintf(
    note, sizeof(note), "e2e_signal_injector: raising signal %d\n", g_signal);
  if (length > 0) {
    ssize_t ignored = write(STDERR_FILENO, note, (size_t)length);
    (void)ignored;
  }
  kill(getpid(), g_signal);
  return 1;
}

int rand(void)
{
  static int (* real_rand)(void);
  if (real_rand == NULL) {
    real_rand = (int (*)(void))dlsym(RTLD_NEXT, "rand");
  }
  const int value = real_rand();
  if (g_at_rand > 0 && atomic_fetch_add(&g_rand_calls, 1) + 1 == g_at_rand && raise_once()) {
    hold();
  }
  return value;
}

static void check_text(const char * out, size_t size, int length)
{
  if (g_at_text != NULL && out != NULL && size > 0 && length >= 0 &&
    atomic_load(&g_raised) == 0 && strstr(out, g_at_text) != NULL && raise_once())
  {
    hold();
  }
}

int vsnprintf(char * out, size_t size, const char * format, va_list args)
{
  static int (* real_vsnprintf)(char *, size_t, const char *, va_list);
  if (real_vsnprintf == NULL) {
    real_vsnprintf = (int (*)(char *, size_t, const char *, va_list))dlsym(RTLD_NEXT, "vsnprintf");
  }
  const int length = real_vsnprintf(out, size, format, args);
  check_text(out, size, length);
  return length;
}

// What code built with _FORTIFY_SOURCE calls instead, as Debian's rcutils is.
int __vsnprintf_chk(
  char * out, size_t size, int flag, size_t out_size, const char * format, va_list args)
{
  static int (* real_chk)(char *, size_t, int, size_t, const char *, va_list);
  if (real_chk == NULL) {
    real_chk = (int (*)(char *, size_t, int, size_t, const char *, va_list))dlsym(
      RTLD_NEXT, "__vsnprintf_chk");
  }
  const int length = real_chk(out, size, flag, out_size, format, args);
  check_text(out, size, length);
  return length;
}

int sigaction(int signum, const struct sigaction * action, struct sigaction * previous)
{
  static int (* real_sigaction)(int, const struct sigaction *, struct sigaction *);
  if (real_sigaction == NULL) {
    real_sigaction = (int (*)(int, const struct sigaction *, struct sigaction *))dlsym(
      RTLD_NEXT, "sigaction");
  }
  const int result = real_sigaction(signum, action, previous);
  const int handled = action != NULL &&
    ((action->sa_flags & SA_SIGINFO) != 0 ||
    (action->sa_handler != SIG_DFL && action->sa_handler != SIG_IGN));
  if (result == 0 && g_at_handler > 0 && signum == g_at_handler && handled && raise_once()) {
    atomic_store(&g_hold_at_thread, 1);
  }
  return result;
}

int pthread_create(
  pthread_t * thread, const pthread_attr_t * attr, void * (*start)(void *), void * arg)
{
  static int (* real_create)(pthread_t *, const pthread_attr_t *, void * (*)(void *), void *);
  if (real_create == NULL) {
    real_create =
      (int (*)(pthread_t *, const pthread_attr_t *, void * (*)(void *), void *))dlsym(
      RTLD_NEXT, "pthread_create");
  }
  const int result = real_create(thread, attr, start, arg);
  if (atomic_exchange(&g_hold_at_thread, 0) != 0) {
    hold();
  }
  return result;
}
