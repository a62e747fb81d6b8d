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

// A service request or reply as it comes from a peer: encapsulation, the 16-byte request
// header, then the CDR body. The first byte picks the service type and whether it is its
// request or its response; the rest is the sample.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The framing lives in an anonymous namespace of this file, with nothing else to reach it by:
// compiling the file into the target fuzzes the very code the library runs. Its external
// functions then come from here, and the library's copy of the file is never linked in.
#include "dds/message_topic.cpp"  // NOLINT(build/include)

#include "message_checks.hpp"
#include "rcl_interfaces/srv/describe_parameters.hpp"
#include "rcl_interfaces/srv/get_parameter_types.hpp"
#include "rcl_interfaces/srv/get_parameters.hpp"
#include "rcl_interfaces/srv/list_parameters.hpp"
#include "rcl_interfaces/srv/set_parameters.hpp"
#include "rcl_interfaces/srv/set_parameters_atomically.hpp"
#include "rclcpp/detail/type_support.hpp"
#include "rclcpp/parameter.hpp"
#include "rclcpp/parameter_value.hpp"
#include "rclcpp_lite_test_msgs/srv/echo.hpp"
#include "rosidl_typesupport_introspection_cpp/service_introspection.hpp"

namespace
{

using rosidl_typesupport_introspection_cpp::MessageMembers;
using rosidl_typesupport_introspection_cpp::ServiceMembers;

using Use = void (*)(const void * message);

struct Type
{
  std::string name;
  const MessageMembers * members;
  Use use;
};

template<typename ServiceT>
void add(
  const char * name, std::vector<Type> & types, Use request = nullptr, Use response = nullptr)
{
  const auto & service = *static_cast<const ServiceMembers *>(
    rclcpp::detail::get_service_type_support<ServiceT>()->data);
  types.push_back({std::string(name) + " request", service.request_members_, request});
  types.push_back({std::string(name) + " response", service.response_members_, response});
}

// What the parameter service makes of the parameters a request sets, and what a parameter
// client makes of the values a reply gives: any type byte may arrive.
template<typename RequestT>
void use_parameters(const void * message)
{
  for (const auto & parameter : static_cast<const RequestT *>(message)->parameters) {
    fuzz::refused_or_done(
      [&]() {std::to_string(rclcpp::Parameter::from_parameter_msg(parameter));});
  }
}

void use_values(const void * message)
{
  using Response = rcl_interfaces::srv::GetParameters::Response;
  for (const auto & value : static_cast<const Response *>(message)->values) {
    fuzz::refused_or_done([&]() {rclcpp::to_string(rclcpp::ParameterValue(value));});
  }
}

// The order is that of the seeds' first bytes: append, never reorder.
const std::vector<Type> & types()
{
  static const std::vector<Type> all = []() {
      std::vector<Type> types;
      add<rcl_interfaces::srv::GetParameters>("GetParameters", types, nullptr, use_values);
      add<rcl_interfaces::srv::SetParameters>(
        "SetParameters", types, use_parameters<rcl_interfaces::srv::SetParameters::Request>);
      add<rcl_interfaces::srv::ListParameters>("ListParameters", types);
      add<rcl_interfaces::srv::DescribeParameters>("DescribeParameters", types);
      add<rcl_interfaces::srv::GetParameterTypes>("GetParameterTypes", types);
      add<rcl_interfaces::srv::SetParametersAtomically>(
        "SetParametersAtomically", types,
        use_parameters<rcl_interfaces::srv::SetParametersAtomically::Request>);
      add<rclcpp_lite_test_msgs::srv::Echo>("Echo", types);
      return types;
    }();
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t * data, size_t size)
{
  if (size < 1) {
    return 0;
  }
  const Type & chosen = types()[data[0] % types().size()];
  const MessageMembers & members = *chosen.members;
  const std::vector<uint8_t> payload(data + 1, data + size);
  rclcpp::detail::RequestHeader header;
  // The framing copies the body once more: the budget covers that copy too.
  fuzz::check_payload(
    members, payload.size() * 2, chosen.name.c_str(),
    [&](void * message) {
      return rclcpp::detail::deserialize_framed(members, payload, message, header);
    },
    [&](const void * message, std::vector<uint8_t> & out) {
      rclcpp::detail::serialize_framed(members, {header, message}, out);
    },
    [&](const std::vector<uint8_t> & bytes, void * message) {
      rclcpp::detail::RequestHeader back;
      const char * verdict = rclcpp::detail::deserialize_framed(members, bytes, message, back);
      if (verdict == nullptr && (back.guid != header.guid || back.sequence != header.sequence)) {
        fuzz::fail(chosen.name + ": the request header does not survive a round trip");
      }
      return verdict;
    },
    [&](const void * message) {
      if (chosen.use != nullptr) {
        chosen.use(message);
      }
    });
  return 0;
}
