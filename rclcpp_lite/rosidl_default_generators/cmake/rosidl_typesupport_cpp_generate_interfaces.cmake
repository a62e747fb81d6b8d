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


# The rosidl_typesupport_cpp library of an interface package: for every type its .idl files
# define, rosidl_typesupport_cpp::get_message_type_support_handle<T>() (and the service and
# action forms, with their C symbols), which rosidl_runtime_cpp declares and code written for
# Humble calls. Each hands out the type's introspection type support. The types follow from the
# files' names and folders, as every rosidl generator derives its headers: msg/Foo.idl holds
# Foo, srv/Bar.idl the service Bar and its Request and Response, action/Baz.idl the action Baz,
# its Goal, Result, Feedback and FeedbackMessage and its SendGoal and GetResult services.
#
# Also generated, as Humble's generators emit them and Debian's 3.3.1 does not:
# <pkg>/<folder>/detail/<name>__type_support.hpp, which declares those C symbols, and
# <pkg>/msg/rosidl_generator_cpp__visibility_control.hpp.

if(NOT TARGET ${rosidl_generate_interfaces_TARGET}__rosidl_typesupport_introspection_cpp)
  message(FATAL_ERROR "The rosidl_typesupport_cpp handles are made from the introspection type "
    "support: 'rosidl_typesupport_introspection_cpp' must run first.")
endif()

set(_ts_output_path "${CMAKE_CURRENT_BINARY_DIR}/rosidl_typesupport_cpp/${PROJECT_NAME}")
set(_ts_sources "")
set(_ts_headers "")
set(_ts_has_actions FALSE)

# _rosidl_ts_cpp_message(<var> <pkg> <folder> <type>) appends the definitions of one message's
# handle to <var>; _rosidl_ts_cpp_service likewise for a service.
macro(_rosidl_ts_cpp_message var pkg folder type)
  string(APPEND ${var}
    "extern \"C\" ROSIDL_TYPESUPPORT_CPP_GENERATED_PUBLIC_${pkg}\n"
    "const rosidl_message_type_support_t *\n"
    "ROSIDL_TYPESUPPORT_INTERFACE__MESSAGE_SYMBOL_NAME(rosidl_typesupport_cpp, ${pkg}, ${folder}, ${type})()\n"
    "{\n"
    "  return ROSIDL_TYPESUPPORT_INTERFACE__MESSAGE_SYMBOL_NAME(\n"
    "    rosidl_typesupport_introspection_cpp, ${pkg}, ${folder}, ${type})();\n"
    "}\n\n"
    "namespace rosidl_typesupport_cpp\n{\n"
    "template<>\nROSIDL_TYPESUPPORT_CPP_GENERATED_PUBLIC_${pkg}\n"
    "const rosidl_message_type_support_t *\n"
    "get_message_type_support_handle<${pkg}::${folder}::${type}>()\n"
    "{\n"
    "  return ROSIDL_TYPESUPPORT_INTERFACE__MESSAGE_SYMBOL_NAME(\n"
    "    rosidl_typesupport_cpp, ${pkg}, ${folder}, ${type})();\n"
    "}\n}  // namespace rosidl_typesupport_cpp\n\n")
  string(APPEND _ts_declarations
    "ROSIDL_TYPESUPPORT_CPP_GENERATED_PUBLIC_${pkg}\n"
    "const rosidl_message_type_support_t *\n"
    "ROSIDL_TYPESUPPORT_INTERFACE__MESSAGE_SYMBOL_NAME(rosidl_typesupport_cpp, ${pkg}, ${folder}, ${type})();\n")
endmacro()

macro(_rosidl_ts_cpp_service var pkg folder type)
  _rosidl_ts_cpp_message(${var} ${pkg} ${folder} ${type}_Request)
  _rosidl_ts_cpp_message(${var} ${pkg} ${folder} ${type}_Response)
  string(APPEND ${var}
    "extern \"C\" ROSIDL_TYPESUPPORT_CPP_GENERATED_PUBLIC_${pkg}\n"
    "const rosidl_service_type_support_t *\n"
    "ROSIDL_TYPESUPPORT_INTERFACE__SERVICE_SYMBOL_NAME(rosidl_typesupport_cpp, ${pkg}, ${folder}, ${type})()\n"
    "{\n"
    "  return ROSIDL_TYPESUPPORT_INTERFACE__SERVICE_SYMBOL_NAME(\n"
    "    rosidl_typesupport_introspection_cpp, ${pkg}, ${folder}, ${type})();\n"
    "}\n\n"
    "namespace rosidl_typesupport_cpp\n{\n"
    "template<>\nROSIDL_TYPESUPPORT_CPP_GENERATED_PUBLIC_${pkg}\n"
    "const rosidl_service_type_support_t *\n"
    "get_service_type_support_handle<${pkg}::${folder}::${type}>()\n"
    "{\n"
    "  return ROSIDL_TYPESUPPORT_INTERFACE__SERVICE_SYMBOL_NAME(\n"
    "    rosidl_typesupport_cpp, ${pkg}, ${folder}, ${type})();\n"
    "}\n}  // namespace rosidl_typesupport_cpp\n\n")
  string(APPEND _ts_declarations
    "ROSIDL_TYPESUPPORT_CPP_GENERATED_PUBLIC_${pkg}\n"
    "const rosidl_service_type_support_t *\n"
    "ROSIDL_TYPESUPPORT_INTERFACE__SERVICE_SYMBOL_NAME(rosidl_typesupport_cpp, ${pkg}, ${folder}, ${type})();\n")
endmacro()

set(_ts_visibility "ROSIDL_TYPESUPPORT_CPP_GENERATED_PUBLIC_${PROJECT_NAME}")
foreach(_abs_idl_file ${rosidl_generate_interfaces_ABS_IDL_FILES})
  get_filename_component(_folder "${_abs_idl_file}" DIRECTORY)
  get_filename_component(_folder "${_folder}" NAME)
  get_filename_component(_name "${_abs_idl_file}" NAME_WE)
  string_camel_case_to_lower_case_underscore("${_name}" _header)

  set(_ts_body "")
  set(_ts_declarations "")
  string(CONCAT _ts_includes
    "#include \"${PROJECT_NAME}/${_folder}/${_header}.hpp\"\n"
    "#include \"${PROJECT_NAME}/${_folder}/detail/${_header}__rosidl_typesupport_introspection_cpp.hpp\"\n")
  if(_folder STREQUAL "srv")
    _rosidl_ts_cpp_service(_ts_body ${PROJECT_NAME} ${_folder} ${_name})
  elseif(_folder STREQUAL "action")
    set(_ts_has_actions TRUE)
    foreach(_part Goal Result Feedback FeedbackMessage)
      _rosidl_ts_cpp_message(_ts_body ${PROJECT_NAME} ${_folder} ${_name}_${_part})
    endforeach()
    foreach(_part SendGoal GetResult)
      _rosidl_ts_cpp_service(_ts_body ${PROJECT_NAME} ${_folder} ${_name}_${_part})
    endforeach()
    # The action's own handle: its two services and feedback message, and the cancel service
    # and status message that every action shares.
    string(APPEND _ts_includes
      "#include \"action_msgs/srv/cancel_goal.hpp\"\n"
      "#include \"action_msgs/msg/goal_status_array.hpp\"\n"
      "#include \"rosidl_typesupport_cpp/action_type_support.hpp\"\n")
    string(APPEND _ts_body
      "namespace\n{\n"
      "const rosidl_action_type_support_t * make_${_name}_handle()\n{\n"
      "  static const rosidl_action_type_support_t handle = {\n"
      "    rosidl_typesupport_cpp::get_service_type_support_handle<\n"
      "      ${PROJECT_NAME}::${_folder}::${_name}_SendGoal>(),\n"
      "    rosidl_typesupport_cpp::get_service_type_support_handle<\n"
      "      ${PROJECT_NAME}::${_folder}::${_name}_GetResult>(),\n"
      "    rosidl_typesupport_cpp::get_service_type_support_handle<action_msgs::srv::CancelGoal>(),\n"
      "    rosidl_typesupport_cpp::get_message_type_support_handle<\n"
      "      ${PROJECT_NAME}::${_folder}::${_name}_FeedbackMessage>(),\n"
      "    rosidl_typesupport_cpp::get_message_type_support_handle<action_msgs::msg::GoalStatusArray>(),\n"
      "  };\n"
      "  return &handle;\n}\n}  // namespace\n\n"
      "extern \"C\" ${_ts_visibility}\n"
      "const rosidl_action_type_support_t *\n"
      "ROSIDL_TYPESUPPORT_INTERFACE__ACTION_SYMBOL_NAME(rosidl_typesupport_cpp, ${PROJECT_NAME}, ${_folder}, ${_name})()\n"
      "{\n  return make_${_name}_handle();\n}\n\n"
      "namespace rosidl_typesupport_cpp\n{\n"
      "template<>\n${_ts_visibility}\n"
      "const rosidl_action_type_support_t *\n"
      "get_action_type_support_handle<${PROJECT_NAME}::${_folder}::${_name}>()\n"
      "{\n  return make_${_name}_handle();\n}\n}  // namespace rosidl_typesupport_cpp\n")
    string(APPEND _ts_declarations
      "${_ts_visibility}\n"
      "const rosidl_action_type_support_t *\n"
      "ROSIDL_TYPESUPPORT_INTERFACE__ACTION_SYMBOL_NAME(rosidl_typesupport_cpp, ${PROJECT_NAME}, ${_folder}, ${_name})();\n")
  else()
    _rosidl_ts_cpp_message(_ts_body ${PROJECT_NAME} ${_folder} ${_name})
  endif()

  string(TOUPPER "${PROJECT_NAME}__${_folder}__DETAIL__${_header}__TYPE_SUPPORT_HPP_" _guard)
  set(_ts_header "${_ts_output_path}/${_folder}/detail/${_header}__type_support.hpp")
  string(CONCAT _ts_content
    "// generated by rosidl_default_generators from ${_folder}/${_name}.idl\n"
    "#ifndef ${_guard}\n#define ${_guard}\n\n"
    "#include \"rosidl_runtime_c/message_type_support_struct.h\"\n"
    "#include \"rosidl_runtime_c/service_type_support_struct.h\"\n"
    "#include \"rosidl_runtime_c/action_type_support_struct.h\"\n"
    "#include \"rosidl_typesupport_interface/macros.h\"\n"
    "#include \"${PROJECT_NAME}/msg/rosidl_generator_cpp__visibility_control.hpp\"\n\n"
    "#ifdef __cplusplus\nextern \"C\"\n{\n#endif\n\n"
    "${_ts_declarations}\n"
    "#ifdef __cplusplus\n}\n#endif\n\n#endif  // ${_guard}\n")
  file(CONFIGURE OUTPUT "${_ts_header}" CONTENT "${_ts_content}" @ONLY)
  list(APPEND _ts_headers "${_ts_header}")

  set(_ts_source "${_ts_output_path}/${_folder}/detail/${_header}__rosidl_typesupport_cpp.cpp")
  string(CONCAT _ts_content
    "// generated by rosidl_default_generators from ${_folder}/${_name}.idl\n\n"
    "${_ts_includes}"
    "#include \"${PROJECT_NAME}/${_folder}/detail/${_header}__type_support.hpp\"\n"
    "#include \"rosidl_typesupport_cpp/message_type_support.hpp\"\n"
    "#include \"rosidl_typesupport_cpp/service_type_support.hpp\"\n\n"
    "${_ts_body}")
  file(CONFIGURE OUTPUT "${_ts_source}" CONTENT "${_ts_content}" @ONLY)
  list(APPEND _ts_sources "${_ts_source}")
endforeach()

string(TOUPPER "${PROJECT_NAME}" _ts_upper)
set(_ts_visibility_header
  "${_ts_output_path}/msg/rosidl_generator_cpp__visibility_control.hpp")
string(CONCAT _ts_content
  "// generated by rosidl_default_generators\n"
  "#ifndef ${_ts_upper}__MSG__ROSIDL_GENERATOR_CPP__VISIBILITY_CONTROL_HPP_\n"
  "#define ${_ts_upper}__MSG__ROSIDL_GENERATOR_CPP__VISIBILITY_CONTROL_HPP_\n\n"
  "#define ROSIDL_GENERATOR_CPP_EXPORT_${PROJECT_NAME} __attribute__((visibility(\"default\")))\n"
  "#define ROSIDL_GENERATOR_CPP_IMPORT_${PROJECT_NAME}\n"
  "#define ROSIDL_GENERATOR_CPP_PUBLIC_${PROJECT_NAME} __attribute__((visibility(\"default\")))\n"
  "#define ROSIDL_TYPESUPPORT_CPP_GENERATED_PUBLIC_${PROJECT_NAME} \\\n"
  "  __attribute__((visibility(\"default\")))\n\n"
  "#endif  // ${_ts_upper}__MSG__ROSIDL_GENERATOR_CPP__VISIBILITY_CONTROL_HPP_\n")
file(CONFIGURE OUTPUT "${_ts_visibility_header}" CONTENT "${_ts_content}" @ONLY)
list(APPEND _ts_headers "${_ts_visibility_header}")

set(_target_suffix "__rosidl_typesupport_cpp")
set(_ts_target "${rosidl_generate_interfaces_TARGET}${_target_suffix}")
add_library(${_ts_target} SHARED ${_ts_headers} ${_ts_sources})
add_library(${PROJECT_NAME}::${_ts_target} ALIAS ${_ts_target})
if(rosidl_generate_interfaces_LIBRARY_NAME)
  set_target_properties(${_ts_target}
    PROPERTIES OUTPUT_NAME "${rosidl_generate_interfaces_LIBRARY_NAME}${_target_suffix}")
endif()
set_target_properties(${_ts_target} PROPERTIES CXX_STANDARD 17)
target_include_directories(${_ts_target}
  PUBLIC
  "$<BUILD_INTERFACE:${CMAKE_CURRENT_BINARY_DIR}/rosidl_typesupport_cpp>"
  "$<INSTALL_INTERFACE:include/${PROJECT_NAME}>")
# Linking it brings the message classes and their type support, as it does on Humble.
target_link_libraries(${_ts_target} PUBLIC
  ${rosidl_generate_interfaces_TARGET}__rosidl_generator_cpp
  ${rosidl_generate_interfaces_TARGET}__rosidl_typesupport_introspection_cpp)
foreach(_pkg_name ${rosidl_generate_interfaces_DEPENDENCY_PACKAGE_NAMES})
  target_link_libraries(${_ts_target} PUBLIC ${${_pkg_name}_TARGETS${_target_suffix}})
endforeach()
if(_ts_has_actions AND NOT PROJECT_NAME STREQUAL "action_msgs")
  target_link_libraries(${_ts_target} PUBLIC ${action_msgs_TARGETS${_target_suffix}})
endif()
add_dependencies(${rosidl_generate_interfaces_TARGET} ${_ts_target})

if(NOT rosidl_generate_interfaces_SKIP_INSTALL)
  install(
    DIRECTORY "${_ts_output_path}/"
    DESTINATION "include/${PROJECT_NAME}/${PROJECT_NAME}"
    PATTERN "*.hpp")
  install(
    TARGETS ${_ts_target}
    EXPORT ${_ts_target}
    ARCHIVE DESTINATION lib
    LIBRARY DESTINATION lib
    RUNTIME DESTINATION bin)
  rosidl_export_typesupport_targets(${_target_suffix} ${_ts_target})
  ament_export_targets(${_ts_target})
endif()
