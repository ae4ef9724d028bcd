#include <gtest/gtest.h>

#include "coding/BlockCodes.h"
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
