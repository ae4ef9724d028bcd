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

}  // namespace torival
