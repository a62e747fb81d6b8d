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


# cmake -P: builds the user's workspace of test/user_workspace/ and the users' packages of
# examples/ (EXAMPLES) as their user would, for
# test_e2e_user_workspace. On the bundled build (BUNDLED true) the library is first installed
# from TOP_BUILD_DIR into a fresh prefix, whose setup.sh the build then sources; against a ROS 2
# installation the environment the tests run in is the user's. SANITIZER_FLAGS, when the tree is
# built with sanitizers, go to the workspace's compiler and linker too. Everything goes to
# WORKSPACE.

foreach(_variable CMAKE_COMMAND TOP_BUILD_DIR BUNDLED WORKSPACE SOURCES EXAMPLES PYTHON)
  if(NOT DEFINED ${_variable})
    message(FATAL_ERROR "user_workspace_build.cmake needs -D${_variable}=...")
  endif()
endforeach()

# Configuring, generating and compiling two packages on a small machine.
set(_timeout 900)

file(REMOVE_RECURSE "${WORKSPACE}")
file(MAKE_DIRECTORY "${WORKSPACE}")

set(_setup "")
if(BUNDLED)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" --install "${TOP_BUILD_DIR}" --component rclcpp_lite
      --prefix "${WORKSPACE}/prefix"
    RESULT_VARIABLE _result
    TIMEOUT ${_timeout})
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "installing the library into ${WORKSPACE}/prefix failed: ${_result}")
  endif()
  set(_setup ". \"$4/setup.sh\" && ")
endif()

# The paths reach the shell as its arguments, never as code.
set(_build "cd \"$1\" && exec colcon build --base-paths \"$2\" \"$6\"")
string(APPEND _build " --event-handlers console_direct+ --cmake-args -DPython3_EXECUTABLE=\"$3\"")
# A library built with sanitizers needs programs built with them (their runtime comes first).
if(DEFINED SANITIZER_FLAGS AND NOT SANITIZER_FLAGS STREQUAL "")
  string(APPEND _build " \"-DCMAKE_CXX_FLAGS=$5\" \"-DCMAKE_EXE_LINKER_FLAGS=$5\"")
  string(APPEND _build " \"-DCMAKE_SHARED_LINKER_FLAGS=$5\"")
endif()
execute_process(
  COMMAND /bin/sh -c "${_setup}${_build}"
    sh "${WORKSPACE}" "${SOURCES}" "${PYTHON}" "${WORKSPACE}/prefix" "${SANITIZER_FLAGS}"
    "${EXAMPLES}"
  RESULT_VARIABLE _result
  TIMEOUT ${_timeout})
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "colcon build of the user's workspace failed: ${_result}")
endif()
