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


# The packages of rclcpp_lite/ are built in the same CMake tree as the programs that use them,
# so that `make test` needs no install. A package added later finds one added earlier with the
# same find_package() it makes against the installed library: these make each package visible
# in the build tree as its installed configuration makes it visible to a user's package.

# rclcpp_lite_in_tree_config(<package> <content>)
# A configuration file of <package> in the build tree holding <content>, found by find_package.
function(rclcpp_lite_in_tree_config package content)
  set(_dir "${CMAKE_BINARY_DIR}/bundled_packages/${package}")
  file(CONFIGURE OUTPUT "${_dir}/${package}Config.cmake" CONTENT "${content}" @ONLY)
  set(${package}_DIR "${_dir}" CACHE INTERNAL "")
endfunction()

# _rclcpp_lite_static_twins()
# The programs of this tree are linked statically, as they were before the library was
# installed: a program then maps only the functions and type tables it uses (the benchmark
# measured 1.15 times the reference's resident memory with the shared libraries, 1.04 static).
# Each C++ type support library of the enclosing interface package gets a static twin made of
# the same objects, with the same usage requirements, its dependencies' twins in place of their
# shared libraries. The installed packages stay shared.
macro(_rclcpp_lite_static_twins)
  foreach(_typesupport rosidl_typesupport_introspection_cpp rosidl_typesupport_cpp)
    set(_shared "${PROJECT_NAME}__${_typesupport}")
    # The generators set their targets' COMPILE_OPTIONS, which drops the directory's: each
    # function in a section of its own lets the program's link leave out what it does not use.
    # Type support code runs at start-up or per message field, and is built for size.
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
      target_compile_options(${_shared} PRIVATE
        -ffunction-sections -fdata-sections "$<$<CONFIG:Release,RelWithDebInfo>:-Os>")
    endif()
    add_library(${_shared}__static STATIC $<TARGET_OBJECTS:${_shared}>)
    add_library(${PROJECT_NAME}::${_shared}__static ALIAS ${_shared}__static)
    get_target_property(_includes ${_shared} INTERFACE_INCLUDE_DIRECTORIES)
    target_include_directories(${_shared}__static PUBLIC ${_includes})
    get_target_property(_links ${_shared} INTERFACE_LINK_LIBRARIES)
    set(_static_links "")
    foreach(_link ${_links})
      if(_link MATCHES "__rosidl_typesupport_(introspection_)?cpp$")
        string(APPEND _link "__static")
      endif()
      list(APPEND _static_links "${_link}")
    endforeach()
    target_link_libraries(${_shared}__static PUBLIC ${_static_links})
  endforeach()
endmacro()

# rclcpp_lite_in_tree_interfaces()
# After rosidl_generate_interfaces() of the enclosing project: the variables the installed
# configuration of an interface package sets (those rosidl_generate_interfaces reads of a
# dependency, and those ament_target_dependencies reads), with the targets of the build tree.
macro(rclcpp_lite_in_tree_interfaces)
  # The generators find a dependency's .idl files at <pkg>_DIR/../<file>.
  set(_package_dir "${CMAKE_CURRENT_BINARY_DIR}/rosidl_adapter/${PROJECT_NAME}/cmake")
  set(_idl_files "")
  foreach(_tuple ${rosidl_generate_interfaces_IDL_TUPLES})
    string(REGEX REPLACE "^.*:([^:]*)$" "\\1" _idl "${_tuple}")
    list(APPEND _idl_files "${_idl}")
  endforeach()
  set(${PROJECT_NAME}_FOUND TRUE CACHE INTERNAL "")
  set(${PROJECT_NAME}_DIR "${_package_dir}" CACHE INTERNAL "")
  set(${PROJECT_NAME}_IDL_FILES "${_idl_files}" CACHE INTERNAL "")
  set(${PROJECT_NAME}_RECURSIVE_DEPENDENCIES
    "${rosidl_generate_interfaces_DEPENDENCY_PACKAGE_NAMES}" CACHE INTERNAL "")
  foreach(_typesupport
      rosidl_generator_c rosidl_generator_cpp
      rosidl_typesupport_introspection_c rosidl_typesupport_introspection_cpp
      rosidl_typesupport_cpp)
    set(${PROJECT_NAME}_TARGETS__${_typesupport}
      "${PROJECT_NAME}::${PROJECT_NAME}__${_typesupport}" CACHE INTERNAL "")
  endforeach()
  _rclcpp_lite_static_twins()
  # The C++ side as installed, shared: what the installed libraries of rclcpp_lite link.
  set(${PROJECT_NAME}_SHARED_TARGETS
    "${PROJECT_NAME}::${PROJECT_NAME}__rosidl_generator_cpp"
    "${PROJECT_NAME}::${PROJECT_NAME}__rosidl_typesupport_introspection_cpp"
    "${PROJECT_NAME}::${PROJECT_NAME}__rosidl_typesupport_cpp" CACHE INTERNAL "")
  # What the programs, tests and tools of this tree link, as a user links ${<pkg>_TARGETS}: the
  # C++ side, static (see _rclcpp_lite_static_twins).
  set(_user_targets
    "${PROJECT_NAME}::${PROJECT_NAME}__rosidl_generator_cpp"
    "${PROJECT_NAME}::${PROJECT_NAME}__rosidl_typesupport_introspection_cpp__static"
    "${PROJECT_NAME}::${PROJECT_NAME}__rosidl_typesupport_cpp__static")
  set(${PROJECT_NAME}_TARGETS "${_user_targets}" CACHE INTERNAL "")
  set(${PROJECT_NAME}_LIBRARIES "${_user_targets}" CACHE INTERNAL "")
  file(WRITE "${_package_dir}/${PROJECT_NAME}Config.cmake"
    "# Generated: the in-tree ${PROJECT_NAME}; its variables are in the cache.\n")
endmacro()

# rclcpp_lite_test_interfaces(<file>... [DEPENDENCIES <package>...])
# A fixture interface package of the tests: generated as the installed ones are, installed
# nowhere.
macro(rclcpp_lite_test_interfaces)
  find_package(rosidl_default_generators REQUIRED)
  rosidl_generate_interfaces(${PROJECT_NAME} ${ARGN} SKIP_INSTALL)
  rclcpp_lite_in_tree_interfaces()
endmacro()

# rclcpp_lite_client_library(SOURCES <file>... MESSAGES <package>...)
# The library of a package over rclcpp (rclcpp_action, rclcpp_lifecycle), named after the
# project: installed, a shared library over the shared rclcpp; in this tree, where
# rclcpp::rclcpp is the static library, a static twin that <project>::<project> names, with its
# configuration for find_package.
function(rclcpp_lite_client_library)
  cmake_parse_arguments(ARG "" "" "SOURCES;MESSAGES" ${ARGN})
  set(_name ${PROJECT_NAME})
  set(_includes
    "$<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>"
    "$<INSTALL_INTERFACE:include/${_name}>")
  set(_shared_messages "")
  set(_static_messages "")
  foreach(_package ${ARG_MESSAGES})
    list(APPEND _shared_messages ${${_package}_SHARED_TARGETS})
    list(APPEND _static_messages ${${_package}_TARGETS})
  endforeach()

  add_library(${_name} SHARED ${ARG_SOURCES})
  set_target_properties(${_name} PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  target_include_directories(${_name} PUBLIC ${_includes})
  target_link_libraries(${_name} PUBLIC rclcpp ${_shared_messages})

  add_library(${_name}_static STATIC ${ARG_SOURCES})
  set_target_properties(${_name}_static PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${_name}_static PUBLIC ${_includes})
  target_link_libraries(${_name}_static PUBLIC rclcpp::rclcpp ${_static_messages})
  add_library(${_name}::${_name} ALIAS ${_name}_static)

  install(DIRECTORY include/ DESTINATION include/${_name})
  install(TARGETS ${_name} EXPORT export_${_name}
    ARCHIVE DESTINATION lib
    LIBRARY DESTINATION lib
    RUNTIME DESTINATION bin)
  rclcpp_lite_in_tree_config(${_name}
    "set(${_name}_LIBRARIES ${_name}::${_name})\nset(${_name}_TARGETS ${_name}::${_name})\n")
endfunction()
