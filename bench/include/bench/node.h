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

// What the reference programs share: the domain set up as rmw_cyclonedds sets it up, and the DDS
// entities a default ROS 2 Humble node has besides its own topic, so that a reference and our
// program differ only in the code between the DDS C API and the user's callback.

#ifndef BENCH__NODE_H_
#define BENCH__NODE_H_

#include <dds/dds.h>
#include <stdbool.h>
#include <stdint.h>

#define BENCH_NODE_MAX_ENDPOINTS 32

typedef struct bench_node
{
  dds_entity_t participant;
  dds_entity_t builtin_readers[3];
  dds_entity_t discovery_writer;
  dds_entity_t discovery_reader;
  dds_entity_t rosout_writer;  // 0 with --disable-rosout-logs
  dds_entity_t parameter_events_writer;
  dds_entity_t parameter_events_reader;
  dds_entity_t service_readers[6];
  dds_entity_t service_writers[6];
  const char * name;
  uint32_t service_count;
  uint32_t reader_count;
  uint32_t writer_count;
  dds_guid_t readers[BENCH_NODE_MAX_ENDPOINTS];
  dds_guid_t writers[BENCH_NODE_MAX_ENDPOINTS];
} bench_node;

// Prints "<program>: <what>: <reason>" to stderr and exits with status 1.
void bench_fail(const char * what, dds_return_t ret) __attribute__((noreturn));

// Exits with status 2 and a usage line unless the arguments are empty or, when `ros_args` is
// true, `--ros-args --disable-rosout-logs`; returns whether /rosout is wanted.
bool bench_parse_arguments(int argc, char ** argv, bool ros_args, const char * usage);

// A participant on $ROS_DOMAIN_ID, restricted to loopback when ROS_LOCALHOST_ONLY=1, with the
// given USER_DATA (NULL: none).
dds_entity_t bench_participant(const char * user_data);

// Reliable, volatile or transient local, keep-last `depth` (0: keep-all), XCDR1 only.
dds_qos_t * bench_qos(int32_t depth, bool transient_local);

// The node's participant and every entity of a default node except its own topic.
void bench_node_create(bench_node * node, const char * name, bool rosout);

// Announces an endpoint of the node on ros_discovery_info, as rmw does for each one it makes.
void bench_node_add_endpoint(bench_node * node, dds_entity_t endpoint, bool is_writer);

// Attaches the node's request and /parameter_events readers to `waitset` with `arg`.
void bench_node_attach(const bench_node * node, dds_entity_t waitset, dds_attach_t arg);

// Takes whatever those readers hold: the references serve no parameters.
void bench_node_drain(const bench_node * node);

int64_t bench_realtime_ns(void);
int64_t bench_monotonic_ns(void);

// Blocks SIGINT and SIGTERM in the calling thread and in every thread it starts afterwards.
void bench_block_stop_signals(void);

// Returns once SIGINT or SIGTERM comes. Call after bench_block_stop_signals().
void bench_wait_for_stop_signal(void);

// Starts a thread that waits for SIGINT or SIGTERM and then triggers `guard`, so that a thread
// blocked in a wait set wakes up and stops. Call after bench_block_stop_signals().
void bench_trigger_on_stop_signal(dds_entity_t guard);

#endif  // BENCH__NODE_H_
