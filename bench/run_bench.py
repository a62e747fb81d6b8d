#!/usr/bin/python3
# Copyright 2026 The base_exercise authors
#
# Licensed under the Apache License, Version 2.0 (the "License");
# you may not use this file except in compliance with the License.
# You may obtain a copy of the License at
#
#     http://www.apache.org/licenses/LICENSE-2.0
#
# Unless required by applicable law or agreed to in writing, software
# distributed under the License is distributed on an "AS IS" BASIS,
# WITHOUT WARRANTIES OR CONDITIONS OF ANY KIND, either express or implied.
# See the License for the specific language governing permissions and
# limitations under the License.

"""
Measure twirldrive and gyrowatch against their references written on Cyclone DDS's C API.

Every program runs on loopback only (ROS_LOCALHOST_ONLY=1, CYCLONEDDS_URI removed) in a DDS
domain that no test uses, and each round runs ours, the reference and the reference again. The
table has one row per figure: the medians over the rounds, the median of the per-round ratios
ours / reference with their range, the same of reference again / reference (the noise: what
the same program differs from itself), and the goal, judged against that noise.
"""

import argparse
import json
import math
import os
import re
import select
import shutil
import signal
import statistics
import subprocess
import sys
import time

# The DDS domains no test uses: the end-to-end tests take 1..60, 81..90 and 96..99
# (test/support/domain_ids.hpp, keystore 58..60), the stress tests 79 and 80, the library's
# tests 61..78, ros_inspect's 91..95 and the demo's test 100. Each run takes the next one that
# domain_check finds empty.
BENCH_DOMAINS = [69, 70, 74]

# One start says little about start-up, which moves by milliseconds from one start to the
# next: each round's figure is the median of `starts` starts.
# The scale rows: a world of `peer_sizes` peers (each a default node), measured after
# `scale_settle_s` for `scale_idle_s`; a peer making and destroying `churn` nodes, the first
# `churn_warm` of them the warm-up; gyrowatch under each of `sweep_rates` for `sweep_s`.
FULL = {'periods': 120, 'idle_s': 60, 'paced': 20000, 'unthrottled': 1000000, 'starts': 5,
        'peer_sizes': [10, 50, 200], 'scale_settle_s': 10, 'scale_idle_s': 30,
        'churn': 10000, 'churn_warm': 1000, 'sweep_rates': [100, 1000, 10000, 50000],
        'sweep_s': 5}
QUICK = {'periods': 20, 'idle_s': 15, 'paced': 3000, 'unthrottled': 100000, 'starts': 3,
         'peer_sizes': [10, 50, 200], 'scale_settle_s': 5, 'scale_idle_s': 10,
         'churn': 3000, 'churn_warm': 1000, 'sweep_rates': [100, 1000, 10000, 50000],
         'sweep_s': 2}
# The world a program starts into, for the start-up row of the scale rows.
STARTUP_PEERS = 200
# The pause of the churning peer after each node it makes and after each it destroys.
CHURN_PAUSE_US = 1000
PACED_RATE_HZ = 1000
# The first paced samples meet a writer and a reader that have only just matched.
LATENCY_WARM_UP = 100
# How long a gyrowatch is left alone after it starts, before its idle minute is measured.
SETTLE_S = 3.0
# On a virtual machine the hypervisor may withhold CPU time from the guest (steal). When it
# withheld more than this share of the CPU time the guest used in any run of a round, the round
# is measured again, up to ROUND_ATTEMPTS times and at most REPEAT_BUDGET times in the whole
# benchmark, keeping the least disturbed attempt.
STEAL_LIMIT = 0.10
# Below this much stolen time (in clock ticks) a run counts as undisturbed whatever its share.
STEAL_FLOOR_TICKS = 20
ROUND_ATTEMPTS = 3
REPEAT_BUDGET = 6
# A figure whose reference differs from itself by more than this share in some round says
# nothing either way: its worst round is measured again, at most NOISE_REMEASURES times.
NOISE_LIMIT = 0.10
NOISE_REMEASURES = 2
SIDES = ('ours', 'reference', 'reference_again')

TWIRL_RECORD = re.compile(rb'\[twirldrive\]: Published cmd_vel angular z = (-?\d+\.\d{3}) rad/s')
GYRO_RECORD = re.compile(rb'\[gyrowatch\]: IMU angular velocity z = (-?\d+\.\d{3}) rad/s')


class BenchError(Exception):
    pass


class Stopped(Exception):
    pass


def log(text):
    print(text, file=sys.stderr, flush=True)


# Processes: every one is started here, and ended by its pid and reaped here, whatever happens.

class Processes:

    def __init__(self):
        self.live = []

    def start(self, args, **kwargs):
        process = subprocess.Popen(args, **kwargs)
        self.live.append(process)
        return process

    def stop(self, process, first_signal=signal.SIGINT, patience=10.0):
        """End `process` with `first_signal`, then SIGKILL after `patience`; reap it."""
        if process.poll() is None:
            try:
                process.send_signal(first_signal)
                process.wait(patience)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
            except ProcessLookupError:
                process.wait()
        for stream in (process.stdin, process.stdout, process.stderr):
            if stream is not None:
                try:
                    stream.close()
                except OSError:
                    pass
        if process in self.live:
            self.live.remove(process)
        return process.returncode

    def wait(self, process, patience, what):
        """Reap a process that ends by itself; a late one is ended and is an error."""
        try:
            process.wait(patience)
        except subprocess.TimeoutExpired:
            self.stop(process, signal.SIGTERM)
            raise BenchError(f'{what} did not end within {patience:.0f} s')
        return self.stop(process)

    def stop_all(self):
        # A second Ctrl-C or SIGTERM must not leave a process behind half-way through.
        previous = {number: signal.signal(number, signal.SIG_IGN)
                    for number in (signal.SIGINT, signal.SIGTERM)}
        try:
            for process in reversed(list(self.live)):
                self.stop(process, patience=5.0)
        finally:
            for number, handler in previous.items():
                signal.signal(number, handler)


class LineReader:
    """Lines from a child's pipe, with a deadline on each."""

    def __init__(self, stream, name, process):
        self.fd = stream.fileno()
        self.name = name
        self.process = process
        self.buffer = b''
        self.eof = False

    def readline(self, timeout):
        deadline = time.monotonic() + timeout
        while b'\n' not in self.buffer:
            if self.eof:
                raise BenchError(
                    f'{self.name} ended (status {self.process.poll()}) before it said enough')
            left = deadline - time.monotonic()
            if left <= 0:
                raise BenchError(f'{self.name} said nothing for {timeout:.0f} s')
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                chunk = os.read(self.fd, 65536)
                if chunk:
                    self.buffer += chunk
                else:
                    self.eof = True
        line, self.buffer = self.buffer.split(b'\n', 1)
        return line.decode(errors='replace')

    def expect(self, word, timeout):
        line = self.readline(timeout)
        fields = line.split()
        if not fields or fields[0] != word:
            raise BenchError(f'{self.name} said {line!r} where {word!r} was expected')
        return fields[1:]


# What /proc says about a process.

def cpu_ns(pid, main_thread_only=False):
    """CPU time on the CPU (schedstat), of the main thread or summed over all threads."""
    tids = [str(pid)] if main_thread_only else os.listdir(f'/proc/{pid}/task')
    total = 0
    for tid in tids:
        try:
            with open(f'/proc/{pid}/task/{tid}/schedstat') as stat:
                total += int(stat.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            if main_thread_only:
                raise BenchError(f'process {pid} is gone')
    return total


def memory_kb(pid):
    values = {}
    with open(f'/proc/{pid}/status') as status:
        for line in status:
            key, _, rest = line.partition(':')
            if key in ('VmRSS', 'VmHWM'):
                values[key] = int(rest.split()[0])
    return values


def sample(process):
    if process.poll() is not None:
        raise BenchError(f'{process.args[0]} ended with status {process.returncode}')
    return {'all': cpu_ns(process.pid), 'main': cpu_ns(process.pid, True),
            'memory': memory_kb(process.pid), 'time': time.time_ns()}


def host_cpu_ticks():
    """(busy, stolen) clock ticks of the whole machine since boot, from /proc/stat."""
    with open('/proc/stat') as stat:
        fields = [int(value) for value in stat.readline().split()[1:]]
    # user, nice, system, idle, iowait, irq, softirq, steal, ...
    busy = fields[0] + fields[1] + fields[2] + fields[5] + fields[6]
    return busy, fields[7] if len(fields) > 7 else 0


def steal_share(before, after):
    busy, stolen = after[0] - before[0], after[1] - before[1]
    if stolen < STEAL_FLOOR_TICKS:
        return 0.0
    return stolen / (busy + stolen)


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[max(0, math.ceil(fraction * len(ordered)) - 1)]


def read_records(path, pattern):
    """(read time in ns, the record's value) for each record the tap saw, in order."""
    records = []
    with open(path, 'rb') as tapped:
        for line in tapped:
            match = pattern.search(line)
            if match:
                records.append((int(line.split(b' ', 1)[0]), match.group(1).decode()))
    return records


def wait_quiet(path, quiet_s, timeout_s, process):
    """Wait until the tap's file has not grown for `quiet_s` (the tap flushes when idle)."""
    deadline = time.monotonic() + timeout_s
    size = -1
    since = time.monotonic()
    while True:
        now_size = os.path.getsize(path)
        now = time.monotonic()
        if now_size != size:
            size, since = now_size, now
        elif now - since >= quiet_s:
            return
        if now > deadline:
            raise BenchError(f'the output of {process.args[0]} did not settle')
        if process.poll() is not None:
            raise BenchError(f'{process.args[0]} ended with status {process.returncode}')
        time.sleep(0.05)


class Bench:

    def __init__(self, options, sizes):
        self.options = options
        self.sizes = sizes
        self.processes = Processes()
        self.domain_index = 0
        self.current_run = None
        self.run_count = 0
        self.steal_shares = []
        self.repeated = 0
        self.product = options.product_dir
        self.references = options.references_dir
        self.tools = {name: os.path.join(self.references, name) for name in (
            'twirldrive_reference', 'gyrowatch_reference', 'imu_load', 'cmd_vel_probe',
            'stream_tap', 'domain_check', 'peers')}
        self.programs = {'twirldrive': os.path.join(self.product, 'twirldrive'),
                         'gyrowatch': os.path.join(self.product, 'gyrowatch')}
        for path in list(self.tools.values()) + list(self.programs.values()):
            if not os.access(path, os.X_OK):
                raise BenchError(f'{path} is missing: build it first (make bench does)')
        self.work = options.work_dir
        marker = os.path.join(self.work, '.bench-runs')
        if os.path.isdir(self.work) and os.listdir(self.work) and not os.path.exists(marker):
            raise BenchError(f'{self.work} holds files of its own: not emptying it')
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        open(marker, 'w').close()
        use_stdout = os.environ.get('RCUTILS_LOGGING_USE_STDOUT', '')
        self.records_on_stdout = use_stdout == '1'

    def environment(self, domain, run_dir):
        env = dict(os.environ)
        # Loopback through ROS_LOCALHOST_ONLY alone: a user's CYCLONEDDS_URI could pick other
        # interfaces, and one selecting 127.0.0.1 as well would make domain creation fail.
        env.pop('CYCLONEDDS_URI', None)
        # The references have no DDS security: ours runs without it too.
        for variable in [name for name in env if name.startswith('ROS_SECURITY_')]:
            env.pop(variable)
        env['ROS_LOCALHOST_ONLY'] = '1'
        env['ROS_DOMAIN_ID'] = str(domain)
        env['ROS_LOG_DIR'] = os.path.join(run_dir, 'ros_log')
        return env

    def empty_domain(self, run_dir):
        """Return the next bench domain that nobody else is on, waiting a while for one."""
        busy = set()
        for attempt in range(6 * len(BENCH_DOMAINS)):
            domain = BENCH_DOMAINS[self.domain_index % len(BENCH_DOMAINS)]
            self.domain_index += 1
            check = self.processes.start(
                [self.tools['domain_check']], stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                env=self.environment(domain, run_dir))
            status = self.processes.wait(check, 30, 'domain_check')
            if status == 0:
                return domain
            if status != 3:
                raise BenchError(f'domain_check failed with status {status}')
            if domain not in busy:
                log(f'  domain {domain} is in use by somebody else: trying another')
                busy.add(domain)
            time.sleep(2)
        raise BenchError(f'every bench domain ({BENCH_DOMAINS}) stayed in use by others')

    def new_run(self, name):
        self.run_count += 1
        run_dir = os.path.join(self.work, f'{self.run_count:03d}-{name}')
        os.makedirs(os.path.join(run_dir, 'ros_log'))
        self.current_run = run_dir
        domain = self.empty_domain(run_dir)
        return self.environment(domain, run_dir), run_dir

    def start_tapped(self, args, env, run_dir):
        """Start a program with its record stream read by the tap; the other stream to a file."""
        tap_path = os.path.join(run_dir, 'records.tap')
        read_end, write_end = os.pipe()
        try:
            tap = self.processes.start(
                [self.tools['stream_tap'], tap_path], stdin=read_end,
                stdout=subprocess.DEVNULL, env=env)
            with open(os.path.join(run_dir, 'other_stream.log'), 'wb') as other:
                streams = {'stdout': write_end, 'stderr': other} if self.records_on_stdout \
                    else {'stdout': other, 'stderr': write_end}
                start = time.time_ns()
                program = self.processes.start(args, stdin=subprocess.DEVNULL, env=env, **streams)
        finally:
            os.close(read_end)
            os.close(write_end)
        return program, tap, tap_path, start

    def stop_program(self, program, tap):
        status = self.processes.stop(program)
        self.processes.wait(tap, 30, 'stream_tap')
        if status != 0:
            log(f'  warning: {program.args[0]} ended with status {status}')

    def finish_run(self, run_dir):
        if not self.options.keep:
            shutil.rmtree(run_dir, ignore_errors=True)

    def measure(self, key, args):
        """Measure one side of a round; the share of CPU time the host stole is in the figures."""
        before = host_cpu_ticks()
        if key.endswith('_scale'):
            figures = self.scale_measure(key.startswith('twirldrive'), args)
            figures['host_steal'] = steal_share(before, host_cpu_ticks())
            return figures
        starts = self.sizes['starts']
        if key.startswith('twirldrive'):
            figures = self.twirl_run(args)
            startups = [figures['startup']]
            startups += [self.twirl_startup_run(args) for _ in range(starts - 1)]
        else:
            startups = [self.gyro_startup_run(args) for _ in range(starts)]
            figures = self.gyro_run(args)
        figures['startup'] = statistics.median(startups)
        figures['startups'] = startups
        figures['host_steal'] = steal_share(before, host_cpu_ticks())
        return figures

    def measure_round(self, key, sides, round_number, began, judged):
        """Measure ours, the reference and the reference again; again while the host steals."""
        attempts = []
        while True:
            measured = {}
            for side, args in sides:
                log(f'[round {round_number}/{self.options.rounds}] {key} ({side}) '
                    f'{time.time() - began:.0f} s')
                measured[side] = self.measure(key, args)
            attempts.append(measured)
            stolen = max(figures['host_steal'] for figures in measured.values())
            # The runs as users make them are only reported: the repeats go to the judged ones.
            if stolen <= STEAL_LIMIT or not judged:
                break
            if len(attempts) >= ROUND_ATTEMPTS or self.repeated >= REPEAT_BUDGET:
                log(f'  the host withheld up to {stolen:.0%} of the CPU time (steal): '
                    f'keeping the least disturbed of {len(attempts)} attempts')
                break
            self.repeated += 1
            log(f'  the host withheld up to {stolen:.0%} of the CPU time (steal): '
                f'measuring the round again')
        kept = min(attempts, key=lambda one: max(f['host_steal'] for f in one.values()))
        self.steal_shares += [figures['host_steal'] for figures in kept.values()]
        return kept

    # twirldrive: start-up, timer, tick CPU, idle CPU and memory, from one run.

    def start_probe(self, env, run_dir):
        with open(os.path.join(run_dir, 'probe.log'), 'wb') as probe_log:
            probe = self.processes.start(
                [self.tools['cmd_vel_probe']], stdin=subprocess.DEVNULL,
                stdout=subprocess.PIPE, stderr=probe_log, env=env)
        probe_lines = LineReader(probe.stdout, 'cmd_vel_probe', probe)
        probe_lines.expect('ready', 20)
        return probe, probe_lines

    @staticmethod
    def read_send(probe_lines, timeout):
        fields = probe_lines.readline(timeout).split()
        if fields[2] != '1':
            raise BenchError('another /cmd_vel writer is on the domain')
        return int(fields[0])

    @staticmethod
    def first_record_startup(tap_path, args, start):
        records = read_records(tap_path, TWIRL_RECORD)
        if not records:
            raise BenchError(f'{args[0]} wrote no record that the benchmark recognises')
        return (records[0][0] - start) / 1e6 - 1000

    def twirl_run(self, args):
        env, run_dir = self.new_run('twirl')
        periods = self.sizes['periods']
        window_first = 2
        window = min(60, periods - window_first)
        probe, probe_lines = self.start_probe(env, run_dir)
        program, tap, tap_path, start = self.start_tapped(args, env, run_dir)
        sends = []
        marks = {}
        while len(sends) < periods + 1:
            sends.append(self.read_send(probe_lines, 15 if not sends else 5))
            index = len(sends) - 1
            if index == window_first:
                marks['first'] = sample(program)
            if index == window_first + window:
                marks['last'] = sample(program)
        after = sample(program)
        self.stop_program(program, tap)
        self.processes.stop(probe)
        startup = self.first_record_startup(tap_path, args, start)
        self.finish_run(run_dir)

        errors_us = [abs(b - a - 1e9) / 1e3 for a, b in zip(sends, sends[1:])]
        phase_us = [(t - sends[0] - k * 1e9) / 1e3 for k, t in enumerate(sends)]
        first, last = marks['first'], marks['last']
        drift, drift_growth = phase_figures(phase_us)
        return {
            'rss_idle': first['memory']['VmRSS'] / 1024,
            'rss_after': after['memory']['VmRSS'] / 1024,
            'hwm_after': after['memory']['VmHWM'] / 1024,
            'rss_growth': after['memory']['VmRSS'] - first['memory']['VmRSS'],
            'idle_cpu': (last['all'] - first['all']) / 1e6 * 60 / window,
            'tick_cpu': (last['main'] - first['main']) / window / 1e3,
            'period_median': statistics.median(errors_us),
            'period_p99': percentile(errors_us, 0.99),
            'period_worst': max(errors_us),
            'drift': drift,
            'drift_growth': drift_growth,
            'startup': startup,
        }

    def twirl_startup_run(self, args, world=None):
        """
        Measure start to first record, less the period, in a run that ends at the first send.

        It runs in `world` (environment and run directory) when given, else in a run of its own.
        """
        env, run_dir = world or self.new_run('twirl-startup')
        probe, probe_lines = self.start_probe(env, run_dir)
        program, tap, tap_path, start = self.start_tapped(args, env, run_dir)
        self.read_send(probe_lines, 15)
        # The record follows the send; the tap writes what it reads when its input goes quiet.
        deadline = time.monotonic() + 10
        while not read_records(tap_path, TWIRL_RECORD):
            if time.monotonic() > deadline:
                raise BenchError(f'{args[0]} sent on /cmd_vel but wrote no record')
            time.sleep(0.01)
        self.stop_program(program, tap)
        self.processes.stop(probe)
        startup = self.first_record_startup(tap_path, args, start)
        if world is None:
            self.finish_run(run_dir)
        return startup

    # gyrowatch: start to matched, in a run of its own with the publisher already there.

    def gyro_startup_run(self, args, world=None):
        """Start to matched, in milliseconds; in `world` as twirl_startup_run."""
        env, run_dir = world or self.new_run('gyro-startup')
        with open(os.path.join(run_dir, 'load.log'), 'wb') as load_log:
            load = self.processes.start(
                [self.tools['imu_load'], '--match-timeout', '60'], stdin=subprocess.DEVNULL,
                stdout=subprocess.PIPE, stderr=load_log, env=env)
        load_lines = LineReader(load.stdout, 'imu_load', load)
        load_lines.expect('ready', 20)
        time.sleep(0.5)
        with open(os.path.join(run_dir, 'program.log'), 'wb') as program_log:
            start = time.time_ns()
            program = self.processes.start(
                args, stdin=subprocess.DEVNULL, stdout=program_log, stderr=program_log, env=env)
        matched = int(load_lines.expect('matched', 60)[0])
        self.processes.wait(load, 30, 'imu_load')
        self.processes.stop(program)
        if world is None:
            self.finish_run(run_dir)
        return (matched - start) / 1e6

    # gyrowatch: idle minute, then paced load (latency), then unthrottled load, in one run.

    def gyro_run(self, args):
        env, run_dir = self.new_run('gyro')
        paced, unthrottled = self.sizes['paced'], self.sizes['unthrottled']
        program, tap, tap_path, _ = self.start_tapped(args, env, run_dir)
        time.sleep(SETTLE_S)
        idle_first = sample(program)
        time.sleep(self.sizes['idle_s'])
        idle_last = sample(program)
        stamps_path = os.path.join(run_dir, 'stamps.txt')
        with open(os.path.join(run_dir, 'load.log'), 'wb') as load_log:
            load = self.processes.start(
                [self.tools['imu_load'], '--paced', str(paced), '--rate', str(PACED_RATE_HZ),
                 '--stamps', stamps_path, '--unthrottled', str(unthrottled),
                 '--match-timeout', '60'],
                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=load_log, env=env)
        load_lines = LineReader(load.stdout, 'imu_load', load)
        load_lines.expect('ready', 20)
        matched = int(load_lines.expect('matched', 60)[0])
        load_lines.expect('paced-done', paced / PACED_RATE_HZ + 120)
        wait_quiet(tap_path, 0.5, 120, program)
        busy_first = sample(program)
        load.stdin.write(b'go\n')
        load.stdin.flush()
        load_lines.expect('done', 900)
        self.processes.wait(load, 60, 'imu_load')
        wait_quiet(tap_path, 1.0, 120, program)
        busy_last = sample(program)
        self.stop_program(program, tap)

        records = read_records(tap_path, GYRO_RECORD)
        if records and records[0][0] < matched:
            raise BenchError(f'{args[0]} received /imu samples from somebody else')
        paced_records = [r for r in records if r[0] < busy_first['time']]
        busy_records = [r for r in records if r[0] >= busy_first['time']]
        if len(paced_records) <= LATENCY_WARM_UP or len(busy_records) < 2:
            raise BenchError(
                f'{args[0]} wrote {len(paced_records)} records under paced load and '
                f'{len(busy_records)} unthrottled: too few to measure')
        stamps = {}
        with open(stamps_path) as stamp_file:
            for line in stamp_file:
                sequence, stamp = line.split()
                stamps[int(sequence)] = int(stamp)
        latencies_us = []
        sequence = -1
        for read_ns, value in paced_records:
            # A record shows the sequence number modulo 1000: the next one that fits is its own.
            shown = round(float(value) * 1000)
            sequence += 1 + (shown - sequence - 1) % 1000
            if sequence >= LATENCY_WARM_UP and sequence in stamps:
                latencies_us.append((read_ns - stamps[sequence]) / 1e3)
        if not latencies_us:
            raise BenchError(f'no record of {args[0]} could be matched to its sample')
        self.finish_run(run_dir)
        busy_span_s = (busy_records[-1][0] - busy_records[0][0]) / 1e9
        count = len(busy_records)
        return {
            'rss_idle': idle_last['memory']['VmRSS'] / 1024,
            'rss_after': busy_last['memory']['VmRSS'] / 1024,
            'hwm_after': busy_last['memory']['VmHWM'] / 1024,
            'rss_growth': busy_last['memory']['VmRSS'] - idle_last['memory']['VmRSS'],
            'idle_cpu': (idle_last['all'] - idle_first['all']) / 1e6 * 60 / self.sizes['idle_s'],
            'record_cpu': (busy_last['main'] - busy_first['main']) / count / 1e3,
            'record_cpu_all': (busy_last['all'] - busy_first['all']) / count / 1e3,
            'records_per_s': count / busy_span_s if busy_span_s > 0 else float('nan'),
            'records_kept': count / unthrottled,
            'latency_p50': percentile(latencies_us, 0.5),
            'latency_p99': percentile(latencies_us, 0.99),
        }

    # The scale rows: peers on the domain, a peer's graph churn, gyrowatch's rate sweep, and
    # start-up into a crowded domain.

    def start_peers(self, env, run_dir, arguments, ready_word, timeout):
        with open(os.path.join(run_dir, 'peers.log'), 'ab') as peers_log:
            peers = self.processes.start(
                [self.tools['peers']] + arguments, stdin=subprocess.DEVNULL,
                stdout=subprocess.PIPE, stderr=peers_log, env=env)
        lines = LineReader(peers.stdout, 'peers', peers)
        if ready_word:
            lines.expect(ready_word, timeout)
        return peers, lines

    def world_run(self, args, count):
        """Resident memory and idle CPU per minute of a program among `count` peers."""
        env, run_dir = self.new_run(f'peers-{count}')
        peers, _ = self.start_peers(env, run_dir, ['--nodes', str(count)], 'ready', 300)
        program, tap, _, _ = self.start_tapped(args, env, run_dir)
        time.sleep(self.sizes['scale_settle_s'])
        first = sample(program)
        time.sleep(self.sizes['scale_idle_s'])
        last = sample(program)
        self.stop_program(program, tap)
        self.processes.stop(peers)
        self.finish_run(run_dir)
        return (last['memory']['VmRSS'],
                (last['all'] - first['all']) / 1e6 * 60 / self.sizes['scale_idle_s'])

    def churn_run(self, args):
        """Growth of resident memory after the warm-up, and CPU per 1,000 graph changes."""
        env, run_dir = self.new_run('churn')
        program, tap, _, _ = self.start_tapped(args, env, run_dir)
        time.sleep(SETTLE_S)
        count, warm = self.sizes['churn'], self.sizes['churn_warm']
        peers, lines = self.start_peers(
            env, run_dir, ['--churn', str(count), '--pause-us', str(CHURN_PAUSE_US)], None, 0)
        while lines.expect('progress', 120)[0] != str(warm):
            pass
        warmed = sample(program)
        # Each 1,000 nodes take at least 2 s: a peer silent for 10 minutes is stuck.
        while (lines.readline(600).split() or [''])[0] != 'done':
            pass
        time.sleep(SETTLE_S)
        after = sample(program)
        self.stop_program(program, tap)
        self.processes.stop(peers)
        self.finish_run(run_dir)
        changes = 2 * (count - warm)  # each node appears and goes
        return (after['memory']['VmRSS'] - warmed['memory']['VmRSS'],
                (after['all'] - warmed['all']) / 1e6 / (changes / 1000))

    def sweep_run(self, args):
        """Measure gyrowatch's CPU per record and the share of messages recorded, per rate."""
        env, run_dir = self.new_run('sweep')
        program, tap, tap_path, _ = self.start_tapped(args, env, run_dir)
        time.sleep(SETTLE_S)
        figures = {}
        for rate in self.sizes['sweep_rates']:
            count = rate * self.sizes['sweep_s']
            with open(os.path.join(run_dir, 'load.log'), 'ab') as load_log:
                load = self.processes.start(
                    [self.tools['imu_load'], '--paced', str(count), '--rate', str(rate),
                     '--stamps', os.path.join(run_dir, f'stamps-{rate}.txt'),
                     '--match-timeout', '60'],
                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=load_log, env=env)
            load_lines = LineReader(load.stdout, 'imu_load', load)
            load_lines.expect('ready', 20)
            load_lines.expect('matched', 60)
            before = sample(program)
            load_lines.expect('paced-done', self.sizes['sweep_s'] * 20 + 120)
            self.processes.wait(load, 60, 'imu_load')
            wait_quiet(tap_path, 0.5, 120, program)
            after = sample(program)
            records = [r for r in read_records(tap_path, GYRO_RECORD)
                       if before['time'] <= r[0] <= after['time']]
            if not records:
                raise BenchError(f'{args[0]} wrote no record at {rate} Hz')
            figures[f'sweep_cpu_{rate}'] = (after['main'] - before['main']) / len(records) / 1e3
            figures[f'sweep_kept_{rate}'] = len(records) / count
        self.stop_program(program, tap)
        self.finish_run(run_dir)
        return figures

    def crowded_startup(self, is_twirl, args):
        """Return the median start-up of `starts` starts among STARTUP_PEERS peers."""
        env, run_dir = self.new_run('crowded-startup')
        peers, _ = self.start_peers(env, run_dir, ['--nodes', str(STARTUP_PEERS)], 'ready', 300)
        time.sleep(self.sizes['scale_settle_s'])
        run = self.twirl_startup_run if is_twirl else self.gyro_startup_run
        startups = [run(args, (env, run_dir)) for _ in range(self.sizes['starts'])]
        self.processes.stop(peers)
        self.finish_run(run_dir)
        return statistics.median(startups)

    def scale_measure(self, is_twirl, args):
        figures = {}
        sizes = self.sizes['peer_sizes']
        memory, cpu = [], []
        for count in sizes:
            rss_kb, idle_cpu = self.world_run(args, count)
            figures[f'rss_{count}'] = rss_kb / 1024
            figures[f'idle_cpu_{count}'] = idle_cpu
            memory.append(rss_kb)
            cpu.append(idle_cpu)
        figures['rss_per_peer'] = slope(sizes, memory)
        figures['idle_cpu_per_peer'] = slope(sizes, cpu)
        figures['churn_rss_growth'], figures['churn_cpu'] = self.churn_run(args)
        if not is_twirl:
            figures.update(self.sweep_run(args))
        figures['crowded_startup'] = self.crowded_startup(is_twirl, args)
        return figures


def slope(xs, ys):
    """Return the least-squares slope of ys over xs."""
    mean_x, mean_y = statistics.mean(xs), statistics.mean(ys)
    return sum((x - mean_x) * (y - mean_y) for x, y in zip(xs, ys)) / \
        sum((x - mean_x) ** 2 for x in xs)


def phase_figures(phase_us):
    """
    Return the phase at the end of the run and its growth, robust to a single late period.

    A late wake-up moves one send, not the schedule: the phase is taken as the median over a
    third of the run, at its end (against the first send) and between its first and last thirds
    (per minute of run).
    """
    third = max(1, len(phase_us) // 3)
    first = statistics.median(phase_us[:third])
    last = statistics.median(phase_us[-third:])
    minutes_apart = (len(phase_us) - third) / 60
    return last, (last - first) / minutes_apart if minutes_apart > 0 else 0.0


# The table.

class Goal:
    """A goal: a bound on the ratio ours / reference, a bound on ours alone, or none."""

    def __init__(self, kind, value=None, unit=''):
        self.kind, self.value, self.unit = kind, value, unit

    def text(self):
        if self.kind == 'le':
            return f'<= {self.value:g}'
        if self.kind == 'ge':
            return f'>= {self.value:g}'
        if self.kind == 'below':
            return f'ours < {self.value:g} {self.unit} (every run)'
        return 'reported'

    def verdict(self, ours, ratio, noise):
        """
        'met', 'met within noise', 'inconclusive' or 'NOT MET'; None for a figure only reported.

        `noise` is the largest |reference again / reference - 1| over the rounds. A ratio goal
        missed by less than that is met within noise; one missed while the noise is over
        NOISE_LIMIT cannot be judged.
        """
        if self.kind == 'below':
            return 'met' if max(abs(v) for v in ours) < self.value else 'NOT MET'
        if self.kind not in ('le', 'ge') or ratio is None:
            return None
        if (ratio <= self.value) if self.kind == 'le' else (ratio >= self.value):
            return 'met'
        if noise is None or noise > NOISE_LIMIT:
            return 'inconclusive'
        within = ratio <= self.value + noise if self.kind == 'le' else \
            ratio >= self.value - noise
        return 'met within noise' if within else 'NOT MET'


def figure_rows(sizes):
    """(key, label, goal) per figure, for twirldrive and for gyrowatch."""
    periods, messages = sizes['periods'], f'{sizes["unthrottled"]:,}'
    starts = f'median of {sizes["starts"]} starts'
    twirl = [
        ('rss_idle', 'rss_mb idle (VmRSS)', Goal('le', 1.05)),
        ('rss_after', f'rss_mb after {periods} periods (VmRSS)', Goal('le', 1.05)),
        ('hwm_after', f'rss_mb after {periods} periods (VmHWM)', Goal('le', 1.05)),
        ('rss_growth', 'rss_growth_kb (VmRSS after - idle)', Goal('below', 256, unit='kB')),
        ('idle_cpu', 'idle_cpu_ms_per_min (all threads, 1 Hz)', Goal('le', 1.0)),
        ('tick_cpu', 'tick_cpu_us (main thread per tick)', Goal('le', 1.1)),
        ('period_median', 'timer_period_error_us median', Goal('le', 1.1)),
        ('period_p99', 'timer_period_error_us p99', Goal('le', 1.1)),
        ('period_worst', 'timer_period_error_us worst', Goal('report')),
        ('drift', 'timer_drift_us (phase at the end)', Goal('below', 1000, unit='us')),
        ('drift_growth', 'timer_drift_growth_us_per_min (first to last third)',
         Goal('below', 60, unit='us/min (1 ppm)')),
        ('startup', f'startup_ms (first record, excess over 1 s; {starts})', Goal('le', 1.1)),
    ]
    gyro = [
        ('rss_idle', 'rss_mb idle (VmRSS)', Goal('le', 1.05)),
        ('rss_after', f'rss_mb after {messages} messages (VmRSS)', Goal('le', 1.05)),
        ('hwm_after', f'rss_mb after {messages} messages (VmHWM)', Goal('le', 1.05)),
        ('rss_growth', 'rss_growth_kb (VmRSS after - idle)', Goal('below', 256, unit='kB')),
        ('idle_cpu', 'idle_cpu_ms_per_min (all threads, no publisher)', Goal('le', 1.0)),
        ('record_cpu', 'record_cpu_us (callback thread per record, saturated)',
         Goal('le', 1.05)),
        ('record_cpu_all', 'record_cpu_all_threads_us (per record, saturated)', Goal('report')),
        ('records_per_s', f'saturated_records_per_s ({messages} unthrottled)', Goal('ge', 1.0)),
        ('records_kept', 'saturated records / messages sent', Goal('report')),
        ('latency_p50', f'latency_us p50 ({PACED_RATE_HZ} Hz)', Goal('le', 1.0)),
        ('latency_p99', f'latency_us p99 ({PACED_RATE_HZ} Hz)', Goal('le', 1.2)),
        ('startup', f'startup_ms (start to matched; {starts})', Goal('le', 1.1)),
    ]
    peer_sizes = sizes['peer_sizes']
    churn = f'{sizes["churn"]:,} nodes of 3 publishers made and destroyed'
    world = [row for count in peer_sizes for row in (
        (f'rss_{count}', f'rss_mb among {count} peers', Goal('report')),
        (f'idle_cpu_{count}', f'idle_cpu_ms_per_min among {count} peers', Goal('report')))]
    world += [
        ('rss_per_peer', 'rss_kb per peer (least-squares slope)', Goal('le', 1.1)),
        ('idle_cpu_per_peer', 'idle_cpu_ms_per_min per peer (least-squares slope)',
         Goal('le', 1.1)),
        ('churn_rss_growth', f'churn_rss_growth_kb after the first {sizes["churn_warm"]:,} '
         f'({churn})', Goal('le', 1.0)),
        ('churn_rss_growth', f'churn_rss_growth_kb after the first {sizes["churn_warm"]:,}',
         Goal('below', 1024, unit='kB')),
        ('churn_cpu', 'churn_cpu_ms per 1,000 graph changes', Goal('report')),
    ]
    crowded = ('crowded_startup', f'startup_ms among {STARTUP_PEERS} peers ({starts})',
               Goal('report'))
    sweep = [row for rate in sizes['sweep_rates'] for row in (
        (f'sweep_cpu_{rate}', f'record_cpu_us at {rate:,} Hz offered', Goal('report')),
        (f'sweep_kept_{rate}', f'records / messages at {rate:,} Hz offered', Goal('report')))]
    return twirl, gyro, world + [crowded], world + sweep + [crowded]


def number(value):
    if value is None or (isinstance(value, float) and math.isnan(value)):
        return '-'
    magnitude = abs(value)
    if magnitude >= 1000:
        return f'{value:,.0f}'
    if magnitude >= 100:
        return f'{value:.0f}'
    if magnitude >= 10:
        return f'{value:.1f}'
    return f'{value:.2f}' if magnitude >= 1 else f'{value:.3f}'


def ratios_of(numerators, denominators, absolute=False):
    """Per-round ratios; rounds whose denominator is not positive are left out."""
    if absolute:
        numerators, denominators = [abs(v) for v in numerators], [abs(v) for v in denominators]
    return [n / d for n, d in zip(numerators, denominators) if d > 0 and not math.isnan(n)]


def spread_text(ratios):
    if not ratios:
        return '-'
    return f'{statistics.median(ratios):.2f} ({min(ratios):.2f}–{max(ratios):.2f})'


def noise_of(noise_ratios):
    """Return the largest |reference again / reference - 1| over the rounds."""
    return max(abs(r - 1) for r in noise_ratios) if noise_ratios else None


def judge(goal, ours, reference, again):
    """(ratios, noise ratios, verdict) of one figure over the rounds."""
    absolute = goal.kind == 'below'  # bounds hold for the size of a phase or a drift
    ratios = ratios_of(ours, reference, absolute)
    noise_ratios = ratios_of(again, reference, absolute)
    ratio = statistics.median(ratios) if ratios else None
    return ratios, noise_ratios, goal.verdict(ours, ratio, noise_of(noise_ratios))


def table_row(label, goal, ours, reference, again, judged):
    ratios, noise_ratios, verdict = judge(goal, ours, reference, again)
    if not judged:
        verdict = None
        goal_text = 'reported (the goals apply with --disable-rosout-logs)'
    else:
        goal_text = goal.text() if verdict is None else f'{goal.text()}: {verdict}'
    row = (f'| {label} | {number(statistics.median(ours))} | '
           f'{number(statistics.median(reference))} | {spread_text(ratios)} | '
           f'{spread_text(noise_ratios)} | {goal_text} |')
    return row, verdict


# The references write their records to the console only: the goals apply to the runs in which
# ours does not publish them on /rosout either; the runs as users make them are shown.
GROUPS = [('twirldrive', 'twirldrive', 0, False),
          ('twirldrive --disable-rosout-logs', 'twirldrive_no_rosout', 0, True),
          ('gyrowatch', 'gyrowatch', 1, False),
          ('gyrowatch --disable-rosout-logs', 'gyrowatch_no_rosout', 1, True),
          ('twirldrive --disable-rosout-logs, scale', 'twirldrive_scale', 2, True),
          ('gyrowatch --disable-rosout-logs, scale', 'gyrowatch_scale', 3, True)]


def sides_of(results, key, figure):
    return [[run[figure] for run in results[key][side]] for side in SIDES]


def make_table(results, sizes):
    rows_by_program = figure_rows(sizes)
    lines = ['| figure | ours | reference | ratio | noise | goal |',
             '|---|---|---|---|---|---|']
    verdicts = []
    for title, key, program, judged in GROUPS:
        if key not in results:
            continue
        for figure, label, goal in rows_by_program[program]:
            row, verdict = table_row(
                f'{title}: {label}', goal, *sides_of(results, key, figure), judged)
            lines.append(row)
            if verdict is not None:
                verdicts.append((f'{title}: {label}', verdict))
    return lines, verdicts


def noisiest_round(results, sizes, key, program):
    """Return the round to measure again for the inconclusive figures of `key`, or None."""
    worst = None
    for figure, _, goal in figure_rows(sizes)[program]:
        ours, reference, again = sides_of(results, key, figure)
        if judge(goal, ours, reference, again)[2] != 'inconclusive':
            continue
        for index, (r, a) in enumerate(zip(reference, again)):
            if r > 0 and not math.isnan(a):
                deviation = abs(a / r - 1)
                if worst is None or deviation > worst[0]:
                    worst = (deviation, index)
    return None if worst is None else worst[1]


def machine_text():
    """Cores, CPU model, kernel and Cyclone DDS version, for the table's heading."""
    model = 'unknown CPU'
    try:
        with open('/proc/cpuinfo') as cpuinfo:
            for line in cpuinfo:
                if line.startswith('model name'):
                    model = line.split(':', 1)[1].strip()
                    break
    except OSError:
        pass
    cyclone = 'unknown'
    try:
        cyclone = subprocess.run(
            ['dpkg-query', '-W', '-f=${Version}', 'cyclonedds-dev'], capture_output=True,
            text=True, timeout=30).stdout.strip() or cyclone
    except (OSError, subprocess.SubprocessError):
        pass
    return (f'{os.cpu_count()} CPUs ({model}), Linux {os.uname().release}, '
            f'Cyclone DDS {cyclone}')


def run(options):
    sizes = dict(QUICK if options.quick else FULL)
    bench = Bench(options, sizes)
    options.bench = bench
    twirl = bench.programs['twirldrive']
    gyro = bench.programs['gyrowatch']
    no_rosout = ['--ros-args', '--disable-rosout-logs']
    variants = {
        'twirldrive': ([twirl], [bench.tools['twirldrive_reference']]),
        'twirldrive_no_rosout': ([twirl] + no_rosout,
                                 [bench.tools['twirldrive_reference']] + no_rosout),
        'gyrowatch': ([gyro], [bench.tools['gyrowatch_reference']]),
        'gyrowatch_no_rosout': ([gyro] + no_rosout,
                                [bench.tools['gyrowatch_reference']] + no_rosout),
        'twirldrive_scale': ([twirl] + no_rosout,
                             [bench.tools['twirldrive_reference']] + no_rosout),
        'gyrowatch_scale': ([gyro] + no_rosout,
                            [bench.tools['gyrowatch_reference']] + no_rosout),
    }
    if options.only:
        unknown = set(options.only) - set(variants)
        if unknown:
            raise BenchError(f'--only: no such variant {", ".join(sorted(unknown))}; the '
                             f'variants are {", ".join(variants)}')
        variants = {key: value for key, value in variants.items() if key in options.only}
    results = {key: {side: [] for side in SIDES} for key in variants}
    mode = 'QUICK=1 (short run)' if options.quick else 'full run'
    domains = ', '.join(str(domain) for domain in BENCH_DOMAINS)
    log(f'bench: {mode}, {options.rounds} rounds, DDS domains {domains} on loopback; {sizes}')
    began = time.time()

    def measure(key, round_number):
        ours_args, reference_args = variants[key]
        sides = (('ours', ours_args), ('reference', reference_args),
                 ('reference_again', reference_args))
        return bench.measure_round(
            key, sides, round_number, began, judged=key.endswith(('_no_rosout', '_scale')))

    bench.remeasured = []
    try:
        for round_number in range(1, options.rounds + 1):
            for key in variants:
                for side, figures in measure(key, round_number).items():
                    results[key][side].append(figures)
        # A round in which the reference differed too much from itself is measured again.
        for _, key, program, judged in GROUPS:
            for _ in range(NOISE_REMEASURES if judged and key in results else 0):
                index = noisiest_round(results, sizes, key, program)
                if index is None:
                    break
                log(f'  {key}: the reference differed from itself by over {NOISE_LIMIT:.0%} '
                    f'in round {index + 1}: measuring that round again')
                for side, figures in measure(key, index + 1).items():
                    results[key][side][index] = figures
                bench.remeasured.append(f'{key} round {index + 1}')
    finally:
        bench.processes.stop_all()
    return sizes, results, time.time() - began


def report(options, sizes, results, elapsed):
    lines, verdicts = make_table(results, sizes)
    if options.quick:
        scope = (f'QUICK=1: a short run, fewer periods and messages than the goals ask for '
                 f'({sizes["periods"]} timer periods instead of {FULL["periods"]}, '
                 f'{sizes["idle_s"]} s idle windows instead of {FULL["idle_s"]}, '
                 f'{sizes["paced"]:,} paced and {sizes["unthrottled"]:,} unthrottled '
                 f'messages instead of {FULL["paced"]:,} and {FULL["unthrottled"]:,}, '
                 f'{sizes["starts"]} starts a round instead of {FULL["starts"]})')
    else:
        scope = (f'full run: {sizes["periods"]} timer periods, {sizes["idle_s"]} s idle windows, '
                 f'{sizes["paced"]:,} paced and {sizes["unthrottled"]:,} unthrottled messages, '
                 f'{sizes["starts"]} starts a round')
    load = os.getloadavg()
    bench = options.bench
    steal_text = (
        f'CPU time the host withheld (steal), per run kept: median '
        f'{statistics.median(bench.steal_shares):.1%}, worst {max(bench.steal_shares):.1%}; '
        f'{bench.repeated} rounds measured again for going over {STEAL_LIMIT:.0%}.')
    remeasured = ', '.join(bench.remeasured) if bench.remeasured else 'none'
    met = sum(1 for _, verdict in verdicts if verdict == 'met')
    within = sum(1 for _, verdict in verdicts if verdict == 'met within noise')
    text = '\n'.join([
        f'# Benchmark: {time.strftime("%Y-%m-%d %H:%M:%S %Z")} on {machine_text()}',
        '',
        f'{scope}; {options.rounds} rounds of ours, reference and reference again, '
        f'{elapsed / 60:.1f} min; load average at the end {load[0]:.2f} {load[1]:.2f} '
        f'{load[2]:.2f}. ours and reference are medians over the rounds; ratio is ours / '
        f'reference and noise is reference again / reference, each the median of the per-round '
        f'ratios (min-max). A goal is met within noise when it is missed by no more than the '
        f'largest |noise - 1| of its rounds, and inconclusive when that exceeds '
        f'{NOISE_LIMIT:.0%} (a round so noisy is measured again, at most '
        f'{NOISE_REMEASURES} times a program; measured again: {remeasured}). {steal_text}',
        '',
        *lines,
        '',
        f'{met} of {len(verdicts)} goals met, {within} more within noise.',
        *[f'- {verdict}: {label}' for label, verdict in verdicts
          if verdict not in ('met', 'met within noise')],
        ''])
    print(text)
    os.makedirs(os.path.dirname(os.path.abspath(options.out)), exist_ok=True)
    with open(options.out, 'w') as out:
        out.write(text)
    raw = os.path.splitext(options.out)[0] + '.json'
    with open(raw, 'w') as out:
        json.dump({'sizes': sizes, 'rounds': options.rounds, 'results': results}, out, indent=1)
    log(f'bench: table written to {options.out} (every run\'s figures in {raw})')


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument('--product-dir', required=True,
                        help='Release build tree holding twirldrive and gyrowatch')
    parser.add_argument('--references-dir', required=True,
                        help='build tree of bench/ (the reference programs and the tools)')
    parser.add_argument('--out', required=True, help='file the table is written to')
    parser.add_argument('--work-dir', required=True,
                        help='scratch directory for the runs (emptied first)')
    parser.add_argument('--quick', action='store_true', help='short run (QUICK=1)')
    parser.add_argument('--rounds', type=int, default=5,
                        help='rounds of ours, reference and reference again (at least 3; '
                        'default 5)')
    parser.add_argument('--keep', action='store_true', help='keep every run\'s files')
    parser.add_argument('--only', type=lambda text: text.split(','), default=None,
                        help='only these variants, comma-separated (ONLY=...; for experiments)')
    options = parser.parse_args(argv)
    if options.rounds < 3:
        parser.error('--rounds must be at least 3: a ratio needs three rounds at least')
    for variable in ('RCUTILS_LOGGING_USE_STDOUT', 'RCUTILS_LOGGING_BUFFERED_STREAM'):
        if os.environ.get(variable, '') not in ('', '0', '1'):
            parser.error(f'{variable} must be empty, 0 or 1, not {os.environ[variable]!r}')
    return options


def main(argv):
    options = parse_arguments(argv)

    def on_terminate(signal_number, frame):
        raise Stopped()

    signal.signal(signal.SIGTERM, on_terminate)
    # Started with SIGINT ignored (in the background of a shell), Ctrl-C would not stop it.
    signal.signal(signal.SIGINT, signal.default_int_handler)
    try:
        sizes, results, elapsed = run(options)
    except BenchError as error:
        log(f'bench: failed: {error}')
        bench = getattr(options, 'bench', None)
        if bench is not None and bench.current_run is not None:
            log(f'bench: the files of the run that failed are in {bench.current_run}')
        return 1
    except (KeyboardInterrupt, Stopped):
        log('bench: stopped; every process it started has been ended')
        return 130
    report(options, sizes, results, elapsed)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
