#include "Look.h"

#include <QPainter>
#include <QPixmap>

void InstallFontSubstitutes() {
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                             {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  QFont::insertSubstitutions(QStringLiteral("Arial"),
                             {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

QFont DesignFont(int pixels, bool bold) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

namespace {

QPixmap IconImage(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  const double u = size / 16.0;
  painter.setRenderHint(QPainter::Antialiasing, size > 16);
  painter.fillRect(QRectF(0, 0, size, size), QColor(0, 0, 128));
  // Spectrum bars along the bottom.
  const double bars[] = {10, 6, 3.5, 2.5, 2, 1.5};
  for (int i = 0; i < 6; ++i) {
    painter.fillRect(QRectF((1.5 + 2.2 * i) * u, (15 - bars[i]) * u, 1.6 * u, bars[i] * u),
                     QColor(255, 200, 0));
  }
  // A square wave across the top.
  QPen pen(Qt::red, 1.5 * u);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  const QPointF wave[] = {{1 * u, 6 * u},  {1 * u, 2 * u},  {5 * u, 2 * u},
                          {5 * u, 6 * u},  {9 * u, 6 * u},  {9 * u, 2 * u},
                          {13 * u, 2 * u}, {13 * u, 6 * u}, {15 * u, 6 * u}};
  painter.drawPolyline(wave, 9);
  return pixmap;
}

}  // namespace

QIcon MakeAppIcon() {
  QIcon icon;
  icon.addPixmap(IconImage(16));
  icon.addPixmap(IconImage(32));
  return icon;
}
