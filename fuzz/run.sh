#!/usr/bin/env bash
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

# run.sh <build tree> <seconds> <target>...: runs each fuzz target of the tree for <seconds>, one
# after the other on one core, and fails when any of them found something. New inputs go to the
# tree's corpus/<target>/ (the checked-in seeds of fuzz/corpus/ are only read), findings to its
# artifacts/<target>/, each run's output to its logs/<target>.log.
set -uo pipefail

tree=$1
seconds=$2
shift 2
here="$(cd "$(dirname "$0")" && pwd)"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# What each target reads at most, and the dictionary of its grammar where it has one.
options_of() {
  case "$1" in
    cdr) echo "-max_len=4096 -use_value_profile=1" ;;
    framed) echo "-max_len=4096" ;;
    ros_args) echo "-max_len=2048 -dict=$here/ros_args.dict" ;;
    names) echo "-max_len=1024 -dict=$here/names.dict" ;;
    params_file) echo "-max_len=4096 -dict=$here/params_file.dict" ;;
    *) return 1 ;;
  esac
}

failed=()
for target in "$@"; do
  binary="$tree/fuzz/fuzz_$target"
  if [ ! -x "$binary" ] || ! options=$(options_of "$target"); then
    echo "=== fuzz_$target: no such target in $tree" >&2
    failed+=("$target")
    continue
  fi
  mkdir -p "$tree/corpus/$target" "$tree/artifacts/$target" "$tree/logs"
  log="$tree/logs/$target.log"
  # One process, a time limit per input (a hang is a finding too), and no single allocation
  # nor resident size that a few kilobytes of input could justify.
  # shellcheck disable=SC2086
  "$binary" $options -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -malloc_limit_mb=256 -print_final_stats=1 -artifact_prefix="$tree/artifacts/$target/" \
    "$tree/corpus/$target" "$here/corpus/$target" > "$log" 2>&1
  status=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
  corpus=$(find "$tree/corpus/$target" -type f | wc -l)
  if [ "$status" -eq 0 ]; then
    echo "=== fuzz_$target: ${executions:-?} inputs in ${seconds} s (${speed:-?}/s), ${coverage:-cov: ?}," \
      "$corpus new in its corpus, nothing found"
  else
    echo "=== fuzz_$target: FOUND something (exit $status); the input is in $tree/artifacts/$target/" >&2
    grep -E '^(==[0-9]+==|==fuzz==|SUMMARY|    #[0-9]+ |artifact_prefix|Test unit written|.*runtime error)' \
      "$log" | head -60 >&2
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "=== fuzzing found something in: ${failed[*]} (logs in $tree/logs/)" >&2
  exit 1
fi
