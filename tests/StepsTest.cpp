#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recalc/Catalogue.h"
#include "recalc/Exercises.h"
#include "recalc/Steps.h"
#include "texts/Texts.h"
#include "signal/PortableRandom.h"
#include "signal/RunError.h"
#include "tool/Design.h"
#include "tool/StepView.h"

namespace torival {
namespace {

std::string RandomBits(std::uint64_t& state, std::size_t length) {
  std::string bits;
  for (std::size_t i = 0; i < length; ++i) {
    // Runs of zeros often enough that HDB3 and B8ZS substitute.
    bits += NextRandom(state) % 3 == 0 ? '1' : '0';
  }
  return bits;
}

TEST(Steps, EveryCodersStepsJoinedAreItsResult) {
  std::uint64_t state = 11;
  std::vector<std::string> inputs = {"", "0", "1", "00000000000000000", "1111111111"};
  for (std::size_t length = 1; length <= 300; length += length < 24 ? 1 : 37) {
    inputs.push_back(RandomBits(state, length));
  }
  for (const std::string& bits : inputs) {
    for (const LineCodeDefinition& kind : LineCodeDefinitions()) {
      std::vector<float> joined;
      for (const CodingStep& step : LineSteps(bits, kind.Code)) {
        joined.insert(joined.end(), step.Levels.begin(), step.Levels.end());
      }
      EXPECT_EQ(joined, SignalHalves(bits, kind.Code)) << kind.Key << " " << bits;
    }
    for (const CodedFormKind& form : CodedFormKinds()) {
      std::string joined;
      for (const CodingStep& step : FormSteps(bits, form)) joined += step.Digits;
      EXPECT_EQ(joined, form.Encode(bits, false).Plain) << form.Key << " " << bits;
    }
  }
  EXPECT_THROW(LineSteps("0120", LineCode::Nrz), RunError);
  // AMI carries its count of ones on into sequence 2: after an odd count, the first mark is −1.
  EXPECT_EQ(LineSteps("011", LineCode::Ami, 1)[1].Levels, (std::vector<float>{-1.0F, -1.0F}));
}

// Every rule a code's machine names and every field of its states has its words, so that no
// step of a code shows a bare key.
TEST(Steps, EveryRuleAndStateOfEveryCodeHasItsText) {
  std::uint64_t state = 5;
  Conventions turned;
  turned.ManchesterZeroUp = true;
  turned.Start = -1.0F;
  turned.FirstMark = -1.0F;
  turned.Hdb3OddParity = true;
  for (const LineCodeDefinition& kind : LineCodeDefinitions()) {
    for (const std::string& bits : {std::string("0"), std::string("1"), RandomBits(state, 200)}) {
      std::vector<CodingStep> steps = LineSteps(bits, kind.Code);
      for (CodingStep& step : LineSteps(bits, {kind.Code, turned})) steps.push_back(std::move(step));
      for (const CodingStep& step : steps) {
        EXPECT_TRUE(FindText("step." + std::string(step.Rule)).has_value()) << kind.Key << " " << step.Rule;
        for (const StateField& field : step.Before) {
          const std::string key = "step.state." + std::string(field.Key);
          EXPECT_TRUE(FindText(key) || FindText(key + "." + std::to_string(field.Value))) << kind.Key << " " << key;
        }
      }
    }
  }
}

/** The pulses of a line code's substitutions, as "B3 V6". */
std::string PulsesOf(std::string_view bits, LineCode code) {
  std::string text;
  for (const Substitution& substitution : SubstitutionsOf(LineSteps(bits, code))) {
    for (const StepPulse& pulse : substitution.Pulses) {
      if (!text.empty()) text += ' ';
      text += pulse.Mark + std::to_string(pulse.At);
    }
  }
  return text;
}

TEST(Steps, SubstitutionsAreMarkedWhereTheRuleSaysAndAfterWhichState) {
  struct Case {
    const char* Name;
    const char* Bits;
    LineCode Code;
    const char* Rules;  // each step's rule, by the last part of its key
    const char* Pulses;
    std::vector<float> SubstitutedLevels;  // of the substitution's bits, one per bit
  };
  const Case cases[] = {
      // Before the first bit HDB3 counts no marks and takes −1 as the last pulse.
      {"HDB3 at the start: an even count", "0000", LineCode::Hdb3, "B00V", "B1 V4", {1, 0, 0, 1}},
      {"HDB3 after an odd count", "10000", LineCode::Hdb3, "mark 000V", "V5", {0, 0, 0, 1}},
      {"HDB3 after an even count", "110000", LineCode::Hdb3, "mark mark B00V", "B3 V6",
       {1, 0, 0, 1}},
      {"HDB3 counts from the last violation", "1000010000", LineCode::Hdb3,
       "mark 000V mark 000V", "V5 V10", {0, 0, 0, -1}},
      {"B8ZS after a positive pulse", "100000000", LineCode::B8zs, "mark 000VB0VB",
       "V5 B6 V8 B9", {0, 0, 0, 1, -1, 0, -1, 1}},
      {"B8ZS after a negative pulse", "1100000000", LineCode::B8zs, "mark mark 000VB0VB",
       "V6 B7 V9 B10", {0, 0, 0, -1, 1, 0, 1, -1}},
      {"a tail too short to substitute", "1000", LineCode::Hdb3, "mark tail", "", {}},
  };
  for (const Case& c : cases) {
    const std::vector<CodingStep> steps = LineSteps(c.Bits, c.Code);
    std::string rules;
    for (const CodingStep& step : steps) {
      if (!rules.empty()) rules += ' ';
      rules += std::string(step.Rule.substr(step.Rule.find('.') + 1));
    }
    EXPECT_EQ(rules, c.Rules) << c.Name;
    EXPECT_EQ(PulsesOf(c.Bits, c.Code), c.Pulses) << c.Name;
    if (!c.SubstitutedLevels.empty()) {
      std::vector<float> levels;
      for (std::size_t i = 0; i < steps.back().Levels.size(); i += 2) {
        levels.push_back(steps.back().Levels[i]);
      }
      EXPECT_EQ(levels, c.SubstitutedLevels) << c.Name;
    }
  }
  EXPECT_EQ(SubstitutionsJson(SubstitutionsOf(LineSteps("110000", LineCode::Hdb3))),
            R"([{"bit":3,"pulses":[{"at":3,"mark":"B"},{"at":6,"mark":"V"}]}])");
}

TEST(Steps, StatesAndTermsAreTheCodersOwn) {
  // MLT-3 through its cycle: each one the next step of 0, +1, 0, −1.
  const std::vector<CodingStep> mlt3 = LineSteps("11011", LineCode::Mlt3);
  std::vector<int> phases;
  for (const CodingStep& step : mlt3) phases.push_back(step.After.front().Value);
  EXPECT_EQ(phases, (std::vector<int>{1, 2, 2, 3, 0}));
  EXPECT_EQ(StateText(mlt3[2].Before), "шаг цикла 2");
  // HDB3's parity and last pulse, before and after a violation.
  const std::vector<CodingStep> hdb3 = LineSteps("10000", LineCode::Hdb3);
  EXPECT_EQ(StateText(hdb3[1].Before),
            "последний импульс +1, с последнего нарушения нечётное число меток");
  EXPECT_EQ(StateText(hdb3[1].After),
            "последний импульс +1, с последнего нарушения чётное число меток");

  // A scrambler's rules by position: copied, start-up (the input's digits at the offsets), then
  // the recursion over the result's earlier digits at the taps.
  const CodedFormKind& form = CodedFormKinds()[*CodedFormIndex("scramble135")];
  const std::vector<CodingStep> scrambled = FormSteps("1011001", form);
  const auto terms = [](const CodingStep& step) {
    std::string text;
    for (const StepTerm& term : step.Terms) {
      text += std::string(term.Name) + std::to_string(term.Position) + " ";
    }
    return text;
  };
  EXPECT_EQ(scrambled[2].Rule, "scramble.copied");
  EXPECT_EQ(terms(scrambled[3]), "I4 I1 ");
  EXPECT_EQ(scrambled[4].Rule, "scramble.startUp");
  EXPECT_EQ(terms(scrambled[5]), "I6 O3 O1 ");
  EXPECT_EQ(scrambled[5].Rule, "scramble.recursion");
  EXPECT_EQ(StepText(scrambled[5]), "Позиция 6: O(6) = I(6)=0 ⊕ O(3)=1 ⊕ O(1)=1 = 0.");

  const CodedFormKind& hamming = CodedFormKinds()[*CodedFormIndex("codedHamming")];
  const std::vector<CodingStep> words = FormSteps("101101", hamming);
  ASSERT_EQ(words.size(), 2U);
  EXPECT_EQ(words[0].Digits, "0110011");
  EXPECT_EQ(words[1].Rule, "hamming.remainder");
  EXPECT_EQ(StepsJson(LineSteps("1", LineCode::Nrzi)),
            R"([{"after":{"level":-1},"before":{"level":1},"out":[-1.0,-1.0],"position":1,"read":"1","rule":"nrzi.one"}])");
}

TEST(StepWalk, MovesLightTheDigitsReadAndSent) {
  StepSource source{{{{"10110011", LineCode::Nrz, 0}, {"110000", LineCode::Hdb3, 0}}}};
  StepWalk walk;
  walk.Start("codedHamming", source);
  ASSERT_EQ(walk.Count(), 2U);
  struct Case {
    const char* Name;
    StepMove Move;
    std::optional<std::size_t> At;
    const char* Caption;
  };
  const Case cases[] = {
      {"on", StepMove::Next, 1, "Шаг 2 из 2"},
      {"on at the end stays", StepMove::Next, 1, "Шаг 2 из 2"},
      {"the whole", StepMove::Whole, std::nullopt, "Весь результат: шагов — 2."},
      {"back from the whole is the last", StepMove::Back, 1, "Шаг 2 из 2"},
      {"back", StepMove::Back, 0, "Шаг 1 из 2"},
      {"back at the start stays", StepMove::Back, 0, "Шаг 1 из 2"},
      {"on from the whole starts again", StepMove::Whole, std::nullopt, "Весь результат: шагов — 2."},
      {"", StepMove::Next, 0, "Шаг 1 из 2"},
  };
  for (const Case& c : cases) {
    walk.Move(c.Move);
    EXPECT_EQ(walk.At(), c.At) << c.Name;
    EXPECT_EQ(walk.CaptionText(), c.Caption) << c.Name;
  }
  walk.Move(StepMove::Next);
  // The second word: its 7 digits lit after the first's, the bits 5–8 lit on the chart.
  const LitDigits digits = walk.Digits(3);
  EXPECT_EQ(digits.Before, "…011");
  EXPECT_EQ(digits.Lit, "1000011");
  EXPECT_EQ(digits.After, "");
  // In the form as its page shows it: the second word after the first's 7 digits and 4 marks.
  const CodedFormKind& hamming = CodedFormKinds()[*CodedFormIndex("codedHamming")];
  const std::string page = hamming.Encode(source.Sequences[0].Bits, true).Shown;
  ASSERT_TRUE(walk.LitInShown(page));
  EXPECT_EQ(page.substr(walk.LitInShown(page)->First, walk.LitInShown(page)->Length),
            "(1)(0)0(0)011");
  EXPECT_EQ(walk.FormKey(), "codedHamming");
  ASSERT_TRUE(walk.Lit());
  EXPECT_EQ(walk.Lit()->Sequence, 0U);
  EXPECT_EQ(walk.Lit()->From, 4.0);
  EXPECT_EQ(walk.Lit()->To, 8.0);

  EXPECT_TRUE(walk.Register().empty());
  // A scrambler's register: the result's last digits, delay 1 first, its taps marked.
  walk.Start("scramble135", source);
  for (int i = 0; i < 5; ++i) walk.Move(StepMove::Next);
  const std::vector<RegisterCell> cells = walk.Register();
  ASSERT_EQ(cells.size(), 5U);
  std::string shown;
  for (const RegisterCell& cell : cells) {
    shown += std::to_string(cell.Position) + cell.Digit + (cell.Tapped ? "*" : "") + " ";
  }
  // Position 6 of 10110011 sums O(3) and O(1); its result so far is 10100.
  EXPECT_EQ(shown, "50 40 31* 20 11* ") << shown;
  walk.Move(StepMove::First);
  EXPECT_EQ(walk.Register().back().Position, 0);
  walk.Start("line2", source);
  EXPECT_FALSE(walk.LitInShown("110000"));
  walk.Move(StepMove::Next);
  walk.Move(StepMove::Next);
  EXPECT_EQ(walk.Lit()->Sequence, 1U);
  EXPECT_EQ(walk.Digits(1).Before, "…1");
  EXPECT_EQ(walk.Digits(1).Lit, "0000");
  EXPECT_EQ(walk.StateText(),
            "До: последний импульс −1, с последнего нарушения чётное число меток. После: "
            "последний импульс +1, с последнего нарушения чётное число меток.");
  EXPECT_FALSE(walk.HasNext());
  // A form with no digits has no steps, and says so.
  walk.Start("coded4b5b", StepSource{{{{"101", LineCode::Nrz, 0}, {"", LineCode::Nrz, 0}}}});
  EXPECT_EQ(walk.Count(), 0U);
  EXPECT_EQ(walk.CaptionText(), "Шагов нет: результат пуст.");
  EXPECT_EQ(StepMoveOfKey("End"), StepMove::Whole);
}

// A long walk holds a page of steps at a time: across the pages' edges, forwards, backwards and
// from the whole to the last step, it tells what the whole list of steps tells.
TEST(StepWalk, ALongWalkTellsWhatItsWholeListTells) {
  std::uint64_t state = 5;
  const std::string bits = RandomBits(state, 2 * StepPageSize + 37);
  const StepSource source{{{{bits, LineCode::Nrz, 0}, {bits, LineCode::Hdb3, 1}}}};
  const auto& scrambler = CodedFormKinds()[0];
  struct Walked {
    std::string Key;
    std::vector<CodingStep> All;
  };
  const Walked walks[] = {{std::string(scrambler.Key), FormSteps(bits, scrambler)},
                          {"line2", LineSteps(bits, LineCode::Hdb3, 1.0F)}};
  for (const Walked& walked : walks) {
    SCOPED_TRACE(walked.Key);
    const bool line = walked.Key == "line2";
    StepWalk walk;
    walk.Start(walked.Key, source);
    ASSERT_EQ(walk.Count(), walked.All.size());
    const auto same = [&](std::size_t at) {
      ASSERT_EQ(walk.At(), at);
      EXPECT_EQ(walk.RuleText(), StepText(walked.All[at])) << at;
      EXPECT_EQ(walk.Lit()->From, walked.All[at].Position - 1.0) << at;
      EXPECT_EQ(walk.Digits(0).Lit, line ? walked.All[at].Read : walked.All[at].Digits) << at;
    };
    for (std::size_t at = 0; at < walked.All.size(); walk.Move(StepMove::Next), ++at) same(at);
    walk.Move(StepMove::Whole);
    walk.Move(StepMove::Back);
    same(walked.All.size() - 1);
    for (std::size_t at = walked.All.size() - 1; at > walked.All.size() - StepPageSize - 3; --at) {
      same(at);
      walk.Move(StepMove::Back);
    }
  }
}

TEST(StepWalk, SubstitutionsAreMarkedOverTheirPulses) {
  const std::vector<SubstitutionMark> marks = SubstitutionMarks("110000", LineCode::Hdb3);
  ASSERT_EQ(marks.size(), 2U);
  EXPECT_EQ(marks[0].T, 2.5);
  EXPECT_EQ(marks[0].Level, 1.0F);
  EXPECT_EQ(marks[0].Mark, 'B');
  EXPECT_EQ(marks[1].T, 5.5);
  EXPECT_EQ(marks[1].Mark, 'V');
  EXPECT_TRUE(SubstitutionMarks("110000", LineCode::Mlt3).empty());
  // A view shows the marks within it, and none where they would crowd it.
  EXPECT_EQ(MarksInView(marks, 3.0, 6.0).size(), 1U);
  EXPECT_EQ(MarksInView(marks, 0.0, 6.0).size(), 2U);
  std::string zeros;
  for (std::size_t i = 0; i < MostMarksShown; ++i) zeros += "0000";
  const std::vector<SubstitutionMark> crowded = SubstitutionMarks(zeros, LineCode::Hdb3);
  ASSERT_EQ(crowded.size(), 2 * MostMarksShown);
  EXPECT_TRUE(MarksInView(crowded, 0.0, 1e9).empty());
  EXPECT_EQ(MarksInView(crowded, 0.0, 2.0 * static_cast<double>(MostMarksShown)).size(),
            MostMarksShown);
  EXPECT_TRUE(SubstitutionMarks("1100002", LineCode::Hdb3).empty());
}

}  // namespace
}  // namespace torival
