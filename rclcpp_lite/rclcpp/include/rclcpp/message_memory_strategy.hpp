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

#ifndef RCLCPP__MESSAGE_MEMORY_STRATEGY_HPP_
#define RCLCPP__MESSAGE_MEMORY_STRATEGY_HPP_

#include <memory>

#include "rclcpp/macros.hpp"

namespace rclcpp
{
namespace message_memory_strategy
{

/// Where a subscription gets the message object that each take fills.
template<typename MessageT, typename Alloc = std::allocator<void>>
class MessageMemoryStrategy
{
public:
  RCLCPP_SMART_PTR_DEFINITIONS(MessageMemoryStrategy)

  virtual ~MessageMemoryStrategy() = default;

  static SharedPtr create_default()
  {
    return std::make_shared<MessageMemoryStrategy<MessageT, Alloc>>();
  }

  /// The message the previous take filled, when nobody kept it: a subscription whose callback
  /// does not hold on to its messages allocates none in steady state. A take overwrites every
  /// field, so what the message held before does not show through.
  virtual std::shared_ptr<MessageT> borrow_message()
  {
    if (!spare_ || spare_.use_count() != 1) {
      spare_ = std::make_shared<MessageT>();
    }
    return spare_;
  }

  virtual void return_message(std::shared_ptr<MessageT> & msg)
  {
    msg.reset();
  }

private:
  std::shared_ptr<MessageT> spare_;
};

}  // namespace message_memory_strategy
}  // namespace rclcpp

#endif  // RCLCPP__MESSAGE_MEMORY_STRATEGY_HPP_
