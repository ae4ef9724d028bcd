// The conventions textbooks differ in: each changes exactly the codes it names, and only as it
// says; the receivers, steps and exercises read them as the coders do.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "recalc/Catalogue.h"
#include "recalc/Exercises.h"
#include "recalc/Steps.h"
#include "signal/AmplitudeSweep.h"
#include "signal/BitInput.h"
#include "signal/Channel.h"
#include "signal/CodeTheory.h"
#include "signal/LineCode.h"
#include "signal/PortableRandom.h"
#include "signal/RunError.h"

namespace torival {
namespace {

std::string RandomBits(std::size_t n, std::uint64_t seed) {
  std::string bits(n, '0');
  for (char& bit : bits) bit = (NextRandom(seed) & 1U) != 0 ? '1' : '0';
  return bits;
}

/** The signal as the chart draws it: a level per half bit. */
std::vector<float> Halves(const std::string& bits, const LineCoding& coding) {
  return SignalHalves(bits, coding);
}

Conventions Turned(const ConventionKind& kind) {
  Conventions rules;
  kind.Set(rules, true);
  return rules;
}

/** Every convention away from its default at once. */
Conventions AllTurned() {
  Conventions rules;
  for (const ConventionKind& kind : ConventionKinds()) kind.Set(rules, true);
  return rules;
}

TEST(Conventions, ListsReadAndWriteTheirPairs) {
  EXPECT_EQ(ConventionsOfList(""), Conventions{});
  EXPECT_EQ(ConventionsList({}), "manchester=down,start=+1,firstMark=+1,hdb3Parity=even");
  EXPECT_EQ(ConventionsOfList(ConventionsList(AllTurned())), AllTurned());
  const Conventions some = ConventionsOfList("firstMark=-1,manchester=up");
  EXPECT_EQ(some.FirstMark, -1.0F);
  EXPECT_TRUE(some.ManchesterZeroUp);
  EXPECT_EQ(some.Start, 1.0F);
  EXPECT_FALSE(some.Hdb3OddParity);

  struct Bad {
    const char* List;
    const char* Says;
  };
  const Bad bad[] = {
      {"firstMark", "не в виде имя=значение"},
      {"polarity=+1", "Неизвестное соглашение «polarity=+1»"},
      {"start=1", "Неизвестное значение в «start=1»"},
      {"start=−1", "Неизвестное значение"},
      {"hdb3Parity=odd,hdb3Parity=even", "задано дважды"},
      {"manchester=up,", "не в виде имя=значение"},
  };
  for (const Bad& b : bad) {
    try {
      ConventionsOfList(b.List);
      ADD_FAILURE() << b.List << " was taken";
    } catch (const RunError& error) {
      EXPECT_NE(std::string(error.what()).find(b.Says), std::string::npos) << error.what();
    }
  }
}

// Hand-worked signals, a level per half bit, where a convention makes another signal than the
// defaults' opposite: CMI's first mark, HDB3's parity, and the rest beside them.
TEST(Conventions, HandWorkedSignals) {
  struct Case {
    const char* Name;
    LineCode Code;
    const char* List;
    const char* Bits;
    std::vector<float> Halves;
  };
  const Case cases[] = {
      {"CMI from −1", LineCode::Cmi, "firstMark=-1", "1011",
       {-1, -1, -1, 1, 1, 1, -1, -1}},
      {"CMI zeros keep their halves", LineCode::Cmi, "firstMark=-1", "00", {-1, 1, -1, 1}},
      // Odd: the first four zeros are 000V, V repeating the pulse taken as sent before (−1).
      {"HDB3 odd", LineCode::Hdb3, "hdb3Parity=odd", "000010000",
       {0, 0, 0, 0, 0, 0, -1, -1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1}},
      {"HDB3 even", LineCode::Hdb3, "", "000010000",
       {1, 1, 0, 0, 0, 0, 1, 1, -1, -1, 0, 0, 0, 0, 0, 0, -1, -1}},
      // Odd, and a mark: even, so B00V, B opposing the mark −1.
      {"HDB3 odd from −1", LineCode::Hdb3, "hdb3Parity=odd,firstMark=-1", "10000",
       {-1, -1, 1, 1, 0, 0, 0, 0, 1, 1}},
      {"B8ZS from −1", LineCode::B8zs, "firstMark=-1", "100000000",
       {-1, -1, 0, 0, 0, 0, 0, 0, -1, -1, 1, 1, 0, 0, 1, 1, -1, -1}},
      {"Manchester up", LineCode::Manchester, "manchester=up", "01", {-1, 1, 1, -1}},
      {"NRZI from −1", LineCode::Nrzi, "start=-1", "0110", {-1, -1, 1, 1, -1, -1, -1, -1}},
      {"MLT-3 down first", LineCode::Mlt3, "start=-1", "11111", {-1, -1, 0, 0, 1, 1, 0, 0, -1, -1}},
      {"differential Manchester from −1", LineCode::DifferentialManchester, "start=-1", "10",
       {-1, 1, -1, 1}},
      {"AMI from −1", LineCode::Ami, "firstMark=-1", "1101", {-1, -1, 1, 1, 0, 0, -1, -1}},
      {"pseudoternary from −1", LineCode::Pseudoternary, "firstMark=-1", "0010",
       {-1, -1, 1, 1, 0, 0, -1, -1}},
      // A convention of another code changes nothing.
      {"NRZ beside every convention", LineCode::Nrz,
       "manchester=up,start=-1,firstMark=-1,hdb3Parity=odd", "01", {1, 1, -1, -1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Halves(c.Bits, {c.Code, ConventionsOfList(c.List)}), c.Halves) << c.Name;
  }
}

// Every code against every convention, on random bits: a convention of another code leaves the
// signal as it was; one of the code's own opposes it (CMI's first mark and HDB3's parity make
// another signal, worked above), and then the spectrum's magnitude and the theory stay float for
// float, the receiver still reads the sent bits without a breach, and the steps tell the signal.
TEST(Conventions, EachChangesItsCodesOnlyAndOpposesTheirSignal) {
  const std::string bits = "0000" + RandomBits(300, 7) + "00000000" + RandomBits(60, 8);
  ChannelSettings noiseless;
  noiseless.EbN0Db = std::numeric_limits<double>::infinity();
  for (const LineCode code : AllLineCodes()) {
    const std::vector<float> plain = Halves(bits, code);
    std::vector<float> levels = LoadBits(bits);
    int carried = 0;
    MapLevels(levels, code, carried);
    const Spectrum spectrum = PlotSpectrum(levels, code);
    for (const ConventionKind& kind : ConventionKinds()) {
      const LineCoding coding{code, Turned(kind)};
      SCOPED_TRACE(std::string(DefinitionOf(code).Key) + " with " + ConventionsList(coding.Rules));
      const std::vector<float> turned = Halves(bits, coding);
      if (!AppliesTo(kind, code)) {
        EXPECT_EQ(turned, plain);
        continue;
      }
      const bool opposes = !(code == LineCode::Cmi || kind.Key == "hdb3Parity");
      std::vector<float> opposite(plain.size());
      for (std::size_t i = 0; i < plain.size(); ++i) opposite[i] = 0.0F - plain[i];
      EXPECT_EQ(turned == opposite, opposes);
      std::vector<float> mapped = LoadBits(bits);
      int carried = 0;
      MapLevels(mapped, coding, carried);
      if (opposes) {
        const Spectrum swept = PlotSpectrum(mapped, coding);
        for (std::size_t i = 0; i < swept.Points.size(); ++i) {
          ASSERT_EQ(swept.Points[i].Y, spectrum.Points[i].Y) << i;
        }
        const std::vector<TheoryPoint> theory = ExpectedSpectrum(coding, bits.size());
        const std::vector<TheoryPoint> plainTheory = ExpectedSpectrum(code, bits.size());
        for (std::size_t i = 0; i < theory.size(); ++i) {
          ASSERT_EQ(theory[i].Amplitude, plainTheory[i].Amplitude) << i;
        }
      }
      const Channel channel(mapped, coding, bits.size(), noiseless);
      std::string sent;
      for (const std::uint8_t bit : channel.Carried()) sent += bit != 0 ? '1' : '0';
      EXPECT_EQ(sent, bits);
      EXPECT_EQ(channel.Outcome().Violations, 0U);
      // The steps tell the signal's story under every convention too.
      std::vector<float> joined;
      for (const CodingStep& step : LineSteps(bits, coding)) {
        joined.insert(joined.end(), step.Levels.begin(), step.Levels.end());
      }
      EXPECT_EQ(joined, SignalHalves(bits, coding, 0));
    }
  }
}

TEST(Conventions, TheStepsStartFromTheConventionsState) {
  const Conventions rules = AllTurned();
  const std::vector<CodingStep> nrzi = LineSteps("10", {LineCode::Nrzi, rules});
  EXPECT_EQ(StateText(nrzi[0].Before), StateText({{"level", -1}}));
  const std::vector<CodingStep> hdb3 = LineSteps("0000", {LineCode::Hdb3, rules});
  EXPECT_EQ(hdb3[0].Rule, "hdb3.000V");
  EXPECT_EQ(StateText(hdb3[0].Before), StateText({{"last", 1}, {"oddMarks", 1}}));
  const std::vector<CodingStep> manchester = LineSteps("01", {LineCode::Manchester, rules});
  EXPECT_EQ(manchester[0].Rule, "manchester.zeroUp");
  EXPECT_EQ(manchester[1].Rule, "manchester.oneDown");
  EXPECT_NE(StepText(manchester[0]).find("вверх"), std::string::npos) << StepText(manchester[0]);
}

// A code's rule and an exercise state the rule as the conventions make it, never the default's
// with a contradicting remark after it, and the exercise's key is the signal they make.
TEST(Conventions, RulesAndExercisesStateThem) {
  struct Case {
    LineCode Code;
    const char* Default;
    const char* Turned;
  };
  const Case cases[] = {
      {LineCode::Ami, "первая единица +1", "первая единица −1"},
      {LineCode::Manchester, "бит 1 — переход с −1 на +1", "бит 1 — переход с +1 на −1"},
      {LineCode::Nrzi, "до первого бита уровень +1", "до первого бита уровень −1"},
      {LineCode::Mlt3, "следующий шаг — вверх", "следующий шаг — вниз"},
      {LineCode::Hdb3, "До первого импульса предыдущим считается −1", "считается +1"},
      {LineCode::Hdb3, "ноль — чётное", "число единиц считается нечётным"},
      {LineCode::B8zs, "до первого импульса −1", "до первого импульса +1"},
      {LineCode::DifferentialManchester, "До первого бита уровень +1", "До первого бита уровень −1"},
      {LineCode::Pseudoternary, "первый ноль +1", "первый ноль −1"},
      {LineCode::Cmi, "первая единица +1", "первая единица −1"},
  };
  for (const Case& c : cases) {
    const std::string plain = QuestionRuleOf(c.Code);
    const std::string turned = QuestionRuleOf({c.Code, AllTurned()});
    EXPECT_NE(plain.find(c.Default), std::string::npos) << plain;
    EXPECT_NE(turned.find(c.Turned), std::string::npos) << turned;
    EXPECT_EQ(turned.find("Соглашения"), std::string::npos) << turned;
    EXPECT_EQ(RuleOf({c.Code, AllTurned()}).find(turned), 0U);
  }
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    const Exercise exercise = *MakeExercise("encode", seed, AllTurned());
    const LineCoding coding{*exercise.Given.Code, AllTurned()};
    EXPECT_EQ(*exercise.Answer.Halves, SignalHalves(*exercise.Given.Bits, coding)) << seed;
    EXPECT_NE(exercise.Text.find(QuestionRuleOf(coding)), std::string::npos) << exercise.Text;
  }
  // The defaults set the exercise of every variant as before.
  EXPECT_EQ(MakeExercise("decode", 17, Conventions{})->Text, MakeExercise("decode", 17)->Text);
}

}  // namespace
}  // namespace torival
