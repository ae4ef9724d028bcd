// Every coder's steps on arbitrary bits: they end, joined they are the coder's result (the walk
// refuses otherwise), every move keeps the walk in its steps, a lit span lies in the form's text,
// and HDB3's and B8ZS's marks are their steps' pulses.

#include "FuzzFields.h"
#include "recalc/Catalogue.h"
#include "signal/RunError.h"
#include "tool/StepView.h"

using torival::fuzz::Finding;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // Bits from the bytes' low bits (a coded form also takes digits 2 to 9), and moves.
  const std::vector<std::string> fields = torival::fuzz::Fields(data, size, '\n', 3);
  std::string bits;
  std::string digits;
  for (const unsigned char c : fields[0]) {
    bits.push_back(static_cast<char>('0' + (c & 1)));
    digits.push_back(static_cast<char>('0' + c % 10));
  }
  try {
    for (const torival::LineCode code : torival::AllLineCodes()) {
      std::size_t pulses = 0;
      for (const torival::CodingStep& step : torival::LineSteps(bits, code, (size & 1) ? 1.0F : 0.0F))
        pulses += step.Pulses.size();
      if (torival::SubstitutionMarks(bits, code).size() != pulses) Finding();
    }
    for (const torival::CodedFormKind& kind : torival::CodedFormKinds()) {
      torival::FormSteps(digits, kind);
      const torival::StepSource source{{{{digits, torival::LineCode::Nrz, 0}, {bits, torival::LineCode::Hdb3, 0}}}};
      torival::StepWalk walk;
      walk.Start(kind.Key, source);
      const std::string shown = kind.Encode(digits, true).Shown;
      for (const unsigned char c : fields[1]) {
        walk.Move(static_cast<torival::StepMove>(c % 4));
        if (walk.At() && *walk.At() >= walk.Count()) Finding();
        if (const std::optional<torival::TextSpan> lit = walk.LitInShown(shown)) {
          if (lit->First + lit->Length > shown.size()) Finding();
        }
        walk.Digits(c % 30);
        walk.Register();
      }
    }
  } catch (const torival::RunError&) {
    // The steps told another story than the result.
    Finding();
  }
  return 0;
}
