#include "PaperCharts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <numbers>

#include "texts/Texts.h"

namespace torival {

using paper::Align;
using paper::ColourOf;
using paper::Face;
using paper::Page;
using paper::Pen;
using paper::Rect;

namespace {

constexpr Pen GridPen{ColourOf(0xD7D7D7), 0.5};
constexpr Pen FramePen{paper::Black, 0.6};
constexpr double TickPoints = 7.0;
constexpr double BitRow = 9.0;
constexpr double LegendRow = 11.0;
constexpr double LeftRoom = 32.0;

/** A number as a tick says it: at most three significant digits, a true minus sign. */
std::string TickText(double value) {
  // Bit counts whole however large; fractions to three digits.
  std::string text = std::fabs(value) >= 1000 ? fmt::format("{:.0f}", value)
                                              : fmt::format("{:.3g}", std::fabs(value) < 1e-9 ? 0.0 : value);
  if (text.starts_with('-')) text.replace(0, 1, "−");
  return text;
}

/** Steps of 1, 2 or 5 times a power of ten, the least at least `least` apart. */
double NiceStep(double least) {
  if (!(least > 0)) return 1.0;
  const double power = std::pow(10.0, std::floor(std::log10(least)));
  for (const double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * power >= least) return m * power;
  }
  return 10.0 * power;
}

/** A line of a legend: a stroke of the curve's colour (dashed for a theory's) and its name. */
struct LegendEntry {
  std::uint32_t Colour;
  std::string Name;
  bool Dashed = false;
};

/** The chart's parts: the frame where curves go, mapping keys and values to points. */
struct Plot {
  Rect Frame;
  FigureView View;
  double X(double key) const { return Frame.X + (key - View.X0) / (View.X1 - View.X0) * Frame.Width; }
  double Y(double value) const {
    return Frame.Y + Frame.Height - (value - View.Y0) / (View.Y1 - View.Y0) * Frame.Height;
  }
};

std::size_t BitRows(std::span<const FigureSequence> sequences) {
  return static_cast<std::size_t>(
      std::count_if(sequences.begin(), sequences.end(), [](const FigureSequence& s) { return !s.Bits.empty(); }));
}

/** The frame inside `area` once the axes' texts, `topRows` rows of bits and the legend have
 *  their room. */
Plot PlotIn(const Rect& area, const FigureView& view, std::size_t topRows, std::size_t legendRows) {
  const double top = 12.0 + BitRow * static_cast<double>(topRows);
  const double bottom = 22.0 + LegendRow * static_cast<double>(legendRows);
  return {{area.X + LeftRoom, area.Y + top, area.Width - LeftRoom - 6.0, std::max(10.0, area.Height - top - bottom)}, view};
}

/** The value axis: a grid line and a number at each nice step. */
void ValueTicks(Page& page, const Plot& plot) {
  const double step = NiceStep((plot.View.Y1 - plot.View.Y0) / 5.0);
  for (double v = std::ceil(plot.View.Y0 / step) * step; v <= plot.View.Y1 + step * 1e-9; v += step) {
    const double y = plot.Y(v);
    paper::Line(page, {plot.Frame.X, y}, {plot.Frame.X + plot.Frame.Width, y}, GridPen);
    paper::TextIn(page, {plot.Frame.X - LeftRoom, y - 5, LeftRoom - 3, 10}, Align::Right, TickPoints, Face::Regular,
                  TickText(v));
  }
}

void KeyTick(Page& page, const Plot& plot, double key, const std::string& label) {
  const double x = plot.X(key);
  paper::Line(page, {x, plot.Frame.Y}, {x, plot.Frame.Y + plot.Frame.Height}, GridPen);
  if (!label.empty()) {
    paper::TextIn(page, {x - 20, plot.Frame.Y + plot.Frame.Height + 2, 40, 9}, Align::Centre, TickPoints, Face::Regular, label);
  }
}

/** Columns a point of a chart is drawn in: finer than any printer shows a line. */
constexpr double ColumnsPerPoint = 4.0;

paper::Polyline CurveOf(std::span<const SamplePoint> points, const Plot& plot, std::uint32_t colour, bool dashed) {
  paper::Polyline line{{}, {ColourOf(colour), dashed ? 0.8 : 1.0, dashed ? 2.5 : 0.0}};
  const auto columns = static_cast<std::size_t>(plot.Frame.Width * ColumnsPerPoint);
  if (points.size() <= 4 * columns) {
    line.Points.reserve(points.size());
    for (const SamplePoint& point : points) line.Points.push_back({plot.X(point.X), plot.Y(point.Y)});
    return line;
  }
  // A million samples draw what each column's first, lowest, highest and last draw, in their
  // order: the same picture in a file of a page's size.
  std::size_t i = 0;
  while (i < points.size()) {
    const double x = plot.X(points[i].X);
    const auto column = static_cast<long long>(std::floor(x * ColumnsPerPoint));
    std::size_t end = i;
    std::size_t low = i;
    std::size_t high = i;
    while (end < points.size() && static_cast<long long>(std::floor(plot.X(points[end].X) * ColumnsPerPoint)) == column) {
      if (points[end].Y < points[low].Y) low = end;
      if (points[end].Y > points[high].Y) high = end;
      ++end;
    }
    std::array<std::size_t, 4> kept = {i, std::min(low, high), std::max(low, high), end - 1};
    for (std::size_t k = 0; k < kept.size(); ++k) {
      if (k > 0 && kept[k] == kept[k - 1]) continue;
      line.Points.push_back({plot.X(points[kept[k]].X), plot.Y(points[kept[k]].Y)});
    }
    i = end;
  }
  return line;
}

/** The frame, the axes' names and, under them, a legend: a stroke of each colour and the name
 *  it stands for, in as many rows as the names take. */
void FrameAndNames(Page& page, const Rect& area, const Plot& plot, std::string_view keyName, std::string_view valueName,
                   const std::vector<LegendEntry>& legend) {
  page.Marks.emplace_back(paper::Box{plot.Frame, false, paper::White, true, FramePen});
  const double below = plot.Frame.Y + plot.Frame.Height;
  paper::TextIn(page, {plot.Frame.X, below + 11, plot.Frame.Width, 10}, Align::Centre, 8, Face::Regular, keyName);
  paper::TextIn(page, {area.X, area.Y, area.Width, 10}, Align::Left, 8, Face::Regular, valueName);
  double x = plot.Frame.X;
  double y = below + 22;
  for (const LegendEntry& entry : legend) {
    const double width = 22 + paper::TextWidth(entry.Name, 8, Face::Regular) + 14;
    if (x + width > plot.Frame.X + plot.Frame.Width && x > plot.Frame.X) {
      x = plot.Frame.X;
      y += LegendRow;
    }
    paper::Line(page, {x, y + 5.5}, {x + 16, y + 5.5}, {ColourOf(entry.Colour), entry.Dashed ? 1.2 : 2.0, entry.Dashed ? 2.5 : 0.0});
    paper::TextIn(page, {x + 20, y, width, 11}, Align::Left, 8, Face::Regular, entry.Name);
    x += width;
  }
}

/** How many rows a legend of these names takes across `width`. */
std::size_t LegendRows(const std::vector<LegendEntry>& legend, double width) {
  std::size_t rows = legend.empty() ? 0 : 1;
  double x = 0;
  for (const auto& entry : legend) {
    const double w = 22 + paper::TextWidth(entry.Name, 8, Face::Regular) + 14;
    if (x + w > width && x > 0) {
      ++rows;
      x = 0;
    }
    x += w;
  }
  return rows;
}

std::vector<LegendEntry> LegendOf(std::span<const FigureSequence> sequences, bool spectrum) {
  std::vector<LegendEntry> legend;
  for (const FigureSequence& s : sequences) {
    if ((spectrum ? s.Spectrum.empty() : s.Signal.empty()) || s.Name.empty()) continue;
    legend.push_back({s.Colour, s.Name});
    if (spectrum && !s.Theory.empty()) legend.push_back({s.Colour, Fill(TextOf("report.theoryOf"), {{"code", s.Name}}), true});
  }
  return legend;
}

}  // namespace

FigureView SignalView(std::span<const FigureSequence> sequences) {
  double end = 1.0;
  for (const FigureSequence& s : sequences) {
    if (!s.Signal.empty()) end = std::max(end, std::ceil(static_cast<double>(s.Signal.back().X)));
  }
  return {0.0, end, -1.5, 1.5};
}

FigureView SpectrumView(std::span<const FigureSequence> sequences) {
  float highest = 0.0F;
  for (const FigureSequence& s : sequences) {
    for (const SamplePoint& point : s.Spectrum) highest = std::max(highest, point.Y);
  }
  return {0.0, 8.0, 0.0, highest > 0.0F ? std::ceil(highest * 1.1 * 10.0) / 10.0 : 1.0};
}

void DrawSignalChart(Page& page, const Rect& area, std::span<const FigureSequence> sequences, const FigureView& view) {
  const auto legend = LegendOf(sequences, false);
  const Plot plot = PlotIn(area, view, BitRows(sequences), LegendRows(legend, area.Width - LeftRoom - 6));
  ValueTicks(page, plot);
  // A tick at every bit boundary the scale has room for, a number where it has room for one.
  const double perBit = plot.Frame.Width / (view.X1 - view.X0);
  const double gridStep = std::max(1.0, NiceStep(3.0 / perBit));
  // Numbers as far apart as the widest of them needs.
  const double labelRoom = paper::TextWidth(TickText(view.X1), TickPoints, Face::Regular) + 10.0;
  const double labelStep = std::max(1.0, NiceStep(labelRoom / perBit));
  const double first = std::ceil(view.X0 - 1e-9);
  for (double k = std::ceil(first / gridStep) * gridStep; k <= view.X1 + 1e-9; k += gridStep) {
    const bool labelled = std::fabs(std::remainder(k, labelStep)) < 1e-6;
    KeyTick(page, plot, k, labelled ? TickText(k) : std::string());
  }
  // The bits over their intervals, a row a sequence in its colour, where a digit fits.
  std::size_t row = 0;
  for (const FigureSequence& s : sequences) {
    if (s.Bits.empty()) continue;
    const double y = plot.Frame.Y - BitRow * static_cast<double>(BitRows(sequences) - row) - 1;
    if (perBit >= 6.0) {
      const auto from = static_cast<std::size_t>(std::max(0.0, std::floor(view.X0)));
      for (std::size_t k = from; k < s.Bits.size() && static_cast<double>(k) < view.X1; ++k) {
        if (static_cast<double>(k) + 1 <= view.X0) continue;
        paper::TextIn(page, {plot.X(static_cast<double>(k)), y, perBit, BitRow}, Align::Centre, 7.5, Face::Bold,
                      std::string(1, s.Bits[k]), ColourOf(s.Colour));
      }
    }
    ++row;
  }
  paper::Clipped curves{plot.Frame, {}};
  for (const FigureSequence& s : sequences) {
    if (!s.Signal.empty()) curves.Lines.push_back(CurveOf(s.Signal, plot, s.Colour, false));
  }
  page.Marks.emplace_back(std::move(curves));
  FrameAndNames(page, area, plot, TextOf("report.time"), TextOf("report.level"), legend);
}

void DrawSpectrumChart(Page& page, const Rect& area, std::span<const FigureSequence> sequences, const FigureView& view) {
  const auto legend = LegendOf(sequences, true);
  const Plot plot = PlotIn(area, view, 0, LegendRows(legend, area.Width - LeftRoom - 6));
  ValueTicks(page, plot);
  const double step = NiceStep(
      (paper::TextWidth(TickText(view.X1), TickPoints, Face::Regular) + 12.0) / (plot.Frame.Width / (view.X1 - view.X0)));
  for (double w = std::ceil(view.X0 / step) * step; w <= view.X1 + 1e-9; w += step) KeyTick(page, plot, w, TickText(w));
  // Half the bit rate and the bit rate, marked inside the frame's top, clear of the numbers.
  for (const auto& [w, text] : {std::pair{std::numbers::pi, TextOf("report.pi")}, std::pair{2 * std::numbers::pi, TextOf("report.twoPi")}}) {
    if (w < view.X0 || w > view.X1) continue;
    const double x = plot.X(w);
    paper::Line(page, {x, plot.Frame.Y}, {x, plot.Frame.Y + plot.Frame.Height}, {ColourOf(0x787878), 0.5, 2.0});
    paper::TextIn(page, {x + 2, plot.Frame.Y + 1, 30, 9}, Align::Left, TickPoints, Face::Regular, text);
  }
  paper::Clipped curves{plot.Frame, {}};
  for (const FigureSequence& s : sequences) {
    if (!s.Theory.empty()) {
      std::vector<SamplePoint> theory;
      theory.reserve(s.Theory.size());
      for (const TheoryPoint& point : s.Theory) theory.push_back({point.Omega, point.Amplitude});
      curves.Lines.push_back(CurveOf(theory, plot, s.Colour, true));
    }
    if (!s.Spectrum.empty()) curves.Lines.push_back(CurveOf(s.Spectrum, plot, s.Colour, false));
  }
  page.Marks.emplace_back(std::move(curves));
  FrameAndNames(page, area, plot, TextOf("report.omega"), TextOf("report.amplitude"), legend);
}

Page SignalFigure(std::span<const FigureSequence> sequences, const FigureView& view, double width, double height) {
  Page page{width, height, {}};
  DrawSignalChart(page, {8, 6, width - 16, height - 12}, sequences, view);
  return page;
}

Page SpectrumFigure(std::span<const FigureSequence> sequences, const FigureView& view, double width, double height) {
  Page page{width, height, {}};
  DrawSpectrumChart(page, {8, 6, width - 16, height - 12}, sequences, view);
  return page;
}

}  // namespace torival
