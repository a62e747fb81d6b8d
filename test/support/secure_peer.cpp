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

#include "secure_peer.hpp"

#include <stdexcept>
#include <string>
#include <vector>

#include "programs.hpp"

namespace e2e
{

namespace
{

// The same interface selection rmw_cyclonedds makes for ROS_LOCALHOST_ONLY=1.
constexpr char kLoopbackConfig[] =
  "<CycloneDDS><Domain><General><Interfaces>"
  "<NetworkInterface address=\"127.0.0.1\"/>"
  "</Interfaces></General></Domain></CycloneDDS>";

dds_qos_t * participant_qos(const std::string & dir)
{
  dds_qos_t * qos = dds_create_qos();
  const char * files[][2] = {
    {"dds.sec.auth.identity_ca", "identity_ca.cert.pem"},
    {"dds.sec.auth.identity_certificate", "cert.pem"},
    {"dds.sec.auth.private_key", "key.pem"},
    {"dds.sec.access.permissions_ca", "permissions_ca.cert.pem"},
    {"dds.sec.access.governance", "governance.p7s"},
    {"dds.sec.access.permissions", "permissions.p7s"},
  };
  for (const auto & file : files) {
    dds_qset_prop(qos, file[0], ("file:" + dir + "/" + file[1]).c_str());
  }
  const char * plugins[][4] = {
    {"auth", "dds_security_auth", "init_authentication", "finalize_authentication"},
    {"crypto", "dds_security_crypto", "init_crypto", "finalize_crypto"},
    {"access", "dds_security_ac", "init_access_control", "finalize_access_control"},
  };
  for (const auto & plugin : plugins) {
    const std::string prefix = std::string("dds.sec.") + plugin[0] + ".library.";
    dds_qset_prop(qos, (prefix + "path").c_str(), plugin[1]);
    dds_qset_prop(qos, (prefix + "init").c_str(), plugin[2]);
    dds_qset_prop(qos, (prefix + "finalize").c_str(), plugin[3]);
  }
  return qos;
}

// What a ROS 2 QoS(10) endpoint offers, in classic CDR.
dds_qos_t * endpoint_qos()
{
  dds_qos_t * qos = dds_create_qos();
  dds_qset_reliability(qos, DDS_RELIABILITY_RELIABLE, DDS_INFINITY);
  dds_qset_durability(qos, DDS_DURABILITY_VOLATILE);
  dds_qset_history(qos, DDS_HISTORY_KEEP_LAST, 10);
  dds_data_representation_id_t xcdr1 = DDS_DATA_REPRESENTATION_XCDR1;
  dds_qset_data_representation(qos, 1, &xcdr1);
  return qos;
}

}  // namespace

SecurePeer::SecurePeer(dds_domainid_t domain_id, const std::string & enclave_dir)
{
  domain_ = dds_create_domain(domain_id, kLoopbackConfig);
  if (domain_ < 0) {
    throw std::runtime_error(std::string("dds_create_domain: ") + dds_strretcode(domain_));
  }
  dds_qos_t * qos = participant_qos(enclave_dir);
  participant_ = dds_create_participant(domain_id, qos, nullptr);
  dds_delete_qos(qos);
  if (participant_ < 0) {
    const dds_entity_t refused = participant_;
    dds_delete(domain_);
    throw std::runtime_error(
            "secured participant for " + enclave_dir + ": " + dds_strretcode(refused));
  }
}

SecurePeer::~SecurePeer()
{
  // The domain takes the participant and its endpoints along.
  dds_delete(domain_);
}

dds_entity_t SecurePeer::topic(const std::string & name, const dds_topic_descriptor_t & type)
{
  return dds_create_topic(participant_, &type, name.c_str(), nullptr, nullptr);
}

dds_entity_t SecurePeer::reader(const std::string & name, const dds_topic_descriptor_t & type)
{
  const dds_entity_t topic_entity = topic(name, type);
  if (topic_entity < 0) {
    return topic_entity;
  }
  dds_qos_t * qos = endpoint_qos();
  const dds_entity_t reader = dds_create_reader(participant_, topic_entity, qos, nullptr);
  dds_delete_qos(qos);
  return reader;
}

dds_entity_t SecurePeer::writer(const std::string & name, const dds_topic_descriptor_t & type)
{
  const dds_entity_t topic_entity = topic(name, type);
  if (topic_entity < 0) {
    return topic_entity;
  }
  dds_qos_t * qos = endpoint_qos();
  const dds_entity_t writer = dds_create_writer(participant_, topic_entity, qos, nullptr);
  dds_delete_qos(qos);
  return writer;
}

std::vector<std::string> SecurePeer::guid_prefixes() const
{
  std::vector<std::string> prefixes;
  const dds_entity_t reader =
    dds_create_reader(participant_, DDS_BUILTIN_TOPIC_DCPSPARTICIPANT, nullptr, nullptr);
  if (reader < 0) {
    return prefixes;
  }
  constexpr size_t kMax = 64;
  void * samples[kMax] = {};
  dds_sample_info_t infos[kMax];
  const dds_return_t count = dds_read(reader, samples, infos, kMax, kMax);
  for (dds_return_t i = 0; i < count; ++i) {
    if (infos[i].valid_data) {
      const auto * participant = static_cast<const dds_builtintopic_participant_t *>(samples[i]);
      prefixes.emplace_back(reinterpret_cast<const char *>(participant->key.v), 12);
    }
  }
  if (count > 0) {
    dds_return_loan(reader, samples, count);
  }
  dds_delete(reader);
  return prefixes;
}

std::vector<double> take_twist_rates(dds_entity_t reader)
{
  std::vector<double> rates;
  while (true) {
    void * samples[16] = {nullptr};
    dds_sample_info_t infos[16];
    const dds_return_t n = dds_take(reader, samples, infos, 16, 16);
    if (n <= 0) {
      return rates;
    }
    for (dds_return_t i = 0; i < n; ++i) {
      if (infos[i].valid_data) {
        rates.push_back(static_cast<const Twist *>(samples[i])->angular.z);
      }
    }
    dds_return_loan(reader, samples, n);
  }
}

ChildProcess::Options secured_program_options(
  int domain_id, const std::string & keystore, const std::string & enclave,
  const std::string & strategy)
{
  ChildProcess::Options options = program_options(domain_id, {"--ros-args", "--enclave", enclave});
  options.env["ROS_SECURITY_ENABLE"] = "true";
  options.env["ROS_SECURITY_STRATEGY"] = strategy;
  options.env["ROS_SECURITY_KEYSTORE"] = keystore;
  options.env["ROS_SECURITY_ENCLAVE_OVERRIDE"] = std::nullopt;
  return options;
}

}  // namespace e2e
