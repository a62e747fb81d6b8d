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

# Runs twirldrive and gyrowatch against simbase for a while, held to this machine (loopback) on
# a domain of their own, shows what they record side by side, stops all three with SIGINT as an
# operator would, and plots the run.
#
#   tools/demo.sh [BUILD_DIR]          BUILD_DIR holds the programs (default: build)
#
#   DURATION=20        seconds to run; Ctrl-C ends the run sooner, in the same way
#   SECURE=1           the three programs secured, with a fresh keystore of the run
#   ROS_DOMAIN_ID=42   the domain, 1 to 100
#   DEMO_RUN_DIR=...   where the run's logs and plot go (default: BUILD_DIR/demo/<date-time>)
set -uo pipefail
# Decimal points, in $EPOCHREALTIME and in printf, whatever the caller's locale.
export LC_ALL=C

readonly python=/usr/bin/python3  # Debian's: the python3 first on PATH may lack matplotlib
repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly repo_dir
readonly build_dir="${1:-build}"
readonly duration="${DURATION:-20}"
# Long enough for the programs to finish their shutdown on a loaded machine.
readonly stop_grace_s=10

fail() {
  echo "demo.sh: $*" >&2
  exit 1
}

if [ $# -gt 1 ]; then
  echo "usage: tools/demo.sh [BUILD_DIR]" \
    "(DURATION, ROS_DOMAIN_ID and DEMO_RUN_DIR from the environment)" >&2
  exit 2
fi
# Digits only, at most 9 of them (no overflow), within [low, high].
whole_number_in() {
  [[ "$1" =~ ^[0-9]{1,9}$ ]] && [ "$((10#$1))" -ge "$2" ] && [ "$((10#$1))" -le "$3" ]
}

if ! whole_number_in "$duration" 1 86400; then
  echo "demo.sh: DURATION must be a whole number of seconds from 1 to 86400, not '$duration'" >&2
  exit 2
fi
domain="${ROS_DOMAIN_ID:-42}"
if ! whole_number_in "$domain" 1 100; then
  echo "demo.sh: ROS_DOMAIN_ID must be a private domain from 1 to 100, not '$domain'" >&2
  exit 2
fi
# Under make, Ctrl-C would reach make as well, which then reports the demo as interrupted
# whatever the demo does. On a terminal the run goes into a process group of its own in the
# foreground, so that Ctrl-C reaches only the demo and its programs.
if [ -t 0 ] && [ -z "${DEMO_IN_FOREGROUND:-}" ]; then
  set -m
  DEMO_IN_FOREGROUND=1 "$BASH" "${BASH_SOURCE[0]}" "$@"
  exit $?
fi

programs=(simbase twirldrive gyrowatch)
for program in "${programs[@]}"; do
  [ -x "$build_dir/$program" ] || fail "$build_dir/$program not found: run 'make build' first"
done
[ -x "$python" ] || fail "$python not found: the plot needs Debian's python3 (make deps)"

run_dir="${DEMO_RUN_DIR:-$build_dir/demo/$(date +%Y%m%d-%H%M%S)}"
# Two runs started in the same second keep their logs apart.
if [ -z "${DEMO_RUN_DIR:-}" ] && [ -e "$run_dir" ]; then
  run_dir="$run_dir-$$"
fi
mkdir -p "$run_dir" || fail "cannot create the run directory $run_dir"
run_dir="$(cd "$run_dir" && pwd)"

export ROS_LOCALHOST_ONLY=1
export ROS_DOMAIN_ID=$((10#$domain))
unset CYCLONEDDS_URI
export ROS_LOG_DIR="$run_dir/ros_log"
# SECURE=1: a fresh keystore in the run directory, one enclave per program, and Enforce, so that
# nothing without these credentials joins the run.
if [ "${SECURE:-0}" = "1" ]; then
  keystore="$run_dir/keystore"
  "$repo_dir/tools/keystore/ros_keystore" create-keystore "$keystore" --domain "$ROS_DOMAIN_ID" \
    >/dev/null || fail "cannot make the keystore in $keystore"
  for program in "${programs[@]}"; do
    "$repo_dir/tools/keystore/ros_keystore" create-enclave "$keystore" "/$program" \
      --domain "$ROS_DOMAIN_ID" >/dev/null || fail "cannot make the enclave /$program"
  done
  export ROS_SECURITY_ENABLE=true ROS_SECURITY_STRATEGY=Enforce ROS_SECURITY_KEYSTORE="$keystore"
  unset ROS_SECURITY_ENCLAVE_OVERRIDE
  echo "Secured (Enforce): keystore $keystore, one enclave per program"
else
  unset ROS_SECURITY_ENABLE ROS_SECURITY_STRATEGY ROS_SECURITY_KEYSTORE ROS_SECURITY_ENCLAVE_OVERRIDE
fi
# The plot reads the records' times: keep rcutils' default line whatever the caller set.
export RCUTILS_CONSOLE_OUTPUT_FORMAT='[{severity}] [{time}] [{name}]: {message}'
export RCUTILS_COLORIZED_OUTPUT=0

declare -A pid=()
declare -A status=()
stop_requested=""

# Polls rather than blocking in wait, which a second Ctrl-C would cut short.
wait_for() {
  local process=$1 limit_s=$2 waited=0
  while kill -0 "$process" 2>/dev/null && [ "$waited" -lt $((limit_s * 10)) ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  ! kill -0 "$process" 2>/dev/null
}

# SIGINT first, as Ctrl-C would; SIGTERM and SIGKILL only for a program that hangs.
stop_program() {
  local program=$1 process=${pid[$1]} how="SIGINT"
  kill -INT "$process" 2>/dev/null
  if ! wait_for "$process" "$stop_grace_s"; then
    how="SIGTERM, after SIGINT was ignored for ${stop_grace_s} s"
    kill -TERM "$process" 2>/dev/null
    if ! wait_for "$process" 5; then
      how="SIGKILL, after SIGINT and SIGTERM were ignored"
      kill -KILL "$process" 2>/dev/null
    fi
  fi
  wait "$process" 2>/dev/null
  status[$program]=$?
  unset "pid[$program]"
  echo "Stopped $program (pid $process) with $how: exit status ${status[$program]}"
}

stop_all() {
  local program
  # twirldrive first, so that gyrowatch still hears the base answer its last command.
  for program in twirldrive gyrowatch simbase; do
    if [ -n "${pid[$program]:-}" ]; then
      stop_program "$program"
    fi
  done
}

trap 'stop_requested="Ctrl-C"' INT
trap 'stop_requested="SIGTERM"' TERM
# Whatever ends the script, nothing it started outlives it.
trap 'stop_all >/dev/null 2>&1' EXIT

start_program() {
  local program=$1
  shift
  # Made here, not in the child, so that the screen can open it at once.
  : >"$run_dir/$program.log" || fail "cannot write $run_dir/$program.log"
  local enclave=()
  if [ "${SECURE:-0}" = "1" ]; then
    enclave=(--ros-args --enclave "/$program")
  fi
  "$build_dir/$program" "$@" "${enclave[@]}" </dev/null >"$run_dir/$program.log" 2>&1 &
  pid[$program]=$!
}

# The base first, so that it hears the first command; simbase's default time-out (0.5 s) is
# shorter than twirldrive's period (1 s) and would stop the base between commands.
start_program simbase --ros-args -p cmd_timeout_s:=1.5
start_program gyrowatch
start_program twirldrive
echo "Run directory: $run_dir"
echo "simbase (pid ${pid[simbase]}), twirldrive (pid ${pid[twirldrive]}) and gyrowatch" \
  "(pid ${pid[gyrowatch]}) run for ${duration} s on loopback, domain ${ROS_DOMAIN_ID};" \
  "Ctrl-C stops them sooner."
echo "On screen, one gyrowatch record in 10 (it logs 50 a second); every record is in the logs."
echo
printf '%9s   %-24s %s\n' "time" "commanded (twirldrive)" "measured (gyrowatch)"

start_time="$EPOCHREALTIME"
start_s=${start_time%.*}
start_ms=$((10#${start_time#*.} / 1000))
deadline=$((start_s * 1000 + start_ms + 10#$duration * 1000))

declare -A fd=()
declare -A pending=()
for program in "${programs[@]}"; do
  exec {program_fd}<"$run_dir/$program.log" || fail "cannot read $run_dir/$program.log"
  fd[$program]=$program_fd
  pending[$program]=""
done
measured_seen=0
record_pattern='\[([0-9]+)\.([0-9]{3})[0-9]*\] \[[^]]*\]: '
record_pattern+='(Published cmd_vel angular z|IMU angular velocity z) = ([-+0-9.a-z]+) rad/s'

# No command substitutions below: at 50 records a second a fork per record would fall behind.
since_start() {
  local ms=$((($1 - start_s) * 1000 + 10#$2 - start_ms)) sign=""
  if [ "$ms" -lt 0 ]; then
    sign="-"
    ms=$((-ms))
  fi
  printf -v when '%s%d.%03d s' "$sign" $((ms / 1000)) $((ms % 1000))
}

show_line() {
  local program=$1 line=$2 when value
  if [[ "$line" =~ $record_pattern ]]; then
    since_start "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
    if ! printf -v value '%+.3f rad/s' "${BASH_REMATCH[4]}" 2>/dev/null; then
      value="${BASH_REMATCH[4]} rad/s"
    fi
    if [ "${BASH_REMATCH[3]}" = "Published cmd_vel angular z" ]; then
      printf '%9s   %s\n' "$when" "$value"
    else
      if [ $((measured_seen % 10)) -eq 0 ]; then
        printf '%9s   %-24s %s\n' "$when" "" "$value"
      fi
      measured_seen=$((measured_seen + 1))
    fi
  elif [ -n "$line" ] && [[ "$line" != *"is not multicast-capable: disabling multicast"* ]] &&
    [[ "$line" != *"[rclcpp]: signal_handler(signum="* ]]; then
    # What loopback always brings and the stop reports anyway stay in the logs; the rest may
    # matter.
    echo "  $program: $line"
  fi
}

# A line still being written stays pending until its end arrives. At most a few hundred lines
# a turn, so that a flood of records cannot keep the loop from its clock and from Ctrl-C.
show_new_lines() {
  local program line count
  for program in twirldrive gyrowatch simbase; do
    count=0
    while [ "$count" -lt 500 ] && IFS= read -r -u "${fd[$program]}" line; do
      show_line "$program" "${pending[$program]}$line"
      pending[$program]=""
      count=$((count + 1))
    done
    if [ "$count" -lt 500 ]; then
      pending[$program]+="$line"
    fi
  done
}

ended_early=""
while [ -z "$stop_requested" ]; do
  show_new_lines
  now="$EPOCHREALTIME"
  if [ $((${now%.*} * 1000 + 10#${now#*.} / 1000)) -ge "$deadline" ]; then
    break
  fi
  # Ctrl-C reaches the programs too, and they may be gone before the trap has run.
  [ -n "$stop_requested" ] && break
  for program in "${programs[@]}"; do
    if ! kill -0 "${pid[$program]}" 2>/dev/null; then
      ended_early="$program"
    fi
  done
  [ -n "$ended_early" ] && break
  sleep 0.2
done
if [ -n "$stop_requested" ]; then
  ended_early=""
fi

if [ -n "$ended_early" ]; then
  wait "${pid[$ended_early]}" 2>/dev/null
  early_status=$?
  unset "pid[$ended_early]"
  show_new_lines
  echo
  stop_all
  fail "$ended_early stopped by itself with exit status $early_status;" \
    "see $run_dir/$ended_early.log"
fi
show_new_lines
echo
echo "${stop_requested:-Time is up}: stopping the three programs with SIGINT."
stop_all
trap - EXIT

clean=yes
for program in "${programs[@]}"; do
  [ "${status[$program]}" -eq 0 ] || clean=""
done
[ -n "$clean" ] || echo "demo.sh: a program did not stop cleanly (see above)" >&2

plot="$run_dir/turn_rate.png"
# In the background, where Ctrl-C does not reach it: the plot is made whatever happens now.
"$python" "$repo_dir/tools/plot_turn_rate.py" "$run_dir/twirldrive.log" "$run_dir/gyrowatch.log" \
  -o "$plot" &
plotter=$!
wait_for "$plotter" 300
wait "$plotter"
plot_status=$?
if [ "$plot_status" -ne 0 ]; then
  fail "no plot: plot_turn_rate failed (exit status $plot_status); the logs are in $run_dir"
fi
echo "Logs: $run_dir/{twirldrive,gyrowatch,simbase}.log, ROS log files in $ROS_LOG_DIR"
echo "Plot: $plot"
[ -n "$clean" ]
