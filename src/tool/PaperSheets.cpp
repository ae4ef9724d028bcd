#include "PaperSheets.h"

#include <algorithm>
#include <cmath>

#include "paper/PdfWriter.h"
#include "recalc/Catalogue.h"
#include "texts/Texts.h"

namespace torival {

using paper::Align;
using paper::ColourOf;
using paper::Face;
using paper::Page;
using paper::Pen;
using paper::Point;
using paper::Rect;

namespace {

constexpr double LabelPoints = 26.0;
constexpr double BitsPoints = 14.0;
constexpr Pen GridPen{ColourOf(0xC8C8C8), 0.5};

double RowPoints(const QuestionSignal& signal) { return signal.Halves.empty() ? 18.0 : 13.0; }

}  // namespace

double SignalHeight(const QuestionSignal& signal) {
  const double rows = static_cast<double>(signal.Rows.empty() ? 0 : signal.Rows.size() - 1);
  return BitsPoints + RowPoints(signal) * rows + 6.0;
}

double SignalWidth(const QuestionSignal& signal) {
  return LabelPoints + 32.0 * static_cast<double>(signal.Columns);
}

void DrawSignal(Page& page, Point at, double width, const QuestionSignal& signal) {
  const std::vector<float>& halves = signal.Halves;
  const std::vector<float>& rows = signal.Rows;
  const std::size_t columns = signal.Columns;
  const double rowStep = RowPoints(signal);
  const double top = at.Y + BitsPoints;
  const double left = at.X + LabelPoints;
  const double bitWidth = columns == 0 ? 0.0 : (width - LabelPoints) / static_cast<double>(columns);
  const double height = rowStep * static_cast<double>(rows.empty() ? 0 : rows.size() - 1);
  const auto rowY = [&](float level) {
    std::size_t nearest = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (std::fabs(rows[r] - level) < std::fabs(rows[nearest] - level)) nearest = r;
    }
    return top + rowStep * static_cast<double>(nearest);
  };
  // The rows and their levels.
  for (const float row : rows) {
    const double y = rowY(row);
    paper::Line(page, {left, y}, {left + bitWidth * static_cast<double>(columns), y}, GridPen);
    paper::TextIn(page, {at.X, y - rowStep / 2, LabelPoints - 4, rowStep}, Align::Right, 7.5, Face::Regular,
                  HalfLevelText(row));
  }
  // The half bits: a bit's edges solid, its middle dotted; over each bit its value or number.
  for (std::size_t c = 0; c <= columns; ++c) {
    const double x = left + bitWidth * static_cast<double>(c);
    paper::Line(page, {x, top - 2}, {x, top + height + 2}, {ColourOf(0x969696), 0.5});
    if (c == columns) break;
    paper::Line(page, {x + bitWidth / 2, top}, {x + bitWidth / 2, top + height}, {ColourOf(0xBEBEBE), 0.4, 1.0});
    const std::string label = c < signal.Bits.size() ? std::string(1, signal.Bits[c]) : std::to_string(c + 1);
    paper::TextIn(page, {x, at.Y, bitWidth, 12.0}, Align::Centre, 7.5, Face::Regular, label);
  }
  // The signal.
  if (!halves.empty() && columns > 0) {
    paper::Polyline line{{}, {paper::Black, 1.4}};
    for (std::size_t i = 0; i < halves.size(); ++i) {
      const double x0 = left + bitWidth / 2 * static_cast<double>(i);
      const double y = rowY(halves[i]);
      line.Points.push_back({x0, y});
      line.Points.push_back({x0 + bitWidth / 2, y});
    }
    page.Marks.emplace_back(std::move(line));
  }
}

Page SignalPicture(const QuestionSignal& signal) {
  // A margin of a few points, so that the signal's stroke at the edges stays whole.
  const double width = SignalWidth(signal);
  Page page{width + 4, SignalHeight(signal) + 3, {}};
  DrawSignal(page, {1.5, 1.5}, width, signal);
  return page;
}

namespace {

/** A paragraph drawn into `page` or, with none, only measured. */
double Written(Page* page, double x, double y, double width, double size, Face face, std::string_view text) {
  return page != nullptr ? paper::Paragraph(*page, x, y, width, size, face, text)
                         : paper::ParagraphHeight(text, size, face, width);
}

}  // namespace

double DrawQuestion(Page* page, double x, double top, double width, int number, const Exercise& question,
                    bool key) {
  double y = top;
  constexpr double Gap = 5.0;
  y += Written(page, x, y, width, 11, Face::Bold, std::to_string(number) + ". " + std::string(ExerciseKindName(question.Kind))) +
       Gap / 2;
  // The question, and under it the rules that decide it, smaller.
  const std::string& text = question.PaperText.empty() ? question.Text : question.PaperText;
  const std::size_t firstBreak = text.find('\n');
  y += Written(page, x, y, width, 10, Face::Regular, text.substr(0, firstBreak)) + Gap / 2;
  if (firstBreak != std::string::npos) {
    y += Written(page, x + 12, y, width - 12, 8.5, Face::Regular, text.substr(firstBreak + 1)) + Gap;
  }
  for (const QuestionSignal& signal : QuestionSignals(question, key)) {
    // Bits no wider than a hand draws them comfortably, and never beyond the page.
    if (page != nullptr) DrawSignal(*page, {x, y}, std::min(width, SignalWidth(signal)), signal);
    y += SignalHeight(signal) + Gap;
  }
  // A box for each answer but the signal, which is drawn on its grid.
  for (const ExerciseFieldKind* field : AskedFields(question.Answer)) {
    if (field->Shape == FieldShape::Levels) continue;
    const std::string label = BoxCaption(*field);
    const double labelWidth = std::min(width * 0.55, paper::TextWidth(label, 9, Face::Regular));
    constexpr double BoxHeight = 16.0;
    if (page != nullptr) {
      paper::TextIn(*page, {x, y, labelWidth, BoxHeight}, Align::Left, 9, Face::Regular, label);
      const Rect box{x + labelWidth + 6, y, width - labelWidth - 6, BoxHeight};
      page->Marks.emplace_back(paper::Box{box, false, paper::White, true, {paper::Black, 0.6}});
      if (key) {
        paper::TextIn(*page, {box.X + 4, box.Y, box.Width - 8, box.Height}, Align::Left, 10, Face::Bold,
                      FieldText(*field, question.Answer));
      }
    }
    y += BoxHeight + Gap;
  }
  return y - top + Gap;
}

namespace {

/** The head of a learner's first page: the title, who they are and the test's identity. */
void LearnerHead(paper::Flow& flow, const ClassTest& test, const Learner& who, bool key) {
  flow.Write((key ? TextOf("test.sheet.keyTitle") : TextOf("test.sheet.title")), 15, Face::Bold);
  flow.Y += 4;
  flow.Write(LearnerLine(who), 11, Face::Regular);
  flow.Write(Fill(TextOf("test.sheet.identity"), {{"identity", test.Identity}}), 8.5, Face::Regular);
  flow.Y += 6;
  paper::Line(flow.Current(), {flow.Left(), flow.Y}, {flow.Left() + flow.Width(), flow.Y}, {paper::Black, 0.8});
  flow.Y += 10;
}

}  // namespace

std::string ClassSheetsPdf(const ClassTest& test, bool key) {
  paper::Document document{std::string((key ? TextOf("test.sheet.keyTitle") : TextOf("test.sheet.title"))), {}};
  paper::Flow flow(document);
  for (std::size_t l = 0; l < test.Learners.size(); ++l) {
    const LearnerTest& learner = test.Learners[l];
    if (l > 0) flow.NewPage();
    LearnerHead(flow, test, learner.Who, key);
    const double first = flow.Y;
    for (std::size_t q = 0; q < learner.Questions.size(); ++q) {
      const int number = static_cast<int>(q + 1);
      const Exercise& question = learner.Questions[q];
      const double height = DrawQuestion(nullptr, flow.Left(), flow.Y, flow.Width(), number, question, key);
      if (flow.Y + height > flow.Bottom() && flow.Y > first) {
        // A question is never split: it goes whole onto the next page, under the learner's
        // name, so that loose pages still say whose they are.
        flow.NewPage();
        flow.Write(LearnerLine(learner.Who), 8.5, Face::Regular);
        flow.Y += 8;
      }
      flow.Y += DrawQuestion(&flow.Current(), flow.Left(), flow.Y, flow.Width(), number, question, key);
    }
  }
  return paper::PdfBytes(document);
}

std::string ClassMarksPdf(const ClassTest& test, const ClassMarks& marks) {
  paper::Document document{std::string(TextOf("test.marks.title")), {}};
  paper::Flow flow(document);
  flow.Write(TextOf("test.marks.title"), 15, Face::Bold);
  flow.Write(Fill(TextOf("test.sheet.identity"), {{"identity", test.Identity}}) + ". " + std::string(TextOf("test.marks.legend")),
             8.5, Face::Regular);
  flow.Y += 10;
  // The marks, a row per learner: name, group, id, score and each question right or wrong.
  constexpr double Row = 13;
  const std::array<double, 5> columns = {0.0, 0.36, 0.52, 0.66, 0.78};
  const auto cells = [&](const std::array<std::string, 5>& texts, bool bold) {
    for (std::size_t c = 0; c < texts.size(); ++c) {
      const double x = flow.Left() + columns[c] * flow.Width();
      const double right = flow.Left() + (c + 1 < columns.size() ? columns[c + 1] : 1.0) * flow.Width();
      paper::TextIn(flow.Current(), {x, flow.Y, right - x - 4, Row}, Align::Left, 8.5, bold ? Face::Bold : Face::Regular,
                    texts[c]);
    }
    flow.Y += Row;
  };
  const auto header = [&]() {
    cells({std::string(TextOf("test.marks.name")), std::string(TextOf("test.marks.group")), "id",
           std::string(TextOf("test.marks.score")), std::string(TextOf("test.marks.questions"))},
          true);
    paper::Line(flow.Current(), {flow.Left(), flow.Y}, {flow.Left() + flow.Width(), flow.Y}, {paper::Black, 0.5});
  };
  header();
  for (const LearnerMarks& learner : marks.Learners) {
    if (flow.Y + Row > flow.Bottom()) {
      flow.NewPage();
      header();
    }
    std::string answers;
    for (const QuestionMark& question : learner.Questions) answers += question.Check.Correct ? "+ " : "− ";
    if (!answers.empty()) answers.pop_back();
    cells({learner.Who.Name, learner.Who.Group, learner.Who.Id,
           learner.HandedIn ? std::to_string(learner.Score) + " / " + std::to_string(learner.OutOf)
                            : std::string(TextOf("test.marks.none")),
           answers},
          false);
  }
  // Which kinds the class got right, as bars of their share.
  const std::vector<KindSummary> kinds = SummaryByKind(marks);
  flow.NewPage();
  flow.Write(TextOf("test.marks.byKind"), 12, Face::Bold);
  flow.Y += 8;
  const double nameWidth = 0.34 * flow.Width();
  const double barWidth = 0.5 * flow.Width();
  for (const KindSummary& kind : kinds) {
    const double x = flow.Left();
    paper::TextIn(flow.Current(), {x, flow.Y, nameWidth, Row}, Align::Left, 9, Face::Regular, ExerciseKindName(kind.Kind));
    const double share = kind.Asked > 0 ? static_cast<double>(kind.Right) / kind.Asked : 0.0;
    const Pen edge{paper::Black, 0.5};
    flow.Current().Marks.emplace_back(paper::Box{{x + nameWidth, flow.Y + 2, barWidth, Row - 4}, true, ColourOf(0xE6E6E6), true, edge});
    flow.Current().Marks.emplace_back(paper::Box{{x + nameWidth, flow.Y + 2, barWidth * share, Row - 4}, true, ColourOf(0x3C78BE), true, edge});
    paper::TextIn(flow.Current(), {x + nameWidth + barWidth + 6, flow.Y, flow.Width() - nameWidth - barWidth, Row}, Align::Left, 9,
                  Face::Regular,
                  Fill(TextOf("test.marks.right"), {{"right", std::to_string(kind.Right)}, {"asked", std::to_string(kind.Asked)}}));
    flow.Y += Row + 2;
  }
  // Where the answers of each kind went wrong: how many were wrong at each position.
  flow.Y += 12;
  flow.Write(TextOf("test.marks.byPosition"), 12, Face::Bold);
  flow.Y += 6;
  for (const KindSummary& kind : kinds) {
    if (kind.WrongAt.empty()) continue;
    constexpr double ChartHeight = 60;
    flow.Ensure(ChartHeight + 50);
    // Room above the tallest bar for its count.
    flow.Write(ExerciseKindName(kind.Kind), 9, Face::Bold);
    flow.Y += 12;
    const int most = *std::max_element(kind.WrongAt.begin(), kind.WrongAt.end());
    const double step = flow.Width() / static_cast<double>(std::max<std::size_t>(kind.WrongAt.size(), 20));
    Page& page = flow.Current();
    const double bottom = flow.Y + ChartHeight;
    for (std::size_t p = 0; p < kind.WrongAt.size(); ++p) {
      const double h = most > 0 ? ChartHeight * kind.WrongAt[p] / most : 0.0;
      const double x = flow.Left() + step * static_cast<double>(p);
      page.Marks.emplace_back(paper::Box{{x + step * 0.15, bottom - h, step * 0.7, h}, true, ColourOf(0xC8463C), false, {}});
      if (kind.WrongAt[p] > 0) {
        paper::TextIn(page, {x, bottom - h - 9, step, 9}, Align::Centre, 6.5, Face::Regular, std::to_string(kind.WrongAt[p]));
      }
      if (kind.WrongAt.size() <= 40 || p % 5 == 4) {
        paper::TextIn(page, {x, bottom + 1, step, 9}, Align::Centre, 6.5, Face::Regular, std::to_string(p + 1));
      }
    }
    paper::Line(page, {flow.Left(), bottom}, {flow.Left() + step * static_cast<double>(kind.WrongAt.size()), bottom},
                {paper::Black, 0.5});
    flow.Y = bottom + 22;
  }
  return paper::PdfBytes(document);
}

}  // namespace torival
