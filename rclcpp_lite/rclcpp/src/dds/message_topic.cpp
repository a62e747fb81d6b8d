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

#include "dds/message_topic.hpp"

#include <dds/dds.h>
#include <dds/ddsi/ddsi_serdata.h>
#include <dds/ddsi/ddsi_sertype.h>
// Received fragments are only reachable through Cyclone's receive-buffer header, which ties
// this file to the Cyclone DDS 0.10 line, as ROS 2's own Cyclone DDS layer is.
#include <dds/ddsi/q_radmin.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "dds/callback_guard.hpp"
#include "dds/cdr.hpp"
#include "hot_path.hpp"

namespace rclcpp
{
namespace detail
{

namespace
{

using rosidl_typesupport_introspection_cpp::MessageMembers;

struct MessageSerdata : ddsi_serdata
{
  std::vector<uint8_t> payload;  // the encapsulation header included
};

struct MessageSertype : ddsi_sertype
{
  ~MessageSertype()
  {
    for (MessageSerdata * serdata : spare_serdata) {
      delete serdata;
    }
  }

  const MessageMembers * members;
  bool framed;
  // The size of the last payload made from a sample: the next one is reserved at that, as most
  // types keep their size from one message to the next, and a payload then takes one allocation
  // rather than one per doubling. Only a hint, so writers on several threads need no ordering.
  mutable std::atomic<size_t> last_payload_size{0};
  // Freed samples of the type, kept with their payload's buffer for the next one. A sample is
  // made on Cyclone's receive thread and freed on the thread that takes it: through the heap,
  // each of them would then lock the other's arena, and under a stream they contend for it.
  static constexpr size_t kSpareSerdataLimit = 16;
  mutable std::mutex spare_mutex;
  mutable std::vector<MessageSerdata *> spare_serdata;
  // Cyclone calls the operations below from its own threads: what they throw is caught, the
  // sample fails, and the first failure is reported.
  mutable std::atomic<bool> failure_reported{false};
};

constexpr size_t kEncapsulationSize = 4;
constexpr size_t kRequestHeaderSize = 16;

uint64_t read_unsigned(const uint8_t * bytes, bool little_endian)
{
  uint64_t value = 0;
  for (size_t i = 0; i < 8; ++i) {
    value |= static_cast<uint64_t>(bytes[little_endian ? i : 7 - i]) << (8 * i);
  }
  return value;
}

void write_little_endian(uint64_t value, uint8_t * bytes)
{
  for (size_t i = 0; i < 8; ++i) {
    bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  }
}

// The header comes first and is 16 bytes long, so the message after it keeps the alignment it
// has on its own: the message is serialized as usual and the header slid in before it.
void serialize_framed(
  const MessageMembers & members, const FramedMessage & framed, std::vector<uint8_t> & out)
{
  cdr::serialize(members, framed.message, out);
  uint8_t header[kRequestHeaderSize];
  write_little_endian(framed.header.guid, header);
  write_little_endian(static_cast<uint64_t>(framed.header.sequence), header + 8);
  out.insert(out.begin() + kEncapsulationSize, header, header + kRequestHeaderSize);
}

const char * deserialize_framed(
  const MessageMembers & members, const std::vector<uint8_t> & payload, void * message,
  RequestHeader & header)
{
  if (payload.size() < kEncapsulationSize + kRequestHeaderSize) {
    return "shorter than a request header";
  }
  // Byte 1 of the encapsulation tells the byte order: 1 little-endian, 0 big-endian.
  const bool little_endian = (payload[1] & 1) != 0;
  header.guid = read_unsigned(payload.data() + kEncapsulationSize, little_endian);
  header.sequence =
    static_cast<int64_t>(read_unsigned(payload.data() + kEncapsulationSize + 8, little_endian));
  std::vector<uint8_t> body(payload.begin(), payload.begin() + kEncapsulationSize);
  body.insert(body.end(), payload.begin() + kEncapsulationSize + kRequestHeaderSize, payload.end());
  return cdr::deserialize(members, body.data(), body.size(), message);
}

const MessageSertype & sertype_of(const ddsi_serdata * serdata)
{
  return *static_cast<const MessageSertype *>(serdata->type);
}

RCLCPP_LITE_HOT MessageSerdata * new_serdata(const ddsi_sertype * type, ddsi_serdata_kind kind)
{
  const auto & message_type = *static_cast<const MessageSertype *>(type);
  MessageSerdata * serdata = nullptr;
  guard_callback(
    message_type.failure_reported, "taking a spare sample", [&message_type, &serdata]() {
      std::lock_guard<std::mutex> lock(message_type.spare_mutex);
      if (!message_type.spare_serdata.empty()) {
        serdata = message_type.spare_serdata.back();
        message_type.spare_serdata.pop_back();
      }
    });
  if (serdata != nullptr) {
    static_cast<ddsi_serdata &>(*serdata) = ddsi_serdata{};
    serdata->payload.clear();
  } else {
    serdata = new (std::nothrow) MessageSerdata();
  }
  if (serdata != nullptr) {
    ddsi_serdata_init(serdata, type, kind);
  }
  return serdata;
}

RCLCPP_LITE_HOT void delete_serdata(MessageSerdata * serdata)
{
  // An untyped sample has no type to keep it; one whose buffer grew large is not worth keeping.
  constexpr size_t kSparePayloadLimit = 4096;
  if (serdata->type != nullptr && serdata->payload.capacity() <= kSparePayloadLimit) {
    const auto & message_type = *static_cast<const MessageSertype *>(serdata->type);
    bool kept = false;
    guard_callback(
      message_type.failure_reported, "keeping a spare sample", [&message_type, serdata, &kept]() {
        std::lock_guard<std::mutex> lock(message_type.spare_mutex);
        // Reserved when the type was made: this never allocates.
        if (message_type.spare_serdata.size() < MessageSertype::kSpareSerdataLimit) {
          message_type.spare_serdata.push_back(serdata);
          kept = true;
        }
      });
    if (kept) {
      return;
    }
  }
  delete serdata;
}

// ---- the sertype -----------------------------------------------------------------------------

void sertype_free(ddsi_sertype * type)
{
  ddsi_sertype_fini(type);
  delete static_cast<MessageSertype *>(type);
}

// Samples are the application's own messages: Cyclone never allocates one for us, since every
// take goes through take_message(). These keep Cyclone's contract for samples it is handed.
void sertype_zero_samples(const ddsi_sertype *, void *, size_t) {}

void sertype_realloc_samples(
  void ** ptrs, const ddsi_sertype * type, void * old, size_t old_count, size_t count)
{
  const MessageMembers & members = *static_cast<const MessageSertype *>(type)->members;
  // Messages cannot be moved byte by byte (a std::string may point into itself), so a block is
  // never grown in place: what it held goes, and a fresh one of `count` messages comes.
  auto * bytes = static_cast<char *>(old);
  for (size_t i = 0; bytes != nullptr && i < old_count; ++i) {
    members.fini_function(bytes + i * members.size_of_);
  }
  std::free(old);
  auto * fresh = static_cast<char *>(std::malloc(count * members.size_of_));
  for (size_t i = 0; fresh != nullptr && i < count; ++i) {
    members.init_function(
      fresh + i * members.size_of_, rosidl_runtime_cpp::MessageInitialization::ALL);
  }
  for (size_t i = 0; ptrs != nullptr && i < count; ++i) {
    ptrs[i] = fresh == nullptr ? nullptr : fresh + i * members.size_of_;
  }
}

void sertype_free_samples(const ddsi_sertype * type, void ** ptrs, size_t count, dds_free_op_t op)
{
  const MessageMembers & members = *static_cast<const MessageSertype *>(type)->members;
  if (count == 0 || ptrs == nullptr || ptrs[0] == nullptr) {
    return;
  }
  if (op & DDS_FREE_CONTENTS_BIT) {
    for (size_t i = 0; i < count; ++i) {
      members.fini_function(ptrs[i]);
    }
  }
  if (op & DDS_FREE_ALL_BIT) {
    std::free(ptrs[0]);
  }
}

bool sertype_equal(const ddsi_sertype * a, const ddsi_sertype * b)
{
  const auto * left = static_cast<const MessageSertype *>(a);
  const auto * right = static_cast<const MessageSertype *>(b);
  return left->members == right->members && left->framed == right->framed;
}

uint32_t sertype_hash(const ddsi_sertype * type)
{
  // The type name is hashed by Cyclone itself; the members differ only with it.
  (void)type;
  return 0;
}

const ddsi_sertype_ops & sertype_ops()
{
  static const ddsi_sertype_ops ops = []() {
      ddsi_sertype_ops value{};
      value.version = ddsi_sertype_v0;
      value.free = sertype_free;
      value.zero_samples = sertype_zero_samples;
      value.realloc_samples = sertype_realloc_samples;
      value.free_samples = sertype_free_samples;
      value.equal = sertype_equal;
      value.hash = sertype_hash;
      // No type identifier, type map or type information: peers match by name.
      return value;
    }();
  return ops;
}

// ---- the serdata -----------------------------------------------------------------------------

RCLCPP_LITE_HOT bool serdata_eqkey(const ddsi_serdata *, const ddsi_serdata *)
{
  return true;  // keyless: every sample belongs to the one instance
}

RCLCPP_LITE_HOT uint32_t serdata_size(const ddsi_serdata * serdata)
{
  return static_cast<uint32_t>(static_cast<const MessageSerdata *>(serdata)->payload.size());
}

RCLCPP_LITE_HOT void serdata_free(ddsi_serdata * serdata)
{
  delete_serdata(static_cast<MessageSerdata *>(serdata));
}

RCLCPP_LITE_HOT ddsi_serdata * serdata_from_ser(
  const ddsi_sertype * type, ddsi_serdata_kind kind, const nn_rdata * fragment, size_t size)
{
  MessageSerdata * serdata = new_serdata(type, kind);
  if (serdata == nullptr) {
    return nullptr;
  }
  const bool made = guard_callback(
    sertype_of(serdata).failure_reported, "receiving a sample", [serdata, fragment, size]() {
      serdata->payload.resize(size);
      // Fragments come in order and may overlap; each adds the bytes past what is already
      // there.
      uint32_t filled = 0;
      for (const nn_rdata * part = fragment; part != nullptr; part = part->nextfrag) {
        if (part->maxp1 > filled && part->min <= filled) {
          const unsigned char * bytes = NN_RMSG_PAYLOADOFF(part->rmsg, NN_RDATA_PAYLOAD_OFF(part));
          const uint32_t end = part->maxp1 < size ? part->maxp1 : static_cast<uint32_t>(size);
          std::memcpy(
            serdata->payload.data() + filled, bytes + (filled - part->min), end - filled);
          filled = end;
        }
      }
    });
  if (!made) {
    delete_serdata(serdata);
    return nullptr;
  }
  return serdata;
}

RCLCPP_LITE_HOT ddsi_serdata * serdata_from_ser_iov(
  const ddsi_sertype * type, ddsi_serdata_kind kind, ddsrt_msg_iovlen_t niov,
  const ddsrt_iovec_t * iov, size_t size)
{
  MessageSerdata * serdata = new_serdata(type, kind);
  if (serdata == nullptr) {
    return nullptr;
  }
  const bool made = guard_callback(
    sertype_of(serdata).failure_reported, "receiving a sample", [serdata, niov, iov, size]() {
      serdata->payload.reserve(size);
      for (ddsrt_msg_iovlen_t i = 0; i < niov && serdata->payload.size() < size; ++i) {
        const auto * bytes = static_cast<const uint8_t *>(iov[i].iov_base);
        const size_t length = std::min<size_t>(iov[i].iov_len, size - serdata->payload.size());
        serdata->payload.insert(serdata->payload.end(), bytes, bytes + length);
      }
    });
  if (!made) {
    delete_serdata(serdata);
    return nullptr;
  }
  return serdata;
}

ddsi_serdata * serdata_from_keyhash(const ddsi_sertype * type, const ddsi_keyhash *)
{
  return new_serdata(type, SDK_KEY);
}

RCLCPP_LITE_HOT ddsi_serdata * serdata_from_sample(
  const ddsi_sertype * type, ddsi_serdata_kind kind, const void * sample)
{
  MessageSerdata * serdata = new_serdata(type, kind);
  if (serdata == nullptr) {
    return nullptr;
  }
  if (kind == SDK_DATA) {
    const auto & message_type = *static_cast<const MessageSertype *>(type);
    try {
      serdata->payload.reserve(message_type.last_payload_size.load(std::memory_order_relaxed));
      if (message_type.framed) {
        serialize_framed(
          *message_type.members, *static_cast<const FramedMessage *>(sample), serdata->payload);
      } else {
        cdr::serialize(*message_type.members, sample, serdata->payload);
      }
      message_type.last_payload_size.store(serdata->payload.size(), std::memory_order_relaxed);
      if (serdata->payload.capacity() > 2 * serdata->payload.size()) {
        // Kept in the writer's history: a small message after a big one keeps no big buffer.
        serdata->payload.shrink_to_fit();
      }
    } catch (...) {
      // The write fails, and says so to whoever wrote.
      delete_serdata(serdata);
      return nullptr;
    }
    return serdata;
  }
  const bool made = guard_callback(
    sertype_of(serdata).failure_reported, "making a key sample",
    [serdata]() {serdata->payload.assign({0x00, 0x01, 0x00, 0x00});});
  if (!made) {
    delete_serdata(serdata);
    return nullptr;
  }
  return serdata;
}

RCLCPP_LITE_HOT void serdata_to_ser(
  const ddsi_serdata * serdata, size_t offset, size_t size, void * buffer)
{
  const auto & payload = static_cast<const MessageSerdata *>(serdata)->payload;
  std::memcpy(buffer, payload.data() + offset, size);
}

RCLCPP_LITE_HOT ddsi_serdata * serdata_to_ser_ref(
  const ddsi_serdata * serdata, size_t offset, size_t size, ddsrt_iovec_t * reference)
{
  const auto & payload = static_cast<const MessageSerdata *>(serdata)->payload;
  reference->iov_base = const_cast<uint8_t *>(payload.data() + offset);
  reference->iov_len = static_cast<decltype(reference->iov_len)>(size);
  return ddsi_serdata_ref(serdata);
}

RCLCPP_LITE_HOT void serdata_to_ser_unref(ddsi_serdata * serdata, const ddsrt_iovec_t *)
{
  ddsi_serdata_unref(serdata);
}

bool serdata_to_sample(const ddsi_serdata * serdata, void * sample, void **, void *)
{
  if (serdata->kind != SDK_DATA) {
    return true;
  }
  if (sertype_of(serdata).framed) {
    return false;  // taken only through take_message(), which reads the header too
  }
  const auto & payload = static_cast<const MessageSerdata *>(serdata)->payload;
  bool valid = false;
  guard_callback(
    sertype_of(serdata).failure_reported, "reading a sample", [&]() {
      valid =
      cdr::deserialize(*sertype_of(serdata).members, payload.data(), payload.size(), sample) ==
      nullptr;
    });
  return valid;
}

ddsi_serdata * serdata_to_untyped(const ddsi_serdata * serdata)
{
  // Keyless: the instance's key is empty, so a small key-only copy stands for every sample.
  MessageSerdata * untyped = new_serdata(serdata->type, SDK_KEY);
  if (untyped == nullptr) {
    return nullptr;
  }
  if (!guard_callback(
      sertype_of(serdata).failure_reported, "making a key sample",
      [untyped]() {untyped->payload.assign({0x00, 0x01, 0x00, 0x00});}))
  {
    delete_serdata(untyped);
    return nullptr;
  }
  untyped->type = nullptr;
  return untyped;
}

bool serdata_untyped_to_sample(
  const ddsi_sertype *, const ddsi_serdata *, void *, void **, void *)
{
  return true;
}

size_t serdata_print(const ddsi_sertype *, const ddsi_serdata * serdata, char * buffer, size_t size)
{
  return static_cast<size_t>(
    std::snprintf(buffer, size, "(%u bytes)", serdata_size(serdata)));
}

void serdata_get_keyhash(const ddsi_serdata *, ddsi_keyhash * keyhash, bool)
{
  std::memset(keyhash, 0, sizeof(*keyhash));
}

const ddsi_serdata_ops & serdata_ops()
{
  static const ddsi_serdata_ops ops = []() {
      ddsi_serdata_ops value{};
      value.eqkey = serdata_eqkey;
      value.get_size = serdata_size;
      value.from_ser = serdata_from_ser;
      value.from_ser_iov = serdata_from_ser_iov;
      value.from_keyhash = serdata_from_keyhash;
      value.from_sample = serdata_from_sample;
      value.to_ser = serdata_to_ser;
      value.to_ser_ref = serdata_to_ser_ref;
      value.to_ser_unref = serdata_to_ser_unref;
      value.to_sample = serdata_to_sample;
      value.to_untyped = serdata_to_untyped;
      value.untyped_to_sample = serdata_untyped_to_sample;
      value.free = serdata_free;
      value.print = serdata_print;
      value.get_keyhash = serdata_get_keyhash;
      return value;
    }();
  return ops;
}

}  // namespace

const MessageMembers & message_members(const rosidl_message_type_support_t * type_support)
{
  return *static_cast<const MessageMembers *>(type_support->data);
}

std::string dds_type_name(const MessageMembers & members)
{
  return std::string(members.message_namespace_) + "::dds_::" + members.message_name_ + "_";
}

int32_t create_message_topic(
  int32_t participant, const std::string & dds_topic_name, const MessageMembers & members,
  bool framed, const ddsi_sertype ** registered_type)
{
  cdr::check_supported(members);
  auto * type = new MessageSertype();
  ddsi_sertype_init(type, dds_type_name(members).c_str(), &sertype_ops(), &serdata_ops(), true);
  type->members = &members;
  type->framed = framed;
  // Keeping a freed sample then never allocates, nor throws, inside Cyclone's free.
  type->spare_serdata.reserve(MessageSertype::kSpareSerdataLimit);
  type->allowed_data_representation = DDS_DATA_REPRESENTATION_FLAG_XCDR1;
  ddsi_sertype * registered = type;
  // Cyclone owns the type from here on: it may hand back an equal one it already has and free
  // ours, and frees it with the topic. When it makes no topic, the type is still ours.
  const int32_t topic = dds_create_topic_sertype(
    participant, dds_topic_name.c_str(), &registered, nullptr, nullptr, nullptr);
  if (topic < 0) {
    ddsi_sertype_unref(registered);
  } else if (registered_type != nullptr) {
    *registered_type = registered;
  }
  return topic;
}

namespace
{

/// Takes the next sample and hands its payload, when it has data, to `read`, which says why it
/// refuses it or returns nullptr.
template<typename ReadT>
RCLCPP_LITE_HOT TakenSample take_sample(int32_t reader, ReadT && read)
{
  TakenSample taken;
  ddsi_serdata * serdata = nullptr;
  dds_sample_info_t info;
  const dds_return_t count = dds_takecdr(reader, &serdata, 1, &info, DDS_ANY_STATE);
  if (count <= 0) {
    taken.status = count;
    return taken;
  }
  taken.found = true;
  taken.publication_handle = info.publication_handle;
  taken.source_timestamp = info.source_timestamp;
  if (info.valid_data && serdata->kind == SDK_DATA) {
    taken.refused = read(static_cast<const MessageSerdata *>(serdata)->payload, taken);
    taken.status = taken.refused == nullptr ? 1 : 0;
  }
  ddsi_serdata_unref(serdata);
  return taken;
}

}  // namespace

RCLCPP_LITE_HOT TakenSample take_message(
  int32_t reader, const MessageMembers & members, void * message, bool framed)
{
  return take_sample(
    reader, [&](const std::vector<uint8_t> & payload, TakenSample & taken) {
      return framed ?
      deserialize_framed(members, payload, message, taken.header) :
      cdr::deserialize(members, payload.data(), payload.size(), message);
    });
}

int32_t write_serialized_message(
  int32_t writer, const ddsi_sertype * type, const uint8_t * payload, size_t size)
{
  ddsrt_iovec_t iov;
  iov.iov_base = const_cast<uint8_t *>(payload);
  iov.iov_len = static_cast<ddsrt_iov_len_t>(size);
  ddsi_serdata * serdata = ddsi_serdata_from_ser_iov(type, SDK_DATA, 1, &iov, size);
  if (serdata == nullptr) {
    return DDS_RETCODE_OUT_OF_RESOURCES;
  }
  // dds_writecdr takes the reference.
  return dds_writecdr(writer, serdata);
}

TakenSample take_serialized_message(int32_t reader, std::vector<uint8_t> & payload)
{
  return take_sample(
    reader, [&payload](const std::vector<uint8_t> & taken_payload, TakenSample &) {
      payload = taken_payload;
      return static_cast<const char *>(nullptr);
    });
}

}  // namespace detail
}  // namespace rclcpp
