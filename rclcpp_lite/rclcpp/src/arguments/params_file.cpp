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

#include "arguments/params_file.hpp"

#include <yaml.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "parameters/yaml_parser.hpp"
#include "parameters/yaml_values.hpp"

namespace rclcpp
{
namespace detail
{
namespace ros_arguments
{
namespace
{

// Beyond any real parameter file; keeps a hostile one from exhausting the stack.
constexpr int kMaxYamlDepth = 128;

/// Reads a parameter file: node names (nested keys joined with '/') down to `ros__parameters`,
/// then parameters (nested keys joined with '.') with scalar or sequence values.
class ParamsFileReader
{
public:
  // Both the parser and the error state are borrowed, so they must outlive the reader, and the
  // parser must already have its input set when read() runs.
  ParamsFileReader(yaml_parser_t * parser, ErrorState & error)
  : parser_(parser), error_(error) {}

  // Pulls events until the stream ends. Overrides gather in overrides_ and are moved out only at
  // the stream end, so a failure halfway leaves the caller's vector untouched. Several YAML
  // documents in one file add to the same list in file order.
  bool read(std::vector<ParameterOverride> * overrides)
  {
    while (true) {
      YamlEvent event;
      if (!next(event)) {
        return false;
      }
      switch (event.type()) {
        case YAML_STREAM_START_EVENT:
        case YAML_DOCUMENT_START_EVENT:
        case YAML_DOCUMENT_END_EVENT:
          break;
        case YAML_STREAM_END_EVENT:
          *overrides = std::move(overrides_);
          return true;
        case YAML_MAPPING_START_EVENT:
          // The empty node name marks the top level, which is what lets check_not_params_key
          // reject a `ros__parameters` that has no node above it.
          if (!read_node_map("", 1)) {
            return false;
          }
          break;
        case YAML_SCALAR_EVENT:
          // A lone key: nothing to apply, but the same checks as any node-level key.
          if (!check_key(event) || !check_not_params_key(event, "")) {
            return false;
          }
          break;
        default:
          return fail_on_key(event);
      }
    }
  }

private:
  // The line is stored only after a successful read, so when parsing fails the message names the
  // line of the last good event, or 0 if there was none.
  bool next(YamlEvent & event)
  {
    if (!event.read(parser_)) {
      return fail(format("Error parsing a event near line %d", last_line_), __LINE__);
    }
    last_line_ = event.line();
    return true;
  }

  // Returns false in every case so that callers can write `return fail(...)`. They pass their own
  // __LINE__, which makes the recorded position that of the check and not of this helper.
  bool fail(const std::string & message, int line)
  {
    error_.set(message, __FILE__, line);
    return false;
  }

  // Runs on every value before its type is looked at. The outermost map has depth 1, so a map at
  // depth 128 may still open another one, but the first value inside that one (129 > 128) fails,
  // even if it is a plain scalar.
  bool check_depth(int depth, const YamlEvent & event)
  {
    if (depth > kMaxYamlDepth) {
      return fail(format("Mappings nested too deeply at line %d", event.line()), __LINE__);
    }
    return true;
  }

  // The event must be a scalar, since libyaml keeps event data in a union. Quoting is not
  // considered, so an explicit "" is rejected just like a missing key.
  bool check_key(const YamlEvent & event)
  {
    if (event.raw().data.scalar.length == 0) {
      return fail(format("No key at line %d", event.line()), __LINE__);
    }
    return true;
  }

  bool check_not_params_key(const YamlEvent & event, const std::string & node)
  {
    if (node.empty() && std::strcmp(scalar_text(event.raw()), "ros__parameters") == 0) {
      return fail(
        format("There are no node names before ros__parameters at line %d", event.line()),
        __LINE__);
    }
    return true;
  }

  bool fail_on_key(const YamlEvent & event)
  {
    switch (event.type()) {
      case YAML_SEQUENCE_START_EVENT:
        return fail(format("Sequences cannot be key at line %d", event.line()), __LINE__);
      case YAML_ALIAS_EVENT:
        return fail_on_alias(event);
      case YAML_MAPPING_START_EVENT:
        return fail(format("Mappings cannot be key at line %d", event.line()), __LINE__);
      default:
        return fail(format("Unknown YAML event at line %d", event.line()), __LINE__);
    }
  }

  bool fail_on_alias(const YamlEvent & event)
  {
    return fail(format("Will not support aliasing at line %d", event.line()), __LINE__);
  }

  // Entered once the mapping's start event has been consumed, and returns true only after
  // consuming the matching end event, which keeps the caller in step with the stream. Events are
  // taken in pairs, key then value, so the end can only appear in key position.
  bool read_node_map(const std::string & node, int depth)
  {
    while (true) {
      YamlEvent key;
      if (!next(key)) {
        return false;
      }
      if (key.type() == YAML_MAPPING_END_EVENT) {
        return true;
      }
      if (key.type() != YAML_SCALAR_EVENT) {
        return fail_on_key(key);
      }
      if (!check_key(key) || !check_not_params_key(key, node)) {
        return false;
      }
      const std::string name = scalar_text(key.raw());
      YamlEvent value;
      if (!next(value) || !check_depth(depth, value)) {
        return false;
      }
      // Switches from node names to parameters: the path joined so far becomes the node of every
      // override below, and the prefix starts empty. The depth carries on, so the limit covers
      // both kinds of nesting together.
      if (name == "ros__parameters") {
        if (value.type() == YAML_MAPPING_START_EVENT) {
          if (!read_params_map(node, "", depth + 1)) {
            return false;
          }
          continue;
        }
        // An unquoted empty scalar means nothing was written after the colon. A quoted "" is a
        // real value of the wrong kind and gets the message below.
        if (value.type() == YAML_SCALAR_EVENT && value.raw().data.scalar.length == 0 &&
          !is_quoted(value.raw()))
        {
          return fail(format("No value at line %d", value.line()), __LINE__);
        }
        return fail(
          format("Expected a mapping of parameters after ros__parameters at line %d", key.line()),
          __LINE__);
      }
      switch (value.type()) {
        case YAML_MAPPING_START_EVENT: {
            // A key that already ends with '/' gets no second one, as rcl joins node names.
            std::string child = name;
            // A top-level key is used as written, with no slash added in front: `a` holding `b`
            // gives "a/b", while `/` holding `b` gives "/b".
            if (!node.empty()) {
              child = node + (node.back() == '/' ? "" : "/") + name;
            }
            if (!read_node_map(child, depth + 1)) {
              return false;
            }
            break;
          }
        case YAML_SCALAR_EVENT:
          return fail(
            format("Cannot have a value before ros__parameters at line %d", value.line()),
            __LINE__);
        case YAML_SEQUENCE_START_EVENT:
          return fail(
            format(
              "Sequences can only be values and not keys in params. Error at line %d",
              value.line()), __LINE__);
        case YAML_ALIAS_EVENT:
          return fail_on_alias(value);
        default:
          return fail(format("Unknown YAML event at line %d", value.line()), __LINE__);
      }
    }
  }

  // Follows the same key and value pairing as read_node_map, but nested keys extend the prefix:
  // `a` holding `b: 1` records "a.b". A key containing a dot is kept as is, so `a.b: 1` produces
  // the same name, and repeated names are all appended in file order.
  bool read_params_map(const std::string & node, const std::string & prefix, int depth)
  {
    while (true) {
      YamlEvent key;
      if (!next(key)) {
        return false;
      }
      if (key.type() == YAML_MAPPING_END_EVENT) {
        return true;
      }
      if (key.type() != YAML_SCALAR_EVENT) {
        return fail_on_key(key);
      }
      if (!check_key(key)) {
        return false;
      }
      const std::string key_text = scalar_text(key.raw());
      const std::string name = prefix.empty() ? key_text : prefix + "." + key_text;
      YamlEvent value;
      if (!next(value) || !check_depth(depth, value)) {
        return false;
      }
      switch (value.type()) {
        case YAML_SCALAR_EVENT: {
            // Starts afresh for each scalar, so one parameter's type puts no constraint on the
            // next.
            ValueType sequence_type = ValueType::Unknown;
            ValueType type;
            if (!check_scalar_value(value.raw(), false, &sequence_type, &type, error_)) {
              return false;
            }
            overrides_.push_back({node, name, render_scalar(value.raw(), type)});
            break;
          }
        case YAML_SEQUENCE_START_EVENT:
          if (!read_sequence(node, name)) {
            return false;
          }
          break;
        case YAML_MAPPING_START_EVENT:
          // The full dotted name becomes the prefix one level down. An empty mapping adds no
          // override.
          if (!read_params_map(node, name, depth + 1)) {
            return false;
          }
          break;
        case YAML_ALIAS_EVENT:
          return fail_on_alias(value);
        default:
          return fail(format("Unknown YAML event at line %d", value.line()), __LINE__);
      }
    }
  }

  // Rebuilds the sequence as one line of text, for example "[", "[1", "[1, 2" and finally "[1,
  // 2]". The override is recorded only at the end event, so a bad element leaves no partial entry,
  // and an empty sequence yields "[]".
  bool read_sequence(const std::string & node, const std::string & name)
  {
    std::string text = "[";
    // Declared outside the loop because it carries the type state from one element's check to the
    // next.
    ValueType sequence_type = ValueType::Unknown;
    while (true) {
      YamlEvent element;
      if (!next(element)) {
        return false;
      }
      if (element.type() == YAML_SEQUENCE_END_EVENT) {
        overrides_.push_back({node, name, text + "]"});
        return true;
      }
      if (element.type() == YAML_ALIAS_EVENT) {
        return fail_on_alias(element);
      }
      if (element.type() != YAML_SCALAR_EVENT) {
        return fail(
          format("Sequences can only hold scalar values at line %d", element.line()), __LINE__);
      }
      ValueType type;
      if (!check_scalar_value(element.raw(), true, &sequence_type, &type, error_)) {
        return false;
      }
      // A length of 1 means that only the opening bracket is there, so the first element gets no
      // separator.
      text += (text.size() > 1 ? ", " : "") + render_scalar(element.raw(), type);
    }
  }

  yaml_parser_t * parser_;
  ErrorState & error_;
  std::vector<ParameterOverride> overrides_;
  int last_line_ = 0;
};

}  // namespace

// The parser is checked before the file is opened, so neither early return has a file to close.
bool read_params_file(
  const std::string & path, ErrorState & error, std::vector<ParameterOverride> * overrides)
{
  YamlParser parser;
  if (!parser.ok()) {
    error.set("Could not initialize the parser", __FILE__, __LINE__);
    return false;
  }
  FILE * file = std::fopen(path.c_str(), "r");
  if (file == nullptr) {
    error.set("Error opening YAML file", __FILE__, __LINE__);
    return false;
  }
  // libyaml only keeps the handle and reads from it on demand, so the file must stay open until
  // the reader is done, and closing it remains this function's job.
  yaml_parser_set_input_file(parser.get(), file);
  // The result is held back so that the file is closed whether reading succeeded or failed.
  const bool ok = ParamsFileReader(parser.get(), error).read(overrides);
  std::fclose(file);
  return ok;
}

}  // namespace ros_arguments
}  // namespace detail
}  // namespace rclcpp
