#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <thread>

#include "signal/Threads.h"

namespace {

using torival::OnThreads;

// A helper thread's exception (a per-thread buffer that finds no memory) reaches the caller, and
// through it the editions' one catch point with its notice, instead of ending the program.
TEST(OnThreads, WhatAHelperThreadThrowsIsThrownToTheCaller) {
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> ended{0};
  const auto helpersFail = [&] {
    ++ended;
    if (std::this_thread::get_id() != caller) throw std::bad_alloc();
  };
  EXPECT_THROW(OnThreads(4, helpersFail), std::bad_alloc);
  // Every thread ran to its end before the throw.
  EXPECT_EQ(ended, 4);

  const auto callerFails = [&] {
    if (std::this_thread::get_id() == caller) throw std::runtime_error("the caller's");
  };
  EXPECT_THROW(OnThreads(3, callerFails), std::runtime_error);

  std::atomic<int> ran{0};
  OnThreads(3, [&] { ++ran; });
  EXPECT_EQ(ran, 3);
}

}  // namespace
