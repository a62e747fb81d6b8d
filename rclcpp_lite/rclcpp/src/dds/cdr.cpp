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

#include "dds/cdr.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "rosidl_typesupport_introspection_cpp/field_types.hpp"
#include "hot_path.hpp"

namespace rclcpp
{
namespace detail
{
namespace cdr
{

namespace
{

namespace ts = rosidl_typesupport_introspection_cpp;
using ts::MessageMember;

// Converts messages between their in-memory form and CDR bytes by walking the type's member table
// field by field. serialize drives a Writer that appends to the caller's vector, while deserialize
// drives a Reader that moves a bounds-checked position over the payload. On both sides the message
// and element functions call each other to descend into nested types. A read failure travels back
// as a text pointer, with nullptr for success, and the first one ends the walk. Primitives are
// copied straight from host memory, hence the byte-order requirement here; the Reader reverses
// them when the payload is big-endian.
static_assert(
  __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
  "the writer sends the host's bytes as little-endian CDR");

// Alignment is counted from after these bytes: Writer::align subtracts them from the buffer size,
// and deserialize starts the Reader past them.
constexpr size_t kHeaderSize = 4;

/// The wire size of a primitive field type; 0 for strings, messages and what is not carried.
size_t primitive_size(uint8_t type_id)
{
  switch (type_id) {
    case ts::ROS_TYPE_BOOLEAN:
    case ts::ROS_TYPE_OCTET:
    case ts::ROS_TYPE_UINT8:
    case ts::ROS_TYPE_INT8:
    case ts::ROS_TYPE_CHAR:
      return 1;
    case ts::ROS_TYPE_UINT16:
    case ts::ROS_TYPE_INT16:
      return 2;
    case ts::ROS_TYPE_UINT32:
    case ts::ROS_TYPE_INT32:
    case ts::ROS_TYPE_FLOAT:
      return 4;
    case ts::ROS_TYPE_UINT64:
    case ts::ROS_TYPE_INT64:
    case ts::ROS_TYPE_DOUBLE:
      return 8;
    default:
      return 0;
  }
}

// Only for members of type ROS_TYPE_MESSAGE: members_ is dereferenced without a check.
const MessageMembers & nested_members(const MessageMember & member)
{
  return *static_cast<const MessageMembers *>(member.members_->data);
}

// array_size_ is either an exact length or an upper bound, and is_upper_bound_ tells which. Size 3
// without the flag is a fixed array of 3; size 3 with it is a sequence of at most 3; size 0 is an
// unbounded sequence. Only the first has no count on the wire.
bool is_fixed_array(const MessageMember & member)
{
  return member.array_size_ > 0 && !member.is_upper_bound_;
}

/// The fewest bytes a value of the type takes on the wire, alignment aside: what bounds how
/// many elements a received count can honestly claim.
size_t min_wire_size(const MessageMembers & members)
{
  size_t total = 0;
  for (uint32_t i = 0; i < members.member_count_; ++i) {
    const MessageMember & member = members.members_[i];
    size_t element = primitive_size(member.type_id_);
    if (member.type_id_ == ts::ROS_TYPE_STRING) {
      // Just the length prefix, since read_string accepts a length of 0 with no bytes after it.
      element = 4;
    } else if (member.type_id_ == ts::ROS_TYPE_MESSAGE) {
      element = min_wire_size(nested_members(member));
    }
    if (!member.is_array_) {
      total += element;
    } else if (is_fixed_array(member)) {
      total += element * member.array_size_;
    } else {
      // A sequence may be empty, so only its 4-byte count is certain, whatever the element type.
      total += 4;
    }
  }
  // At least 1, because read_message divides by this and a type without members would give 0.
  return std::max<size_t>(total, 1);
}

class Writer
{
public:
  // Keeps a reference to `out`, which must outlive the Writer. Earlier contents are replaced by
  // the little-endian header, so align can rely on at least kHeaderSize bytes being there.
  explicit Writer(std::vector<uint8_t> & out)
  : out_(out)
  {
    out_.assign({0x00, 0x01, 0x00, 0x00});
  }

  void align(size_t alignment)
  {
    const size_t offset = out_.size() - kHeaderSize;
    // With 9 bytes in the buffer the offset is 5, so aligning to 8 adds 3 zeros. The outer modulo
    // turns a full step into 0 when the offset is already aligned.
    out_.resize(out_.size() + (alignment - offset % alignment) % alignment, 0);
  }

  void raw(const void * data, size_t size)
  {
    const auto * bytes = static_cast<const uint8_t *>(data);
    out_.insert(out_.end(), bytes, bytes + size);
  }

  void u32(uint32_t value)
  {
    align(4);
    raw(&value, 4);
  }

  void string(const std::string & value)
  {
    // The length counts the terminating NUL: "ab" goes out as 3, then 'a', 'b' and 0.
    u32(static_cast<uint32_t>(value.size() + 1));
    raw(value.c_str(), value.size() + 1);
  }

  /// Samples end zero-padded to 4 bytes, as ROS 2 sends them.
  void finish()
  {
    // The header is itself 4 bytes, so rounding the whole buffer rounds the body too: 9 bytes
    // become 12.
    out_.resize((out_.size() + 3) / 4 * 4, 0);
  }

private:
  std::vector<uint8_t> & out_;
};

void write_message(const MessageMembers & members, const uint8_t * message, Writer & out);

// Writes the elements alone; write_message has already written the count of a sequence and calls
// this only when there is at least one element.
void write_elements(const MessageMember & member, const uint8_t * field, size_t count, Writer & out)
{
  const size_t size = primitive_size(member.type_id_);
  if (member.type_id_ == ts::ROS_TYPE_STRING) {
    for (size_t i = 0; i < count; ++i) {
      out.string(*static_cast<const std::string *>(member.get_const_function(field, i)));
    }
  } else if (member.type_id_ == ts::ROS_TYPE_MESSAGE) {
    for (size_t i = 0; i < count; ++i) {
      write_message(
        nested_members(member), static_cast<const uint8_t *>(member.get_const_function(field, i)),
        out);
    }
  } else if (member.type_id_ == ts::ROS_TYPE_BOOLEAN && !is_fixed_array(member)) {
    // A sequence of bool is a std::vector<bool>: no element has an address of its own.
    for (size_t i = 0; i < count; ++i) {
      bool value = false;
      member.fetch_function(field, i, &value);
      const uint8_t byte = value ? 1 : 0;
      out.raw(&byte, 1);
    }
  } else {
    // One alignment serves the whole run: a primitive's alignment equals its size, so the elements
    // after the first stay aligned. The single copy relies on them lying contiguously from element
    // 0.
    out.align(size);
    out.raw(member.get_const_function(field, 0), size * count);
  }
}

RCLCPP_LITE_HOT void write_message(
  const MessageMembers & members, const uint8_t * message, Writer & out)
{
  for (uint32_t i = 0; i < members.member_count_; ++i) {
    const MessageMember & member = members.members_[i];
    const uint8_t * field = message + member.offset_;
    if (!member.is_array_) {
      if (member.type_id_ == ts::ROS_TYPE_STRING) {
        out.string(*reinterpret_cast<const std::string *>(field));
      } else if (member.type_id_ == ts::ROS_TYPE_MESSAGE) {
        // A nested message has no header or padding of its own; its fields align against the start
        // of the outer body, so the same Writer is passed on.
        write_message(nested_members(member), field, out);
      } else {
        const size_t size = primitive_size(member.type_id_);
        out.align(size);
        out.raw(field, size);
      }
      continue;
    }
    const bool fixed = is_fixed_array(member);
    const size_t count = fixed ? member.array_size_ : member.size_function(field);
    if (!fixed) {
      out.u32(static_cast<uint32_t>(count));
    }
    // An empty sequence is its count alone: no padding for its element type.
    if (count > 0) {
      write_elements(member, field, count, out);
    }
  }
}

// A position over a payload it does not own. Each move is checked against remaining() first, so
// position_ never exceeds size_ and the subtraction there cannot wrap.
class Reader
{
public:
  Reader(const uint8_t * body, size_t size, bool swap)
  : body_(body), size_(size), swap_(swap) {}

  size_t remaining() const {return size_ - position_;}

  bool align(size_t alignment)
  {
    const size_t padding = (alignment - position_ % alignment) % alignment;
    if (padding > remaining()) {
      return false;
    }
    position_ += padding;
    return true;
  }

  /// `count` elements of `size` bytes each, in the host's byte order.
  bool elements(void * destination, size_t size, size_t count)
  {
    // Dividing avoids the overflow that size * count could have: with 10 bytes left and a size of
    // 4, at most 2 elements pass. `size` must not be 0.
    if (count > remaining() / size) {
      return false;
    }
    std::memcpy(destination, body_ + position_, size * count);
    position_ += size * count;
    if (swap_ && size > 1) {
      auto * bytes = static_cast<uint8_t *>(destination);
      for (size_t i = 0; i < count; ++i) {
        // Reverses each element in place in the destination, leaving the payload untouched: 01 02
        // 03 04 becomes 04 03 02 01.
        std::reverse(bytes + i * size, bytes + (i + 1) * size);
      }
    }
    return true;
  }

  bool u32(uint32_t * value)
  {
    return align(4) && elements(value, 4, 1);
  }

  // Returns a pointer into the payload rather than a copy, so it is valid only as long as the
  // payload is. nullptr means too few bytes are left, and the position then stays put.
  const uint8_t * take(size_t size)
  {
    if (size > remaining()) {
      return nullptr;
    }
    const uint8_t * bytes = body_ + position_;
    position_ += size;
    return bytes;
  }

private:
  const uint8_t * body_;
  size_t size_;
  // Counted from after the encapsulation header, which makes it the offset that align needs.
  size_t position_ = 0;
  bool swap_;
};

// The errors are string literals, so callers may keep the pointer and have nothing to free.
constexpr const char * kTruncated = "payload ends inside a field";

const char * read_message(const MessageMembers & members, uint8_t * message, Reader & in);

// `bound` is the most characters allowed, 0 for no limit. `value` is assigned only after all
// checks pass, so a refused string leaves it as it was.
RCLCPP_LITE_HOT const char * read_string(Reader & in, size_t bound, std::string * value)
{
  uint32_t length = 0;
  if (!in.u32(&length)) {
    return kTruncated;
  }
  // A length of 0 carries no bytes at all; ROS 2 reads it as an empty string.
  if (length == 0) {
    value->clear();
    return nullptr;
  }
  const uint8_t * bytes = in.take(length);
  if (bytes == nullptr) {
    return "string length runs past the payload";
  }
  // length is at least 1 here, so the index cannot wrap.
  if (bytes[length - 1] != '\0') {
    return "string without its terminating NUL";
  }
  // The bound leaves out the NUL: with a bound of 5, a length of 6 passes and 7 is refused.
  if (bound > 0 && length - 1 > bound) {
    return "string longer than its bound";
  }
  // The explicit length keeps any NUL inside the text, where assigning a C string would stop at
  // it.
  value->assign(reinterpret_cast<const char *>(bytes), length - 1);
  return nullptr;
}

const char * read_bool(Reader & in, bool * value)
{
  uint8_t byte = 0;
  if (!in.elements(&byte, 1, 1)) {
    return kTruncated;
  }
  *value = byte != 0;
  return nullptr;
}

// Fills elements that already exist: read_message must have resized a sequence to `count` before
// this call.
const char * read_elements(const MessageMember & member, uint8_t * field, size_t count, Reader & in)
{
  const char * error = nullptr;
  if (member.type_id_ == ts::ROS_TYPE_STRING) {
    for (size_t i = 0; i < count && error == nullptr; ++i) {
      error = read_string(
        in, member.string_upper_bound_, static_cast<std::string *>(member.get_function(field, i)));
    }
  } else if (member.type_id_ == ts::ROS_TYPE_MESSAGE) {
    for (size_t i = 0; i < count && error == nullptr; ++i) {
      error = read_message(
        nested_members(member), static_cast<uint8_t *>(member.get_function(field, i)), in);
    }
  } else if (member.type_id_ == ts::ROS_TYPE_BOOLEAN) {
    // One byte at a time: any non-zero byte is true, and a bool never holds another value.
    for (size_t i = 0; i < count && error == nullptr; ++i) {
      bool value = false;
      error = read_bool(in, &value);
      if (is_fixed_array(member)) {
        *static_cast<bool *>(member.get_function(field, i)) = value;
      } else {
        member.assign_function(field, i, &value);
      }
    }
  } else {
    const size_t size = primitive_size(member.type_id_);
    // The alignment has to come first, as it moves the position that elements copies from.
    if (!in.align(size) || !in.elements(member.get_function(field, 0), size, count)) {
      error = kTruncated;
    }
  }
  return error;
}

// Reads fields in table order, the order write_message uses, since nothing on the wire names them.
// The fields before a failure keep their new values.
RCLCPP_LITE_HOT const char * read_message(
  const MessageMembers & members, uint8_t * message, Reader & in)
{
  for (uint32_t i = 0; i < members.member_count_; ++i) {
    const MessageMember & member = members.members_[i];
    uint8_t * field = message + member.offset_;
    const char * error = nullptr;
    if (!member.is_array_) {
      if (member.type_id_ == ts::ROS_TYPE_STRING) {
        error = read_string(
          in, member.string_upper_bound_, reinterpret_cast<std::string *>(field));
      } else if (member.type_id_ == ts::ROS_TYPE_MESSAGE) {
        error = read_message(nested_members(member), field, in);
      } else if (member.type_id_ == ts::ROS_TYPE_BOOLEAN) {
        error = read_bool(in, reinterpret_cast<bool *>(field));
      } else {
        const size_t size = primitive_size(member.type_id_);
        error = in.align(size) && in.elements(field, size, 1) ? nullptr : kTruncated;
      }
    } else {
      size_t count = member.array_size_;
      if (!is_fixed_array(member)) {
        uint32_t claimed = 0;
        if (!in.u32(&claimed)) {
          return kTruncated;
        }
        if (member.is_upper_bound_ && claimed > member.array_size_) {
          return "sequence longer than its bound";
        }
        // The least one element can take on the wire. With 10 bytes left, a claim of 3 uint32
        // elements is refused because only 2 fit. Padding is not counted, so a claim that passes
        // can still fail in read_elements.
        size_t element = primitive_size(member.type_id_);
        if (member.type_id_ == ts::ROS_TYPE_STRING) {
          element = 4;
        } else if (member.type_id_ == ts::ROS_TYPE_MESSAGE) {
          element = min_wire_size(nested_members(member));
        }
        // Checked before anything is allocated for it.
        if (claimed > in.remaining() / element) {
          return "sequence count runs past the payload";
        }
        count = claimed;
        // Runs for a count of 0 too, so that elements already in the message do not survive an
        // empty sequence.
        member.resize_function(field, count);
      }
      if (count > 0) {
        error = read_elements(member, field, count, in);
      }
    }
    if (error != nullptr) {
      return error;
    }
  }
  return nullptr;
}

}  // namespace

// `message` must be an object of the very type `members` describes, because fields are reached by
// raw offset with no check.
RCLCPP_LITE_HOT void serialize(
  const MessageMembers & members, const void * message, std::vector<uint8_t> & out)
{
  Writer writer(out);
  write_message(members, static_cast<const uint8_t *>(message), writer);
  writer.finish();
}

RCLCPP_LITE_HOT const char * deserialize(
  const MessageMembers & members, const uint8_t * payload, size_t size, void * message)
{
  if (size < kHeaderSize) {
    return "payload shorter than its encapsulation header";
  }
  // 00 00 is big-endian CDR, 00 01 little-endian; the two option bytes are ignored.
  if (payload[0] != 0x00 || payload[1] > 0x01) {
    return "unsupported encapsulation";
  }
  // The size check above keeps this subtraction from wrapping. The host is little-endian, so only
  // a big-endian payload needs swapping.
  Reader reader(payload + kHeaderSize, size - kHeaderSize, payload[1] == 0x00);
  return read_message(members, static_cast<uint8_t *>(message), reader);
}

// Looks at element types whether or not the field is an array, and descends into nested messages,
// so the error names the nested type that holds the field. Strings are let through explicitly
// because primitive_size gives 0 for them as well.
void check_supported(const MessageMembers & members)
{
  for (uint32_t i = 0; i < members.member_count_; ++i) {
    const MessageMember & member = members.members_[i];
    if (member.type_id_ == ts::ROS_TYPE_MESSAGE) {
      check_supported(nested_members(member));
    } else if (member.type_id_ != ts::ROS_TYPE_STRING && primitive_size(member.type_id_) == 0) {
      throw std::runtime_error(
              std::string("field '") + member.name_ + "' of " + members.message_namespace_ +
              "::" + members.message_name_ + " has a type that is not supported");
    }
  }
}

}  // namespace cdr
}  // namespace detail
}  // namespace rclcpp
