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

#ifndef RCLCPP__NETWORK_FLOW_ENDPOINT_HPP_
#define RCLCPP__NETWORK_FLOW_ENDPOINT_HPP_

#include <cstdint>
#include <string>

#include "rmw/network_flow_endpoint.h"

namespace rclcpp
{

/// One network flow of a publisher or subscription: protocols, port, flow label, DSCP and
/// address.
class NetworkFlowEndpoint
{
public:
  explicit NetworkFlowEndpoint(const rmw_network_flow_endpoint_t & endpoint)
  : transport_protocol_(transport_protocol_name(endpoint.transport_protocol)),
    internet_protocol_(internet_protocol_name(endpoint.internet_protocol)),
    transport_port_(endpoint.transport_port),
    flow_label_(endpoint.flow_label),
    dscp_(endpoint.dscp),
    internet_address_(endpoint.internet_address)
  {}

  /// "unknown", "UDP" or "TCP".
  const std::string & transport_protocol() const {return transport_protocol_;}
  /// "unknown", "IPv4" or "IPv6".
  const std::string & internet_protocol() const {return internet_protocol_;}
  uint16_t transport_port() const {return transport_port_;}
  uint32_t flow_label() const {return flow_label_;}
  uint8_t dscp() const {return dscp_;}
  const std::string & internet_address() const {return internet_address_;}

  friend bool operator==(const NetworkFlowEndpoint & left, const NetworkFlowEndpoint & right)
  {
    return left.transport_protocol_ == right.transport_protocol_ &&
           left.internet_protocol_ == right.internet_protocol_ &&
           left.transport_port_ == right.transport_port_ &&
           left.flow_label_ == right.flow_label_ && left.dscp_ == right.dscp_ &&
           left.internet_address_ == right.internet_address_;
  }
  friend bool operator!=(const NetworkFlowEndpoint & left, const NetworkFlowEndpoint & right)
  {
    return !(left == right);
  }

private:
  static const char * transport_protocol_name(rmw_transport_protocol_t protocol)
  {
    switch (protocol) {
      case RMW_TRANSPORT_PROTOCOL_UDP:
        return "UDP";
      case RMW_TRANSPORT_PROTOCOL_TCP:
        return "TCP";
      default:
        return "unknown";
    }
  }
  static const char * internet_protocol_name(rmw_internet_protocol_t protocol)
  {
    switch (protocol) {
      case RMW_INTERNET_PROTOCOL_IPV4:
        return "IPv4";
      case RMW_INTERNET_PROTOCOL_IPV6:
        return "IPv6";
      default:
        return "unknown";
    }
  }

  std::string transport_protocol_;
  std::string internet_protocol_;
  uint16_t transport_port_;
  uint32_t flow_label_;
  uint8_t dscp_;
  std::string internet_address_;
};

}  // namespace rclcpp

#endif  // RCLCPP__NETWORK_FLOW_ENDPOINT_HPP_
