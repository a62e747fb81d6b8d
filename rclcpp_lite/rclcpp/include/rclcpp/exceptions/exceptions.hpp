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

#ifndef RCLCPP__EXCEPTIONS__EXCEPTIONS_HPP_
#define RCLCPP__EXCEPTIONS__EXCEPTIONS_HPP_

#include <cstddef>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace rclcpp
{
namespace exceptions
{

/// A node, namespace or topic name that breaks the ROS naming rules.
class NameValidationError : public std::invalid_argument
{
public:
  NameValidationError(
    const char * name_type_, const char * name_, const char * error_msg_, size_t invalid_index_)
  : std::invalid_argument(format_error(name_type_, name_, error_msg_, invalid_index_)),
    name_type(name_type_), name(name_), error_msg(error_msg_), invalid_index(invalid_index_)
  {}

  static std::string format_error(
    const char * name_type, const char * name, const char * error_msg, size_t invalid_index)
  {
    std::string text = std::string("Invalid ") + name_type + ": " + error_msg + ":\n";
    text += std::string("  '") + name + "'\n";
    text += std::string(3 + invalid_index, ' ') + "^\n";
    return text;
  }

  const std::string name_type;
  const std::string name;
  const std::string error_msg;
  const size_t invalid_index;
};

class InvalidNodeNameError : public NameValidationError
{
public:
  InvalidNodeNameError(const char * node_name, const char * error_msg, size_t invalid_index)
  : NameValidationError("node name", node_name, error_msg, invalid_index) {}
};

class InvalidNamespaceError : public NameValidationError
{
public:
  InvalidNamespaceError(const char * namespace_, const char * error_msg, size_t invalid_index)
  : NameValidationError("namespace", namespace_, error_msg, invalid_index) {}
};

class InvalidTopicNameError : public NameValidationError
{
public:
  InvalidTopicNameError(const char * topic_name, const char * error_msg, size_t invalid_index)
  : NameValidationError("topic name", topic_name, error_msg, invalid_index) {}
};

class InvalidServiceNameError : public NameValidationError
{
public:
  InvalidServiceNameError(const char * service_name, const char * error_msg, size_t invalid_index)
  : NameValidationError("service name", service_name, error_msg, invalid_index) {}
};

/// Return codes shared with the C layer that ROS 2 puts below the client library.
using rcl_ret_t = int;
constexpr rcl_ret_t RCL_RET_OK = 0;
constexpr rcl_ret_t RCL_RET_ERROR = 1;
constexpr rcl_ret_t RCL_RET_UNSUPPORTED = 3;
constexpr rcl_ret_t RCL_RET_BAD_ALLOC = 10;
constexpr rcl_ret_t RCL_RET_INVALID_ARGUMENT = 11;
constexpr rcl_ret_t RCL_RET_INVALID_ROS_ARGS = 1003;

/// What every error raised from a failed lower-layer call carries.
class RCLErrorBase
{
public:
  RCLErrorBase(
    rcl_ret_t ret_, const std::string & message_, const std::string & file_,
    size_t line_)
  : ret(ret_), message(message_), file(file_), line(line_),
    formatted_message(message_ + ", at " + file_ + ":" + std::to_string(line_))
  {}
  virtual ~RCLErrorBase() {}

  rcl_ret_t ret;
  std::string message;
  std::string file;
  size_t line;
  std::string formatted_message;
};

class RCLError : public RCLErrorBase, public std::runtime_error
{
public:
  RCLError(const RCLErrorBase & base_exc, const std::string & prefix)
  : RCLErrorBase(base_exc), std::runtime_error(join(prefix, base_exc.formatted_message)) {}

  static std::string join(const std::string & prefix, const std::string & text)
  {
    return prefix.empty() ? text : prefix + ": " + text;
  }
};

class RCLBadAlloc : public RCLErrorBase, public std::bad_alloc
{
public:
  explicit RCLBadAlloc(const RCLErrorBase & base_exc)
  : RCLErrorBase(base_exc) {}
};

class RCLInvalidArgument : public RCLErrorBase, public std::invalid_argument
{
public:
  RCLInvalidArgument(const RCLErrorBase & base_exc, const std::string & prefix)
  : RCLErrorBase(base_exc),
    std::invalid_argument(RCLError::join(prefix, base_exc.formatted_message))
  {}
};

class RCLInvalidROSArgsError : public RCLErrorBase, public std::runtime_error
{
public:
  RCLInvalidROSArgsError(const RCLErrorBase & base_exc, const std::string & prefix)
  : RCLErrorBase(base_exc), std::runtime_error(RCLError::join(prefix, base_exc.formatted_message))
  {}
};

/// Throws the exception type that matches `base_exc.ret`, with `prefix` in front of its text.
[[noreturn]] void throw_from_rcl_error(
  const RCLErrorBase & base_exc,
  const std::string & prefix = "");

class UnknownROSArgsError : public std::runtime_error
{
public:
  explicit UnknownROSArgsError(std::vector<std::string> && unknown_ros_args_in)
  : std::runtime_error("found unknown ROS arguments: '" + join(unknown_ros_args_in) + "'"),
    unknown_ros_args(unknown_ros_args_in)
  {}

  const std::vector<std::string> unknown_ros_args;

private:
  static std::string join(const std::vector<std::string> & args)
  {
    std::string text;
    for (size_t i = 0; i < args.size(); ++i) {
      text += (i == 0 ? "" : "', '") + args[i];
    }
    return text;
  }
};

class InvalidNodeError : public std::runtime_error
{
public:
  InvalidNodeError()
  : std::runtime_error("node is invalid") {}
};

// Parameter errors. Those constructed from a bare string take their whole text from the caller.

class InvalidParametersException : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

class InvalidParameterValueException : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

/// "parameter '<name>' has invalid type: <message>".
class InvalidParameterTypeException : public std::runtime_error
{
public:
  InvalidParameterTypeException(const std::string & name, const std::string & message)
  : std::runtime_error("parameter '" + name + "' has invalid type: " + message) {}
};

/// "Statically typed parameter '<name>' must be initialized.".
class UninitializedStaticallyTypedParameterException : public std::runtime_error
{
public:
  explicit UninitializedStaticallyTypedParameterException(const std::string & name)
  : std::runtime_error("Statically typed parameter '" + name + "' must be initialized.") {}
};

class ParameterAlreadyDeclaredException : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

class ParameterNotDeclaredException : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

class ParameterImmutableException : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

class ParameterModifiedInCallbackException : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

/// "parameter '<name>' is not initialized".
class ParameterUninitializedException : public std::runtime_error
{
public:
  explicit ParameterUninitializedException(const std::string & name)
  : std::runtime_error("parameter '" + name + "' is not initialized") {}
};

class InvalidQosOverridesException : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

}  // namespace exceptions
}  // namespace rclcpp

#endif  // RCLCPP__EXCEPTIONS__EXCEPTIONS_HPP_
