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

// Preloaded into a program under test to make its C library clock and generator predictable:
//   SCRIPTED_TIME=<seconds>     time() returns this value (and stores it), whatever the clock says;
//   SCRIPTED_RAND=<n>,<n>,...   rand() returns these values in turn, starting over after the last.
// A variable that is not set leaves the real function in charge.

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdlib.h>
#include <time.h>

#define MAX_SCRIPTED_DRAWS 64

static int g_have_time;
static int64_t g_time;
static int g_draw_count;
static int g_draws[MAX_SCRIPTED_DRAWS];
static atomic_uint g_next_draw;

__attribute__((constructor)) static void read_script(void)
{
  const char * t = getenv("SCRIPTED_TIME");
  if (t != NULL && *t != '\0') {
    g_time = strtoll(t, NULL, 0);
    g_have_time = 1;
  }
  const char * r = getenv("SCRIPTED_RAND");
  while (r != NULL && *r != '\0' && g_draw_count < MAX_SCRIPTED_DRAWS) {
    char * end = NULL;
    errno = 0;
    const int64_t value = strtoll(r, &end, 0);
    if (end == r || errno != 0) {
      break;
    }
    g_draws[g_draw_count++] = (int)value;
    r = (*end == ',') ? end + 1 : end;
  }
}

time_t time(time_t * out)
{
  time_t now;
  if (g_have_time) {
    now = (time_t)g_time;
  } else {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    now = ts.tv_sec;
  }
  if (out != NULL) {
    *out = now;
  }
  return now;
}

int rand(void)
{
  if (g_draw_count > 0) {
    const unsigned int i = atomic_fetch_add(&g_next_draw, 1u);
    return g_draws[i % (unsigned int)g_draw_count];
  }
  static int (* real_rand)(void);
  if (real_rand == NULL) {
    // The POSIX way to turn dlsym's object pointer into a function pointer.
    *(void **)(&real_rand) = dlsym(RTLD_NEXT, "rand");
  }
  return real_rand();
}
