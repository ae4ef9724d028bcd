// Reading values off the charts, zooming and panning, and taking them away through their menus.

#include <qcustomplot.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <map>
#include <random>
#include <sstream>

#include "ChartExplorer.h"
#include "GuiHelpers.h"
#include "ReadoutOverlay.h"
#include "Text.h"
#include "recalc/Catalogue.h"
#include "signal/AmplitudeSweep.h"
#include "signal/CodeTheory.h"

namespace {

class ChartExplorerTest : public WindowTest {
 protected:
  QCustomPlot* Chart(const char* name) const { return Find<QCustomPlot>(name); }

  QCPGraph* Series(const char* chart, const char* name) const {
    return Chart(chart)->findChild<QCPGraph*>(QString::fromLatin1(name));
  }

  ReadoutOverlay* Overlay(const char* chart) const {
    return Chart(chart)->findChild<ReadoutOverlay*>();
  }

  /** The pixel of a point of the plot, in the chart's coordinates. */
  static QPoint PixelOf(const QCustomPlot* chart, double key, double value) {
    return {qRound(chart->xAxis->coordToPixel(key)), qRound(chart->yAxis->coordToPixel(value))};
  }

  void Run(const QString& first, const QString& second) {
    Find<QLineEdit>("Sequence1Edit")->setText(first);
    Find<QLineEdit>("Sequence2Edit")->setText(second);
    QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
  }

  /** One notch of the wheel, away from the learner unless `away` is false. */
  static void Wheel(QCustomPlot* chart, QPoint at, Qt::KeyboardModifiers modifiers = {},
                    bool away = true) {
    QWheelEvent wheel(at, chart->mapToGlobal(at), QPoint(), QPoint(0, away ? 120 : -120),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(chart, &wheel);
  }

  /** Opens a chart's context menu and triggers one of its actions. */
  void Choose(const char* chart, const char* action) {
    QMenu* menu = OpenContextMenu(Chart(chart));
    ASSERT_NE(menu, nullptr) << chart;
    auto* item = menu->findChild<QAction*>(QString::fromLatin1(action));
    ASSERT_NE(item, nullptr) << action;
    menu->close();
    item->trigger();
  }

  /** Chooses a menu action that asks for a file, and answers the dialog with `path`. */
  void SaveThroughMenu(const char* chart, const char* action, const QString& path) {
    DialogAnswerer answerer([&](QDialog& dialog) {
      SelectFile(dialog, path);
      dialog.accept();
    });
    Choose(chart, action);
    EXPECT_EQ(answerer.Count(), 1);
  }

  QTemporaryDir Folder;
};

/** A colour close to the series colour among the pixels of an area. */
bool HasPixelNear(const QImage& image, const QRect& area, const QColor& colour) {
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
              std::abs(pixel.blue() - colour.blue()) <
          60) {
        return true;
      }
    }
  }
  return false;
}

TEST_F(ChartExplorerTest, TheSignalReadoutShowsTimeBitAndBothLevels) {
  auto* chart = Chart("SignalChart");
  const QPoint at = PixelOf(chart, 5.3, 0.0);
  QTest::mouseMove(chart, at);
  auto* overlay = Overlay("SignalChart");
  ASSERT_TRUE(overlay->isVisible());
  const Readout& readout = *overlay->Shown();
  const double t = chart->xAxis->pixelToCoord(at.x());
  ASSERT_EQ(readout.Lines.size(), 3U);
  EXPECT_EQ(readout.Lines[0].Text, QStringLiteral("t = %1, k = 6").arg(QString::number(t, 'g', 4)));
  const auto levelAt = [&](const char* name) {
    const QCPGraphDataContainer& data = *Series("SignalChart", name)->data();
    double level = 0;
    for (auto p = data.constBegin(); p != data.constEnd(); ++p) {
      if (p->key <= t) level = p->value;
    }
    return level;
  };
  EXPECT_EQ(readout.Lines[1].Text, QStringLiteral("1: %1").arg(levelAt("Signal1Series")));
  EXPECT_EQ(readout.Lines[1].Colour, QColor(Qt::red));
  EXPECT_EQ(readout.Lines[2].Text, QStringLiteral("2: %1").arg(levelAt("Signal2Series")));
  EXPECT_EQ(readout.Lines[2].Colour, QColor(0, 0, 160));

  // The label is drawn inside the chart, in the colours of the series.
  const QRect label = overlay->LabelRect();
  EXPECT_TRUE(chart->rect().contains(label));
  const QImage image = chart->grab().toImage();
  EXPECT_TRUE(HasPixelNear(image, label, Qt::red));
  EXPECT_TRUE(HasPixelNear(image, label, QColor(0, 0, 160)));

  // Near the right edge the label turns to the left of the mouse and stays inside.
  QTest::mouseMove(chart, QPoint(chart->axisRect()->rect().right() - 2, at.y()));
  EXPECT_TRUE(chart->rect().contains(overlay->LabelRect()));

  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(chart, &leave);
  EXPECT_FALSE(overlay->isVisible());
}

// The window and the page say the same under their readouts: both step the keyboard's readout
// through the rows of one table (web/tests/readouts.test.mjs reads it too) and must say its lines.
TEST_F(ChartExplorerTest, TheKeyboardReadoutSaysWhatTheSharedTableSays) {
  QFile file(QStringLiteral(TORIVAL_TEST_DATA "/readouts.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonArray rows = QJsonDocument::fromJson(file.readAll()).array();
  ASSERT_FALSE(rows.isEmpty());
  const std::map<QString, int> keys = {{QStringLiteral("ArrowLeft"), Qt::Key_Left},
                                       {QStringLiteral("ArrowRight"), Qt::Key_Right},
                                       {QStringLiteral("Home"), Qt::Key_Home},
                                       {QStringLiteral("End"), Qt::Key_End}};
  for (const QJsonValue& value : rows) {
    const QJsonObject row = value.toObject();
    SCOPED_TRACE(row[QStringLiteral("name")].toString().toStdString());
    for (const char* number : {"1", "2"}) {
      const auto code = torival::LineCodeOfKey(
          row[QStringLiteral("code") + QLatin1String(number)].toString().toStdString());
      ASSERT_TRUE(code.has_value());
      Find<QComboBox>(QStringLiteral("Code%1Box").arg(QLatin1String(number)).toLatin1())
          ->setCurrentText(ToQString(torival::LineCodeText(*code)));
    }
    Find<QCheckBox>("TheoryCheck")->setChecked(row[QStringLiteral("theory")].toBool());
    Run(row[QStringLiteral("seq1")].toString(), row[QStringLiteral("seq2")].toString());
    auto* chart =
        Chart(row[QStringLiteral("chart")].toString() == QLatin1String("signal") ? "SignalChart"
                                                                                 : "SpectrumChart");
    const int zoom = row[QStringLiteral("zoom")].toInt();
    for (int notch = 0; notch < std::abs(zoom); ++notch) {
      Wheel(chart, chart->axisRect()->rect().center(), {}, zoom > 0);
    }
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(chart, &leave);
    chart->setFocus();
    for (const QJsonValue& key : row[QStringLiteral("keys")].toArray()) {
      QTest::keyClick(chart, static_cast<Qt::Key>(keys.at(key.toString())));
    }
    QStringList said;
    if (const auto& readout = Overlay(chart->objectName().toLatin1())->Shown()) {
      for (const ReadoutLine& line : readout->Lines) said << line.Text;
    }
    QStringList expected;
    for (const QJsonValue& line : row[QStringLiteral("lines")].toArray()) {
      expected << line.toString();
    }
    EXPECT_EQ(said.join(QLatin1Char('|')).toStdString(),
              expected.join(QLatin1Char('|')).toStdString());
  }
}

// The keyboard alone reaches a chart's menu, as the page's: the menu key or Shift+F10.
TEST_F(ChartExplorerTest, TheMenuKeyAndShiftF10OpenAChartsMenu) {
  auto* chart = Chart("SpectrumChart");
  for (const auto& [key, modifiers] :
       {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
        std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
    chart->setFocus();
    QTest::keyClick(chart, key, modifiers);
    QMenu* menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
      menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      return menu != nullptr;
    })) << key;
    EXPECT_NE(menu->findChild<QAction*>(QStringLiteral("FitVerticalAction")), nullptr);
    menu->close();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
  }
}

TEST_F(ChartExplorerTest, TheSpectrumReadoutSnapsToTheNearestFrequency) {
  const int runs = Window->RunCount();
  auto* chart = Chart("SpectrumChart");
  QTest::mouseMove(chart, PixelOf(chart, 3.1416, 0.5));
  const Readout& readout = *Overlay("SpectrumChart")->Shown();
  const QCPGraphDataContainer& first = *Series("SpectrumChart", "Spectrum1Series")->data();
  const QCPGraphDataContainer& second = *Series("SpectrumChart", "Spectrum2Series")->data();
  const double w = chart->xAxis->pixelToCoord(PixelOf(chart, 3.1416, 0.5).x());
  int nearest = 0;
  for (int i = 0; i < first.size(); ++i) {
    if (std::abs(first.at(i)->key - w) < std::abs(first.at(nearest)->key - w)) nearest = i;
  }
  EXPECT_EQ(readout.CursorKey, first.at(nearest)->key);
  ASSERT_EQ(readout.Lines.size(), 3U);
  EXPECT_EQ(readout.Lines[0].Text,
            QStringLiteral("w = %1").arg(QString::number(first.at(nearest)->key, 'g', 4)));
  EXPECT_EQ(readout.Lines[1].Text,
            QStringLiteral("1: %1").arg(QString::number(first.at(nearest)->value, 'g', 4)));
  EXPECT_EQ(readout.Lines[2].Text,
            QStringLiteral("2: %1").arg(QString::number(second.at(nearest)->value, 'g', 4)));
  EXPECT_EQ(Window->RunCount(), runs) << "no recalculation";
}

TEST_F(ChartExplorerTest, WheelZoomsAboutTheCursorDragPansDoubleClickRestores) {
  auto* chart = Chart("SpectrumChart");
  const QCPRange designX = chart->xAxis->range();
  const QCPRange designY = chart->yAxis->range();
  EXPECT_EQ(designY, QCPRange(-0.05, 1.1));
  const QPoint at = PixelOf(chart, 2.0, 0.5);
  const double keyUnderCursor = chart->xAxis->pixelToCoord(at.x());

  Wheel(chart, at);
  EXPECT_LT(chart->xAxis->range().size(), designX.size());
  EXPECT_NEAR(chart->xAxis->pixelToCoord(at.x()), keyUnderCursor, 1e-9);
  EXPECT_EQ(chart->yAxis->range(), designY);

  const QCPRange zoomedX = chart->xAxis->range();
  Wheel(chart, at, Qt::ControlModifier);
  EXPECT_EQ(chart->xAxis->range(), zoomedX);
  EXPECT_LT(chart->yAxis->range().size(), designY.size());

  QTest::mousePress(chart, Qt::LeftButton, {}, at);
  QTest::mouseMove(chart, at + QPoint(60, 0));
  QTest::mouseRelease(chart, Qt::LeftButton, {}, at + QPoint(60, 0));
  EXPECT_LT(chart->xAxis->range().lower, zoomedX.lower) << "dragged right, so earlier keys";

  QTest::mouseDClick(chart, Qt::LeftButton, {}, at);
  EXPECT_EQ(chart->xAxis->range(), designX);
  EXPECT_EQ(chart->yAxis->range(), designY);

  // A recalculation also starts from the design view.
  Wheel(chart, at);
  Wheel(chart, at, Qt::ControlModifier);
  QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
  EXPECT_EQ(chart->xAxis->range(), designX);
  EXPECT_EQ(chart->yAxis->range(), designY);
}

TEST_F(ChartExplorerTest, FittingMakesALongRandomSpectrumVisibleAndDoubleClickUndoesIt) {
  std::mt19937 random(7);
  QString bits;
  for (int i = 0; i < 4096; ++i) bits += QLatin1Char(random() % 2 == 0 ? '0' : '1');
  Run(bits, bits);
  auto* chart = Chart("SpectrumChart");
  Choose("SpectrumChart", "FitVerticalAction");
  const QCPRange fitted = chart->yAxis->range();
  EXPECT_LT(fitted.upper, 0.6);
  for (const auto* series :
       {Series("SpectrumChart", "Spectrum1Series"), Series("SpectrumChart", "Spectrum2Series")}) {
    for (const QCPGraphData& p : *series->data()) EXPECT_TRUE(fitted.contains(p.value));
  }
  chart->replot();
  EXPECT_GE(chart->yAxis->tickVector().size(), 3) << "labels remain on the narrow range";
  QTest::mouseDClick(chart, Qt::LeftButton, {}, chart->axisRect()->rect().center());
  EXPECT_EQ(chart->yAxis->range(), QCPRange(-0.05, 1.1));
}

/** The rows of a CSV text below its header, each cut at its commas. */
std::vector<std::vector<std::string>> CsvRows(const QByteArray& bytes, std::string& header) {
  std::istringstream lines(bytes.toStdString());
  std::getline(lines, header);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells(1);
    for (char c : line) {
      if (c == ',') {
        cells.emplace_back();
      } else {
        cells.back().push_back(c);
      }
    }
    rows.push_back(cells);
  }
  return rows;
}

/** The rows of a CSV file below its header; fails the test when the file cannot be read. */
std::vector<std::vector<std::string>> ReadCsv(const QString& path, std::string& header) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return CsvRows(file.readAll(), header);
}

TEST_F(ChartExplorerTest, TheSpectrumCsvHoldsTheSeriesExactly) {
  Run(QStringLiteral("100111010001"), QString());
  const QString path = Folder.filePath(QStringLiteral("spectra.csv"));
  SaveThroughMenu("SpectrumChart", "SaveCsvAction", path);
  std::string header;
  const auto rows = ReadCsv(path, header);
  EXPECT_EQ(header, "w,amplitude1,amplitude2");
  const QCPGraphDataContainer& first = *Series("SpectrumChart", "Spectrum1Series")->data();
  ASSERT_EQ(rows.size(), 800U);
  for (int i = 0; i < 800; ++i) {
    ASSERT_EQ(rows[i].size(), 3U) << i;
    EXPECT_EQ(FloatIn(rows[i][0]), static_cast<float>(first.at(i)->key)) << i;
    EXPECT_EQ(FloatIn(rows[i][1]), static_cast<float>(first.at(i)->value)) << i;
    EXPECT_TRUE(rows[i][2].empty()) << "sequence 2 has no points";
  }
}

TEST_F(ChartExplorerTest, TheSignalCsvHoldsEveryPointOfBothSeries) {
  Run(QStringLiteral("100111010001"), QStringLiteral("0110"));
  const QString path = Folder.filePath(QStringLiteral("signals.csv"));
  ASSERT_TRUE(
      Window->findChild<ChartExplorer*>(QStringLiteral("SignalChartExplorer"))->SaveCsv(path));
  std::string header;
  const auto rows = ReadCsv(path, header);
  EXPECT_EQ(header, "sequence,t,y");
  const QCPGraphDataContainer& first = *Series("SignalChart", "Signal1Series")->data();
  const QCPGraphDataContainer& second = *Series("SignalChart", "Signal2Series")->data();
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(first.size() + second.size()));
  EXPECT_EQ(rows.front(), (std::vector<std::string>{"1", "0", "1"}));
  const auto& last = rows.back();
  EXPECT_EQ(last[0], "2");
  EXPECT_EQ(FloatIn(last[1]), static_cast<float>((second.constEnd() - 1)->key));
  EXPECT_EQ(FloatIn(last[2]), static_cast<float>((second.constEnd() - 1)->value));
}

// A chart taken out of the window stands alone: its legend names each sequence's code in its
// pen's colour, under the axes' names with their units; the PNG is sharp enough for a report,
// or for a projector at twice the size, and an SVG and a PDF of it open.
TEST_F(ChartExplorerTest, ImagesAreSavedAndCopiedWithALegendNamingTheCodes) {
  Run(QStringLiteral("1011000011000000101"), QStringLiteral("0110"));
  const QSize size(static_cast<int>(torival::FigureWidth * torival::SavedChartScale),
                   static_cast<int>(torival::FigureHeight * torival::SavedChartScale));
  const QString png = Folder.filePath(QStringLiteral("signals.png"));
  SaveThroughMenu("SignalChart", "SaveImageAction", png);
  const QImage image(png);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), size);
  // The legend's strokes lie under the axes' names, in the pens' colours, where no curve goes.
  const QRect legend(0, image.height() * 86 / 100, image.width() / 2, image.height() * 14 / 100);
  EXPECT_TRUE(HasPixelNear(image, legend, QColor(255, 0, 0)));
  EXPECT_TRUE(HasPixelNear(image, legend, QColor(0, 0, 160)));

  {
    DialogAnswerer larger([&](QDialog& dialog) {
      auto& files = static_cast<QFileDialog&>(dialog);
      files.selectNameFilter(files.nameFilters().at(1));
      SelectFile(dialog, Folder.filePath(QStringLiteral("projector.png")));
      dialog.accept();
    });
    Choose("SpectrumChart", "SaveImageAction");
  }
  EXPECT_EQ(QImage(Folder.filePath(QStringLiteral("projector.png"))).size(), size * 2);

  const QString svg = Folder.filePath(QStringLiteral("signals.svg"));
  SaveThroughMenu("SignalChart", "SaveImageAction", svg);
  QFile svgFile(svg);
  ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(svgFile.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral("1: Код Миллера")) && text.contains(QStringLiteral("2: Потенциальный код NRZ")));
  EXPECT_TRUE(text.contains(QStringLiteral("t, битовых интервалов")));

  const QString pdf = Folder.filePath(QStringLiteral("spectra.pdf"));
  SaveThroughMenu("SpectrumChart", "SaveImageAction", pdf);
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(5).startsWith("%PDF"));

  QApplication::clipboard()->clear();
  Choose("SignalChart", "CopyImageAction");
  EXPECT_EQ(QApplication::clipboard()->image().size(), size);
}

TEST_F(ChartExplorerTest, AnUnwritablePathIsReportedAndLeavesNoFile) {
  const QString path = Folder.filePath(QStringLiteral("missing/spectra.csv"));
  auto* explorer = Window->findChild<ChartExplorer*>(QStringLiteral("SpectrumChartExplorer"));
  for (const bool image : {false, true}) {
    BoxAnswerer boxes;
    EXPECT_FALSE(image ? explorer->SaveImage(path) : explorer->SaveCsv(path));
    ASSERT_EQ(boxes.Seen().size(), 1U);
    EXPECT_EQ(boxes.Seen()[0].ObjectName, QStringLiteral("WriteErrorBox"));
    EXPECT_TRUE(boxes.Seen()[0].Text.contains(path)) << boxes.Seen()[0].Text.toStdString();
  }
  EXPECT_EQ(QDir(Folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
}

TEST_F(ChartExplorerTest, EveryCodeItemAndPageTabStatesItsRule) {
  // Each item its own code's rule: sequence 2's list skips Miller, and its later items too
  // must not take their neighbour's.
  for (const auto& [name, sequence] : {std::pair{"Code1Box", torival::Sequence::First},
                                       std::pair{"Code2Box", torival::Sequence::Second}}) {
    auto* box = Find<QComboBox>(name);
    for (int i = 0; i < box->count(); ++i) {
      const auto code = torival::LineCodeOfText(box->itemText(i).toStdString(), sequence);
      ASSERT_TRUE(code.has_value()) << name << " " << i;
      EXPECT_EQ(box->itemData(i, Qt::ToolTipRole).toString().toStdString(),
                torival::DefinitionOf(*code).Rule)
          << name << " " << i;
    }
  }
  auto* box = Find<QComboBox>("Code1Box");
  EXPECT_TRUE(
      box->itemData(0, Qt::ToolTipRole).toString().contains(QStringLiteral("бит 1 — уровень −1")));
  auto* pages = Find<QTabWidget>("CodedFormPages");
  for (int i = 0; i < pages->count(); ++i) {
    EXPECT_FALSE(pages->tabToolTip(i).isEmpty()) << i;
  }
  EXPECT_TRUE(pages->tabToolTip(0).contains(QStringLiteral("O(k) = I(k) ⊕ O(k−3) ⊕ O(k−5)")));
  EXPECT_TRUE(pages->tabToolTip(5).contains(QStringLiteral("0000 → 11110")));
  EXPECT_TRUE(pages->tabToolTip(2).contains(QStringLiteral("p1 = d1 ⊕ d2 ⊕ d4")));
}

}  // namespace

// «теория»: off at start-up, so the spectrum chart looks as it always has; ticked, each
// spectrum gets its theory as a thin dashed line in its colour over a light band; unticked, the
// chart is as before to the pixel.
TEST_F(ChartExplorerTest, TheTheoryIsADashedCurveOverABandOnlyWhenTicked) {
  // A constant NRZ sequence: its spectrum lies far below what random bits give, away from 0.
  // Sequence 2 is left empty, so that its band lies over nothing of sequence 1's.
  Find<QComboBox>("Code1Box")->setCurrentIndex(0);
  Run(QStringLiteral("111111111111"), QString());
  auto* chart = Chart("SpectrumChart");
  auto* theory = Find<QCheckBox>("TheoryCheck");
  ASSERT_FALSE(theory->isChecked());
  EXPECT_EQ(theory->text(), QStringLiteral("теория"));
  EXPECT_TRUE(
      theory->toolTip().contains(QStringLiteral("случайной последовательности той же длины")));
  chart->replot();
  const QImage before = chart->grab().toImage();

  QTest::mouseClick(theory, Qt::LeftButton);
  chart->replot();
  const QImage with = chart->grab().toImage();
  const QCPGraph* curve = Series("SpectrumChart", "Theory1Series");
  const QCPGraph* spectrum = Series("SpectrumChart", "Spectrum1Series");
  ASSERT_EQ(curve->data()->size(), 800);
  EXPECT_EQ(curve->pen().style(), Qt::DashLine);
  EXPECT_EQ(curve->pen().width(), 1);

  // Where sequence 1's spectrum keeps well away from its theory for 60 columns, the theory's
  // own pixels show: red along its line with gaps between the dashes, light red in its band.
  const auto rowOf = [&](const QCPGraph* graph, int column) {
    const double key = chart->xAxis->pixelToCoord(column);
    const auto p = graph->data()->findBegin(key, false);
    return qRound(chart->yAxis->coordToPixel(p->value));
  };
  const QRect plot = chart->axisRect()->rect();
  int start = -1;
  for (int x = plot.left() + 10; x + 60 < plot.right() && start < 0; ++x) {
    bool clear = true;
    for (int c = x; c < x + 60 && clear; ++c)
      clear = std::abs(rowOf(curve, c) - rowOf(spectrum, c)) > 12;
    if (clear) start = x;
  }
  ASSERT_GE(start, 0) << "no stretch where the spectrum keeps away from the theory";
  const auto red = [](QColor pixel) {
    return pixel.red() > 170 && pixel.green() < 130 && pixel.blue() < 130;
  };
  int onLine = 0;
  int shaded = 0;
  for (int c = start; c < start + 60; ++c) {
    const int y = rowOf(curve, c);
    bool found = false;
    for (int dy = -1; dy <= 1; ++dy) found = found || red(with.pixelColor(c, y + dy));
    onLine += found ? 1 : 0;
    EXPECT_FALSE(red(before.pixelColor(c, y))) << c;
    const QColor band = with.pixelColor(c, y - 4);
    shaded += band.red() > 200 && band.green() > 150 && band.green() < 250 && band.blue() < 250 &&
                      band != before.pixelColor(c, y - 4)
                  ? 1
                  : 0;
  }
  EXPECT_GT(onLine, 15) << "the theory's line shows";
  EXPECT_LT(onLine, 55) << "with gaps between its dashes";
  EXPECT_GT(shaded, 30) << "over its shaded band";

  QTest::mouseClick(theory, Qt::LeftButton);
  chart->replot();
  EXPECT_EQ(chart->grab().toImage(), before);
}

// With the theory shown, the readout gives it after each sequence's amplitude, and the chart's
// CSV adds its columns; an empty sequence has neither.
TEST_F(ChartExplorerTest, TheReadoutAndTheCsvAddTheTheory) {
  Run(QStringLiteral("100111010001"), QString());
  QTest::mouseClick(Find<QCheckBox>("TheoryCheck"), Qt::LeftButton);
  auto* chart = Chart("SpectrumChart");
  QTest::mouseMove(chart, PixelOf(chart, 2.0, 0.5));
  const Readout& readout = *Overlay("SpectrumChart")->Shown();
  ASSERT_EQ(readout.Lines.size(), 3U);
  const QCPGraphDataContainer& theory = *Series("SpectrumChart", "Theory1Series")->data();
  const auto at = theory.findBegin(readout.CursorKey, false);
  EXPECT_EQ(readout.Lines[2].Text,
            QStringLiteral("теория 1: %1").arg(QString::number(at->value, 'g', 4)));
  EXPECT_EQ(readout.Lines[2].Colour, QColor(Qt::red));
  EXPECT_TRUE(Series("SpectrumChart", "Theory2Series")->data()->isEmpty());

  const QString path = Folder.filePath(QStringLiteral("theory.csv"));
  ASSERT_TRUE(
      Window->findChild<ChartExplorer*>(QStringLiteral("SpectrumChartExplorer"))->SaveCsv(path));
  std::string header;
  const auto rows = ReadCsv(path, header);
  EXPECT_EQ(header, "w,amplitude1,amplitude2,theory1,theory2");
  ASSERT_EQ(rows.size(), 800U);
  const double expected = std::sqrt(torival::ExpectedSquaredAmplitude(
      torival::LineCode::Miller, 12, torival::SweepFrequencies()[400]));
  EXPECT_EQ(FloatIn(rows[400][3]), static_cast<float>(expected));
  ASSERT_EQ(rows[400].size(), 5U);
  EXPECT_TRUE(rows[400][2].empty() && rows[400][4].empty()) << "sequence 2 has neither";
}
