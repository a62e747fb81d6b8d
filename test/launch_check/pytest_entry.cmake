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

# base_exercise_add_pytest(<name> <test file> TIMEOUT <seconds> [ENV <VAR=value>...])
# One CTest entry running one pytest file with Debian's Python, which has the modules the tools
# need (the python3 first on PATH may not). It leaves a JUnit result file under test_results/,
# as every other test does, with or without ament.

if(COMMAND base_exercise_add_pytest)
  return()
endif()

function(base_exercise_add_pytest name file)
  cmake_parse_arguments(ARG "" "TIMEOUT" "ENV" ${ARGN})
  if(EXISTS /usr/bin/python3)
    set(_python /usr/bin/python3)
  else()
    set(_python ${Python3_EXECUTABLE})
  endif()
  if(ament_cmake_FOUND)
    set(_result "${AMENT_TEST_RESULTS_DIR}/${PROJECT_NAME}/${name}.xml")
  else()
    set(_result "${CMAKE_BINARY_DIR}/test_results/${PROJECT_NAME}/${name}.xml")
  endif()
  # Neither pytest's cache nor bytecode: both would land in the source tree.
  list(APPEND ARG_ENV PYTHONDONTWRITEBYTECODE=1)
  set(_command ${_python} -m pytest -q -p no:cacheprovider
    --rootdir=${CMAKE_CURRENT_SOURCE_DIR} --junit-xml=${_result} ${file})
  if(ament_cmake_FOUND)
    ament_add_test(${name} COMMAND ${_command} RESULT_FILE ${_result} TIMEOUT ${ARG_TIMEOUT}
      ENV ${ARG_ENV})
  else()
    add_test(NAME ${name} COMMAND ${_command})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${ARG_ENV}")
  endif()
endfunction()
