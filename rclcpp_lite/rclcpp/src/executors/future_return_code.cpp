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


#include "rclcpp/future_return_code.hpp"

#include <ostream>
#include <string>

namespace rclcpp
{

std::string to_string(const FutureReturnCode & future_return_code)
{
  const auto code = static_cast<int>(future_return_code);
  switch (future_return_code) {
    case FutureReturnCode::SUCCESS: return "SUCCESS (" + std::to_string(code) + ")";
    case FutureReturnCode::INTERRUPTED: return "INTERRUPTED (" + std::to_string(code) + ")";
    case FutureReturnCode::TIMEOUT: return "TIMEOUT (" + std::to_string(code) + ")";
  }
  return "UNKNOWN (" + std::to_string(code) + ")";
}

std::ostream & operator<<(std::ostream & os, const FutureReturnCode & future_return_code)
{
  return os << to_string(future_return_code);
}

}  // namespace rclcpp
