#include "Decode.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <optional>

#include "BlockCodes.h"
#include "Digits.h"

namespace torival {

namespace {

/** The 4 bits a 5-bit data code group stands for, or none. */
std::optional<std::string> DataBitsOf(std::string_view group) {
  const auto found = std::find(FourBFiveBGroups.begin(), FourBFiveBGroups.end(), group);
  if (found == FourBFiveBGroups.end()) return std::nullopt;
  const auto value = static_cast<unsigned>(found - FourBFiveBGroups.begin());
  std::string bits;
  for (int shift = 3; shift >= 0; --shift)
    bits.push_back(static_cast<char>('0' + (value >> shift & 1U)));
  return bits;
}

}  // namespace

Decoding Descramble(std::string_view received, const ScramblerRow& row) {
  // Only a start-up row that reads the current input digit can be solved for it.
  assert(std::find(row.StartUpOffsets.begin(), row.StartUpOffsets.end(), 0) !=
         row.StartUpOffsets.end());
  const auto n = static_cast<int>(received.size());
  Decoding out;
  out.Bits.assign(received.size(), '0');
  auto O = [&](int k) { return DigitValue(received[static_cast<std::size_t>(k - 1)]); };
  auto I = [&](int k) { return DigitValue(out.Bits[static_cast<std::size_t>(k - 1)]); };
  auto put = [&](int k, char c) { out.Bits[static_cast<std::size_t>(k - 1)] = c; };
  for (int k = 1; k <= n; ++k) {
    if (k <= row.CopiedPrefix) {
      put(k, received[static_cast<std::size_t>(k - 1)]);
    } else if (k < row.RecursionFrom) {
      int sum = O(k);
      for (int d : row.StartUpOffsets) {
        if (d != 0 && k - d >= 1) sum += I(k - d);
      }
      put(k, ParityChar(sum));
    } else {
      int sum = O(k);
      for (int t : row.Taps) sum += O(k - t);
      put(k, ParityChar(sum));
    }
  }
  return out;
}

Decoding Decode4B5B(std::string_view received) {
  Decoding out;
  out.Bits.reserve(received.size() / 5 * 4 + 4);
  std::size_t i = 0;
  while (i < received.size()) {
    const std::string_view next = received.substr(i, 5);
    const bool kept =
        !std::all_of(next.begin(), next.begin() + std::min<std::size_t>(4, next.size()), IsBit);
    if (kept) {
      // A kept group holds a digit 2 to 9 among its 4, which no error turns into a bit.
      out.Bits.append(received.substr(i, 4));
      i += 4;
      continue;
    }
    const std::optional<std::string> bits = next.size() == 5 ? DataBitsOf(next) : std::nullopt;
    if (!bits) {
      out.Bits.append(4, Unreadable);
      for (std::size_t k = i; k < i + next.size(); ++k)
        out.Detected.push_back(static_cast<int>(k) + 1);
    } else {
      out.Bits.append(*bits);
    }
    i += next.size();
  }
  return out;
}

Decoding DecodeHamming(std::string_view received) {
  Decoding out;
  const std::size_t words = received.size() / 7;
  out.Bits.reserve(words * 4 + received.size() % 7);
  for (std::size_t w = 0; w < words; ++w) {
    std::string word(received.substr(w * 7, 7));
    auto d = [&](int position) { return DigitValue(word[static_cast<std::size_t>(position - 1)]); };
    const int syndrome = (d(1) + d(3) + d(5) + d(7)) % 2 + 2 * ((d(2) + d(3) + d(6) + d(7)) % 2) +
                         4 * ((d(4) + d(5) + d(6) + d(7)) % 2);
    if (syndrome != 0) {
      const int position = static_cast<int>(w * 7) + syndrome;
      out.Detected.push_back(position);
      out.Corrected.push_back(position);
      char& wrong = word[static_cast<std::size_t>(syndrome - 1)];
      wrong = FlippedDigit(wrong);
    }
    out.Bits += {word[2], word[4], word[5], word[6]};
  }
  out.Bits.append(received.substr(words * 7));
  return out;
}

}  // namespace torival
