#!/usr/bin/env bash
# Runs twirldrive and gyrowatch side by side for a while, held to this machine (loopback) on a
# domain of their own, then stops both with SIGINT as an operator would.
set -euo pipefail
build_dir="${1:-build}"
seconds="${DEMO_SECONDS:-6}"
export ROS_LOCALHOST_ONLY=1
export ROS_DOMAIN_ID="${ROS_DOMAIN_ID:-42}"
unset CYCLONEDDS_URI

"$build_dir/twirldrive" &
twirl=$!
"$build_dir/gyrowatch" &
gyro=$!
trap 'kill -INT $twirl $gyro 2>/dev/null || true; wait $twirl $gyro 2>/dev/null || true' EXIT
sleep "$seconds"
