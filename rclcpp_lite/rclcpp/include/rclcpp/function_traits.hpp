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

#ifndef RCLCPP__FUNCTION_TRAITS_HPP_
#define RCLCPP__FUNCTION_TRAITS_HPP_

#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>

namespace rclcpp
{
namespace function_traits
{

// Argument lists of the callables that callbacks may be: plain functions and function
// pointers, objects with a const call operator (lambdas, std::function), and std::bind over a
// function or a member function. Nothing else has a specialisation on purpose, so that a
// mutable or generic lambda, or std::bind over a noexcept member, is refused at compile time
// here exactly as it is by rclcpp on a robot.

template<typename FunctionT>
struct function_traits
{
  using arguments = typename function_traits<decltype(&FunctionT::operator())>::arguments;
  static constexpr std::size_t arity = std::tuple_size<arguments>::value;
  using return_type = typename function_traits<decltype(&FunctionT::operator())>::return_type;
};

template<typename ReturnT, typename ... Args>
struct function_traits<ReturnT(Args ...)>
{
  using arguments = std::tuple<Args ...>;
  static constexpr std::size_t arity = sizeof...(Args);
  using return_type = ReturnT;
};

template<typename ReturnT, typename ... Args>
struct function_traits<ReturnT (*)(Args ...)>: function_traits<ReturnT(Args ...)>
{};

template<typename ClassT, typename ReturnT, typename ... Args>
struct function_traits<ReturnT (ClassT::*)(Args ...) const>: function_traits<ReturnT(Args ...)>
{};

#if defined(__GLIBCXX__)
template<typename ClassT, typename ReturnT, typename ... Args, typename ... BoundArgs>
struct function_traits<std::_Bind<ReturnT(ClassT::* (BoundArgs ...))(Args ...)>>
  : function_traits<ReturnT(Args ...)>
{};

template<typename ClassT, typename ReturnT, typename ... Args, typename ... BoundArgs>
struct function_traits<std::_Bind<ReturnT(ClassT::* (BoundArgs ...))(Args ...) const>>
  : function_traits<ReturnT(Args ...)>
{};

template<typename ReturnT, typename ... Args, typename ... BoundArgs>
struct function_traits<std::_Bind<ReturnT(*(BoundArgs ...))(Args ...)>>
  : function_traits<ReturnT(Args ...)>
{};
#endif

template<typename FunctionT>
struct function_traits<FunctionT &>: function_traits<FunctionT>
{};

template<typename FunctionT>
struct function_traits<FunctionT &&>: function_traits<FunctionT>
{};

template<typename FunctionT>
struct function_traits<const FunctionT>: function_traits<FunctionT>
{};

/// True when `FunctionT` takes exactly the arguments of `SignatureT` (a function type or a
/// std::function).
template<typename FunctionT, typename SignatureT>
struct same_arguments : std::is_same<
    typename function_traits<FunctionT>::arguments,
    typename function_traits<SignatureT>::arguments>
{};

}  // namespace function_traits
}  // namespace rclcpp

#endif  // RCLCPP__FUNCTION_TRAITS_HPP_
