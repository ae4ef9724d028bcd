#include "signal/LineCode.h"

#include <gtest/gtest.h>

namespace torival {
namespace {

std::vector<float> Bits(const char* bits) {
  std::vector<float> levels{0.0F};
  for (const char* c = bits; *c != '\0'; ++c) levels.push_back(static_cast<float>(*c - '0'));
  return levels;
}

std::vector<float> Mapped(const char* bits, float code, float& markSum) {
  std::vector<float> levels = Bits(bits);
  MapLevels(levels, code, markSum);
  return {levels.begin() + 1, levels.end()};
}

struct MapCase {
  float Code;
  std::vector<float> Levels;
  float MarkSumAfter;
};

TEST(MapLevels, WorkedExample) {
  const MapCase cases[] = {
      {CodeNrz, {-1, -1, 1, -1, 1, 1, -1, -1, -1}, 0},
      {CodeAmi, {1, -1, 0, 1, 0, 0, -1, 1, -1}, 0},
      {CodeBipolarPulse, {1, 1, -1, 1, -1, -1, 1, 1, 1}, 0},
      {CodeManchester, {1, 1, 0, 1, 0, 0, 1, 1, 1}, 0},
      // Miller keeps the bits; the waveform and spectrum expand them into half-bit levels.
      {CodeMiller, {1, 1, 0, 1, 0, 0, 1, 1, 1}, 0},
  };
  for (const MapCase& c : cases) {
    float markSum = 0.0F;
    EXPECT_EQ(Mapped("110100111", c.Code, markSum), c.Levels) << "code " << c.Code;
    EXPECT_EQ(markSum, c.MarkSumAfter) << "code " << c.Code;
  }
}

TEST(MapLevels, TheMarkSumPassesFromSequenceOneToSequenceTwo) {
  struct Case {
    float Code1;
    std::vector<float> Second;
  };
  const Case cases[] = {
      {CodeAmi, {-1, 1}},  // three ones leave the sum at 1
      {CodeNrz, {1, -1}},        {CodeBipolarPulse, {1, -1}},
      {CodeManchester, {1, -1}}, {CodeMiller, {1, -1}},  // Miller has no mark sum of its own
  };
  for (const Case& c : cases) {
    float markSum = 0.0F;
    const std::vector<float> first = Mapped("111000000000", c.Code1, markSum);
    if (c.Code1 == CodeAmi) {
      EXPECT_EQ(first, std::vector<float>({1, -1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
      EXPECT_EQ(markSum, 1.0F);
    }
    EXPECT_EQ(Mapped("11", CodeAmi, markSum), c.Second) << "code 1 = " << c.Code1;
  }
}

TEST(MapLevels, PastedDigitsAndEmptySequences) {
  float markSum = 0.0F;
  // A 2 enters the AMI sum, which is never exactly 1 again: every later one stays +1.
  EXPECT_EQ(Mapped("1211", CodeAmi, markSum), std::vector<float>({1, 2, 1, 1}));
  markSum = 0.0F;
  EXPECT_EQ(Mapped("0291", CodeNrz, markSum), std::vector<float>({1, 1, 1, -1}));
  EXPECT_EQ(Mapped("0291", CodeBipolarPulse, markSum), std::vector<float>({-1, 2, 9, 1}));
  markSum = 1.0F;
  EXPECT_TRUE(Mapped("", CodeAmi, markSum).empty());
  EXPECT_EQ(markSum, 1.0F);
}

TEST(LineCodeOfText, ComparesWholeTextsExactly) {
  struct Case {
    const char* Text;
    Sequence Of;
    std::optional<float> Code;
  };
  const Case cases[] = {
      {"Потенциальный код NRZ", Sequence::First, CodeNrz},
      {"Биполярный код AMI (NRZI)", Sequence::Second, CodeAmi},
      {"Биполярный импульсный код", Sequence::First, CodeBipolarPulse},
      {"Манчестерский код", Sequence::Second, CodeManchester},
      {"Код Миллера", Sequence::First, CodeMiller},
      {"Код Миллера", Sequence::Second, std::nullopt},
      {"Манчестерский код ", Sequence::First, std::nullopt},
      {"код миллера", Sequence::First, std::nullopt},
      {"", Sequence::First, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(LineCodeOfText(c.Text, c.Of), c.Code) << c.Text;
  EXPECT_EQ(FallbackLineCode(Sequence::First), CodeMiller);
  EXPECT_EQ(FallbackLineCode(Sequence::Second), CodeNrz);
  EXPECT_EQ(LineCodeTexts(Sequence::Second).size(), 4U);
}

TEST(MillerHalves, DelayModulation) {
  const std::vector<HalfLevels> halves = MillerHalves(Bits("100111010001"));
  const float expected[][2] = {{1, -1},  {-1, -1}, {1, 1}, {1, -1},  {-1, 1}, {1, -1},
                               {-1, -1}, {-1, 1},  {1, 1}, {-1, -1}, {1, 1},  {1, -1}};
  ASSERT_EQ(halves.size(), 13U);
  for (std::size_t k = 1; k <= 12; ++k) {
    EXPECT_EQ(halves[k].First, expected[k - 1][0]) << "bit " << k;
    EXPECT_EQ(halves[k].Second, expected[k - 1][1]) << "bit " << k;
  }
}

}  // namespace
}  // namespace torival
