#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "coding/BlockCodes.h"
#include "coding/EightBTenB.h"
#include "coding/Scramble.h"

namespace torival {
namespace {

const std::string Pattern = "01010101010101010101010101010101";

struct ScrambleCase {
  const char* Name;
  const ScramblerRow& Row;
  std::string Input;
  std::string Output;  // or its beginning, when shorter than the input
};

TEST(Scramble, KnownInputsAndOutputs) {
  const ScrambleCase cases[] = {
      {"1,3,5", Scrambler135(), Pattern, "01011100001100101001001110111111"},
      {"1,3,5,7,9", Scrambler13579(), Pattern, "01010111000010011011100000111111"},
      {"2,4,6", Scrambler246(), Pattern, "01000111100110101101100010000001"},
      {"1,3,5", Scrambler135(), "100111010001", "100010000101"},
      {"1,3,5,7,9", Scrambler13579(), "100111010001", "100001011100"},
      {"2,4,6", Scrambler246(), "100111010001", "101100101101"},
      {"2,4,6,8", Scrambler2468(), "100111010001", "101100"},
  };
  for (const ScrambleCase& c : cases) {
    const std::string out = Scramble(c.Input, c.Row);
    EXPECT_EQ(out.size(), c.Input.size()) << c.Name;
    EXPECT_EQ(out.substr(0, c.Output.size()), c.Output) << c.Name << " of " << c.Input;
  }
}

/** O(k) for the 2,4,6,8 scrambler written out: start-up rows take I(k), I(k-2), ... >= 1. */
TEST(Scramble, TwoFourSixEightStartsUpFromEveryInputDigit) {
  const std::string in = "110100111010110";
  const std::string out = Scramble(in, Scrambler2468());
  auto I = [&](int k) { return in[static_cast<std::size_t>(k - 1)] - '0'; };
  auto O = [&](int k) { return out[static_cast<std::size_t>(k - 1)] - '0'; };
  for (int k = 3; k <= 10; ++k) {
    int sum = 0;
    for (int j = k; j >= 1; j -= 2) sum += I(j);
    EXPECT_EQ(O(k), sum % 2) << "position " << k;
  }
  for (int k = 11; k <= 15; ++k) {
    EXPECT_EQ(O(k), (I(k) + O(k - 3) + O(k - 5) + O(k - 7) + O(k - 9)) % 2) << "position " << k;
  }
}

// A digit that reached no result position could never be received: the descramblers rely on
// every one of them arriving.
TEST(Scramble, EveryInputPositionReachesTheResult) {
  for (const ScramblerRow* row :
       {&Scrambler135(), &Scrambler13579(), &Scrambler246(), &Scrambler2468()}) {
    for (std::size_t n : {12U, 13U, 20U, 32U}) {
      std::string in(n, '0');
      for (std::size_t i = 0; i < n; i += 3) in[i] = '1';
      const std::string base = Scramble(in, *row);
      for (std::size_t k = 0; k < n; ++k) {
        std::string flipped = in;
        flipped[k] = flipped[k] == '0' ? '1' : '0';
        EXPECT_NE(Scramble(flipped, *row), base)
            << "taps from " << row->RecursionFrom << ", n " << n << ", position " << k + 1;
      }
    }
  }
}

TEST(Scramble, PastedDigitsCountByTheirParity) {
  // 2 acts as 0 and 3 as 1; in the copied prefix the digit itself stays.
  const std::string plain = "100111010001";
  const std::string pasted = "300111012003";
  for (const ScramblerRow* row :
       {&Scrambler135(), &Scrambler13579(), &Scrambler246(), &Scrambler2468()}) {
    const std::string a = Scramble(plain, *row);
    const std::string b = Scramble(pasted, *row);
    EXPECT_EQ(b[0], '3');
    EXPECT_EQ(a.substr(3), b.substr(3));
  }
}

TEST(GroupByEight, CommasBetweenGroupsOnly) {
  EXPECT_EQ(GroupByEight("100010000101"), "10001000,0101");
  EXPECT_EQ(GroupByEight("01011100001100101001001110111111"),
            "01011100,00110010,10010011,10111111");
  EXPECT_EQ(GroupByEight(std::string(40, '1')), "11111111,11111111,11111111,11111111,11111111");
  EXPECT_EQ(GroupByEight(""), "");
}

TEST(Code4B5B, GroupsOfFourBecomeFiveBitWords) {
  struct Case {
    std::string Input;
    bool Commas;
    std::string Shown;
    std::string Plain;
  };
  const Case cases[] = {
      {"100111010001", true, "10011,11011,01001", "100111101101001"},
      {"100111010001", false, "100111101101001", "100111101101001"},
      {Pattern, true, "01011,01011,01011,01011,01011,01011,01011,01011",
       "0101101011010110101101011010110101101011"},
      {"00000001001000110100010101100111", false, "1111001001101001010101010010110111001111",
       "1111001001101001010101010010110111001111"},
      {"10001001101010111100110111101111", false, "1001010011101101011111010110111110011101",
       "1001010011101101011111010110111110011101"},
      {"10011101000110", true, "не кратно 4", ""},
      {"1001110100011", false, "не кратно 4", ""},
      // A group with a pasted digit stays as it is.
      {"100120110001", true, "10011,2011,01001", "10011201101001"},
  };
  for (const Case& c : cases) {
    const CodedForm form = Code4B5B(c.Input, c.Commas);
    EXPECT_EQ(form.Shown, c.Shown) << c.Input;
    EXPECT_EQ(form.Plain, c.Plain) << c.Input;
  }
}

TEST(CodeHamming, SevenBitWordsWithParityAtOneTwoAndFour) {
  struct Case {
    std::string Input;
    bool Commas;
    std::string Shown;
    std::string Plain;
  };
  std::string eightWords;
  std::string eightMarked;
  for (int i = 0; i < 8; ++i) {
    eightWords += "0100101";
    if (i > 0) eightMarked += ',';
    eightMarked += "(0)(1)0(0)101";
  }
  const Case cases[] = {
      {"100111010001", true, "(0)(0)1(1)001,(1)(0)1(0)101,(1)(1)0(1)001", "001100110101011101001"},
      {"100111010001", false, "001100110101011101001", "001100110101011101001"},
      // The remainder is carried as it is, after the words.
      {"10011101000110", true, "(0)(0)1(1)001,(1)(0)1(0)101,(1)(1)0(1)001,10",
       "00110011010101110100110"},
      {"100111010001101", false, "001100110101011101001101", "001100110101011101001101"},
      {Pattern, true, eightMarked, eightWords},
      {Pattern, false, eightWords, eightWords},
  };
  for (const Case& c : cases) {
    const CodedForm form = CodeHamming(c.Input, c.Commas);
    EXPECT_EQ(form.Shown, c.Shown) << c.Input;
    EXPECT_EQ(form.Plain, c.Plain) << c.Input;
  }
}

TEST(HammingBlock, EveryWordHasEvenParityOverItsChecks) {
  for (int value = 0; value < 16; ++value) {
    std::string group;
    for (int bit = 3; bit >= 0; --bit) group.push_back(static_cast<char>('0' + (value >> bit & 1)));
    const std::string w = HammingBlock(group);
    auto d = [&](int position) { return w[static_cast<std::size_t>(position - 1)] - '0'; };
    EXPECT_EQ((d(1) + d(3) + d(5) + d(7)) % 2, 0) << group;
    EXPECT_EQ((d(2) + d(3) + d(6) + d(7)) % 2, 0) << group;
    EXPECT_EQ((d(4) + d(5) + d(6) + d(7)) % 2, 0) << group;
  }
  // A pasted digit counts by its parity and is copied as it is.
  EXPECT_EQ(HammingBlock("3000"), "1130000");
  EXPECT_EQ(MarkParity("1130000"), "(1)(1)3(0)000");
}

}  // namespace
}  // namespace torival

namespace torival {
namespace {

/** Every byte, each at both running disparities: D.0.3, which changes the disparity from either
 *  side, goes before a byte that would come at the wrong one. */
std::string EveryByteAtBothDisparities() {
  constexpr std::string_view Changer = "01100000";
  std::string bits;
  int disparity = -1;
  for (int value = 0; value < 256; ++value) {
    std::string byte;
    for (int b = 7; b >= 0; --b) byte += static_cast<char>('0' + ((value >> b) & 1));
    for (const int wanted : {-1, 1}) {
      if (disparity != wanted) {
        bits += Changer;
        CodeByte8B10B(Changer, disparity);
      }
      EXPECT_EQ(disparity, wanted);
      bits += byte;
      CodeByte8B10B(byte, disparity);
    }
  }
  return bits;
}

TEST(Code8B10B, HandWorkedGroupsAndTheAlternateSeven) {
  struct Case {
    const char* Name;
    const char* Bits;
    const char* Plain;
  };
  const Case cases[] = {
      {"D.0.0 at −1", "00000000", "1001110100"},
      // D.0.0 leaves −1 again; D.3.1 is balanced twice over.
      {"D.0.0, D.3.1", "0000000000100011", "10011101001100011001"},
      // x = 17 at −1 takes A7 (0111), not P7 (1110), against a run of five.
      {"D.17.7 at −1", "11110001", "1000110111"},
      // D.0.3 at −1 ends at +1 (100111 0011), where x = 11 takes A7 (1000).
      {"D.11.7 at +1", "0110000011101011", "10011100111101001000"},
      {"a group kept", "00200000", "00200000"},
      {"not a multiple of 8", "0000000", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Code8B10B(c.Bits, false).Plain, c.Plain) << c.Name;
  }
  EXPECT_EQ(Code8B10B("0000000", true).Shown, NotMultipleOf8);
  EXPECT_EQ(Code8B10B("0000000000000000", true).Shown, "1001110100,1001110100");
}

// What a learner relies on: the bytes come back, the line stays balanced, no run is longer than
// five, and one wrong digit is detected or spoils its own byte only.
TEST(Code8B10B, DecodesBackBalancedWithShortRunsAndConfinesASingleError) {
  const std::string bits = EveryByteAtBothDisparities();
  const std::string plain = Code8B10B(bits, false).Plain;
  const Decoding back = Decode8B10B(plain);
  EXPECT_EQ(back.Bits, bits);
  EXPECT_TRUE(back.Detected.empty());
  // From −1: at every sub-block's end the running sum is ±1, within a group at most ±3.
  int sum = -1;
  int run = 0;
  int longest = 0;
  for (std::size_t k = 0; k < plain.size(); ++k) {
    sum += plain[k] == '1' ? 1 : -1;
    run = k > 0 && plain[k] == plain[k - 1] ? run + 1 : 1;
    longest = std::max(longest, run);
    ASSERT_LE(std::abs(sum), 3) << k;
    if (k % 10 == 5 || k % 10 == 9) {
      ASSERT_EQ(std::abs(sum), 1) << k;
    }
  }
  EXPECT_EQ(longest, 5);
  // Every single error in a stretch of groups.
  const std::string sent = plain.substr(0, 400);
  const std::string data = bits.substr(0, 320);
  std::size_t undetected = 0;
  for (std::size_t k = 0; k < sent.size(); ++k) {
    std::string received = sent;
    received[k] = FlippedDigit(received[k]);
    const Decoding read = Decode8B10B(received);
    if (!read.Detected.empty()) continue;
    ++undetected;
    const std::size_t byte = k / 10;
    for (std::size_t b = 0; b < data.size(); ++b) {
      if (b / 8 != byte) {
        ASSERT_EQ(read.Bits[b], data[b]) << "error at " << k + 1 << ", bit " << b + 1;
      }
    }
  }
  // A wrong digit makes another code of the other disparity at most, which the next unbalanced
  // sub-block then shows: few stay unseen to the end of the stretch.
  EXPECT_LT(undetected, sent.size() / 4);
}

TEST(Decode8B10B, NamesANonCodeAndADisparityErrorAndKeepsAKeptGroup) {
  // 111111 is no 6b code: EDCBA unreadable, its six positions detected.
  Decoding read = Decode8B10B("1111110100");
  EXPECT_EQ(read.Bits, "000?????");
  EXPECT_EQ(read.Detected, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // D.0's code of +1 (011000) sent at −1: read as D.0, detected as a disparity error.
  read = Decode8B10B("0110001011");
  EXPECT_EQ(read.Bits, "00000000");
  EXPECT_EQ(read.Detected, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Decode8B10B("00200000").Bits, "00200000");
  // A cut group is lost, not read.
  read = Decode8B10B("100111");
  EXPECT_EQ(read.Bits, "????????");
  EXPECT_EQ(read.Detected.size(), 6U);
}

}  // namespace
}  // namespace torival
