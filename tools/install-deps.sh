#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and only those that are missing.
# With a ROS 2 installation sourced, the package builds against it and nothing is installed.
set -euo pipefail

if [ -n "${AMENT_PREFIX_PATH:-}" ] && [ -n "${ROS_DISTRO:-}" ]; then
  echo "ROS 2 ${ROS_DISTRO} is sourced: building against it, installing nothing."
  exit 0
fi

packages=(
  build-essential cmake
  cyclonedds-dev cyclonedds-tools
  librcutils-dev libyaml-dev
  rosidl-cmake rosidl-generator-c-cpp librosidl-typesupport-introspection-c-cpp-dev python3-rosidl
  libgtest-dev ament-cmake-googletest
  ament-cmake colcon python3-colcon-cmake python3-colcon-ros python3-colcon-test-result
  ament-lint uncrustify cppcheck libxml2-utils
  python3-matplotlib python3-numpy python3-pytest
  clang libclang-rt-14-dev  # make fuzz: libFuzzer and the sanitizers' runtimes
  openssl tshark
  iproute2 util-linux nftables vde2  # hosts in network namespaces: links, partitions, delays
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
