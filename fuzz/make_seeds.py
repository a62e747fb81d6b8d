#!/usr/bin/env python3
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
Write the seed corpus of fuzz/corpus/, which is checked in: run again after changing it.

Seeds are the samples the tests already use, good and malformed (test/support/raw_payloads.cpp,
test/support/humble_payloads.hpp, rclcpp_lite/rclcpp/test/test_cdr.cpp, test_arguments.cpp), the
payloads recorded from a real ROS 2 Humble system, and a few hand-made samples of the types
that no recording covers. A binary seed starts with the byte that picks its type in the target.
"""

import hashlib
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# The targets' type tables, in their order (fuzz_cdr.cpp, fuzz_framed.cpp).
IMU, TWIST, ALL_KINDS, PARTICIPANT_INFO, PARAMETER_EVENT, LOG, CLOCK = range(7)
GET_PARAMETERS, SET_PARAMETERS, LIST_PARAMETERS, DESCRIBE_PARAMETERS = 0, 2, 4, 6
GET_PARAMETER_TYPES, SET_PARAMETERS_ATOMICALLY, ECHO = 8, 10, 12
REQUEST, RESPONSE = 0, 1


class Cdr:
    """Little-endian XCDR1 as ROS 2 writes it; alignment counts from after the header."""

    def __init__(self, header=b'\x00\x01\x00\x00'):
        self.header = header
        self.body = bytearray()

    def align(self, n):
        while len(self.body) % n:
            self.body.append(0)
        return self

    def put(self, fmt, value):
        size = struct.calcsize('<' + fmt)
        self.align(size)
        self.body += struct.pack('<' + fmt, value)
        return self

    def u8(self, v):
        return self.put('B', v)

    def u32(self, v):
        return self.put('I', v)

    def i32(self, v):
        return self.put('i', v)

    def u64(self, v):
        return self.put('Q', v)

    def i64(self, v):
        return self.put('q', v)

    def f64(self, v):
        return self.put('d', v)

    def raw(self, b):
        self.body += b
        return self

    def string(self, s):
        data = s.encode() + b'\0'
        return self.u32(len(data)).raw(data)

    def bytes(self, pad=True):
        body = bytes(self.body)
        if pad:
            body += b'\0' * (-len(body) % 4)
        return self.header + body


def parameter_value(c, kind=0, boolean=0, integer=0, double=0.0, string='', strings=()):
    c.u8(kind).u8(boolean).i64(integer).f64(double).string(string)
    c.u32(0).u32(0).u32(0).u32(0)  # byte, bool, integer and double arrays
    c.u32(len(strings))
    for s in strings:
        c.string(s)
    return c


def cdr_seeds():
    seeds = {}
    # Recorded from ROS 2 Humble (/work/shared/ros2-humble-cdr.txt, humble_payloads.hpp).
    recorded = {
        'twist_default': (TWIST, '0001' + '0' * 100),
        'twist_angular_z_0.537': (TWIST, '0001' + '0' * 84 + 'c976be9f1a2fe13f'),
        'twist_1_2_3_4_5_6': (
            TWIST, '00010000000000000000f03f00000000000000400000000000000840000000000000104000'
            '000000000014400000000000001840'),
    }
    for name, (kind, text) in recorded.items():
        seeds[name] = bytes([kind]) + bytes.fromhex(text)
    imu_tail = (
        '9a9999999999b93f9a9999999999c93f333333333333d33fcdccccccccccec3f000000000000f03f000000'
        '000000004000000000000008400000000000001040000000000000144000000000000018400000000000001c'
        '4000000000000020400000000000002240000000000000d0bf000000000000e03fc4062c3552c1e03f000000'
        '000000264000000000000028400000000000002a400000000000002c400000000000002e4000000000000030'
        '40000000000000314000000000000032400000000000003340'
        '7b14ae47e17a843f7b14ae47e17a94bf1f85eb51b89e234000000000000035400000000000003640000000'
        '0000003740000000000000384000000000000039400000000000003a400000000000003b400000000000003c'
        '400000000000003d40')
    stamp = '00f1536515cd5b07'
    seeds['imu_imu_link'] = bytes([IMU]) + bytes.fromhex(
        '00010000' + stamp + '09000000696d755f6c696e6b00000000' + imu_tail)
    seeds['imu_empty_frame'] = bytes([IMU]) + bytes.fromhex(
        '00010000' + stamp + '0100000000000000' + imu_tail)
    seeds['imu_frame_a'] = bytes([IMU]) + bytes.fromhex(
        '00010000' + stamp + '0200000061000000' + imu_tail)
    seeds['imu_negative_sec'] = bytes([IMU]) + bytes.fromhex(
        '00010000ffffffff15cd5b0709000000626173655f696d7500000000' + imu_tail)

    # The hostile peer's samples (test/support/raw_payloads.cpp).
    def imu(declared_length, frame_id, angular_z):
        c = Cdr().i32(0).u32(0).u32(declared_length).raw(frame_id)
        for value in [0.0] * 3 + [1.0] + [0.0] * 9 + [0.0, 0.0, angular_z] + [0.0] * 21:
            c.f64(value)
        return c.bytes(pad=False)

    well_formed = imu(1, b'\0', 0.999)
    seeds['imu_default'] = bytes([IMU]) + imu(1, b'\0', 0.0)

    def with_length(payload, length):
        return payload[:12] + struct.pack('<I', length) + payload[16:]

    after_length = len(well_formed) - 12 - 4
    hostile = {
        'imu_frame_id_length_2pow31': with_length(well_formed, 0x80000000),
        'imu_frame_id_length_all_ones': with_length(well_formed, 0xFFFFFFFF),
        'imu_frame_id_one_past_the_end': with_length(well_formed, after_length + 1),
        'imu_frame_id_without_nul': imu(8, b'imu_link', 0.999),
        'imu_truncated_8': well_formed[:8],
        'imu_truncated_24': well_formed[:24],
        'imu_truncated_304': well_formed[:304],
        'imu_only_an_int32': Cdr().i32(7).bytes(),
        'imu_frame_id_length_zero': imu(0, b'', 0.333),
        'imu_shorter_than_header': bytes.fromhex('0001'),
        'imu_unknown_encapsulation': bytes.fromhex('0007000000000000'),
    }
    for name, payload in hostile.items():
        seeds[name] = bytes([IMU]) + payload
    # Big-endian (test_cdr.cpp).
    seeds['twist_big_endian'] = bytes([TWIST]) + bytes.fromhex(
        '00000000' + '3ff0000000000000' + '0' * 64 + 'c004000000000000')

    # The fixture with every kind of field (test_cdr.cpp), whole and broken.
    fixture = (
        '00010000' '01' '05' '000000000000' '00e68ee7fdffffff' 'ffff' '0000' '0000003f'
        '000000000000f83f' '03000000' '616200' '00' '01000000' '00'
        '000102030405060708090a0b0c0d0e0f1011121314151617' '000000' '03000000' '010001' '00'
        '01000000' 'aa' '000000' '00000000' '01000000' '2a000000'
        '01000000' '01000000' '02000000' '7800' '0000' '02000000' '01000000' '00' '000000'
        '03000000' '03000000' '797a00' '00' '01000000' '02000000' '6e00' '0000')
    up_to_flags = fixture[:(4 + 72) * 2]
    kinds = {
        'all_kinds_fixture': fixture,
        'all_kinds_trailing_bytes': fixture + 'deadbeef',
        'all_kinds_absurd_count': up_to_flags + '00000010',
        'all_kinds_count_past_the_end': up_to_flags + '05000000' '010001',
        'all_kinds_over_its_bound': fixture[:(4 + 92) * 2] + '02000000' '2a000000' '2b000000',
    }
    for name, text in kinds.items():
        seeds[name] = bytes([ALL_KINDS]) + bytes.fromhex(text)

    # ros_discovery_info: a participant with one node, one reader and two writers.
    gid = bytes(range(1, 17)) + bytes(8)
    c = Cdr().raw(gid).u32(1).string('/').string('talker')
    c.u32(1).raw(bytes(range(17, 33)) + bytes(8))
    c.u32(2).raw(bytes(range(33, 49)) + bytes(8)).raw(bytes(range(49, 65)) + bytes(8))
    seeds['participant_info_one_node'] = bytes([PARTICIPANT_INFO]) + c.bytes()
    seeds['participant_info_no_node'] = bytes([PARTICIPANT_INFO]) + Cdr().raw(gid).u32(0).bytes()
    c = Cdr().raw(gid).u32(0x7fffffff)
    seeds['participant_info_absurd_count'] = bytes([PARTICIPANT_INFO]) + c.bytes()

    # /parameter_events: one new parameter, one changed, one deleted.
    c = Cdr().i32(1700000000).u32(5).string('/twirldrive')
    c.u32(1).string('gain')
    parameter_value(c, kind=3, double=1.5)
    c.u32(1).string('label')
    parameter_value(c, kind=9, strings=('a', 'bc'))
    c.u32(1).string('old')
    parameter_value(c)
    seeds['parameter_event'] = bytes([PARAMETER_EVENT]) + c.bytes()

    c = Cdr().i32(1700000000).u32(7).u8(20).string('twirldrive').string('started')
    c.string('twirldrive.cpp').string('main').u32(42)
    seeds['log_info'] = bytes([LOG]) + c.bytes()
    seeds['clock'] = bytes([CLOCK]) + Cdr().i32(12).u32(500000000).bytes()
    return seeds


def framed_seeds():
    seeds = {}
    # Recorded from ROS 2 Humble: rclcpp server, `ros2 param` client (facts, section 14.2).
    recorded = [
        ('get_parameters_use_sim_time', GET_PARAMETERS, REQUEST,
         'e8f63ad24b7fc3e00100000000000000010000000d0000007573655f73696d5f74696d6500000000'),
        ('get_parameters_use_sim_time', GET_PARAMETERS, RESPONSE,
         'e8f63ad24b7fc3e00100000000000000010000000100000000000000000000000000000000000000010000'
         '00000000000000000000000000000000000000000000000000000000'),
        ('set_parameters_gain_2.5', SET_PARAMETERS, REQUEST,
         '46b9eb2071f3d2c7010000000000000001000000050000006761696e000300000000000000000000000000'
         '000000044001000000000000000000000000000000000000000000000000000000'),
        ('set_parameters_gain_2.5', SET_PARAMETERS, RESPONSE,
         '46b9eb2071f3d2c7010000000000000001000000010000000100000000000000'),
        ('describe_parameters_gain', DESCRIBE_PARAMETERS, REQUEST,
         'f9ca1e85536d9b3d010000000000000001000000050000006761696e00000000'),
        ('describe_parameters_gain', DESCRIBE_PARAMETERS, RESPONSE,
         'f9ca1e85536d9b3d010000000000000001000000050000006761696e000300000a0000007475726e206761'
         '696e0000000100000000000000010000000000000000000000000000000000000000002440000000000000'
         '000000000000'),
        ('get_parameters_missing', GET_PARAMETERS, REQUEST,
         'a1e6b7be8beb6055010000000000000001000000080000006d697373696e6700'),
        ('get_parameters_missing', GET_PARAMETERS, RESPONSE,
         'a1e6b7be8beb6055010000000000000000000000'),
        ('set_parameters_wrong_type', SET_PARAMETERS, REQUEST,
         '9c7d45ca094de497010000000000000001000000050000006761696e000400000000000000000000000000'
         '00000000000600000068656c6c6f0000000000000000000000000000000000000000000000'),
        ('set_parameters_wrong_type', SET_PARAMETERS, RESPONSE,
         '9c7d45ca094de497010000000000000001000000000000006300000057726f6e6720706172616d65746572'
         '20747970652c20706172616d65746572207b6761696e7d206973206f662074797065207b646f75626c657d'
         '2c2073657474696e6720697420746f207b737472696e677d206973206e6f7420616c6c6f7765642e0000'),
        ('get_parameter_types_two', GET_PARAMETER_TYPES, REQUEST,
         '64cb8d95abb994e2010000000000000002000000050000006761696e000000000d0000007573655f73696d'
         '5f74696d6500000000'),
        ('get_parameter_types_two', GET_PARAMETER_TYPES, RESPONSE,
         '64cb8d95abb994e201000000000000000200000003010000'),
        ('get_parameter_types_missing', GET_PARAMETER_TYPES, REQUEST,
         '9359caa47b96fb1d010000000000000002000000050000006761696e00000000080000006d697373696e67'
         '00'),
    ]
    for name, service, side, text in recorded:
        suffix = 'request' if side == REQUEST else 'response'
        seeds[f'{name}_{suffix}'] = bytes([service + side]) + bytes.fromhex('00010000' + text)

    header = bytes.fromhex('e8f63ad24b7fc3e0') + struct.pack('<q', 1)
    # ListParameters: an empty prefix list, then depth at 0x18 (facts, section 14.1).
    c = Cdr().raw(header).u32(0).u64(0)
    seeds['list_parameters_recursive_request'] = bytes([LIST_PARAMETERS + REQUEST]) + c.bytes()
    c = Cdr().raw(header).u32(2).string('qos').string('sub').u64(1)
    seeds['list_parameters_prefixes_request'] = bytes([LIST_PARAMETERS + REQUEST]) + c.bytes()
    c = Cdr().raw(header).u32(2).string('gain').string('use_sim_time').u32(0)
    seeds['list_parameters_response'] = bytes([LIST_PARAMETERS + RESPONSE]) + c.bytes()
    c = Cdr().raw(header).u32(1).string('gain')
    parameter_value(c, kind=3, double=2.5)
    seeds['set_parameters_atomically_request'] = (
        bytes([SET_PARAMETERS_ATOMICALLY + REQUEST]) + c.bytes())
    c = Cdr().raw(header).u8(1).string('')
    seeds['set_parameters_atomically_response'] = (
        bytes([SET_PARAMETERS_ATOMICALLY + RESPONSE]) + c.bytes())
    # Broken: shorter than the request header, and a names count no payload can hold.
    seeds['get_parameters_header_only_request'] = (
        bytes([GET_PARAMETERS + REQUEST]) + bytes.fromhex('00010000') + header[:12])
    c = Cdr().raw(header).u32(0xffffffff)
    seeds['get_parameters_absurd_count_request'] = bytes([GET_PARAMETERS + REQUEST]) + c.bytes()
    c = Cdr().raw(header).u32(1).u32(0x80000000)
    seeds['get_parameters_huge_name_request'] = bytes([GET_PARAMETERS + REQUEST]) + c.bytes()
    return seeds


def ros_args_seeds():
    # Argument lists of test_arguments.cpp, one argument a line.
    lists = [
        ['--ros-args', '-r', 'cmd_vel:=/turn'],
        ['--ros-args', '--remap', '/imu:=~/raw/imu'],
        ['--ros-args', '-r', '__ns:=/robot/arm/'],
        ['--ros-args', '-r', '__name:=other', '-r', 'twirldrive:__node:=spin'],
        ['--ros-args', '-r', 'rostopic://~/a/b:=/c', '-r', 'n:rosservice://s:=t'],
        ['--ros-args', '-p', 'speed:=1.5', '--param', 'twirldrive:a.b:=[1, 2]'],
        ['--ros-args', '-p', '/ns/x:=hello world', '-p', "q:='42'"],
        ['--ros-args', '--log-level', 'DeBuG', '--log-level', 'a.b-c:=DEBUG'],
        ['--ros-args', '--log-config-file', 'a.cfg', '-e', '/one', '--enclave', '/two'],
        ['--ros-args', '--disable-stdout-logs', '--disable-rosout-logs',
         '--enable-external-lib-logs'],
        ['--ros-args', '--foo', 'bar', '--', 'plain'],
        ['a', '--ros-args', '--', 'b', '--ros-args', '--', '--'],
        ['a:=b', '/usr/bin/x', 'a:=b:=c', '--'],
        ['--ros-args', '-r', 'foo:=bar:=baz'],
        ['--ros-args', '-r', '{node}:=x', '-r', 'foo:=\\1', '-r', '/**/x:=y'],
        ['--ros-args', '-p', 'a.**:=1', '-p', 'foo:=[1, a]', '-p', 'foo:={a: 1}'],
        ['--ros-args', '--log-level', 'x:=info.y'],
        ['--ros-args', '--params-file'],
    ]
    seeds = {f'list_{i:02d}': '\n'.join(args).encode() for i, args in enumerate(lists)}
    # NUL-separated, so that the params file after --params-file keeps its newlines.
    seeds['params_file_inline'] = b'\0'.join([
        b'--ros-args', b'-p', b'first:=1', b'--params-file',
        b'twirldrive:\n  ros__parameters:\n    speed: 1.5\n    gains: [1, 0x2, 3]\n',
        b'-p', b'last:=2'])
    return seeds


def names_seeds():
    # Node name, namespace, topic, then the node's arguments, one a line.
    lists = [
        ['twirldrive', '', 'cmd_vel'],
        ['twirldrive', '/robot', '~/out', '--ros-args', '-r', '__ns:=/other'],
        ['gyrowatch', 'robot/arm', '/imu', '--ros-args', '-r', '/imu:=/sensors/imu'],
        ['node', '/ns', '{node}/state', '--ros-args', '-r', 'node:__node:=renamed'],
        ['node', '/', 'rostopic_x', '--ros-args', '-r', 'rosservice://rostopic_x:=svc'],
        ['node', '/a/b', '{ns}/{namespace}/x', '--ros-args', '-r', '~/x:=/y'],
        ['_private_1', '/' + 'n' * 240, 't' * 10],
        ['1st', '/a b', 'bad topic'],
        ['node', '/ns', 'x/{unknown}'],
    ]
    return {f'names_{i:02d}': '\n'.join(args).encode() for i, args in enumerate(lists)}


def params_file_seeds():
    # The files of test_arguments.cpp, well-formed and malformed.
    files = [
        'twirldrive:\n  ros__parameters:\n    speed: 1.5\n    name: "42"\n    note: it\'s\n'
        '    enabled: yes\n    gains: [1, 0x2, 3]\n    labels: [a, \'b c\']\n    nested:\n'
        '      depth: 3\n/robot/gyrowatch:\n  ros__parameters:\n    rate: 10\n/**:\n'
        '  ros__parameters:\n    use_sim_time: false\nrobot:\n  gyro:\n'
        '    ros__parameters: {}\n  arm:\n    ros__parameters:\n      x: .inf\n',
        'node:\n  ros__parameters:\n    a: \'open\n',
        'ros__parameters:\n  a: 1\n',
        'node:\n  a: 1\n',
        'node:\n  - 1\n',
        'node:\n  ros__parameters:\n    a: [1, x]\n',
        'node:\n  ros__parameters:\n    a: &v 1\n    b: *v\n',
        'node:\n  ros__parameters:\n    a:\n',
        'node:\n  ros__parameters:\n    a: [[1]]\n',
        'node:\n  ros__parameters:\n    \'\': 1\n',
        'node:\n  ros__parameters:\n    a: ' + 'x' * 257 + '\n',
        '/ns/*:\n  ros__parameters:\n    b: [true, false]\n    d: [1.5, -.Inf, .nan]\n'
        '    s: []\n    i: -0x10\n',
        '{"/**": {ros__parameters: {a: 1, b: "two", c: [3.0]}}}\n',
        '---\nnode:\n  ros__parameters:\n    a: 1\n...\n---\nother:\n  ros__parameters:\n'
        '    b: 2\n',
    ]
    return {f'params_{i:02d}.yaml': text.encode() for i, text in enumerate(files)}


def write(target, seeds):
    directory = os.path.join(HERE, 'corpus', target)
    os.makedirs(directory, exist_ok=True)
    for name in os.listdir(directory):
        os.remove(os.path.join(directory, name))
    for name, data in seeds.items():
        with open(os.path.join(directory, name), 'wb') as f:
            f.write(data)
    digest = hashlib.sha1(b''.join(seeds[k] for k in sorted(seeds))).hexdigest()[:12]
    print(f'{target}: {len(seeds)} seeds ({digest})')


def main():
    write('cdr', cdr_seeds())
    write('framed', framed_seeds())
    write('ros_args', ros_args_seeds())
    write('names', names_seeds())
    write('params_file', params_file_seeds())
    return 0


if __name__ == '__main__':
    sys.exit(main())
