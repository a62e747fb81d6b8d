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

# Run as `cmake -DBUILD_DIR=<tree> -DTARGET=<target> -DEXPECT_FAILURE=<bool> -P check_build.cmake`.
# Builds the target; when a failure is expected, only a compiler error counts as one, so that a
# broken build tree cannot pass for a refused fault.

execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
  RESULT_VARIABLE _result
  OUTPUT_VARIABLE _output
  ERROR_VARIABLE _output)

if(EXPECT_FAILURE)
  if(_result EQUAL 0)
    message(FATAL_ERROR "${TARGET} compiled, but the compiler must refuse it:\n${_output}")
  endif()
  if(NOT _output MATCHES "error:")
    message(FATAL_ERROR "${TARGET} failed without a compiler error:\n${_output}")
  endif()
  message(STATUS "${TARGET} is refused, as it must be")
elseif(NOT _result EQUAL 0)
  message(FATAL_ERROR "${TARGET} does not build:\n${_output}")
endif()
