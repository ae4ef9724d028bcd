#pragma once

// The charts as they go onto paper and out of the tool as pictures: framed, gridded, the axes
// named with their units, the bits over their intervals and a legend naming each sequence's
// code. The lab report, the comparison of codes and every exported chart draw them here, so a
// chart taken out of the tool reads the same wherever it lands.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "paper/Drawing.h"
#include "signal/CodeTheory.h"
#include "signal/SamplePoint.h"

namespace torival {

/** One sequence as a chart shows it: its curves, its bits, its code's name and its colour. */
struct FigureSequence {
  std::span<const SamplePoint> Signal;
  std::span<const SamplePoint> Spectrum;
  std::span<const TheoryPoint> Theory;  ///< drawn dashed beside the spectrum when not empty
  std::string Bits;
  std::string Name;
  std::uint32_t Colour = 0;  ///< 0xRRGGBB
};

/** What a chart's axes show. */
struct FigureView {
  double X0 = 0.0;
  double X1 = 1.0;
  double Y0 = 0.0;
  double Y1 = 1.0;
};

/** The view the design's charts open with: the signals' whole length, the spectra's 0 to 8. */
FigureView SignalView(std::span<const FigureSequence> sequences);
FigureView SpectrumView(std::span<const FigureSequence> sequences);

/** The signal chart in `area`: ticks at the bits' boundaries, each sequence's bits over their
 *  intervals (a row a sequence, where the intervals are wide enough for a digit), the legend. */
void DrawSignalChart(paper::Page& page, const paper::Rect& area, std::span<const FigureSequence> sequences,
                     const FigureView& view);

/** The spectrum chart in `area`: w in rad per bit with π and 2π marked (half the bit rate and
 *  the bit rate), the amplitude, the legend; the theory's curves dashed. */
void DrawSpectrumChart(paper::Page& page, const paper::Rect& area, std::span<const FigureSequence> sequences,
                       const FigureView& view);

/** A chart alone on a page of `width` × `height` points, as the charts' menus save it. */
paper::Page SignalFigure(std::span<const FigureSequence> sequences, const FigureView& view, double width, double height);
paper::Page SpectrumFigure(std::span<const FigureSequence> sequences, const FigureView& view, double width, double height);

/** The size, in points, a saved chart has unless asked otherwise. */
inline constexpr double FigureWidth = 720.0;
inline constexpr double FigureHeight = 300.0;

}  // namespace torival
