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

#include "rclcpp_components/detail/component_registry.hpp"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace rclcpp_components
{
namespace detail
{

namespace
{

struct Registration
{
  std::string class_name;
  FactoryMaker maker;
};

/// What each loaded library registered. The one process-wide table of components: a library's
/// static objects can reach nothing else while it loads. A library is known by its loader
/// handle, so that two paths to one library find the same classes.
class Registry
{
public:
  static Registry & instance()
  {
    static Registry registry;
    return registry;
  }

  void add(const char * class_name, FactoryMaker maker)
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Registration registration{class_name, std::move(maker)};
    if (loading_) {
      pending_.push_back(std::move(registration));
    } else {
      by_handle_[nullptr].push_back(std::move(registration));
    }
  }

  std::vector<std::string> classes(const std::string & library)
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> names;
    for (const auto & registration : registrations(library)) {
      names.push_back(registration.class_name);
    }
    return names;
  }

  std::shared_ptr<NodeFactory> factory(const std::string & library, const std::string & name)
  {
    FactoryMaker maker;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (const auto & registration : registrations(library)) {
        if (registration.class_name == name) {
          maker = registration.maker;
          break;
        }
      }
    }
    return maker ? maker() : nullptr;
  }

  void load(const std::string & path)
  {
    // One load at a time, so that what registers during it belongs to it.
    std::lock_guard<std::mutex> load_lock(load_mutex_);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (handles_.count(path) != 0) {
        return;
      }
      loading_ = true;
    }
    dlerror();
    // Kept loaded for the life of the process: a component's code may run until it ends.
    void * handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    const char * reason = handle == nullptr ? dlerror() : nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    loading_ = false;
    std::vector<Registration> registered = std::move(pending_);
    pending_.clear();
    if (handle == nullptr) {
      throw std::runtime_error(reason != nullptr ? reason : "dlopen failed");
    }
    auto & known = by_handle_[handle];
    for (auto & registration : registered) {
      known.push_back(std::move(registration));
    }
    handles_[path] = handle;
  }

private:
  Registry() = default;

  const std::vector<Registration> & registrations(const std::string & library)
  {
    void * handle = nullptr;
    if (!library.empty()) {
      const auto found = handles_.find(library);
      if (found == handles_.end()) {
        static const std::vector<Registration> none;
        return none;
      }
      handle = found->second;
    }
    return by_handle_[handle];
  }

  std::mutex load_mutex_;
  std::mutex mutex_;
  bool loading_ = false;
  std::vector<Registration> pending_;
  std::map<void *, std::vector<Registration>> by_handle_;
  std::map<std::string, void *> handles_;
};

}  // namespace

void register_node_factory(const char * class_name, FactoryMaker maker)
{
  Registry::instance().add(class_name, std::move(maker));
}

std::vector<std::string> registered_classes(const std::string & library)
{
  return Registry::instance().classes(library);
}

std::shared_ptr<NodeFactory> make_factory(const std::string & library, const std::string & name)
{
  return Registry::instance().factory(library, name);
}

void load_library(const std::string & path)
{
  Registry::instance().load(path);
}

}  // namespace detail
}  // namespace rclcpp_components
