#include "LineCode.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "LineCodeDefinition.h"
#include "texts/Texts.h"

namespace torival {

/** The definitions the build found in codes/, in no particular order. */
std::span<const LineCodeDefinition* const> RegisteredLineCodes();

std::span<const LineCodeDefinition> LineCodeDefinitions() {
  static const std::vector<LineCodeDefinition> definitions = [] {
    std::vector<LineCodeDefinition> sorted;
    for (const LineCodeDefinition* found : RegisteredLineCodes()) sorted.push_back(*found);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
      return LineCodeNumber(a.Code) < LineCodeNumber(b.Code);
    });
    // The numbers are torival-cli's and the sessions': every one from 1 on, each once.
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      if (LineCodeNumber(sorted[i].Code) != static_cast<int>(i) + 1) {
        throw std::logic_error("the line codes' numbers do not run from 1 without a gap");
      }
    }
    return sorted;
  }();
  return definitions;
}

const std::vector<LineCode>& AllLineCodes() {
  static const std::vector<LineCode> codes = [] {
    std::vector<LineCode> all;
    for (const LineCodeDefinition& definition : LineCodeDefinitions()) all.push_back(definition.Code);
    return all;
  }();
  return codes;
}

const LineCodeDefinition& DefinitionOf(LineCode code) {
  return LineCodeDefinitions()[static_cast<std::size_t>(LineCodeNumber(code) - 1)];
}

std::optional<LineCode> LineCodeOfKey(std::string_view key) {
  for (const LineCodeDefinition& definition : LineCodeDefinitions()) {
    if (definition.Key == key) return definition.Code;
  }
  return std::nullopt;
}

LineCode LineCodeAt(int number) {
  const std::span<const LineCodeDefinition> definitions = LineCodeDefinitions();
  if (number < 1 || static_cast<std::size_t>(number) > definitions.size()) {
    throw std::out_of_range("no line code has the number " + std::to_string(number));
  }
  return definitions[static_cast<std::size_t>(number) - 1].Code;
}

PulseShape ShapeOf(LineCode code) {
  return DefinitionOf(code).Shape;
}

bool HasFullWidthPulses(LineCode code) {
  return ShapeOf(code) == PulseShape::FullWidth;
}

bool HasHalvesOfBits(LineCode code) {
  return ShapeOf(code) == PulseShape::Halves;
}

std::size_t SignalIntervals(LineCode code, std::size_t bits) {
  const LineCodeDefinition& definition = DefinitionOf(code);
  return definition.Intervals != nullptr ? definition.Intervals(bits) : bits;
}

bool IsOffered(LineCode code, Sequence sequence) {
  return !DefinitionOf(code).FirstSequenceOnly || sequence == Sequence::First;
}

std::string_view LineCodeText(LineCode code) {
  return LineCodeName(code);
}

Text LineCodeName(LineCode code) {
  return DefinitionOf(code).Name;
}

std::vector<LineCode> OfferedLineCodes(Sequence sequence) {
  std::vector<LineCode> codes;
  for (const LineCode code : AllLineCodes()) {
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

std::span<const std::string_view> LineCodeOtherNames(LineCode code) {
  return DefinitionOf(code).OtherNames;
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

LineCode FallbackLineCode(Sequence sequence) {
  return sequence == Sequence::First ? LineCode::Miller : LineCode::Nrz;
}

TokenMachine MachineOf(const LineCoding& coding, int carried) {
  return DefinitionOf(coding.Code).Machine(coding.Rules, carried);
}

TokenFinder::TokenFinder(const TokenMachine& machine) : Machine(machine) {
  for (const std::string_view token : machine.Tokens) Longest = std::max(Longest, token.size());
  Indexed = Longest <= 8 && machine.Tokens.size() < TokenOf.size();
  if (!Indexed) return;
  for (std::size_t pattern = 0; pattern < (std::size_t{1} << Longest); ++pattern) {
    // The first token whose bits begin the pattern's, as the search would find it.
    std::size_t token = 0;
    const auto begins = [&](std::string_view bits) {
      for (std::size_t i = 0; i < bits.size(); ++i) {
        if (((pattern >> (Longest - 1 - i)) & 1U) != static_cast<std::size_t>(bits[i] == '1')) return false;
      }
      return true;
    };
    while (token < machine.Tokens.size() && !begins(machine.Tokens[token])) ++token;
    TokenOf[pattern] = static_cast<std::uint8_t>(token);
  }
}

std::size_t TokenFinder::Search(const std::vector<float>& bits, std::size_t k) const {
  const auto matches = [&](std::string_view token) {
    if (k + token.size() > bits.size()) return false;
    for (std::size_t i = 0; i < token.size(); ++i) {
      if ((bits[k + i] != 0.0F) != (token[i] == '1')) return false;
    }
    return true;
  };
  std::size_t token = 0;
  while (token < Machine.Tokens.size() && !matches(Machine.Tokens[token])) ++token;
  return token;
}

TokenStep TailStep(const TokenMachine& machine, const std::vector<float>& bits, std::size_t at,
                   int state) {
  const std::size_t count = bits.size() - at;
  if (machine.Tail != nullptr) return machine.Tail(state, &bits[at], count);
  // Zeros too few for a substitution send nothing.
  TokenStep step;
  step.Next = state;
  step.Rule = "tokens.tail";
  return step;
}

void MapLevels(std::vector<float>& levels, const LineCoding& coding, int& carried) {
  const TokenMachine machine = MachineOf(coding, carried);
  const bool halves = HasHalvesOfBits(coding.Code);
  if (halves && machine.Carry == nullptr) return;
  // A token's levels go where its bits were, which the walk has read by then; the codes of two
  // halves keep their bits, which HalvesOfBits expands.
  const WalkEnd end = WalkTokens(levels, machine, [&levels, &machine, halves](const TokenRead& read) {
    if (halves) return;
    const std::size_t length = machine.Tokens[read.Token].size();
    for (std::size_t i = 0; i < length; ++i) levels[read.At + i] = read.Step.Levels[i];
  });
  int state = end.State;
  if (end.Tail < levels.size()) {
    const TokenStep tail = TailStep(machine, levels, end.Tail, end.State);
    const std::size_t intervals = std::max(tail.Intervals, levels.size() - end.Tail);
    levels.resize(end.Tail + intervals);
    for (std::size_t i = 0; i < intervals; ++i) levels[end.Tail + i] = tail.Levels.at(i);
    state = tail.Next;
  }
  if (machine.Carry != nullptr) carried = machine.Carry(state);
}

std::vector<HalfLevels> HalvesOfBits(const std::vector<float>& levels, const LineCoding& coding) {
  std::vector<HalfLevels> halves;
  if (!HasHalvesOfBits(coding.Code)) return halves;
  halves.assign(levels.size(), HalfLevels{0.0F, 0.0F});
  const TokenMachine machine = MachineOf(coding);
  WalkTokens(levels, machine, [&halves, &machine](const TokenRead& read) {
    const std::size_t length = machine.Tokens[read.Token].size();
    for (std::size_t i = 0; i < length; ++i) {
      halves[read.At + i] = {read.Step.Levels[i], read.Step.Seconds[i]};
    }
  });
  return halves;
}

std::vector<LineSymbol> SymbolsOf(const std::vector<float>& levels, const LineCoding& coding) {
  std::vector<LineSymbol> symbols;
  const std::size_t n = levels.size() > 0 ? levels.size() - 1 : 0;
  const PulseShape shape = ShapeOf(coding.Code);
  if (shape == PulseShape::FullWidth) {
    const std::size_t span = DefinitionOf(coding.Code).SymbolIntervals;
    for (std::size_t k = 1; k <= n; k += span) {
      symbols.push_back({static_cast<double>(k - 1), static_cast<double>(std::min(k - 1 + span, n)),
                         levels[k]});
    }
    return symbols;
  }
  const std::vector<HalfLevels> halves = HalvesOfBits(levels, coding);
  for (std::size_t k = 1; k <= n; ++k) {
    const auto start = static_cast<double>(k - 1);
    const HalfLevels half = shape == PulseShape::Halves ? halves[k] : HalfLevels{levels[k], 0.0F};
    symbols.push_back({start, start + 0.5, half.First});
    symbols.push_back({start + 0.5, start + 1.0, half.Second});
  }
  return symbols;
}

}  // namespace torival
