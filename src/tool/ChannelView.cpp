#include "ChannelView.h"

#include "TableText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "ShownCurves.h"
#include "recalc/Catalogue.h"
#include "recalc/ChannelRun.h"
#include "recalc/Pens.h"
#include "recalc/TypedNumber.h"

namespace torival {

std::string FieldNumber(double value) {
  return fmt::format("{:.4g}", value);
}

std::optional<double> EbN0SliderValue(std::string_view typed) {
  const std::optional<double> db = ReadTypedNumber(typed);
  if (!db || EbN0Notice(*db)) return std::nullopt;
  return db;
}

std::vector<std::string> ChannelCounts(const ChannelOutcome& outcome) {
  std::vector<std::string> lines;
  lines.push_back(Fill(TextOf("channel.bits"), {{"bits", std::to_string(outcome.Bits)},
                                                {"errors", std::to_string(outcome.BitErrors)}}));
  lines.push_back(Fill(TextOf("channel.ber"), {{"ber", fmt::format("{:.3g}", outcome.Ber)},
                                               {"theory", fmt::format("{:.3g}", outcome.BerTheory)}}));
  lines.push_back(
      Fill(TextOf("channel.violations"), {{"count", std::to_string(outcome.Violations)}}));
  if (!std::isfinite(outcome.EyeOpening)) {
    lines.emplace_back(TextOf("channel.noEye"));
  } else if (outcome.EyeOpening <= 0.0) {
    lines.emplace_back(TextOf("channel.eyeClosed"));
  } else {
    lines.push_back(Fill(TextOf("channel.eyeOpening"),
                         {{"percent", fmt::format("{:.0f}", 100.0 * outcome.EyeOpening)}}));
  }
  return lines;
}

std::string ChannelCountsTsv(std::span<const ChannelOutcome> outcomes, const std::array<LineCode, 2>& codes) {
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>{std::string()});
  for (std::size_t i = 0; i < outcomes.size() && i < codes.size(); ++i) {
    rows[0].push_back(std::to_string(i + 1) + ": " + std::string(LineCodeText(codes[i])));
  }
  const auto row = [&](Text caption, const auto& cell) {
    std::vector<std::string>& cells = rows.emplace_back(1, std::string(caption));
    for (const ChannelOutcome& outcome : outcomes) cells.push_back(cell(outcome));
  };
  row(TextOf("channel.tsv.bits"), [](const ChannelOutcome& o) { return std::to_string(o.Bits); });
  row(TextOf("channel.tsv.errors"), [](const ChannelOutcome& o) { return std::to_string(o.BitErrors); });
  row(TextOf("channel.tsv.ber"), [](const ChannelOutcome& o) { return fmt::format("{:.6g}", o.Ber); });
  row(TextOf("channel.tsv.berTheory"), [](const ChannelOutcome& o) { return fmt::format("{:.6g}", o.BerTheory); });
  row(TextOf("channel.tsv.violations"), [](const ChannelOutcome& o) { return std::to_string(o.Violations); });
  // A closed eye opens by nothing; one that cannot be measured leaves its cell empty.
  row(TextOf("channel.tsv.eye"), [](const ChannelOutcome& o) {
    return std::isfinite(o.EyeOpening) ? fmt::format("{:.0f}", 100.0 * std::max(0.0, o.EyeOpening)) : std::string();
  });
  return TsvText(rows);
}

namespace {

/** "10⁻³" for a power of ten; "1" for 10⁰. */
std::string PowerOfTen(int exponent) {
  if (exponent == 0) return "1";
  static constexpr std::string_view Superscripts[] = {"⁰", "¹", "²", "³", "⁴",
                                                       "⁵", "⁶", "⁷", "⁸", "⁹"};
  std::string label = exponent < 0 ? "10⁻" : "10";
  for (const char digit : std::to_string(std::abs(exponent)))
    label += Superscripts[static_cast<std::size_t>(digit - '0')];
  return label;
}

}  // namespace

RateChart RateChartOf(std::span<const std::vector<BerPoint>> curves) {
  RateChart chart;
  chart.Title = TextOf("channel.berChart");
  chart.XLabel = TextOf("channel.ebn0");
  chart.X = {BerCurveDb.front() - 0.5, BerCurveDb.back() + 0.5};
  chart.Y = {LowestShownBer, 1.0};
  for (int exponent = static_cast<int>(std::lround(std::log10(LowestShownBer))); exponent <= 0;
       ++exponent) {
    chart.YTicks.push_back({std::pow(10.0, exponent), PowerOfTen(exponent)});
  }
  // The theory's dashes are the window's dashed pen's, as on the spectrum chart.
  const auto styles = PenStyleKinds();
  const std::span<const float> dashes =
      std::find_if(styles.begin(), styles.end(), [](const PenStyleKind& style) {
        return style.Key == "dash";
      })->Dashes;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    RateSeries theory{CurveName(i, true), i, 1.5, dashes, 0.0, {}};
    RateSeries measured{Fill(TextOf("channel.measured"), {{"number", number}}), i, 0.0, {}, 6.0, {}};
    for (const BerPoint& point : curves[i]) {
      if (point.Theory > 0.0) theory.Points.push_back({point.EbN0Db, point.Theory});
      if (point.Measured > 0.0) measured.Points.push_back({point.EbN0Db, point.Measured});
    }
    chart.Series.push_back(std::move(theory));
    chart.Series.push_back(std::move(measured));
  }
  return chart;
}

std::vector<std::uint32_t> EyePixels(const EyeDensity& eye, std::uint32_t colour) {
  constexpr int Columns = EyeDensity::Columns;
  constexpr int Rows = EyeDensity::Rows;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(Columns * Rows), 0);
  if (eye.Counts.empty()) return pixels;
  const std::uint32_t most = *std::max_element(eye.Counts.begin(), eye.Counts.end());
  const double scale = most > 0 ? 1.0 / static_cast<double>(most) : 0.0;
  constexpr std::uint32_t Guide = 0x40808080;
  const int zeroRow =
      static_cast<int>((0.0 - EyeDensity::Low) / (EyeDensity::High - EyeDensity::Low) * Rows);
  for (int row = 0; row < Rows; ++row) {
    const int top = Rows - 1 - row;
    for (int column = 0; column < Columns; ++column) {
      const std::uint32_t count = eye.Counts[static_cast<std::size_t>(row * Columns + column)];
      std::uint32_t& pixel = pixels[static_cast<std::size_t>(top * Columns + column)];
      if (count > 0) {
        const double shade = 0.1 + 0.9 * std::sqrt(static_cast<double>(count) * scale);
        pixel = (static_cast<std::uint32_t>(std::lround(255.0 * std::min(shade, 1.0))) << 24) |
                (colour & 0xFFFFFF);
      } else if (row == zeroRow) {
        pixel = Guide;
      }
    }
  }
  for (const double instant : eye.SamplingInstants) {
    const int column = static_cast<int>(instant / EyeDensity::Span * Columns);
    for (int top = 0; top < Rows; top += 2) {
      std::uint32_t& pixel = pixels[static_cast<std::size_t>(top * Columns + column)];
      if (pixel == 0) pixel = Guide;
    }
  }
  return pixels;
}

}  // namespace torival
