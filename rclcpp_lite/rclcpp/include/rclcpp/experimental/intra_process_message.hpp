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

#ifndef RCLCPP__EXPERIMENTAL__INTRA_PROCESS_MESSAGE_HPP_
#define RCLCPP__EXPERIMENTAL__INTRA_PROCESS_MESSAGE_HPP_

#include <memory>

namespace rclcpp
{
namespace experimental
{

/// How to copy and free a message of one type: what delivery within the process needs of the
/// type, so that the rest of it is the same code for every type.
struct MessageOps
{
  void * (* copy)(const void * message);
  void (* destroy)(void * message);
};

template<typename MessageT>
const MessageOps & message_ops()
{
  static const MessageOps ops{
    [](const void * message) -> void * {
      return new MessageT(*static_cast<const MessageT *>(message));
    },
    [](void * message) {delete static_cast<MessageT *>(message);}};
  return ops;
}

using OwnedMessage = std::unique_ptr<void, void (*)(void *)>;

/// One message handed to a subscription: either shared with other subscriptions, or its own.
struct IntraProcessMessage
{
  std::shared_ptr<const void> shared;
  OwnedMessage owned{nullptr, nullptr};
};

}  // namespace experimental
}  // namespace rclcpp

#endif  // RCLCPP__EXPERIMENTAL__INTRA_PROCESS_MESSAGE_HPP_
