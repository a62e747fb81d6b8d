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

#ifndef RCLCPP__LOANED_MESSAGE_HPP_
#define RCLCPP__LOANED_MESSAGE_HPP_

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "rclcpp/logging.hpp"

namespace rclcpp
{

class PublisherBase;

namespace detail
{
/// PublisherBase::can_loan_messages, for a header that PublisherBase's own includes.
bool publisher_can_loan_messages(const PublisherBase & publisher);
}  // namespace detail

/// A message to publish, lent by the middleware where it can lend, to save a copy. Cyclone DDS
/// without shared memory, as here, cannot: the message comes from the allocator instead, as on
/// Humble over the same middleware.
template<typename MessageT, typename AllocatorT = std::allocator<void>>
class LoanedMessage
{
public:
  using MessageAllocatorTraits = std::allocator_traits<
    typename std::allocator_traits<AllocatorT>::template rebind_alloc<MessageT>>;
  using MessageAllocator = typename MessageAllocatorTraits::allocator_type;

  LoanedMessage(const rclcpp::PublisherBase & publisher, MessageAllocator allocator)
  : allocator_(std::move(allocator))
  {
    if (!detail::publisher_can_loan_messages(publisher)) {
      RCLCPP_INFO_ONCE(
        rclcpp::get_logger("rclcpp"),
        "Currently used middleware can't loan messages. Local allocator will be used.");
    }
    message_ = MessageAllocatorTraits::allocate(allocator_, 1);
    try {
      MessageAllocatorTraits::construct(allocator_, message_);
    } catch (...) {
      MessageAllocatorTraits::deallocate(allocator_, message_, 1);
      throw;
    }
  }

  LoanedMessage(LoanedMessage && other)
  : allocator_(std::move(other.allocator_)), message_(std::exchange(other.message_, nullptr)) {}

  LoanedMessage(const LoanedMessage &) = delete;
  LoanedMessage & operator=(const LoanedMessage &) = delete;
  LoanedMessage & operator=(LoanedMessage &&) = delete;

  virtual ~LoanedMessage()
  {
    if (message_ != nullptr) {
      MessageAllocatorTraits::destroy(allocator_, message_);
      MessageAllocatorTraits::deallocate(allocator_, message_, 1);
    }
  }

  /// False once released or published.
  bool is_valid() const {return message_ != nullptr;}

  /// Throws std::runtime_error once released or published.
  MessageT & get() const
  {
    if (message_ == nullptr) {
      throw std::runtime_error("loaned message is not valid");
    }
    return *message_;
  }

  /// The message, no longer this one's, with what frees it.
  std::unique_ptr<MessageT, std::function<void(MessageT *)>> release()
  {
    MessageAllocator allocator = allocator_;
    return std::unique_ptr<MessageT, std::function<void(MessageT *)>>(
      std::exchange(message_, nullptr), [allocator](MessageT * message) mutable {
        MessageAllocatorTraits::destroy(allocator, message);
        MessageAllocatorTraits::deallocate(allocator, message, 1);
      });
  }

private:
  MessageAllocator allocator_;
  MessageT * message_ = nullptr;
};

}  // namespace rclcpp

#endif  // RCLCPP__LOANED_MESSAGE_HPP_
