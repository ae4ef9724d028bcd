#pragma once

// The channel as both editions show it: what is said of each sequence's reception, the eye as
// pixels, and the ranges of its controls and chart.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

/**
 * The eye as 0xAARRGGBB pixels, EyeDensity::Columns wide and Rows high, row 0 at the top: each
 * cell in `colour`, the more opaque the more often the trace crossed it (as the square root of
 * its share of the most crossed cell's count: a persistence screen's glow, where rare crossings
 * still show and the traces' cores stand out of the noise), and the sampling instants and the
 * zero level faintly grey where the trace is not.
 */
std::vector<std::uint32_t> EyePixels(const EyeDensity& eye, std::uint32_t colour);

/** The error-rate chart's lowest rate: a measured rate of 0 is drawn there, on the axis. */
inline constexpr double LowestShownBer = 1e-6;

}  // namespace torival
