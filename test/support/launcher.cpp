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

// Starts a program the ways a user's shell or a service manager may, which ChildProcess alone
// does not:
//
//   e2e_launcher [--as <bytes>] plain|session|background <program> [<arg>...]
//     --as        an address-space limit (RLIMIT_AS) set just before exec, as `prlimit --as`
//     plain       exec the program as it is (with the limit, if any)
//     session     exec it in a session of its own with no controlling terminal (`setsid`)
//     background  become a session leader with a pseudo-terminal as controlling terminal, and
//                 run the program as a job in a process group that is not the terminal's
//                 foreground group, as an interactive shell runs `program &`
//
// In background mode the launcher stays, writes "e2e_launcher: pid <n> background" once the
// program is in its background group, reaps it, and writes "e2e_launcher: status <wait status>".
// It dies with its parent, and the program with it.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

[[noreturn]] void fail(const char * what)
{
  std::fprintf(stderr, "e2e_launcher: %s: %s\n", what, std::strerror(errno));
  std::fflush(stderr);
  _exit(126);
}

void limit_address_space(const char * bytes)
{
  if (bytes == nullptr) {
    return;
  }
  struct rlimit limit;
  limit.rlim_cur = limit.rlim_max = std::strtoull(bytes, nullptr, 10);
  if (setrlimit(RLIMIT_AS, &limit) != 0) {
    fail("setrlimit");
  }
}

}  // namespace

int main(int argc, char ** argv)
{
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  int next = 1;
  const char * address_space = nullptr;
  if (next + 1 < argc && std::strcmp(argv[next], "--as") == 0) {
    address_space = argv[next + 1];
    next += 2;
  }
  if (next + 1 >= argc) {
    std::fprintf(
      stderr, "usage: %s [--as <bytes>] plain|session|background <program>...\n",
      argv[0]);
    return 2;
  }
  const std::string mode = argv[next];
  char ** program = argv + next + 1;

  if (mode == "plain" || mode == "session") {
    if (mode == "session" && setsid() < 0) {
      fail("setsid");
    }
    limit_address_space(address_space);
    execv(program[0], program);
    fail("execv");
  }
  if (mode != "background") {
    std::fprintf(stderr, "e2e_launcher: unknown mode %s\n", mode.c_str());
    return 2;
  }

  if (setsid() < 0) {
    fail("setsid");
  }
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    fail("posix_openpt");
  }
  const char * slave_name = ptsname(master);
  // A session leader without a terminal acquires the first one it opens.
  const int slave = slave_name != nullptr ? open(slave_name, O_RDWR) : -1;
  if (slave < 0) {
    fail("open pty");
  }
  // The launcher is the shell here: the terminal's Ctrl-C would be for it, not for the job.
  signal(SIGINT, SIG_IGN);
  signal(SIGQUIT, SIG_IGN);
  signal(SIGTTOU, SIG_IGN);

  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child < 0) {
    fail("fork");
  }
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) {
      _exit(127);
    }
    setpgid(0, 0);
    // A job started with job control keeps the default dispositions.
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    signal(SIGTTOU, SIG_DFL);
    close(master);
    close(slave);
    limit_address_space(address_space);
    execv(program[0], program);
    fail("execv");
  }
  // Both sides set the group, so that it is in place whichever runs first.
  setpgid(child, child);
  if (tcgetpgrp(slave) == child) {
    std::fprintf(stderr, "e2e_launcher: the job is in the foreground\n");
    kill(child, SIGKILL);
  }
  std::printf("e2e_launcher: pid %d background\n", static_cast<int>(child));
  std::fflush(stdout);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      fail("waitpid");
    }
  }
  std::printf("e2e_launcher: status %d\n", status);
  std::fflush(stdout);
  return 0;
}
