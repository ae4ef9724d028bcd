#pragma once

// The pens each sequence's curves are drawn with, as the design first sets them and as a session
// keeps them: their colours, widths and styles. Every edition draws with these and a session
// file names their keys.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "texts/Texts.h"

namespace torival {

/** How a sequence's curves are first drawn. */
struct SequenceDesign {
  std::uint32_t Colour;  ///< 0xRRGGBB, the swatch's and both curves'
  int Width;             ///< pen width, 1 to MaxPenWidth
};

/** Sequence 1 in red at width 4, sequence 2 in dark blue at width 2. */
inline constexpr std::array<SequenceDesign, 2> DesignSequences = {{{0xFF0000, 4}, {0x0000A0, 2}}};

inline constexpr int MinPenWidth = 1;
inline constexpr int MaxPenWidth = 5;

/** A pen style the curves can be drawn in: its key, its spoken name, and its dashes and gaps in
 *  pen widths (a solid line has none). The patterns are those the window's pens draw. */
struct PenStyleKind {
  std::string_view Key;
  Text Name;  ///< what a screen reader says of it
  std::span<const float> Dashes;
};

/** Solid, dash, dot, dash-dot and dash-dot-dot, in the order of the window's style lists. */
std::span<const PenStyleKind> PenStyleKinds();

}  // namespace torival
