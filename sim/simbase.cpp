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

// A simulated base that turns in place: it follows the yaw rate commanded on /cmd_vel with a
// first-order lag, within an angular acceleration and a rate limit, and reports what a gyro on it
// would measure on /imu. Without a fresh command it comes to a stop.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "geometry_msgs/msg/twist.hpp"
#include "rcl_interfaces/msg/floating_point_range.hpp"
#include "rcl_interfaces/msg/integer_range.hpp"
#include "rcl_interfaces/msg/parameter_descriptor.hpp"
#include "rcl_interfaces/msg/set_parameters_result.hpp"
#include "rclcpp/rclcpp.hpp"
#include "sensor_msgs/msg/imu.hpp"

namespace
{

using SteadyClock = std::chrono::steady_clock;

constexpr double kPi = 3.14159265358979323846;

// Past this the heading is anyone's guess; a larger number would only pretend to say more.
constexpr double kMaxYawVariance = kPi * kPi;

// Repeated warnings about a stream of bad commands would drown every other record.
constexpr std::chrono::seconds kWarningPeriod(5);

struct Settings
{
  double rate_hz = 50.0;
  double time_constant_s = 0.1;
  double max_accel_rad_s2 = 3.0;
  double max_rate_rad_s = 2.0;
  double gyro_noise_rad_s = 0.005;
  double gyro_bias_rad_s = 0.002;
  double cmd_timeout_s = 0.5;
  std::string frame_id = "imu_link";
  int64_t seed = 0;
  bool best_effort = false;
};

std::string format_double(double value)
{
  char text[64];
  std::snprintf(text, sizeof(text), "%g", value);
  return text;
}

// Whether the last warning of its kind is old enough for another one.
bool warning_due(std::optional<SteadyClock::time_point> & last, SteadyClock::time_point now)
{
  if (last && now - *last < kWarningPeriod) {
    return false;
  }
  last = now;
  return true;
}

}  // namespace

class SimBase : public rclcpp::Node
{
public:
  SimBase()
  : Node("simbase")
  {
    const Settings defaults;
    declare_double(
      "rate_hz", defaults.rate_hz, 1.0, 1000.0, "How often /imu is published, in Hz");
    declare_double(
      "time_constant_s", defaults.time_constant_s, 0.0, 10.0,
      "Time constant of the first-order lag toward the commanded yaw rate, in s (0: none)");
    declare_double(
      "max_accel_rad_s2", defaults.max_accel_rad_s2, 0.01, 100.0,
      "Largest angular acceleration of the base, in rad/s^2");
    declare_double(
      "max_rate_rad_s", defaults.max_rate_rad_s, 0.01, 10.0,
      "Largest yaw rate the base turns at, in rad/s; larger commands are held to it");
    declare_double(
      "gyro_noise_rad_s", defaults.gyro_noise_rad_s, 0.0, 1.0,
      "Standard deviation of the gyro's white noise, per sample, in rad/s");
    declare_double(
      "gyro_bias_rad_s", defaults.gyro_bias_rad_s, -1.0, 1.0,
      "Constant bias of the gyro's yaw rate, in rad/s");
    declare_double(
      "cmd_timeout_s", defaults.cmd_timeout_s, 0.01, 60.0,
      "Time after the last /cmd_vel command at which the base stops, in s");

    rcl_interfaces::msg::ParameterDescriptor frame;
    frame.description = "frame_id of the /imu messages";
    frame.additional_constraints = "not empty";
    declare_parameter("frame_id", defaults.frame_id, frame);

    rcl_interfaces::msg::ParameterDescriptor seed;
    seed.description = "Seed of the gyro noise: the same seed gives the same noise";
    rcl_interfaces::msg::IntegerRange seed_range;
    seed_range.from_value = 0;
    seed_range.to_value = 2147483647;
    seed_range.step = 1;
    seed.integer_range.push_back(seed_range);
    declare_parameter("seed", defaults.seed, seed);

    // The publisher's reliability is fixed when it is made.
    rcl_interfaces::msg::ParameterDescriptor best_effort;
    best_effort.description =
      "Publish /imu best-effort (as SensorDataQoS does) instead of reliable; fixed at start";
    best_effort.read_only = true;
    declare_parameter("best_effort", defaults.best_effort, best_effort);

    for (const auto & parameter : get_parameters(kNames)) {
      if (const auto reason = assign(parameter, settings_)) {
        throw std::invalid_argument(*reason);
      }
    }
    noise_source_.seed(static_cast<uint64_t>(settings_.seed));

    command_subscription_ = create_subscription<geometry_msgs::msg::Twist>(
      "/cmd_vel", rclcpp::QoS(10).reliable(),
      std::bind(&SimBase::on_command, this, std::placeholders::_1));
    rclcpp::QoS imu_qos(10);
    if (settings_.best_effort) {
      imu_qos.best_effort();
    } else {
      imu_qos.reliable();
    }
    imu_publisher_ = create_publisher<sensor_msgs::msg::Imu>("/imu", imu_qos);

    last_tick_ = SteadyClock::now();
    make_timer();
    // Only after the start-up values are in, so that a refusal there ends the program instead.
    parameters_handle_ = add_on_set_parameters_callback(
      std::bind(&SimBase::on_set_parameters, this, std::placeholders::_1));

    const std::string seed_text = std::to_string(settings_.seed);
    RCLCPP_INFO(
      get_logger(),
      "Simulating a turn-in-place base: /imu at %s Hz (%s), frame '%s'; time constant %s s, "
      "max accel %s rad/s^2, max rate %s rad/s; gyro noise %s rad/s, bias %s rad/s; "
      "cmd_vel time-out %s s; seed %s",
      format_double(settings_.rate_hz).c_str(), settings_.best_effort ? "best-effort" : "reliable",
      settings_.frame_id.c_str(), format_double(settings_.time_constant_s).c_str(),
      format_double(settings_.max_accel_rad_s2).c_str(),
      format_double(settings_.max_rate_rad_s).c_str(),
      format_double(settings_.gyro_noise_rad_s).c_str(),
      format_double(settings_.gyro_bias_rad_s).c_str(),
      format_double(settings_.cmd_timeout_s).c_str(), seed_text.c_str());
  }

private:
  inline static const std::vector<std::string> kNames = {
    "rate_hz", "time_constant_s", "max_accel_rad_s2", "max_rate_rad_s", "gyro_noise_rad_s",
    "gyro_bias_rad_s", "cmd_timeout_s", "frame_id", "seed", "best_effort"};

  void declare_double(
    const std::string & name, double value, double from, double to,
    const std::string & description)
  {
    rcl_interfaces::msg::ParameterDescriptor descriptor;
    descriptor.description = description;
    // A range lets NaN through: the callback refuses it.
    descriptor.additional_constraints = "a finite number";
    rcl_interfaces::msg::FloatingPointRange range;
    range.from_value = from;
    range.to_value = to;
    range.step = 0.0;
    descriptor.floating_point_range.push_back(range);
    declare_parameter(name, value, descriptor);
  }

  // Why `parameter` cannot go into `settings`, or nothing once it is in. Names that are not ours
  // (use_sim_time, qos_overrides.*) are rclcpp's to judge.
  static std::optional<std::string> assign(const rclcpp::Parameter & parameter, Settings & settings)
  {
    const std::string & name = parameter.get_name();
    double * real = nullptr;
    if (name == "rate_hz") {
      real = &settings.rate_hz;
    } else if (name == "time_constant_s") {
      real = &settings.time_constant_s;
    } else if (name == "max_accel_rad_s2") {
      real = &settings.max_accel_rad_s2;
    } else if (name == "max_rate_rad_s") {
      real = &settings.max_rate_rad_s;
    } else if (name == "gyro_noise_rad_s") {
      real = &settings.gyro_noise_rad_s;
    } else if (name == "gyro_bias_rad_s") {
      real = &settings.gyro_bias_rad_s;
    } else if (name == "cmd_timeout_s") {
      real = &settings.cmd_timeout_s;
    }

    // rclcpp has checked the type already; checked again so that a mismatch is a refusal, never
    // an exception thrown out of a service callback.
    const auto wrong_type = [&name, &parameter](const char * wanted) {
        return "parameter '" + name + "' must be " + wanted + ", not " +
               parameter.get_type_name();
      };
    if (real != nullptr) {
      if (parameter.get_type() != rclcpp::ParameterType::PARAMETER_DOUBLE) {
        return wrong_type("a double");
      }
      const double value = parameter.as_double();
      if (!std::isfinite(value)) {
        return "parameter '" + name + "' must be a finite number, not " + format_double(value);
      }
      *real = value;
    } else if (name == "frame_id") {
      if (parameter.get_type() != rclcpp::ParameterType::PARAMETER_STRING) {
        return wrong_type("a string");
      }
      if (parameter.as_string().empty()) {
        return std::string("parameter 'frame_id' must not be empty");
      }
      settings.frame_id = parameter.as_string();
    } else if (name == "seed") {
      if (parameter.get_type() != rclcpp::ParameterType::PARAMETER_INTEGER) {
        return wrong_type("an integer");
      }
      settings.seed = parameter.as_int();
    } else if (name == "best_effort") {
      if (parameter.get_type() != rclcpp::ParameterType::PARAMETER_BOOL) {
        return wrong_type("a bool");
      }
      settings.best_effort = parameter.as_bool();
    }
    return std::nullopt;
  }

  rcl_interfaces::msg::SetParametersResult on_set_parameters(
    const std::vector<rclcpp::Parameter> & parameters)
  {
    rcl_interfaces::msg::SetParametersResult result;
    Settings next = settings_;
    for (const auto & parameter : parameters) {
      if (const auto reason = assign(parameter, next)) {
        result.successful = false;
        result.reason = *reason;
        return result;
      }
    }
    result.successful = true;

    const bool new_rate = next.rate_hz != settings_.rate_hz;
    const bool new_seed = next.seed != settings_.seed;
    settings_ = next;
    if (new_rate) {
      make_timer();
    }
    if (new_seed) {
      noise_source_.seed(static_cast<uint64_t>(settings_.seed));
    }
    for (const auto & parameter : parameters) {
      if (std::find(kNames.begin(), kNames.end(), parameter.get_name()) == kNames.end()) {
        continue;
      }
      const std::string value = parameter.get_type() == rclcpp::ParameterType::PARAMETER_DOUBLE ?
        format_double(parameter.as_double()) : parameter.value_to_string();
      RCLCPP_INFO(get_logger(), "Set %s to %s", parameter.get_name().c_str(), value.c_str());
    }
    return result;
  }

  void make_timer()
  {
    if (timer_) {
      timer_->cancel();
    }
    const auto period = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::duration<double>(1.0 / settings_.rate_hz));
    timer_ = create_wall_timer(period, std::bind(&SimBase::tick, this));
  }

  void on_command(const geometry_msgs::msg::Twist::ConstSharedPtr command)
  {
    const auto now = SteadyClock::now();
    const double z = command->angular.z;
    if (!std::isfinite(z)) {
      // Not taken as a command at all: the time-out then stops the base.
      if (warning_due(last_bad_command_warning_, now)) {
        RCLCPP_WARN(
          get_logger(), "Ignoring /cmd_vel commands whose angular.z is %s",
          format_double(z).c_str());
      }
      return;
    }
    const auto & l = command->linear;
    const auto & a = command->angular;
    if ((l.x != 0.0 || l.y != 0.0 || l.z != 0.0 || a.x != 0.0 || a.y != 0.0) &&
      warning_due(last_motion_warning_, now))
    {
      RCLCPP_WARN(
        get_logger(), "This base only turns in place: /cmd_vel fields other than angular.z "
        "are ignored");
    }
    if (std::fabs(z) > settings_.max_rate_rad_s && warning_due(last_limit_warning_, now)) {
      RCLCPP_WARN(
        get_logger(), "Commanded yaw rate %s rad/s is beyond max_rate_rad_s; turning at %s rad/s",
        format_double(z).c_str(), format_double(settings_.max_rate_rad_s).c_str());
    }
    commanded_rate_ = z;
    last_command_ = now;
  }

  void tick()
  {
    const auto wall = SteadyClock::now();
    // Read next to the step's own clock, so that stamps space the messages as the motion does.
    const rclcpp::Time stamp = this->now();
    const double dt = std::chrono::duration<double>(wall - last_tick_).count();
    last_tick_ = wall;
    const Settings & s = settings_;

    double target = 0.0;
    if (last_command_ &&
      std::chrono::duration<double>(wall - *last_command_).count() <= s.cmd_timeout_s)
    {
      target = std::clamp(commanded_rate_, -s.max_rate_rad_s, s.max_rate_rad_s);
    }
    // The exact solution of the lag over dt, so that a late tick cannot overshoot.
    const double lagged = s.time_constant_s > 0.0 ?
      target + (true_rate_ - target) * std::exp(-dt / s.time_constant_s) : target;
    const double max_step = s.max_accel_rad_s2 * dt;
    // Not held to max_rate_rad_s itself: a limit lowered while turning faster is reached
    // within max_accel_rad_s2, as a real base would.
    true_rate_ += std::clamp(lagged - true_rate_, -max_step, max_step);

    // Drawn every tick whatever the noise level, so that one seed gives one sequence.
    const double noise_x = unit_normal_(noise_source_);
    const double noise_y = unit_normal_(noise_source_);
    const double noise_z = unit_normal_(noise_source_);
    const double measured = true_rate_ + s.gyro_noise_rad_s * noise_z + s.gyro_bias_rad_s;

    // Heading as the gyro alone knows it: bias and noise make it drift, as on a real IMU.
    yaw_ = std::remainder(yaw_ + measured * dt, 2.0 * kPi);
    const double step_deviation = s.gyro_noise_rad_s * dt;
    yaw_variance_ = std::min(yaw_variance_ + step_deviation * step_deviation, kMaxYawVariance);

    sensor_msgs::msg::Imu imu;
    imu.header.stamp = stamp;
    imu.header.frame_id = s.frame_id;
    imu.orientation.x = 0.0;
    imu.orientation.y = 0.0;
    imu.orientation.z = std::sin(yaw_ / 2.0);
    imu.orientation.w = std::cos(yaw_ / 2.0);
    // Roll and pitch are exactly zero on the flat floor this base turns on.
    imu.orientation_covariance = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, yaw_variance_};
    imu.angular_velocity.x = s.gyro_noise_rad_s * noise_x;
    imu.angular_velocity.y = s.gyro_noise_rad_s * noise_y;
    imu.angular_velocity.z = measured;
    const double variance = s.gyro_noise_rad_s * s.gyro_noise_rad_s;
    imu.angular_velocity_covariance = {
      variance, 0.0, 0.0, 0.0, variance, 0.0, 0.0, 0.0, variance};
    // No accelerometer is simulated: -1 says so, as REP 145 has it.
    imu.linear_acceleration_covariance = {-1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    imu_publisher_->publish(imu);
  }

  Settings settings_;
  std::mt19937_64 noise_source_;
  std::normal_distribution<double> unit_normal_{0.0, 1.0};

  double commanded_rate_ = 0.0;
  std::optional<SteadyClock::time_point> last_command_;
  SteadyClock::time_point last_tick_;
  double true_rate_ = 0.0;
  double yaw_ = 0.0;
  double yaw_variance_ = 0.0;

  std::optional<SteadyClock::time_point> last_bad_command_warning_;
  std::optional<SteadyClock::time_point> last_motion_warning_;
  std::optional<SteadyClock::time_point> last_limit_warning_;

  rclcpp::Subscription<geometry_msgs::msg::Twist>::SharedPtr command_subscription_;
  rclcpp::Publisher<sensor_msgs::msg::Imu>::SharedPtr imu_publisher_;
  rclcpp::TimerBase::SharedPtr timer_;
  OnSetParametersCallbackHandle::SharedPtr parameters_handle_;
};

int main(int argc, char * argv[])
{
  try {
    rclcpp::init(argc, argv);
    rclcpp::spin(std::make_shared<SimBase>());
  } catch (const std::exception & e) {
    // A signal while the node is being made shuts the context down under it: an orderly stop.
    const bool stopped_by_signal = rclcpp::signal_handlers_installed() && !rclcpp::ok();
    if (!stopped_by_signal) {
      // A bad argument or a middleware failure ends the program with one line, not a core dump.
      std::fprintf(stderr, "simbase: stopped on error: %s\n", e.what());
    }
    rclcpp::shutdown();
    return stopped_by_signal ? 0 : 1;
  }
  rclcpp::shutdown();
  return 0;
}
