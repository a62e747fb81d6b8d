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


# What find_package(rclcpp_components) gives a package's CMakeLists.txt:
#
# rclcpp_components_register_nodes(<target> <class>... [RESOURCE_INDEX <index>])
#   Lists the classes, registered in the shared library <target> with
#   RCLCPP_COMPONENTS_REGISTER_NODE, in the ament index (resource type <index>, by default
#   rclcpp_components), where a container finds them by package and class name.
#
# rclcpp_components_register_node(<target> PLUGIN <class> EXECUTABLE <name>
#                                 [EXECUTOR <executor class>] [RESOURCE_INDEX <index>])
#   The same for one class, and also the program <name> (installed to lib/<package>) that runs
#   that component alone on an rclcpp::executors::<executor class> (by default
#   SingleThreadedExecutor), with the whole command line: ROS arguments as any node takes them,
#   the others handed to the component in its NodeOptions.
#
# The index is written when ament_package() runs.

find_package(ament_cmake_core QUIET REQUIRED)

set(rclcpp_components_NODE_TEMPLATE "${rclcpp_components_DIR}/node_main.cpp.in")

ament_register_extension("ament_package" "rclcpp_components"
  "rclcpp_components_package_hook.cmake")

function(rclcpp_components_register_nodes target)
  cmake_parse_arguments(ARGS "" "RESOURCE_INDEX" "" ${ARGN})
  if(NOT TARGET ${target})
    message(FATAL_ERROR
      "rclcpp_components_register_nodes() first argument '${target}' is not a target")
  endif()
  get_target_property(_type ${target} TYPE)
  if(NOT _type STREQUAL "SHARED_LIBRARY")
    message(FATAL_ERROR
      "rclcpp_components_register_nodes() first argument '${target}' is not a shared library")
  endif()
  set(_index "rclcpp_components")
  if(ARGS_RESOURCE_INDEX)
    set(_index "${ARGS_RESOURCE_INDEX}")
  endif()
  set(_property "_RCLCPP_COMPONENTS_${PROJECT_NAME}__${_index}")
  get_property(_known GLOBAL PROPERTY "${_property}__CLASSES")
  foreach(_class ${ARGS_UNPARSED_ARGUMENTS})
    if(_class IN_LIST _known)
      message(FATAL_ERROR
        "rclcpp_components_register_nodes() the plugin '${_class}' is registered already")
    endif()
    list(APPEND _known "${_class}")
    set_property(GLOBAL APPEND PROPERTY "${_property}__CLASSES" "${_class}")
    set_property(GLOBAL APPEND PROPERTY "${_property}__TARGETS" "${target}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY "_RCLCPP_COMPONENTS_${PROJECT_NAME}__INDICES" "${_index}")
endfunction()

function(rclcpp_components_register_node target)
  cmake_parse_arguments(ARGS "" "PLUGIN;EXECUTABLE;EXECUTOR;RESOURCE_INDEX" "" ${ARGN})
  if(ARGS_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "rclcpp_components_register_node() called with unused arguments: "
      "${ARGS_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARGS_PLUGIN)
    message(FATAL_ERROR "rclcpp_components_register_node() needs PLUGIN <class>")
  endif()
  if(NOT ARGS_EXECUTABLE)
    message(FATAL_ERROR "rclcpp_components_register_node() needs EXECUTABLE <name>")
  endif()
  set(_executor "SingleThreadedExecutor")
  if(ARGS_EXECUTOR)
    set(_executor "${ARGS_EXECUTOR}")
  endif()
  set(_index_args "")
  if(ARGS_RESOURCE_INDEX)
    set(_index_args RESOURCE_INDEX "${ARGS_RESOURCE_INDEX}")
  endif()
  rclcpp_components_register_nodes(${target} "${ARGS_PLUGIN}" ${_index_args})

  set(component "${ARGS_PLUGIN}")
  set(executor "${_executor}")
  set(executable "${ARGS_EXECUTABLE}")
  set(library_name "$<TARGET_FILE_NAME:${target}>")
  set(_source "${PROJECT_BINARY_DIR}/rclcpp_components/node_main_${ARGS_EXECUTABLE}.cpp")
  configure_file("${rclcpp_components_NODE_TEMPLATE}" "${_source}.in" @ONLY)
  file(GENERATE OUTPUT "${_source}" INPUT "${_source}.in")
  add_executable(${ARGS_EXECUTABLE} "${_source}")
  target_link_libraries(${ARGS_EXECUTABLE} rclcpp::rclcpp rclcpp_components::component)
  # The component's library is loaded by its file name, as on Humble: from the prefix's lib/,
  # on the loader's path once the prefix's setup is sourced.
  add_dependencies(${ARGS_EXECUTABLE} ${target})
  install(TARGETS ${ARGS_EXECUTABLE} DESTINATION lib/${PROJECT_NAME})
endfunction()
