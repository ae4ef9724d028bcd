#include "PagePainter.h"

#include <QBuffer>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainterPath>
#include <QRawFont>
#include <array>
#include <cstdio>

#include "tool/PaperSheets.h"

namespace torival {

namespace {

QColor QColourOf(const paper::Colour& colour) { return {colour.R, colour.G, colour.B}; }

QPen QPenOf(const paper::Pen& pen, double scale) {
  QPen out(QColourOf(pen.Ink), pen.Width * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  if (pen.Dash > 0) out.setDashPattern({pen.Dash / pen.Width, pen.Dash / pen.Width});
  return out;
}

void Stroke(QPainter& painter, const paper::Polyline& line, double scale) {
  if (line.Points.size() < 2) return;
  QPainterPath path(QPointF(line.Points[0].X * scale, line.Points[0].Y * scale));
  for (std::size_t i = 1; i < line.Points.size(); ++i) path.lineTo(line.Points[i].X * scale, line.Points[i].Y * scale);
  painter.setPen(QPenOf(line.Stroke, scale));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path);
}

QRectF QRectOf(const paper::Rect& area, double scale) {
  return {area.X * scale, area.Y * scale, area.Width * scale, area.Height * scale};
}

/** Qt's painting needs a GUI application for its fonts; torival-cli has none, so it starts one
 *  without a screen. */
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

}  // namespace

void PaintPage(QPainter& painter, const paper::Page& page, double scale) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  for (const paper::Mark& mark : page.Marks) {
    if (const auto* line = std::get_if<paper::Polyline>(&mark)) {
      Stroke(painter, *line, scale);
    } else if (const auto* box = std::get_if<paper::Box>(&mark)) {
      painter.setPen(box->Outlined ? QPenOf(box->Edge, scale) : QPen(Qt::NoPen));
      painter.setBrush(box->Filled ? QBrush(QColourOf(box->Fill)) : QBrush(Qt::NoBrush));
      painter.drawRect(QRectOf(box->Area, scale));
    } else if (const auto* text = std::get_if<paper::Text>(&mark)) {
      const double pixels = text->Size * scale;
      const QByteArray file = QByteArray::fromRawData(paper::FontFile(text->Weight).data(),
                                                      static_cast<qsizetype>(paper::FontFile(text->Weight).size()));
      const QRawFont font(file, pixels);
      QList<quint32> glyphs;
      QList<QPointF> positions;
      double x = text->At.X * scale;
      for (const char32_t c : paper::CodePoints(text->Utf8)) {
        const std::uint16_t glyph = paper::GlyphOf(text->Weight, c);
        glyphs.push_back(glyph);
        positions.push_back(QPointF(x, text->At.Y * scale));
        x += paper::AdvanceOf(text->Weight, glyph) * pixels / 1000.0;
      }
      QGlyphRun run;
      run.setRawFont(font);
      run.setGlyphIndexes(glyphs);
      run.setPositions(positions);
      painter.setPen(QColourOf(text->Ink));
      painter.drawGlyphRun(QPointF(0, 0), run);
    } else if (const auto* clipped = std::get_if<paper::Clipped>(&mark)) {
      painter.save();
      painter.setClipRect(QRectOf(clipped->Area, scale));
      for (const paper::Polyline& line : clipped->Lines) Stroke(painter, line, scale);
      painter.restore();
    }
  }
  painter.restore();
}

QImage PageImage(const paper::Page& page, double scale) {
  EnsureApplication();
  QImage image(std::max(1, static_cast<int>(std::ceil(page.Width * scale))),
               std::max(1, static_cast<int>(std::ceil(page.Height * scale))), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintPage(painter, page, scale);
  return image;
}

std::string PagePng(const paper::Page& page, double scale) {
  const QImage image = PageImage(page, scale);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

std::string SignalPng(const QuestionSignal& signal) {
  // Two pixels a point: sharp on a screen, small in a bank of hundreds.
  return PagePng(SignalPicture(signal), 2.0);
}

}  // namespace torival
