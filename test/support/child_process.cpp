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

#include "child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

extern char ** environ;

namespace e2e
{

namespace
{

std::map<std::string, std::string> current_environment()
{
  std::map<std::string, std::string> result;
  for (char ** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string text(*entry);
    const auto eq = text.find('=');
    if (eq != std::string::npos) {
      result[text.substr(0, eq)] = text.substr(eq + 1);
    }
  }
  return result;
}

std::string make_temp_dir()
{
  const char * base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
    "/base_exercise_e2e_XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp");
  }
  return std::string(buffer.data());
}

}  // namespace

ChildProcess::ChildProcess(const std::string & path, const Options & options)
{
  // Real ROS 2 also writes a log file per process; it goes to a directory of our own that the
  // destructor removes, never into the user's home.
  log_dir_ = make_temp_dir();

  std::map<std::string, std::string> env = current_environment();
  env["ROS_LOG_DIR"] = log_dir_;
  for (const auto & [name, value] : options.env) {
    if (value) {
      env[name] = *value;
    } else {
      env.erase(name);
    }
  }

  // Everything the child needs is built before fork: between fork and exec only
  // async-signal-safe calls are allowed, and the test process has DDS threads running.
  std::vector<std::string> env_strings;
  for (const auto & [name, value] : env) {
    env_strings.push_back(name + "=" + value);
  }
  std::vector<char *> envp;
  for (auto & s : env_strings) {
    envp.push_back(s.data());
  }
  envp.push_back(nullptr);

  std::vector<std::string> arg_strings;
  arg_strings.push_back(path);
  arg_strings.insert(arg_strings.end(), options.args.begin(), options.args.end());
  std::vector<char *> argv;
  for (auto & s : arg_strings) {
    argv.push_back(s.data());
  }
  argv.push_back(nullptr);

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe2");
  }
  int err_fds[2] = {-1, -1};
  if (options.separate_stderr && pipe2(err_fds, O_CLOEXEC) != 0) {
    const int err = errno;
    close(fds[0]);
    close(fds[1]);
    throw std::system_error(err, std::generic_category(), "pipe2");
  }
  const int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const pid_t parent = getpid();
  const long max_fd = sysconf(_SC_OPEN_MAX);  // NOLINT(runtime/int): the type sysconf returns

  started_ = Clock::now();
  pid_ = fork();
  if (pid_ < 0) {
    const int err = errno;
    for (const int fd : {fds[0], fds[1], err_fds[0], err_fds[1], null_fd}) {
      if (fd >= 0) {
        close(fd);
      }
    }
    throw std::system_error(err, std::generic_category(), "fork");
  }
  if (pid_ == 0) {
    // Dies with the test even if the test is killed before its destructors run.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) {
      _exit(127);
    }
    if (null_fd >= 0) {
      dup2(null_fd, STDIN_FILENO);
    }
    dup2(fds[1], STDOUT_FILENO);
    dup2(err_fds[1] >= 0 ? err_fds[1] : fds[1], STDERR_FILENO);
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    sigemptyset(&action.sa_mask);
    action.sa_handler = options.ignore_sigint ? SIG_IGN : SIG_DFL;
    sigaction(SIGINT, &action, nullptr);
    action.sa_handler = SIG_DFL;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGPIPE, &action, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // The test's own DDS sockets must not live on in the program.
    if (syscall(SYS_close_range, 3U, ~0U, 0U) != 0) {
      for (long fd = 3; fd < max_fd; ++fd) {  // NOLINT(runtime/int)
        close(static_cast<int>(fd));
      }
    }
    execve(argv[0], argv.data(), envp.data());
    static const char message[] = "execve failed\n";
    ssize_t ignored = write(STDERR_FILENO, message, sizeof(message) - 1);
    (void)ignored;
    _exit(127);
  }
  close(fds[1]);
  if (null_fd >= 0) {
    close(null_fd);
  }
  std::vector<Source> sources;
  if (err_fds[0] >= 0) {
    close(err_fds[1]);
    sources = {{fds[0], Stream::kStdout}, {err_fds[0], Stream::kStderr}};
  } else {
    sources = {{fds[0], Stream::kMerged}};
  }
  reader_ = std::thread([this, sources]() {read_output(sources);});
}

ChildProcess::~ChildProcess()
{
  if (pid_ > 0 && !status_) {
    if (!reap(false)) {
      kill(pid_, SIGKILL);
      reap(true);
    }
  }
  if (reader_.joinable()) {
    // The pipe reaches end of file once the child and anything it forked have gone.
    reader_.join();
  }
  std::error_code ignored;
  std::filesystem::remove_all(log_dir_, ignored);
}

void ChildProcess::read_output(std::vector<Source> sources)
{
  std::vector<pollfd> fds;
  for (const auto & source : sources) {
    fds.push_back({source.fd, POLLIN, 0});
  }
  // What each stream has written after its last newline.
  std::vector<std::string> partial(sources.size());
  size_t open_count = sources.size();
  char buffer[4096];
  while (open_count > 0) {
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      break;
    }
    for (size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) {
        continue;
      }
      const ssize_t n = read(fds[i].fd, buffer, sizeof(buffer));
      if (n < 0 && errno == EINTR) {
        continue;
      }
      const auto now = Clock::now();
      std::lock_guard<std::mutex> lock(mutex_);
      if (n <= 0) {
        // End of this stream: a last line without its newline still counts.
        if (!partial[i].empty()) {
          lines_.push_back({now, partial[i], sources[i].stream});
          partial[i].clear();
        }
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_count;
      } else {
        std::string & text = partial[i];
        text.append(buffer, static_cast<size_t>(n));
        size_t start = 0;
        size_t newline;
        while ((newline = text.find('\n', start)) != std::string::npos) {
          lines_.push_back({now, text.substr(start, newline - start), sources[i].stream});
          start = newline + 1;
        }
        text.erase(0, start);
      }
      changed_.notify_all();
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  for (size_t i = 0; i < fds.size(); ++i) {
    if (fds[i].fd >= 0) {
      close(fds[i].fd);
    }
    if (!partial[i].empty()) {
      lines_.push_back({Clock::now(), partial[i], sources[i].stream});
    }
  }
  output_closed_ = true;
  changed_.notify_all();
}

std::optional<size_t> ChildProcess::wait_for_line(
  const std::function<bool(const std::string &)> & match, milliseconds timeout, size_t from)
{
  const auto deadline = Clock::now() + timeout;
  std::unique_lock<std::mutex> lock(mutex_);
  size_t next = from;
  while (true) {
    for (; next < lines_.size(); ++next) {
      if (match(lines_[next].text)) {
        return next;
      }
    }
    if (output_closed_) {
      return std::nullopt;
    }
    if (changed_.wait_until(lock, deadline) == std::cv_status::timeout && next >= lines_.size()) {
      return std::nullopt;
    }
  }
}

std::optional<size_t> ChildProcess::wait_for_text(
  const std::string & fragment, milliseconds timeout, size_t from)
{
  return wait_for_line(
    [&fragment](const std::string & line) {return line.find(fragment) != std::string::npos;},
    timeout, from);
}

bool ChildProcess::wait_for_end_of_output(milliseconds timeout)
{
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [this]() {return output_closed_;});
}

std::vector<OutputLine> ChildProcess::lines() const
{
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

size_t ChildProcess::line_count() const
{
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_.size();
}

std::string ChildProcess::output() const
{
  std::lock_guard<std::mutex> lock(mutex_);
  std::string result;
  for (const auto & line : lines_) {
    result += line.text;
    result += '\n';
  }
  return result;
}

bool ChildProcess::send_signal(int signum)
{
  if (pid_ <= 0 || status_ || reap(false)) {
    return false;
  }
  return kill(pid_, signum) == 0;
}

std::optional<int> ChildProcess::reap(bool block)
{
  if (status_) {
    return status_;
  }
  int status = 0;
  pid_t r;
  do {
    r = waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == pid_) {
    status_ = status;
  }
  return status_;
}

std::optional<int> ChildProcess::wait_exit(milliseconds timeout)
{
  const auto deadline = Clock::now() + timeout;
  while (true) {
    if (auto status = reap(false)) {
      return status;
    }
    if (Clock::now() >= deadline) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(milliseconds(10));
  }
}

bool ChildProcess::running()
{
  return !reap(false).has_value();
}

std::string describe_status(int status)
{
  std::ostringstream out;
  if (WIFEXITED(status)) {
    out << "exited with status " << WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    out << "killed by signal " << WTERMSIG(status) << " (" << strsignal(WTERMSIG(status)) << ")";
    if (WCOREDUMP(status)) {
      out << ", core dumped";
    }
  } else {
    out << "wait status " << status;
  }
  return out.str();
}

bool exited_cleanly(int status)
{
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace e2e
