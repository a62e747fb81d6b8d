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

#ifndef SUPPORT__NETNS_HPP_
#define SUPPORT__NETNS_HPP_

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.hpp"

namespace e2e
{

// Hosts made of network namespaces that only this test can reach. Each namespace is held open by
// a process of the test's own that dies with the test (SIGKILL on the test's death included), so
// that neither a namespace nor a link in it outlives the test, even one killed by ctest.

// The absolute path of a tool, looked up in PATH and the sbin directories.
std::optional<std::string> find_tool(const std::string & name);

// Why the machine cannot run the tests (no root, no namespaces, a tool missing), or nothing.
std::optional<std::string> netns_unavailable(const std::vector<std::string> & tools);

class Namespace
{
public:
  explicit Namespace(const std::string & label);
  ~Namespace();

  Namespace(const Namespace &) = delete;
  Namespace & operator=(const Namespace &) = delete;

  const std::string & label() const {return label_;}
  pid_t holder_pid() const;
  // The path nsenter and `ip ... netns` take.
  std::string path() const;

  // Runs a tool inside and waits for it; throws with its output when it fails.
  std::string run(const std::vector<std::string> & command) const;
  // Runs `nft` with one command text (nft parses the words itself).
  std::string nft(const std::string & command) const;

  // Starts `path` inside; the process is the program itself (nsenter execs it).
  std::unique_ptr<ChildProcess> start(
    const std::string & path, const ChildProcess::Options & options) const;

  // Runs `work` on a thread that has entered the namespace: sockets and DDS domains made there
  // belong to it for good.
  void within(const std::function<void()> & work) const;
  int socket(int domain, int type, int protocol) const;

private:
  std::string label_;
  std::unique_ptr<ChildProcess> holder_;
  int fd_ = -1;
};

// The Cyclone DDS configuration that puts a program on the namespace's one link.
std::string link_config(const std::string & interface_name = "eth0");

// Hosts on one bridge. Host i has eth0 = 10.77.0.(i + 1)/24; the bridge lives in a namespace of
// its own (the fabric), where partitions and delays are made.
class Network
{
public:
  explicit Network(size_t hosts);
  ~Network();

  Network(const Network &) = delete;
  Network & operator=(const Network &) = delete;

  size_t size() const {return hosts_.size();}
  Namespace & host(size_t index) {return *hosts_.at(index);}
  Namespace & fabric() {return *fabric_;}
  static std::string address(size_t index);
  // The fabric's end of host i's link.
  static std::string port(size_t index);

private:
  std::unique_ptr<Namespace> fabric_;
  std::vector<std::unique_ptr<Namespace>> hosts_;
};

// Drops every frame the bridge would forward until healed (or destroyed).
class Partition
{
public:
  explicit Partition(Network & network);
  ~Partition();

  Partition(const Partition &) = delete;
  Partition & operator=(const Partition &) = delete;

  void heal();
  bool healed() const {return healed_;}

private:
  Network & network_;
  bool healed_ = false;
};

// A process whose standard input the test holds open, for tools that end on end of input
// (vde_switch, wirefilter) and must not be put in the background with a pid nobody knows.
class HeldProcess
{
public:
  HeldProcess(
    const Namespace & ns, const std::vector<std::string> & command,
    const std::string & log_path);
  ~HeldProcess();

  HeldProcess(const HeldProcess &) = delete;
  HeldProcess & operator=(const HeldProcess &) = delete;

  pid_t pid() const {return pid_;}
  bool running();
  void stop();

private:
  pid_t pid_ = -1;
  int stdin_fd_ = -1;
  bool reaped_ = false;
};

// Delays both directions of host i's link by `delay_ms` +- `jitter_ms`: the host's port goes onto
// a bridge of its own with a tap that vde_switch serves, and wirefilter carries frames between
// that switch and a second tap on the network's bridge.
class LinkDelay
{
public:
  LinkDelay(Network & network, size_t host, int delay_ms, int jitter_ms);
  ~LinkDelay();

  LinkDelay(const LinkDelay &) = delete;
  LinkDelay & operator=(const LinkDelay &) = delete;

  std::string logs() const;

private:
  void teardown();

  Network & network_;
  size_t host_;
  std::string dir_;
  std::unique_ptr<HeldProcess> vde_switch_;
  std::unique_ptr<HeldProcess> wirefilter_;
};

// Round trips of UDP datagrams from host `from` to host `to` and back, each in milliseconds
// (nothing for a datagram that did not come back within a second).
std::vector<std::optional<double>> udp_round_trips(
  Network & network, size_t from, size_t to,
  int count);

// CPU time (user + system, all threads) the process has used so far, in seconds.
double cpu_seconds(pid_t pid);

}  // namespace e2e

#endif  // SUPPORT__NETNS_HPP_
