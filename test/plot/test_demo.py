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
tools/demo.sh end to end: simbase, twirldrive and gyrowatch on loopback, domain 100.

A run ends either when its time is up or on SIGINT to the script (what Ctrl-C delivers); both
must stop all three programs, leave none behind, and still write the plot. The two runs share
the domain, so they run one after the other.
"""

import os
import pathlib
import queue
import re
import signal
import subprocess
import threading
import time

import pytest

HERE = pathlib.Path(__file__).resolve().parent
DEMO = HERE.parent.parent / 'tools' / 'demo.sh'
BUILD_DIR = os.environ.get('DEMO_BUILD_DIR', str(HERE.parent.parent / 'build'))
STOPPED = re.compile(
    r'^Stopped (?P<program>\w+) \(pid (?P<pid>\d+)\) with (?P<how>[^:]+): '
    r'exit status (?P<status>\d+)$', re.MULTILINE)
# Generous: a loaded CI machine with sanitizer builds is slow to start and stop the programs.
PATIENCE_S = 120


def environment(run_dir, duration):
    env = dict(os.environ)
    env.pop('CYCLONEDDS_URI', None)
    env.update(ROS_LOCALHOST_ONLY='1', ROS_DOMAIN_ID='100', DURATION=str(duration),
               DEMO_RUN_DIR=str(run_dir))
    return env


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    return True


def run_demo(run_dir, duration, interrupt_after_commands=None):
    demo = subprocess.Popen(
        ['bash', str(DEMO), BUILD_DIR], env=environment(run_dir, duration),
        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    lines = queue.Queue()

    def read():
        for line in demo.stdout:
            lines.put(line)

    reader = threading.Thread(target=read)
    reader.start()
    output = []
    try:
        deadline = time.monotonic() + PATIENCE_S
        commands = 0
        while demo.poll() is None or reader.is_alive() or not lines.empty():
            if time.monotonic() > deadline:
                break
            try:
                line = lines.get(timeout=0.5)
            except queue.Empty:
                continue
            output.append(line)
            if re.match(r'^\s+\d+\.\d{3} s   [-+]\d\.\d{3} rad/s', line):
                commands += 1
                if commands == interrupt_after_commands:
                    demo.send_signal(signal.SIGINT)
    finally:
        if demo.poll() is None:
            # Its own traps stop the programs it started.
            demo.send_signal(signal.SIGINT)
            try:
                demo.wait(timeout=60)
            except subprocess.TimeoutExpired:
                demo.kill()
                demo.wait()
        reader.join(timeout=60)
        while not lines.empty():
            output.append(lines.get())
        # Last resort, for a demo that had to be killed: the pids it announced at the start.
        announced = r'\b(?:simbase|twirldrive|gyrowatch) \(pid (\d+)\)'
        for pid in re.findall(announced, ''.join(output)):
            if alive(int(pid)):
                os.kill(int(pid), signal.SIGKILL)
    return demo.returncode, ''.join(output)


@pytest.mark.parametrize('duration, interrupt_after_commands', [
    (6, None),     # time is up
    (300, 3),      # Ctrl-C long before that
], ids=['time is up', 'ctrl-c'])
def test_the_demo_stops_everything_and_plots(tmp_path, duration, interrupt_after_commands):
    run_dir = tmp_path / 'run'
    status, output = run_demo(run_dir, duration, interrupt_after_commands)
    assert status == 0, output

    stopped = {m.group('program'): m for m in STOPPED.finditer(output)}
    assert set(stopped) == {'simbase', 'twirldrive', 'gyrowatch'}, output
    for program, match in stopped.items():
        assert match.group('how') == 'SIGINT', output
        assert match.group('status') == '0', output
        assert not alive(int(match.group('pid'))), f'{program} outlived the demo'
    if interrupt_after_commands:
        assert 'Ctrl-C: stopping the three programs with SIGINT.' in output

    # Both columns reached the screen.
    assert re.search(r'^\s+\d+\.\d{3} s {20,}[-+]\d\.\d{3} rad/s$', output, re.MULTILINE), output
    lines = output.rstrip('\n').splitlines()
    assert lines[-1] == f'Plot: {run_dir}/turn_rate.png'
    assert (run_dir / 'turn_rate.png').read_bytes().startswith(b'\x89PNG')
    assert re.search(r'^lag \d+ ms, RMS error [\d.]+ rad/s', output, re.MULTILINE), output
    for program in ('simbase', 'twirldrive', 'gyrowatch'):
        assert (run_dir / f'{program}.log').stat().st_size > 0
        assert list((run_dir / 'ros_log').glob(f'{program}_*.log'))


@pytest.mark.parametrize('variable, value, complaint', [
    ('DURATION', '0', 'DURATION must be a whole number of seconds'),
    ('DURATION', '5s', 'DURATION must be a whole number of seconds'),
    ('ROS_DOMAIN_ID', '0', 'ROS_DOMAIN_ID must be a private domain from 1 to 100'),
    ('ROS_DOMAIN_ID', '101', 'ROS_DOMAIN_ID must be a private domain from 1 to 100'),
])
def test_bad_settings_are_refused_before_anything_starts(tmp_path, variable, value, complaint):
    env = environment(tmp_path / 'run', 6)
    env[variable] = value
    result = subprocess.run(['bash', str(DEMO), BUILD_DIR], env=env, capture_output=True,
                            text=True, timeout=60, stdin=subprocess.DEVNULL)
    assert result.returncode == 2
    assert complaint in result.stderr
    assert not (tmp_path / 'run').exists()


def test_a_build_without_the_programs_is_refused(tmp_path):
    result = subprocess.run(['bash', str(DEMO), str(tmp_path)], env=environment(tmp_path, 6),
                            capture_output=True, text=True, timeout=60,
                            stdin=subprocess.DEVNULL)
    assert result.returncode == 1
    assert "simbase not found: run 'make build' first" in result.stderr


FAKE = '''#!/usr/bin/python3
import signal, sys, time
{behaviour}
time.sleep(300)
'''
WELL_BEHAVED = 'signal.signal(signal.SIGINT, lambda *_: sys.exit(0))'


@pytest.mark.parametrize('behaviours, complaint, stopped', [
    ({'simbase': 'time.sleep(1); sys.exit(3)'},
     'simbase stopped by itself with exit status 3',
     {'twirldrive': 'SIGINT', 'gyrowatch': 'SIGINT'}),
    ({'twirldrive': 'signal.signal(signal.SIGINT, signal.SIG_IGN)'},
     'a program did not stop cleanly',
     {'twirldrive': 'SIGTERM, after SIGINT was ignored for 10 s', 'gyrowatch': 'SIGINT',
      'simbase': 'SIGINT'}),
], ids=['one dies early', 'one ignores SIGINT'])
def test_a_failing_program_fails_the_demo_and_leaves_nothing(
        tmp_path, behaviours, complaint, stopped):
    # Stand-ins that need no middleware: only how they end matters here.
    for program in ('simbase', 'twirldrive', 'gyrowatch'):
        fake = tmp_path / program
        fake.write_text(FAKE.format(behaviour=behaviours.get(program, WELL_BEHAVED)))
        fake.chmod(0o755)
    run_dir = tmp_path / 'run'
    demo = subprocess.run(['bash', str(DEMO), str(tmp_path)], env=environment(run_dir, 2),
                          capture_output=True, text=True, timeout=PATIENCE_S,
                          stdin=subprocess.DEVNULL)
    output = demo.stdout + demo.stderr
    try:
        assert demo.returncode == 1, output
        assert complaint in demo.stderr
        found = {m.group('program'): m for m in STOPPED.finditer(output)}
        assert {program: m.group('how') for program, m in found.items()} == stopped, output
        for match in found.values():
            assert not alive(int(match.group('pid')))
    finally:
        for pid in re.findall(r'\b(?:simbase|twirldrive|gyrowatch) \(pid (\d+)\)', output):
            if alive(int(pid)):
                os.kill(int(pid), signal.SIGKILL)
