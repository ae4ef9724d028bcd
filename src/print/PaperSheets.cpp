#include "PaperSheets.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>
#include <cstdio>
#include <cmath>
#include <functional>

#include "recalc/Catalogue.h"
#include "texts/Texts.h"
#include "tool/PropertiesTable.h"

namespace torival {

namespace {

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/** The writer's resolution: fine enough for thin grid lines, coarse enough for small files. */
constexpr int Dpi = 600;

QFont Font(const PaperLook& look, double points, bool bold = false) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  // Sizes in device units, so that a painter on any device lays the page out alike.
  font.setPixelSize(static_cast<int>(std::lround(points * look.Unit)));
  font.setBold(bold);
  return font;
}

/** A wrapped paragraph's height, and the paragraph drawn unless only measured. */
double Paragraph(QPainter& painter, const QFont& font, const QRectF& area, const QString& text,
                 bool measure) {
  painter.setFont(font);
  const QRectF bounds = painter.boundingRect(area, Qt::TextWordWrap | Qt::AlignLeft, text);
  if (!measure) painter.drawText(area, Qt::TextWordWrap | Qt::AlignLeft, text);
  return bounds.height();
}

}  // namespace

namespace {

constexpr double LabelPoints = 26.0;
constexpr double BitsPoints = 14.0;

double RowPoints(const QuestionSignal& signal) {
  return signal.Halves.empty() ? 18.0 : 13.0;
}

}  // namespace

double SignalHeight(const PaperLook& look, const QuestionSignal& signal) {
  const double rows = static_cast<double>(signal.Rows.empty() ? 0 : signal.Rows.size() - 1);
  return (BitsPoints + RowPoints(signal) * rows + 6.0) * look.Unit;
}

void DrawSignal(QPainter& painter, const PaperLook& look, QPointF at, double width,
                const QuestionSignal& signal) {
  const std::vector<float>& halves = signal.Halves;
  const std::span<const float> rows = signal.Rows;
  const std::string& bits = signal.Bits;
  const std::size_t columns = signal.Columns;
  const double labels = LabelPoints * look.Unit;
  const double rowStep = RowPoints(signal) * look.Unit;
  const double top = at.y() + BitsPoints * look.Unit;
  const double left = at.x() + labels;
  const double bitWidth = columns == 0 ? 0.0 : (width - labels) / static_cast<double>(columns);
  const double height = rowStep * static_cast<double>(rows.size() > 0 ? rows.size() - 1 : 0);
  const auto rowY = [&](float level) {
    std::size_t nearest = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (std::fabs(rows[r] - level) < std::fabs(rows[nearest] - level)) nearest = r;
    }
    return top + rowStep * static_cast<double>(nearest);
  };
  painter.save();
  painter.setFont(Font(look, 7.5));
  // The rows and their levels.
  for (const float row : rows) {
    const double y = rowY(row);
    painter.setPen(QPen(QColor(200, 200, 200), 0.5 * look.Unit));
    painter.drawLine(QPointF(left, y), QPointF(left + bitWidth * static_cast<double>(columns), y));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(at.x(), y - rowStep / 2, labels - 4 * look.Unit, rowStep),
                     Qt::AlignRight | Qt::AlignVCenter, Q(HalfLevelText(row)));
  }
  // The half bits: a bit's edges solid, its middle dotted; over each bit its value or number.
  for (std::size_t c = 0; c <= columns; ++c) {
    const double x = left + bitWidth * static_cast<double>(c);
    painter.setPen(QPen(QColor(150, 150, 150), 0.5 * look.Unit));
    painter.drawLine(QPointF(x, top - 2 * look.Unit), QPointF(x, top + height + 2 * look.Unit));
    if (c == columns) break;
    painter.setPen(QPen(QColor(190, 190, 190), 0.4 * look.Unit, Qt::DotLine));
    painter.drawLine(QPointF(x + bitWidth / 2, top), QPointF(x + bitWidth / 2, top + height));
    painter.setPen(Qt::black);
    const QString label = c < bits.size() ? QString(QChar(bits[c])) : QString::number(c + 1);
    painter.drawText(QRectF(x, at.y(), bitWidth, 12.0 * look.Unit), Qt::AlignCenter, label);
  }
  // The signal.
  if (!halves.empty() && columns > 0) {
    painter.setPen(QPen(Qt::black, 1.4 * look.Unit, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    QPainterPath path;
    for (std::size_t i = 0; i < halves.size(); ++i) {
      const double x0 = left + bitWidth / 2 * static_cast<double>(i);
      const double y = rowY(halves[i]);
      if (i == 0) {
        path.moveTo(x0, y);
      } else {
        path.lineTo(x0, y);
      }
      path.lineTo(x0 + bitWidth / 2, y);
    }
    painter.drawPath(path);
  }
  painter.restore();
}

double DrawQuestion(QPainter& painter, const PaperLook& look, double top, int number,
                    const Exercise& question, bool key, bool measure) {
  double y = top;
  const double gap = 5.0 * look.Unit;
  y += Paragraph(painter, Font(look, 11, true), QRectF(0, y, look.Width, look.Height),
                 Q(std::to_string(number) + ". " + std::string(ExerciseKindName(question.Kind))),
                 measure) +
       gap / 2;
  // The question, and under it the rules that decide it, smaller.
  const std::string& text = question.PaperText.empty() ? question.Text : question.PaperText;
  const std::size_t firstBreak = text.find('\n');
  y += Paragraph(painter, Font(look, 10), QRectF(0, y, look.Width, look.Height),
                 Q(text.substr(0, firstBreak)), measure) +
       gap / 2;
  if (firstBreak != std::string::npos) {
    y += Paragraph(painter, Font(look, 8.5), QRectF(12 * look.Unit, y, look.Width - 12 * look.Unit, look.Height),
                   Q(text.substr(firstBreak + 1)), measure) +
         gap;
  }
  for (const QuestionSignal& signal : QuestionSignals(question, key)) {
    // Bits no wider than a hand draws them comfortably, and never beyond the page.
    const double width = std::min(
        look.Width, (LabelPoints + 32.0 * static_cast<double>(signal.Columns)) * look.Unit);
    if (!measure) DrawSignal(painter, look, QPointF(0, y), width, signal);
    y += SignalHeight(look, signal) + gap;
  }
  // A box for each answer but the signal, which is drawn on its grid.
  const QFont caption = Font(look, 9);
  for (const ExerciseFieldKind* field : AskedFields(question.Answer)) {
    if (field->Shape == FieldShape::Levels) continue;
    painter.setFont(caption);
    const QString label = Q(BoxCaption(*field));
    const double labelWidth =
        std::min(look.Width * 0.55, painter.boundingRect(QRectF(0, 0, look.Width, look.Height), 0, label).width());
    const double boxHeight = 16.0 * look.Unit;
    if (!measure) {
      painter.drawText(QRectF(0, y, labelWidth, boxHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, label);
      const QRectF box(labelWidth + 6 * look.Unit, y, look.Width - labelWidth - 6 * look.Unit, boxHeight);
      painter.setPen(QPen(Qt::black, 0.6 * look.Unit));
      painter.drawRect(box);
      if (key) {
        painter.setFont(Font(look, 10, true));
        painter.drawText(box.adjusted(4 * look.Unit, 0, -4 * look.Unit, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         Q(FieldText(*field, question.Answer)));
      }
    }
    y += boxHeight + gap;
  }
  return y - top + gap;
}

namespace {

/** Qt's painting needs a GUI application for its fonts; torival-cli has none, so it starts
 *  one without a screen. */
void EnsureApplication() {
  if (QGuiApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "torival-cli";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's remarks on a session it has no use for (no runtime folder, no screen) are no concern
  // of a command's user: torival-cli says its own failures.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) fprintf(stderr, "%s\n", qPrintable(message));
  });
  static QGuiApplication application(argc, argv);
}

/** A PDF written page by page: `draw` gets the painter and the look, and its own pages. */
std::string Pdf(const QString& title,
                const std::function<void(QPainter&, QPdfWriter&, const PaperLook&)>& draw) {
  EnsureApplication();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(16, 14, 16, 14), QPageLayout::Millimeter);
    writer.setResolution(Dpi);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("torival"));
    QPainter painter(&writer);
    const PaperLook look{Dpi / 72.0, static_cast<double>(writer.width()),
                         static_cast<double>(writer.height())};
    draw(painter, writer, look);
    painter.end();
  }
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

/** The head of a learner's first page: the title, who they are and the test's identity. */
double LearnerHead(QPainter& painter, const PaperLook& look, const ClassTest& test,
                   const Learner& who, bool key) {
  double y = 0;
  y += Paragraph(painter, Font(look, 15, true), QRectF(0, y, look.Width, look.Height),
                 Q(key ? TextOf("test.sheet.keyTitle") : TextOf("test.sheet.title")), false);
  y += 4 * look.Unit;
  y += Paragraph(painter, Font(look, 11), QRectF(0, y, look.Width, look.Height),
                 Q(LearnerLine(who)),
                 false);
  y += Paragraph(painter, Font(look, 8.5), QRectF(0, y, look.Width, look.Height),
                 Q(Fill(TextOf("test.sheet.identity"), {{"identity", test.Identity}})), false);
  painter.setPen(QPen(Qt::black, 0.8 * look.Unit));
  y += 6 * look.Unit;
  painter.drawLine(QPointF(0, y), QPointF(look.Width, y));
  return y + 10 * look.Unit;
}

}  // namespace

std::string SignalPng(const QuestionSignal& signal) {
  EnsureApplication();
  // Two pixels a point: sharp on a screen, small in a bank of hundreds.
  constexpr double Unit = 2.0;
  const double width = (26.0 + 32.0 * static_cast<double>(signal.Columns)) * Unit;
  const PaperLook look{Unit, width, 0.0};
  // A margin of a few pixels, so that the signal's stroke at the edges stays whole.
  QImage image(static_cast<int>(std::ceil(width)) + 8,
               static_cast<int>(std::ceil(SignalHeight(look, signal))) + 6, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawSignal(painter, look, QPointF(3, 3), width, signal);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

std::string ClassSheetsPdf(const ClassTest& test, bool key) {
  return Pdf(Q(key ? TextOf("test.sheet.keyTitle") : TextOf("test.sheet.title")),
             [&](QPainter& painter, QPdfWriter& writer, const PaperLook& look) {
               for (std::size_t l = 0; l < test.Learners.size(); ++l) {
                 const LearnerTest& learner = test.Learners[l];
                 if (l > 0) writer.newPage();
                 double y = LearnerHead(painter, look, test, learner.Who, key);
                 const double first = y;
                 for (std::size_t q = 0; q < learner.Questions.size(); ++q) {
                   const int number = static_cast<int>(q + 1);
                   const double height = DrawQuestion(painter, look, y, number, learner.Questions[q], key, true);
                   if (y + height > look.Height && y > first) {
                     // A question is never split: it goes whole onto the next page, under the
                     // learner's name, so that loose pages still say whose they are.
                     writer.newPage();
                     y = Paragraph(painter, Font(look, 8.5), QRectF(0, 0, look.Width, look.Height),
                                   Q(LearnerLine(learner.Who)),
                                   false) +
                         8 * look.Unit;
                   }
                   y += DrawQuestion(painter, look, y, number, learner.Questions[q], key, false);
                 }
               }
             });
}

std::string ClassMarksPdf(const ClassTest& test, const ClassMarks& marks) {
  return Pdf(Q(TextOf("test.marks.title")), [&](QPainter& painter, QPdfWriter& writer,
                                                  const PaperLook& look) {
    double y = Paragraph(painter, Font(look, 15, true), QRectF(0, 0, look.Width, look.Height),
                         Q(TextOf("test.marks.title")), false);
    y += Paragraph(painter, Font(look, 8.5), QRectF(0, y, look.Width, look.Height),
                   Q(Fill(TextOf("test.sheet.identity"), {{"identity", test.Identity}}) + ". " +
                     std::string(TextOf("test.marks.legend"))),
                   false) +
         10 * look.Unit;
    // The marks, a row per learner: name, group, id, score and each question right or wrong.
    const double row = 13 * look.Unit;
    const std::array<double, 5> columns = {0.0, 0.36, 0.52, 0.66, 0.78};
    const auto cells = [&](const std::array<QString, 5>& texts, bool bold) {
      painter.setFont(Font(look, 8.5, bold));
      painter.setPen(Qt::black);
      for (std::size_t c = 0; c < texts.size(); ++c) {
        const double x = columns[c] * look.Width;
        const double right = c + 1 < columns.size() ? columns[c + 1] * look.Width : look.Width;
        painter.drawText(QRectF(x, y, right - x - 4 * look.Unit, row), Qt::AlignLeft | Qt::AlignVCenter,
                         texts[c]);
      }
      y += row;
    };
    const auto header = [&]() {
      cells({Q(TextOf("test.marks.name")), Q(TextOf("test.marks.group")), QStringLiteral("id"),
             Q(TextOf("test.marks.score")), Q(TextOf("test.marks.questions"))},
            true);
      painter.drawLine(QPointF(0, y), QPointF(look.Width, y));
    };
    header();
    for (const LearnerMarks& learner : marks.Learners) {
      if (y + row > look.Height) {
        writer.newPage();
        y = 0;
        header();
      }
      QString answers;
      for (const QuestionMark& question : learner.Questions) answers += question.Check.Correct ? QStringLiteral("+ ") : QStringLiteral("− ");
      cells({Q(learner.Who.Name), Q(learner.Who.Group), Q(learner.Who.Id),
             learner.HandedIn ? QStringLiteral("%1 / %2").arg(learner.Score).arg(learner.OutOf)
                              : Q(TextOf("test.marks.none")),
             answers.trimmed()},
            false);
    }
    // Which kinds the class got right, as bars of their share.
    const std::vector<KindSummary> kinds = SummaryByKind(marks);
    writer.newPage();
    y = Paragraph(painter, Font(look, 12, true), QRectF(0, 0, look.Width, look.Height),
                  Q(TextOf("test.marks.byKind")), false) +
        8 * look.Unit;
    const double nameWidth = 0.34 * look.Width;
    const double barWidth = 0.5 * look.Width;
    for (const KindSummary& kind : kinds) {
      painter.setFont(Font(look, 9));
      painter.setPen(Qt::black);
      painter.drawText(QRectF(0, y, nameWidth, row), Qt::AlignLeft | Qt::AlignVCenter,
                       Q(ExerciseKindName(kind.Kind)));
      const double share = kind.Asked > 0 ? static_cast<double>(kind.Right) / kind.Asked : 0.0;
      painter.setPen(QPen(Qt::black, 0.5 * look.Unit));
      painter.setBrush(QColor(230, 230, 230));
      painter.drawRect(QRectF(nameWidth, y + 2 * look.Unit, barWidth, row - 4 * look.Unit));
      painter.setBrush(QColor(60, 120, 190));
      painter.drawRect(QRectF(nameWidth, y + 2 * look.Unit, barWidth * share, row - 4 * look.Unit));
      painter.setBrush(Qt::NoBrush);
      painter.drawText(QRectF(nameWidth + barWidth + 6 * look.Unit, y, look.Width - nameWidth - barWidth, row),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       Q(Fill(TextOf("test.marks.right"), {{"right", std::to_string(kind.Right)},
                                                           {"asked", std::to_string(kind.Asked)}})));
      y += row + 2 * look.Unit;
    }
    // Where the answers of each kind went wrong: how many were wrong at each position.
    y += 12 * look.Unit;
    y += Paragraph(painter, Font(look, 12, true), QRectF(0, y, look.Width, look.Height),
                   Q(TextOf("test.marks.byPosition")), false) +
         6 * look.Unit;
    for (const KindSummary& kind : kinds) {
      if (kind.WrongAt.empty()) continue;
      const double chartHeight = 60 * look.Unit;
      if (y + chartHeight + 30 * look.Unit > look.Height) {
        writer.newPage();
        y = 0;
      }
      // Room above the tallest bar for its count.
      y += Paragraph(painter, Font(look, 9, true), QRectF(0, y, look.Width, look.Height),
                     Q(ExerciseKindName(kind.Kind)), false) +
           12 * look.Unit;
      const int most = *std::max_element(kind.WrongAt.begin(), kind.WrongAt.end());
      const double step = look.Width / static_cast<double>(std::max<std::size_t>(kind.WrongAt.size(), 20));
      painter.setFont(Font(look, 6.5));
      for (std::size_t p = 0; p < kind.WrongAt.size(); ++p) {
        const double h = most > 0 ? chartHeight * kind.WrongAt[p] / most : 0.0;
        const double x = step * static_cast<double>(p);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(200, 70, 60));
        painter.drawRect(QRectF(x + step * 0.15, y + chartHeight - h, step * 0.7, h));
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        if (kind.WrongAt[p] > 0) {
          painter.drawText(QRectF(x, y + chartHeight - h - 9 * look.Unit, step, 9 * look.Unit), Qt::AlignCenter,
                           QString::number(kind.WrongAt[p]));
        }
        if (kind.WrongAt.size() <= 40 || p % 5 == 4) {
          painter.drawText(QRectF(x, y + chartHeight + 1 * look.Unit, step, 9 * look.Unit), Qt::AlignCenter,
                           QString::number(p + 1));
        }
      }
      painter.setPen(QPen(Qt::black, 0.5 * look.Unit));
      painter.drawLine(QPointF(0, y + chartHeight), QPointF(step * static_cast<double>(kind.WrongAt.size()), y + chartHeight));
      y += chartHeight + 22 * look.Unit;
    }
  });
}

namespace {

/** A tick of a chart's axis: where, its label, and whether its grid line stands out. */
struct Tick {
  double At;
  QString Label;
  bool Marked = false;
};

/** One curve of a chart. */
struct Curve {
  const std::vector<SamplePoint>* Points;
  QColor Colour;
  QString Name;
};

/** A line chart in `area`: its frame, grid and ticks, the curves, the axes' names and, where
 *  the curves are named, a legend. Returns the plot's rectangle, for what is drawn over it. */
QRectF LineChart(QPainter& painter, const PaperLook& look, const QRectF& area,
                 const std::vector<Curve>& curves, double x0, double x1, double y0, double y1,
                 const std::vector<Tick>& xTicks, const std::vector<Tick>& yTicks,
                 const QString& xName, const QString& yName) {
  const double u = look.Unit;
  const QRectF plot = area.adjusted(30 * u, 12 * u, -6 * u, -24 * u);
  const auto x = [&](double v) { return plot.left() + (v - x0) / (x1 - x0) * plot.width(); };
  const auto y = [&](double v) { return plot.bottom() - (v - y0) / (y1 - y0) * plot.height(); };
  painter.save();
  painter.setFont(Font(look, 7));
  for (const Tick& tick : xTicks) {
    painter.setPen(QPen(tick.Marked ? QColor(120, 120, 120) : QColor(215, 215, 215), 0.5 * u,
                        tick.Marked ? Qt::DashLine : Qt::SolidLine));
    painter.drawLine(QPointF(x(tick.At), plot.top()), QPointF(x(tick.At), plot.bottom()));
    if (tick.Label.isEmpty()) continue;
    painter.setPen(Qt::black);
    // A marked tick's label inside the plot's top, clear of the numbers under it.
    if (tick.Marked) {
      painter.drawText(QRectF(x(tick.At) + 2 * u, plot.top() + 1 * u, 30 * u, 9 * u), Qt::AlignLeft | Qt::AlignTop, tick.Label);
    } else {
      painter.drawText(QRectF(x(tick.At) - 20 * u, plot.bottom() + 2 * u, 40 * u, 9 * u), Qt::AlignCenter, tick.Label);
    }
  }
  for (const Tick& tick : yTicks) {
    painter.setPen(QPen(QColor(215, 215, 215), 0.5 * u));
    painter.drawLine(QPointF(plot.left(), y(tick.At)), QPointF(plot.right(), y(tick.At)));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), y(tick.At) - 5 * u, 27 * u, 10 * u), Qt::AlignRight | Qt::AlignVCenter, tick.Label);
  }
  painter.setPen(QPen(Qt::black, 0.6 * u));
  painter.drawRect(plot);
  painter.save();
  painter.setClipRect(plot);
  for (const Curve& curve : curves) {
    if (curve.Points->empty()) continue;
    QPainterPath path;
    path.moveTo(x(curve.Points->front().X), y(curve.Points->front().Y));
    for (const SamplePoint& point : *curve.Points) path.lineTo(x(point.X), y(point.Y));
    painter.setPen(QPen(curve.Colour, 1.0 * u));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
  }
  painter.restore();
  painter.setFont(Font(look, 8));
  painter.drawText(QRectF(plot.left(), plot.bottom() + 11 * u, plot.width(), 10 * u), Qt::AlignCenter, xName);
  painter.drawText(QRectF(area.left(), area.top(), 200 * u, 10 * u), Qt::AlignLeft | Qt::AlignTop, yName);
  // The legend: a stroke of each curve's colour and its name, at the top right.
  double legendY = plot.top() + 4 * u;
  for (const Curve& curve : curves) {
    if (curve.Name.isEmpty()) continue;
    const double width = painter.boundingRect(QRectF(0, 0, 400 * u, 20 * u), 0, curve.Name).width();
    const double left = plot.right() - width - 22 * u;
    painter.fillRect(QRectF(left - 3 * u, legendY - 1 * u, width + 24 * u, 11 * u), Qt::white);
    painter.setPen(QPen(curve.Colour, 2.0 * u));
    painter.drawLine(QPointF(left, legendY + 4.5 * u), QPointF(left + 14 * u, legendY + 4.5 * u));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(left + 18 * u, legendY, width + 4 * u, 9 * u), Qt::AlignLeft | Qt::AlignVCenter, curve.Name);
    legendY += 11 * u;
  }
  painter.restore();
  return plot;
}

/** The most bits a report writes out in full; of a longer sequence, its start and length. */
constexpr std::size_t ReportBits = 2048;
/** The most bit intervals whose bits a signal chart writes over them. */
constexpr std::size_t LabelledBits = 64;

}  // namespace

std::string ReportPdf(const ReportContent& content) {
  const RecalcResult& result = *content.Result;
  return Pdf(Q(TextOf("report.title")), [&](QPainter& painter, QPdfWriter& writer, const PaperLook& look) {
    const double u = look.Unit;
    double y = Paragraph(painter, Font(look, 15, true), QRectF(0, 0, look.Width, look.Height),
                         Q(TextOf("report.title")), false);
    y += 4 * u;
    const ReportHead& head = content.Head;
    std::string line = head.Name;
    if (!head.Group.empty()) line += (line.empty() ? "" : ", ") + Fill(TextOf("test.sheet.group"), {{"group", head.Group}});
    if (!line.empty()) y += Paragraph(painter, Font(look, 11), QRectF(0, y, look.Width, look.Height), Q(line), false);
    if (!head.Task.empty()) {
      y += Paragraph(painter, Font(look, 10), QRectF(0, y, look.Width, look.Height),
                     Q(Fill(TextOf("report.task"), {{"task", head.Task}})), false);
    }
    y += 8 * u;
    const auto ensure = [&](double height) {
      if (y + height <= look.Height) return;
      writer.newPage();
      y = 0;
    };
    // Each sequence: its code, its rule as its conventions make it, its bits, its signal.
    for (std::size_t i = 0; i < result.Sequences.size(); ++i) {
      const SequenceResult& sequence = result.Sequences[i];
      if (sequence.Text.empty()) continue;
      const QColor colour = QColor::fromRgb(content.Colours[i]);
      ensure(140 * u);
      y += Paragraph(painter, Font(look, 11, true), QRectF(0, y, look.Width, look.Height),
                     Q(Fill(TextOf("report.sequence"), {{"number", std::to_string(i + 1)},
                                                         {"code", LineCodeText(sequence.Code)}})),
                     false);
      y += Paragraph(painter, Font(look, 8.5), QRectF(0, y, look.Width, look.Height),
                     Q(QuestionRuleOf(sequence.Coding())), false) + 2 * u;
      std::string bits = sequence.Text.substr(0, ReportBits);
      if (sequence.Text.size() > ReportBits) {
        bits += " … " + Fill(TextOf("report.length"), {{"count", std::to_string(sequence.Text.size())}});
      }
      QFont mono(QStringLiteral("DejaVu Sans Mono"));
      mono.setStyleHint(QFont::Monospace);
      mono.setPixelSize(static_cast<int>(std::lround(8 * u)));
      painter.setFont(mono);
      const QRectF bitsArea(0, y, look.Width, look.Height);
      const QRectF bitsBounds = painter.boundingRect(bitsArea, Qt::TextWrapAnywhere, Q(bits));
      ensure(bitsBounds.height());
      painter.drawText(QRectF(0, y, look.Width, look.Height), Qt::TextWrapAnywhere, Q(bits));
      y += bitsBounds.height() + 4 * u;
      // The signal, ticks at the bits' boundaries and the bits over their intervals.
      const double intervals = sequence.Signal.Points.empty() ? 1.0 : std::ceil(sequence.Signal.Points.back().X);
      const std::size_t step = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(intervals / 32.0)));
      std::vector<Tick> xTicks;
      for (std::size_t k = 0; k <= static_cast<std::size_t>(intervals); k += step) {
        xTicks.push_back({static_cast<double>(k), QString::number(k)});
      }
      const double chartHeight = 110 * u;
      ensure(chartHeight + 10 * u);
      const QRectF plot = LineChart(painter, look, QRectF(0, y, look.Width, chartHeight),
                                    {{&sequence.Signal.Points, colour, QString()}}, 0.0, intervals, -1.25, 1.25, xTicks,
                                    {{-1.0, QStringLiteral("−1")}, {0.0, QStringLiteral("0")}, {1.0, QStringLiteral("+1")}},
                                    Q(TextOf("report.time")), Q(TextOf("report.level")));
      if (sequence.Text.size() <= LabelledBits && intervals > 0) {
        painter.setFont(Font(look, 7.5, true));
        painter.setPen(Qt::black);
        const double width = plot.width() / intervals;
        for (std::size_t k = 0; k < sequence.Text.size(); ++k) {
          painter.drawText(QRectF(plot.left() + width * static_cast<double>(k), plot.top() - 10 * u, width, 9 * u),
                           Qt::AlignCenter, QString(QChar(sequence.Text[k])));
        }
      }
      y += chartHeight + 10 * u;
    }
    // Both spectra, and the legend that names their codes.
    ensure(190 * u);
    y += Paragraph(painter, Font(look, 11, true), QRectF(0, y, look.Width, look.Height),
                   Q(TextOf("report.spectra")), false) + 2 * u;
    std::vector<Curve> curves;
    float highest = 0.0F;
    for (std::size_t i = 0; i < result.Sequences.size(); ++i) {
      const SequenceResult& sequence = result.Sequences[i];
      if (sequence.Sweep.Points.empty()) continue;
      for (const SamplePoint& point : sequence.Sweep.Points) highest = std::max(highest, point.Y);
      curves.push_back({&sequence.Sweep.Points, QColor::fromRgb(content.Colours[i]),
                        Q(std::to_string(i + 1) + ": " + std::string(LineCodeText(sequence.Code)))});
    }
    const double top = highest > 0.0F ? std::ceil(highest * 1.1 * 10.0) / 10.0 : 1.0;
    std::vector<Tick> wTicks;
    for (int w = 0; w <= 8; ++w) wTicks.push_back({static_cast<double>(w), QString::number(w)});
    wTicks.push_back({3.14159265358979, Q(TextOf("report.pi")), true});
    wTicks.push_back({6.28318530717959, Q(TextOf("report.twoPi")), true});
    std::vector<Tick> aTicks;
    for (int k = 0; k <= 4; ++k) aTicks.push_back({top * k / 4.0, QString::number(top * k / 4.0, 'g', 3)});
    const double spectrumHeight = 170 * u;
    LineChart(painter, look, QRectF(0, y, look.Width, spectrumHeight), curves, 0.0, 8.0, 0.0, top, wTicks, aTicks,
              Q(TextOf("report.omega")), Q(TextOf("report.amplitude")));
    y += spectrumHeight + 12 * u;
    // The coded form on the shown tab.
    if (const std::optional<std::size_t> form = CodedFormIndex(content.Tab); form && *form < result.Pages.size()) {
      ensure(60 * u);
      y += Paragraph(painter, Font(look, 11, true), QRectF(0, y, look.Width, look.Height),
                     Q(Fill(TextOf("report.form"), {{"form", CodedFormKinds()[*form].Caption}})), false) + 2 * u;
      QFont mono(QStringLiteral("DejaVu Sans Mono"));
      mono.setStyleHint(QFont::Monospace);
      mono.setPixelSize(static_cast<int>(std::lround(8 * u)));
      painter.setFont(mono);
      const std::string shown = result.Pages[*form].Shown.substr(0, ReportBits * 2);
      const QRectF bounds = painter.boundingRect(QRectF(0, y, look.Width, look.Height), Qt::TextWrapAnywhere, Q(shown));
      ensure(bounds.height());
      painter.drawText(QRectF(0, y, look.Width, look.Height), Qt::TextWrapAnywhere, Q(shown));
      y += bounds.height() + 10 * u;
    }
    // The properties, a row a criterion, a column a sequence.
    const double row = 12 * u;
    ensure(row * static_cast<double>(SignalPropertyKinds().size() + 2));
    y += Paragraph(painter, Font(look, 11, true), QRectF(0, y, look.Width, look.Height),
                   Q(TextOf("report.properties")), false) + 2 * u;
    const double valueWidth = 0.25 * look.Width;
    const auto cells = [&](const QString& caption, const QString& first, const QString& second, bool bold) {
      painter.setFont(Font(look, 8, bold));
      painter.setPen(Qt::black);
      painter.drawText(QRectF(0, y, look.Width - 2 * valueWidth, row), Qt::AlignLeft | Qt::AlignVCenter, caption);
      painter.drawText(QRectF(look.Width - 2 * valueWidth, y, valueWidth - 4 * u, row), Qt::AlignRight | Qt::AlignVCenter, first);
      painter.drawText(QRectF(look.Width - valueWidth, y, valueWidth, row), Qt::AlignRight | Qt::AlignVCenter, second);
      y += row;
      painter.setPen(QPen(QColor(200, 200, 200), 0.4 * u));
      painter.drawLine(QPointF(0, y), QPointF(look.Width, y));
    };
    cells(QString(), Q("1: " + std::string(LineCodeText(result.Sequences[0].Code))),
          Q("2: " + std::string(LineCodeText(result.Sequences[1].Code))), true);
    for (const SignalPropertyKind& kind : SignalPropertyKinds()) {
      cells(Q(PropertyCaption(kind)), Q(PropertyText(kind, result.Sequences[0].Properties)),
            Q(PropertyText(kind, result.Sequences[1].Properties)), false);
    }
  });
}

}  // namespace torival
