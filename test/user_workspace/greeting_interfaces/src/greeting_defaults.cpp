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

// Prints a default Greeting, its constants and its type's name, and whether the C++ type
// support of the message and of the service can be had.

#include <iostream>

#include "greeting_interfaces/msg/greeting.hpp"
#include "greeting_interfaces/srv/count_letters.hpp"
#include "rosidl_typesupport_cpp/message_type_support.hpp"
#include "rosidl_typesupport_cpp/service_type_support.hpp"

int main()
{
  using greeting_interfaces::msg::Greeting;
  using greeting_interfaces::srv::CountLetters;
  Greeting greeting;
  greeting.text = Greeting::DEFAULT_TEXT;
  std::cout << "type: " << rosidl_generator_traits::name<Greeting>() << "\n";
  std::cout << "max repeats: " << static_cast<int>(Greeting::MAX_REPEATS) << "\n";
  std::cout << "default: " << greeting_interfaces::msg::to_yaml(greeting, true) << "\n";
  const bool message_support =
    rosidl_typesupport_cpp::get_message_type_support_handle<Greeting>() != nullptr;
  const bool service_support =
    rosidl_typesupport_cpp::get_service_type_support_handle<CountLetters>() != nullptr;
  std::cout << "type support: " << (message_support && service_support ? "yes" : "no") << "\n";
  return message_support && service_support ? 0 : 1;
}
