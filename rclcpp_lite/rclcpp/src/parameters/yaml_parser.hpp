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

#ifndef PARAMETERS__YAML_PARSER_HPP_
#define PARAMETERS__YAML_PARSER_HPP_

#include <yaml.h>

namespace rclcpp
{
namespace detail
{
namespace ros_arguments
{

/// libyaml counts lines from 0; rcl's messages count them from 1.
int event_line(const yaml_event_t & event);

/// Owns one libyaml event.
class YamlEvent
{
public:
  YamlEvent() = default;
  YamlEvent(const YamlEvent &) = delete;
  YamlEvent & operator=(const YamlEvent &) = delete;
  ~YamlEvent();

  /// False on a YAML syntax error; the event is then not owned.
  bool read(yaml_parser_t * parser);

  const yaml_event_t & raw() const {return raw_;}
  yaml_event_type_t type() const {return raw_.type;}
  int line() const {return event_line(raw_);}

private:
  yaml_event_t raw_{};
  bool owned_ = false;
};

/// Owns one libyaml parser.
class YamlParser
{
public:
  YamlParser();
  YamlParser(const YamlParser &) = delete;
  YamlParser & operator=(const YamlParser &) = delete;
  ~YamlParser();

  bool ok() const {return ok_;}
  yaml_parser_t * get() {return &parser_;}

private:
  yaml_parser_t parser_{};
  bool ok_ = false;
};

}  // namespace ros_arguments
}  // namespace detail
}  // namespace rclcpp

#endif  // PARAMETERS__YAML_PARSER_HPP_
