#include "LineCode.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "texts/Texts.h"

namespace torival {

namespace {

constexpr std::array<Text, AllLineCodes.size()> Texts = {
    TextOf("code.nrz"),  TextOf("code.ami"),  TextOf("code.rz"),   TextOf("code.manchester"),
    TextOf("code.miller"), TextOf("code.nrzi"), TextOf("code.mlt3"), TextOf("code.2b1q"),
    TextOf("code.hdb3"), TextOf("code.b8zs"), TextOf("code.unrz"), TextOf("code.urz"),
    TextOf("code.dmanchester"), TextOf("code.pseudoternary"), TextOf("code.cmi")};

bool IsOne(float bit) {
  return bit != 0.0F;
}

// MLT-3: the level steps through 0, +1, 0, -1 on every one; the state is the step reached.
constexpr std::string_view Mlt3Tokens[] = {"0", "1"};

TokenStep Mlt3Step(int state, std::size_t token) {
  static constexpr float Cycle[] = {0.0F, 1.0F, 0.0F, -1.0F};
  const int next = (state + static_cast<int>(token)) % 4;
  return {{Cycle[next]}, next, token == 1 ? "mlt3.one" : "mlt3.zero", {}};
}

std::vector<StateField> Mlt3Fields(int state) {
  return {{"phase", state}};
}

// The substitution codes' state: bit 0 is set when the last pulse was positive; HDB3 keeps in
// bit 1 whether an odd number of marks went out since its last violation.
constexpr int PositiveLast = 1;
constexpr int OddMarks = 2;

float LastPulse(int state) {
  return (state & PositiveLast) != 0 ? 1.0F : -1.0F;
}

int WithLast(float pulse) {
  return pulse > 0.0F ? PositiveLast : 0;
}

/** A token of `zeros` zeros and a mark: an AMI mark after them. */
TokenStep Mark(std::size_t zeros, float last, std::string_view rule) {
  TokenStep step;
  step.Levels.at(zeros) = -last;
  step.Next = WithLast(-last);
  step.Rule = rule;
  return step;
}

int PulseValue(int state) {
  return (state & PositiveLast) != 0 ? 1 : -1;
}

constexpr std::string_view Hdb3Tokens[] = {"1", "01", "001", "0001", "0000"};

TokenStep Hdb3Step(int state, std::size_t token) {
  const float last = LastPulse(state);
  const bool odd = (state & OddMarks) != 0;
  if (token < 4) {
    TokenStep step = Mark(token, last, "hdb3.mark");
    step.Next |= odd ? 0 : OddMarks;
    return step;
  }
  // 000V after an odd count of marks, B00V after an even one; V repeats the pulse before it.
  if (odd) return {{0.0F, 0.0F, 0.0F, last}, WithLast(last), "hdb3.000V", {0, 0, 0, 'V'}};
  return {{-last, 0.0F, 0.0F, -last}, WithLast(-last), "hdb3.B00V", {'B', 0, 0, 'V'}};
}

std::vector<StateField> Hdb3Fields(int state) {
  return {{"last", PulseValue(state)}, {"oddMarks", (state & OddMarks) != 0 ? 1 : 0}};
}

constexpr std::string_view B8zsTokens[] = {"1",      "01",      "001",      "0001",    "00001",
                                           "000001", "0000001", "00000001", "00000000"};

TokenStep B8zsStep(int state, std::size_t token) {
  const float last = LastPulse(state);
  if (token < 8) return Mark(token, last, "b8zs.mark");
  // 000VB0VB: the pulse before the run, then its opposite, twice over.
  return {{0.0F, 0.0F, 0.0F, last, -last, 0.0F, -last, last},
          WithLast(last),
          "b8zs.000VB0VB",
          {0, 0, 0, 'V', 'B', 0, 'V', 'B'}};
}

std::vector<StateField> B8zsFields(int state) {
  return {{"last", PulseValue(state)}};
}

/** Codes levels[1..n] by a token machine, in place: a token's levels go where its bits were,
 *  which the walk has read by then. */
void MapTokens(std::vector<float>& levels, const TokenMachine& machine) {
  const std::size_t tail = WalkTokens(levels, machine, [&levels, &machine](const TokenRead& read) {
    const std::size_t length = machine.Tokens[read.Token].size();
    for (std::size_t i = 0; i < length; ++i) levels[read.At + i] = read.Step.Levels[i];
  });
  // A tail that completes no token: zeros.
  std::fill(levels.begin() + static_cast<std::ptrdiff_t>(tail), levels.end(), 0.0F);
}

void MapNrzi(std::vector<float>& levels, float start) {
  float level = start;
  for (std::size_t k = 1; k < levels.size(); ++k) {
    if (IsOne(levels[k])) level = -level;
    levels[k] = level;
  }
}

void Map2B1Q(std::vector<float>& levels) {
  if (levels.size() % 2 == 0) levels.push_back(0.0F);
  for (std::size_t k = 1; k + 1 < levels.size(); k += 2) {
    const bool sign = IsOne(levels[k]);
    const bool inner = IsOne(levels[k + 1]);
    const float magnitude = inner ? 1.0F / 3.0F : 1.0F;
    levels[k] = levels[k + 1] = sign ? magnitude : -magnitude;
  }
}

/** Negates levels[1..n], leaving zeros +0, as an opposite first mark does to AMI's signal. */
void Negate(std::vector<float>& levels) {
  for (std::size_t k = 1; k < levels.size(); ++k) levels[k] = 0.0F - levels[k];
}

}  // namespace


std::string_view LineCodeText(LineCode code) {
  return LineCodeName(code);
}

Text LineCodeName(LineCode code) {
  return Texts.at(static_cast<std::size_t>(LineCodeNumber(code)) - 1);
}

std::vector<LineCode> OfferedLineCodes(Sequence sequence) {
  std::vector<LineCode> codes;
  for (const LineCode code : AllLineCodes) {
    if (IsOffered(code, sequence)) codes.push_back(code);
  }
  return codes;
}

int OfferedIndex(LineCode code, Sequence sequence) {
  const std::vector<LineCode> codes = OfferedLineCodes(sequence);
  return static_cast<int>(std::find(codes.begin(), codes.end(), code) - codes.begin());
}

std::vector<std::string_view> LineCodeTexts(Sequence sequence) {
  std::vector<std::string_view> texts;
  for (const LineCode code : OfferedLineCodes(sequence)) texts.push_back(LineCodeText(code));
  return texts;
}

namespace {

using namespace std::string_view_literals;

constexpr std::array AmiNames = {"ЧПИ"sv, "AMI"sv};
constexpr std::array ManchesterNames = {"АБК"sv};
constexpr std::array Mlt3Names = {"MLT-3"sv};
constexpr std::array TwoB1QNames = {"2B1Q"sv};
constexpr std::array Hdb3Names = {"КВП-3"sv, "HDB3"sv};
constexpr std::array B8zsNames = {"B8ZS"sv};
constexpr std::array DifferentialManchesterNames = {"ОБК"sv};
constexpr std::array CmiNames = {"CMI"sv};

/** The codes that have other names, and the names. */
constexpr std::array<std::pair<LineCode, std::span<const std::string_view>>, 8> OtherNames = {{
    {LineCode::Ami, AmiNames},
    {LineCode::Manchester, ManchesterNames},
    {LineCode::Mlt3, Mlt3Names},
    {LineCode::TwoB1Q, TwoB1QNames},
    {LineCode::Hdb3, Hdb3Names},
    {LineCode::B8zs, B8zsNames},
    {LineCode::DifferentialManchester, DifferentialManchesterNames},
    {LineCode::Cmi, CmiNames},
}};

}  // namespace

std::span<const std::string_view> LineCodeOtherNames(LineCode code) {
  for (const auto& [named, names] : OtherNames) {
    if (named == code) return names;
  }
  return {};
}

LineCode LineCodeOfTyped(std::string_view text, Sequence sequence) {
  return LineCodeOfText(text, sequence).value_or(FallbackLineCode(sequence));
}

std::optional<LineCode> LineCodeOfText(std::string_view text, Sequence sequence) {
  for (const LineCode code : OfferedLineCodes(sequence)) {
    const Text name = LineCodeName(code);
    for (const LanguageKind& language : LanguageKinds) {
      if (text == name.In(language.Which)) return code;
    }
    const std::span<const std::string_view> others = LineCodeOtherNames(code);
    if (std::find(others.begin(), others.end(), text) != others.end()) return code;
  }
  return std::nullopt;
}

std::optional<TokenMachine> TokenMachineOf(const LineCoding& coding) {
  const Conventions& rules = coding.Rules;
  switch (coding.Code) {
    case LineCode::Mlt3:
      // The step before −1 for a first step down: the cycle is the same from there.
      return TokenMachine{Mlt3Tokens, 4, rules.Start < 0.0F ? 2 : 0, Mlt3Step, Mlt3Fields};
    case LineCode::Hdb3:
      return TokenMachine{Hdb3Tokens, 4,
                          (rules.FirstMark < 0.0F ? PositiveLast : 0) |
                              (rules.Hdb3OddParity ? OddMarks : 0),
                          Hdb3Step, Hdb3Fields, true};
    case LineCode::B8zs:
      return TokenMachine{B8zsTokens, 2, rules.FirstMark < 0.0F ? PositiveLast : 0, B8zsStep,
                          B8zsFields, true};
    default:
      return std::nullopt;
  }
}

LineCode FallbackLineCode(Sequence sequence) {
  return sequence == Sequence::First ? LineCode::Miller : LineCode::Nrz;
}

void MapLevels(std::vector<float>& levels, const LineCoding& coding, float& markSum) {
  const LineCode code = coding.Code;
  if (const std::optional<TokenMachine> machine = TokenMachineOf(coding)) {
    MapTokens(levels, *machine);
    return;
  }
  if (code == LineCode::Nrzi) return MapNrzi(levels, coding.Rules.Start);
  if (code == LineCode::TwoB1Q) return Map2B1Q(levels);
  float mark = -coding.Rules.FirstMark;  // pseudoternary's last mark before its first
  for (std::size_t k = 1; k < levels.size(); ++k) {
    float& level = levels[k];
    if (IsUnipolar(code)) {
      level = IsOne(level) ? 1.0F : 0.0F;
    } else if (code == LineCode::Pseudoternary) {
      if (IsOne(level)) {
        level = 0.0F;
      } else {
        mark = -mark;
        level = mark;
      }
    } else if (code == LineCode::BipolarPulse) {
      if (level == 0.0F) level = -1.0F;
    } else if (code == LineCode::Ami) {
      if (markSum == 1.0F && level == 1.0F) level = -1.0F;
      markSum = markSum + level;
    } else if (code == LineCode::Nrz) {
      level = level == 1.0F ? -level : 1.0F;
    }
  }
  // AMI's count goes on as it always did; an opposite first mark opposes every mark.
  if (code == LineCode::Ami && coding.Rules.FirstMark < 0.0F) Negate(levels);
}

HalfLevels ManchesterHalves(float level, bool zeroUp) {
  const bool down = (level == 0.0F) != zeroUp;
  return down ? HalfLevels{1.0F, -1.0F} : HalfLevels{-1.0F, 1.0F};
}

std::vector<HalfLevels> MillerHalves(const std::vector<float>& levels) {
  std::vector<HalfLevels> halves(levels.size(), HalfLevels{0.0F, 0.0F});
  float line = 1.0F;
  for (std::size_t k = 1; k < levels.size(); ++k) {
    const bool zero = levels[k] == 0.0F;
    if (zero && k >= 2 && levels[k - 1] == 0.0F) line = -line;
    halves[k].First = line;
    if (!zero) line = -line;
    halves[k].Second = line;
  }
  return halves;
}

std::vector<HalfLevels> HalvesOfBits(const std::vector<float>& levels, const LineCoding& coding) {
  std::vector<HalfLevels> halves;
  const Conventions& rules = coding.Rules;
  switch (coding.Code) {
    case LineCode::Miller:
      return MillerHalves(levels);
    case LineCode::Manchester:
      halves.assign(levels.size(), HalfLevels{0.0F, 0.0F});
      for (std::size_t k = 1; k < levels.size(); ++k) {
        halves[k] = ManchesterHalves(levels[k], rules.ManchesterZeroUp);
      }
      return halves;
    case LineCode::DifferentialManchester: {
      halves.assign(levels.size(), HalfLevels{0.0F, 0.0F});
      float line = rules.Start;
      for (std::size_t k = 1; k < levels.size(); ++k) {
        if (levels[k] == 0.0F) line = -line;
        halves[k] = {line, -line};
        line = -line;
      }
      return halves;
    }
    case LineCode::Cmi: {
      halves.assign(levels.size(), HalfLevels{0.0F, 0.0F});
      float mark = -rules.FirstMark;
      for (std::size_t k = 1; k < levels.size(); ++k) {
        if (levels[k] == 0.0F) {
          halves[k] = {-1.0F, 1.0F};
        } else {
          mark = -mark;
          halves[k] = {mark, mark};
        }
      }
      return halves;
    }
    default:
      return halves;
  }
}

}  // namespace torival
