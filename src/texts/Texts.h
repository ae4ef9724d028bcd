#pragma once

// Every text a learner can see or read, in every edition, from one table (TextTable.h): the
// controls' captions, buttons, tooltips, titles, notices, units, spoken names and the rules of
// the codes. The window and torival-cli read it by key, the page gets it whole with the
// catalogue; a key that is not in the table does not compile.

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "TextTable.h"

namespace torival {

/** The text under a key, found at compile time. */
consteval std::string_view TextOf(std::string_view key) {
  for (const TextEntry& entry : TextTable) {
    if (entry.Key == key) return entry.Russian;
  }
  throw "no text under this key";
}

/** The whole table, in its order. */
std::span<const TextEntry> AllTexts();

/** The text under a key known only at run time. */
std::optional<std::string_view> FindText(std::string_view key);

/** A value to put in for a {name} of a text. */
using TextValue = std::pair<std::string_view, std::string_view>;

/** The text with each {name} of `values` put in; any other braces stay as they are. */
std::string Fill(std::string_view text, std::initializer_list<TextValue> values);

}  // namespace torival
