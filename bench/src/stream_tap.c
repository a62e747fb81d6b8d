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

// Reads a program's output stream from stdin and writes each line to FILE prefixed with the
// wall-clock nanoseconds at which its end was read. It is written in C and reads in large
// chunks so that, at a million records, the reader of the pipe is never what the program
// under test waits for. It flushes whenever the stream has been quiet for 50 ms, so that the
// benchmark sees a burst end by the file growing no more. It ignores SIGINT: it ends when the
// stream does, after the program's last line.

#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#define CHUNK (1 << 16)

int main(int argc, char ** argv)
{
  if (argc != 2) {
    fprintf(stderr, "usage: stream_tap FILE < stream\n");
    return 2;
  }
  FILE * out = fopen(argv[1], "w");
  if (out == NULL) {
    fprintf(stderr, "stream_tap: cannot write %s: %s\n", argv[1], strerror(errno));
    return 1;
  }
  signal(SIGINT, SIG_IGN);
  // A pipe of 1 MiB, where allowed, holds several thousand records between two reads.
  fcntl(STDIN_FILENO, F_SETPIPE_SZ, 1 << 20);
  static char buffer[2 * CHUNK];
  size_t held = 0;
  while (true) {
    struct pollfd input = {STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&input, 1, 50);
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready == 0) {
      fflush(out);
      continue;
    }
    if (held == sizeof(buffer)) {
      // A line longer than the buffer: written as it stands.
      fwrite(buffer, 1, held, out);
      held = 0;
    }
    const ssize_t got = read(STDIN_FILENO, buffer + held, sizeof(buffer) - held);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      break;
    }
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const long long stamp = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;  // NOLINT
    held += (size_t)got;
    size_t start = 0;
    for (size_t i = held - (size_t)got; i < held; ++i) {
      if (buffer[i] == '\n') {
        fprintf(out, "%lld ", stamp);
        fwrite(buffer + start, 1, i + 1 - start, out);
        start = i + 1;
      }
    }
    memmove(buffer, buffer + start, held - start);
    held -= start;
  }
  if (held > 0) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    fprintf(out, "%lld ", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);  // NOLINT
    fwrite(buffer, 1, held, out);
    fputc('\n', out);
  }
  return fclose(out) == 0 ? 0 : 1;
}
