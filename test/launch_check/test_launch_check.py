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
The package's launch file against a grammar of what ros2 launch accepts.

ros2 launch is not installed here, so a mistake in the launch file would surface only on a
robot. The grammar is only worth something if it refuses the mistakes people make, hence
the broken fixtures.
"""

import os
import pathlib
import re
import shutil
import subprocess
from xml.etree import ElementTree

import pytest

HERE = pathlib.Path(__file__).resolve().parent
SCHEMA = HERE / 'launch_subset.rng'
LAUNCH_FILE = HERE.parent.parent / 'launch' / 'base_exercise.launch.xml'
XMLLINT = os.environ.get('XMLLINT') or shutil.which('xmllint') or 'xmllint'


def validate(path):
    return subprocess.run(
        [XMLLINT, '--noout', '--relaxng', str(SCHEMA), str(path)],
        capture_output=True, text=True, timeout=60)


def test_the_package_launch_file_is_accepted():
    result = validate(LAUNCH_FILE)
    assert result.returncode == 0, result.stderr


def test_every_variable_is_declared_and_only_simbase_waits_for_one():
    # What the grammar cannot see: $(var simbse) is well-formed, and ros2 launch would stop
    # on it only when the robot is already waiting.
    root = ElementTree.parse(LAUNCH_FILE).getroot()
    declared = {arg.get('name'): arg.get('default') for arg in root.iter('arg')}
    used = {name for element in root.iter() for value in element.attrib.values()
            for name in re.findall(r'\$\(var (\w+)\)', value)}
    assert used <= set(declared), f'undeclared: {used - set(declared)}'
    conditions = {node.get('exec'): node.get('if') for node in root.iter('node')}
    assert conditions == {
        'simbase': '$(var simbase)', 'twirldrive': None, 'gyrowatch': None}
    assert declared['simbase'] == 'false'


@pytest.mark.parametrize('fixture, complaint', [
    ('ros1_type_attribute.launch.xml', 'Invalid attribute type for element node'),
    ('ros1_arg_substitution.launch.xml', 'Invalid attribute if for element node'),
    ('unclosed_substitution.launch.xml', 'Invalid attribute if for element node'),
    ('node_without_pkg.launch.xml', 'Element node failed to validate attributes'),
    ('arg_without_name.launch.xml', 'Element arg failed to validate attributes'),
])
def test_a_broken_file_is_refused(fixture, complaint):
    path = HERE / 'fixture' / fixture
    # Well-formed, so that the refusal comes from the grammar and not from the XML parser.
    assert subprocess.run([XMLLINT, '--noout', str(path)], timeout=60).returncode == 0
    result = validate(path)
    assert result.returncode != 0
    assert complaint in result.stderr
