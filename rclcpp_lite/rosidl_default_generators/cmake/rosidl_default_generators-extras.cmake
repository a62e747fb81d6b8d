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


# What find_package(rosidl_default_generators) does: the generators a ROS 2 package's
# rosidl_generate_interfaces() runs. Each of Debian's registers itself as it is found, in the
# order they must run; the rosidl_typesupport_cpp handles come last, built on the introspection
# type support, the one the bundled client library serializes with.

find_package(ament_cmake_core QUIET REQUIRED)
find_package(rosidl_cmake QUIET REQUIRED)
find_package(rosidl_generator_c QUIET REQUIRED)
find_package(rosidl_generator_cpp QUIET REQUIRED)
find_package(rosidl_typesupport_introspection_c QUIET REQUIRED)
find_package(rosidl_typesupport_introspection_cpp QUIET REQUIRED)

ament_register_extension(
  "rosidl_generate_idl_interfaces"
  "rosidl_default_generators"
  "rosidl_typesupport_cpp_generate_interfaces.cmake")
