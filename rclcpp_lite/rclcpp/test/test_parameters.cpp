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

// A node's parameters: declarations with their overrides, sets and their checks, reads,
// callbacks, what every node declares, and the events it writes on /parameter_events.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dds/participant.hpp"
#include "parameters/parameter_yaml.hpp"
#include "dds/reader.hpp"
#include "rcl_interfaces/msg/parameter_event.hpp"
#include "geometry_msgs/msg/twist.hpp"
#include "rclcpp/rclcpp.hpp"
#include "rcutils/logging.h"

namespace
{

using namespace std::chrono_literals;
using rcl_interfaces::msg::ParameterDescriptor;
using rcl_interfaces::msg::ParameterEvent;

// Shared by the contexts from make_context() and by EventListener's participant. Participants in
// different domains do not discover each other, so the two uses must keep the same number.
constexpr size_t kDomainId = 71;

// Builds a command line and initialises a context from it: {"-p", "a:=1"} becomes test_parameters
// --ros-args -p a:=1, which is four arguments. argv holds pointers into the strings of ros_args,
// so these must stay alive and unchanged until init() has returned.
rclcpp::Context::SharedPtr make_context(const std::vector<std::string> & ros_args)
{
  std::vector<const char *> argv = {"test_parameters"};
  if (!ros_args.empty()) {
    argv.push_back("--ros-args");
  }
  for (const auto & arg : ros_args) {
    argv.push_back(arg.c_str());
  }
  rclcpp::InitOptions options;
  options.set_domain_id(kDomainId);
  auto context = std::make_shared<rclcpp::Context>();
  context->init(static_cast<int>(argv.size()), argv.data(), options);
  return context;
}

/// "value: <rclcpp::to_string of the value>", or "<exception class>: <what()>".
std::string outcome_of(const std::function<std::string()> & action)
{
  namespace ex = rclcpp::exceptions;
  // The first handler that fits wins, so the two standard classes come last. Placed earlier,
  // std::runtime_error would catch the rclcpp exceptions derived from it and their class name
  // would be lost from the text. An exception that fits no handler, such as std::out_of_range,
  // leaves this function and fails the test that called it.
  try {
    return "value: " + action();
  } catch (const ex::InvalidParametersException & e) {
    return std::string("InvalidParametersException: ") + e.what();
  } catch (const ex::InvalidParameterValueException & e) {
    return std::string("InvalidParameterValueException: ") + e.what();
  } catch (const ex::InvalidParameterTypeException & e) {
    return std::string("InvalidParameterTypeException: ") + e.what();
  } catch (const ex::UninitializedStaticallyTypedParameterException & e) {
    return std::string("UninitializedStaticallyTypedParameterException: ") + e.what();
  } catch (const ex::ParameterAlreadyDeclaredException & e) {
    return std::string("ParameterAlreadyDeclaredException: ") + e.what();
  } catch (const ex::ParameterNotDeclaredException & e) {
    return std::string("ParameterNotDeclaredException: ") + e.what();
  } catch (const ex::ParameterImmutableException & e) {
    return std::string("ParameterImmutableException: ") + e.what();
  } catch (const ex::ParameterModifiedInCallbackException & e) {
    return std::string("ParameterModifiedInCallbackException: ") + e.what();
  } catch (const ex::ParameterUninitializedException & e) {
    return std::string("ParameterUninitializedException: ") + e.what();
  } catch (const rclcpp::ParameterTypeException & e) {
    return std::string("ParameterTypeException: ") + e.what();
  } catch (const ex::InvalidQosOverridesException & e) {
    return std::string("InvalidQosOverridesException: ") + e.what();
  } catch (const std::invalid_argument & e) {
    return std::string("std::invalid_argument: ") + e.what();
  } catch (const std::runtime_error & e) {
    return std::string("std::runtime_error: ") + e.what();
  }
}

// The type is put in front because the value's text alone is ambiguous: the string '42' and the
// integer 42 both print as 42, but here they give "string 42" and "integer 42".
std::string typed(const rclcpp::ParameterValue & value)
{
  return rclcpp::to_string(value.get_type()) + " " + rclcpp::to_string(value);
}

// The reason is shown just for refusals. A reason left in a successful result would go unnoticed
// by the comparisons that use this text.
std::string result_text(const rcl_interfaces::msg::SetParametersResult & result)
{
  return result.successful ? "ok" : "refused: " + result.reason;
}

// A descriptor is statically typed by default, which fixes the type at the declaration. This one
// lets later sets and overrides change it, and allows the parameter to be undeclared.
ParameterDescriptor dynamic()
{
  ParameterDescriptor descriptor;
  descriptor.dynamic_typing = true;
  return descriptor;
}

// The sequence starts empty, meaning no range, and can hold one element, hence the resize. Both
// ends belong to the range: with (0, 10, 2) the value 10 is taken, while 5 is off the step and 12
// and -1 lie outside.
ParameterDescriptor integer_range(int64_t from, int64_t to, uint64_t step)
{
  ParameterDescriptor descriptor;
  descriptor.integer_range.resize(1);
  descriptor.integer_range[0].from_value = from;
  descriptor.integer_range[0].to_value = to;
  descriptor.integer_range[0].step = step;
  return descriptor;
}

// The counterpart for doubles: with (0, 1, 0.25) the value 0.75 is on a step and is taken, whereas
// 0.3 falls between two steps and is refused.
ParameterDescriptor floating_point_range(double from, double to, double step)
{
  ParameterDescriptor descriptor;
  descriptor.floating_point_range.resize(1);
  descriptor.floating_point_range[0].from_value = from;
  descriptor.floating_point_range[0].to_value = to;
  descriptor.floating_point_range[0].step = step;
  return descriptor;
}

rcl_interfaces::msg::SetParametersResult refuse(const std::string & reason)
{
  rcl_interfaces::msg::SetParametersResult result;
  result.successful = false;
  result.reason = reason;
  return result;
}

// The flag has to be set here because a fresh result counts as refused. A callback returning a
// default result would block the set.
rcl_interfaces::msg::SetParametersResult accept()
{
  rcl_interfaces::msg::SetParametersResult result;
  result.successful = true;
  return result;
}

// Gives the tests a params file written once for the suite and contexts that are shut down after
// each test. Nodes are locals of the test bodies, so they are destroyed before TearDown() shuts
// their contexts down.
class Parameters : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    // Set before the first test creates a context. It keeps the traffic on this machine, and
    // dropping CYCLONEDDS_URI below keeps a configuration from the caller's shell out of the
    // tests.
    setenv("ROS_LOCALHOST_ONLY", "1", 1);
    unsetenv("CYCLONEDDS_URI");
    std::ofstream file(params_file());
    file <<
      "/*:\n"
      "  ros__parameters:\n"
      "    from_file: 1\n"
      "    nested:\n"
      "      deep: 3\n"
      "/x/*:\n"
      "  ros__parameters:\n"
      "    not_mine: 1\n"
      "/**/pnode:\n"
      "  ros__parameters:\n"
      "    list: [1, 2]\n"
      "    strings: ['a', 'b']\n"
      "    doubles: [0.5, 2.0]\n"
      "    quoted: '42'\n"
      "    flag: true\n";
  }

  static void TearDownTestSuite()
  {
    std::remove(params_file().c_str());
  }

  void TearDown() override
  {
    // gtest makes a new fixture object for each test, so this list holds just the contexts of the
    // test that has finished.
    for (auto & context : contexts_) {
      context->shutdown("test done");
    }
  }

  // Tests get their contexts here and not from make_context() directly, because a context missing
  // from contexts_ would not be shut down by TearDown().
  rclcpp::Context::SharedPtr context(const std::vector<std::string> & ros_args)
  {
    contexts_.push_back(make_context(ros_args));
    return contexts_.back();
  }

  /// The command line every declaration case runs under.
  rclcpp::Context::SharedPtr overrides_context()
  {
    // The order and the types matter. "name" is given first for all nodes and then for pnode, and
    // the later one wins for pnode. "rate" is an integer although the test declares a double,
    // while "gain" is a double. "wrong_typed" becomes a string, 0x10 an integer and yes a bool.
    return context(
      {"-p", "rate:=5", "-p", "gain:=9.0", "-p", "dynx:=3", "-p", "typed:=7", "-p",
        "wrong_typed:=abc", "-p", "name:=glob", "-p", "pnode:name:=mine", "-p", "rate2:=1", "-p",
        "rate3:=1", "--params-file", params_file(), "-p", "hex:=0x10", "-p", "yes_word:=yes"});
  }

  /// A file of this process's own, written once for all the cases.
  static std::string params_file()
  {
    // The process id does not change while the tests run, so writing, passing and removing the
    // file all use the same path, while test processes running side by side get different ones.
    return "/tmp/test_parameters_" + std::to_string(getpid()) + ".yaml";
  }

  std::vector<rclcpp::Context::SharedPtr> contexts_;
};

// One declaration and what it must lead to. The constructor's default arguments let a row stop
// after the expected text when it has nothing to say about the state afterwards.
struct DeclareCase
{
  DeclareCase(
    const char * title_in, std::function<std::string(rclcpp::Node &)> action_in,
    std::string expected_in, std::string declared_in = "", bool expect_declared_in = false)
  : title(title_in), action(std::move(action_in)), expected(std::move(expected_in)),
    declared(std::move(declared_in)), expect_declared(expect_declared_in) {}

  const char * title;
  // Takes the node as an argument, and not by capture, because the loop makes a new node for each
  // row.
  std::function<std::string(rclcpp::Node &)> action;
  std::string expected;
  // Afterwards: is `declared` declared? Empty: not checked.
  std::string declared;
  bool expect_declared = false;
};

// Checks both the outcome of a declaration and, where a row asks for it, whether the name is
// declared afterwards. The second part matters because some failing declarations leave the
// parameter behind and others do not.
TEST_F(Parameters, DeclarationsTakeTheirOverridesOrThrow)
{
  const std::vector<DeclareCase> cases = {
    {"empty name", [](rclcpp::Node & n) {
        return typed(n.declare_parameter("", rclcpp::ParameterValue(1.0)));
      }, "InvalidParametersException: parameter name must not be empty"},
    {"twice", [](rclcpp::Node & n) {
        // The second call fails without disturbing the first one's parameter, so the name is still
        // declared afterwards.
        n.declare_parameter("twice", rclcpp::ParameterValue(1));
        return typed(n.declare_parameter("twice", rclcpp::ParameterValue(2)));
      }, "ParameterAlreadyDeclaredException: parameter 'twice' has already been declared",
      "twice", true},
    {"static without a value", [](rclcpp::Node & n) {
        return typed(n.declare_parameter("unset", rclcpp::ParameterValue()));
      }, "InvalidParameterTypeException: parameter 'unset' has invalid type: cannot declare a "
      "statically typed parameter with an uninitialized value", "unset", false},
    {"integer override for a double", [](rclcpp::Node & n) {
        // The command line has rate:=5. An integer is not promoted to double, so the declaration
        // fails as a whole and the name stays undeclared, although the default 2.0 would have
        // fitted.
        return typed(n.declare_parameter("rate", rclcpp::ParameterValue(2.0)));
      }, "InvalidParameterTypeException: parameter 'rate' has invalid type: Wrong parameter "
      "type, parameter {rate} is of type {double}, setting it to {integer} is not allowed.",
      "rate", false},
    {"override wins", [](rclcpp::Node & n) {
        return typed(n.declare_parameter("gain", rclcpp::ParameterValue(1.5)));
      }, "value: double 9.000000"},
    {"ignore_override", [](rclcpp::Node & n) {
        // The last argument switches the override off: gain:=9.0 from the command line is passed
        // over and the default 1.5 stays.
        return typed(
          n.declare_parameter("gain", rclcpp::ParameterValue(1.5), ParameterDescriptor(), true));
      }, "value: double 1.500000"},
    {"dynamic typing takes any override", [](rclcpp::Node & n) {
        return typed(n.declare_parameter("dynx", rclcpp::ParameterValue(1.0), dynamic()));
      }, "value: integer 3"},
    {"templated, override of another type", [](rclcpp::Node & n) {
        // The declaration itself succeeds, since dynamic typing admits the integer 3. Reading the
        // result as a double is what throws, so the parameter stays declared in spite of the
        // exception.
        return std::to_string(n.declare_parameter<double>("dynx", 1.0, dynamic()));
      }, "InvalidParameterTypeException: parameter 'dynx' has invalid type: expected [double] "
      "got [integer]", "dynx", true},
    {"templated, no default, override", [](rclcpp::Node & n) {
        return std::to_string(n.declare_parameter<int64_t>("typed"));
      }, "value: 7"},
    {"templated, no default, no override", [](rclcpp::Node & n) {
        // Here too the exception comes with the parameter left declared, without a value. A caller
        // who catches it and declares again has to expect the name to exist.
        return std::to_string(n.declare_parameter<int64_t>("uninit"));
      }, "UninitializedStaticallyTypedParameterException: Statically typed parameter 'uninit' "
      "must be initialized.", "uninit", true},
    {"templated, no default, override of another type", [](rclcpp::Node & n) {
        // Unlike the case before, the override's type is refused before the parameter is kept, so
        // nothing is declared.
        return std::to_string(n.declare_parameter<int64_t>("wrong_typed"));
      }, "InvalidParameterTypeException: parameter 'wrong_typed' has invalid type: Wrong "
      "parameter type, parameter {wrong_typed} is of type {integer}, setting it to {string} is "
      "not allowed.", "wrong_typed", false},
    {"type NOT_SET", [](rclcpp::Node & n) {
        return typed(n.declare_parameter("t", rclcpp::PARAMETER_NOT_SET));
      }, "std::invalid_argument: declare_parameter(): the provided parameter type cannot be "
      "rclcpp::PARAMETER_NOT_SET", "t", false},
    {"type with dynamic typing", [](rclcpp::Node & n) {
        return typed(n.declare_parameter("t", rclcpp::PARAMETER_INTEGER, dynamic()));
      }, "std::invalid_argument: declare_parameter(): cannot declare parameter of specific type "
      "and pass descriptorwith `dynamic_typing=true`", "t", false},
    {"type without override", [](rclcpp::Node & n) {
        // A type without a value is a valid declaration: the parameter exists, holds "not set" and
        // waits for an integer. The singular get_parameter() throws for such a parameter until a
        // value is set.
        return typed(n.declare_parameter("t", rclcpp::PARAMETER_INTEGER));
      }, "value: not set not set", "t", true},
    {"type with override", [](rclcpp::Node & n) {
        return typed(n.declare_parameter("typed", rclcpp::PARAMETER_INTEGER));
      }, "value: integer 7"},
    {"default out of range", [](rclcpp::Node & n) {
        // The range is applied to the default as well. 5 lies between 0 and 10 but not on a step
        // of 2, so the declaration is refused.
        return typed(
          n.declare_parameter("irange", rclcpp::ParameterValue(5), integer_range(0, 10, 2)));
      }, "InvalidParameterValueException: parameter 'irange' could not be set: Parameter "
      "{irange} doesn't comply with integer range.", "irange", false},
    {"read-only takes its default", [](rclcpp::Node & n) {
        // Read-only guards against later sets, not against the value given at the declaration.
        ParameterDescriptor descriptor;
        descriptor.read_only = true;
        return typed(n.declare_parameter("ro", rclcpp::ParameterValue("x"), descriptor));
      }, "value: string x", "ro", true},
    {"callback refuses", [](rclcpp::Node & n) {
        // The handle must live until the declaration has run, since dropping it unregisters the
        // callback. Callbacks are asked about declarations too, and a refusal keeps the name
        // undeclared and puts the reason into the exception's text.
        auto handle = n.add_on_set_parameters_callback(
          [](const std::vector<rclcpp::Parameter> &) {return refuse("nope from h3");});
        return typed(n.declare_parameter("h3", rclcpp::ParameterValue(1)));
      }, "InvalidParameterValueException: parameter 'h3' could not be set: nope from h3", "h3",
      false},
    {"dynamic without a value", [](rclcpp::Node & n) {
        // Without a value there is no type to record, so the descriptor's type is 0, the number
        // for "not set". Static typing would have refused this declaration.
        n.declare_parameter("dyn_unset", rclcpp::ParameterValue(), dynamic());
        return std::to_string(n.describe_parameter("dyn_unset").type);
      }, "value: 0", "dyn_unset", true},
    {"node key after /** wins", [](rclcpp::Node & n) {
        return typed(n.declare_parameter("name", rclcpp::ParameterValue("x")));
      }, "value: string mine"},
    {"file, /*", [](rclcpp::Node & n) {
        return typed(n.declare_parameter("from_file", rclcpp::ParameterValue(0)));
      }, "value: integer 1"},
    {"file, nested map", [](rclcpp::Node & n) {
        return typed(n.declare_parameter("nested.deep", rclcpp::ParameterValue(0)));
      }, "value: integer 3"},
    {"file, /x/* is another node's", [](rclcpp::Node & n) {
        return typed(n.declare_parameter("not_mine", rclcpp::ParameterValue(5)));
      }, "value: integer 5"},
    {"file, integer array", [](rclcpp::Node & n) {
        return typed(n.declare_parameter("list", rclcpp::ParameterValue(std::vector<int64_t>{})));
      }, "value: integer_array [1, 2]"},
    {"file, string array", [](rclcpp::Node & n) {
        return typed(
          n.declare_parameter("strings", rclcpp::ParameterValue(std::vector<std::string>{})));
      }, "value: string_array [a, b]"},
    {"file, double array", [](rclcpp::Node & n) {
        return typed(
          n.declare_parameter("doubles", rclcpp::ParameterValue(std::vector<double>{})));
      }, "value: double_array [0.5, 2]"},
    {"file, quoted number is a string", [](rclcpp::Node & n) {
        // The quotes in the file keep 42 a string. Without them it would be an integer, which a
        // string declaration refuses.
        return typed(n.declare_parameter("quoted", rclcpp::ParameterValue("")));
      }, "value: string 42"},
    {"file, bool", [](rclcpp::Node & n) {
        return typed(n.declare_parameter("flag", rclcpp::ParameterValue(false)));
      }, "value: bool true"},
    {"-p, hexadecimal integer", [](rclcpp::Node & n) {
        return typed(n.declare_parameter("hex", rclcpp::ParameterValue(0)));
      }, "value: integer 16"},
    {"-p, yes is a bool", [](rclcpp::Node & n) {
        return typed(n.declare_parameter("yes_word", rclcpp::ParameterValue(false)));
      }, "value: bool true"},
    {"declare_parameters, namespaced, in key order", [](rclcpp::Node & n) {
        // The values come back in the order of the map's keys, not in the order written: a=1
        // precedes b=2, which gives "12". The listing with depth 0 confirms that the names were
        // joined to "ns" with a dot.
        auto values = n.declare_parameters<int64_t>("ns", {{"b", 2}, {"a", 1}});
        auto names = n.list_parameters({"ns"}, 0).names;
        return std::to_string(values.at(0)) + std::to_string(values.at(1)) + " " +
               names.at(0) + " " + names.at(1);
      }, "value: 12 ns.a ns.b"},
    {"declare_parameters, trailing dot kept", [](rclcpp::Node & n) {
        // The separator is added even when the namespace already ends in a dot, so "foo." and
        // "key" give "foo..key" with two dots.
        n.declare_parameters<int64_t>("foo.", {{"key", 1}});
        return std::string(n.has_parameter("foo..key") ? "foo..key" : "missing");
      }, "value: foo..key"},
  };
  // One context serves the whole table because the overrides do not change. The node is new for
  // each row, since several rows declare the same names, such as "gain", "typed" and "t".
  auto ctx = overrides_context();
  for (const auto & c : cases) {
    SCOPED_TRACE(c.title);
    rclcpp::Node node("pnode", rclcpp::NodeOptions().context(ctx));
    EXPECT_EQ(outcome_of([&] {return c.action(node);}), c.expected);
    if (!c.declared.empty()) {
      EXPECT_EQ(node.has_parameter(c.declared), c.expect_declared);
    }
  }
}

TEST_F(Parameters, OverridesComeFromTheCommandLineTheNodeArgumentsThenTheOptions)
{
  auto ctx = overrides_context();
  // Remapped: the overrides are those of the node's new name. Here the node key "pnode" comes
  // before "/**", so the latter wins; on the command line it is the other way round.
  rclcpp::Node node(
    "original", rclcpp::NodeOptions().context(ctx)
    .arguments(
      {"--ros-args", "-r", "__node:=pnode", "-p", "pnode:local:=mine", "-p",
        "local:=glob", "-p", "rate2:=2", "-p", "rate3:=2"})
    .parameter_overrides({rclcpp::Parameter("rate2", 3)}));
  // The later source wins. rate2 is 1 on the command line, 2 in the node's arguments and 3 in the
  // options, which gives 3. rate3 is missing from the options, so the node's arguments win with 2.
  EXPECT_EQ(typed(node.declare_parameter("rate2", rclcpp::ParameterValue(0))), "integer 3");
  EXPECT_EQ(typed(node.declare_parameter("rate3", rclcpp::ParameterValue(0))), "integer 2");
  EXPECT_EQ(typed(node.declare_parameter("local", rclcpp::ParameterValue(""))), "string glob");
  // The node's own arguments do not mention "name", so the command line decides, and there the key
  // for pnode comes after the general one.
  EXPECT_EQ(typed(node.declare_parameter("name", rclcpp::ParameterValue(""))), "string mine");
  // The interface shows the merged overrides, so rate2 appears once, with the value of the
  // strongest source.
  EXPECT_EQ(
    node.get_node_parameters_interface()->get_parameter_overrides().at("rate2"),
    rclcpp::ParameterValue(3));

  // Without the global arguments the command line's gain:=9.0 does not reach this node, although
  // it has the name and the context that would otherwise receive it.
  rclcpp::Node without_globals(
    "pnode", rclcpp::NodeOptions().context(ctx).use_global_arguments(false));
  EXPECT_EQ(
    typed(without_globals.declare_parameter("gain", rclcpp::ParameterValue(1.5))),
    "double 1.500000");

  // Only declarations read overrides.
  rclcpp::Node undeclared(
    "pnode", rclcpp::NodeOptions().context(ctx).allow_undeclared_parameters(true));
  // The override gain:=9.0 neither declares the parameter nor takes part when the set below
  // declares it implicitly: the value read back is the 1.0 that was set.
  EXPECT_FALSE(undeclared.has_parameter("gain"));
  EXPECT_EQ(result_text(undeclared.set_parameter(rclcpp::Parameter("gain", 1.0))), "ok");
  EXPECT_EQ(typed(undeclared.get_parameter("gain").get_parameter_value()), "double 1.000000");
}

TEST_F(Parameters, OverridesCanBeDeclaredAutomatically)
{
  // Neither name is declared in code, yet both exist once the node is constructed. No code has
  // stated a type for them, so they are declared with dynamic typing, and zeta can go from the
  // integer 1 to a string.
  auto ctx = context({"-p", "zeta:=1", "-p", "alpha:=x"});
  rclcpp::Node node(
    "auto", rclcpp::NodeOptions().context(ctx)
    .automatically_declare_parameters_from_overrides(true));
  EXPECT_EQ(typed(node.get_parameter("alpha").get_parameter_value()), "string x");
  EXPECT_EQ(typed(node.get_parameter("zeta").get_parameter_value()), "integer 1");
  EXPECT_TRUE(node.describe_parameter("zeta").dynamic_typing);
  EXPECT_EQ(result_text(node.set_parameter(rclcpp::Parameter("zeta", "now a string"))), "ok");
}

// One call of set_parameters_atomically() and its outcome, with an optional parameter to read
// back, which shows whether a refused set left the old value alone.
struct SetCase
{
  SetCase(
    const char * title_in, std::vector<rclcpp::Parameter> parameters_in, std::string expected_in,
    std::string read_back_in = "", std::string read_back_expected_in = "")
  : title(title_in), parameters(std::move(parameters_in)), expected(std::move(expected_in)),
    read_back(std::move(read_back_in)), read_back_expected(std::move(read_back_expected_in)) {}

  const char * title;
  std::vector<rclcpp::Parameter> parameters;
  std::string expected;
  // Read back afterwards: "<name>" -> the outcome of get_parameter(name).
  std::string read_back;
  std::string read_back_expected;
};

TEST_F(Parameters, SetsAreCheckedInOrder)
{
  // Two kinds of failure appear here. An empty or undeclared name throws, while a read-only
  // parameter, a wrong type, a range or a callback gives a refused result with a reason. A
  // Parameter made from a name alone carries no value and asks for undeclaration, which works for
  // "dyn" and is refused for the statically typed "d".
  const std::vector<SetCase> cases = {
    {"empty name", {rclcpp::Parameter("", 1)},
      "InvalidParametersException: parameter name must not be empty"},
    {"undeclared", {rclcpp::Parameter("undeclared", 1)},
      "ParameterNotDeclaredException: parameter 'undeclared' cannot be set because it was not "
      "declared"},
    {"read-only", {rclcpp::Parameter("ro", "y")},
      "value: refused: parameter 'ro' cannot be set because it is read-only", "ro", "value: y"},
    {"no int to double", {rclcpp::Parameter("d", 2)},
      "value: refused: Wrong parameter type, parameter {d} is of type {double}, setting it to "
      "{integer} is not allowed.", "d", "value: 1.500000"},
    {"double", {rclcpp::Parameter("d", 2.5)}, "value: ok", "d", "value: 2.500000"},
    {"static undeclare", {rclcpp::Parameter("d")},
      "value: refused: cannot undeclare an statically typed parameter", "d", "value: 1.500000"},
    {"off the step", {rclcpp::Parameter("i", 5)},
      "value: refused: Parameter {i} doesn't comply with integer range.", "i", "value: 0"},
    {"above the range", {rclcpp::Parameter("i", 12)},
      "value: refused: Parameter {i} doesn't comply with integer range."},
    {"below the range", {rclcpp::Parameter("i", -1)},
      "value: refused: Parameter {i} doesn't comply with integer range."},
    {"upper bound", {rclcpp::Parameter("i", 10)}, "value: ok", "i", "value: 10"},
    {"off the float step", {rclcpp::Parameter("f", 0.3)},
      "value: refused: Parameter {f} doesn't comply with floating point range."},
    {"on the float step", {rclcpp::Parameter("f", 0.75)}, "value: ok", "f", "value: 0.750000"},
    {"a string skips a numeric range", {rclcpp::Parameter("dyn_range", "text")}, "value: ok",
      "dyn_range", "value: text"},
    {"dynamic changes type", {rclcpp::Parameter("dyn", "str")}, "value: ok", "dyn",
      "value: str"},
    {"dynamic undeclare", {rclcpp::Parameter("dyn")}, "value: ok", "dyn",
      "ParameterNotDeclaredException: dyn"},
    {"atomic: one read-only refuses all", {rclcpp::Parameter("d", 3.0), rclcpp::Parameter(
          "ro",
          "z")}, "value: refused: parameter 'ro' cannot be set because it is read-only", "d",
      "value: 1.500000"},
    {"atomic: one wrong type refuses all", {rclcpp::Parameter("d", 3.0), rclcpp::Parameter(
          "i",
          1.0)}, "value: refused: Wrong parameter type, parameter {i} is of type {integer}, "
      "setting it to {double} is not allowed.", "d", "value: 1.500000"},
    {"atomic: undeclared throws before anything", {rclcpp::Parameter("d", 3.0),
        rclcpp::Parameter("nope", 1)}, "ParameterNotDeclaredException: parameter 'nope' cannot "
      "be set because it was not declared", "d", "value: 1.500000"},
    {"atomic: callback refuses", {rclcpp::Parameter("d", 4.0), rclcpp::Parameter("i", 4)},
      "value: refused: d may not be 4", "i", "value: 0"},
  };
  auto ctx = context({});
  for (const auto & c : cases) {
    SCOPED_TRACE(c.title);
    // A new node for each row brings the parameters back to their starting values, so the values
    // read back do not depend on the rows before.
    rclcpp::Node node("setnode", rclcpp::NodeOptions().context(ctx));
    ParameterDescriptor read_only;
    read_only.read_only = true;
    node.declare_parameter("ro", rclcpp::ParameterValue("y"), read_only);
    node.declare_parameter("d", rclcpp::ParameterValue(1.5));
    node.declare_parameter("i", rclcpp::ParameterValue(0), integer_range(0, 10, 2));
    node.declare_parameter("f", rclcpp::ParameterValue(0.0), floating_point_range(0, 1, 0.25));
    node.declare_parameter("dyn", rclcpp::ParameterValue(1), dynamic());
    // An integer range on a dynamically typed parameter. The range applies to integers, so the
    // string "text" passes it, which a check that read the value as an integer could not handle.
    ParameterDescriptor dyn_range = integer_range(0, 1, 0);
    dyn_range.dynamic_typing = true;
    node.declare_parameter("dyn_range", rclcpp::ParameterValue(0), dyn_range);
    // The handle has to stay alive through the set below. The callback refuses just d == 4.0, and
    // it looks at the type first because as_double() throws for a value of another type.
    auto handle = node.add_on_set_parameters_callback(
      [](const std::vector<rclcpp::Parameter> & parameters) {
        for (const auto & p : parameters) {
          if (p.get_name() == "d" && p.get_type() == rclcpp::PARAMETER_DOUBLE &&
          p.as_double() == 4.0)
          {
            return refuse("d may not be 4");
          }
        }
        return accept();
      });
    // Atomic means all or nothing: with d=4.0 and i=4 the callback objects to d, and i keeps its 0
    // although 4 is within its range and on its step.
    EXPECT_EQ(
      outcome_of([&] {return result_text(node.set_parameters_atomically(c.parameters));}),
      c.expected);
    if (!c.read_back.empty()) {
      EXPECT_EQ(
        outcome_of([&] {return node.get_parameter(c.read_back).value_to_string();}),
        c.read_back_expected);
    }
  }
}

TEST_F(Parameters, SetParametersSetsEachOnItsOwn)
{
  rclcpp::Node node("setnode", rclcpp::NodeOptions().context(context({})));
  node.declare_parameter("a", rclcpp::ParameterValue(1));
  node.declare_parameter("b", rclcpp::ParameterValue(1));
  // "b" appears twice on purpose: the string is refused and the 3 after it is still taken, so a
  // refusal does not stop the entries that follow. The results come in the order of the input.
  auto results = node.set_parameters(
    {rclcpp::Parameter("a", 2), rclcpp::Parameter("b", "x"), rclcpp::Parameter("b", 3)});
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(result_text(results[0]), "ok");
  EXPECT_EQ(
    result_text(results[1]),
    "refused: Wrong parameter type, parameter {b} is of type {integer}, setting it to {string} "
    "is not allowed.");
  EXPECT_EQ(result_text(results[2]), "ok");
  // An undeclared name throws; what came before stays set.
  EXPECT_EQ(
    outcome_of(
      [&] {
        // The loop over the parameters has already set a to 5 when it meets the undeclared name.
        // With set_parameters_atomically() the same list would throw before changing anything.
        node.set_parameters({rclcpp::Parameter("a", 5), rclcpp::Parameter("nope", 1)});
        return std::string("no throw");
      }),
    "ParameterNotDeclaredException: parameter 'nope' cannot be set because it was not declared");
  EXPECT_EQ(node.get_parameter("a").as_int(), 5);
}

// declare_parameter hands out a reference to the value it keeps: every later set of that
// parameter or another, atomic or not, refused or not, changes the value behind it in place.
TEST_F(Parameters, ReferencesFromDeclarationsFollowEverySet)
{
  rclcpp::Node node("refnode", rclcpp::NodeOptions().context(context({})));
  // Bound once and not rebound in this test, so new values seen through the two references were
  // written in place. A set that replaced the stored object would leave them dangling.
  const rclcpp::ParameterValue & gain = node.declare_parameter("gain", rclcpp::ParameterValue(1.5));
  const rclcpp::ParameterValue & label =
    node.declare_parameter("label", rclcpp::ParameterValue("a"));
  ASSERT_TRUE(node.set_parameter(rclcpp::Parameter("gain", 2.5)).successful);
  EXPECT_EQ(gain.get<double>(), 2.5);
  ASSERT_TRUE(node.set_parameter(rclcpp::Parameter("label", "b")).successful);
  EXPECT_EQ(gain.get<double>(), 2.5);
  EXPECT_EQ(label.get<std::string>(), "b");
  ASSERT_TRUE(
    node.set_parameters_atomically(
      {rclcpp::Parameter("gain", 3.5), rclcpp::Parameter("label", "c")}).successful);
  EXPECT_EQ(gain.get<double>(), 3.5);
  EXPECT_EQ(label.get<std::string>(), "c");
  // A refused set changes neither.
  EXPECT_FALSE(
    node.set_parameters_atomically(
      {rclcpp::Parameter("gain", 4.5), rclcpp::Parameter("label", 1)}).successful);
  // 4.5 was fine for gain, but the integer for label is of the wrong type. Had the values been
  // written before all checks were done, gain would show 4.5 here.
  EXPECT_EQ(gain.get<double>(), 3.5);
  EXPECT_EQ(label.get<std::string>(), "c");
  // Adding a parameter must not move the existing values either, as it would in a container that
  // reallocates when it grows.
  node.declare_parameter("other", rclcpp::ParameterValue(1));
  ASSERT_TRUE(node.set_parameter(rclcpp::Parameter("other", 2)).successful);
  EXPECT_EQ(gain.get<double>(), 3.5);
}

TEST_F(Parameters, ReadsAndUndeclarations)
{
  // All rows below share this node and run in order. Some of them change it, as "prefix map"
  // declares three names and "undeclare dynamic" removes dyn2, so a new row must not rely on those
  // names being absent or present.
  rclcpp::Node node("readnode", rclcpp::NodeOptions().context(context({})));
  ParameterDescriptor read_only;
  read_only.read_only = true;
  // Dynamic as well as read-only, so that undeclaring it is refused for being read-only and not
  // for being statically typed.
  read_only.dynamic_typing = true;
  node.declare_parameter("ro", rclcpp::ParameterValue(1), read_only);
  node.declare_parameter("rate", rclcpp::ParameterValue(2.5));
  node.declare_parameter("uninit", rclcpp::PARAMETER_INTEGER);
  node.declare_parameter("dyn", rclcpp::ParameterValue(), dynamic());
  node.declare_parameter("dyn2", rclcpp::ParameterValue(1), dynamic());

  struct ReadCase
  {
    const char * title;
    std::function<std::string()> action;
    std::string expected;
  };
  const std::vector<ReadCase> cases = {
    {"get undeclared", [&] {return node.get_parameter("undeclared").value_to_string();},
      "ParameterNotDeclaredException: undeclared"},
    {"get uninitialized static", [&] {return node.get_parameter("uninit").value_to_string();},
      "ParameterUninitializedException: parameter 'uninit' is not initialized"},
    {"get uninitialized dynamic", [&] {
        // A dynamically typed parameter without a value can be read and gives "not set", where the
        // statically typed "uninit" throws for the same call.
        auto p = node.get_parameter("dyn");
        return p.get_name() + " " + p.get_type_name();
      }, "value: dyn not set"},
    {"get into Parameter, uninitialized", [&] {
        // This form reports by its return value: false prints as 0, and the Parameter passed in
        // keeps its old name, so callers can fill it with a fallback beforehand.
        rclcpp::Parameter p("untouched", 1);
        return std::to_string(node.get_parameter("uninit", p)) + " " + p.get_name();
      }, "value: 0 untouched"},
    {"get into T, undeclared", [&] {
        int64_t v = 42;
        return std::to_string(node.get_parameter("undeclared", v)) + " " + std::to_string(v);
      }, "value: 0 42"},
    {"get into T, wrong type", [&] {
        int64_t v = 0;
        // False is kept for a parameter that has no value to give. A value of the wrong type
        // throws, so a mistaken type is not hidden behind the caller's default.
        node.get_parameter("rate", v);
        return std::to_string(v);
      }, "InvalidParameterTypeException: parameter 'rate' has invalid type: expected [integer] "
      "got [double]"},
    {"get_parameter_or", [&] {
        // The fallback 7 is used because the name is undeclared. "rate" has a value, so its
        // fallback 1.0 is ignored.
        return std::to_string(node.get_parameter_or<int64_t>("undeclared", 7)) + " " +
               std::to_string(node.get_parameter_or<double>("rate", 1.0));
      }, "value: 7 2.500000"},
    {"get_parameters plural, undeclared", [&] {
        return node.get_parameters({"rate", "undeclared"}).at(0).value_to_string();
      }, "ParameterNotDeclaredException: undeclared"},
    {"get_parameters plural, uninitialized", [&] {
        // The plural read returns a "not set" entry for an uninitialised static parameter, where
        // the singular get_parameter() throws. For undeclared names both throw.
        return node.get_parameters({"uninit"}).at(0).get_type_name();
      }, "value: not set"},
    {"describe undeclared", [&] {return node.describe_parameter("undeclared").name;},
      "ParameterNotDeclaredException: undeclared"},
    {"types undeclared", [&] {
        return std::to_string(node.get_parameter_types({"undeclared"}).size());
      }, "ParameterNotDeclaredException: undeclared"},
    {"types are value types, descriptors declared types", [&] {
        // The three digits are the types of the current values: 3 for the double, then 0 twice for
        // the parameters without a value. The descriptor of "uninit" still gives the declared
        // type, 2 for integer.
        auto types = node.get_parameter_types({"rate", "uninit", "dyn"});
        return std::to_string(types.at(0)) + std::to_string(types.at(1)) +
               std::to_string(types.at(2)) + " " +
               std::to_string(node.describe_parameter("uninit").type) + " " +
               node.describe_parameter("uninit").name;
      }, "value: 300 2 uninit"},
    {"prefix map", [&] {
        // The prefix has to end at a dot, so "prefix_not" is left out, and the keys come back
        // without "pre.". Finding nothing gives false, the final 0, and does not throw.
        node.declare_parameter("pre.a", rclcpp::ParameterValue(1));
        node.declare_parameter("pre.b", rclcpp::ParameterValue(2));
        node.declare_parameter("prefix_not", rclcpp::ParameterValue(3));
        std::map<std::string, int64_t> values;
        const bool found = node.get_parameters("pre", values);
        std::string text = std::to_string(found);
        for (const auto & v : values) {
          text += " " + v.first + "=" + std::to_string(v.second);
        }
        std::map<std::string, int64_t> none;
        return text + " " + std::to_string(node.get_parameters("nothing", none));
      }, "value: 1 a=1 b=2 0"},
    {"undeclare undeclared", [&] {node.undeclare_parameter("undeclared"); return "";},
      "ParameterNotDeclaredException: cannot undeclare parameter 'undeclared' which has not yet "
      "been declared"},
    {"undeclare read-only", [&] {node.undeclare_parameter("ro"); return "";},
      "ParameterImmutableException: cannot undeclare parameter 'ro' because it is read-only"},
    {"undeclare static", [&] {node.undeclare_parameter("rate"); return "";},
      "InvalidParameterTypeException: parameter 'rate' has invalid type: cannot undeclare an "
      "statically typed parameter"},
    {"undeclare dynamic", [&] {
        node.undeclare_parameter("dyn2");
        return std::to_string(node.has_parameter("dyn2"));
      }, "value: 0"},
    {"remove an unknown callback", [&] {
        // The first removal works and the second throws. The handle is still alive at that point,
        // so the pointer stays valid and what fails is finding it among the registered callbacks.
        auto handle = node.add_on_set_parameters_callback(
          [](const std::vector<rclcpp::Parameter> &) {return accept();});
        node.remove_on_set_parameters_callback(handle.get());
        node.remove_on_set_parameters_callback(handle.get());
        return "";
      }, "std::runtime_error: Callback doesn't exist"},
  };
  for (const auto & c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(outcome_of(c.action), c.expected);
  }
}

TEST_F(Parameters, ReadsWithUndeclaredParametersAllowed)
{
  auto ctx = context({"-p", "ov:=42"});
  rclcpp::Node node("anode", rclcpp::NodeOptions().context(ctx).allow_undeclared_parameters(true));
  // When undeclared names are allowed, the singular read returns a Parameter with an empty name,
  // while the plural one keeps the requested name so that its entries can be told apart.
  EXPECT_EQ(node.get_parameter("nothere").get_name(), "");
  EXPECT_EQ(node.get_parameters({"nothere"}).at(0).get_name(), "nothere");
  EXPECT_EQ(node.get_parameters({"nothere"}).at(0).get_type(), rclcpp::PARAMETER_NOT_SET);
  EXPECT_EQ(node.describe_parameters({"nothere"}).at(0).name, "nothere");
  EXPECT_EQ(node.describe_parameters({"nothere"}).at(0).type, 0u);
  EXPECT_EQ(node.get_parameter_types({"nothere"}).at(0), 0u);
  // The reads above did not declare the name as a side effect. Sets do that, as the next lines
  // show.
  EXPECT_FALSE(node.has_parameter("nothere"));
  // Implicit declarations ignore overrides and are dynamically typed.
  EXPECT_EQ(result_text(node.set_parameter(rclcpp::Parameter("ov", 1))), "ok");
  // The value is the 1 that was set and not the 42 of the override.
  EXPECT_EQ(node.get_parameter("ov").as_int(), 1);
  EXPECT_TRUE(node.describe_parameter("ov").dynamic_typing);
  EXPECT_EQ(result_text(node.set_parameter(rclcpp::Parameter("ov", "s"))), "ok");
}

TEST_F(Parameters, CallbacksRunNewestFirstAndMayNotModify)
{
  rclcpp::Node node("cbnode", rclcpp::NodeOptions().context(context({})));
  node.declare_parameter("flag", rclcpp::ParameterValue(true));
  std::vector<std::string> calls;
  std::string inner;
  // Registered first and therefore asked last. It refuses clearing the flag, which shows that one
  // refusal is enough even after another callback has accepted.
  auto first = node.add_on_set_parameters_callback(
    [&](const std::vector<rclcpp::Parameter> & parameters) {
      calls.push_back("first:" + std::to_string(parameters.size()));
      return parameters.at(0).as_bool() ? accept() : refuse("flag may not be cleared");
    });
  // Tries to change the node from inside a callback and records the outcomes in order: a set, a
  // declaration, a read and the removal of a callback. The read works and the other three throw.
  // It captures locals by reference, so it must not run after the test body has ended.
  auto second = node.add_on_set_parameters_callback(
    [&](const std::vector<rclcpp::Parameter> &) {
      calls.push_back("second");
      inner = outcome_of([&] {return result_text(node.set_parameter(rclcpp::Parameter("x", 1)));});
      inner += " | " + outcome_of(
        [&] {return typed(node.declare_parameter("y", rclcpp::ParameterValue(1)));});
      inner += " | " + outcome_of([&] {return node.get_parameter("flag").value_to_string();});
      inner += " | " + outcome_of(
        [&] {
          node.remove_on_set_parameters_callback(first.get());
          return std::string();
        });
      return accept();
    });
  EXPECT_EQ(
    result_text(node.set_parameter(rclcpp::Parameter("flag", false))),
    "refused: flag may not be cleared");
  EXPECT_EQ(calls, (std::vector<std::string>{"second", "first:1"}));
  const std::string modified = "ParameterModifiedInCallbackException: cannot set or declare a "
    "parameter, or change the callback from within set callback";
  EXPECT_EQ(inner, modified + " | " + modified + " | value: true | " + modified);
  // The flag is unchanged both by the refused set and by the attempts made inside the callback.
  EXPECT_TRUE(node.get_parameter("flag").as_bool());

  // Dropping the handle unregisters the callback.
  first.reset();
  calls.clear();
  // The same set that was refused before goes through once the objecting callback is gone, and
  // "second" is the one callback still called.
  EXPECT_EQ(result_text(node.set_parameter(rclcpp::Parameter("flag", false))), "ok");
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
  // Failed checks never reach the callbacks.
  calls.clear();
  // The leading 30 characters end with the comma after "type", which is enough to tell this
  // refusal from one made by a callback.
  EXPECT_EQ(
    result_text(node.set_parameter(rclcpp::Parameter("flag", 1))).substr(0, 30),
    "refused: Wrong parameter type,");
  EXPECT_TRUE(calls.empty());
}

TEST_F(Parameters, ListsByPrefixAndDepth)
{
  rclcpp::Node node("listnode", rclcpp::NodeOptions().context(context({})));
  // Declared out of order on purpose, as the listings come back sorted by name. "ab.y" begins with
  // the letter a but is not under the prefix "a", because a prefix ends at a dot.
  for (const char * name : {"a.b.c", "a", "a.x", "ab.y"}) {
    node.declare_parameter(name, rclcpp::ParameterValue(1));
  }
  auto joined = [](const std::vector<std::string> & names) {
      std::string text;
      for (const auto & name : names) {
        text += (text.empty() ? "" : " ") + name;
      }
      return text;
    };
  // For these names the depth counts the parts between dots: 1 admits "a", 2 also "a.x", and
  // "a.b.c" with its three parts needs the unlimited depth 0.
  EXPECT_EQ(joined(node.list_parameters({"a"}, 1).names), "a");
  EXPECT_EQ(joined(node.list_parameters({"a"}, 2).names), "a a.x");
  EXPECT_EQ(joined(node.list_parameters({"a"}, 0).names), "a a.b.c a.x");
  // Without a prefix, depth 1 leaves the names that contain no dot, which hides the long QoS names
  // that the node declares itself.
  EXPECT_EQ(joined(node.list_parameters({}, 1).names), "a use_sim_time");
  const auto all = node.list_parameters({}, 0);
  EXPECT_EQ(
    joined(all.names),
    "a a.b.c a.x ab.y qos_overrides./parameter_events.publisher.depth "
    "qos_overrides./parameter_events.publisher.durability "
    "qos_overrides./parameter_events.publisher.history "
    "qos_overrides./parameter_events.publisher.reliability use_sim_time");
  // A prefix is the part of a name before its last dot, listed once, in the order in which the
  // sorted names first bring it up. "a.b.c" gives "a.b", then "a.x" gives "a", and the four QoS
  // names share one. Names without a dot add nothing.
  EXPECT_EQ(joined(all.prefixes), "a.b a ab qos_overrides./parameter_events.publisher");
}

TEST_F(Parameters, EveryNodeDeclaresUseSimTimeAndTheEventQos)
{
  rclcpp::Node node("defaults", rclcpp::NodeOptions().context(context({})));
  const std::string prefix = "qos_overrides./parameter_events.publisher.";
  struct Expected
  {
    std::string name;
    std::string value;
    std::string description;
    bool read_only;
  };
  // Kept in sorted order, because the loop below compares by index with the sorted listing.
  const std::vector<Expected> expected = {
    {prefix + "depth", "integer 1000", "qos policy {depth} for publisher {/parameter_events}",
      true},
    {prefix + "durability", "string volatile",
      "qos policy {durability} for publisher {/parameter_events}", true},
    {prefix + "history", "string keep_last",
      "qos policy {history} for publisher {/parameter_events}", true},
    {prefix + "reliability", "string reliable",
      "qos policy {reliability} for publisher {/parameter_events}", true},
    {"use_sim_time", "bool false", "", false},
  };
  const auto names = node.list_parameters({}, 0).names;
  // Must hold before the loop, which indexes both lists with the same i. It also catches a default
  // parameter that was added without a row here.
  ASSERT_EQ(names.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(names[i], expected[i].name);
    EXPECT_EQ(typed(node.get_parameter(names[i]).get_parameter_value()), expected[i].value);
    const auto descriptor = node.describe_parameter(names[i]);
    EXPECT_EQ(descriptor.name, expected[i].name);
    EXPECT_EQ(descriptor.description, expected[i].description);
    EXPECT_EQ(descriptor.read_only, expected[i].read_only);
    EXPECT_FALSE(descriptor.dynamic_typing);
    EXPECT_TRUE(descriptor.additional_constraints.empty());
    EXPECT_TRUE(descriptor.integer_range.empty());
    EXPECT_TRUE(descriptor.floating_point_range.empty());
  }
  EXPECT_EQ(
    result_text(node.set_parameter(rclcpp::Parameter(prefix + "depth", 5))),
    "refused: parameter '" + prefix + "depth' cannot be set because it is read-only");

  const auto publishers = node.get_publishers_info_by_topic("/parameter_events");
  // The publisher's actual QoS must agree with the parameter values checked above, so the
  // parameters are more than a description of it.
  ASSERT_EQ(publishers.size(), 1u);
  EXPECT_EQ(publishers[0].topic_type(), "rcl_interfaces/msg/ParameterEvent");
  EXPECT_EQ(publishers[0].qos_profile().reliability(), rclcpp::ReliabilityPolicy::Reliable);
  EXPECT_EQ(publishers[0].qos_profile().durability(), rclcpp::DurabilityPolicy::Volatile);
  EXPECT_EQ(publishers[0].qos_profile().history(), rclcpp::HistoryPolicy::KeepLast);
  EXPECT_EQ(publishers[0].qos_profile().depth(), 1000u);
  const auto subscriptions = node.get_subscriptions_info_by_topic("/parameter_events");
  // The test creates no subscription itself, so this one comes with the node.
  ASSERT_EQ(subscriptions.size(), 1u);
  EXPECT_EQ(subscriptions[0].qos_profile().reliability(), rclcpp::ReliabilityPolicy::Reliable);

  // Lives in a context of its own and writes no events, so the topic still has one publisher.
  // Giving up the event publisher does not cost the node its use_sim_time parameter.
  rclcpp::Node quiet(
    "quiet", rclcpp::NodeOptions().context(context({})).start_parameter_event_publisher(false));
  EXPECT_EQ(node.get_publishers_info_by_topic("/parameter_events").size(), 1u);
  EXPECT_TRUE(quiet.has_parameter("use_sim_time"));
}

// A global because the logging output handler is a plain function pointer, which cannot carry
// captured state.
std::vector<std::string> g_warnings;

// A logging output handler that keeps the formatted warnings and drops the other severities. It
// replaces the normal handler while it is installed, so nothing is printed in that time.
void capture_warnings(
  const rcutils_log_location_t *, int severity, const char *, rcutils_time_point_value_t,
  const char * format, va_list * args)
{
  if (severity != RCUTILS_LOG_SEVERITY_WARN) {
    return;
  }
  // Longer messages are cut to 1023 characters, and vsnprintf still ends them with a zero.
  // Formatting works on a copy because vsnprintf uses up the list it is given and args belongs to
  // the caller. A va_copy needs its own va_end.
  char text[1024];
  va_list copy;
  va_copy(copy, *args);
  vsnprintf(text, sizeof(text), format, copy);
  va_end(copy);
  g_warnings.emplace_back(text);
}

// Publishers and subscriptions that allow it take the policies they name from the node's
// parameters, declared read-only with what the code asked for.
TEST_F(Parameters, QosOverridesOfTheirOwnPolicies)
{
  auto node = std::make_shared<rclcpp::Node>(
    "qos_user", rclcpp::NodeOptions().context(
      context(
        {"-p", "qos_overrides./chatter.publisher.depth:=3", "-p",
          "qos_overrides./chatter.publisher.reliability:=best_effort", "-p",
          "qos_overrides./chatter.subscription_fast.deadline:=5000000", "-p",
          "qos_overrides./ignored.publisher.depth:=1", "-p",
          "qos_overrides./bad.publisher.reliability:=bogus"})));
  rclcpp::PublisherOptions publisher_options;
  // Opts in to the default set of policies, which covers history, depth and reliability. Policies
  // outside it are not declared as parameters.
  publisher_options.qos_overriding_options = rclcpp::QosOverridingOptions::with_default_policies();
  auto publisher =
    node->create_publisher<geometry_msgs::msg::Twist>("chatter", 10, publisher_options);
  // The code asks for 10 and the override gives 3. The node is in the root namespace, so "chatter"
  // resolves to /chatter, and it is the resolved name that the parameter carries.
  EXPECT_EQ(publisher->get_actual_qos().depth(), 3u);
  EXPECT_EQ(publisher->get_actual_qos().reliability(), rclcpp::ReliabilityPolicy::BestEffort);
  // History had no override but is declared all the same, with the value the code asked for, so
  // the QoS in use can be read back.
  EXPECT_EQ(
    typed(node->get_parameter("qos_overrides./chatter.publisher.history").get_parameter_value()),
    "string keep_last");
  const auto described = node->describe_parameter("qos_overrides./chatter.publisher.depth");
  EXPECT_TRUE(described.read_only);
  EXPECT_EQ(described.description, "qos policy {depth} for publisher {/chatter}");

  rclcpp::SubscriptionOptions subscription_options;
  std::string validated;
  // The id "fast" turns the entity part of the name into subscription_fast, which is what the
  // override on the command line addresses. It lets several subscriptions of a node on one topic
  // have separate overrides. The deadline is given in nanoseconds.
  subscription_options.qos_overriding_options = rclcpp::QosOverridingOptions(
    {rclcpp::QosPolicyKind::Deadline, rclcpp::QosPolicyKind::Durability},
    [&validated](const rclcpp::QoS & qos) {
      validated = std::to_string(qos.deadline().nanoseconds());
      rclcpp::QosCallbackResult result;
      result.successful = true;
      return result;
    }, "fast");
  auto subscription = node->create_subscription<geometry_msgs::msg::Twist>(
    "chatter", 10, [](const geometry_msgs::msg::Twist &) {}, subscription_options);
  // The callback has seen the overridden deadline, so validation comes after the overrides are
  // applied.
  EXPECT_EQ(validated, "5000000");
  EXPECT_EQ(subscription->get_actual_qos().deadline().nanoseconds(), 5000000);
  EXPECT_EQ(
    node->describe_parameter("qos_overrides./chatter.subscription_fast.durability").description,
    "qos policy {durability} for subscription {/chatter} with id {fast}");

  // A refusal of the validation callback, and a value the policy does not have.
  subscription_options.qos_overriding_options = rclcpp::QosOverridingOptions(
    {rclcpp::QosPolicyKind::Depth}, [](const rclcpp::QoS &) {
      rclcpp::QosCallbackResult result;
      result.successful = false;
      result.reason = "too shallow";
      return result;
    });
  // The options object is used again with other overriding options. The refusal leaves
  // create_subscription() as an exception that carries the callback's reason.
  EXPECT_EQ(
    outcome_of(
      [&]() {
        node->create_subscription<geometry_msgs::msg::Twist>(
          "other", 1, [](const geometry_msgs::msg::Twist &) {}, subscription_options);
        return std::string();
      }), "InvalidQosOverridesException: validation callback failed: too shallow");
  EXPECT_EQ(
    outcome_of(
      [&]() {
        // publisher_options still allows the default policies, so the override for /bad is read.
        // "bogus" is a string and passes the type check, then fails when it is turned into a
        // reliability policy.
        node->create_publisher<geometry_msgs::msg::Twist>("bad", 10, publisher_options);
        return std::string();
      }), "std::invalid_argument: unknown QoS policy reliability value: bogus");

  // Overrides for an entity that does not allow them are ignored, as rclcpp does, but not
  // silently.
  g_warnings.clear();
  // The previous handler is put back right after the one call under observation, so other messages
  // are not counted. It also comes before the ASSERT below, which could leave the test early with
  // the capturing handler still installed.
  const auto previous = rcutils_logging_get_output_handler();
  rcutils_logging_set_output_handler(capture_warnings);
  auto ignoring = node->create_publisher<geometry_msgs::msg::Twist>("ignored", 10);
  rcutils_logging_set_output_handler(previous);
  // The override asked for depth 1, but this publisher was created without overriding options and
  // keeps the 10 from the code.
  EXPECT_EQ(ignoring->get_actual_qos().depth(), 10u);
  ASSERT_EQ(g_warnings.size(), 1u);
  // The warning covers the publisher's overrides in one message with a wildcard, so several
  // policies for one topic do not mean several warnings.
  EXPECT_NE(g_warnings[0].find("'qos_overrides./ignored.publisher.*'"), std::string::npos);
}

TEST_F(Parameters, DefaultDeclarationsTakeOverrides)
{
  const std::string prefix = "qos_overrides./parameter_events.publisher.";
  {
    // The node's own parameters are declared during its construction, so a command line is the way
    // to change the read-only event QoS.
    auto ctx = context(
      {"-p", prefix + "reliability:=best_effort", "-p", prefix + "depth:=10",
        "-p", "use_sim_time:=true"});
    rclcpp::Node node("qnode", rclcpp::NodeOptions().context(ctx));
    EXPECT_EQ(node.get_parameter(prefix + "depth").as_int(), 10);
    EXPECT_TRUE(node.get_parameter("use_sim_time").as_bool());
    const auto publishers = node.get_publishers_info_by_topic("/parameter_events");
    ASSERT_EQ(publishers.size(), 1u);
    EXPECT_EQ(publishers[0].qos_profile().reliability(), rclcpp::ReliabilityPolicy::BestEffort);
    EXPECT_EQ(publishers[0].qos_profile().depth(), 10u);
  }
  // Pairs of an override and the outcome of constructing a node with it. A wrong type fails at the
  // declaration, as with use_sim_time:=1, where an integer does not pass for a bool. A string that
  // names no policy value gets through the declaration and fails in the conversion.
  const std::vector<std::pair<std::string, std::string>> failures = {
    {"use_sim_time:=1", "InvalidParameterTypeException: parameter 'use_sim_time' has invalid "
      "type: Wrong parameter type, parameter {use_sim_time} is of type {bool}, setting it to "
      "{integer} is not allowed."},
    {prefix + "history:=bogus", "std::invalid_argument: unknown QoS policy history value: bogus"},
    {prefix + "durability:=bogus",
      "std::invalid_argument: unknown QoS policy durability value: bogus"},
    {prefix + "depth:=deep", "InvalidParameterTypeException: parameter '" + prefix +
      "depth' has invalid type: Wrong parameter type, parameter {" + prefix + "depth} is of "
      "type {integer}, setting it to {string} is not allowed."},
  };
  for (const auto & failure : failures) {
    SCOPED_TRACE(failure.first);
    // Each override gets its own context, so one bad value cannot hide behind another.
    auto ctx = context({"-p", failure.first});
    EXPECT_EQ(
      outcome_of(
        [&] {
          rclcpp::Node node("qnode", rclcpp::NodeOptions().context(ctx));
          return std::string("constructed");
        }), failure.second);
  }
}

/// Hears /parameter_events on a participant of its own, as a tool in another process would.
class EventListener
{
public:
  // The reader is volatile, so events written before it is matched with a writer are lost to it.
  // Callers therefore wait for the match before they rely on events. The depth of 1000 leaves room
  // for events that arrive between two takes.
  EventListener()
  : participant_(std::make_shared<rclcpp::detail::Participant>(kDomainId, true, "/")),
    reader_(
      participant_, 0, rclcpp::detail::get_message_type_support<ParameterEvent>(),
      "/parameter_events", rclcpp::QoS(rclcpp::KeepLast(1000)).reliable().durability_volatile(),
      false)
  {}

  // Polls until enough writers are matched or 30 seconds have passed. The count is read again at
  // the end, so the result is right even if the match came with the last sleep. The steady clock
  // keeps the limit unaffected by changes of the system time.
  bool wait_for_publishers(size_t count)
  {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (reader_.matched_count() < count && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(10ms);
    }
    return reader_.matched_count() >= count;
  }

  /// The events of node `fqn`, up to and with the first that declares `last`.
  std::vector<ParameterEvent> take_until(const std::string & fqn, const std::string & last)
  {
    std::vector<ParameterEvent> events;
    // Reads until the marker arrives, since the absence of further events cannot be observed
    // directly. On a timeout it records a failure and returns what it has, so the caller's
    // comparison still shows how far the events got.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
      ParameterEvent event;
      if (reader_.take(&event).status > 0) {
        // Noted before the filter by name, so that saw() can also answer for nodes whose events
        // are thrown away here.
        nodes_seen_.insert(event.node);
        if (event.node == fqn) {
          events.push_back(event);
          // The marker must be the one new parameter of its event. It is returned with the others,
          // so callers have to include it in the number they expect.
          if (event.new_parameters.size() == 1 && event.new_parameters[0].name == last) {
            return events;
          }
        }
      } else {
        std::this_thread::sleep_for(10ms);
      }
    }
    ADD_FAILURE() << "no event declaring '" << last << "' of '" << fqn << "' within 30 s";
    return events;
  }

  /// Whether any event of node `fqn` came by.
  bool saw(const std::string & fqn) const {return nodes_seen_.count(fqn) != 0;}

private:
  // Declared before the reader, which is built from it. Members are initialised in this order and
  // destroyed in reverse, so the participant is there first and goes last.
  std::shared_ptr<rclcpp::detail::Participant> participant_;
  rclcpp::detail::Reader reader_;
  std::set<std::string> nodes_seen_;
};

// Writes entries as name=type:value, for example "[gain=3:1.500000]", and "[]" for none. The text
// starts with the bracket, so a size above 1 means that an entry is already there and a comma is
// needed.
std::string describe(const std::vector<rcl_interfaces::msg::Parameter> & parameters)
{
  std::string text = "[";
  for (const auto & parameter : parameters) {
    text += (text.size() > 1 ? ", " : "") + parameter.name + "=" +
      std::to_string(parameter.value.type) + ":" +
      rclcpp::to_string(rclcpp::ParameterValue(parameter.value));
  }
  return text + "]";
}

/// new/changed/deleted, each entry name=type:value.
std::string describe(const ParameterEvent & event)
{
  return "new " + describe(event.new_parameters) + " changed " +
         describe(event.changed_parameters) + " deleted " + describe(event.deleted_parameters);
}

TEST_F(Parameters, ChangesAreWrittenOnParameterEvents)
{
  // Created before the node, so that its reader is already there when the node's writer appears.
  EventListener listener;
  auto ctx = context({});
  // Named after the process, so that the events of a parallel run are not taken for ours.
  const std::string name = "events_node_" + std::to_string(getpid());
  const std::string fqn = "/ev/" + name;
  // Undeclared parameters are allowed so that "fresh" can come into being through a set, which has
  // to be reported as new and not as changed.
  rclcpp::Node node(
    name, "/ev", rclcpp::NodeOptions().context(ctx).allow_undeclared_parameters(true));
  ASSERT_TRUE(listener.wait_for_publishers(1));
  // The node's own writer may still be unknown to the listener's reader for a moment after the
  // match is seen from one side; a first marker proves the path.
  node.declare_parameter("start", rclcpp::ParameterValue(0));
  // The result is dropped on purpose. This consumes the events up to the marker, including those
  // of the parameters the node declares itself, so the list taken later starts with "gain".
  listener.take_until(fqn, "start");

  const auto before = std::chrono::system_clock::now();
  node.declare_parameter("gain", rclcpp::ParameterValue(1.5));
  // Declared without a value, this still writes an event, but one whose three lists are empty, as
  // the second expected row shows.
  node.declare_parameter("typed", rclcpp::PARAMETER_INTEGER);
  node.set_parameter(rclcpp::Parameter("gain", 2.5));
  node.set_parameter(rclcpp::Parameter("gain", "wrong type"));  // refused: nothing written
  node.declare_parameter("dyn", rclcpp::ParameterValue(1), dynamic());
  node.undeclare_parameter("dyn");  // nothing written
  node.declare_parameter("dyn2", rclcpp::ParameterValue(1), dynamic());
  // One atomic call gives one event with all three lists filled: "fresh" is new, "gain" has
  // changed and "dyn2", passed without a value, is deleted.
  node.set_parameters_atomically(
    {rclcpp::Parameter("gain", 3.5), rclcpp::Parameter("fresh", true), rclcpp::Parameter("dyn2")});
  // The plural set handles its parameters one by one and writes an event for each, which makes two
  // rows below.
  node.set_parameters({rclcpp::Parameter("gain", 4.5), rclcpp::Parameter("fresh", false)});
  node.declare_parameter("end", rclcpp::ParameterValue("x"));
  const auto events = listener.take_until(fqn, "end");
  const auto after = std::chrono::system_clock::now();

  // Nine events for the calls above. The refused set and the undeclaration of "dyn" have no row:
  // the event after that of "dyn" is already the one of "dyn2".
  const std::vector<std::string> expected = {
    "new [gain=3:1.500000] changed [] deleted []",
    "new [] changed [] deleted []",
    "new [] changed [gain=3:2.500000] deleted []",
    "new [dyn=2:1] changed [] deleted []",
    "new [dyn2=2:1] changed [] deleted []",
    "new [fresh=1:true] changed [gain=3:3.500000] deleted [dyn2=0:not set]",
    "new [] changed [gain=3:4.500000] deleted []",
    "new [] changed [fresh=1:false] deleted []",
    "new [end=4:x] changed [] deleted []",
  };
  // An assertion that stops the test, because the loop below indexes both lists and a missing
  // event would shift all later rows.
  ASSERT_EQ(events.size(), expected.size());
  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(describe(events[i]), expected[i]);
    EXPECT_EQ(events[i].node, fqn);
    // Joins seconds and nanoseconds into a time point of the system clock, whose ticks may be
    // coarser than a nanosecond. The 1 ms of slack on both sides absorbs such rounding.
    const auto stamp = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(events[i].stamp.sec) +
        std::chrono::nanoseconds(events[i].stamp.nanosec)));
    EXPECT_GE(stamp + 1ms, before);
    EXPECT_LE(stamp, after + 1ms);
  }
  // The whole value travels: the fields other than the one of the type stay zero.
  const auto & gain = events[0].new_parameters.at(0).value;
  EXPECT_EQ(gain.double_value, 1.5);
  EXPECT_FALSE(gain.bool_value);
  EXPECT_EQ(gain.integer_value, 0);
  EXPECT_TRUE(gain.string_value.empty());
  EXPECT_TRUE(gain.double_array_value.empty());
}

TEST_F(Parameters, NoEventsWithoutTheEventPublisher)
{
  EventListener listener;
  auto ctx = context({});
  const std::string pid = std::to_string(getpid());
  // Both nodes share one context and thus one participant. loud serves as the clock of the test:
  // its markers show that the path to the listener works and how far the events have come.
  rclcpp::Node loud("loud_node_" + pid, rclcpp::NodeOptions().context(ctx));
  rclcpp::Node quiet(
    "quiet_node_" + pid,
    rclcpp::NodeOptions().context(ctx).start_parameter_event_publisher(false));
  // The QoS parameters belong to the event publisher, so a node without one does not declare them.
  EXPECT_FALSE(quiet.has_parameter("qos_overrides./parameter_events.publisher.depth"));
  // The one writer on the topic in this participant is loud's.
  EXPECT_EQ(quiet.get_publishers_info_by_topic("/parameter_events").size(), 1u);
  ASSERT_TRUE(listener.wait_for_publishers(1));
  loud.declare_parameter("start", rclcpp::ParameterValue(0));
  listener.take_until("/loud_node_" + pid, "start");
  // Declared between loud's two markers, so that an event from quiet would fall into the stretch
  // the listener reads.
  quiet.declare_parameter("q", rclcpp::ParameterValue(1));
  loud.declare_parameter("end", rclcpp::ParameterValue(0));
  // loud's events arrive; had quiet written any, the listener would have a /quiet_node event.
  EXPECT_EQ(listener.take_until("/loud_node_" + pid, "end").size(), 1u);
  // Answers from all nodes seen so far, including events that take_until() did not return because
  // they were not loud's.
  EXPECT_FALSE(listener.saw("/quiet_node_" + pid));
}

// Node keys of a params file against node names: "*" stands for one token, "**" for any
// number. Many "**" that cannot match must still be answered at once, not after exponential
// backtracking.
TEST(NodeKeys, MatchWholeTokensWithWildcards)
{
  std::string many_double_stars;
  for (int i = 0; i < 40; ++i) {
    many_double_stars += "/**";
  }
  const struct
  {
    std::string key;
    const char * node;
    bool matches;
  } cases[] = {
    {"/pnode", "/pnode", true},
    {"/pnode", "/ns/pnode", false},
    {"/*/pnode", "/ns/pnode", true},
    {"/*/pnode", "/pnode", false},
    {"/**/pnode", "/pnode", true},
    {"/**/pnode", "/a/b/c/pnode", true},
    {"/**", "/a/b/pnode", true},
    {"/a/**/pnode", "/a/pnode", true},
    {"/a/**/pnode", "/b/a/pnode", false},
    {"/**/b/**", "/a/b/c/pnode", true},
    {"/pno*", "/pnode", false},
    {many_double_stars + "/zz", "/a/b/c/d/e/f/pnode", false},
    {many_double_stars + "/pnode", "/a/b/c/d/e/f/pnode", true},
  };
  for (const auto & c : cases) {
    EXPECT_EQ(rclcpp::detail::node_key_matches(c.key, c.node), c.matches) << c.key << " " << c.node;
  }
}

}  // namespace
