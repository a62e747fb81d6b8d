// Copyright 2026 The base_exercise authors
//
// Licensed under the Apache License, Version 2.0 (the "License");
// you may not use this file except in compliance with the License.
// You may obtain a copy of the License at
//
//     http://www.apache.org/licenses/LICENSE-2.0
//
// Unless required by applicable law or agreed to in writing, software
// distributed under the License is distributed on an "AS IS" BASIS,
// WITHOUT WARRANTIES OR CONDITIONS OF ANY KIND, either express or implied.
// See the License for the specific language governing permissions and
// limitations under the License.

#include "wire_samples.hpp"

namespace e2e
{

namespace
{

// dds_write only reads the string, so pointing at literals is safe.
char * literal(const char * text)
{
  return const_cast<char *>(text);
}

}  // namespace

Imu imu_with_angular_z(double z)
{
  Imu imu{};
  imu.header.frame_id = literal("");
  imu.orientation.w = 1.0;
  imu.angular_velocity.z = z;
  return imu;
}

Imu imu_link_sample()
{
  Imu imu{};
  imu.header.stamp.sec = 1700000000;
  imu.header.stamp.nanosec = 123456789u;
  imu.header.frame_id = literal("imu_link");
  imu.orientation = {0.1, 0.2, 0.3, 0.9};
  for (int i = 0; i < 9; ++i) {
    imu.orientation_covariance[i] = 1.0 + i;
    imu.angular_velocity_covariance[i] = 11.0 + i;
    imu.linear_acceleration_covariance[i] = 21.0 + i;
  }
  imu.angular_velocity = {-0.25, 0.5, 0.52359877};
  imu.linear_acceleration = {0.01, -0.02, 9.81};
  return imu;
}

}  // namespace e2e
