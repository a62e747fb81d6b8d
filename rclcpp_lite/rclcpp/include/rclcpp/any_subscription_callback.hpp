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

#ifndef RCLCPP__ANY_SUBSCRIPTION_CALLBACK_HPP_
#define RCLCPP__ANY_SUBSCRIPTION_CALLBACK_HPP_

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

#include "rclcpp/function_traits.hpp"
#include "rclcpp/message_info.hpp"
#include "rclcpp/serialized_message.hpp"
#include "rclcpp/type_adapter.hpp"

namespace rclcpp
{

namespace detail
{
// False for every type, yet dependent on its parameter: a static_assert on it in a template fails
// only when the branch holding it is instantiated, not as soon as the template is parsed.
template<typename>
struct always_false : std::false_type {};
}  // namespace detail

/// Holds a subscription's callback in whichever of the accepted forms it was written, and
/// calls it with a message the executor has taken.
template<typename MessageT, typename AllocatorT = std::allocator<void>>
class AnySubscriptionCallback
{
public:
  /// The message on the wire, and the user's own type when MessageT is a TypeAdapter.
  using ROSMessageType = typename TypeAdapter<MessageT>::ros_message_type;
  using CustomType = typename TypeAdapter<MessageT>::custom_type;
  // Decides at compile time whether CustomVariant has any callback forms beyond monostate, and
  // whether dispatch_delivered() looks at custom_callback_ at all.
  static constexpr bool is_adapted = TypeAdapter<MessageT>::is_specialized::value;

  using ConstRefCallback = std::function<void (const ROSMessageType &)>;
  using ConstRefWithInfoCallback =
    std::function<void (const ROSMessageType &, const MessageInfo &)>;
  using UniquePtrCallback = std::function<void (std::unique_ptr<ROSMessageType>)>;
  using UniquePtrWithInfoCallback =
    std::function<void (std::unique_ptr<ROSMessageType>, const MessageInfo &)>;
  using SharedConstPtrCallback = std::function<void (std::shared_ptr<const ROSMessageType>)>;
  using SharedConstPtrWithInfoCallback =
    std::function<void (std::shared_ptr<const ROSMessageType>, const MessageInfo &)>;
  using ConstRefSharedConstPtrCallback =
    std::function<void (const std::shared_ptr<const ROSMessageType> &)>;
  using ConstRefSharedConstPtrWithInfoCallback =
    std::function<void (const std::shared_ptr<const ROSMessageType> &, const MessageInfo &)>;
  using SharedPtrCallback = std::function<void (std::shared_ptr<ROSMessageType>)>;
  using SharedPtrWithInfoCallback =
    std::function<void (std::shared_ptr<ROSMessageType>, const MessageInfo &)>;

  using Variant = std::variant<
    std::monostate,
    ConstRefCallback, ConstRefWithInfoCallback,
    UniquePtrCallback, UniquePtrWithInfoCallback,
    SharedConstPtrCallback, SharedConstPtrWithInfoCallback,
    ConstRefSharedConstPtrCallback, ConstRefSharedConstPtrWithInfoCallback,
    SharedPtrCallback, SharedPtrWithInfoCallback>;

  // The message's bytes, as they came: the subscription takes them unread.
  using ConstRefSerializedMessageCallback = std::function<void (const SerializedMessage &)>;
  using ConstRefSerializedMessageWithInfoCallback =
    std::function<void (const SerializedMessage &, const MessageInfo &)>;
  using UniquePtrSerializedMessageCallback =
    std::function<void (std::unique_ptr<SerializedMessage>)>;
  using UniquePtrSerializedMessageWithInfoCallback =
    std::function<void (std::unique_ptr<SerializedMessage>, const MessageInfo &)>;
  using SharedConstPtrSerializedMessageCallback =
    std::function<void (std::shared_ptr<const SerializedMessage>)>;
  using SharedConstPtrSerializedMessageWithInfoCallback =
    std::function<void (std::shared_ptr<const SerializedMessage>, const MessageInfo &)>;
  using ConstRefSharedConstPtrSerializedMessageCallback =
    std::function<void (const std::shared_ptr<const SerializedMessage> &)>;
  using ConstRefSharedConstPtrSerializedMessageWithInfoCallback =
    std::function<void (const std::shared_ptr<const SerializedMessage> &, const MessageInfo &)>;
  using SharedPtrSerializedMessageCallback =
    std::function<void (std::shared_ptr<SerializedMessage>)>;
  using SharedPtrSerializedMessageWithInfoCallback =
    std::function<void (std::shared_ptr<SerializedMessage>, const MessageInfo &)>;

  using SerializedVariant = std::variant<
    std::monostate,
    ConstRefSerializedMessageCallback, ConstRefSerializedMessageWithInfoCallback,
    UniquePtrSerializedMessageCallback, UniquePtrSerializedMessageWithInfoCallback,
    SharedConstPtrSerializedMessageCallback, SharedConstPtrSerializedMessageWithInfoCallback,
    ConstRefSharedConstPtrSerializedMessageCallback,
    ConstRefSharedConstPtrSerializedMessageWithInfoCallback,
    SharedPtrSerializedMessageCallback, SharedPtrSerializedMessageWithInfoCallback>;

  // The user's own type, converted from each message by the TypeAdapter.
  using ConstRefCustomCallback = std::function<void (const CustomType &)>;
  using ConstRefCustomWithInfoCallback =
    std::function<void (const CustomType &, const MessageInfo &)>;
  using UniquePtrCustomCallback = std::function<void (std::unique_ptr<CustomType>)>;
  using UniquePtrCustomWithInfoCallback =
    std::function<void (std::unique_ptr<CustomType>, const MessageInfo &)>;
  using SharedConstPtrCustomCallback = std::function<void (std::shared_ptr<const CustomType>)>;
  using SharedConstPtrCustomWithInfoCallback =
    std::function<void (std::shared_ptr<const CustomType>, const MessageInfo &)>;
  using SharedPtrCustomCallback = std::function<void (std::shared_ptr<CustomType>)>;
  using SharedPtrCustomWithInfoCallback =
    std::function<void (std::shared_ptr<CustomType>, const MessageInfo &)>;

  using CustomVariant = std::conditional_t<
    is_adapted,
    std::variant<
      std::monostate, ConstRefCustomCallback, ConstRefCustomWithInfoCallback,
      UniquePtrCustomCallback, UniquePtrCustomWithInfoCallback, SharedConstPtrCustomCallback,
      SharedConstPtrCustomWithInfoCallback, SharedPtrCustomCallback,
      SharedPtrCustomWithInfoCallback>,
    std::variant<std::monostate>>;

  // Sorts the callback by its argument list at compile time and stores it in one of three
  // variants: bytes, the adapter's own type, or the ROS message. Only the matching branch is
  // instantiated, which matters because wrapping the callback in a std::function of the wrong
  // signature need not compile.
  template<typename CallbackT>
  AnySubscriptionCallback & set(CallbackT callback)
  {
    using function_traits::same_arguments;
    if constexpr (is_serialized<CallbackT>()) {
      set_serialized(std::move(callback));
    } else if constexpr (is_custom<CallbackT>()) {
      set_custom(std::move(callback));
    } else if constexpr (same_arguments<CallbackT, SharedPtrCallback>::value) {
      // Converting to the named std::function first picks the right set_deprecated() overload;
      // going through that function rather than assigning here is what makes the compiler warn the
      // user about this form.
      set_deprecated(SharedPtrCallback(std::move(callback)));
    } else if constexpr (same_arguments<CallbackT, SharedPtrWithInfoCallback>::value) {
      set_deprecated(SharedPtrWithInfoCallback(std::move(callback)));
    } else if constexpr (same_arguments<CallbackT, ConstRefCallback>::value) {
      // The form is named explicitly because a bare lambda may convert to several alternatives.
      // One taking std::shared_ptr<const M> by value, for example, can also be called through the
      // const-reference and the changeable pointer signatures, so a plain assignment to the
      // variant would be ambiguous.
      callback_ = ConstRefCallback(std::move(callback));
    } else if constexpr (same_arguments<CallbackT, ConstRefWithInfoCallback>::value) {
      callback_ = ConstRefWithInfoCallback(std::move(callback));
    } else if constexpr (same_arguments<CallbackT, UniquePtrCallback>::value) {
      callback_ = UniquePtrCallback(std::move(callback));
    } else if constexpr (same_arguments<CallbackT, UniquePtrWithInfoCallback>::value) {
      callback_ = UniquePtrWithInfoCallback(std::move(callback));
    } else if constexpr (same_arguments<CallbackT, SharedConstPtrCallback>::value) {
      callback_ = SharedConstPtrCallback(std::move(callback));
    } else if constexpr (same_arguments<CallbackT, SharedConstPtrWithInfoCallback>::value) {
      callback_ = SharedConstPtrWithInfoCallback(std::move(callback));
    } else if constexpr (same_arguments<CallbackT, ConstRefSharedConstPtrCallback>::value) {
      callback_ = ConstRefSharedConstPtrCallback(std::move(callback));
    } else if constexpr (takes<CallbackT, ConstRefSharedConstPtrWithInfoCallback>()) {
      callback_ = ConstRefSharedConstPtrWithInfoCallback(std::move(callback));
    } else {
      // Reached when no form matched, so a callback of the wrong signature stops the build with
      // this text instead of a long std::function conversion error.
      static_assert(
        detail::always_false<CallbackT>::value,
        "the callback does not take one of the message forms a subscription accepts");
    }
    return *this;
  }

  // Holds nothing but the assignment; it exists as a function of its own so that the deprecation
  // attribute has something to attach to. The form still works, and dispatch_delivered() gives it
  // a message it may change.
  [[deprecated("use 'void(std::shared_ptr<const MessageT>)' instead")]]
  void set_deprecated(SharedPtrCallback callback)
  {
    callback_ = std::move(callback);
  }

  [[deprecated("use 'void(std::shared_ptr<const MessageT>, const rclcpp::MessageInfo &)' instead")]]
  void set_deprecated(SharedPtrWithInfoCallback callback)
  {
    callback_ = std::move(callback);
  }

  /// Whether the callback takes the message's bytes rather than the message.
  bool is_serialized_message_callback() const {return serialized_callback_.index() != 0;}

  /// For a callback of the message's bytes: as dispatch() does with a message.
  void dispatch_serialized(
    std::shared_ptr<SerializedMessage> message, const MessageInfo & message_info)
  {
    // The variant's active alternative selects the branch at compile time for each form, so one
    // generic lambda covers them all. The message pointer must not be null, since several branches
    // dereference it unchecked.
    std::visit(
      [&message, &message_info](auto & callback) {
        using T = std::decay_t<decltype(callback)>;
        // Index 0, the monostate, means no callback of the bytes was set;
        // is_serialized_message_callback() tells a caller this beforehand.
        if constexpr (std::is_same_v<T, std::monostate>) {
          throw std::runtime_error("dispatch called on an unset AnySubscriptionCallback");
        } else if constexpr (std::is_same_v<T, ConstRefSerializedMessageCallback>) {
          callback(*message);
        } else if constexpr (std::is_same_v<T, ConstRefSerializedMessageWithInfoCallback>) {
          callback(*message, message_info);
        } else if constexpr (std::is_same_v<T, UniquePtrSerializedMessageCallback>) {
          // The new object is built from the shared one as an rvalue, so the bytes may be moved
          // out rather than copied. Whoever else holds the same pointer must not count on its
          // content after this call.
          callback(std::make_unique<SerializedMessage>(std::move(*message)));
        } else if constexpr (std::is_same_v<T, UniquePtrSerializedMessageWithInfoCallback>) {
          callback(std::make_unique<SerializedMessage>(std::move(*message)), message_info);
        } else if constexpr (passes_serialized_pointer_alone<T>()) {
          callback(message);
        } else {
          // What remains here are the three pointer forms with message info; a changeable pointer
          // converts to the const ones by itself.
          callback(message, message_info);
        }
      }, serialized_callback_);
  }

  /// Shared-pointer forms get this very message; unique-pointer forms get a copy of their own.
  /// A callback of the user's own type gets the message converted.
  void dispatch(std::shared_ptr<ROSMessageType> message, const MessageInfo & message_info)
  {
    // The reference has to be bound before the pointer is moved on the next line, because the
    // moved-from pointer is null. It stays valid afterwards, as moving a shared_ptr does not move
    // the message. A null message is not allowed.
    Delivered delivered{*message};
    delivered.mutable_shared = std::move(message);
    dispatch_delivered(delivered, message_info);
  }

  /// Whether the callback takes a shared message it may not change, so that messages handed
  /// over within the process can be shared with it rather than copied for it.
  bool use_take_shared_method() const
  {
    // Looks only at callback_, so a callback of the bytes or of the custom type does not count.
    // Plain const-reference forms also give false, although dispatch_delivered() passes them the
    // message without a copy.
    return std::holds_alternative<SharedConstPtrCallback>(callback_) ||
           std::holds_alternative<SharedConstPtrWithInfoCallback>(callback_) ||
           std::holds_alternative<ConstRefSharedConstPtrCallback>(callback_) ||
           std::holds_alternative<ConstRefSharedConstPtrWithInfoCallback>(callback_);
  }

  /// A message shared with other subscriptions: forms that may change it get a copy.
  void dispatch_intra_process(
    std::shared_ptr<const ROSMessageType> message, const MessageInfo & message_info)
  {
    // Only the const pointer is filled in, and that is what forces unique() and
    // shared_changeable() to copy: neither can get a changeable message out of it.
    Delivered delivered{*message};
    delivered.shared = std::move(message);
    dispatch_delivered(delivered, message_info);
  }

  /// A message of this subscription's own: every form gets it without a copy.
  void dispatch_intra_process(
    std::unique_ptr<ROSMessageType> message, const MessageInfo & message_info)
  {
    // Again the reference comes first, then the move: it refers to the object that delivered.owned
    // holds from the next line on.
    Delivered delivered{*message};
    delivered.owned = std::move(message);
    dispatch_delivered(delivered, message_info);
  }

private:
  /// A message as it came: shared (changeable or not) or owned; each form of the callback
  /// takes it as it is where it can, and a copy where it must.
  struct Delivered
  {
    // Refers to the message held by whichever one of the three pointers the dispatcher filled in.
    // Once unique() or shared_changeable() has given the owned message away, its life is in the
    // callback's hands, so this must not be read after that.
    const ROSMessageType & message;
    std::shared_ptr<ROSMessageType> mutable_shared{};
    std::shared_ptr<const ROSMessageType> shared{};
    std::unique_ptr<ROSMessageType> owned{};

    // Gives away the owned message if there is one and otherwise copies. It is meant to be called
    // once per delivery, since the first call empties owned.
    std::unique_ptr<ROSMessageType> unique()
    {
      return owned ? std::move(owned) : std::make_unique<ROSMessageType>(message);
    }
    // Never copies as long as one of the three pointers is set: a shared message is returned as it
    // is, and an owned one is turned into a shared one by shared_changeable().
    std::shared_ptr<const ROSMessageType> shared_const()
    {
      if (shared) {
        return shared;
      }
      return mutable_shared ? mutable_shared : shared_changeable();
    }
    // Tries the ways without a copy first: the changeable pointer, then the owned message, whose
    // ownership passes to the new shared_ptr.
    std::shared_ptr<ROSMessageType> shared_changeable()
    {
      if (mutable_shared) {
        return mutable_shared;
      }
      if (owned) {
        return std::shared_ptr<ROSMessageType>(std::move(owned));
      }
      // Reached when the message came as a pointer to const. Other subscriptions may be reading
      // it, so the callback gets a copy that it can change.
      return std::make_shared<ROSMessageType>(message);
    }
  };

  // The common end of dispatch() and both dispatch_intra_process() overloads. They differ only in
  // which pointer of Delivered they fill in, and that decides here which forms cost a copy.
  void dispatch_delivered(Delivered & delivered, const MessageInfo & message_info)
  {
    // Must be a compile-time test: for a message without an adapter, dispatch_custom() and its
    // conversion are then not instantiated.
    if constexpr (is_adapted) {
      if (custom_callback_.index() != 0) {
        dispatch_custom(delivered.message, message_info);
        // Without this return the visit below would go on to callback_, which throws when only a
        // custom callback has been set.
        return;
      }
    }
    std::visit(
      [&delivered, &message_info](auto & callback) {
        using T = std::decay_t<decltype(callback)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          // Also thrown when only a callback of the bytes was set, since that one lives in
          // serialized_callback_ and has to be reached through dispatch_serialized().
          throw std::runtime_error("dispatch called on an unset AnySubscriptionCallback");
        } else if constexpr (std::is_same_v<T, ConstRefCallback>) {
          callback(delivered.message);
        } else if constexpr (std::is_same_v<T, ConstRefWithInfoCallback>) {
          callback(delivered.message, message_info);
        } else if constexpr (std::is_same_v<T, UniquePtrCallback>) {
          // For a message that came through dispatch() this is a copy; for one handed over as a
          // unique_ptr it is the very same object.
          callback(delivered.unique());
        } else if constexpr (std::is_same_v<T, UniquePtrWithInfoCallback>) {
          callback(delivered.unique(), message_info);
        } else if constexpr (std::is_same_v<T, SharedPtrCallback>) {
          callback(delivered.shared_changeable());
        } else if constexpr (std::is_same_v<T, SharedPtrWithInfoCallback>) {
          callback(delivered.shared_changeable(), message_info);
        } else if constexpr (passes_pointer_alone<T>()) {
          callback(delivered.shared_const());
        } else {
          // The two const pointer forms with message info end up here. A new alternative added to
          // Variant without a branch of its own would land here too.
          callback(delivered.shared_const(), message_info);
        }
      }, callback_);
  }

  // Shorthand for comparing the argument list of a callback with that of a std::function form.
  template<typename CallbackT, typename SignatureT>
  static constexpr bool takes()
  {
    return function_traits::same_arguments<CallbackT, SignatureT>::value;
  }

  // Tells pointer forms without message info from those with it. The changeable pointer is in this
  // list, unlike in passes_pointer_alone(), because dispatch_serialized() has no separate branch
  // for it.
  template<typename T>
  static constexpr bool passes_serialized_pointer_alone()
  {
    return std::is_same<T, SharedConstPtrSerializedMessageCallback>::value ||
           std::is_same<T, ConstRefSharedConstPtrSerializedMessageCallback>::value ||
           std::is_same<T, SharedPtrSerializedMessageCallback>::value;
  }

  // Whether the callback takes the adapter's own type. An adapted subscription may still have a
  // callback of the ROS message; that gives false here and goes to callback_.
  template<typename CallbackT>
  static constexpr bool is_custom()
  {
    // Without an adapter CustomVariant holds nothing but monostate, so true would send
    // set_custom() past the end of the variant.
    if constexpr (!is_adapted) {
      return false;
    } else {
      return takes<CallbackT, ConstRefCustomCallback>() ||
             takes<CallbackT, ConstRefCustomWithInfoCallback>() ||
             takes<CallbackT, UniquePtrCustomCallback>() ||
             takes<CallbackT, UniquePtrCustomWithInfoCallback>() ||
             takes<CallbackT, SharedConstPtrCustomCallback>() ||
             takes<CallbackT, SharedConstPtrCustomWithInfoCallback>() ||
             takes<CallbackT, SharedPtrCustomCallback>() ||
             takes<CallbackT, SharedPtrCustomWithInfoCallback>();
    }
  }

  // Used after the reference and unique_ptr forms have been dealt with, to decide whether a shared
  // pointer goes out with or without the message info.
  template<typename T>
  static constexpr bool passes_custom_pointer_alone()
  {
    return std::is_same<T, SharedConstPtrCustomCallback>::value ||
           std::is_same<T, SharedPtrCustomCallback>::value;
  }

  // Walks the alternatives of CustomVariant at compile time, starting at 1 to skip monostate. A
  // callback taking (std::unique_ptr<CustomType>, const MessageInfo &) fails at 1, 2 and 3 and is
  // stored at 4. The walk has no end test: is_custom() must have said yes first, so its list and
  // the variant have to be kept in step.
  template<typename CallbackT, size_t Index = 1>
  void set_custom(CallbackT callback)
  {
    using Form = std::variant_alternative_t<Index, CustomVariant>;
    if constexpr (takes<CallbackT, Form>()) {
      custom_callback_ = Form(std::move(callback));
    } else {
      set_custom<CallbackT, Index + 1>(std::move(callback));
    }
  }

  void dispatch_custom(const ROSMessageType & message, const MessageInfo & message_info)
  {
    // The converted object is new for each delivery, so the callback may change or keep it without
    // touching the ROS message, which other subscriptions may share. CustomType must be default
    // constructible, as the adapter fills in an existing object.
    auto custom = std::make_unique<CustomType>();
    TypeAdapter<MessageT>::convert_to_custom(message, *custom);
    std::visit(
      [&custom, &message_info](auto & callback) {
        using T = std::decay_t<decltype(callback)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          throw std::runtime_error("dispatch called on an unset AnySubscriptionCallback");
        } else if constexpr (std::is_same_v<T, ConstRefCustomCallback>) {
          // The object still belongs to the local pointer, so the reference is good only until the
          // callback returns.
          callback(*custom);
        } else if constexpr (std::is_same_v<T, ConstRefCustomWithInfoCallback>) {
          callback(*custom, message_info);
        } else if constexpr (std::is_same_v<T, UniquePtrCustomCallback>) {
          callback(std::move(custom));
        } else if constexpr (std::is_same_v<T, UniquePtrCustomWithInfoCallback>) {
          callback(std::move(custom), message_info);
        } else if constexpr (passes_custom_pointer_alone<T>()) {
          // Ownership passes from the unique_ptr to a shared_ptr without copying the object; the
          // form taking a pointer to const gets it through the usual conversion.
          callback(std::shared_ptr<CustomType>(std::move(custom)));
        } else {
          callback(std::shared_ptr<CustomType>(std::move(custom)), message_info);
        }
      }, custom_callback_);
  }

  // Checked first in set(). It has to name the same forms as SerializedVariant: one listed only
  // here would send set_serialized() past the variant's last alternative, and one missing here
  // would not be recognized as a callback of the bytes.
  template<typename CallbackT>
  static constexpr bool is_serialized()
  {
    return takes<CallbackT, ConstRefSerializedMessageCallback>() ||
           takes<CallbackT, ConstRefSerializedMessageWithInfoCallback>() ||
           takes<CallbackT, UniquePtrSerializedMessageCallback>() ||
           takes<CallbackT, UniquePtrSerializedMessageWithInfoCallback>() ||
           takes<CallbackT, SharedConstPtrSerializedMessageCallback>() ||
           takes<CallbackT, SharedConstPtrSerializedMessageWithInfoCallback>() ||
           takes<CallbackT, ConstRefSharedConstPtrSerializedMessageCallback>() ||
           takes<CallbackT, ConstRefSharedConstPtrSerializedMessageWithInfoCallback>() ||
           takes<CallbackT, SharedPtrSerializedMessageCallback>() ||
           takes<CallbackT, SharedPtrSerializedMessageWithInfoCallback>();
  }

  /// Into the first form of the serialized variant the callback takes.
  template<typename CallbackT, size_t Index = 1>
  void set_serialized(CallbackT callback)
  {
    using Form = std::variant_alternative_t<Index, SerializedVariant>;
    // Index 0 is monostate, so the search begins at 1. A callback taking
    // std::unique_ptr<SerializedMessage> is turned down at 1 and 2 and stored at 3.
    if constexpr (takes<CallbackT, Form>()) {
      serialized_callback_ = Form(std::move(callback));
    } else {
      set_serialized<CallbackT, Index + 1>(std::move(callback));
    }
  }

  // The changeable pointer form is left out because dispatch_delivered() handles it earlier, with
  // shared_changeable() rather than shared_const().
  template<typename T>
  static constexpr bool passes_pointer_alone()
  {
    return std::is_same<T, SharedConstPtrCallback>::value ||
           std::is_same<T, ConstRefSharedConstPtrCallback>::value;
  }

  // Callbacks of the ROS message itself. All three variants start out as monostate, which is how
  // the dispatch functions recognize that nothing was set.
  Variant callback_;
  // Kept apart from callback_ because a callback of the bytes is dispatched by its own function,
  // with a SerializedMessage instead of a ROS message.
  SerializedVariant serialized_callback_;
  // Takes precedence over callback_ in dispatch_delivered() when set; without an adapter it can
  // hold only monostate.
  CustomVariant custom_callback_;
};

}  // namespace rclcpp

#endif  // RCLCPP__ANY_SUBSCRIPTION_CALLBACK_HPP_
