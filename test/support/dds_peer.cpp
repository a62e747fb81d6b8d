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

#include "dds_peer.hpp"

#include <dds/ddsi/ddsi_serdata.h>
#include <dds/ddsrt/iovec.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace e2e
{

namespace
{

// The same interface selection rmw_cyclonedds makes for ROS_LOCALHOST_ONLY=1.
constexpr char kLoopbackConfig[] =
  "<CycloneDDS><Domain><General><Interfaces>"
  "<NetworkInterface address=\"127.0.0.1\"/>"
  "</Interfaces></General></Domain></CycloneDDS>";

// Pause between two looks in poll_until, so an event is noticed up to about 10 ms after it
// happens.
constexpr milliseconds kPollPeriod(10);

// Cyclone reports errors as negative numbers, both from calls that return an entity handle and
// from calls that return a plain status. That is why one helper serves both; a handle passes
// through unchanged.
dds_entity_t check(dds_entity_t result, const char * what)
{
  if (result < 0) {
    throw std::runtime_error(std::string(what) + ": " + dds_strretcode(result));
  }
  return result;
}

// The caller owns the result. Creating a reader or writer copies the QoS, so callers below can
// pass a temporary that dies at the end of the statement.
QosPtr make_qos(const PeerQos & wanted)
{
  QosPtr qos(dds_create_qos());
  if (wanted.reliable) {
    dds_qset_reliability(qos.get(), DDS_RELIABILITY_RELIABLE, DDS_INFINITY);
  } else {
    dds_qset_reliability(qos.get(), DDS_RELIABILITY_BEST_EFFORT, 0);
  }
  if (wanted.transient_local) {
    dds_qset_durability(qos.get(), DDS_DURABILITY_TRANSIENT_LOCAL);
    // Without this a transient-local writer keeps only its very last sample for late joiners.
    dds_qset_durability_service(
      qos.get(), 0, DDS_HISTORY_KEEP_LAST, wanted.depth, DDS_LENGTH_UNLIMITED, DDS_LENGTH_UNLIMITED,
      DDS_LENGTH_UNLIMITED);
  } else {
    dds_qset_durability(qos.get(), DDS_DURABILITY_VOLATILE);
  }
  dds_qset_history(qos.get(), DDS_HISTORY_KEEP_LAST, wanted.depth);
  // ROS 2 topics carry classic CDR only.
  dds_data_representation_id_t xcdr1 = DDS_DATA_REPRESENTATION_XCDR1;
  dds_qset_data_representation(qos.get(), 1, &xcdr1);
  return qos;
}

// The condition is tested before the clock, so a zero timeout still gets one look and success
// after the last sleep still counts. With a timeout of 25 ms the looks come at about 0, 10, 20 and
// 30 ms, and only after the fourth does it give up. The condition runs on the calling thread, so
// its lambda may capture locals by reference.
template<typename Condition>
bool poll_until(Condition condition, milliseconds timeout)
{
  const auto deadline = Clock::now() + timeout;
  while (!condition()) {
    if (Clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(kPollPeriod);
  }
  return true;
}

bool same_guid(const dds_guid_t & a, const dds_guid_t & b)
{
  return std::memcmp(a.v, b.v, sizeof(a.v)) == 0;
}

// Polls one of Cyclone's builtin topics until it lists an endpoint on the topic from a participant
// other than the peer's own. The name must equal the DDS name exactly; ROS 2 puts "rt" in front,
// so /cmd_vel is looked up as "rt/cmd_vel". Returns nothing on timeout.
std::optional<DiscoveredEndpoint> wait_for_remote_endpoint(
  LoopbackPeer & peer, dds_entity_t builtin_topic, const std::string & topic,
  milliseconds timeout)
{
  const dds_entity_t reader = check(
    dds_create_reader(peer.participant(), builtin_topic, nullptr, nullptr), "builtin reader");
  const dds_guid_t own = peer.guid();
  std::optional<DiscoveredEndpoint> found;
  poll_until(
    [&]() {
      // Reads do not take, so each look must reach every sample there is: every node has a
      // dozen endpoints of its own besides its topics.
      constexpr size_t kMaxEndpoints = 1024;
      // Null pointers ask dds_read to lend its own sample memory instead of filling buffers of
      // ours. That loan has to go back after every successful read.
      std::vector<void *> samples(kMaxEndpoints, nullptr);
      std::vector<dds_sample_info_t> infos(kMaxEndpoints);
      const dds_return_t n =
      dds_read(reader, samples.data(), infos.data(), kMaxEndpoints, kMaxEndpoints);
      for (dds_return_t i = 0; i < n && !found; ++i) {
        const auto * ep = static_cast<const dds_builtintopic_endpoint_t *>(samples[i]);
        // Validity comes first because an invalid sample carries only its key, not the topic name.
        // Endpoints that have gone, the peer's own endpoints and those on other topics are passed
        // over.
        if (!infos[i].valid_data || infos[i].instance_state != DDS_IST_ALIVE ||
        same_guid(ep->participant_key, own) || ep->topic_name == nullptr ||
        topic != ep->topic_name)
        {
          continue;
        }
        // Everything is copied out here, since the pointers in ep belong to the loan and are dead
        // once it is returned.
        DiscoveredEndpoint endpoint;
        endpoint.participant = ep->participant_key;
        endpoint.topic = ep->topic_name;
        endpoint.type = ep->type_name != nullptr ? ep->type_name : "";
        // dds_copy_qos needs an existing target. If the sample has no QoS, the result still holds
        // a default one rather than null.
        endpoint.qos.reset(dds_create_qos());
        if (ep->qos != nullptr) {
          dds_copy_qos(endpoint.qos.get(), ep->qos);
        }
        found = std::move(endpoint);
      }
      // Nothing is on loan when the read found no samples or failed.
      if (n > 0) {
        dds_return_loan(reader, samples.data(), n);
      }
      return found.has_value();
    }, timeout);
  dds_delete(reader);
  return found;
}

}  // namespace

// Takes the digits in pairs, so "0001ff" gives 00, 01, ff. A digit left without a partner at the
// end is ignored, and an empty string gives no bytes.
Bytes from_hex(const std::string & hex)
{
  Bytes bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

// High half of each byte first, in lower case: 0x1f becomes "1f", which from_hex reads back.
std::string to_hex(const Bytes & bytes)
{
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (const uint8_t b : bytes) {
    hex += digits[b >> 4];
    hex += digits[b & 0xf];
  }
  return hex;
}

LoopbackPeer::LoopbackPeer(dds_domainid_t domain_id, const std::string & discovery_tag)
{
  std::string config = kLoopbackConfig;
  if (!discovery_tag.empty()) {
    const std::string tag = "<Discovery><Tag>" + discovery_tag + "</Tag></Discovery>";
    // Puts the tag beside General, inside Domain. Participants with different discovery tags
    // ignore each other even on the same domain id.
    config.insert(config.find("</Domain>"), tag);
  }
  // The domain has to be created before the participant; otherwise the participant would bring the
  // domain up itself, without this configuration.
  domain_ = check(dds_create_domain(domain_id, config.c_str()), "dds_create_domain");
  participant_ = dds_create_participant(domain_id, nullptr, nullptr);
  // A constructor that throws gets no destructor call, so the domain is deleted by hand before
  // check turns the error into an exception.
  if (participant_ < 0) {
    dds_delete(domain_);
    check(participant_, "dds_create_participant");
  }
}

LoopbackPeer::~LoopbackPeer()
{
  // Deleting the domain takes every participant, reader and writer in it along.
  dds_delete(domain_);
}

dds_entity_t LoopbackPeer::topic(const std::string & name, const dds_topic_descriptor_t & type)
{
  return check(
    dds_create_topic(participant_, &type, name.c_str(), nullptr, nullptr), "dds_create_topic");
}

dds_guid_t LoopbackPeer::guid() const
{
  dds_guid_t guid;
  check(dds_get_guid(participant_, &guid), "dds_get_guid");
  return guid;
}

RawReader::RawReader(
  LoopbackPeer & peer, const std::string & topic, const dds_topic_descriptor_t & type,
  const PeerQos & qos)
{
  reader_ = check(
    dds_create_reader(peer.participant(), peer.topic(topic, type), make_qos(qos).get(), nullptr),
    "dds_create_reader");
}

RawReader::~RawReader()
{
  dds_delete(reader_);
}

// Takes in batches of 16 until nothing is left: 20 waiting samples come as 16, then 4, then an
// empty take that ends the loop. Taking removes them from the reader, so each is stored once. An
// error also ends the loop, without an exception.
void RawReader::take_waiting()
{
  while (true) {
    ddsi_serdata * data[16];
    dds_sample_info_t infos[16];
    const dds_return_t n = dds_takecdr(reader_, data, 16, infos, DDS_ANY_STATE);
    if (n <= 0) {
      return;
    }
    // This is the time of the take, shared by the whole batch, not the time of arrival.
    const auto now = Clock::now();
    for (dds_return_t i = 0; i < n; ++i) {
      // A sample without valid data only reports a state change and has no payload to store, but
      // its reference must be released like the others.
      if (infos[i].valid_data) {
        ReceivedSample sample;
        // The payload includes the 4-byte CDR header, the layout angular_z_of expects.
        sample.payload.resize(ddsi_serdata_size(data[i]));
        ddsi_serdata_to_ser(data[i], 0, sample.payload.size(), sample.payload.data());
        sample.source_timestamp = infos[i].source_timestamp;
        sample.received = now;
        samples_.push_back(std::move(sample));
      }
      ddsi_serdata_unref(data[i]);
    }
  }
}

// Each call first collects what has arrived, so the vector can grow and move its elements. Keep
// indexes between calls, not references to elements.
const std::vector<ReceivedSample> & RawReader::samples()
{
  take_waiting();
  return samples_;
}

// Counts all samples since the reader was made, not just new ones.
bool RawReader::wait_for_samples(size_t count, milliseconds timeout)
{
  return poll_until([&]() {return samples().size() >= count;}, timeout);
}

// A failed status query counts as not matched yet, so it leads to a timeout rather than an
// exception.
bool RawReader::wait_matched(milliseconds timeout)
{
  return poll_until(
    [&]() {
      dds_subscription_matched_status_t status;
      return dds_get_subscription_matched_status(reader_, &status) == DDS_RETCODE_OK &&
      status.current_count > 0;
    }, timeout);
}

bool RawReader::wait_unmatched(milliseconds timeout)
{
  return poll_until(
    [&]() {
      dds_subscription_matched_status_t status;
      return dds_get_subscription_matched_status(reader_, &status) == DDS_RETCODE_OK &&
      status.current_count == 0;
    }, timeout);
}

// A running total that does not fall when a writer leaves: one writer replaced by another makes 2,
// while the current count is 1.
uint32_t RawReader::total_matched()
{
  dds_subscription_matched_status_t status;
  check(dds_get_subscription_matched_status(reader_, &status), "subscription matched status");
  return status.total_count;
}

// The peer and type are kept because sertype() may need them later to build its probe topic.
Writer::Writer(
  LoopbackPeer & peer, const std::string & topic, const dds_topic_descriptor_t & type,
  const PeerQos & qos)
: peer_(peer), type_(type)
{
  writer_ = check(
    dds_create_writer(peer.participant(), peer.topic(topic, type), make_qos(qos).get(), nullptr),
    "dds_create_writer");
}

Writer::~Writer()
{
  // The writer goes before the probe topic, which keeps the sertype alive. The probe topic exists
  // only if sertype() was called.
  dds_delete(writer_);
  if (probe_topic_ > 0) {
    dds_delete(probe_topic_);
  }
}

void Writer::write(const void * sample)
{
  check(dds_write(writer_, sample), "dds_write");
}

// The result is borrowed from the probe topic and cached, so the round trip runs once and callers
// must not release it.
const ddsi_sertype * Writer::sertype()
{
  if (sertype_ != nullptr) {
    return sertype_;
  }
  // Cyclone 0.10 has no call that hands out a topic's sertype, but every serialized sample
  // carries one. So a default sample goes round a private topic of the same type once; the topic
  // stays until this writer goes, and with it the sertype.
  probe_topic_ = peer_.topic("e2e_sertype_probe", type_);
  // Both probe ends exist, with equal QoS, before the sample is written, so that there is a reader
  // to receive it.
  const dds_entity_t probe_writer = check(
    dds_create_writer(peer_.participant(), probe_topic_, make_qos(PeerQos()).get(), nullptr),
    "probe writer");
  const dds_entity_t probe_reader = check(
    dds_create_reader(peer_.participant(), probe_topic_, make_qos(PeerQos()).get(), nullptr),
    "probe reader");
  void * sample = dds_alloc(type_.m_size);
  std::memset(sample, 0, type_.m_size);
  check(dds_write(probe_writer, sample), "probe write");
  // Frees the sample block itself as well as anything it points to.
  dds_sample_free(sample, &type_, DDS_FREE_ALL);
  poll_until(
    [&]() {
      ddsi_serdata * data[1];
      dds_sample_info_t info[1];
      if (dds_takecdr(probe_reader, data, 1, info, DDS_ANY_STATE) <= 0) {
        return false;
      }
      sertype_ = data[0]->type;
      ddsi_serdata_unref(data[0]);
      return true;
    }, milliseconds(5000));
  dds_delete(probe_reader);
  dds_delete(probe_writer);
  if (sertype_ == nullptr) {
    throw std::runtime_error("no sample came back on the sertype probe topic");
  }
  return sertype_;
}

// Sends the bytes as given, CDR header included, instead of serializing a struct. Throws if
// Cyclone cannot accept them as this type.
void Writer::write_serialized(const Bytes & payload)
{
  ddsrt_iovec_t iov;
  // The iovec field is not const, but the bytes are only read.
  iov.iov_base = const_cast<uint8_t *>(payload.data());
  iov.iov_len = payload.size();
  ddsi_serdata * data = ddsi_serdata_from_ser_iov(sertype(), SDK_DATA, 1, &iov, payload.size());
  if (data == nullptr) {
    throw std::runtime_error("Cyclone rejected the payload bytes " + to_hex(payload));
  }
  // dds_writecdr consumes the reference.
  check(dds_writecdr(writer_, data), "dds_writecdr");
}

// Goes through matched_readers(), so a failed status query throws here, unlike in RawReader.
bool Writer::wait_matched(milliseconds timeout)
{
  return poll_until([&]() {return matched_readers() > 0;}, timeout);
}

bool Writer::wait_unmatched(milliseconds timeout)
{
  return poll_until([&]() {return matched_readers() == 0;}, timeout);
}

uint32_t Writer::matched_readers()
{
  dds_publication_matched_status_t status;
  check(dds_get_publication_matched_status(writer_, &status), "publication matched status");
  return status.current_count;
}

// A running total of readers refused because they ask for more than this writer offers, such as a
// reliable reader on a best-effort writer. They never show up in matched_readers().
uint32_t Writer::offered_incompatible_qos_count()
{
  dds_offered_incompatible_qos_status_t status;
  check(dds_get_offered_incompatible_qos_status(writer_, &status), "incompatible qos status");
  return status.total_count;
}

// Only matched reliable readers owe an acknowledgement. With none matched it succeeds at once, so
// wait for the match first if delivery matters.
bool Writer::wait_for_acks(milliseconds timeout)
{
  return dds_wait_for_acks(writer_, DDS_MSECS(timeout.count())) == DDS_RETCODE_OK;
}

std::optional<DiscoveredEndpoint> wait_for_remote_writer(
  LoopbackPeer & peer, const std::string & topic, milliseconds timeout)
{
  return wait_for_remote_endpoint(peer, DDS_BUILTIN_TOPIC_DCPSPUBLICATION, topic, timeout);
}

std::optional<DiscoveredEndpoint> wait_for_remote_reader(
  LoopbackPeer & peer, const std::string & topic, milliseconds timeout)
{
  return wait_for_remote_endpoint(peer, DDS_BUILTIN_TOPIC_DCPSSUBSCRIPTION, topic, timeout);
}

// Looks up the participant by GUID, such as the one in a DiscoveredEndpoint. Empty bytes mean it
// was found without user data; no value means it was not found in time.
std::optional<Bytes> wait_for_participant_user_data(
  LoopbackPeer & peer, const dds_guid_t & participant, milliseconds timeout)
{
  const dds_entity_t reader = check(
    dds_create_reader(peer.participant(), DDS_BUILTIN_TOPIC_DCPSPARTICIPANT, nullptr, nullptr),
    "builtin participant reader");
  std::optional<Bytes> user_data;
  poll_until(
    [&]() {
      // Reads do not take, so each look must reach every sample there is: every node has a
      // dozen endpoints of its own besides its topics.
      constexpr size_t kMaxEndpoints = 1024;
      std::vector<void *> samples(kMaxEndpoints, nullptr);
      std::vector<dds_sample_info_t> infos(kMaxEndpoints);
      const dds_return_t n =
      dds_read(reader, samples.data(), infos.data(), kMaxEndpoints, kMaxEndpoints);
      for (dds_return_t i = 0; i < n && !user_data; ++i) {
        const auto * p = static_cast<const dds_builtintopic_participant_t *>(samples[i]);
        if (!infos[i].valid_data || !same_guid(p->key, participant)) {
          continue;
        }
        void * value = nullptr;
        size_t size = 0;
        // dds_qget_userdata hands out a copy that the caller must free, hence the dds_free once
        // the bytes are in the vector.
        if (p->qos != nullptr && dds_qget_userdata(p->qos, &value, &size)) {
          const auto * begin = static_cast<const uint8_t *>(value);
          user_data = Bytes(begin, begin + size);
          dds_free(value);
        } else {
          user_data = Bytes();
        }
      }
      if (n > 0) {
        dds_return_loan(reader, samples.data(), n);
      }
      return user_data.has_value();
    }, timeout);
  dds_delete(reader);
  return user_data;
}

// A Twist is six doubles, angular z last. The 4-byte header marks little-endian CDR, five zero
// doubles bring the size to 44, and the value makes it 52.
Bytes twist_with_angular_z(double angular_z)
{
  Bytes bytes = {0x00, 0x01, 0x00, 0x00};
  bytes.resize(4 + 5 * 8, 0);
  uint64_t bits;
  std::memcpy(&bits, &angular_z, sizeof(bits));
  // Lowest byte first, whatever the host's byte order: 1.0 is 0x3ff0000000000000, so it adds six
  // 00 bytes, then f0, then 3f.
  for (int i = 0; i < 8; ++i) {
    bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
  }
  return bytes;
}

// Reverses twist_with_angular_z. The header is not examined, so the payload must be little-endian.
double angular_z_of(const Bytes & twist_payload)
{
  if (twist_payload.size() < 52) {
    throw std::runtime_error("short Twist payload " + to_hex(twist_payload));
  }
  uint64_t bits = 0;
  // Starts from the most significant byte, at offset 51, and shifts down to offset 44. For 1.0,
  // bits goes 0x3f, 0x3ff0, and six zero bytes then move that to the top.
  for (int i = 7; i >= 0; --i) {
    bits = (bits << 8) | twist_payload[44 + static_cast<size_t>(i)];
  }
  double value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

}  // namespace e2e
