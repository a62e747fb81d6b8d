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

#ifndef RCLCPP__MESSAGE_INFO_HPP_
#define RCLCPP__MESSAGE_INFO_HPP_

#include <cstdint>

namespace rclcpp
{

/// What the middleware tells about a received message besides its content.
struct MessageInfoData
{
  int64_t source_timestamp = 0;    // ns since the epoch, as the publisher stamped it
  int64_t received_timestamp = 0;  // ns since the epoch, when it was taken
  bool from_intra_process = false;
  /// The middleware's handle of the publisher's writer; 0 for a message from within the
  /// process.
  uint64_t publication_handle = 0;
};

class MessageInfo
{
public:
  MessageInfo() = default;
  explicit MessageInfo(const MessageInfoData & data)
  : data_(data) {}

  const MessageInfoData & get_rmw_message_info() const {return data_;}
  MessageInfoData & get_rmw_message_info() {return data_;}

private:
  MessageInfoData data_;
};

}  // namespace rclcpp

#endif  // RCLCPP__MESSAGE_INFO_HPP_
