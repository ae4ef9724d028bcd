#include "ChartExplorer.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>

#include "ErrorBox.h"
#include "FileDialogs.h"
#include "ReadoutOverlay.h"
#include "Text.h"
#include "recalc/Catalogue.h"
#include "PagePainter.h"
#include "paper/PdfWriter.h"
#include "paper/SvgWriter.h"
#include "tool/Design.h"

ChartExplorer::ChartExplorer(QCustomPlot* chart, torival::ChartKind kind,
                             std::array<QCPGraph*, 2> series, const torival::ShownCurves& shown)
    : QObject(chart),
      Chart(chart),
      Kind(kind),
      Series(series),
      DesignVertical(chart->yAxis->range()),
      Overlay(new ReadoutOverlay(chart)),
      Shown(shown) {
  setObjectName(chart->objectName() + QStringLiteral("Explorer"));
  chart->setMouseTracking(true);
  // In the tab order, for the keyboard's readout and menu.
  chart->setFocusPolicy(Qt::StrongFocus);
  chart->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
  chart->axisRect()->setRangeDrag(Qt::Horizontal | Qt::Vertical);
  chart->axisRect()->setRangeZoom(Qt::Horizontal);
  chart->axisRect()->setRangeZoomFactor(torival::WheelZoomFactor);
  chart->setContextMenuPolicy(Qt::CustomContextMenu);
  chart->installEventFilter(this);
  connect(chart, &QCustomPlot::mouseMove, this,
          [this](QMouseEvent* event) { MouseMoved(event->position().toPoint()); });
  connect(chart, &QCustomPlot::mouseWheel, this,
          [this](QWheelEvent* event) { WheelTurned(*event); });
  connect(chart, &QCustomPlot::mouseDoubleClick, this, [this] { DoubleClicked(); });
  connect(chart, &QCustomPlot::afterReplot, Overlay, qOverload<>(&QWidget::update));
  connect(chart, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { RunGuarded(Chart, [&] { MenuRequested(at); }); });
}

void ChartExplorer::RestoreDesignView() {
  Chart->yAxis->setRange(DesignVertical);
  Chart->xAxis->rescale();  // keeps the range while both series are empty
}

void ChartExplorer::FitVertical() {
  const QCPRange keys = Chart->xAxis->range();
  if (const auto fitted = Shown.FittedRange(Kind, keys.lower, keys.upper)) {
    Chart->yAxis->setRange(fitted->Low, fitted->High);
    Chart->replot();
  }
}

bool ChartExplorer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Chart && event->type() == QEvent::KeyPress) {
    if (KeyPressed(static_cast<QKeyEvent&>(*event))) return true;
  }
  if (watched == Chart && (event->type() == QEvent::Leave || event->type() == QEvent::FocusOut)) {
    Overlay->HideReadout();
  }
  if (watched == Chart && event->type() == QEvent::Resize) Overlay->setGeometry(Chart->rect());
  return QObject::eventFilter(watched, event);
}

bool ChartExplorer::KeyPressed(const QKeyEvent& key) {
  // A step count beyond any key's.
  constexpr long long beyond = 1LL << 40;
  long long steps = 0;
  switch (key.key()) {
    case Qt::Key_Left:
      steps = -1;
      break;
    case Qt::Key_Right:
      steps = 1;
      break;
    case Qt::Key_Home:
      steps = -beyond;
      break;
    case Qt::Key_End:
      steps = beyond;
      break;
    case Qt::Key_Menu:
      MenuRequested(Chart->axisRect()->rect().center());
      return true;
    case Qt::Key_F10:
      if (!(key.modifiers() & Qt::ShiftModifier)) return false;
      MenuRequested(Chart->axisRect()->rect().center());
      return true;
    default:
      return false;
  }
  const std::optional<Readout>& shown = Overlay->Shown();
  const QCPRange view = Chart->xAxis->range();
  const std::optional<double> at = Shown.KeyboardKey(
      Kind, shown ? std::optional(shown->CursorKey) : std::nullopt, steps, view.lower, view.upper);
  if (at) {
    const QRect plot = Chart->axisRect()->rect();
    ShowReadoutAt(*at, QPoint(qRound(Chart->xAxis->coordToPixel(*at)), plot.center().y()));
  }
  return true;
}

void ChartExplorer::MouseMoved(const QPoint& position) {
  if (!Chart->axisRect()->rect().contains(position)) {
    Overlay->HideReadout();
    return;
  }
  ShowReadoutAt(Chart->xAxis->pixelToCoord(position.x()), position);
}

void ChartExplorer::ShowReadoutAt(double key, const QPoint& position) {
  const std::optional<torival::Readout> readout = Shown.ReadoutAt(Kind, key);
  if (!readout) {
    Overlay->HideReadout();
    return;
  }
  // Each line in the colour of the series it speaks of.
  Readout drawn{readout->CursorKey, {}};
  for (const torival::ReadoutLine& line : readout->Lines) {
    const QColor colour = line.Sequence ? Series.at(*line.Sequence)->pen().color()
                                        : Chart->xAxis->labelColor();
    drawn.Lines.push_back({ToQString(line.Text), colour});
  }
  Overlay->ShowReadout(drawn, position);
}

void ChartExplorer::WheelTurned(const QWheelEvent& event) {
  // The chart zooms after this signal, about the cursor, along the axis chosen here.
  Chart->axisRect()->setRangeZoom(event.modifiers() & Qt::ControlModifier ? Qt::Vertical
                                                                          : Qt::Horizontal);
}

void ChartExplorer::DoubleClicked() {
  RestoreDesignView();
  Chart->replot();
}

void ChartExplorer::MenuRequested(const QPoint& position) {
  Overlay->HideReadout();
  auto* menu = new QMenu(Chart);
  menu->setObjectName(QStringLiteral("ChartMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const auto add = [&](const char* name, const QString& text, void (ChartExplorer::*action)()) {
    QAction* item = menu->addAction(text);
    item->setObjectName(QString::fromLatin1(name));
    connect(item, &QAction::triggered, this,
            [this, action] { RunGuarded(Chart, [&] { (this->*action)(); }); });
  };
  add("CopyImageAction", ToQString(torival::TextOf("chart.copyImage")), &ChartExplorer::CopyImage);
  add("SaveImageAction", ToQString(torival::TextOf("chart.saveImage")), &ChartExplorer::AskAndSaveImage);
  add("SaveCsvAction", ToQString(torival::TextOf("chart.saveData")), &ChartExplorer::AskAndSaveCsv);
  menu->addSeparator();
  add("FitVerticalAction", ToQString(torival::TextOf("chart.fitVertical")), &ChartExplorer::FitVertical);
  menu->popup(Chart->mapToGlobal(position));
}

void ChartExplorer::CopyImage() {
  QGuiApplication::clipboard()->setImage(torival::PageImage(Figure(), torival::SavedChartScale));
}

torival::paper::Page ChartExplorer::Figure() const {
  const QCPRange keys = Chart->xAxis->range();
  const QCPRange values = Chart->yAxis->range();
  std::array<std::uint32_t, 2> colours{};
  for (std::size_t i = 0; i < Series.size(); ++i) colours[i] = Series[i]->pen().color().rgb() & 0xFFFFFFU;
  return Shown.Figure(Kind, {keys.lower, keys.upper, values.lower, values.upper}, colours);
}

QString ChartExplorer::FileName() const {
  return ToQString(Kind == torival::ChartKind::Signal ? torival::TextOf("file.signal")
                                                      : torival::TextOf("file.spectrum"));
}

void ChartExplorer::AskAndSaveImage() {
  const QString name = FileName() + QStringLiteral(".png");
  // A PNG's size is its filter's: for a report, or twice that for a projector.
  const QStringList filters = {ToQString(torival::TextOf("chart.pngFilter")), ToQString(torival::TextOf("chart.largePngFilter")),
                               ToQString(torival::TextOf("chart.svgFilter")), ToQString(torival::TextOf("chart.pdfFilter"))};
  QString chosen;
  const QString path = AskSavePath(Chart->window(), ToQString(torival::TextOf("chart.saveImageTitle")), name, filters,
                                   QStringLiteral("png"), &chosen);
  if (!path.isEmpty()) SaveImage(path, chosen == filters[1] ? 2 * torival::SavedChartScale : torival::SavedChartScale);
}

void ChartExplorer::AskAndSaveCsv() {
  const QString name = FileName() + QStringLiteral(".csv");
  const QString path = AskSavePath(Chart->window(), ToQString(torival::TextOf("chart.saveDataTitle")), name,
                                   {ToQString(torival::TextOf("chart.csvFilter"))}, QStringLiteral("csv"));
  if (!path.isEmpty()) SaveCsv(path);
}

bool ChartExplorer::SaveImage(const QString& path, double scale) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  const torival::paper::Page figure = Figure();
  const std::string bytes =
      suffix == QStringLiteral("pdf")   ? torival::paper::PdfBytes({FileName().toStdString(), {figure}})
      : suffix == QStringLiteral("svg") ? torival::paper::SvgText(figure)
                                        : torival::PagePng(figure, scale);
  return WriteFileOrSay(Chart->window(), path, bytes);
}

bool ChartExplorer::SaveCsv(const QString& path) {
  return WriteFileOrSay(Chart->window(), path, Csv());
}

std::string ChartExplorer::Csv() const {
  return Shown.Csv(Kind);
}

