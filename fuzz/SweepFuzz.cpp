// The fast spectrum sweep, through every instruction set the processor has, against the
// straightforward extended-precision loop on short sequences of every code: the same floats,
// to the last bit.
//
// A fuzzer sweeps and compares one block of frequencies, chosen by the input, and spends the
// time a whole sweep would take on a hundred more inputs; the seed corpus, run as a test,
// compares every frequency.

#include <cstring>

#include "FuzzFields.h"
#include "ReferenceSweep.h"
#include "signal/AmplitudeSweep.h"
#include "signal/LineCode.h"

using torival::fuzz::Finding;

namespace {

bool SameFloat(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  constexpr std::size_t MostBits = 48;
  if (size < 2 || size > MostBits + 2) return 0;
  const torival::LineCode code = torival::AllLineCodes().at(data[0] % torival::AllLineCodes().size());
  int carried = data[1] & 1;  // what sequence 1 left the code's machine (AMI's marks)
#ifdef TORIVAL_FUZZING
  const torival::SweepBlocks part{
      (data[1] >> 1) % (torival::SweepPointCount / torival::SweepBlockSize), 1};
#else
  const torival::SweepBlocks part;
#endif
  std::vector<float> levels = {0.0F};
  for (std::size_t i = 2; i < size; ++i) {
    // Mostly bits; now and then a pasted digit 2 to 9.
    const uint8_t byte = data[i];
    levels.push_back(static_cast<float>(byte >= 0xF0 ? byte % 10 : byte & 1));
  }
  torival::MapLevels(levels, code, carried);
  const std::size_t first = static_cast<std::size_t>(part.First) * torival::SweepBlockSize;
  const std::size_t count = static_cast<std::size_t>(part.Count) * torival::SweepBlockSize;
  const torival::Spectrum slow = torival::ReferenceSweep(levels, code, first, count);
  // Every instruction set this processor runs.
  for (const torival::SweepPath path : torival::SupportedSweepPaths()) {
    const torival::Spectrum fast = torival::PlotSpectrumWith(path, levels, code, nullptr, part);
    if (fast.Points.size() != slow.Points.size()) Finding();
    for (std::size_t i = 0; i < fast.Points.size(); ++i) {
      if (!SameFloat(fast.Points[i].X, slow.Points[i].X)) Finding();
      if (!SameFloat(fast.Points[i].Y, slow.Points[i].Y)) Finding();
    }
    if (!SameFloat(fast.SumRe, slow.SumRe) || !SameFloat(fast.SumIm, slow.SumIm)) Finding();
  }
  return 0;
}
