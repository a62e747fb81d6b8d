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

// Tells whether anybody else is on $ROS_DOMAIN_ID, so that the benchmark never measures its
// programs with somebody else's samples mixed in: a participant announces itself to the others
// as soon as it exists, and they answer at once on loopback. Prints the number of other
// participants seen within half a second; exits 0 when there are none, 3 otherwise.

#define _GNU_SOURCE
#include <stdio.h>
#include <string.h>

#include "bench/node.h"

#define MAX_PARTICIPANTS 64

int main(int argc, char ** argv)
{
  bench_parse_arguments(argc, argv, false, "domain_check");
  const dds_entity_t participant = bench_participant(NULL);
  const dds_entity_t reader =
    dds_create_reader(participant, DDS_BUILTIN_TOPIC_DCPSPARTICIPANT, NULL, NULL);
  if (reader < 0) {
    bench_fail("failed to read the built-in participant topic", reader);
  }
  dds_guid_t own;
  if (dds_get_guid(participant, &own) < 0) {
    bench_fail("failed to read the participant's GUID", DDS_RETCODE_ERROR);
  }
  dds_sleepfor(DDS_MSECS(500));
  void * samples[MAX_PARTICIPANTS] = {NULL};
  dds_sample_info_t infos[MAX_PARTICIPANTS];
  const dds_return_t count =
    dds_read(reader, samples, infos, MAX_PARTICIPANTS, MAX_PARTICIPANTS);
  if (count < 0) {
    bench_fail("failed to read the participants", count);
  }
  int others = 0;
  for (dds_return_t i = 0; i < count; ++i) {
    const dds_builtintopic_participant_t * seen = samples[i];
    if (infos[i].valid_data && infos[i].instance_state == DDS_IST_ALIVE &&
      memcmp(seen->key.v, own.v, sizeof(own.v)) != 0)
    {
      ++others;
    }
  }
  dds_return_loan(reader, samples, count);
  printf("%d\n", others);
  dds_delete(DDS_CYCLONEDDS_HANDLE);
  return others == 0 ? 0 : 3;
}
