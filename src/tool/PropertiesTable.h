#pragma once

// The properties' table as both editions show it: a cell's text and a row's tooltip.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "recalc/Catalogue.h"

namespace torival {

/** A row's caption: the criterion's name, and its unit where it has one. */
std::string PropertyCaption(const SignalPropertyKind& kind);

/** A cell: a count whole, any other value with 4 significant digits, no 90 % band "> 8"; empty
 *  for a sequence that has no properties or no bits. */
std::string PropertyText(const SignalPropertyKind& kind,
                         const std::optional<SignalProperties>& properties);

/** A row's tooltip: what the criterion means and, where the theory gives one, the value random
 *  bits give under each sequence's code. */
std::string PropertyExplanation(const SignalPropertyKind& kind,
                                const std::array<LineCode, 2>& codes);

/** The table as a spreadsheet takes it from the clipboard: a header of each sequence's code, a
 *  row per criterion (its caption, then each sequence's cell as shown), cells by tabs, rows by
 *  line breaks. */
std::string PropertiesTsv(const std::array<std::vector<std::string>, 2>& cells,
                          const std::array<LineCode, 2>& codes);

}  // namespace torival
