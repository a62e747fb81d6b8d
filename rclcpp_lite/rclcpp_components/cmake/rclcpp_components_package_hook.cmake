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


# Run by ament_package(): writes and installs the package's ament index resources of
# components, one line "<class>;lib/<library file>" per class, in the order they were registered.

get_property(_rclcpp_components_indices GLOBAL
  PROPERTY "_RCLCPP_COMPONENTS_${PROJECT_NAME}__INDICES")
if(_rclcpp_components_indices)
  list(REMOVE_DUPLICATES _rclcpp_components_indices)
endif()
foreach(_index ${_rclcpp_components_indices})
  set(_property "_RCLCPP_COMPONENTS_${PROJECT_NAME}__${_index}")
  get_property(_classes GLOBAL PROPERTY "${_property}__CLASSES")
  get_property(_targets GLOBAL PROPERTY "${_property}__TARGETS")
  set(_content "")
  foreach(_class _target IN ZIP_LISTS _classes _targets)
    string(APPEND _content "${_class};lib/$<TARGET_FILE_NAME:${_target}>\n")
  endforeach()
  set(_file "${PROJECT_BINARY_DIR}/rclcpp_components/index/${_index}/${PROJECT_NAME}")
  file(GENERATE OUTPUT "${_file}" CONTENT "${_content}")
  install(FILES "${_file}" DESTINATION "share/ament_index/resource_index/${_index}")
endforeach()
