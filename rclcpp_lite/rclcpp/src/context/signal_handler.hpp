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

#ifndef CONTEXT__SIGNAL_HANDLER_HPP_
#define CONTEXT__SIGNAL_HANDLER_HPP_

#include "rclcpp/utilities.hpp"

namespace rclcpp
{
namespace detail
{

/// Installs handlers for SIGINT and/or SIGTERM that only record the signal; a thread of their
/// own then logs it and shuts down every context that asks for it. False when installed.
bool install_signal_handlers(SignalHandlerOptions options);
/// Restores the previous handlers and joins the thread. False when not installed.
bool uninstall_signal_handlers();
bool signal_handlers_installed();
/// True from the moment a handled signal arrives until the contexts it shuts down are down, so
/// that no callback starts after the signal while the handler thread gets there.
bool signal_shutdown_pending();
SignalHandlerOptions current_signal_handler_options();

}  // namespace detail
}  // namespace rclcpp

#endif  // CONTEXT__SIGNAL_HANDLER_HPP_
