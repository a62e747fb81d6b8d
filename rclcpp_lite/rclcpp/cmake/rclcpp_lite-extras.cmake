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


# Set by this rclcpp only: a build that looks for a ROS 2 installation can tell the bundled
# library, installed, from Humble's.
set(rclcpp_IS_RCLCPP_LITE TRUE)

# The library's link interface names the threads library, as CMake finds it.
find_package(Threads QUIET REQUIRED)
