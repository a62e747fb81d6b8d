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

# How the package registers its tests. Every test leaves a result file where
# `colcon test-result` reads it: through ament's wrappers when ament is found, through CTest's
# own GoogleTest support with XML output otherwise.

if(ament_cmake_FOUND)
  find_package(ament_cmake_gtest QUIET)
endif()
if(NOT ament_cmake_gtest_FOUND)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

set(_base_exercise_results_dir "${CMAKE_BINARY_DIR}/test_results/${PROJECT_NAME}")
set(_base_exercise_build_check "${CMAKE_CURRENT_LIST_DIR}/check_build.cmake")

# base_exercise_add_gtest(<name> TIMEOUT <seconds> SOURCES <file>...)
# A GoogleTest executable linked with gtest_main. With ament it is one CTest entry, so the time
# limit covers every case in it; without, each case is an entry of its own with that limit.
function(base_exercise_add_gtest name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES" ${ARGN})
  if(ament_cmake_gtest_FOUND)
    ament_add_gtest(${name} ${ARG_SOURCES} TIMEOUT ${ARG_TIMEOUT})
  else()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} GTest::gtest_main)
    gtest_discover_tests(${name}
      XML_OUTPUT_DIR ${_base_exercise_results_dir}
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  endif()
endfunction()

# base_exercise_add_build_check(<name> TARGET <target> [EXPECT_FAILURE])
# Builds a target that the normal build leaves out. With EXPECT_FAILURE the test passes only
# when the compiler refuses the code.
function(base_exercise_add_build_check name)
  cmake_parse_arguments(ARG "EXPECT_FAILURE" "TARGET" "" ${ARGN})
  set(_command ${CMAKE_COMMAND}
    -DBUILD_DIR=${CMAKE_BINARY_DIR} -DTARGET=${ARG_TARGET} -DEXPECT_FAILURE=${ARG_EXPECT_FAILURE}
    -P ${_base_exercise_build_check})
  if(ament_cmake_FOUND)
    ament_add_test(${name} COMMAND ${_command} GENERATE_RESULT_FOR_RETURN_CODE_ZERO TIMEOUT 300)
  else()
    add_test(NAME ${name} COMMAND ${_command})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  endif()
  # The checks build in the same tree, so they must not run at the same time.
  set_tests_properties(${name} PROPERTIES RESOURCE_LOCK build_checks)
endfunction()
