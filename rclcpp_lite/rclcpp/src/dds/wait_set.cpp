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

#include "dds/wait_set.hpp"

#include <dds/dds.h>

#include <chrono>
#include <vector>

#include "dds/error.hpp"
#include "hot_path.hpp"

namespace rclcpp
{
namespace detail
{

WaitSet::WaitSet()
{
  waitset_ = dds_create_waitset(DDS_CYCLONEDDS_HANDLE);
  if (waitset_ < 0) {
    RCLCPP_LITE_THROW_DDS_ERROR("failed to create wait set", waitset_);
  }
  guard_ = dds_create_guardcondition(DDS_CYCLONEDDS_HANDLE);
  // The guard's token is 0, which no attached entity uses.
  const dds_return_t ret = guard_ < 0 ? guard_ : dds_waitset_attach(waitset_, guard_, 0);
  if (ret < 0) {
    dds_delete(waitset_);
    if (guard_ > 0) {
      dds_delete(guard_);
    }
    RCLCPP_LITE_THROW_DDS_ERROR("failed to create the wait set's guard condition", ret);
  }
}

WaitSet::~WaitSet()
{
  dds_delete(waitset_);
  dds_delete(guard_);
}

void WaitSet::attach(int32_t entity, intptr_t token)
{
  const dds_return_t ret = dds_waitset_attach(waitset_, entity, token);
  if (ret != DDS_RETCODE_OK) {
    RCLCPP_LITE_THROW_DDS_ERROR("failed to attach to wait set", ret);
  }
  attached_.push_back({entity, token});
}

void WaitSet::attach_message(const Reader & reader, intptr_t token)
{
  attach(reader.read_condition(), token);
}

void WaitSet::attach_requests(const ServiceServer & server, intptr_t token)
{
  attach(server.read_condition(), token);
}

void WaitSet::attach_reply_readers(const ServiceServer & server, intptr_t token)
{
  attach(server.reply_writer(), token);
}

void WaitSet::attach_replies(const ServiceClient & client, intptr_t token)
{
  attach(client.read_condition(), token);
}

void WaitSet::attach_events(const Reader & reader, intptr_t token)
{
  attach(reader.handle(), token);
}

void WaitSet::attach_events(const Writer & writer, intptr_t token)
{
  attach(writer.handle(), token);
}

void WaitSet::attach_guard(int32_t guard, intptr_t token)
{
  attach(guard, token);
}

namespace
{

void detach_entity(int32_t waitset, int32_t entity)
{
  const dds_return_t ret = dds_waitset_detach(waitset, entity);
  // An entity deleted since (its node has gone) has left the wait set by itself.
  if (ret != DDS_RETCODE_OK && ret != DDS_RETCODE_BAD_PARAMETER &&
    ret != DDS_RETCODE_ALREADY_DELETED && ret != DDS_RETCODE_PRECONDITION_NOT_MET)
  {
    RCLCPP_LITE_THROW_DDS_ERROR("failed to detach from wait set", ret);
  }
}

}  // namespace

void WaitSet::detach(intptr_t token)
{
  for (auto it = attached_.begin(); it != attached_.end(); ) {
    if (it->token == token) {
      const int32_t entity = it->entity;
      it = attached_.erase(it);
      detach_entity(waitset_, entity);
    } else {
      ++it;
    }
  }
}

void WaitSet::detach_all()
{
  std::vector<Attached> attached;
  attached.swap(attached_);
  for (const Attached & entry : attached) {
    detach_entity(waitset_, entry.entity);
  }
}

void WaitSet::wake()
{
  const dds_return_t ret = dds_set_guardcondition(guard_, true);
  if (ret != DDS_RETCODE_OK) {
    RCLCPP_LITE_THROW_DDS_ERROR("failed to wake the wait set", ret);
  }
}

RCLCPP_LITE_HOT const std::vector<intptr_t> & WaitSet::wait(std::chrono::nanoseconds timeout)
{
  results_.resize(attached_.size() + 1);
  const dds_duration_t relative =
    timeout.count() < 0 ? DDS_INFINITY : static_cast<dds_duration_t>(timeout.count());
  const dds_return_t count = dds_waitset_wait(waitset_, results_.data(), results_.size(), relative);
  if (count < 0) {
    RCLCPP_LITE_THROW_DDS_ERROR("failed to wait on wait set", count);
  }
  triggered_.clear();
  for (dds_return_t i = 0; i < count && static_cast<size_t>(i) < results_.size(); ++i) {
    if (results_[i] == 0) {
      bool triggered = false;
      const dds_return_t ret = dds_take_guardcondition(guard_, &triggered);
      if (ret != DDS_RETCODE_OK) {
        RCLCPP_LITE_THROW_DDS_ERROR("failed to reset the wait set's guard condition", ret);
      }
    } else {
      triggered_.push_back(results_[i]);
    }
  }
  return triggered_;
}

}  // namespace detail
}  // namespace rclcpp
