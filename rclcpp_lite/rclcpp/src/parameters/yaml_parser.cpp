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

#include "parameters/yaml_parser.hpp"

namespace rclcpp
{
namespace detail
{
namespace ros_arguments
{

int event_line(const yaml_event_t & event)
{
  return static_cast<int>(event.start_mark.line) + 1;
}

YamlEvent::~YamlEvent()
{
  if (owned_) {
    yaml_event_delete(&raw_);
  }
}

bool YamlEvent::read(yaml_parser_t * parser)
{
  owned_ = yaml_parser_parse(parser, &raw_) != 0;
  return owned_;
}

YamlParser::YamlParser()
{
  ok_ = yaml_parser_initialize(&parser_) != 0;
}

YamlParser::~YamlParser()
{
  if (ok_) {
    yaml_parser_delete(&parser_);
  }
}

}  // namespace ros_arguments
}  // namespace detail
}  // namespace rclcpp
