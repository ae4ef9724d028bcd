#pragma once

// Work spread over the processor's threads: how many a job may use, running one function on
// that many at once, and a job of fixed pieces that adds up the same on any number of them. A web
// build without threads runs everything on its own thread (the page puts the work in a worker of
// its own).

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace torival {

/** The threads a job of `pieces` pieces may use: the processor's that this thread may run on
 *  (a container or `taskset` may allow fewer than the machine has), one a piece at most. */
inline std::size_t ThreadsFor(std::size_t pieces) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  (void)pieces;
  return 1;
#else
  std::size_t processors = std::thread::hardware_concurrency();
#if defined(__linux__)
  if (cpu_set_t allowed; sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    processors = static_cast<std::size_t>(CPU_COUNT(&allowed));
  }
#endif
  return std::clamp<std::size_t>(processors, 1, std::max<std::size_t>(pieces, 1));
#endif
}

/**
 * Runs worker() on `threads` threads, the calling one among them, and returns once all have.
 * What a worker throws on any of them (a buffer of its own that finds no memory, say) is thrown
 * here, on the calling thread, once all have ended: the first such, if several threw.
 */
template <typename Worker>
void OnThreads(std::size_t threads, const Worker& worker) {
  std::exception_ptr failure;
  std::mutex failing;
  const auto guarded = [&] {
    try {
      worker();
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failing);
      if (!failure) failure = std::current_exception();
    }
  };
  {
    std::vector<std::thread> helpers;
    // Joined however the block is left (std::jthread would do it, but not every standard
    // library has it: libc++ 13, for the web, has not).
    struct JoinAll {
      std::vector<std::thread>& Threads;
      ~JoinAll() {
        for (std::thread& thread : Threads) thread.join();
      }
    } joinAll{helpers};
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(guarded);
    guarded();
  }
  if (failure) std::rethrow_exception(failure);
}

/**
 * Runs work(piece, own) for every piece from 0 to pieces - 1 over the processor's threads, each
 * thread with an `own` copied from `start`, then merge(own) for each thread's, one at a time.
 * The pieces are fixed by the caller, so that what they add up to is the same however many
 * threads there are.
 */
template <typename Own, typename Work, typename Merge>
void InPieces(std::size_t pieces, const Own& start, const Work& work, const Merge& merge) {
  std::atomic<std::size_t> next{0};
  std::mutex merging;
  const auto worker = [&] {
    Own own = start;
    for (std::size_t piece = next++; piece < pieces; piece = next++) work(piece, own);
    const std::lock_guard<std::mutex> lock(merging);
    merge(own);
  };
  OnThreads(ThreadsFor(pieces), worker);
}

}  // namespace torival
