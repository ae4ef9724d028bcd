// Every coded form's receiver on arbitrary digits: it ends, its positions lie in the form, and
// a form received without errors gives back what was coded, by parity.

#include <algorithm>

#include "FuzzFields.h"
#include "recalc/Catalogue.h"
#include "recalc/Reception.h"

using torival::fuzz::Finding;

namespace {

/** The digits of a field, anything else left out: the coders take validated sequences only. */
std::string DigitsOf(const std::string& field) {
  std::string digits;
  std::copy_if(field.begin(), field.end(), std::back_inserter(digits),
               [](char c) { return c >= '0' && c <= '9'; });
  return digits;
}

void CheckPositions(const std::vector<int>& positions, std::size_t length) {
  for (int p : positions) {
    if (p < 1 || static_cast<std::size_t>(p) > length) Finding();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // A sequence, a received form, and errors (each byte a position), one per line.
  const std::vector<std::string> fields = torival::fuzz::Fields(data, size, '\n', 3);
  const std::string sent = DigitsOf(fields[0]);
  const std::string arrived = DigitsOf(fields[1]);
  for (const torival::CodedFormKind& kind : torival::CodedFormKinds()) {
    // Whatever arrives.
    const torival::Decoding decoded = kind.Decode(arrived);
    CheckPositions(decoded.Detected, arrived.size());
    CheckPositions(decoded.Corrected, arrived.size());
    for (char c : decoded.Bits) {
      if ((c < '0' || c > '9') && c != torival::Unreadable) Finding();
    }

    // What the coder sent, without errors and with them.
    const std::string form = kind.Encode(sent, false).Plain;
    if (form.empty()) continue;
    if (!torival::Receive(kind, sent, form, {}).Errors.empty()) Finding();
    std::vector<int> flips;
    for (unsigned char c : fields[2]) flips.push_back(1 + static_cast<int>(c % form.size()));
    const torival::Reception reception = torival::Receive(kind, sent, form, flips);
    CheckPositions(reception.Flipped, form.size());
    CheckPositions(reception.Errors, sent.size());
    if (!std::is_sorted(reception.Flipped.begin(), reception.Flipped.end())) Finding();
    // With no error left after the pairs cancel, nothing is wrong.
    if (reception.Flipped.empty() && !reception.Errors.empty()) Finding();
  }
  return 0;
}
