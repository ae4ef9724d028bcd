#pragma once

// The channel as both editions show it: what is said of each sequence's reception, the eye as
// pixels, the error-rate chart as series, axes and ticks, and the ranges of its controls.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Design.h"
#include "recalc/ChannelRun.h"
#include "signal/Channel.h"

namespace torival {

/** A number as the fields show it: at most four significant digits, a decimal point. */
std::string FieldNumber(double value);

/** The slider's steps of Eb/N0: its ends and its step, in dB. */
inline constexpr double EbN0SliderLow = -2.0;
inline constexpr double EbN0SliderHigh = 16.0;
inline constexpr double EbN0SliderStep = 0.5;
/** Where the Eb/N0 slider goes for a typed value: to it (its ends hold it within them) when it
 *  reads as a channel takes it, nowhere (it stays) when it does not, an empty field included. */
std::optional<double> EbN0SliderValue(std::string_view typed);

/** What the panel says of one sequence's reception, a line each: the bits and errors, the error
 *  rate beside the theory, the breaches of the code, and the eye. */
std::vector<std::string> ChannelCounts(const ChannelOutcome& outcome);

/** Both sequences' counts as a spreadsheet takes them (TsvText): a header of each sequence's
 *  code, a row per count with its caption. */
std::string ChannelCountsTsv(std::span<const ChannelOutcome> outcomes, const std::array<LineCode, 2>& codes);

/**
 * The eye as 0xAARRGGBB pixels, EyeDensity::Columns wide and Rows high, row 0 at the top: each
 * cell in `colour`, the more opaque the more often the trace crossed it (as the square root of
 * its share of the most crossed cell's count: a persistence screen's glow, where rare crossings
 * still show and the traces' cores stand out of the noise), and the sampling instants and the
 * zero level faintly grey where the trace is not.
 */
std::vector<std::uint32_t> EyePixels(const EyeDensity& eye, std::uint32_t colour);

/** The error-rate chart's lowest rate, the bottom of its axis. */
inline constexpr double LowestShownBer = 1e-6;

/** One point of the error-rate chart: a rate at an Eb/N0, in dB. */
struct RatePoint {
  double EbN0Db;
  double Rate;
};

/** One series of the error-rate chart, in its sequence's colour: the theory as a dashed line,
 *  what was measured as discs. A rate of 0, which a logarithmic axis has no place for, is left
 *  out. */
struct RateSeries {
  std::string Name;
  std::size_t Sequence;
  double LineWidth;               ///< pixels; 0 for discs alone
  std::span<const float> Dashes;  ///< dashes and gaps in line widths; none for a solid line
  double DiscSize;                ///< the discs' diameter in pixels; 0 for a line alone
  std::vector<RatePoint> Points;
};

/** A tick of an axis and its label. */
struct AxisTick {
  double Value;
  std::string Label;
};

/** The error-rate chart as every edition draws it. */
struct RateChart {
  std::string_view Title;
  std::string_view XLabel;
  AxisRange X;
  AxisRange Y;  ///< drawn on a logarithmic scale
  std::vector<AxisTick> YTicks;  ///< a decade each, "10⁻³"
  std::vector<RateSeries> Series;  ///< per sequence: its theory, then what was measured
};

/** The chart of the error-rate curves of both sequences (BerCurve's, one per sequence). */
RateChart RateChartOf(std::span<const std::vector<BerPoint>> curves);

}  // namespace torival
