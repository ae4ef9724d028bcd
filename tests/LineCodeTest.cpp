#include "signal/LineCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "signal/BitInput.h"
#include "signal/SignalTrace.h"

namespace torival {
namespace {

std::vector<float> Bits(const char* bits) {
  std::vector<float> levels{0.0F};
  for (const char* c = bits; *c != '\0'; ++c) levels.push_back(static_cast<float>(*c - '0'));
  return levels;
}

std::vector<float> Mapped(const char* bits, LineCode code, int& carried) {
  std::vector<float> levels = Bits(bits);
  MapLevels(levels, code, carried);
  return {levels.begin() + 1, levels.end()};
}

struct MapCase {
  LineCode Code;
  std::vector<float> Levels;
  int CarriedAfter;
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
    int carried = 0;
    EXPECT_EQ(Mapped("110100111", c.Code, carried), c.Levels) << "code " << LineCodeNumber(c.Code);
    EXPECT_EQ(carried, c.CarriedAfter) << "code " << LineCodeNumber(c.Code);
  }
}

TEST(MapLevels, AmisMarksPassFromSequenceOneToSequenceTwo) {
  struct Case {
    LineCode Code1;
    std::vector<float> Second;
  };
  const Case cases[] = {
      {LineCode::Ami, {-1, 1}},  // three ones leave the sum at 1
      {LineCode::Nrz, {1, -1}},
      {LineCode::BipolarPulse, {1, -1}},
      {LineCode::Manchester, {1, -1}},
      {LineCode::Miller, {1, -1}},  // Miller carries no marks of its own
  };
  for (const Case& c : cases) {
    int carried = 0;
    const std::vector<float> first = Mapped("111000000000", c.Code1, carried);
    if (c.Code1 == LineCode::Ami) {
      EXPECT_EQ(first, std::vector<float>({1, -1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
      EXPECT_EQ(carried, 1);
    }
    EXPECT_EQ(Mapped("11", LineCode::Ami, carried), c.Second)
        << "code 1 = " << LineCodeNumber(c.Code1);
  }
}

TEST(MapLevels, PastedDigitsAndEmptySequences) {
  int carried = 0;
  // A 2 enters the AMI sum, which is never exactly 1 again: every later one stays +1.
  EXPECT_EQ(Mapped("1211", LineCode::Ami, carried), std::vector<float>({1, 2, 1, 1}));
  carried = 0;
  EXPECT_EQ(Mapped("0291", LineCode::Nrz, carried), std::vector<float>({1, 1, 1, -1}));
  EXPECT_EQ(Mapped("0291", LineCode::BipolarPulse, carried), std::vector<float>({-1, 2, 9, 1}));
  carried = 1;
  EXPECT_TRUE(Mapped("", LineCode::Ami, carried).empty());
  EXPECT_EQ(carried, 1);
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
      {"Потенциальный код NRZI", Sequence::Second, LineCode::Nrzi},
      {"Трехуровневый код MLT-3", Sequence::First, LineCode::Mlt3},
      {"Код 2B1Q", Sequence::Second, LineCode::TwoB1Q},
      {"Код HDB3", Sequence::First, LineCode::Hdb3},
      {"Код B8ZS", Sequence::Second, LineCode::B8zs},
      {"Манчестерский код ", Sequence::First, std::nullopt},
      {"код миллера", Sequence::First, std::nullopt},
      {"", Sequence::First, std::nullopt},
      // A text of the other language names its code too.
      {"Manchester code", Sequence::First, LineCode::Manchester},
      {"Miller code", Sequence::Second, std::nullopt},
      {"manchester code", Sequence::First, std::nullopt},
      // The names textbooks use, typed: the Russian ones and the abbreviations of one code.
      {"ЧПИ", Sequence::First, LineCode::Ami},
      {"КВП-3", Sequence::Second, LineCode::Hdb3},
      {"АБК", Sequence::First, LineCode::Manchester},
      {"ОБК", Sequence::Second, LineCode::DifferentialManchester},
      {"HDB3", Sequence::First, LineCode::Hdb3},
      {"MLT-3", Sequence::Second, LineCode::Mlt3},
      {"NRZ", Sequence::First, std::nullopt},
      {"чпи", Sequence::First, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(LineCodeOfText(c.Text, c.Of), c.Code) << c.Text;
  EXPECT_EQ(FallbackLineCode(Sequence::First), LineCode::Miller);
  EXPECT_EQ(FallbackLineCode(Sequence::Second), LineCode::Nrz);
}

// Both lists end in the same five codes; only sequence 1's offers Miller, before them.
TEST(OfferedLineCodes, SequenceTwoOffersEveryCodeButMiller) {
  const std::vector<LineCode> first = OfferedLineCodes(Sequence::First);
  std::vector<LineCode> second = first;
  second.erase(second.begin() + 4);
  EXPECT_EQ(first, std::vector<LineCode>(AllLineCodes().begin(), AllLineCodes().end()));
  EXPECT_EQ(OfferedLineCodes(Sequence::Second), second);
  EXPECT_EQ(OfferedIndex(LineCode::Nrzi, Sequence::First), 5);
  EXPECT_EQ(OfferedIndex(LineCode::Nrzi, Sequence::Second), 4);
}

// Hand-worked half levels of the textbooks' codes: an all-zero and an all-one run, and a
// sequence whose first bit is a one, as the signal chart draws them and the spectrum sweeps them.
TEST(HalvesOfBits, TheTextbooksCodes) {
  struct Case {
    const char* Name;
    LineCode Code;
    const char* Bits;
    std::vector<float> Halves;
  };
  const Case cases[] = {
      {"unipolar NRZ", LineCode::UnipolarNrz, "10110", {1, 1, 0, 0, 1, 1, 1, 1, 0, 0}},
      {"unipolar NRZ zeros", LineCode::UnipolarNrz, "000", {0, 0, 0, 0, 0, 0}},
      {"unipolar NRZ ones", LineCode::UnipolarNrz, "111", {1, 1, 1, 1, 1, 1}},
      {"unipolar RZ", LineCode::UnipolarRz, "10110", {1, 0, 0, 0, 1, 0, 1, 0, 0, 0}},
      {"unipolar RZ ones", LineCode::UnipolarRz, "111", {1, 0, 1, 0, 1, 0}},
      // From +1 before the first bit: a one keeps it at the start, a zero turns there.
      {"differential Manchester", LineCode::DifferentialManchester, "10110",
       {1, -1, 1, -1, -1, 1, 1, -1, 1, -1}},
      {"differential Manchester zeros", LineCode::DifferentialManchester, "000",
       {-1, 1, -1, 1, -1, 1}},
      {"differential Manchester ones", LineCode::DifferentialManchester, "111",
       {1, -1, -1, 1, 1, -1}},
      {"pseudoternary", LineCode::Pseudoternary, "10110", {0, 0, 1, 1, 0, 0, 0, 0, -1, -1}},
      {"pseudoternary zeros", LineCode::Pseudoternary, "000", {1, 1, -1, -1, 1, 1}},
      {"pseudoternary ones", LineCode::Pseudoternary, "111", {0, 0, 0, 0, 0, 0}},
      {"CMI", LineCode::Cmi, "10110", {1, 1, -1, 1, -1, -1, 1, 1, -1, 1}},
      {"CMI zeros", LineCode::Cmi, "000", {-1, 1, -1, 1, -1, 1}},
      {"CMI ones", LineCode::Cmi, "111", {1, 1, -1, -1, 1, 1}},
  };
  for (const Case& c : cases) {
    int carried = 0;
    std::vector<float> levels = Bits(c.Bits);
    MapLevels(levels, c.Code, carried);
    const SignalTrace trace(levels, c.Code);
    std::vector<float> halves;
    for (std::size_t k = 1; k < levels.size(); ++k) {
      const HalfLevels pair = trace.HalvesOf(static_cast<int64_t>(k));
      halves.push_back(pair.First);
      halves.push_back(pair.Second);
    }
    EXPECT_EQ(halves, c.Halves) << c.Name;
    EXPECT_EQ(carried, 0) << c.Name << ": AMI's count is AMI's alone";
  }
}

// Hand-worked levels of the codes after Miller: runs of zeros of every length that matters to
// the substitutions, at the start, in the middle and at the end.
TEST(MapLevels, TheCodesAfterMiller) {
  struct Case {
    const char* Name;
    LineCode Code;
    const char* Bits;
    std::vector<float> Levels;
  };
  constexpr float T = 1.0F / 3.0F;
  const Case cases[] = {
      {"NRZI", LineCode::Nrzi, "110100111", {-1, 1, 1, -1, -1, -1, 1, -1, 1}},
      {"MLT-3", LineCode::Mlt3, "110100111", {1, 0, 0, -1, -1, -1, 0, 1, 0}},
      {"MLT-3 past a whole cycle", LineCode::Mlt3, "011111", {0, 1, 0, -1, 0, 1}},
      {"2B1Q, an odd count completed by a 0",
       LineCode::TwoB1Q,
       "110100111",
       {T, T, -T, -T, -1, -1, T, T, 1, 1}},
      {"2B1Q, even", LineCode::TwoB1Q, "1000", {1, 1, -1, -1}},
      {"HDB3, four zeros at the start", LineCode::Hdb3, "0000", {1, 0, 0, 1}},
      {"HDB3, four after an odd count", LineCode::Hdb3, "10000", {1, 0, 0, 0, 1}},
      {"HDB3, five", LineCode::Hdb3, "1000001", {1, 0, 0, 0, 1, 0, -1}},
      {"HDB3, four after an even count", LineCode::Hdb3, "1100001", {1, -1, 1, 0, 0, 1, -1}},
      {"HDB3, eight", LineCode::Hdb3, "100000000", {1, 0, 0, 0, 1, -1, 0, 0, -1}},
      {"HDB3, nine", LineCode::Hdb3, "10000000001", {1, 0, 0, 0, 1, -1, 0, 0, -1, 0, 1}},
      {"HDB3, twelve at the start",
       LineCode::Hdb3,
       "000000000000",
       {1, 0, 0, 1, -1, 0, 0, -1, 1, 0, 0, 1}},
      {"HDB3, sixteen",
       LineCode::Hdb3,
       "110000000000000000",
       {1, -1, 1, 0, 0, 1, -1, 0, 0, -1, 1, 0, 0, 1, -1, 0, 0, -1}},
      {"HDB3, three at the end", LineCode::Hdb3, "1000", {1, 0, 0, 0}},
      {"HDB3, seven at the end", LineCode::Hdb3, "10000000", {1, 0, 0, 0, 1, 0, 0, 0}},
      {"B8ZS, four and five",
       LineCode::B8zs,
       "1000010000011",
       {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 1, -1}},
      {"B8ZS, eight at the start", LineCode::B8zs, "000000001", {0, 0, 0, -1, 1, 0, 1, -1, 1}},
      {"B8ZS, eight", LineCode::B8zs, "1000000001", {1, 0, 0, 0, 1, -1, 0, -1, 1, -1}},
      {"B8ZS, nine", LineCode::B8zs, "10000000001", {1, 0, 0, 0, 1, -1, 0, -1, 1, 0, -1}},
      {"B8ZS, twelve",
       LineCode::B8zs,
       "110000000000001",
       {1, -1, 0, 0, 0, -1, 1, 0, 1, -1, 0, 0, 0, 0, 1}},
      {"B8ZS, sixteen",
       LineCode::B8zs,
       "100000000000000001",
       {1, 0, 0, 0, 1, -1, 0, -1, 1, 0, 0, 0, 1, -1, 0, -1, 1, -1}},
      {"B8ZS, seven at the end", LineCode::B8zs, "10000000", {1, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    int carried = 5;
    EXPECT_EQ(Mapped(c.Bits, c.Code, carried), c.Levels) << c.Name;
    EXPECT_EQ(carried, 5) << c.Name << ": only AMI counts marks";
  }
}

/** The bits the levels of a code say, read back as a receiver would. */
std::string Decoded(const std::vector<float>& levels, LineCode code) {
  std::string bits;
  float before = code == LineCode::Nrzi ? 1.0F : 0.0F;
  float lastPulse = -1.0F;
  for (std::size_t k = 0; k < levels.size(); ++k) {
    const float level = levels[k];
    if (code == LineCode::Nrzi || code == LineCode::Mlt3) {
      bits += level != before ? '1' : '0';
      before = level;
    } else if (code == LineCode::TwoB1Q) {
      if (k % 2 == 0) {
        bits += level > 0 ? '1' : '0';
        bits += std::fabs(level) < 0.5F ? '1' : '0';
      }
    } else if (level == 0.0F) {
      bits += '0';
    } else if (level != lastPulse) {
      bits += '1';
      lastPulse = level;
    } else if (code == LineCode::Hdb3) {
      // A pulse of the polarity of the one before it is a violation, the end of 000V or
      // B00V. Both end on the V's polarity, as B8ZS's 000VB0VB does.
      bits.replace(bits.size() - 3, 3, "000");
      bits += '0';
    } else {
      bits += "00000";
      k += 4;
    }
  }
  return bits;
}

// An independent check on random bits: the levels decode back to them, and the substitution
// codes keep their promises on zeros and violations.
TEST(MapLevels, TheCodesAfterMillerDecodeBackAndKeepTheirRules) {
  std::uint32_t state = 7;
  for (const LineCode code :
       {LineCode::Nrzi, LineCode::Mlt3, LineCode::TwoB1Q, LineCode::Hdb3, LineCode::B8zs}) {
    for (const int length : {1, 2, 7, 64, 1001, 4096}) {
      std::string bits = RandomBits(state, length);
      // Long runs of zeros, which random bits seldom give.
      bits.replace(bits.size() / 2, std::min<std::size_t>(bits.size() / 2, 17), 17, '0');
      bits.resize(static_cast<std::size_t>(length));
      int carried = 0;
      const std::vector<float> levels = Mapped(bits.c_str(), code, carried);
      std::string expected = bits;
      if (code == LineCode::TwoB1Q && length % 2 == 1) expected += '0';
      SCOPED_TRACE(std::string(LineCodeText(code)) + ", " + std::to_string(length) + " bits");
      EXPECT_EQ(Decoded(levels, code), expected);
      if (code != LineCode::Hdb3 && code != LineCode::B8zs) continue;
      std::size_t zeros = 0;
      std::size_t longest = 0;
      float lastPulse = -1.0F;
      float lastViolation = 0.0F;
      for (const float level : levels) {
        zeros = level == 0.0F ? zeros + 1 : 0;
        longest = std::max(longest, zeros);
        if (level == 0.0F) continue;
        if (code == LineCode::Hdb3 && level == lastPulse) {
          EXPECT_NE(level, lastViolation) << "HDB3's violations alternate";
          lastViolation = level;
        }
        lastPulse = level;
      }
      EXPECT_LE(longest, code == LineCode::Hdb3 ? 3U : 7U);
    }
  }
}

TEST(MillerHalves, DelayModulation) {
  const std::vector<HalfLevels> halves = HalvesOfBits(Bits("100111010001"), LineCode::Miller);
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
