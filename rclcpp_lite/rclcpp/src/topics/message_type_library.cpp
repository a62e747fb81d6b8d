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

#include "rclcpp/detail/message_type_library.hpp"

#include <dlfcn.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace rclcpp
{
namespace detail
{

namespace
{

using GetTypeSupport = const rosidl_message_type_support_t * (*)();

struct TypeName
{
  std::string package;
  std::string kind;
  std::string name;
};

bool is_plain_name(const std::string & part)
{
  if (part.empty()) {
    return false;
  }
  for (const char c : part) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
      (c >= '0' && c <= '9') || c == '_';
    if (!allowed) {
      return false;
    }
  }
  return true;
}

TypeName split(const std::string & type)
{
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t slash = type.find('/'); ; slash = type.find('/', start)) {
    parts.push_back(type.substr(start, slash == std::string::npos ? slash : slash - start));
    if (slash == std::string::npos) {
      break;
    }
    start = slash + 1;
  }
  if (parts.size() == 2) {
    parts.insert(parts.begin() + 1, "msg");
  }
  // The parts become a file and a symbol name: nothing but plain names.
  if (parts.size() != 3 || !is_plain_name(parts[0]) || !is_plain_name(parts[1]) ||
    !is_plain_name(parts[2]))
  {
    throw std::runtime_error(
            "Message type '" + type + "' is not of the form package/type and cannot be "
            "processed");
  }
  return TypeName{parts[0], parts[1], parts[2]};
}

}  // namespace

MessageTypeLibrary::MessageTypeLibrary(const std::string & type)
{
  const TypeName name = split(type);
  const std::string symbol =
    "rosidl_typesupport_introspection_cpp__get_message_type_support_handle__" + name.package +
    "__" + name.kind + "__" + name.name;
  const std::string file =
    "lib" + name.package + "__rosidl_typesupport_introspection_cpp.so";

  std::vector<std::string> candidates = {"", file};
  if (const char * prefixes = std::getenv("AMENT_PREFIX_PATH")) {
    std::string rest = prefixes;
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      const std::string prefix = rest.substr(0, colon);
      rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
      if (!prefix.empty()) {
        candidates.push_back(prefix + "/lib/" + file);
      }
    }
  }
  for (const std::string & candidate : candidates) {
    void * library = dlopen(candidate.empty() ? nullptr : candidate.c_str(), RTLD_NOW);
    if (library == nullptr) {
      continue;
    }
    void * found = dlsym(library, symbol.c_str());
    if (found != nullptr) {
      library_ = library;
      type_support_ = reinterpret_cast<GetTypeSupport>(found)();
      if (type_support_ != nullptr) {
        return;
      }
    }
    dlclose(library);
    library_ = nullptr;
  }
  throw std::runtime_error(
          "Failed to find the type support of '" + type + "': no " + file +
          " with it on the library path or in the lib/ of a prefix of AMENT_PREFIX_PATH");
}

MessageTypeLibrary::~MessageTypeLibrary()
{
  if (library_ != nullptr) {
    dlclose(library_);
  }
}

}  // namespace detail
}  // namespace rclcpp
