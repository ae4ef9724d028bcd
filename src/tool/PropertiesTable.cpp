#include "PropertiesTable.h"

#include <fmt/format.h>

#include "ShownCurves.h"
#include "signal/AmplitudeSweep.h"

namespace torival {

std::string PropertyCaption(const SignalPropertyKind& kind) {
  if (std::string_view(kind.Unit).empty()) return std::string(kind.Caption);
  return Fill(TextOf("properties.withUnit"), {{"caption", kind.Caption}, {"unit", kind.Unit}});
}

std::string PropertyText(const SignalPropertyKind& kind,
                         const std::optional<SignalProperties>& properties) {
  if (!properties || properties->Bits == 0) return {};
  const std::optional<double> value = kind.Value(*properties);
  if (!value) return Fill(TextOf("properties.beyond"), {{"value", ReadoutNumber(SweepEndFrequency())}});
  if (kind.Whole) return fmt::format("{}", static_cast<long long>(*value));
  return ReadoutNumber(*value);
}

std::string PropertyExplanation(const SignalPropertyKind& kind,
                                const std::array<LineCode, 2>& codes) {
  std::string text(kind.Explanation);
  if (kind.Expected == nullptr) return text;
  std::string values;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const std::optional<double> expected = kind.Expected(codes[i]);
    if (!expected) continue;
    if (!values.empty()) values += "; ";
    values += Fill(TextOf("properties.expected"), {{"sequence", CurveName(i)},
                                                   {"value", ReadoutNumber(*expected)},
                                                   {"code", LineCodeText(codes[i])}});
  }
  return text + "\n" + Fill(TextOf("properties.forRandomBits"), {{"values", values}});
}

std::string PropertiesTsv(const std::array<std::vector<std::string>, 2>& cells,
                          const std::array<LineCode, 2>& codes) {
  // A tab or a line break inside a cell would split it: none is in a caption or a value, and
  // a blank keeps any that came.
  const auto cell = [](std::string text) {
    for (char& c : text) {
      if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return text;
  };
  std::string tsv;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    tsv += '\t';
    tsv += cell(std::to_string(i + 1) + ": " + std::string(LineCodeText(codes[i])));
  }
  tsv += "\n";
  const std::span<const SignalPropertyKind> kinds = SignalPropertyKinds();
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    tsv += cell(PropertyCaption(kinds[k]));
    for (const std::vector<std::string>& column : cells) {
      tsv += '\t';
      tsv += cell(k < column.size() ? column[k] : std::string());
    }
    tsv += "\n";
  }
  return tsv;
}

}  // namespace torival
