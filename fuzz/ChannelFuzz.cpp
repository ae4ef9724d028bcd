// Any sequence under any code through any channel the settings allow: the receiver ends, its
// counts and rates stay in range, a clean channel loses nothing, and the received signal's
// columns lie in the range asked for, or a column beyond it.

#include <cmath>

#include "FuzzFields.h"
#include "recalc/ChannelRun.h"
#include "signal/BitInput.h"
#include "signal/Channel.h"
#include "signal/LineCode.h"

using torival::fuzz::Finding;

namespace {

/** A setting from a byte, spread over its range. */
double Between(unsigned char byte, double low, double high) {
  return low + (high - low) * byte / 255.0;
}

void CheckOutcome(const torival::ChannelOutcome& outcome, std::size_t bits) {
  if (outcome.Bits != bits || outcome.BitErrors > bits) Finding();
  if (!(outcome.Ber >= 0.0 && outcome.Ber <= 1.0)) Finding();
  if (!(outcome.BerTheory >= 0.0 && outcome.BerTheory <= 1.0)) Finding();
  if (bits > 0 && !std::isfinite(outcome.EyeOpening)) Finding();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // The code, the cutoff, Eb/N0 and the seed, a byte each; then the sequence's digits.
  if (size < 4) return 0;
  const auto code = torival::AllLineCodes()[data[0] % torival::AllLineCodes().size()];
  std::string text;
  for (std::size_t i = 4; i < size && text.size() < 4096; ++i) {
    text.push_back(static_cast<char>('0' + data[i] % 10));
  }
  std::vector<float> levels = torival::LoadBits(text);
  int carried = 0;
  torival::MapLevels(levels, code, carried);

  const torival::Channel clean(levels, code, text.size(), {});
  CheckOutcome(clean.Outcome(), text.size());
  if (clean.Outcome().BitErrors != 0 || clean.Outcome().BerTheory != 0.0) Finding();

  torival::ChannelSettings settings;
  if (data[1] != 0) settings.Cutoff = Between(data[1], torival::MinCutoff, 4.0);
  if (data[2] != 255) settings.EbN0Db = Between(data[2], torival::MinEbN0Db, torival::MaxEbN0Db);
  settings.Seed = data[3];
  const torival::Channel noisy(levels, code, text.size(), settings);
  CheckOutcome(noisy.Outcome(), text.size());
  for (const torival::BerPoint& point : noisy.BerCurve()) {
    if (!(point.Measured >= 0.0 && point.Measured <= 1.0)) Finding();
    if (!(point.Theory >= 0.0 && point.Theory <= 1.0)) Finding();
  }
  const double end = static_cast<double>(levels.size());
  const double from = Between(data[2], -2.0, end);
  const double to = from + Between(data[1], 0.01, end + 2.0);
  // A column beyond each end of the view is drawn too, so that lines leave it as they should.
  const int columns = 1 + data[3] % 900;
  const double margin = (to - from) / columns + 2.0;
  for (const torival::SamplePoint& point : noisy.ReceivedColumns(from, to, columns)) {
    if (point.X < from - margin || point.X > to + margin || !std::isfinite(point.Y)) Finding();
  }
  return 0;
}
