#pragma once

// What the program computes and offers, listed once for every edition: the coded forms of
// sequence 1 and the line codes, each with the names the editions show and the rule it applies
// in words for the learner (UTF-8), and the design's look and notices. The window builds its
// pages and lists from here, torival-cli its keys, the page all of it, the tests their loops.
// The length limits and the default pattern are the input rules' own (signal/BitInput.h).

#include <array>
#include <cstddef>
#include <cstdint>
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

/** How a sequence's curves are first drawn. */
struct SequenceDesign {
  std::uint32_t Colour;  ///< 0xRRGGBB, the swatch's and both curves'
  int Width;             ///< pen width, 1 to MaxPenWidth
};

/** Sequence 1 in red at width 4, sequence 2 in dark blue at width 2. */
inline constexpr std::array<SequenceDesign, 2> DesignSequences = {{{0xFF0000, 4}, {0x0000A0, 2}}};

inline constexpr int MinPenWidth = 1;
inline constexpr int MaxPenWidth = 5;

/** A range of a chart's axis in its design view. */
struct AxisRange {
  double Low;
  double High;
};

inline constexpr AxisRange SignalLevelRange = {-1.5, 1.5};
inline constexpr AxisRange SpectrumAmplitudeRange = {-0.05, 1.1};
/** The sweep's frequencies, 0.0001 to just under 8, with room to the round end. */
inline constexpr AxisRange SpectrumFrequencyRange = {0.0, 8.0};

/** How long a recalculation may compute before its progress shows, in milliseconds. */
inline constexpr int ProgressDelayMs = 500;

/** The characters typing puts into a sequence field. */
inline constexpr std::string_view TypedBits = "01";

/** What a copy marker says when its coded form (`length` characters) is longer than the field
 *  of sequence 2 can hold (`limit`, MaxSequenceLength unless a field is set shorter). */
std::string DoesNotFitNotice(std::size_t length, std::size_t limit);

}  // namespace torival
