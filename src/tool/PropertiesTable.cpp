#include "PropertiesTable.h"

#include "TableText.h"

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
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>{std::string()});
  for (std::size_t i = 0; i < codes.size(); ++i) rows[0].push_back(std::to_string(i + 1) + ": " + std::string(LineCodeText(codes[i])));
  const std::span<const SignalPropertyKind> kinds = SignalPropertyKinds();
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    std::vector<std::string>& row = rows.emplace_back(1, PropertyCaption(kinds[k]));
    for (const std::vector<std::string>& column : cells) row.push_back(k < column.size() ? column[k] : std::string());
  }
  return TsvText(rows);
}

}  // namespace torival
