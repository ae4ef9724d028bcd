#include "Catalogue.h"

#include "ExerciseFields.h"

#include <algorithm>
#include <vector>

#include "coding/EightBTenB.h"
#include "coding/Scramble.h"
#include "signal/RunError.h"
#include "texts/Texts.h"
#include "signal/CodeTheory.h"

namespace torival {

namespace {

/** "I(k) ⊕ I(k−3)" for the offsets that reach a position at or after 1. */
std::string InputSum(const std::vector<int>& offsets) {
  std::string sum;
  for (int d : offsets) {
    if (!sum.empty()) sum += " ⊕ ";
    sum += d == 0 ? std::string("I(k)") : "I(k−" + std::to_string(d) + ")";
  }
  return sum;
}

/** A scrambler's equations: copied positions, start-up positions, and the recursion. */
std::string ScramblerRule(const ScramblerRow& row, RuleUse use) {
  std::string taps;
  for (int t : row.Taps) {
    if (!taps.empty()) taps += " ⊕ ";
    taps += "O(k−" + std::to_string(t) + ")";
  }
  const std::string copied = std::to_string(row.CopiedPrefix);
  const std::string from = std::to_string(row.RecursionFrom);
  std::string rule = std::string(TextOf("form.scrambler.legend")) + "\n";
  rule += Fill(TextOf("form.scrambler.copied"), {{"last", copied}}) + "\n";
  if (row.RecursionFrom - 1 > row.CopiedPrefix) {
    rule += Fill(TextOf("form.scrambler.startUp"),
                 {{"first", std::to_string(row.CopiedPrefix + 1)},
                  {"last", std::to_string(row.RecursionFrom - 1)},
                  {"sum", InputSum(row.StartUpOffsets)}}) +
            "\n";
  }
  rule += Fill(TextOf("form.scrambler.recursion"), {{"first", from}, {"taps", taps}}) + "\n";
  if (use == RuleUse::Question) {
    return rule + Fill(TextOf("form.scrambler.receptionRule"), {{"first", from}, {"taps", taps}});
  }
  rule += std::string(TextOf("form.scrambler.digits")) + "\n";
  rule += Fill(TextOf("form.scrambler.reception"), {{"first", from}, {"taps", taps}});
  return rule;
}

std::string Code4B5BRule(RuleUse use) {
  std::string rule(TextOf("form.coded4b5b.rule"));
  for (int group = 0; group < 16; ++group) {
    const std::string bits = {
        static_cast<char>('0' + (group >> 3 & 1)), static_cast<char>('0' + (group >> 2 & 1)),
        static_cast<char>('0' + (group >> 1 & 1)), static_cast<char>('0' + (group & 1))};
    rule += group % 4 == 0 ? "\n" : "   ";
    rule += bits + " → " + Code4B5B(bits, false).Plain;
  }
  if (use == RuleUse::Question) return rule;
  rule += '\n';
  rule += Fill(TextOf("form.coded4b5b.otherLengths"), {{"shown", NotMultipleOf4}});
  rule += '\n';
  rule += TextOf("form.coded4b5b.reception");
  return rule;
}

std::string Code8B10BRule(RuleUse use) {
  std::string rule(TextOf("form.coded8b10b.rule"));
  if (use == RuleUse::Question) return rule;
  rule += '\n';
  rule += Fill(TextOf("form.coded8b10b.otherLengths"), {{"shown", NotMultipleOf8}});
  rule += '\n';
  rule += TextOf("form.coded8b10b.reception");
  return rule;
}

std::string HammingRule(RuleUse use) {
  return std::string(use == RuleUse::Question ? TextOf("form.codedHamming.question")
                                              : TextOf("form.codedHamming.rule"));
}

/** A scrambler as a coder: its result, grouped by eight when commas are asked for. */
template <const ScramblerRow& (*Row)()>
CodedForm Scrambled(std::string_view bits, bool commas) {
  std::string plain = Scramble(bits, Row());
  std::string shown = commas ? GroupByEight(plain) : plain;
  return {std::move(shown), std::move(plain)};
}

template <const ScramblerRow& (*Row)()>
Decoding Descrambled(std::string_view received) {
  return Descramble(received, Row());
}

template <const ScramblerRow& (*Row)()>
std::string ScramblerRuleOf(RuleUse use) {
  return ScramblerRule(Row(), use);
}

template <const ScramblerRow& (*Row)()>
void ScramblerSteps(std::string_view bits, StepSink& sink) {
  steps::Scrambled(bits, Row(), sink);
}

}  // namespace

constexpr std::array<int, 1> ScrambledColumns = {0};
constexpr std::array<int, 4> FourBFiveBColumns = {0, 1, 2, 3};
constexpr std::array<int, 4> HammingColumns = {2, 4, 5, 6};
constexpr std::array<int, 8> EightBTenBColumns = {0, 1, 2, 3, 4, 5, 6, 7};

const std::array<CodedFormKind, CodedFormCount>& CodedFormKinds() {
  static const std::array<CodedFormKind, CodedFormCount> kinds = {{
      {"scramble135", "Scramble135", TextOf("form.scramble135"), 0, Scrambled<Scrambler135>,
       Descrambled<Scrambler135>, 1, ScrambledColumns, ScramblerRuleOf<Scrambler135>,
       ScramblerSteps<Scrambler135>},
      {"scramble13579", "Scramble13579", TextOf("form.scramble13579"), 1, Scrambled<Scrambler13579>,
       Descrambled<Scrambler13579>, 1, ScrambledColumns, ScramblerRuleOf<Scrambler13579>,
       ScramblerSteps<Scrambler13579>},
      {"scramble246", "Scramble246", TextOf("form.scramble246"), 3, Scrambled<Scrambler246>,
       Descrambled<Scrambler246>, 1, ScrambledColumns, ScramblerRuleOf<Scrambler246>,
       ScramblerSteps<Scrambler246>},
      {"scramble2468", "Scramble2468", TextOf("form.scramble2468"), 4, Scrambled<Scrambler2468>,
       Descrambled<Scrambler2468>, 1, ScrambledColumns, ScramblerRuleOf<Scrambler2468>,
       ScramblerSteps<Scrambler2468>},
      {"coded4b5b", "Coded4B5B", TextOf("form.coded4b5b"), 5, Code4B5B, Decode4B5B, 5, FourBFiveBColumns,
       Code4B5BRule, steps::FourBFiveB},
      {"codedHamming", "Hamming", TextOf("form.codedHamming"), 2, CodeHamming, DecodeHamming, 7, HammingColumns,
       HammingRule, steps::Hamming},
      {"coded8b10b", "Coded8B10B", TextOf("form.coded8b10b"), 6, Code8B10B, Decode8B10B, 10,
       EightBTenBColumns, Code8B10BRule, steps::EightBTenB},
  }};
  return kinds;
}

std::span<const SignalPropertyKind> SignalPropertyKinds() {
  using P = const SignalProperties&;
  constexpr std::optional<double> (*none)(LineCode) = nullptr;
  static constexpr SignalPropertyKind Kinds[] = {
      {"bits", TextOf("property.bits"), TextOf("unit.none"), TextOf("property.bits.explanation"), true,
       [](P p) -> std::optional<double> { return static_cast<double>(p.Bits); }, none},
      {"levels", TextOf("property.levels"), TextOf("unit.none"), TextOf("property.levels.explanation"),
       true, [](P p) -> std::optional<double> { return static_cast<double>(p.Levels); }, none},
      {"dc", TextOf("property.dc"), TextOf("unit.none"), TextOf("property.dc.explanation"),
       false, [](P p) -> std::optional<double> { return p.Dc; },
       [](LineCode code) -> std::optional<double> { return ExpectedDc(code); }},
      {"rdsMin", TextOf("property.rdsMin"), TextOf("unit.bits"), TextOf("property.rdsMin.explanation"),
       false, [](P p) -> std::optional<double> { return p.RdsMin; }, none},
      {"rdsMax", TextOf("property.rdsMax"), TextOf("unit.bits"), TextOf("property.rdsMax.explanation"),
       false, [](P p) -> std::optional<double> { return p.RdsMax; }, none},
      {"longestFlat", TextOf("property.longestFlat"), TextOf("unit.bits"), TextOf("property.longestFlat.explanation"),
       false, [](P p) -> std::optional<double> { return p.LongestFlat; }, none},
      {"transitionsPerBit", TextOf("property.transitionsPerBit"), TextOf("unit.none"), TextOf("property.transitionsPerBit.explanation"),
       false, [](P p) -> std::optional<double> { return p.TransitionsPerBit; },
       [](LineCode code) -> std::optional<double> { return ExpectedTransitionsPerBit(code); }},
      {"shareBelowHalfRate", TextOf("property.shareBelowHalfRate"), TextOf("unit.none"), TextOf("property.shareBelowHalfRate.explanation"),
       false, [](P p) -> std::optional<double> { return p.ShareBelowHalfRate; }, none},
      {"shareBelowRate", TextOf("property.shareBelowRate"), TextOf("unit.none"), TextOf("property.shareBelowRate.explanation"),
       false, [](P p) -> std::optional<double> { return p.ShareBelowRate; }, none},
      {"band90", TextOf("property.band90"), TextOf("unit.radiansPerBit"), TextOf("property.band90.explanation"),
       false, [](P p) { return p.Band90; }, none},
  };
  return Kinds;
}

std::span<const ConventionKind> ConventionKinds() {
  static constexpr ConventionKind Kinds[] = {
      {"manchester", TextOf("conventions.manchester"), {"down", "up"},
       {TextOf("conventions.manchester.down"), TextOf("conventions.manchester.up")}, ReadsManchesterSense,
       [](const Conventions& c) { return c.ManchesterZeroUp; },
       [](Conventions& c, bool second) { c.ManchesterZeroUp = second; }},
      {"start", TextOf("conventions.start"), {"+1", "-1"},
       {TextOf("conventions.plus"), TextOf("conventions.minus")}, ReadsStart,
       [](const Conventions& c) { return c.Start < 0.0F; },
       [](Conventions& c, bool second) { c.Start = second ? -1.0F : 1.0F; }},
      {"firstMark", TextOf("conventions.firstMark"), {"+1", "-1"},
       {TextOf("conventions.plus"), TextOf("conventions.minus")}, ReadsFirstMark,
       [](const Conventions& c) { return c.FirstMark < 0.0F; },
       [](Conventions& c, bool second) { c.FirstMark = second ? -1.0F : 1.0F; }},
      {"hdb3Parity", TextOf("conventions.hdb3Parity"), {"even", "odd"},
       {TextOf("conventions.hdb3Parity.even"), TextOf("conventions.hdb3Parity.odd")}, ReadsHdb3Parity,
       [](const Conventions& c) { return c.Hdb3OddParity; },
       [](Conventions& c, bool second) { c.Hdb3OddParity = second; }},
  };
  return Kinds;
}

bool AppliesTo(const ConventionKind& kind, LineCode code) {
  return (DefinitionOf(code).Reads & kind.Use) != 0;
}

std::vector<LineCode> CodesReading(const ConventionKind& kind) {
  std::vector<LineCode> codes;
  for (const LineCode code : AllLineCodes()) {
    if (AppliesTo(kind, code)) codes.push_back(code);
  }
  return codes;
}

std::vector<std::pair<std::string_view, std::string_view>> ConventionValues(
    const Conventions& rules) {
  std::vector<std::pair<std::string_view, std::string_view>> values;
  for (const ConventionKind& kind : ConventionKinds()) {
    values.emplace_back(kind.Key, kind.Values[kind.Second(rules) ? 1 : 0]);
  }
  return values;
}

std::string ConventionsList(const Conventions& rules) {
  std::string list;
  for (const auto& [key, value] : ConventionValues(rules)) {
    if (!list.empty()) list += ',';
    list += std::string(key) + "=" + std::string(value);
  }
  return list;
}

Conventions ConventionsOfPairs(
    const std::vector<std::pair<std::string_view, std::string_view>>& pairs) {
  Conventions rules;
  std::vector<std::string_view> named;
  for (const auto& [name, value] : pairs) {
    const std::string pair = std::string(name) + "=" + std::string(value);
    const auto fail = [&pair](std::string_view text) {
      throw RunError(Fill(text, {{"pair", pair}}));
    };
    const ConventionKind* kind = nullptr;
    for (const ConventionKind& k : ConventionKinds()) {
      if (k.Key == name) kind = &k;
    }
    if (kind == nullptr) fail(TextOf("conventions.error.name"));
    if (std::find(named.begin(), named.end(), name) != named.end()) {
      fail(TextOf("conventions.error.twice"));
    }
    named.push_back(name);
    if (value != kind->Values[0] && value != kind->Values[1]) {
      fail(TextOf("conventions.error.value"));
    }
    kind->Set(rules, value == kind->Values[1]);
  }
  return rules;
}

Conventions ConventionsOfList(std::string_view list) {
  std::vector<std::pair<std::string_view, std::string_view>> pairs;
  // Every piece between commas is a pair: an empty one (a comma too many) says so.
  for (bool more = !list.empty(); more;) {
    const std::size_t comma = list.find(',');
    const std::string_view pair = list.substr(0, comma);
    more = comma != std::string_view::npos;
    list = more ? list.substr(comma + 1) : std::string_view{};
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) {
      throw RunError(Fill(TextOf("conventions.error.pair"), {{"pair", pair}}));
    }
    pairs.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
  }
  return ConventionsOfPairs(pairs);
}

std::string QuestionRuleOf(const LineCoding& coding) {
  // The rule as the conventions make it, never the defaults' with a contradicting remark.
  const Conventions& rules = coding.Rules;
  return Fill(DefinitionOf(coding.Code).Rule,
              {{"first", HalfLevelText(rules.FirstMark)},
               {"before", HalfLevelText(0.0F - rules.FirstMark)},
               {"start", HalfLevelText(rules.Start)},
               {"step", rules.Start > 0.0F ? TextOf("rule.up") : TextOf("rule.down")},
               {"one", rules.ManchesterZeroUp ? TextOf("rule.fall") : TextOf("rule.rise")},
               {"zero", rules.ManchesterZeroUp ? TextOf("rule.rise") : TextOf("rule.fall")},
               {"parity", rules.Hdb3OddParity ? TextOf("code.hdb3.parity.odd")
                                              : TextOf("code.hdb3.parity.even")}});
}

std::string RuleOf(const LineCoding& coding) {
  std::string rule = QuestionRuleOf(coding);
  // What the tool and the spectrum add to the rule, which a question on paper leaves out.
  if (const std::optional<std::string_view> note =
          FindText("code." + std::string(DefinitionOf(coding.Code).Key) + ".note")) {
    rule += ' ';
    rule += *note;
  }
  return rule;
}

std::string LineCodeKeys(Sequence sequence) {
  std::string keys;
  for (const LineCode code : OfferedLineCodes(sequence)) {
    if (!keys.empty()) keys += ", ";
    keys += DefinitionOf(code).Key;
  }
  return keys;
}





std::optional<std::size_t> CodedFormIndex(std::string_view key) {
  const auto& kinds = CodedFormKinds();
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i].Key == key) return i;
  }
  return std::nullopt;
}




}  // namespace torival
