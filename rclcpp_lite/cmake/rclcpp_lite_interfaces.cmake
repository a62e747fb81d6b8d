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

# Generating message packages from their interface definitions with ROS 2's own generators
# (Debian's rosidl): the C++ message classes at ROS 2's header paths and their introspection
# type support, which the library's one serializer walks. Everything stays in the build tree;
# a ROS 2 installation brings its own packages instead.

find_package(ament_cmake_core REQUIRED)
find_package(rosidl_cmake REQUIRED)
find_package(rosidl_generator_c REQUIRED)
find_package(rosidl_generator_cpp REQUIRED)
find_package(rosidl_typesupport_introspection_c REQUIRED)
find_package(rosidl_typesupport_introspection_cpp REQUIRED)

# rclcpp_lite_interfaces(<file>... [DEPENDENCIES <package>...])
# Generates the package named by the enclosing project() and makes it visible to the packages
# added after it, and to find_package, as an installed package would be.
macro(rclcpp_lite_interfaces)
  cmake_parse_arguments(_interfaces "" "" "DEPENDENCIES" ${ARGN})
  # Static, position independent: the programs then load nothing of the generated code at run
  # time.
  set(rosidl_generator_c_LIBRARY_TYPE STATIC)
  set(rosidl_typesupport_introspection_c_LIBRARY_TYPE STATIC)
  set(rosidl_typesupport_introspection_cpp_LIBRARY_TYPE STATIC)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  rosidl_generate_interfaces(${PROJECT_NAME} ${_interfaces_UNPARSED_ARGUMENTS}
    DEPENDENCIES ${_interfaces_DEPENDENCIES} SKIP_INSTALL)
  # The generators set their targets' COMPILE_OPTIONS, which drops the directory's: the
  # sections that let the link leave out unused functions come back here. Message code runs at
  # start-up or per message field, and is built for size, as the library's cold code is.
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    foreach(_typesupport
        rosidl_generator_c rosidl_typesupport_introspection_c rosidl_typesupport_introspection_cpp)
      target_compile_options(${PROJECT_NAME}__${_typesupport} PRIVATE
        -ffunction-sections -fdata-sections "$<$<CONFIG:Release,RelWithDebInfo>:-Os>")
    endforeach()
  endif()

  set(_package_dir "${CMAKE_CURRENT_BINARY_DIR}/rosidl_adapter/${PROJECT_NAME}/cmake")
  set(_idl_files)
  foreach(_file ${_interfaces_UNPARSED_ARGUMENTS})
    string(REGEX REPLACE "\\.(msg|srv)$" ".idl" _idl "${_file}")
    list(APPEND _idl_files "${_idl}")
  endforeach()
  set(_recursive ${_interfaces_DEPENDENCIES})
  foreach(_dependency ${_interfaces_DEPENDENCIES})
    list(APPEND _recursive ${${_dependency}_RECURSIVE_DEPENDENCIES})
  endforeach()
  list(REMOVE_DUPLICATES _recursive)

  set(${PROJECT_NAME}_FOUND TRUE CACHE INTERNAL "")
  set(${PROJECT_NAME}_DIR "${_package_dir}" CACHE INTERNAL "")
  set(${PROJECT_NAME}_IDL_FILES "${_idl_files}" CACHE INTERNAL "")
  set(${PROJECT_NAME}_RECURSIVE_DEPENDENCIES "${_recursive}" CACHE INTERNAL "")
  set(_user_targets)
  foreach(_typesupport
      rosidl_generator_c rosidl_generator_cpp
      rosidl_typesupport_introspection_c rosidl_typesupport_introspection_cpp)
    set(_target "${PROJECT_NAME}::${PROJECT_NAME}__${_typesupport}")
    set(${PROJECT_NAME}_TARGETS__${_typesupport} "${_target}" CACHE INTERNAL "")
    list(APPEND _user_targets "${_target}")
  endforeach()
  # What `target_link_libraries(t ${<package>_TARGETS})` brings a user, as in ROS 2.
  set(${PROJECT_NAME}_TARGETS "${_user_targets}" CACHE INTERNAL "")
  file(WRITE "${_package_dir}/${PROJECT_NAME}Config.cmake"
    "# Generated: the in-tree ${PROJECT_NAME}; its variables are in the cache.\n")
endmacro()
