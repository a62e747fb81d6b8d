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


# cmake -P: what `make install DESTDIR=...` and `make deb` make of the build tree BUILD_DIR,
# checked in WORK (emptied first): the files of every package at ROS 2's places, under the
# prefix alone; setup files that name the prefix installed to, not the staging directory; and
# the Debian package's contents and metadata (read with dpkg-deb; it is never installed).

foreach(_variable CMAKE_COMMAND CPACK_COMMAND BUILD_DIR WORK PACKAGES)
  if(NOT DEFINED ${_variable})
    message(FATAL_ERROR "check_install.cmake needs -D${_variable}=...")
  endif()
endforeach()

set(_failures "")
macro(fail)
  string(APPEND _failures "  ${ARGN}\n")
endmacro()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE _result OUTPUT_VARIABLE _output
    ERROR_VARIABLE _output TIMEOUT 600)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "failed (${_result}): ${ARGN}\n${_output}")
  endif()
  set(run_output "${_output}" PARENT_SCOPE)
endfunction()

# Every file the checks below expect of a prefix, relative to it.
set(_expected
  setup.sh setup.bash local_setup.sh local_setup.bash
  lib/librclcpp.so lib/librclcpp.so.0
  include/rclcpp/rclcpp/rclcpp.hpp include/rclcpp/rclcpp/executors/single_threaded_executor.hpp
  share/rclcpp/cmake/rclcppConfig.cmake share/rclcpp/package.xml
  share/rosidl_default_generators/cmake/rosidl_default_generatorsConfig.cmake
  share/rosidl_default_generators/cmake/rosidl_typesupport_cpp_generate_interfaces.cmake
  share/rosidl_default_runtime/cmake/rosidl_default_runtimeConfig.cmake)
foreach(_package ${PACKAGES})
  list(APPEND _expected "share/ament_index/resource_index/packages/${_package}")
endforeach()
list(APPEND _expected
  include/std_msgs/std_msgs/msg/header.hpp
  include/std_msgs/std_msgs/msg/detail/header__type_support.hpp
  lib/libstd_msgs__rosidl_typesupport_cpp.so
  share/std_msgs/msg/Header.msg share/std_msgs/msg/Header.idl
  share/std_msgs/cmake/std_msgsConfig.cmake)

# --- make install, to a prefix under DESTDIR --------------------------------------------------
file(REMOVE_RECURSE "${WORK}")
set(_prefix "/opt/rclcpp_lite_check")
set(ENV{DESTDIR} "${WORK}/destdir")
run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --component rclcpp_lite --prefix "${_prefix}")
unset(ENV{DESTDIR})
file(GLOB _top RELATIVE "${WORK}/destdir" "${WORK}/destdir/*")
if(NOT (_top STREQUAL "opt"))
  fail("DESTDIR holds more than the prefix: ${_top}")
endif()
foreach(_file ${_expected})
  if(NOT (EXISTS "${WORK}/destdir${_prefix}/${_file}"))
    fail("make install left out ${_file}")
  endif()
endforeach()
file(GLOB_RECURSE _strays RELATIVE "${WORK}/destdir${_prefix}"
  "${WORK}/destdir${_prefix}/*base_exercise*" "${WORK}/destdir${_prefix}/*rclcpp_lite_test*")
if(_strays)
  fail("make install installed the tests' or the programs' files: ${_strays}")
endif()
file(READ "${WORK}/destdir${_prefix}/local_setup.sh" _setup)
if(NOT (_setup MATCHES "_rclcpp_lite_prefix='${_prefix}'"))
  fail("local_setup.sh does not name the prefix ${_prefix}")
endif()
if(_setup MATCHES "destdir")
  fail("local_setup.sh names the staging directory")
endif()

# --- make deb ---------------------------------------------------------------------------------
run("${CPACK_COMMAND}" --config "${BUILD_DIR}/CPackConfig-rclcpp_lite.cmake"
  -B "${WORK}/deb")
file(GLOB _debs "${WORK}/deb/*.deb")
list(LENGTH _debs _count)
if(NOT _count EQUAL 1)
  message(FATAL_ERROR "make deb made ${_count} packages: ${_debs}")
endif()
run(dpkg-deb --field "${_debs}" Package Version Architecture Depends)
set(_control "${run_output}")
if(NOT (_control MATCHES "Package: rclcpp-lite\n"))
  fail("package name:\n${_control}")
endif()
if(NOT (_control MATCHES "Version: 0.1.0\n"))
  fail("version:\n${_control}")
endif()
# Debian's packages by name: the libraries it links, and what a user's package builds with.
foreach(_depend libddsc0debian librcutils1d libyaml-0-2 ament-cmake rosidl-generator-c-cpp
    librosidl-typesupport-introspection-c-cpp-dev)
  if(NOT (_control MATCHES "Depends:.*[ ,]${_depend}[ ,(\n]"))
    fail("no dependency on ${_depend}")
  endif()
endforeach()
run(dpkg-deb --contents "${_debs}")
set(_contents "${run_output}")
foreach(_file ${_expected})
  if(NOT (_contents MATCHES " ./opt/rclcpp_lite/${_file}(\n| ->)"))
    fail("the package lacks ${_file}")
  endif()
endforeach()
string(REGEX MATCHALL " \\./[^\n]*" _paths "${_contents}")
foreach(_path ${_paths})
  if(NOT (_path MATCHES "^ \\./(opt/(rclcpp_lite/.*)?)?$"))
    fail("outside the prefix: ${_path}")
  endif()
endforeach()
run(dpkg-deb -x "${_debs}" "${WORK}/unpacked")
file(READ "${WORK}/unpacked/opt/rclcpp_lite/local_setup.sh" _setup)
if(NOT (_setup MATCHES "_rclcpp_lite_prefix='/opt/rclcpp_lite'"))
  fail("the package's local_setup.sh does not name /opt/rclcpp_lite")
endif()
run(readelf -d "${WORK}/unpacked/opt/rclcpp_lite/lib/librclcpp.so.0")
if(NOT (run_output MATCHES "SONAME\\)[^\n]*\\[librclcpp\\.so\\.0\\]"))
  fail("librclcpp.so.0 has no SONAME of librclcpp.so.0")
endif()

if(_failures)
  message(FATAL_ERROR "the installed library is not as it should be:\n${_failures}")
endif()
message(STATUS "make install and make deb: as expected")
