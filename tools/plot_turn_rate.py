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
Plot the yaw rate twirldrive commanded against the yaw rate gyrowatch measured.

Reads the records of any run: console output captured to a file, ROS log files, or the
interleaved output of ros2 launch. Records are told apart by their text, not by the file they
are in, so one file holding both programs' output works as well as two. Prints one line: the
delay that best aligns the measured rate with the commanded one, and the RMS error left
after removing that delay.
"""

import argparse
import math
import os
import re
import sys

# Debian's python3-matplotlib and python3-numpy; the python3 first on PATH may lack them.
try:
    import numpy
except ImportError:  # pragma: no cover - depends on the machine
    numpy = None

COMMAND_RECORD = re.compile(
    r'Published cmd_vel angular z = (?P<value>\S+) rad/s')
MEASURED_RECORD = re.compile(
    r'IMU angular velocity z = (?P<value>\S+) rad/s')
# rcutils' {time}: the wall clock's seconds since the epoch, with a fraction.
# Taking the last such number before the message skips ros2 launch's "[name-N]" prefix and
# works for any RCUTILS_CONSOLE_OUTPUT_FORMAT that puts {time} before {message}.
TIME_FIELD = re.compile(r'(?<![\w.])(\d+\.\d+)(?![\w.])')

EXIT_BAD_INPUT = 1


class InputError(Exception):
    pass


class Records:

    def __init__(self):
        self.commands = set()
        self.measured = set()
        self.untimed = 0
        self.unreadable_values = 0

    def add_line(self, line):
        for pattern, store in ((COMMAND_RECORD, self.commands),
                               (MEASURED_RECORD, self.measured)):
            match = pattern.search(line)
            if match is None:
                continue
            times = TIME_FIELD.findall(line[:match.start()])
            if not times:
                self.untimed += 1
                return
            try:
                value = float(match.group('value'))
            except ValueError:
                value = math.nan
            if not math.isfinite(value):
                self.unreadable_values += 1
                return
            # A set: ros2 launch's own log may repeat records that a node's log file holds.
            store.add((float(times[-1]), value))
            return


def read_logs(paths):
    records = Records()
    for path in paths:
        try:
            with open(path, 'r', encoding='utf-8', errors='replace') as log:
                size = 0
                for line in log:
                    size += len(line)
                    records.add_line(line)
        except FileNotFoundError:
            raise InputError(f'{path}: no such file') from None
        except IsADirectoryError:
            raise InputError(f'{path}: is a directory, not a log file') from None
        except OSError as error:
            raise InputError(f'{path}: cannot read: {error.strerror}') from None
        if size == 0:
            raise InputError(f'{path}: the log is empty')
    return records


def check_records(records, paths):
    where = ', '.join(paths)
    hint = ''
    if records.untimed:
        hint = (f' ({records.untimed} records carry no timestamp: keep {{time}} in'
                ' RCUTILS_CONSOLE_OUTPUT_FORMAT)')
    if len(records.commands) < 2:
        raise InputError(
            f'{where}: needs at least 2 twirldrive records '
            f'("Published cmd_vel angular z = ..."), found {len(records.commands)}{hint}')
    if not records.measured:
        raise InputError(
            f'{where}: no gyrowatch records ("IMU angular velocity z = ...") found{hint}')


def estimate_lag(command_t, command_v, measured_t, measured_v, max_lag_s, step_s=0.001):
    """
    Find the delay that best aligns the measured rate with the commanded one.

    The command is a step signal: each value holds until the next. The last one holds for one
    usual command interval, as far as the log can vouch for it. Returns the lag, the RMS error
    at that lag, how many measurements it compared, and whether the best lag lies at the end
    of the search.
    """
    hold = float(numpy.median(numpy.diff(command_t)))
    start = command_t[0]
    end = command_t[-1] + hold
    lags = numpy.arange(0.0, max_lag_s + step_s / 2, step_s)
    counts = numpy.zeros(len(lags), dtype=int)
    mse = numpy.full(len(lags), numpy.inf)
    for i, lag in enumerate(lags):
        shifted = measured_t - lag
        inside = (shifted >= start) & (shifted < end)
        count = int(inside.sum())
        if count == 0:
            continue
        index = numpy.searchsorted(command_t, shifted[inside], side='right') - 1
        error = measured_v[inside] - command_v[index]
        counts[i] = count
        mse[i] = float(numpy.mean(error * error))
    if counts.max() < 2:
        raise InputError('the commands and the measurements do not overlap in time: '
                         'are the logs from the same run?')
    # A delay that leaves only a sliver of the measurements to compare must not win by luck.
    mse[counts < max(2, counts.max() // 2)] = numpy.inf
    best = int(numpy.argmin(mse))
    # Between two measurement instants the error does not change: report the middle of the
    # flat stretch rather than its early edge.
    tolerance = mse[best] * 1e-9 + 1e-15
    low = best
    while low > 0 and mse[low - 1] <= mse[best] + tolerance:
        low -= 1
    high = best
    while high + 1 < len(lags) and mse[high + 1] <= mse[best] + tolerance:
        high += 1
    middle = (low + high) // 2
    at_limit = high == len(lags) - 1
    return float(lags[middle]), math.sqrt(mse[middle]), int(counts[middle]), at_limit


def draw(path, command_t, command_v, measured_t, measured_v, lag_s, summary):
    try:
        import matplotlib
    except ImportError:
        raise InputError('drawing needs matplotlib: apt-get install python3-matplotlib') from None
    matplotlib.use('Agg')  # no display needed: the picture goes to a file
    from matplotlib import pyplot

    origin = command_t[0]
    hold = float(numpy.median(numpy.diff(command_t)))
    step_t = numpy.append(command_t, command_t[-1] + hold) - origin
    step_v = numpy.append(command_v, command_v[-1])
    figure, axes = pyplot.subplots(figsize=(11, 5), dpi=100)
    axes.step(step_t, step_v, where='post', color='tab:blue', linewidth=1.8,
              label='commanded (twirldrive, /cmd_vel)')
    axes.plot(measured_t - origin, measured_v, color='tab:orange', linewidth=1.2,
              label='measured (gyrowatch, /imu)')
    axes.plot(measured_t - origin - lag_s, measured_v, color='tab:green', linewidth=0.8,
              linestyle='--', alpha=0.7, label=f'measured, {lag_s * 1000:.0f} ms earlier')
    axes.set_xlabel('time since the first command [s]')
    axes.set_ylabel('yaw rate [rad/s]')
    axes.set_title(summary, fontsize=10)
    axes.grid(True, alpha=0.3)
    # Below the axes, so that it never hides a step.
    axes.legend(loc='upper center', bbox_to_anchor=(0.5, -0.12), ncol=3, fontsize=9,
                frameon=False)
    try:
        figure.savefig(path, bbox_inches='tight')
    except (OSError, ValueError) as error:
        raise InputError(f'{path}: cannot write the plot: {error}') from None
    finally:
        pyplot.close(figure)


def parse_arguments(argv):
    parser = argparse.ArgumentParser(
        prog='plot_turn_rate',
        description='Plot the commanded yaw rate (twirldrive) and the measured yaw rate '
                    '(gyrowatch) of one run, and print the lag between them and the RMS '
                    'error after removing the lag.')
    parser.add_argument(
        'logs', nargs='+', metavar='LOG',
        help="log files holding twirldrive's and gyrowatch's records (console output, "
             'ROS log files or ros2 launch output; in any order, one file may hold both)')
    parser.add_argument(
        '-o', '--output', default='turn_rate.png',
        help='the picture to write, PNG or SVG by its extension (default: turn_rate.png)')
    parser.add_argument(
        '--max-lag', type=float, default=2000.0, metavar='MS',
        help='the longest delay to consider, in ms (default: 2000)')
    arguments = parser.parse_args(argv)
    if not (arguments.max_lag >= 0 and math.isfinite(arguments.max_lag)):
        parser.error('--max-lag must be a number of milliseconds, 0 or more')
    extension = os.path.splitext(arguments.output)[1].lower()
    if extension not in ('.png', '.svg'):
        parser.error(f'--output must end in .png or .svg, not "{arguments.output}"')
    return arguments


def main(argv=None):
    arguments = parse_arguments(sys.argv[1:] if argv is None else argv)
    if numpy is None:
        print('plot_turn_rate: needs numpy: apt-get install python3-numpy', file=sys.stderr)
        return EXIT_BAD_INPUT
    try:
        records = read_logs(arguments.logs)
        check_records(records, arguments.logs)
        commands = numpy.array(sorted(records.commands))
        measured = numpy.array(sorted(records.measured))
        command_t, command_v = commands[:, 0], commands[:, 1]
        measured_t, measured_v = measured[:, 0], measured[:, 1]
        lag_s, rms, samples, at_limit = estimate_lag(
            command_t, command_v, measured_t, measured_v, arguments.max_lag / 1000.0)
        summary = (f'lag {lag_s * 1000:.0f} ms, RMS error {rms:.3f} rad/s after removing it '
                   f'({len(command_t)} commands, {samples} measurements compared)')
        output = os.path.abspath(arguments.output)
        draw(output, command_t, command_v, measured_t, measured_v, lag_s, summary)
    except InputError as error:
        print(f'plot_turn_rate: {error}', file=sys.stderr)
        return EXIT_BAD_INPUT
    if records.unreadable_values:
        print(f'plot_turn_rate: skipped {records.unreadable_values} records whose value is '
              'not a finite number', file=sys.stderr)
    if at_limit:
        print('plot_turn_rate: the best lag is at the end of the search: raise --max-lag',
              file=sys.stderr)
    print(f'{summary}; plot: {output}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
