#include "EightBTenB.h"

#include <algorithm>
#include <optional>

#include "Digits.h"

namespace torival {

namespace {

int Ones(std::string_view code) {
  return static_cast<int>(std::count(code.begin(), code.end(), '1'));
}

/** The running disparity after a sub-block sent or received at `disparity`: + after more ones
 *  than zeros and after 000111 or 0011, − after more zeros and after 111000 or 1100, else as it
 *  was. */
int DisparityAfter(std::string_view code, int disparity) {
  const int balance = 2 * Ones(code) - static_cast<int>(code.size());
  if (balance > 0 || code == "000111" || code == "0011") return 1;
  if (balance < 0 || code == "111000" || code == "1100") return -1;
  return disparity;
}

std::size_t Side(int disparity) {
  return disparity < 0 ? 0 : 1;
}

/** What a received sub-block stands for, and whether it is of the disparity it came at. */
struct SubBlock {
  std::optional<int> Value;
  bool RightDisparity = true;
};

template <std::size_t N>
SubBlock ReadSubBlock(std::string_view code, int disparity, const std::array<DisparityPair, N>& table,
                      bool alternateSeven) {
  SubBlock read;
  for (std::size_t v = 0; v < N; ++v) {
    for (std::size_t side = 0; side < 2; ++side) {
      const bool alternate = alternateSeven && v == 7 && code == AlternateSeven[side];
      if (table[v][side] != code && !alternate) continue;
      const bool right = side == Side(disparity) || table[v][0] == table[v][1];
      if (!read.Value || right) read = {static_cast<int>(v), right};
    }
  }
  return read;
}

}  // namespace

CodedByte CodeByte8B10B(std::string_view byte, int& disparity) {
  int value = 0;
  for (const char c : byte) value = 2 * value + (c == '1' ? 1 : 0);
  CodedByte coded{value & 31, value >> 5, {}};
  const std::string_view six = FiveBSixB[static_cast<std::size_t>(coded.X)][Side(disparity)];
  disparity = DisparityAfter(six, disparity);
  const bool alternate = coded.Y == 7 && (disparity < 0 ? coded.X == 17 || coded.X == 18 || coded.X == 20
                                                        : coded.X == 11 || coded.X == 13 || coded.X == 14);
  const std::string_view four = alternate ? AlternateSeven[Side(disparity)]
                                          : ThreeBFourB[static_cast<std::size_t>(coded.Y)][Side(disparity)];
  disparity = DisparityAfter(four, disparity);
  coded.Group = std::string(six) + std::string(four);
  return coded;
}

CodedForm Code8B10B(std::string_view input, bool commas) {
  int disparity = -1;
  return CodeInGroups(input, 8, 10, NotMultipleOf8, commas, [&disparity](std::string_view byte) {
    return std::all_of(byte.begin(), byte.end(), IsBit) ? CodeByte8B10B(byte, disparity).Group
                                                        : std::string(byte);
  });
}

Decoding Decode8B10B(std::string_view received) {
  Decoding out;
  out.Bits.reserve(received.size() / 10 * 8 + 8);
  int disparity = -1;
  std::size_t i = 0;
  const auto detect = [&out](std::size_t from, std::size_t length) {
    for (std::size_t k = from; k < from + length; ++k) out.Detected.push_back(static_cast<int>(k) + 1);
  };
  while (i < received.size()) {
    const std::string_view next = received.substr(i, 10);
    if (!std::all_of(next.begin(), next.begin() + std::min<std::size_t>(8, next.size()), IsBit)) {
      // A kept group holds a digit 2 to 9 among its 8, which no error turns into a bit.
      out.Bits.append(received.substr(i, 8));
      i += std::min<std::size_t>(8, next.size());
      continue;
    }
    if (next.size() < 10) {
      // A cut group is no code: its bits are lost.
      out.Bits.append(8, Unreadable);
      detect(i, next.size());
      break;
    }
    const std::string_view six = next.substr(0, 6);
    const SubBlock x = ReadSubBlock(six, disparity, FiveBSixB, false);
    if (!x.Value || !x.RightDisparity) detect(i, 6);
    disparity = DisparityAfter(six, disparity);
    const std::string_view four = next.substr(6, 4);
    const SubBlock y = ReadSubBlock(four, disparity, ThreeBFourB, true);
    if (!y.Value || !y.RightDisparity) detect(i + 6, 4);
    disparity = DisparityAfter(four, disparity);
    // HGF, then EDCBA.
    for (int b = 2; b >= 0; --b) out.Bits.push_back(y.Value ? static_cast<char>('0' + ((*y.Value >> b) & 1)) : Unreadable);
    for (int b = 4; b >= 0; --b) out.Bits.push_back(x.Value ? static_cast<char>('0' + ((*x.Value >> b) & 1)) : Unreadable);
    i += 10;
  }
  return out;
}

}  // namespace torival
