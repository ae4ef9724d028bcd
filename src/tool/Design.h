#pragma once

// How every edition draws what the core computes: the charts' grid, the theory's band and the
// received signal's shade, the axes' design ranges, the wheel's zoom, when progress shows, how a
// coded form is offered on hover, what typing lets into a field, and the receiving strip's first
// rate of errors. The window and the page read these; the core computes nothing with them.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "recalc/SessionFile.h"

namespace torival {

/** The charts' grid lines, 0xRRGGBB, in every edition. */
inline constexpr std::uint32_t GridColour = 0xCACACA;
/** How opaque the theory's band is, of 255: light enough to leave the spectra in front. */
inline constexpr int TheoryBandAlpha = 45;
/** How opaque a received signal is drawn on the signal chart, of 255: light enough to leave the
 *  sent one in front. */
inline constexpr int ReceivedAlpha = 110;

/** A range of a chart's axis in its design view. */
struct AxisRange {
  double Low;
  double High;
};

inline constexpr AxisRange SignalLevelRange = {-1.5, 1.5};
inline constexpr AxisRange SpectrumAmplitudeRange = {-0.05, 1.1};
/** The sweep's frequencies, 0.0001 to just under 8, with room to the round end. */
inline constexpr AxisRange SpectrumFrequencyRange = {0.0, 8.0};
/** What one notch of the wheel turned away from the learner leaves of a chart's horizontal
 *  range, about the cursor; a notch toward the learner widens it by its inverse. */
inline constexpr double WheelZoomFactor = 0.85;

/** Pixels a point of a chart saved as PNG or copied (its figure is FigureWidth × FigureHeight
 *  points): sharp in a report, and the larger PNG twice that, for a projector. */
inline constexpr double SavedChartScale = 2.0;

/** The presentation sizes Ctrl+plus and Ctrl+minus step through in the window, the design's
 *  first; a session may keep any size between the first and the last. */
inline constexpr double PresentationScales[] = {SmallestScale, 1.25, 1.5, 1.75, 2.0, LargestScale};

/** How long a recalculation may compute before its progress shows, in milliseconds. */
inline constexpr int ProgressDelayMs = 500;

/** A coded form's tooltip shows it whole, in lines of this many characters, up to a limit after
 *  which it is cut and ends in "…" (a form of millions of characters would fill the screen). */
inline constexpr int HoverLineLength = 80;
inline constexpr int HoverCharacterLimit = 2000;

/** The characters typing puts into a sequence field. */
inline constexpr std::string_view TypedBits = "01";

/** The share of digits «Случайные ошибки» changes when the learner has set none. */
inline constexpr double DefaultErrorRate = 0.05;

/** How long a field's hint («Только 0 и 1») stays beside its counter, in milliseconds. */
inline constexpr int HintMs = 2000;

/** The speeds «По шагам» plays at, in steps a second, and the one it starts with. */
inline constexpr double PlaySpeeds[] = {0.5, 1.0, 2.0, 4.0, 8.0};
inline constexpr std::size_t DefaultPlaySpeed = 2;
/** The steps «По шагам» holds as records at a time: one costs some 200 bytes, and a walk over
 *  2^20 bits holds a page of them, made again from the coder when the walk leaves it. */
inline constexpr std::size_t StepPageSize = 4096;
/** The digits «По шагам» shows on each side of the lit ones. */
inline constexpr std::size_t StepDigitsAround = 24;
/** How opaque the span a step lights on the signal chart is, of 255, in the highlight colour. */
inline constexpr int StepLitAlpha = 90;
inline constexpr std::uint32_t StepLitColour = 0xF2B705;
/** The B and V on a substitution's pulses, drawn inside each pulse: their colour and the gap to
 *  the pulse's level, in pixels. */
inline constexpr std::uint32_t SubstitutionMarkColour = 0x5A2D82;
inline constexpr int SubstitutionMarkGap = 3;
/** The most B and V a chart shows at once: more, at the view's scale, would be a smear. */
inline constexpr std::size_t MostMarksShown = 300;

/** What an exercise's check says is written in these: a right answer, and a wrong one. */
inline constexpr std::uint32_t RightAnswerColour = 0x1B7F2A;
inline constexpr std::uint32_t WrongAnswerColour = 0xC0161D;

/** The grid an encode exercise's signal is drawn on: a cell per half bit and level, in pixels,
 *  the room its labels take, the line between bits (those between halves are GridColour), the
 *  drawn signal's colour and width, and how opaque a half the check found wrong is shaded in
 *  WrongAnswerColour, of 255. */
struct LevelGridLook {
  int CellWidth;
  int CellHeight;
  int RowLabelWidth;
  int ColumnLabelHeight;
  std::uint32_t BitLine;
  std::uint32_t Trace;
  double TraceWidth;
  int WrongAlpha;
};
inline constexpr LevelGridLook LevelGridDesign = {18, 22, 40, 18, 0x7E7E7E, 0x1F4FB4, 2.5, 70};

}  // namespace torival
