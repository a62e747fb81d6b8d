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

# ros_inspect, the inspection program of builds on the bundled client library, run against the
# programs and test peers. Included by CMakeLists.txt here, after base_exercise_e2e_test(); the
# program exists only where the bundled library is built.

if(TARGET ros_inspect)
  base_exercise_e2e_test(test_e2e_ros_inspect test_ros_inspect.cpp)
  if(TARGET test_e2e_ros_inspect)
    target_compile_definitions(test_e2e_ros_inspect PRIVATE
      ROS_INSPECT_PATH="$<TARGET_FILE:ros_inspect>")
    add_dependencies(test_e2e_ros_inspect ros_inspect)
  endif()
endif()
