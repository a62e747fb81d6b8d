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

#include "netns.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

// Builds small networks inside one machine: each host is a network namespace kept alive by a
// sleeping child and joined by a veth pair to a bridge in a "fabric" namespace. Programs get into
// a namespace through nsenter, while code of this process gets in through setns on a thread made
// for it. Partition cuts the bridge with an nftables chain, and LinkDelay reroutes one host
// through user-space switches. Both undo their work on the fabric when destroyed, so the Network
// has to outlive them. Most of it needs root, which netns_unavailable checks beforehand.
extern char ** environ;

namespace e2e
{

namespace
{

constexpr milliseconds kToolTimeout(20000);

// An absolute path is returned unchecked, so a wrong one shows up when it is executed; other names
// must be found by find_tool.
std::string require_tool(const std::string & name)
{
  if (!name.empty() && name[0] == '/') {
    return name;
  }
  if (auto path = find_tool(name)) {
    return *path;
  }
  throw std::runtime_error(name + " is not installed (tools/install-deps.sh installs it)");
}

// The link text, such as "net:[4026531992]", identifies the namespace: two processes with equal
// texts share one. readlink adds no terminator, so its length is used. Empty means the entry could
// not be read, for instance because the process has gone.
std::string net_ns_of(const std::string & proc_entry)
{
  char target[256];
  const ssize_t n = readlink(proc_entry.c_str(), target, sizeof(target) - 1);
  if (n <= 0) {
    return "";
  }
  return std::string(target, static_cast<size_t>(n));
}

// An unreadable file gives empty text. The callers rely on that: the wait in Namespace tries
// again, and cpu_seconds returns -1.
std::string read_file(const std::string & path)
{
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string make_temp_dir(const std::string & what)
{
  const char * base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
    "/base_exercise_" + what + "_XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp");
  }
  return std::string(buffer.data());
}

// A namespace operation in a destructor: its failure must not hide the test's own result.
void quietly(const std::function<void()> & work)
{
  try {
    work();
  } catch (const std::exception &) {
  }
}

}  // namespace

// The usual system directories are tried after PATH, since a user's PATH may lack the sbin ones
// where ip and nft tend to live. Unlike in a shell, an empty PATH entry is skipped.
std::optional<std::string> find_tool(const std::string & name)
{
  std::vector<std::string> dirs;
  const char * path = std::getenv("PATH");
  std::stringstream entries(path != nullptr ? path : "");
  std::string dir;
  while (std::getline(entries, dir, ':')) {
    if (!dir.empty()) {
      dirs.push_back(dir);
    }
  }
  for (const char * extra : {"/usr/sbin", "/sbin", "/usr/bin", "/bin"}) {
    dirs.push_back(extra);
  }
  for (const auto & d : dirs) {
    const std::string candidate = d + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

// Returns nothing when the tests can run, otherwise a sentence saying why not. The cheap checks
// for root and for installed programs come first, so that the trial below fails for reasons of the
// machine itself.
std::optional<std::string> netns_unavailable(const std::vector<std::string> & tools)
{
  if (geteuid() != 0) {
    return std::string("network namespaces, links and nftables need root; running as uid ") +
           std::to_string(geteuid());
  }
  for (const auto & tool : std::vector<std::string>{"unshare", "nsenter", "ip", "sleep"}) {
    if (!find_tool(tool)) {
      return tool + " is not installed";
    }
  }
  for (const auto & tool : tools) {
    if (!find_tool(tool)) {
      return tool + " is not installed (tools/install-deps.sh installs it)";
    }
  }
  // What the tests build, tried once in a scratch namespace: a machine (a container without
  // CAP_SYS_ADMIN, a kernel without veth or nf_tables) can refuse any step of it.
  try {
    // The probe links and the table live in this namespace and disappear with it at the end of the
    // block, on success and on failure alike.
    Namespace scratch("probe");
    scratch.run({"ip", "link", "add", "probe0", "type", "veth", "peer", "name", "probe1"});
    scratch.run({"ip", "link", "add", "probebr", "type", "bridge"});
    for (const auto & tool : tools) {
      if (tool == "nft") {
        scratch.nft("add table bridge probe");
        scratch.nft("add chain bridge probe blocked { type filter hook forward priority 0; }");
      } else if (tool == "vde_switch") {
        // LinkDelay plugs its switch into tap devices, so a machine that refuses those cannot run
        // it even with vde_switch installed.
        scratch.run({"ip", "tuntap", "add", "dev", "probetap", "mode", "tap"});
      }
    }
  } catch (const std::exception & e) {
    return std::string("this machine does not allow the test's network namespaces: ") + e.what();
  }
  return std::nullopt;
}

Namespace::Namespace(const std::string & label)
: label_(label)
{
  ChildProcess::Options options;
  // unshare makes the namespace and then becomes sleep by exec, keeping its pid, so the holder's
  // /proc entry leads to the new namespace.
  options.args = {"--net", require_tool("sleep"), "infinity"};
  holder_ = std::make_unique<ChildProcess>(require_tool("unshare"), options);
  // Until unshare has made the namespace, the holder is still in ours.
  const std::string ours = net_ns_of("/proc/self/ns/net");
  const std::string entry = "/proc/" + std::to_string(holder_->pid()) + "/ns/net";
  const auto deadline = Clock::now() + milliseconds(10000);
  while (true) {
    const std::string theirs = net_ns_of(entry);
    // A different link shows that the namespace exists, and the name "sleep" shows that unshare
    // has finished and handed over. The kernel ends comm with a line break, which is part of the
    // comparison.
    if (!theirs.empty() && theirs != ours &&
      read_file("/proc/" + std::to_string(holder_->pid()) + "/comm") == "sleep\n")
    {
      break;
    }
    if (!holder_->running() || Clock::now() > deadline) {
      // Copied before reset destroys the process that holds it.
      const std::string output = holder_->output();
      holder_.reset();
      throw std::runtime_error("unshare --net failed: " + output);
    }
    std::this_thread::sleep_for(milliseconds(5));
  }
  // Kept for setns in within. Close-on-exec matters because an inherited copy in some child would
  // keep the namespace alive after this object has gone.
  fd_ = open(entry.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    // Ending the holder makes system calls of its own, which may overwrite errno.
    const int err = errno;
    holder_.reset();
    throw std::system_error(err, std::generic_category(), "open " + entry);
  }
  // The loopback interface of a new namespace starts down.
  run({"ip", "link", "set", "lo", "up"});
}

Namespace::~Namespace()
{
  // An open descriptor keeps a namespace alive by itself, so ending the holder would not be
  // enough.
  if (fd_ >= 0) {
    close(fd_);
  }
  // Killing the holder (the ChildProcess destructor) ends the namespace and every link in it
  // once the last process inside has gone.
  holder_.reset();
}

pid_t Namespace::holder_pid() const
{
  return holder_->pid();
}

// Good only while the holder runs, since the path goes through its pid.
std::string Namespace::path() const
{
  return "/proc/" + std::to_string(holder_->pid()) + "/ns/net";
}

// Becomes, for example, `nsenter --net=/proc/123/ns/net -- /usr/sbin/ip link set lo up`. Only the
// network changes, so the program is looked up in the same file system as here. An empty command
// throws from at(0); a time-out, a signal or a non-zero exit throws with the command's text.
std::string Namespace::run(const std::vector<std::string> & command) const
{
  ChildProcess::Options options;
  options.args = {"--net=" + path(), "--", require_tool(command.at(0))};
  options.args.insert(options.args.end(), command.begin() + 1, command.end());
  ChildProcess process(require_tool("nsenter"), options);
  std::string text;
  for (const auto & word : command) {
    text += (text.empty() ? "" : " ") + word;
  }
  const auto status = process.wait_exit(kToolTimeout);
  if (!status) {
    throw std::runtime_error("in " + label_ + ": `" + text + "` did not end");
  }
  process.wait_for_end_of_output(milliseconds(5000));
  if (!exited_cleanly(*status)) {
    throw std::runtime_error(
            "in " + label_ + ": `" + text + "` " + describe_status(*status) + ": " +
            process.output());
  }
  return process.output();
}

std::string Namespace::nft(const std::string & command) const
{
  // The whole nft command is one argument and no shell sees it, so its braces and semicolons need
  // no quoting.
  return run({"nft", command});
}

std::unique_ptr<ChildProcess> Namespace::start(
  const std::string & path, const ChildProcess::Options & options) const
{
  ChildProcess::Options inside = options;
  // nsenter replaces itself with the program, so the returned process has the program's own pid
  // and signals reach it directly. The caller's other options are kept; path is passed on as
  // given, without a search.
  inside.args = {"--net=" + this->path(), "--", path};
  inside.args.insert(inside.args.end(), options.args.begin(), options.args.end());
  return std::make_unique<ChildProcess>(require_tool("nsenter"), inside);
}

// setns moves just the calling thread, so the work gets a thread of its own and the caller stays
// where it was. An exception leaving a thread's function would end the whole process; it is
// therefore carried over and rethrown here. The join comes before failure is read, which makes a
// lock unnecessary and the captures by reference valid.
void Namespace::within(const std::function<void()> & work) const
{
  std::exception_ptr failure;
  std::thread worker([this, &work, &failure]() {
      try {
        if (setns(fd_, CLONE_NEWNET) != 0) {
          throw std::system_error(errno, std::generic_category(), "setns into " + label_);
        }
        work();
      } catch (...) {
        failure = std::current_exception();
      }
    });
  worker.join();
  if (failure) {
    std::rethrow_exception(failure);
  }
}

// A socket belongs to the namespace it was made in, whichever thread uses it later, so the
// descriptor works from the caller's own namespace. The caller has to close it.
int Namespace::socket(int domain, int type, int protocol) const
{
  int fd = -1;
  within(
    [&]() {
      fd = ::socket(domain, type | SOCK_CLOEXEC, protocol);
      // Checked inside the worker because errno is separate for each thread.
      if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), "socket in " + label_);
      }
    });
  return fd;
}

std::string link_config(const std::string & interface_name)
{
  return "<CycloneDDS><Domain><General><Interfaces>"
         "<NetworkInterface name=\"" + interface_name + "\" multicast=\"true\"/>"
         "</Interfaces></General></Domain></CycloneDDS>";
}

// Host i has an interface eth0 whose other end is port<i> on the bridge br0 in the fabric. All
// hosts share one /24, so they reach each other directly without routes.
Network::Network(size_t hosts)
{
  fabric_ = std::make_unique<Namespace>("fabric");
  fabric_->run({"ip", "link", "add", "br0", "type", "bridge"});
  // Without a querier on the link, snooping would be left to guess who joined which group.
  fabric_->run({"ip", "link", "set", "br0", "type", "bridge", "mcast_snooping", "0"});
  fabric_->run({"ip", "link", "set", "br0", "up"});
  for (size_t i = 0; i < hosts; ++i) {
    hosts_.push_back(std::make_unique<Namespace>("host" + std::to_string(i)));
    Namespace & host = *hosts_.back();
    // The peer is created straight inside the host's namespace, named by the holder's pid. That is
    // why every host can call its end eth0 without a clash.
    fabric_->run(
      {"ip", "link", "add", port(i), "type", "veth", "peer", "name", "eth0", "netns",
        std::to_string(host.holder_pid())});
    fabric_->run({"ip", "link", "set", port(i), "master", "br0"});
    fabric_->run({"ip", "link", "set", port(i), "up"});
    host.run({"ip", "addr", "add", address(i) + "/24", "dev", "eth0"});
    host.run({"ip", "link", "set", "eth0", "up"});
  }
}

Network::~Network()
{
  // Deleting one end of a veth pair deletes the other, so the links go now and not whenever the
  // kernel gets round to clearing the namespaces. The fabric has to be alive for this, hence it
  // goes last.
  for (size_t i = 0; i < hosts_.size(); ++i) {
    quietly([&]() {fabric_->run({"ip", "link", "del", port(i)});});
  }
  hosts_.clear();
  fabric_.reset();
}

std::string Network::address(size_t index)
{
  return "10.77.0." + std::to_string(index + 1);
}

std::string Network::port(size_t index)
{
  return "port" + std::to_string(index);
}

namespace
{
// The name is the same for each Partition, so two at once on one network would share the table and
// the first to heal would lift the cut for both.
constexpr char kCutTable[] = "base_exercise_cut";
}  // namespace

Partition::Partition(Network & network)
: network_(network)
{
  network_.fabric().nft(std::string("add table bridge ") + kCutTable);
  // The chain has no rules, so its drop policy hits every frame the bridge would forward between
  // ports. The interfaces stay up and the hosts see silence, not a lost link.
  network_.fabric().nft(
    std::string("add chain bridge ") + kCutTable +
    " blocked { type filter hook forward priority 0; policy drop; }");
}

Partition::~Partition()
{
  quietly([this]() {heal();});
}

void Partition::heal()
{
  if (healed_) {
    return;
  }
  // Set before the command, so that the destructor does not repeat a deletion that failed.
  // Deleting the table takes its chain along.
  healed_ = true;
  network_.fabric().nft(std::string("delete table bridge ") + kCutTable);
}

HeldProcess::HeldProcess(
  const Namespace & ns, const std::vector<std::string> & command, const std::string & log_path)
{
  std::vector<std::string> arg_strings = {require_tool("nsenter"), "--net=" + ns.path(), "--",
    require_tool(command.at(0))};
  arg_strings.insert(arg_strings.end(), command.begin() + 1, command.end());
  std::vector<char *> argv;
  for (auto & s : arg_strings) {
    // These pointers go into the strings above, which must not change from here on. The list is
    // built before the fork so that the child need not allocate memory.
    argv.push_back(s.data());
  }
  argv.push_back(nullptr);

  int fds[2];
  // The child reads from this pipe and nothing is written to it: its standard input stays open and
  // silent until stop closes the other end.
  if (pipe2(fds, O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe2");
  }
  const int log_fd = open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (log_fd < 0) {
    const int err = errno;
    close(fds[0]);
    close(fds[1]);
    throw std::system_error(err, std::generic_category(), "open " + log_path);
  }
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) {
    const int err = errno;
    close(fds[0]);
    close(fds[1]);
    close(log_fd);
    throw std::system_error(err, std::generic_category(), "fork");
  }
  if (pid_ == 0) {
    // The request covers a parent that dies from now on; the getppid test catches one that died
    // between fork and here. The kernel watches the thread that forked, so a HeldProcess must be
    // made on a thread that outlives it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) {
      _exit(127);
    }
    // dup2 leaves close-on-exec off on the copies, so these three survive the exec.
    dup2(fds[0], STDIN_FILENO);
    dup2(log_fd, STDOUT_FILENO);
    dup2(log_fd, STDERR_FILENO);
    // A blocked signal stays blocked across exec, and a blocked SIGTERM would make stop wait out
    // its whole grace period.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Closes everything from descriptor 3 up, including those opened elsewhere without
    // close-on-exec.
    syscall(SYS_close_range, 3U, ~0U, 0U);
    execve(argv[0], argv.data(), environ);
    _exit(127);
  }
  close(fds[0]);
  close(log_fd);
  stdin_fd_ = fds[1];
}

HeldProcess::~HeldProcess()
{
  stop();
}

// Also reaps the process when it finds it ended. From then on reaped_ keeps its pid, which the
// system may hand out again, from being waited for or signalled.
bool HeldProcess::running()
{
  if (reaped_ || pid_ <= 0) {
    return false;
  }
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    reaped_ = true;
    return false;
  }
  return true;
}

// Asks with SIGTERM, allows three seconds, then kills and waits without a limit. A second call
// finds nothing to do, so the destructor may follow an explicit stop.
void HeldProcess::stop()
{
  if (running()) {
    kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + milliseconds(3000);
    while (running() && Clock::now() < deadline) {
      std::this_thread::sleep_for(milliseconds(10));
    }
    if (running()) {
      kill(pid_, SIGKILL);
      int status = 0;
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      reaped_ = true;
    }
  }
  if (stdin_fd_ >= 0) {
    close(stdin_fd_);
    stdin_fd_ = -1;
  }
}

// Takes the host's port off br0 and leads it there by a detour: port<i>, the bridge brdelay<i>,
// tapsw<i>, vde_switch, wirefilter, tapwire<i>, br0. Frames in both directions pass through
// wirefilter, which holds them back.
LinkDelay::LinkDelay(Network & network, size_t host, int delay_ms, int jitter_ms)
: network_(network), host_(host), dir_(make_temp_dir("vde"))
{
  Namespace & fabric = network_.fabric();
  const std::string n = std::to_string(host_);
  const std::string tap_switch = "tapsw" + n;
  const std::string tap_wire = "tapwire" + n;
  const std::string bridge = "brdelay" + n;
  try {
    fabric.run({"ip", "tuntap", "add", "dev", tap_switch, "mode", "tap"});
    fabric.run({"ip", "tuntap", "add", "dev", tap_wire, "mode", "tap"});
    fabric.run({"ip", "link", "add", bridge, "type", "bridge"});
    fabric.run({"ip", "link", "set", bridge, "type", "bridge", "mcast_snooping", "0"});
    fabric.run({"ip", "link", "set", Network::port(host_), "master", bridge});
    fabric.run({"ip", "link", "set", tap_switch, "master", bridge});
    fabric.run({"ip", "link", "set", tap_wire, "master", "br0"});
    for (const auto & link : {bridge, tap_switch, tap_wire}) {
      fabric.run({"ip", "link", "set", link, "up"});
    }
    const std::string sock = dir_ + "/switch";
    vde_switch_ = std::make_unique<HeldProcess>(
      fabric, std::vector<std::string>{"vde_switch", "--hub", "--tap", tap_switch, "--sock",
        sock}, dir_ + "/vde_switch.log");
    const auto deadline = Clock::now() + milliseconds(10000);
    // The switch's control socket appears once it is listening; wirefilter started earlier would
    // have nothing to connect to.
    while (!std::filesystem::exists(sock + "/ctl")) {
      if (!vde_switch_->running() || Clock::now() > deadline) {
        throw std::runtime_error("vde_switch did not start: " + logs());
      }
      std::this_thread::sleep_for(milliseconds(10));
    }
    // A delay of 50 and a jitter of 10 become "-d 50+10".
    wirefilter_ = std::make_unique<HeldProcess>(
      fabric, std::vector<std::string>{"wirefilter", "-v", sock + ":tap://" + tap_wire, "-d",
        std::to_string(delay_ms) + "+" + std::to_string(jitter_ms)},
      dir_ + "/wirefilter.log");
    // wirefilter gives no sign here of being ready, so the pause lets an early failure show in
    // running().
    std::this_thread::sleep_for(milliseconds(300));
    if (!wirefilter_->running()) {
      throw std::runtime_error("wirefilter did not start: " + logs());
    }
  } catch (...) {
    // No destructor follows a constructor that throws. The message already contains the logs,
    // which teardown deletes with the directory.
    teardown();
    throw;
  }
}

LinkDelay::~LinkDelay()
{
  teardown();
}

void LinkDelay::teardown()
{
  // An empty dir_ marks the work as done, so a further call does nothing.
  if (dir_.empty()) {
    return;
  }
  if (wirefilter_) {
    wirefilter_->stop();
  }
  if (vde_switch_) {
    vde_switch_->stop();
  }
  wirefilter_.reset();
  vde_switch_.reset();
  Namespace & fabric = network_.fabric();
  const std::string n = std::to_string(host_);
  // The port returns to br0 before its own bridge is deleted, which gives the host its direct link
  // back. Each step is quiet on its own, because after a failed constructor some of these links
  // may not exist and the rest must still go.
  quietly([&]() {fabric.run({"ip", "link", "set", Network::port(host_), "master", "br0"});});
  for (const auto & link : {"tapsw" + n, "tapwire" + n, "brdelay" + n}) {
    quietly([&]() {fabric.run({"ip", "link", "del", link});});
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
  dir_.clear();
}

std::string LinkDelay::logs() const
{
  return "vde_switch: " + read_file(dir_ + "/vde_switch.log") + "\nwirefilter: " +
         read_file(dir_ + "/wirefilter.log");
}

namespace
{

struct FdGuard
{
  int fd;
  ~FdGuard()
  {
    if (fd >= 0) {
      close(fd);
    }
  }
};

sockaddr_in ipv4(const std::string & address, uint16_t port)
{
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  inet_pton(AF_INET, address.c_str(), &a.sin_addr);
  return a;
}

}  // namespace

// Gives one entry per probe, in order: the round trip in milliseconds, or nothing if no answer
// came within a second. Both sockets belong to this process, so one clock times the whole trip.
// Probes go one after another, so five lost ones take about five seconds.
std::vector<std::optional<double>> udp_round_trips(
  Network & network, size_t from, size_t to, int count)
{
  FdGuard echo{network.host(to).socket(AF_INET, SOCK_DGRAM, 0)};
  FdGuard probe{network.host(from).socket(AF_INET, SOCK_DGRAM, 0)};
  sockaddr_in echo_address = ipv4(Network::address(to), 0);
  sockaddr_in probe_address = ipv4(Network::address(from), 0);
  if (bind(echo.fd, reinterpret_cast<sockaddr *>(&echo_address), sizeof(echo_address)) != 0 ||
    bind(probe.fd, reinterpret_cast<sockaddr *>(&probe_address), sizeof(probe_address)) != 0)
  {
    throw std::system_error(errno, std::generic_category(), "bind");
  }
  socklen_t length = sizeof(echo_address);
  // Both sockets were bound to port 0, which lets the kernel choose; this reads back the echo port
  // that the probes are sent to.
  getsockname(echo.fd, reinterpret_cast<sockaddr *>(&echo_address), &length);

  std::atomic<bool> done{false};
  std::thread echoer([&]() {
      char buffer[64];
      while (!done) {
        pollfd p{echo.fd, POLLIN, 0};
        // The short time-out lets the thread notice done within about 50 ms when no more packets
        // come.
        if (poll(&p, 1, 50) <= 0) {
          continue;
        }
        sockaddr_in sender{};
        socklen_t sender_length = sizeof(sender);
        const ssize_t n = recvfrom(
          echo.fd, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr *>(&sender),
          &sender_length);
        if (n > 0) {
          sendto(
            echo.fd, buffer, static_cast<size_t>(n), 0, reinterpret_cast<sockaddr *>(&sender),
            sender_length);
        }
      }
    });
  std::vector<std::optional<double>> result;
  for (int i = 0; i < count; ++i) {
    const uint32_t tag = static_cast<uint32_t>(i);
    const auto sent = Clock::now();
    sendto(
      probe.fd, &tag, sizeof(tag), 0, reinterpret_cast<sockaddr *>(&echo_address),
      sizeof(echo_address));
    std::optional<double> round_trip;
    while (!round_trip) {
      // Worked out afresh for each wait, so a stray packet does not extend the limit: one that
      // arrives 300 ms after sending leaves 700 ms.
      const auto left = std::chrono::duration_cast<milliseconds>(
        sent + milliseconds(1000) - Clock::now()).count();
      pollfd p{probe.fd, POLLIN, 0};
      if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) {
        break;
      }
      uint32_t back = 0;
      // An answer to an earlier probe that had been given up carries another number and is
      // dropped, or it would pass for a very fast reply to this one.
      if (recv(probe.fd, &back, sizeof(back), 0) == sizeof(back) && back == tag) {
        round_trip = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
      }
    }
    result.push_back(round_trip);
  }
  done = true;
  echoer.join();
  return result;
}

// User and system time added up, or -1 if the process has gone or its entry cannot be parsed.
double cpu_seconds(pid_t pid)
{
  const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
  // The command name may hold spaces and parentheses; the fields start after the last ')'.
  const auto close_paren = stat.rfind(')');
  if (close_paren == std::string::npos) {
    return -1.0;
  }
  std::istringstream fields(stat.substr(close_paren + 1));
  std::string field;
  std::vector<std::string> values;
  while (fields >> field) {
    values.push_back(field);
  }
  // Fields 14 and 15 (utime, stime) of proc(5), counted from field 3 here.
  if (values.size() < 13) {
    return -1.0;
  }
  const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  // Field 14 has index 14 - 3 = 11. With 250 and 50 ticks at 100 ticks a second the result is 3.0.
  return (std::stod(values[11]) + std::stod(values[12])) / ticks;
}

}  // namespace e2e
