#include "Look.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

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

QPalette FixedPalette() {
  QPalette palette;
  const QColor face(240, 240, 240);
  const QColor text(0, 0, 0);
  palette.setColor(QPalette::Window, face);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::AlternateBase, QColor(245, 245, 245));
  palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
  palette.setColor(QPalette::ToolTipText, text);
  palette.setColor(QPalette::PlaceholderText, QColor(109, 109, 109));
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, face);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::BrightText, Qt::white);
  palette.setColor(QPalette::Light, Qt::white);
  palette.setColor(QPalette::Midlight, QColor(227, 227, 227));
  palette.setColor(QPalette::Dark, QColor(160, 160, 160));
  palette.setColor(QPalette::Mid, QColor(200, 200, 200));
  palette.setColor(QPalette::Shadow, QColor(105, 105, 105));
  palette.setColor(QPalette::Highlight, QColor(0, 120, 215));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::Link, QColor(0, 0, 255));
  palette.setColor(QPalette::LinkVisited, QColor(128, 0, 128));
  // Disabled controls: a light face and a darker grey than most themes use, so that the
  // program-written result fields can be read.
  palette.setColor(QPalette::Disabled, QPalette::Base, face);
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(96, 96, 96));
  palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(109, 109, 109));
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(109, 109, 109));
  palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(200, 200, 200));
  return palette;
}

void UseQtTexts(QApplication& app, torival::Language language) {
  static QTranslator* installed = nullptr;
  if (installed != nullptr) {
    QApplication::removeTranslator(installed);
    delete installed;
    installed = nullptr;
  }
  if (language != torival::Language::Russian) return;
  auto* translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_ru"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
    installed = translator;
  } else {
    delete translator;
  }
}

void PrepareApplication(QApplication& app, torival::Language language) {
  QApplication::setApplicationName(QStringLiteral("torival"));
  InstallFontSubstitutes();
  QApplication::setWindowIcon(MakeAppIcon());
  // The style first: setting it installs its own palette, which ours then replaces.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setPalette(FixedPalette());
  UseQtTexts(app, language);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  palette.setColor(QPalette::ButtonText, colour);
  widget->setPalette(palette);
}
