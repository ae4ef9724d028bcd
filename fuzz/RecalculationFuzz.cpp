// The whole recalculation on arbitrary texts: it ends, its point counts follow the lengths, and
// every amplitude is a finite number not below zero.

#include <cmath>

#include "FuzzFields.h"
#include "recalc/Recalculation.h"
#include "signal/BitInput.h"
#include "signal/RunError.h"

using torival::fuzz::Finding;

namespace {

void CheckWaveform(const torival::Waveform& wave, std::size_t bits) {
  // The drifting clock gives each bit 19 to 21 samples.
  const std::size_t points = wave.Points.size();
  if (bits == 0 ? points != 0 : points < 19 * bits || points > 21 * bits) Finding();
  if (wave.BitIndex < 1 ||
      static_cast<std::size_t>(wave.BitIndex) > std::max<std::size_t>(bits, 1)) {
    Finding();
  }
}

void CheckSpectrum(const torival::Spectrum& spectrum, std::size_t bits) {
  const std::size_t expected = bits == 0 ? 0 : torival::SweepPointCount;
  if (spectrum.Points.size() != expected) Finding();
  for (const torival::SamplePoint& p : spectrum.Points) {
    if (!std::isfinite(p.Y) || p.Y < 0.0F) Finding();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // Sequence 1, sequence 2, code text 1, code text 2, and the comma switch, one per line.
  const std::vector<std::string> fields = torival::fuzz::Fields(data, size, '\n', 5);
  torival::RecalcInput input;
  input.Sequence1 = fields[0];
  input.Sequence2 = fields[1];
  input.CodeText1 = fields[2];
  input.CodeText2 = fields[3];
  input.Commas = !fields[4].empty();
  torival::RecalcResult result;
  try {
    result = torival::Recalculate(input);
  } catch (const torival::RunError&) {
    return 0;  // a character that is no digit: the window's error box
  }
  if (torival::CharacterCount(result.Sequence1) < torival::MinLength1) Finding();
  const std::size_t bits1 = result.Levels1.size() - 1;
  const std::size_t bits2 = result.Levels2.size() - 1;
  if (bits1 != result.Sequence1.size() || bits2 != result.Sequence2.size()) Finding();
  if (result.Pages.size() != 6) Finding();
  CheckWaveform(result.Waveform1, bits1);
  CheckWaveform(result.Waveform2, bits2);
  CheckSpectrum(result.Spectrum1, bits1);
  CheckSpectrum(result.Spectrum2, bits2);
  return 0;
}
