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

#ifndef HOT_PATH_HPP_
#define HOT_PATH_HPP_

// Marks what a spinning thread runs on every wake: a timer's tick, a message taken, a record
// logged. A program that ticks once a second runs it cold, after its pages have left the caches
// and the TLB, so how many pages it spans costs more than its instructions. The compiler lays
// hot functions out side by side (GCC's .text.hot): a few pages in all, rather than a page or
// two of every object file the path goes through.
#if defined(__GNUC__)
#define RCLCPP_LITE_HOT __attribute__((hot))
#else
#define RCLCPP_LITE_HOT
#endif

#endif  // HOT_PATH_HPP_
