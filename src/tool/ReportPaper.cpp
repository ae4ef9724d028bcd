#include "ReportPaper.h"

#include <algorithm>
#include <cmath>

#include "ChannelView.h"
#include "PaperCharts.h"
#include "PropertiesTable.h"
#include "TableText.h"
#include "paper/PdfWriter.h"
#include "recalc/Catalogue.h"
#include "texts/Texts.h"

namespace torival {

using paper::Align;
using paper::ColourOf;
using paper::Face;
using paper::Flow;
using paper::Rect;

namespace {

constexpr double HeadingPoints = 11.0;
constexpr double ChartHeight = 130.0;
constexpr double SpectrumHeight = 190.0;

void Heading(Flow& flow, std::string_view text, double room) {
  flow.Y += 4;
  flow.Ensure(paper::LineHeight(HeadingPoints) + room);
  flow.Write(text, HeadingPoints, Face::Bold);
  flow.Y += 2;
}

std::string BitsText(const std::string& bits) {
  std::string shown = bits.substr(0, ReportBits);
  if (bits.size() > ReportBits) shown += " … " + Fill(TextOf("report.length"), {{"count", std::to_string(bits.size())}});
  return shown;
}

FigureSequence FigureOf(const SequenceResult& sequence, std::string name, std::uint32_t colour) {
  return {sequence.Signal.Points, sequence.Sweep.Points, {}, sequence.Text, std::move(name), colour};
}

std::string NumberedName(std::size_t i, const SequenceResult& sequence) {
  return std::to_string(i + 1) + ": " + std::string(LineCodeText(sequence.Code));
}

/** A table: a caption column, then a column for each of `heads`, the values right-aligned. */
void Table(Flow& flow, const std::vector<std::string>& heads, const std::vector<std::vector<std::string>>& rows) {
  constexpr double Row = 12.0;
  const double valueWidth = std::min(0.25 * flow.Width(), 0.6 * flow.Width() / static_cast<double>(std::max<std::size_t>(heads.size(), 1)));
  const double captionWidth = flow.Width() - valueWidth * static_cast<double>(heads.size());
  const auto line = [&](const std::vector<std::string>& cells, bool bold) {
    const Face face = bold ? Face::Bold : Face::Regular;
    // A cell too long for its column wraps, and the row grows with it.
    std::vector<std::vector<std::string>> wrapped;
    std::size_t lines = 1;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      wrapped.push_back(paper::WrapText(cells[c], 8, face, (c == 0 ? captionWidth : valueWidth) - 4));
      lines = std::max(lines, wrapped.back().size());
    }
    const double step = paper::LineHeight(8);
    const double height = std::max(Row, step * static_cast<double>(lines) + 2);
    flow.Ensure(height);
    paper::Page& page = flow.Current();
    for (std::size_t c = 0; c < cells.size(); ++c) {
      const double x = c == 0 ? flow.Left() : flow.Left() + captionWidth + valueWidth * static_cast<double>(c - 1);
      for (std::size_t l = 0; l < wrapped[c].size(); ++l) {
        paper::TextIn(page, {x, flow.Y + 1 + step * static_cast<double>(l), (c == 0 ? captionWidth : valueWidth) - 4, step},
                      c == 0 ? Align::Left : Align::Right, 8, face, wrapped[c][l]);
      }
    }
    flow.Y += height;
    paper::Line(page, {flow.Left(), flow.Y}, {flow.Left() + flow.Width(), flow.Y}, {ColourOf(0xC8C8C8), 0.4});
  };
  std::vector<std::string> head{std::string()};
  head.insert(head.end(), heads.begin(), heads.end());
  line(head, true);
  for (const auto& row : rows) line(row, false);
}

void PropertiesTable(Flow& flow, const std::vector<std::string>& heads, std::span<const SequenceResult* const> sequences) {
  std::vector<std::vector<std::string>> rows;
  for (const SignalPropertyKind& kind : SignalPropertyKinds()) {
    std::vector<std::string> row{PropertyCaption(kind)};
    for (const SequenceResult* sequence : sequences) row.push_back(PropertyText(kind, sequence->Properties));
    rows.push_back(std::move(row));
  }
  Table(flow, heads, rows);
}

/** The eye as cells shaded by how often the trace crossed them, in the sequence's colour. */
void DrawEye(paper::Page& page, const Rect& area, const EyeDensity& eye, std::uint32_t colour) {
  page.Marks.emplace_back(paper::Box{area, true, paper::White, true, {paper::Black, 0.5}});
  const std::vector<std::uint32_t> pixels = EyePixels(eye, colour);
  const double w = area.Width / EyeDensity::Columns;
  const double h = area.Height / EyeDensity::Rows;
  for (int row = 0; row < EyeDensity::Rows; ++row) {
    for (int column = 0; column < EyeDensity::Columns; ++column) {
      const std::uint32_t pixel = pixels[static_cast<std::size_t>(row * EyeDensity::Columns + column)];
      const double alpha = static_cast<double>(pixel >> 24) / 255.0;
      if (alpha < 0.02) continue;
      // Over white paper: the colour at its opacity.
      const auto blend = [&](int shift) {
        return static_cast<std::uint8_t>(std::lround(255.0 - (255.0 - static_cast<double>((pixel >> shift) & 0xFF)) * alpha));
      };
      page.Marks.emplace_back(paper::Box{{area.X + w * column, area.Y + h * row, w + 0.05, h + 0.05}, true,
                                         paper::Colour{blend(16), blend(8), blend(0)}, false, {}});
    }
  }
}

/** The error-rate chart: the rate on a logarithmic axis, a decade a tick. */
void DrawRates(paper::Page& page, const Rect& area, const RateChart& chart, const std::array<std::uint32_t, 2>& colours,
               const std::vector<std::string>& names) {
  const Rect frame{area.X + 34, area.Y + 12, area.Width - 40, area.Height - 60};
  const auto x = [&](double db) { return frame.X + (db - chart.X.Low) / (chart.X.High - chart.X.Low) * frame.Width; };
  const double low = std::log10(chart.Y.Low);
  const double high = std::log10(chart.Y.High);
  const auto y = [&](double rate) { return frame.Y + frame.Height - (std::log10(rate) - low) / (high - low) * frame.Height; };
  const paper::Pen grid{ColourOf(0xD7D7D7), 0.5};
  for (const AxisTick& tick : chart.YTicks) {
    paper::Line(page, {frame.X, y(tick.Value)}, {frame.X + frame.Width, y(tick.Value)}, grid);
    paper::TextIn(page, {area.X, y(tick.Value) - 5, 31, 10}, Align::Right, 7, Face::Regular, tick.Label);
  }
  for (const double db : BerCurveDb) {
    paper::Line(page, {x(db), frame.Y}, {x(db), frame.Y + frame.Height}, grid);
    paper::TextIn(page, {x(db) - 10, frame.Y + frame.Height + 2, 20, 9}, Align::Centre, 7, Face::Regular,
                  std::to_string(static_cast<int>(db)));
  }
  paper::Clipped lines{frame, {}};
  for (const RateSeries& series : chart.Series) {
    const paper::Colour colour = ColourOf(colours[series.Sequence % colours.size()]);
    if (series.LineWidth > 0) {
      paper::Polyline line{{}, {colour, 1.0, series.Dashes.empty() ? 0.0 : 2.5}};
      for (const RatePoint& point : series.Points) line.Points.push_back({x(point.EbN0Db), y(point.Rate)});
      lines.Lines.push_back(std::move(line));
    }
    if (series.DiscSize > 0) {
      for (const RatePoint& point : series.Points) {
        page.Marks.emplace_back(paper::Box{{x(point.EbN0Db) - 2, y(point.Rate) - 2, 4, 4}, true, colour, false, {}});
      }
    }
  }
  page.Marks.emplace_back(std::move(lines));
  page.Marks.emplace_back(paper::Box{frame, false, paper::White, true, {paper::Black, 0.6}});
  paper::TextIn(page, {frame.X, frame.Y + frame.Height + 12, frame.Width, 10}, Align::Centre, 8, Face::Regular, chart.XLabel);
  // The legend: each series' name beside its dashes or its disc.
  double legendX = frame.X;
  double legendY = frame.Y + frame.Height + 24;
  for (const RateSeries& series : chart.Series) {
    const paper::Colour colour = ColourOf(colours[series.Sequence % colours.size()]);
    const std::string name = series.Name + (series.Sequence < names.size() ? ": " + names[series.Sequence] : std::string());
    const double width = 20 + paper::TextWidth(name, 8, Face::Regular) + 14;
    if (legendX + width > frame.X + frame.Width && legendX > frame.X) {
      legendX = frame.X;
      legendY += 11;
    }
    if (series.LineWidth > 0) {
      paper::Line(page, {legendX, legendY + 5.5}, {legendX + 16, legendY + 5.5}, {colour, 1.2, 2.5});
    } else {
      page.Marks.emplace_back(paper::Box{{legendX + 6, legendY + 3.5, 4, 4}, true, colour, false, {}});
    }
    paper::TextIn(page, {legendX + 20, legendY, frame.Width, 11}, Align::Left, 8, Face::Regular, name);
    legendX += width;
  }
  paper::TextIn(page, {area.X, area.Y, area.Width, 10}, Align::Left, 8, Face::Regular, chart.Title);
}

void ComparisonPart(Flow& flow, std::span<const SequenceResult> compared) {
  flow.Write(Fill(TextOf("report.compared"), {{"bits", BitsText(compared.front().Text)}}), HeadingPoints, Face::Bold);
  flow.Y += 4;
  std::vector<FigureSequence> figures;
  std::vector<std::string> names;
  std::vector<const SequenceResult*> sequences;
  for (std::size_t c = 0; c < compared.size(); ++c) {
    const SequenceResult& sequence = compared[c];
    figures.push_back(FigureOf(sequence, std::string(LineCodeText(sequence.Code)), ComparedColours[c % ComparedColours.size()]));
    names.emplace_back(LineCodeText(sequence.Code));
    sequences.push_back(&sequence);
  }
  const double each = std::max(80.0, std::min(ChartHeight, 420.0 / static_cast<double>(figures.size())));
  for (const FigureSequence& one : figures) {
    flow.Ensure(each);
    DrawSignalChart(flow.Current(), {flow.Left(), flow.Y, flow.Width(), each}, std::span(&one, 1), SignalView(figures));
    flow.Y += each + 4;
  }
  flow.Ensure(SpectrumHeight);
  DrawSpectrumChart(flow.Current(), {flow.Left(), flow.Y, flow.Width(), SpectrumHeight}, figures, SpectrumView(figures));
  flow.Y += SpectrumHeight + 8;
  Heading(flow, TextOf("report.properties"), 60);
  PropertiesTable(flow, names, sequences);
}

void ChannelPart(Flow& flow, const ReportContent& content) {
  const RecalcResult& result = *content.Result;
  const ChannelSettings& settings = *content.ChannelSet;
  Heading(flow, TextOf("channel.caption"), 60);
  std::string line = std::string(TextOf("channel.cutoffField")) + ": " +
                     (settings.Cutoff ? FieldNumber(*settings.Cutoff) : std::string(TextOf("report.unlimited")));
  line += "; " + std::string(TextOf("channel.noise")) + ": " +
          (std::isfinite(settings.EbN0Db) ? FieldNumber(settings.EbN0Db) : std::string(TextOf("report.noNoise")));
  line += "; " + std::string(TextOf("channel.seed")) + ": " + std::to_string(settings.Seed);
  flow.Write(line, 9, Face::Regular);
  flow.Y += 4;
  std::vector<std::vector<BerPoint>> curves;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < content.Channels.size() && i < result.Sequences.size(); ++i) {
    const Channel& channel = content.Channels[i];
    const std::string code(LineCodeText(result.Sequences[i].Code));
    const std::vector<std::string> counts = ChannelCounts(channel.Outcome());
    constexpr double EyeHeight = 96;
    const double eyeWidth = 128;
    flow.Ensure(EyeHeight + 16);
    flow.Write(Fill(TextOf("channel.eye"), {{"number", std::to_string(i + 1)}, {"code", code}}), 9, Face::Bold);
    const double top = flow.Y;
    DrawEye(flow.Current(), {flow.Left(), top, eyeWidth, EyeHeight}, channel.Eye(), content.Colours[i]);
    double y = top;
    for (const std::string& count : counts) {
      y += paper::Paragraph(flow.Current(), flow.Left() + eyeWidth + 12, y, flow.Width() - eyeWidth - 12, 8.5, Face::Regular, count);
    }
    flow.Y = std::max(top + EyeHeight, y) + 8;
    curves.push_back(channel.BerCurve());
    names.push_back(code);
  }
  if (!curves.empty()) {
    flow.Ensure(170);
    DrawRates(flow.Current(), {flow.Left(), flow.Y, flow.Width(), 170}, RateChartOf(curves), content.Colours, names);
    flow.Y += 178;
  }
}

}  // namespace

paper::Document ReportDocument(const ReportContent& content) {
  const RecalcResult& result = *content.Result;
  paper::Document document{std::string(TextOf("report.title")), {}};
  Flow flow(document);
  flow.Write(TextOf("report.title"), 15, Face::Bold);
  flow.Y += 4;
  const ReportHead& head = content.Head;
  std::string who = head.Name;
  if (!head.Group.empty()) who += (who.empty() ? "" : ", ") + Fill(TextOf("test.sheet.group"), {{"group", head.Group}});
  if (!who.empty()) flow.Write(who, 11, Face::Regular);
  if (!head.Task.empty()) flow.Write(Fill(TextOf("report.task"), {{"task", head.Task}}), 10, Face::Regular);
  if (!content.Variant.empty()) flow.Write(content.Variant, 10, Face::Regular);
  flow.Y += 6;
  // Each sequence: its code, its rule as its conventions make it, its bits, its signal.
  for (std::size_t i = 0; i < result.Sequences.size(); ++i) {
    const SequenceResult& sequence = result.Sequences[i];
    if (sequence.Text.empty()) continue;
    Heading(flow, Fill(TextOf("report.sequence"), {{"number", std::to_string(i + 1)}, {"code", LineCodeText(sequence.Code)}}),
            40);
    flow.Write(QuestionRuleOf(sequence.Coding()), 8.5, Face::Regular);
    flow.Y += 2;
    flow.Write(BitsText(sequence.Text), 8, Face::Regular);
    flow.Y += 4;
    flow.Ensure(ChartHeight);
    const std::array<FigureSequence, 1> shown = {FigureOf(sequence, NumberedName(i, sequence), content.Colours[i])};
    DrawSignalChart(flow.Current(), {flow.Left(), flow.Y, flow.Width(), ChartHeight}, shown, SignalView(shown));
    flow.Y += ChartHeight + 6;
  }
  // Both spectra, and the legend that names their codes.
  std::vector<FigureSequence> spectra;
  for (std::size_t i = 0; i < result.Sequences.size(); ++i) {
    const SequenceResult& sequence = result.Sequences[i];
    if (sequence.Sweep.Points.empty()) continue;
    spectra.push_back(FigureOf(sequence, NumberedName(i, sequence), content.Colours[i]));
    if (sequence.Theory) spectra.back().Theory = *sequence.Theory;
  }
  Heading(flow, TextOf("report.spectra"), SpectrumHeight);
  DrawSpectrumChart(flow.Current(), {flow.Left(), flow.Y, flow.Width(), SpectrumHeight}, spectra, SpectrumView(spectra));
  flow.Y += SpectrumHeight + 8;
  // The coded form on the shown tab.
  if (const std::optional<std::size_t> form = CodedFormIndex(content.Tab); form && *form < result.Pages.size()) {
    Heading(flow, Fill(TextOf("report.form"), {{"form", CodedFormKinds()[*form].Caption}}), 20);
    flow.Write(result.Pages[*form].Shown.substr(0, ReportBits * 2), 8, Face::Regular);
    flow.Y += 6;
  }
  // The properties, a row a criterion, a column a sequence.
  Heading(flow, TextOf("report.properties"), 60);
  const std::array<const SequenceResult*, 2> both = {&result.Sequences[0], &result.Sequences[1]};
  PropertiesTable(flow, {NumberedName(0, result.Sequences[0]), NumberedName(1, result.Sequences[1])}, both);
  // Sequence 1 under each compared code: a signal each, one spectrum, one table.
  if (!content.Compared.empty()) {
    flow.NewPage();
    ComparisonPart(flow, content.Compared);
  }
  if (content.ChannelSet) ChannelPart(flow, content);
  if (!content.Step.empty()) {
    Heading(flow, TextOf("report.step"), 30);
    for (const std::string& line : content.Step) flow.Write(line, 9, Face::Regular);
  }
  return document;
}

std::string ReportPdf(const ReportContent& content) { return paper::PdfBytes(ReportDocument(content)); }

namespace {

/** A session's sequences as a run takes them, with their properties and, while it shows, the
 *  theory. */
RecalcInput SessionInput(const SessionState& session) {
  RecalcInput input;
  input.Commas = session.Commas;
  for (std::size_t i = 0; i < input.Sequences.size(); ++i) {
    SequenceInput& sequence = input.Sequences[i];
    sequence.Text = session.Sequences[i].Text;
    sequence.Coding = {session.Sequences[i].Code, session.Sequences[i].Rules};
    sequence.Parts.Properties = true;
    sequence.Parts.Theory = session.Theory;
  }
  return input;
}

}  // namespace

std::vector<SequenceResult> SessionComparison(const SessionState& session, std::span<const LineCode> codes) {
  return CompareCodes(SessionInput(session), codes);
}

paper::Page ComparisonFigure(std::span<const SequenceResult> compared) {
  paper::Document document;
  Flow flow = Flow::Endless(document, FigureWidth, 12);
  if (!compared.empty()) ComparisonPart(flow, compared);
  flow.Finish();
  return std::move(document.Pages.front());
}

std::string ComparisonTsv(std::span<const SequenceResult> compared) {
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>{std::string()});
  for (const SequenceResult& sequence : compared) rows[0].emplace_back(LineCodeText(sequence.Code));
  for (const SignalPropertyKind& kind : SignalPropertyKinds()) {
    std::vector<std::string>& row = rows.emplace_back(1, PropertyCaption(kind));
    for (const SequenceResult& sequence : compared) row.push_back(PropertyText(kind, sequence.Properties));
  }
  return TsvText(rows);
}

std::string SessionReportPdf(const SessionState& session, const ReportExtras& extras) {
  const RecalcInput input = SessionInput(session);
  const RecalcResult result = Recalculate(input);
  ReportContent content;
  content.Head = session.Report;
  content.Variant = extras.Variant;
  content.Result = &result;
  for (std::size_t i = 0; i < content.Colours.size(); ++i) content.Colours[i] = session.Sequences[i].Pen.Colour;
  content.Tab = session.Tab.empty() ? CodedFormKinds()[0].Key : session.Tab;
  const std::vector<SequenceResult> compared =
      extras.Compared.empty() ? std::vector<SequenceResult>{} : CompareCodes(input, extras.Compared);
  content.Compared = compared;
  std::vector<Channel> channels;
  if (session.ChannelShown) {
    // A channel whose fields do not read is left out, as the panel leaves it unpassed.
    if (const ChannelReading reading = ReadChannelForm(session.Channel); reading.Settings) {
      channels = ThroughChannel(SentSequences(result), *reading.Settings);
      content.ChannelSet = reading.Settings;
      content.Channels = channels;
    }
  }
  content.Step = extras.Step;
  return ReportPdf(content);
}

}  // namespace torival
