#pragma once

// Random numbers and the few functions they need that come out the same, bit for bit, in every
// edition: built from IEEE basic operations alone (the core is compiled without contracting them
// into fused multiply-adds), because the C libraries of Linux, Windows and WebAssembly each round
// their own logarithm and exponential in their own way, and one last bit of difference moves a
// noisy sample across a decision threshold.

#include <cstdint>

namespace torival {

/** splitmix64's next number from `state`. */
std::uint64_t NextRandom(std::uint64_t& state);

/** A number in [0, 1) with 53 random bits. */
double NextUnit(std::uint64_t& state);

/** The natural logarithm of x > 0, within a few units in the last place. */
double PortableLog(double x);

/** e^x, within a few units in the last place, for |x| below 700. */
double PortableExp(double x);

/** Independent standard normal numbers, two at a time (Marsaglia's polar method). */
class GaussianStream {
 public:
  explicit GaussianStream(std::uint64_t seed) : State(seed) {}
  double Next();

 private:
  std::uint64_t State;
  double Spare = 0.0;
  bool HasSpare = false;
};

/** A state of its own for each `index` under one seed, for NextRandom: what regenerates the
 *  noise of one place of a long signal without the numbers before it. */
std::uint64_t StreamSeed(std::uint64_t seed, std::uint64_t index);

}  // namespace torival
