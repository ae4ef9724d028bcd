// The whole recalculation on arbitrary texts and conventions: it ends, its point counts follow
// the lengths, and every amplitude is a finite number not below zero.

#include <cmath>

#include "FuzzFields.h"
#include "recalc/Catalogue.h"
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
  // Sequence 1, sequence 2, code text 1, code text 2, the comma switch, and each sequence's
  // conventions as a list (one that does not read keeps the defaults), one per line.
  const std::vector<std::string> fields = torival::fuzz::Fields(data, size, '\n', 7);
  torival::RecalcInput input;
  input.Sequences[0].Text = fields[0];
  input.Sequences[1].Text = fields[1];
  // A code box's text, as every edition resolves it.
  input.Sequences[0].Coding.Code = torival::LineCodeOfTyped(fields[2], torival::Sequence::First);
  input.Sequences[1].Coding.Code = torival::LineCodeOfTyped(fields[3], torival::Sequence::Second);
  input.Commas = !fields[4].empty();
  for (std::size_t i = 0; i < input.Sequences.size(); ++i) {
    try {
      input.Sequences[i].Coding.Rules = torival::ConventionsOfList(fields[5 + i]);
    } catch (const torival::RunError&) {
      // A list that does not read is said and refused by every edition before a run.
    }
  }
  torival::RecalcResult result;
  try {
    result = torival::Recalculate(input);
  } catch (const torival::RunError&) {
    return 0;  // a character that is no digit: the window's error box
  }
  if (torival::CharacterCount(result.Sequences[0].Text) < torival::MinLength1) Finding();
  // Each sequence's bit intervals: 2B1Q completes an odd count's last pair.
  const auto intervals = [](const torival::SequenceResult& sequence) {
    return torival::SignalIntervals(sequence.Code, sequence.Text.size());
  };
  const std::size_t bits1 = result.Sequences[0].Levels.size() - 1;
  const std::size_t bits2 = result.Sequences[1].Levels.size() - 1;
  if (bits1 != intervals(result.Sequences[0]) || bits2 != intervals(result.Sequences[1]))
    Finding();
  if (result.Pages.size() != torival::CodedFormCount) Finding();
  CheckWaveform(result.Sequences[0].Signal, bits1);
  CheckWaveform(result.Sequences[1].Signal, bits2);
  CheckSpectrum(result.Sequences[0].Sweep, bits1);
  CheckSpectrum(result.Sequences[1].Sweep, bits2);
  return 0;
}
