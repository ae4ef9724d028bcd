// The pen-style picker on its own: no window of the program around it.

#include "LineStyleComboBox.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

// The fixture gives each test its own Box, so a style or maximum set in one test doesn't carry
// over to the next.
class LineStyleComboBoxTest : public ::testing::Test {
 protected:
  // Showing is a separate step because the list is filled on first show, and some checks or setter
  // calls have to come before that. The ASSERT ends only this function; the calling test runs on,
  // already marked as failed.
  void Show() {
    Box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Box));
  }

  QStringList Texts() const {
    QStringList texts;
    for (int i = 0; i < Box.count(); ++i) texts << Box.itemText(i);
    return texts;
  }

  LineStyleComboBox Box;
};

TEST_F(LineStyleComboBoxTest, AFreshInstanceOffersFiveStylesWithDotSelected) {
  EXPECT_EQ(Box.count(), 0) << "the list is built when the control is first shown";
  EXPECT_EQ(Box.height(), 23);
  Show();
  EXPECT_EQ(Texts(), QStringList({"Ancho 1", "Ancho 2", "Ancho 3", "Ancho 4", "Ancho 5"}));
  // Items stand in PenStyle order from Solid at 0, so Dot is item 2, and a maximum of DashDotDot
  // at position 4 gives the five items.
  EXPECT_EQ(Box.currentIndex(), 2);
  EXPECT_EQ(Box.LineStyle(), PenStyle::Dot);
  EXPECT_EQ(Box.MaxLineStyle(), PenStyle::DashDotDot);
  EXPECT_EQ(Box.view()->sizeHintForRow(0), 17);
}

TEST_F(LineStyleComboBoxTest, SettersFollowTheirRulesWithoutAChangeSignal) {
  Show();
  QSignalSpy changes(&Box, &LineStyleComboBox::Change);
  struct Step {
    const char* What;
    std::function<void(LineStyleComboBox&)> Do;
    PenStyle Style;
    int Count;
    // The expected current index; -1 means that no item is selected.
    int Selected;
  };
  // The steps build on one another, so their order matters. Clear sits at position 5: with five
  // items it is refused, but once the maximum is InsideFrame there are seven items and it can be
  // selected. Lowering the maximum to Dash leaves items 0 and 1, and the style stays Clear without
  // an item to show it.
  const Step steps[] = {
      {"a style above the maximum is ignored", [](auto& b) { b.SetLineStyle(PenStyle::Clear); },
       PenStyle::Dot, 5, 2},
      {"solid selects the first item", [](auto& b) { b.SetLineStyle(PenStyle::Solid); },
       PenStyle::Solid, 5, 0},
      {"raising the maximum keeps the selection",
       [](auto& b) { b.SetMaxLineStyle(PenStyle::InsideFrame); }, PenStyle::Solid, 7, 0},
      {"now clear is offered", [](auto& b) { b.SetLineStyle(PenStyle::Clear); }, PenStyle::Clear, 7,
       5},
      {"lowering it below the style leaves no item selected",
       [](auto& b) { b.SetMaxLineStyle(PenStyle::Dash); }, PenStyle::Clear, 2, -1},
      {"raising it again selects the style once more",
       [](auto& b) { b.SetMaxLineStyle(PenStyle::DashDotDot); }, PenStyle::Clear, 5, -1},
  };
  for (const Step& step : steps) {
    step.Do(Box);
    EXPECT_EQ(Box.LineStyle(), step.Style) << step.What;
    EXPECT_EQ(Box.count(), step.Count) << step.What;
    EXPECT_EQ(Box.currentIndex(), step.Selected) << step.What;
  }
  EXPECT_EQ(Box.itemText(Box.count() - 1), QStringLiteral("Ancho 5"));
  // The selection moved from 2 to 0, to 5 and to -1 along the way, all without Change being
  // emitted.
  EXPECT_EQ(changes.count(), 0);
}

TEST_F(LineStyleComboBoxTest, LoweringTheMaximumBelowDotKeepsReportingDot) {
  Show();
  Box.SetMaxLineStyle(PenStyle::Dash);
  EXPECT_EQ(Box.count(), 2);
  EXPECT_EQ(Box.currentIndex(), -1);
  // With no item selected the style can't come from the current index; the control keeps it
  // separately.
  EXPECT_EQ(Box.LineStyle(), PenStyle::Dot);
}

TEST_F(LineStyleComboBoxTest, PickingTheThirdItemByMouseReportsClickThenChange) {
  // Dot is the default, so the test starts from Solid to make picking the third item a real
  // change.
  Box.SetLineStyle(PenStyle::Solid);
  Show();
  // Both signals write to one list, which is what makes their order visible.
  std::vector<std::pair<const char*, PenStyle>> seen;
  QObject::connect(&Box, &LineStyleComboBox::Click,
                   [&] { seen.emplace_back("click", Box.LineStyle()); });
  QObject::connect(&Box, &LineStyleComboBox::Change,
                   [&] { seen.emplace_back("change", Box.LineStyle()); });
  Box.showPopup();
  QAbstractItemView* list = Box.view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
  // visualRect is in viewport coordinates, so the click below goes to the viewport and not to the
  // view itself.
  const QRect third = list->visualRect(list->model()->index(2, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
  ASSERT_EQ(seen.size(), 2U);
  EXPECT_STREQ(seen[0].first, "click");
  EXPECT_STREQ(seen[1].first, "change");
  EXPECT_EQ(seen[1].second, PenStyle::Dot);
}

TEST(DrawLineStyleItem, DrawsAFramedSampleLineSevenPixelsIn) {
  const QRect item(0, 0, 145, 17);
  QImage image(item.size(), QImage::Format_RGB32);
  const QColor background(0, 0, 255);
  const QColor box(Qt::white);
  {
    // The inner scope ends the painter before the pixels are read. The image starts uninitialised,
    // so the background checks also need the function to paint outside the frame.
    QPainter painter(&image);
    DrawLineStyleItem(painter, item, 0, background, box);
  }
  const QRgb grey = qRgb(128, 128, 128);
  // 17 / 2 = 8, the middle row. With a width of 145 the line's last pixel is at x = 137 and the
  // frame's right side at x = 140.
  const int y = item.height() / 2;
  // The sample line: from x = 7 to x = width - 8, nothing of it on either side.
  EXPECT_EQ(image.pixel(6, y), box.rgb());
  EXPECT_EQ(image.pixel(7, y), grey);
  EXPECT_EQ(image.pixel(item.width() - 8, y), grey);
  EXPECT_EQ(image.pixel(item.width() - 7, y), box.rgb());
  // The frame: 4 px in from the sides, 2 px from top and bottom, over the background.
  EXPECT_EQ(image.pixel(3, y), background.rgb());
  EXPECT_EQ(image.pixel(4, y), grey);
  EXPECT_EQ(image.pixel(item.width() - 5, y), grey);
  EXPECT_EQ(image.pixel(item.width() - 4, y), background.rgb());
  EXPECT_EQ(image.pixel(20, 1), background.rgb());
  EXPECT_EQ(image.pixel(20, 2), grey);
  EXPECT_EQ(image.pixel(20, item.height() - 3), grey);
  EXPECT_EQ(image.pixel(20, item.height() - 2), background.rgb());
}

TEST(DrawLineStyleItem, EachItemDrawsItsOwnStyle) {
  auto linePixels = [](int index) {
    QImage image(145, 17, QImage::Format_RGB32);
    QPainter painter(&image);
    // Background and box are both white, so any other colour in the counted row belongs to the
    // sample line.
    DrawLineStyleItem(painter, image.rect(), index, Qt::white, Qt::white);
    painter.end();
    int grey = 0;
    // From 7 to 137 is 131 pixels, the full length of the line; the frame's sides at 4 and 140
    // stay out of the count.
    for (int x = 7; x <= 137; ++x) grey += image.pixel(x, 8) != qRgb(255, 255, 255);
    return grey;
  };
  EXPECT_EQ(linePixels(0), 131) << "solid";
  EXPECT_LT(linePixels(1), 131) << "dash";
  EXPECT_LT(linePixels(2), linePixels(1)) << "dot";
  EXPECT_EQ(linePixels(5), 0) << "clear";
  EXPECT_EQ(linePixels(6), 131) << "inside frame draws solid";
}

}  // namespace
