#pragma once

// 8B/10B (Widmer and Franaszek's code, as Fibre Channel and Gigabit Ethernet send data): each
// byte as a 10-digit code group that keeps the line balanced by its running disparity.

#include <array>
#include <string>
#include <string_view>

#include "BlockCodes.h"
#include "Decode.h"
#include "texts/Texts.h"

namespace torival {

/** A sub-block's code for each running disparity: [0] sent at −1, [1] at +1 (the same where the
 *  code is balanced). */
using DisparityPair = std::array<std::string_view, 2>;

/** The 5b/6b codes abcdei of EDCBA = 0 to 31. */
inline constexpr std::array<DisparityPair, 32> FiveBSixB = {{
    {"100111", "011000"}, {"011101", "100010"}, {"101101", "010010"}, {"110001", "110001"},
    {"110101", "001010"}, {"101001", "101001"}, {"011001", "011001"}, {"111000", "000111"},
    {"111001", "000110"}, {"100101", "100101"}, {"010101", "010101"}, {"110100", "110100"},
    {"001101", "001101"}, {"101100", "101100"}, {"011100", "011100"}, {"010111", "101000"},
    {"011011", "100100"}, {"100011", "100011"}, {"010011", "010011"}, {"110010", "110010"},
    {"001011", "001011"}, {"101010", "101010"}, {"011010", "011010"}, {"111010", "000101"},
    {"110011", "001100"}, {"100110", "100110"}, {"010110", "010110"}, {"110110", "001001"},
    {"001110", "001110"}, {"101110", "010001"}, {"011110", "100001"}, {"101011", "010100"},
}};

/** The 3b/4b codes fghj of HGF = 0 to 7, and the alternate of 7 (A7), which avoids a run of five
 *  equal digits after x = 17, 18, 20 at −1 and x = 11, 13, 14 at +1. */
inline constexpr std::array<DisparityPair, 8> ThreeBFourB = {{
    {"1011", "0100"}, {"1001", "1001"}, {"0101", "0101"}, {"1100", "0011"},
    {"1101", "0010"}, {"1010", "1010"}, {"0110", "0110"}, {"1110", "0001"},
}};
inline constexpr DisparityPair AlternateSeven = {"0111", "1000"};

/** Shown instead of an 8B/10B form when the length is not a multiple of 8. */
inline constexpr Text NotMultipleOf8 = TextOf("form.coded8b10b.notMultipleOf8");

/** One byte coded: its value's parts (D.x.y) and its code group abcdei fghj. */
struct CodedByte {
  int X;  ///< EDCBA, the byte's low five bits
  int Y;  ///< HGF, its high three
  std::string Group;
};

/** Codes a byte written HGFEDCBA (its most significant bit first) at the running disparity
 *  `disparity` (−1 or +1), which it leaves as the group ends. */
CodedByte CodeByte8B10B(std::string_view byte, int& disparity);

/**
 * 8B/10B from a running disparity of −1: each group of 8 characters, a byte written HGFEDCBA, as
 * its code group abcdei fghj; a group with a digit 2 to 9 stays as it is (and the disparity as
 * it was). A length that is not a multiple of 8 gives NotMultipleOf8 shown and an empty plain
 * form. With commas the groups are joined by ",".
 */
CodedForm Code8B10B(std::string_view input, bool commas);

/**
 * 8B/10B back to bytes, following the running disparity of what is received: a sub-block that is
 * no code gives its bits (EDCBA for abcdei, HGF for fghj) Unreadable; one that is a code only of
 * the other disparity is read, and its positions detected as a disparity error, as are those of
 * a code that is none. A group the coder kept (8 long, with a digit 2 to 9) comes back as it is.
 */
Decoding Decode8B10B(std::string_view received);

}  // namespace torival
