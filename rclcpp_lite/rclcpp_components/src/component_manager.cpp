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

#include "rclcpp_components/component_manager.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "rclcpp/logging.hpp"
#include "rcl_interfaces/msg/integer_range.hpp"
#include "rcl_interfaces/msg/parameter_descriptor.hpp"
#include "rclcpp/parameter.hpp"
#include "rclcpp_components/detail/component_registry.hpp"

namespace rclcpp_components
{

namespace
{

// Shared by three cases in get_component_resources: an unusable package name, an unset
// AMENT_PREFIX_PATH and a package that no prefix lists. The requester sees the same text for each.
constexpr char kNotInIndex[] = "Could not find requested resource in ament index";
constexpr char kNoSuchClass[] = "Failed to find class with the requested plugin name.";
// Must stay in step with the string that RCLCPP_COMPONENTS_REGISTER_NODE registers, since
// create_component_factory compares the two as text.
constexpr char kFactoryPrefix[] = "rclcpp_components::NodeFactoryTemplate<";

// A package name from a request is a file name in the ament index: nothing that could lead
// out of the index's folder. Such a name is not in any index.
bool is_package_name(const std::string & name)
{
  // The leading dot rules out "." and ".." along with hidden files.
  if (name.empty() || name[0] == '.') {
    return false;
  }
  for (const char c : name) {
    // A std::string can hold a NUL, but the path reaches the system as a C string and would be cut
    // off there.
    if (c == '/' || c == '\0') {
      return false;
    }
  }
  return true;
}

// Keeps empty fields, including one after a trailing separator, which getline alone would drop:
// "a;" gives "a" and "", and "/a::/b" split at ':' gives "/a", "" and "/b". Empty text gives no
// parts at all.
std::vector<std::string> split(const std::string & text, char separator)
{
  std::vector<std::string> parts;
  std::string part;
  std::istringstream stream(text);
  while (std::getline(stream, part, separator)) {
    parts.push_back(part);
  }
  if (!text.empty() && text.back() == separator) {
    parts.emplace_back();
  }
  return parts;
}

// Checks the type first so that a mismatch surfaces as a ComponentManagerException, which
// on_load_node turns into the error message of the response.
bool boolean_extra_argument(const rclcpp::Parameter & argument)
{
  if (argument.get_type() != rclcpp::ParameterType::PARAMETER_BOOL) {
    throw ComponentManagerException(
            "Extra component argument '" + argument.get_name() + "' must be a boolean");
  }
  return argument.as_bool();
}

}  // namespace

// The executor may be supplied later through set_executor: the multi-threaded container has to
// read thread_num from this node before it can build one.
ComponentManager::ComponentManager(
  std::weak_ptr<rclcpp::Executor> executor, std::string node_name,
  const rclcpp::NodeOptions & node_options)
: Node(std::move(node_name), node_options), executor_(std::move(executor))
{
  using std::placeholders::_1;
  using std::placeholders::_2;
  using std::placeholders::_3;
  // Loads and unloads come in bursts from launch files: deep queues, as Humble's.
  rmw_qos_profile_t deep = rmw_qos_profile_services_default;
  deep.depth = 200;
  load_node_service_ = create_service<LoadNode>(
    "~/_container/load_node", std::bind(&ComponentManager::on_load_node, this, _1, _2, _3), deep);
  unload_node_service_ = create_service<UnloadNode>(
    "~/_container/unload_node", std::bind(&ComponentManager::on_unload_node, this, _1, _2, _3),
    deep);
  // Takes no profile, so the deep queue applies to loading and unloading alone.
  list_nodes_service_ = create_service<ListNodes>(
    "~/_container/list_nodes", std::bind(&ComponentManager::on_list_nodes, this, _1, _2, _3));

  // The multi-threaded container's thread count, fixed at start: `-p thread_num:=N`.
  const int64_t cores = std::max<int64_t>(std::thread::hardware_concurrency(), 1);
  rcl_interfaces::msg::ParameterDescriptor thread_num;
  thread_num.description = "Number of threads of the multi-threaded container's executor";
  thread_num.read_only = true;
  rcl_interfaces::msg::IntegerRange range;
  range.from_value = 1;
  // With 8 cores the accepted values are 1 to 8. Where the core count is unknown,
  // hardware_concurrency gives 0 and the range shrinks to 1 alone.
  range.to_value = cores;
  thread_num.integer_range.push_back(range);
  declare_parameter("thread_num", cores, thread_num);
}

ComponentManager::~ComponentManager()
{
  // Runs while the wrappers are still alive, because members are destroyed only after this body;
  // the executor is thus told to let go of each node before its wrapper disappears.
  if (!node_wrappers_.empty()) {
    RCLCPP_DEBUG(get_logger(), "Removing components from executor");
    for (const auto & wrapper : node_wrappers_) {
      remove_node_from_executor(wrapper.first);
    }
  }
}

// Searches the prefixes in their listed order and returns the entries of the first one that has a
// file for the package; later prefixes are not merged in. A file without entries gives an empty
// list, not an exception.
std::vector<ComponentManager::ComponentResource> ComponentManager::get_component_resources(
  const std::string & package_name) const
{
  const char * prefixes = std::getenv("AMENT_PREFIX_PATH");
  if (!is_package_name(package_name) || prefixes == nullptr) {
    throw ComponentManagerException(kNotInIndex);
  }
  for (const std::string & prefix : split(prefixes, ':')) {
    // An empty prefix would turn the index path into one starting at the filesystem root.
    if (prefix.empty()) {
      continue;
    }
    std::ifstream file(
      prefix + "/share/ament_index/resource_index/rclcpp_components/" + package_name);
    if (!file) {
      continue;
    }
    std::vector<ComponentResource> resources;
    std::string line;
    while (std::getline(file, line)) {
      if (line.empty()) {
        continue;
      }
      const std::vector<std::string> fields = split(line, ';');
      // Each entry is a class name and a library, as in "demo::Talker;lib/libtalker.so". One
      // malformed line fails the whole request, even when the wanted class stands on an earlier
      // line.
      if (fields.size() != 2) {
        throw ComponentManagerException("Invalid resource entry");
      }
      std::string library = fields[1];
      // Relative libraries belong to the prefix whose index named them: under "/opt/ws",
      // "lib/libtalker.so" becomes "/opt/ws/lib/libtalker.so". Absolute paths are kept.
      if (library.empty() || library[0] != '/') {
        library = prefix + "/" + library;
      }
      resources.emplace_back(fields[0], library);
    }
    return resources;
  }
  throw ComponentManagerException(kNotInIndex);
}

// Returns null when the library loads but registered no matching class; a library that cannot be
// loaded throws instead.
std::shared_ptr<rclcpp_components::NodeFactory> ComponentManager::create_component_factory(
  const ComponentResource & resource)
{
  const std::string & library = resource.second;
  RCLCPP_INFO(get_logger(), "Load Library: %s", library.c_str());
  try {
    // The library's static registration objects run inside this call, so its classes can be listed
    // only afterwards. A path that is already loaded returns at once and registers nothing twice.
    detail::load_library(library);
  } catch (const std::exception & e) {
    throw ComponentManagerException(std::string("Failed to load library: ") + e.what());
  }
  const std::string wrapped = kFactoryPrefix + resource.first + ">";
  for (const std::string & name : detail::registered_classes(library)) {
    RCLCPP_INFO(get_logger(), "Found class: %s", name.c_str());
    // Accepts the bare name or the form the macro registers: "demo::Talker" also matches
    // "rclcpp_components::NodeFactoryTemplate<demo::Talker>". The comparison is textual, so the
    // index and the macro must spell the class alike.
    if (name == resource.first || name == wrapped) {
      RCLCPP_INFO(get_logger(), "Instantiate class: %s", name.c_str());
      return detail::make_factory(library, name);
    }
  }
  return nullptr;
}

// Affects later additions and removals only; nodes already loaded are not moved to the new
// executor.
void ComponentManager::set_executor(const std::weak_ptr<rclcpp::Executor> executor)
{
  executor_ = executor;
}

// Translates a load request into options for the component's constructor. A known extra argument
// of the wrong type throws and fails the load, while an unknown one is just warned about.
rclcpp::NodeOptions ComponentManager::create_node_options(
  const std::shared_ptr<LoadNode::Request> request)
{
  std::vector<rclcpp::Parameter> parameters;
  for (const auto & parameter : request->parameters) {
    parameters.push_back(rclcpp::Parameter::from_parameter_msg(parameter));
  }
  // Remap flags count as ROS arguments only after this marker. A request with just the node name
  // "cam" yields "--ros-args", "-r", "__node:=cam".
  std::vector<std::string> arguments{"--ros-args"};
  for (const auto & rule : request->remap_rules) {
    arguments.insert(arguments.end(), {"-r", rule});
  }
  // An empty name or namespace adds no rule, leaving the component with the one it chooses itself.
  if (!request->node_name.empty()) {
    arguments.insert(arguments.end(), {"-r", "__node:=" + request->node_name});
  }
  if (!request->node_namespace.empty()) {
    arguments.insert(arguments.end(), {"-r", "__ns:=" + request->node_namespace});
  }
  // The container's own command line never reaches its components.
  auto options = rclcpp::NodeOptions()
    .use_global_arguments(false)
    .parameter_overrides(parameters)
    .arguments(arguments);

  if (request->log_level != 0) {
    RCLCPP_WARN(
      get_logger(), "the log_level of a load request is not applied: '%s' logs at its own level",
      request->plugin_name.c_str());
  }
  for (const auto & message : request->extra_arguments) {
    const rclcpp::Parameter argument = rclcpp::Parameter::from_parameter_msg(message);
    if (argument.get_name() == "use_intra_process_comms") {
      options.use_intra_process_comms(boolean_extra_argument(argument));
    } else if (argument.get_name() == "forward_global_arguments") {
      const bool forward = boolean_extra_argument(argument);
      // Replaces the false set when the options were built above.
      options.use_global_arguments(forward);
      if (forward) {
        RCLCPP_WARN(
          get_logger(), "forward_global_arguments is true by default in nodes, but is not "
          "recommended in a component manager. If true, this will cause this node's behavior "
          "to be influenced by global arguments, not only those targeted at this node.");
      }
    } else {
      RCLCPP_WARN(
        get_logger(), "extra component argument '%s' is not known: it is ignored",
        argument.get_name().c_str());
    }
  }
  return options;
}

// The wrapper must already be stored under node_id, since operator[] would otherwise insert an
// empty one. If the executor is gone, nothing is added.
void ComponentManager::add_node_to_executor(uint64_t node_id)
{
  if (auto executor = executor_.lock()) {
    executor->add_node(node_wrappers_[node_id].get_node_base_interface(), true);
  }
}

void ComponentManager::remove_node_from_executor(uint64_t node_id)
{
  // Uses find, not operator[], so that an unknown id does not create an entry.
  const auto wrapper = node_wrappers_.find(node_id);
  if (wrapper == node_wrappers_.end()) {
    return;
  }
  if (auto executor = executor_.lock()) {
    executor->remove_node(wrapper->second.get_node_base_interface(), true);
  }
}

// Looks the class up in the index, loads its library, constructs the node, then hands it to the
// executor. ComponentManagerException is the route by which the helpers report failure to the
// requester.
void ComponentManager::on_load_node(
  const std::shared_ptr<rmw_request_id_t>, const std::shared_ptr<LoadNode::Request> request,
  std::shared_ptr<LoadNode::Response> response)
{
  response->success = false;
  response->unique_id = 0;
  try {
    for (const auto & resource : get_component_resources(request->package_name)) {
      if (resource.first != request->plugin_name) {
        continue;
      }
      auto factory = create_component_factory(resource);
      if (factory == nullptr) {
        // A class that is indexed but not registered by its library ends in the same error as one
        // that is not indexed.
        break;
      }
      // Built before an id is taken, so a rejected extra argument does not use one up.
      const rclcpp::NodeOptions options = create_node_options(request);
      // Taken before the constructor runs: one that throws uses its id up, as in Humble.
      const uint64_t node_id = unique_id_++;
      try {
        node_wrappers_[node_id] = factory->create_node_instance(options);
      } catch (const std::exception & e) {
        // operator[] may have inserted an empty wrapper before the constructor threw; left in
        // place, it would show up in on_list_nodes.
        node_wrappers_.erase(node_id);
        throw ComponentManagerException(
                std::string("Component constructor threw an exception: ") + e.what());
      } catch (...) {
        // Covers thrown values not derived from std::exception, which the outer handler would let
        // through.
        node_wrappers_.erase(node_id);
        throw ComponentManagerException("Component constructor threw an exception");
      }
      add_node_to_executor(node_id);
      // Asked of the finished node, so it reflects any remapped name and namespace.
      response->full_node_name =
        node_wrappers_[node_id].get_node_base_interface()->get_fully_qualified_name();
      response->unique_id = node_id;
      response->success = true;
      return;
    }
    RCLCPP_ERROR(
      get_logger(),
      "Failed to find class with the requested plugin name '%s' in the loaded library",
      request->plugin_name.c_str());
    response->error_message = kNoSuchClass;
  } catch (const ComponentManagerException & e) {
    RCLCPP_ERROR(get_logger(), "%s", e.what());
    response->error_message = e.what();
  }
}

void ComponentManager::on_unload_node(
  const std::shared_ptr<rmw_request_id_t>, const std::shared_ptr<UnloadNode::Request> request,
  std::shared_ptr<UnloadNode::Response> response)
{
  if (node_wrappers_.find(request->unique_id) == node_wrappers_.end()) {
    response->success = false;
    response->error_message = "No node found with unique_id: " + std::to_string(request->unique_id);
    RCLCPP_WARN(get_logger(), "%s", response->error_message.c_str());
    return;
  }
  // Must come before the erase, because the removal looks the wrapper up by its id.
  remove_node_from_executor(request->unique_id);
  node_wrappers_.erase(request->unique_id);
  response->success = true;
}

void ComponentManager::on_list_nodes(
  const std::shared_ptr<rmw_request_id_t>, const std::shared_ptr<ListNodes::Request>,
  std::shared_ptr<ListNodes::Response> response)
{
  // Both arrays are filled in the same pass, so equal positions describe the same node.
  for (auto & wrapper : node_wrappers_) {
    response->unique_ids.push_back(wrapper.first);
    response->full_node_names.push_back(
      wrapper.second.get_node_base_interface()->get_fully_qualified_name());
  }
}

}  // namespace rclcpp_components
