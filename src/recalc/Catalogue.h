#pragma once

// What the program computes and offers, listed once for every edition: the coded forms of
// sequence 1 and the line codes, each with the names the editions show and the rule it applies
// in words for the learner (UTF-8). The window builds its pages and lists from here, torival-cli
// its keys, the tests their loops.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "coding/BlockCodes.h"
#include "signal/LineCode.h"

namespace torival {

/** One coded form of sequence 1. */
struct CodedFormKind {
  std::string_view Key;      ///< torival-cli's JSON key and CSV row
  std::string_view Stem;     ///< the window's names: Stem + "Page", Stem + "Field", "Copy" + Stem + "Marker"
  std::string_view Caption;  ///< its tab page's caption
  int Tab;                   ///< its tab page's position, from 0
  CodedForm (*Encode)(std::string_view bits, bool commas);
  std::string (*Rule)();     ///< how it is computed, for the page's tooltip
};

inline constexpr std::size_t CodedFormCount = 6;

/** The coded forms in the order a recalculation gives them and torival-cli prints them. */
const std::array<CodedFormKind, CodedFormCount>& CodedFormKinds();

/** One line code. */
struct LineCodeKind {
  LineCode Code;
  std::string_view Key;  ///< torival-cli's short name
  std::string (*Rule)();
};

/** The line codes in code order. */
const std::array<LineCodeKind, 5>& LineCodeKinds();

/** The entry of a code. */
const LineCodeKind& KindOf(LineCode code);

/** The code with a short name, if any. */
std::optional<LineCode> LineCodeOfKey(std::string_view key);

}  // namespace torival
