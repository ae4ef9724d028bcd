#include "Reception.h"

#include <algorithm>
#include <cmath>

#include "Catalogue.h"
#include "signal/PortableRandom.h"

namespace torival {

namespace {

bool SameBit(char sent, char decoded) {
  return decoded != Unreadable && (sent - '0') % 2 == (decoded - '0') % 2;
}

}  // namespace

Reception Receive(const CodedFormKind& kind, std::string_view sent, std::string_view form,
                  std::span<const int> flips) {
  Reception reception;
  reception.Form = kind.Key;
  reception.Received.assign(form);
  std::vector<int> positions(flips.begin(), flips.end());
  std::sort(positions.begin(), positions.end());
  for (std::size_t i = 0; i < positions.size();) {
    std::size_t same = i;
    while (same < positions.size() && positions[same] == positions[i]) ++same;
    if ((same - i) % 2 == 1) reception.Flipped.push_back(positions[i]);
    i = same;
  }
  for (int position : reception.Flipped) {
    char& digit = reception.Received[static_cast<std::size_t>(position - 1)];
    digit = FlippedDigit(digit);
  }
  reception.Decoded = kind.Decode(reception.Received);
  const std::string& bits = reception.Decoded.Bits;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    if (i >= bits.size() || !SameBit(sent[i], bits[i])) {
      reception.Errors.push_back(static_cast<int>(i) + 1);
    }
  }
  return reception;
}

std::optional<double> Multiplication(const Reception& reception) {
  if (reception.Flipped.empty()) return std::nullopt;
  return static_cast<double>(reception.Errors.size()) /
         static_cast<double>(reception.Flipped.size());
}

std::vector<int> RandomFlips(std::size_t length, double rate, std::uint64_t seed) {
  std::vector<int> flips;
  std::uint64_t state = seed;
  for (std::size_t i = 0; i < length; ++i) {
    if (NextUnit(state) < rate) flips.push_back(static_cast<int>(i) + 1);
  }
  return flips;
}

std::optional<std::string> FlipsOutsideNotice(std::span<const int> flips, std::size_t length) {
  for (int position : flips) {
    if (position < 1 || static_cast<std::size_t>(position) > length) {
      if (length == 0) {
        return Fill(TextOf("reception.outsideEmpty"), {{"position", std::to_string(position)}});
      }
      return Fill(TextOf("reception.outside"), {{"position", std::to_string(position)},
                                                {"length", std::to_string(length)}});
    }
  }
  return std::nullopt;
}

std::optional<std::string> ErrorRateNotice(double rate) {
  if (rate >= 0.0 && rate <= MaxErrorRate) return std::nullopt;
  return std::string(TextOf("reception.badRate"));
}

}  // namespace torival
