// Colours, pen styles, pen widths and grids of the curves.

#include <qcustomplot.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QColorDialog>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "ClickLabel.h"
#include "GuiHelpers.h"
#include "LineStyleComboBox.h"
#include "UpDown.h"

namespace {

// Works the pen, colour and grid controls with mouse and key events, then reads the result back
// from the plotted curves, so the whole way from control to plot is covered. The helpers find
// curves and controls by object name, and a curve's pen is checked in both charts, because one
// setting serves a sequence's spectrum and its signal. The window's run counter, read before and
// after an action, tells a mere redraw of the pens from a new calculation. A dialog's answerer has
// to exist before the click that opens the dialog.
class SettingsTest : public WindowTest {
 protected:
  // Tries the spectrum chart first, then the signal chart. A name found in neither records a
  // failure and gives null, which the callers dereference at once, so pass only names that exist.
  QCPGraph* Series(const char* name) const {
    for (const char* chart : {"SpectrumChart", "SignalChart"}) {
      if (auto* series =
              Find<QCustomPlot>(chart)->findChild<QCPGraph*>(QString::fromLatin1(name))) {
        return series;
      }
    }
    ADD_FAILURE() << name;
    return nullptr;
  }

  void ExpectPen(const char* spectrum, const char* signal, Qt::PenStyle style, int width,
                 const QColor& colour) {
    for (const char* name : {spectrum, signal}) {
      EXPECT_EQ(Series(name)->pen().style(), style) << name;
      EXPECT_EQ(Series(name)->pen().width(), width) << name;
      EXPECT_EQ(Series(name)->pen().color(), colour) << name;
    }
  }

  // The item is a zero-based row of the popup list. The wait comes first because the row's
  // rectangle is only meaningful once the list is laid out on screen, and the click goes to the
  // viewport, in whose coordinates that rectangle is given. A failed wait leaves only this helper;
  // the calling test goes on.
  void PickStyle(const char* picker, int item) {
    auto* box = Find<LineStyleComboBox>(picker);
    box->showPopup();
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(item, 0)).center());
  }

  void ClickArrow(const char* upDown, const char* arrow) {
    QTest::mouseClick(Find<UpDown>(upDown)->findChild<QToolButton*>(QString::fromLatin1(arrow)),
                      Qt::LeftButton);
  }

  const QColor Red{Qt::red};
  // Not Qt::darkBlue, whose blue is 128.
  const QColor DarkBlue{0, 0, 160};
};

TEST_F(SettingsTest, APenStyleActsAtOnceAndSurvivesRunsAndColours) {
  const int runs = Window->RunCount();
  PickStyle("Style1Box", 3);
  EXPECT_EQ(Window->RunCount(), runs) << "no recalculation";
  ExpectPen("Spectrum1Series", "Signal1Series", Qt::DashDotLine, 4, Red);
  // The other sequence's pen must stay as it was at the start.
  ExpectPen("Spectrum2Series", "Signal2Series", Qt::SolidLine, 2, DarkBlue);

  Window->Recalculate();
  ExpectPen("Spectrum1Series", "Signal1Series", Qt::DashDotLine, 4, Red);

  // The click below returns only after the dialog is answered, which is why the count can be
  // checked right after it.
  DialogAnswerer answerer([](QDialog& dialog) {
    static_cast<QColorDialog&>(dialog).setCurrentColor(Qt::darkGreen);
    dialog.accept();
  });
  QTest::mouseClick(Find<ClickLabel>("Colour1Swatch"), Qt::LeftButton);
  ASSERT_EQ(answerer.Count(), 1);
  ExpectPen("Spectrum1Series", "Signal1Series", Qt::DashDotLine, 4, QColor(Qt::darkGreen));
}

TEST_F(SettingsTest, ArrowsChangeTheWidthWithinOneToFive) {
  std::vector<std::string> order;
  // Each signal notes what is already true when it arrives: Changing still sees the old pen width,
  // Click already sees the new position. Going from 4 to 5 therefore gives "changing 4", then
  // "click 5".
  QObject::connect(Find<UpDown>("Width1Stepper"), &UpDown::Changing, [&] {
    order.push_back("changing " + std::to_string(Series("Spectrum1Series")->pen().width()));
  });
  QObject::connect(Find<UpDown>("Width1Stepper"), &UpDown::Click, [&] {
    order.push_back("click " + std::to_string(Find<UpDown>("Width1Stepper")->Position()));
  });
  const int runs = Window->RunCount();
  ClickArrow("Width1Stepper", "Up");
  ExpectPen("Spectrum1Series", "Signal1Series", Qt::SolidLine, 5, Red);
  EXPECT_EQ(Find<QLineEdit>("Width1Edit")->text(), QStringLiteral("5"));
  // At the upper limit both signals still arrive, but the width stays at 5.
  ClickArrow("Width1Stepper", "Up");
  ExpectPen("Spectrum1Series", "Signal1Series", Qt::SolidLine, 5, Red);
  EXPECT_EQ(order, (std::vector<std::string>{"changing 4", "click 5", "changing 5", "click 5"}));

  // From 2 the first click gives 1, and the second meets the lower limit.
  ClickArrow("Width2Stepper", "Down");
  ClickArrow("Width2Stepper", "Down");
  ExpectPen("Spectrum2Series", "Signal2Series", Qt::SolidLine, 1, DarkBlue);
  EXPECT_EQ(Window->RunCount(), runs);
}

TEST_F(SettingsTest, ATypedWidthTakesEffectAtTheNextRun) {
  struct Case {
    const char* Typed;
    int Width;
  };
  // The cases share one window, so the width goes 2, 3, 5, 1. Each expected width differs from the
  // one before it, so a typed value that was ignored would show. The 0 is raised to the lower
  // limit of 1.
  for (const Case& c : {Case{"3", 3}, Case{"5", 5}, Case{"0", 1}}) {
    auto* field = Find<QLineEdit>("Width2Edit");
    field->clear();
    field->setFocus();
    QTest::keyClicks(field, QString::fromLatin1(c.Typed));
    const int before = Series("Spectrum2Series")->pen().width();
    EXPECT_EQ(Series("Signal2Series")->pen().width(), before) << "not before the next run";
    Window->Recalculate();
    ExpectPen("Spectrum2Series", "Signal2Series", Qt::SolidLine, c.Width, DarkBlue);
  }
}

TEST_F(SettingsTest, TheGridSwitchShowsAndHidesTheEightGridPens) {
  auto grids = [&] {
    std::vector<bool> shown;
    for (const char* chart : {"SpectrumChart", "SignalChart"}) {
      auto* plot = Find<QCustomPlot>(chart);
      shown.push_back(plot->yAxis->grid()->visible());
      shown.push_back(plot->xAxis->grid()->visible());
      shown.push_back(plot->xAxis->grid()->subGridVisible());
      shown.push_back(plot->yAxis->grid()->subGridVisible());
    }
    return shown;
  };
  // The grids of the top and right axes are compared with their own state at the start, since the
  // switch must leave them alone whatever that state is.
  auto sideGrids = [&] {
    std::vector<bool> shown;
    for (const char* chart : {"SpectrumChart", "SignalChart"}) {
      for (QCPAxis* axis : {Find<QCustomPlot>(chart)->xAxis2, Find<QCustomPlot>(chart)->yAxis2}) {
        shown.push_back(axis->grid()->visible());
        shown.push_back(axis->grid()->subGridVisible());
      }
    }
    return shown;
  };
  const std::vector<bool> sides = sideGrids();
  const int runs = Window->RunCount();
  EXPECT_EQ(grids(), std::vector<bool>(8, true));
  QTest::mouseClick(Find<QCheckBox>("GridCheck"), Qt::LeftButton);
  EXPECT_EQ(grids(), std::vector<bool>(8, false));
  EXPECT_EQ(sideGrids(), sides);
  QTest::mouseClick(Find<QCheckBox>("GridCheck"), Qt::LeftButton);
  EXPECT_EQ(grids(), std::vector<bool>(8, true));
  EXPECT_EQ(sideGrids(), sides);
  EXPECT_EQ(Window->RunCount(), runs);
}

TEST_F(SettingsTest, TheColourDialogOpensOnTheLastAcceptedColourAndAlwaysRedraws) {
  std::vector<QColor> openedOn;
  // Captured by reference, so changing it between clicks changes how the same answerer treats the
  // next dialog.
  bool accept = true;
  DialogAnswerer answerer([&](QDialog& dialog) {
    auto& colours = static_cast<QColorDialog&>(dialog);
    openedOn.push_back(colours.currentColor());
    if (accept) {
      colours.setCurrentColor(QColor(10, 200, 30));
      dialog.accept();
    } else {
      // Yellow is chosen and then rejected, so it would be seen if it leaked into the pen or into
      // the next dialog's opening colour.
      colours.setCurrentColor(Qt::yellow);
      dialog.reject();
    }
  });
  int runs = Window->RunCount();
  QTest::mouseClick(Find<ClickLabel>("Colour1Swatch"), Qt::LeftButton);
  EXPECT_EQ(Window->RunCount(), ++runs);
  ExpectPen("Spectrum1Series", "Signal1Series", Qt::SolidLine, 4, QColor(10, 200, 30));

  accept = false;
  QTest::mouseClick(Find<ClickLabel>("Colour2Swatch"), Qt::LeftButton);
  EXPECT_EQ(Window->RunCount(), ++runs) << "a cancelled dialog still redraws";
  ExpectPen("Spectrum2Series", "Signal2Series", Qt::SolidLine, 2, DarkBlue);
  EXPECT_EQ(Series("Spectrum2Series")->dataCount(), 800);

  QTest::mouseClick(Find<ClickLabel>("Colour2Swatch"), Qt::LeftButton);
  ASSERT_EQ(openedOn.size(), 3U);
  // The first dialog opens on black, not on the curve's red. The second belongs to the other
  // swatch yet opens on the colour accepted for sequence 1, so both swatches share one remembered
  // colour.
  EXPECT_EQ(openedOn[0], QColor(Qt::black));
  EXPECT_EQ(openedOn[1], QColor(10, 200, 30));
  EXPECT_EQ(openedOn[2], QColor(10, 200, 30)) << "a cancelled choice is not remembered";
  // Two runs from the start-up and one for each of the three dialogs, accepted or not.
  EXPECT_EQ(Window->RunCount(), 2 + 3) << "closing the dialog never re-runs the start-up";
}

}  // namespace
