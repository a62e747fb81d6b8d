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
plot_turn_rate on recorded logs whose answer is known.

fixture/ holds a run as the programs log it: twelve commands about a second apart, drifting
against a 50 Hz IMU, and measurements that follow each command exactly 200 ms late, off by
+/-0.050 rad/s in turn, so the RMS error after removing the lag is 0.050 rad/s. Among the
records are lines that are not records (a QoS warning, the signal handler's line).
"""

import os
import pathlib
import re
import subprocess
import sys

import pytest

HERE = pathlib.Path(__file__).resolve().parent
FIXTURE = HERE / 'fixture'
TWIRLDRIVE_LOG = FIXTURE / 'twirldrive.log'
GYROWATCH_LOG = FIXTURE / 'gyrowatch.log'
PLOT_TURN_RATE = os.environ.get(
    'PLOT_TURN_RATE', str(HERE.parent.parent / 'tools' / 'plot_turn_rate.py'))
SUMMARY = re.compile(
    r'^lag (?P<lag>\d+) ms, RMS error (?P<rms>[\d.]+) rad/s after removing it '
    r'\((?P<commands>\d+) commands, \d+ measurements compared\); plot: (?P<path>\S+)$')


def plot(*arguments):
    return subprocess.run(
        ['/usr/bin/python3', PLOT_TURN_RATE, *map(str, arguments)],
        capture_output=True, text=True, timeout=120)


def launch_output(path, repeat_records):
    """Write both programs' records as ros2 launch shows them: interleaved and prefixed."""
    lines = []
    for log, prefix in ((TWIRLDRIVE_LOG, '[twirldrive-2] '), (GYROWATCH_LOG, '[gyrowatch-3] ')):
        for line in log.read_text().splitlines():
            time = float(re.search(r'\[(\d+\.\d+)\]', line).group(1))
            lines.append((time, prefix + line))
    lines.sort()
    text = ''.join(line + '\n' for _, line in lines)
    path.write_text(text + text if repeat_records else text)
    return path


@pytest.mark.parametrize('layout', ['two files', 'one launch output', 'launch output twice'])
@pytest.mark.parametrize('picture', ['turn_rate.png', 'turn_rate.svg'])
def test_the_known_lag_and_error_come_out(tmp_path, layout, picture):
    if layout == 'two files':
        logs = [GYROWATCH_LOG, TWIRLDRIVE_LOG]  # the order must not matter
    else:
        logs = [launch_output(tmp_path / 'launch.log', layout == 'launch output twice')]
    output = tmp_path / 'out' / picture
    output.parent.mkdir()
    result = plot(*logs, '-o', output)
    assert result.returncode == 0, result.stderr
    lines = result.stdout.splitlines()
    assert len(lines) == 1, result.stdout
    summary = SUMMARY.match(lines[0])
    assert summary, lines[0]
    assert abs(int(summary.group('lag')) - 200) <= 10
    assert abs(float(summary.group('rms')) - 0.050) <= 0.005
    # A record that ros2 launch repeats is still one command.
    assert summary.group('commands') == '12'
    assert pathlib.Path(summary.group('path')) == output
    head = output.read_bytes()[:512]
    if picture.endswith('.png'):
        assert head.startswith(b'\x89PNG\r\n\x1a\n')
    else:
        assert b'<svg' in head


def test_a_lag_beyond_the_search_is_flagged(tmp_path):
    result = plot(TWIRLDRIVE_LOG, GYROWATCH_LOG, '--max-lag', '50', '-o', tmp_path / 'p.png')
    assert result.returncode == 0, result.stderr
    assert 'raise --max-lag' in result.stderr


def only_commands(directory):
    return [TWIRLDRIVE_LOG, TWIRLDRIVE_LOG]


def write(name, text):
    def make(directory):
        path = directory / name
        path.write_text(text)
        return [path]
    return make


def next_day(directory):
    """Give the log of another run: the same records a day later."""
    shifted = directory / 'gyrowatch.log'
    shifted.write_text(re.sub(
        r'\[(\d+)\.', lambda m: f'[{int(m.group(1)) + 86400}.', GYROWATCH_LOG.read_text()))
    return [TWIRLDRIVE_LOG, shifted]


COMMAND = '[INFO] [1798300800.500000000] [twirldrive]: Published cmd_vel angular z = 0.5 rad/s\n'


@pytest.mark.parametrize('make_logs, complaint', [
    (lambda d: [d / 'absent.log', GYROWATCH_LOG], 'absent.log: no such file'),
    (lambda d: [TWIRLDRIVE_LOG, d], 'is a directory'),
    (write('empty.log', ''), 'empty.log: the log is empty'),
    (write('binary.log', '\x00\x7f\x01garbage\n'), 'needs at least 2 twirldrive records'),
    (only_commands, 'no gyrowatch records'),
    (write('no_time.log', COMMAND.replace('[1798300800.500000000] ', '') * 3),
     '3 records carry no timestamp'),
    (next_day, 'do not overlap in time'),
    (lambda d: [TWIRLDRIVE_LOG, GYROWATCH_LOG, '-o', d / 'missing' / 'p.png'],
     'cannot write the plot'),
], ids=['missing', 'directory', 'empty', 'not a log', 'one program only', 'no timestamps',
        'another run', 'unwritable picture'])
def test_bad_input_is_refused(tmp_path, make_logs, complaint):
    arguments = make_logs(tmp_path)
    if '-o' not in arguments:
        arguments += ['-o', tmp_path / 'p.png']
    result = plot(*arguments)
    assert result.returncode == 1, (result.stdout, result.stderr)
    assert result.stdout == ''
    assert complaint in result.stderr
    assert 'Traceback' not in result.stderr
    assert not (tmp_path / 'p.png').exists()


@pytest.mark.parametrize('arguments', [
    [], ['a.log', '-o', 'plot.pdf'], ['a.log', '--max-lag', '-5']])
def test_a_bad_command_line_is_a_usage_error(arguments):
    result = plot(*arguments)
    assert result.returncode == 2
    assert 'usage: plot_turn_rate' in result.stderr


if __name__ == '__main__':
    sys.exit(pytest.main([__file__, '-q']))
