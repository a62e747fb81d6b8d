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


# `make deb`: the installed packages as one Debian package (CPack), installed under
# /opt/rclcpp_lite as `make install` installs them. It depends on Debian's packages by name:
# the shared libraries it links (found by dpkg-shlibdeps), and what a user's package needs to
# build against it (ament, Debian's rosidl generators and runtimes, rcutils' headers).

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rclcpp-lite)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_VENDOR "base_exercise authors")
set(CPACK_PACKAGE_CONTACT "base_exercise maintainers <maintainers@users.noreply.c-seed-02ed9c2e.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "ROS 2 Humble's rclcpp API and message packages over Cyclone DDS, for Debian")
set(CPACK_PACKAGE_DESCRIPTION
  "rclcpp, rosidl_default_generators, rosidl_default_runtime and ROS 2's common message packages
under their ROS 2 names, so that ROS 2 C++ packages build with colcon and run on plain Debian,
speaking what ROS 2 Humble with rmw_cyclonedds_cpp speaks on the wire.
Source /opt/rclcpp_lite/setup.sh (or setup.bash) before building.")
set(CPACK_PACKAGING_INSTALL_PREFIX /opt/rclcpp_lite)
# The setup files are written for the prefix installed to: the package's, not its staging
# directory's.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /opt/rclcpp_lite)
set(CPACK_COMPONENTS_ALL rclcpp_lite)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What is installed is the release build's code, without its debugging information.
set(CPACK_STRIP_FILES ON)
# dpkg-shlibdeps finds the package's own libraries where the staging directory holds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "\${CPACK_TEMPORARY_DIRECTORY}/opt/rclcpp_lite/lib")
set(_build_depends ament-cmake rosidl-cmake rosidl-generator-c-cpp python3-rosidl librcutils-dev
  librosidl-runtime-c-cpp-dev librosidl-typesupport-interface-dev
  librosidl-typesupport-introspection-c-cpp-dev)
string(REPLACE ";" ", " CPACK_DEBIAN_PACKAGE_DEPENDS "${_build_depends}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "colcon, python3-colcon-cmake, python3-colcon-ros")
set(CPACK_OUTPUT_CONFIG_FILE "${CMAKE_BINARY_DIR}/CPackConfig-rclcpp_lite.cmake")
include(CPack)
