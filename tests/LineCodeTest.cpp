#include "signal/LineCode.h"

#include <gtest/gtest.h>

namespace torival {
namespace {

std::vector<float> Bits(const char* bits) {
  std::vector<float> levels{0.0F};
  for (const char* c = bits; *c != '\0'; ++c) levels.push_back(static_cast<float>(*c - '0'));
  return levels;
}

std::vector<float> Mapped(const char* bits, LineCode code, float& markSum) {
  std::vector<float> levels = Bits(bits);
  MapLevels(levels, code, markSum);
  return {levels.begin() + 1, levels.end()};
}

struct MapCase {
  LineCode Code;
  std::vector<float> Levels;
  float MarkSumAfter;
};

TEST(MapLevels, WorkedExample) {
  const MapCase cases[] = {
      {LineCode::Nrz, {-1, -1, 1, -1, 1, 1, -1, -1, -1}, 0},
      {LineCode::Ami, {1, -1, 0, 1, 0, 0, -1, 1, -1}, 0},
      {LineCode::BipolarPulse, {1, 1, -1, 1, -1, -1, 1, 1, 1}, 0},
      {LineCode::Manchester, {1, 1, 0, 1, 0, 0, 1, 1, 1}, 0},
      // Miller keeps the bits; the waveform and spectrum expand them into half-bit levels.
      {LineCode::Miller, {1, 1, 0, 1, 0, 0, 1, 1, 1}, 0},
  };
  for (const MapCase& c : cases) {
    float markSum = 0.0F;
    EXPECT_EQ(Mapped("110100111", c.Code, markSum), c.Levels) << "code " << LineCodeNumber(c.Code);
    EXPECT_EQ(markSum, c.MarkSumAfter) << "code " << LineCodeNumber(c.Code);
  }
}

TEST(MapLevels, TheMarkSumPassesFromSequenceOneToSequenceTwo) {
  struct Case {
    LineCode Code1;
    std::vector<float> Second;
  };
  const Case cases[] = {
      {LineCode::Ami, {-1, 1}},  // three ones leave the sum at 1
      {LineCode::Nrz, {1, -1}},
      {LineCode::BipolarPulse, {1, -1}},
      {LineCode::Manchester, {1, -1}},
      {LineCode::Miller, {1, -1}},  // Miller has no mark sum of its own
  };
  for (const Case& c : cases) {
    float markSum = 0.0F;
    const std::vector<float> first = Mapped("111000000000", c.Code1, markSum);
    if (c.Code1 == LineCode::Ami) {
      EXPECT_EQ(first, std::vector<float>({1, -1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
      EXPECT_EQ(markSum, 1.0F);
    }
    EXPECT_EQ(Mapped("11", LineCode::Ami, markSum), c.Second)
        << "code 1 = " << LineCodeNumber(c.Code1);
  }
}

TEST(MapLevels, PastedDigitsAndEmptySequences) {
  float markSum = 0.0F;
  // A 2 enters the AMI sum, which is never exactly 1 again: every later one stays +1.
  EXPECT_EQ(Mapped("1211", LineCode::Ami, markSum), std::vector<float>({1, 2, 1, 1}));
  markSum = 0.0F;
  EXPECT_EQ(Mapped("0291", LineCode::Nrz, markSum), std::vector<float>({1, 1, 1, -1}));
  EXPECT_EQ(Mapped("0291", LineCode::BipolarPulse, markSum), std::vector<float>({-1, 2, 9, 1}));
  markSum = 1.0F;
  EXPECT_TRUE(Mapped("", LineCode::Ami, markSum).empty());
  EXPECT_EQ(markSum, 1.0F);
}

TEST(LineCodeOfText, ComparesWholeTextsExactly) {
  struct Case {
    const char* Text;
    Sequence Of;
    std::optional<LineCode> Code;
  };
  const Case cases[] = {
      {"Потенциальный код NRZ", Sequence::First, LineCode::Nrz},
      {"Биполярный код AMI (NRZI)", Sequence::Second, LineCode::Ami},
      {"Биполярный импульсный код", Sequence::First, LineCode::BipolarPulse},
      {"Манчестерский код", Sequence::Second, LineCode::Manchester},
      {"Код Миллера", Sequence::First, LineCode::Miller},
      {"Код Миллера", Sequence::Second, std::nullopt},
      {"Манчестерский код ", Sequence::First, std::nullopt},
      {"код миллера", Sequence::First, std::nullopt},
      {"", Sequence::First, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(LineCodeOfText(c.Text, c.Of), c.Code) << c.Text;
  EXPECT_EQ(FallbackLineCode(Sequence::First), LineCode::Miller);
  EXPECT_EQ(FallbackLineCode(Sequence::Second), LineCode::Nrz);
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
