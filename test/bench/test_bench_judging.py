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

"""How run_bench.py judges a goal against the reference's difference from itself."""

import os
import sys

import pytest

sys.path.insert(0, os.environ['RUN_BENCH_DIR'])
import run_bench  # noqa: E402, I100: found through RUN_BENCH_DIR

Goal = run_bench.Goal

VERDICTS = [
    # goal, ours each round, reference, reference again, verdict
    (Goal('le', 1.05), [104, 104, 104], [100, 100, 100], [100, 101, 99], 'met'),
    (Goal('le', 1.05), [107, 107, 107], [100, 100, 100], [100, 103, 98], 'met within noise'),
    (Goal('le', 1.05), [110, 110, 110], [100, 100, 100], [100, 103, 98], 'NOT MET'),
    (Goal('le', 1.05), [110, 110, 110], [100, 100, 100], [100, 115, 98], 'inconclusive'),
    (Goal('ge', 1.0), [97, 97, 97], [100, 100, 100], [96, 100, 100], 'met within noise'),
    (Goal('ge', 1.0), [90, 90, 90], [100, 100, 100], [96, 100, 100], 'NOT MET'),
    # A bound on ours alone holds for every run, noise or not; signs do not count.
    (Goal('below', 60), [10, -59, 20], [1, 1, 1], [50, 1, 1], 'met'),
    (Goal('below', 60), [10, -61, 20], [1, 1, 1], [1, 1, 1], 'NOT MET'),
    (Goal('report'), [500, 500, 500], [1, 1, 1], [1, 1, 1], None),
]


@pytest.mark.parametrize('goal, ours, reference, again, verdict', VERDICTS)
def test_verdict(goal, ours, reference, again, verdict):
    assert run_bench.judge(goal, ours, reference, again)[2] == verdict


def test_a_reference_of_zero_leaves_its_round_out():
    ratios, noise, verdict = run_bench.judge(
        Goal('le', 1.1), [1, 2, 2], [0, 2, 2], [1, 2, 2])
    assert ratios == [1.0, 1.0] and noise == [1.0, 1.0] and verdict == 'met'


def test_the_noisiest_round_of_an_inconclusive_figure_is_measured_again():
    sizes = run_bench.FULL
    figures = [key for key, _, _ in run_bench.figure_rows(sizes)[1]]

    def runs(values):
        return [{key: value for key in figures} for value in values]
    # idle_cpu (goal <= 1.0) is missed, and the reference differs from itself most in round 2.
    results = {'gyrowatch_no_rosout': {
        'ours': runs([1.2, 1.2, 1.2]), 'reference': runs([1.0, 1.0, 1.0]),
        'reference_again': runs([1.02, 1.3, 0.95])}}
    assert run_bench.noisiest_round(results, sizes, 'gyrowatch_no_rosout', 1) == 1
    results['gyrowatch_no_rosout']['reference_again'] = runs([1.0, 1.0, 1.0])
    assert run_bench.noisiest_round(results, sizes, 'gyrowatch_no_rosout', 1) is None


def test_cost_per_peer_is_the_least_squares_slope():
    assert run_bench.slope([10, 50, 200], [1010, 1050, 1200]) == pytest.approx(1.0)
    assert run_bench.slope([10, 50, 200], [5, 5, 5]) == pytest.approx(0.0)
