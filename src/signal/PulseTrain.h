#pragma once

// The pulses a line signal sends, as the sweep's kernel takes them. Kept apart from
// SweepKernel.h, which every instruction-set copy of the kernel includes: this owns its data in
// library containers, which no such copy may instantiate.

#include <cstdint>
#include <vector>

#include "LineCode.h"
#include "SweepKernel.h"

namespace torival {

/** The pulses of every bit (see sweep::PulseView), owned. */
struct PulseTrain {
  std::vector<float> Start;
  std::vector<float> Middle;
  std::vector<std::uint32_t> Sent;
  double LargestHeight = 0.0;

  sweep::PulseView View() const {
    return {Start.data(), Middle.empty() ? nullptr : Middle.data(),
            Start.size(), Sent.data(),
            Sent.size(),  LargestHeight};
  }
};

/** The pulses of levels[1..n] (mapped by MapLevels) under a code: one per bit, or for the codes
 *  with HalvesOfBits one at the start and one at the middle of each. */
PulseTrain PulsesOf(const std::vector<float>& levels, const LineCoding& coding);

}  // namespace torival
