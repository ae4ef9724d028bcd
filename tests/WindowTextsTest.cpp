// Every text the window shows, walked widget by widget, is one of the table's, filled in or not:
// a caption typed into the window's code instead would be missed by a second language.

#include <qcustomplot.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ChannelWindow.h"
#include "GuiHelpers.h"
#include "LineStyleComboBox.h"
#include "Look.h"
#include "Text.h"
#include "signal/LineCode.h"
#include "texts/Texts.h"

namespace {

/** Whether a text says anything in words: one without a letter (a number, "1:", "✂") is data. */
bool HasWords(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

/** Each text of the table, and each of its lines, with any {name} standing for anything. */
std::vector<std::regex> TablePatterns() {
  static const std::regex Placeholder(R"(\\\{\w+\\\})");
  static const std::regex Special(R"([.^$|()\[\]{}*+?\\])");
  std::vector<std::regex> patterns;
  for (const torival::TextEntry& entry : torival::AllTexts()) {
    std::string text(entry.Russian);
    std::vector<std::string> lines = {text};
    for (std::size_t at = 0, next; (next = text.find('\n', at)) != std::string::npos; at = next + 1)
      lines.push_back(text.substr(at, next - at));
    lines.push_back(text.substr(text.rfind('\n') + 1));
    for (const std::string& line : lines) {
      const std::string escaped = std::regex_replace(line, Special, R"(\$&)");
      patterns.emplace_back(std::regex_replace(escaped, Placeholder, ".*"));
    }
  }
  return patterns;
}

/** The lines of a shown text that no text of the table accounts for. */
std::vector<std::string> Unaccounted(const QString& shown) {
  static const std::vector<std::regex> patterns = TablePatterns();
  const auto said = [](const std::string& text) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const std::regex& pattern) { return std::regex_match(text, pattern); });
  };
  if (!HasWords(shown) || said(shown.toStdString())) return {};
  std::vector<std::string> lines;
  for (const QString& line : shown.split(QLatin1Char('\n'))) {
    if (HasWords(line) && !said(line.toStdString())) lines.push_back(line.toStdString());
  }
  return lines;
}

/** Every text a widget shows or offers: its caption, tooltip, items, tabs, actions, titles. */
QStringList TextsOf(QWidget* widget) {
  QStringList texts = {widget->toolTip(), widget->accessibleName()};
  if (widget->isWindow()) texts << widget->windowTitle();
  if (auto* label = qobject_cast<QLabel*>(widget)) texts << label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts << button->text();
  if (auto* group = qobject_cast<QGroupBox*>(widget)) texts << group->title();
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) texts << edit->placeholderText();
  // A pen-style box's items are drawn as lines; their texts never show.
  if (auto* box = qobject_cast<QComboBox*>(widget); box && !qobject_cast<LineStyleComboBox*>(box)) {
    for (int i = 0; i < box->count(); ++i)
      texts << box->itemText(i) << box->itemData(i, Qt::ToolTipRole).toString();
  }
  if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
    for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i) << tabs->tabToolTip(i);
  }
  if (auto* table = qobject_cast<QTableWidget*>(widget)) {
    for (int row = 0; row < table->rowCount(); ++row) {
      for (int column = 0; column < table->columnCount(); ++column) {
        if (const QTableWidgetItem* item = table->item(row, column))
          texts << item->text() << item->toolTip();
      }
    }
    for (int column = 0; column < table->columnCount(); ++column) {
      if (const QTableWidgetItem* item = table->horizontalHeaderItem(column)) texts << item->text();
    }
  }
  if (auto* plot = qobject_cast<QCustomPlot*>(widget)) {
    for (int i = 0; i < plot->plotLayout()->elementCount(); ++i) {
      if (auto* title = qobject_cast<QCPTextElement*>(plot->plotLayout()->elementAt(i)))
        texts << title->text();
    }
    for (QCPAxis* axis : plot->axisRect()->axes()) texts << axis->label();
    // A graph's name shows in a legend only.
    for (int i = 0; plot->legend->visible() && i < plot->graphCount(); ++i)
      texts << plot->graph(i)->name();
  }
  for (QAction* action : widget->actions()) texts << action->text() << action->toolTip();
  return texts;
}

/** Qt's own dialogs and a tab bar's scroll buttons speak Qt's translations, not the tool's. */
bool QtsOwn(QWidget* widget) {
  if (qobject_cast<QTabBar*>(widget->parentWidget()) != nullptr) return true;
  for (QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
    if (qobject_cast<QColorDialog*>(at) != nullptr) return true;
  }
  return false;
}

class WindowTextsTest : public WindowTest {
 protected:
  /** What every widget on the screen shows that the table does not account for, by widget. */
  std::set<std::string> UnaccountedTexts() const {
    std::set<std::string> found;
    for (QWidget* widget : QApplication::allWidgets()) {
      if (QtsOwn(widget)) continue;
      for (const QString& text : TextsOf(widget)) {
        for (const std::string& line : Unaccounted(text))
          found.insert(widget->objectName().toStdString() + ": " + line);
      }
    }
    return found;
  }

  /** A run of the bits under a code, with «Канал» passed and «Задания» open on an exercise whose
   *  answer was checked: the views with the most words. */
  void OpenTheViews(const QString& bits, torival::LineCode code) {
    Find<QLineEdit>("Sequence1Edit")->setText(bits);
    Find<QComboBox>("Code1Box")->setCurrentIndex(
        torival::OfferedIndex(code, torival::Sequence::First));
    QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>("ChannelButton"), Qt::LeftButton);
    auto* channel = Find<ChannelWindow>("ChannelWindow");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(channel));
    ASSERT_TRUE(QTest::qWaitFor([&] {
      return !channel->findChild<QLabel*>(QStringLiteral("ChannelCounts1"))->text().isEmpty();
    }));
    QTest::mouseClick(Find<QPushButton>("ExerciseButton"), Qt::LeftButton);
    auto* exercises = Find<QWidget>("ExerciseWindow");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(exercises));
    QTest::mouseClick(exercises->findChild<QPushButton*>(QStringLiteral("CheckExerciseButton")),
                      Qt::LeftButton);
  }

  /** The texts of a chart's context menu while it is open. */
  std::set<std::string> MenuTexts(const char* chart) {
    QMenu* menu = OpenContextMenu(Find<QCustomPlot>(chart));
    if (menu == nullptr) return {"no menu opened"};
    std::set<std::string> found = UnaccountedTexts();
    EXPECT_GE(menu->actions().size(), 4);
    menu->close();
    return found;
  }
};

TEST_F(WindowTextsTest, EveryTextOfTheWindowAndItsChannelIsInTheTable) {
  OpenTheViews(QStringLiteral("1011001110001111"), torival::LineCode::Miller);
  if (HasFatalFailure()) return;
  // A walk that found no words at all would prove nothing.
  int worded = 0;
  for (QWidget* widget : QApplication::allWidgets()) {
    for (const QString& text : TextsOf(widget)) worded += HasWords(text) ? 1 : 0;
  }
  EXPECT_GT(worded, 60);

  EXPECT_EQ(UnaccountedTexts(), std::set<std::string>{});
  EXPECT_EQ(MenuTexts("SignalChart"), std::set<std::string>{});
}

/** The window built in English, as a desktop in English starts it. */
class EnglishWindowTest : public WindowTextsTest {
 protected:
  void SetUp() override {
    torival::SetLanguage(torival::Language::English);
    UseQtTexts(*qApp, torival::Language::English);
    WindowTextsTest::SetUp();
  }
  void TearDown() override {
    Window.reset();
    torival::SetLanguage(torival::Language::Russian);
    UseQtTexts(*qApp, torival::Language::Russian);
  }

  /** Every text on the screen with a Cyrillic letter, by widget; the sequences' fields hold the
   *  learner's own data, and the language choice names each language in its own words. */
  std::set<std::string> CyrillicTexts() const {
    std::set<std::string> found;
    const QString choice = ToQString(torival::TextOf("language.choice"));
    for (QWidget* widget : QApplication::allWidgets()) {
      if (qobject_cast<QLineEdit*>(widget) != nullptr &&
          widget->objectName().startsWith(QStringLiteral("Sequence"))) {
        continue;
      }
      for (const QString& text : TextsOf(widget)) {
        bool ownName = text == choice;
        for (const torival::LanguageKind& kind : torival::LanguageKinds)
          ownName = ownName || text == ToQString(kind.Name);
        const bool cyrillic = std::any_of(text.begin(), text.end(), [](QChar c) {
          return c.script() == QChar::Script_Cyrillic;
        });
        if (cyrillic && !ownName) found.insert(widget->objectName().toStdString() + ": " + text.toStdString());
      }
    }
    return found;
  }
};

// A learner on an English desktop meets no Russian word: in the window, its channel, its
// exercises, its steps, the conventions' dialog and the charts' menus.
TEST_F(EnglishWindowTest, NoWidgetShowsACyrillicLetter) {
  ASSERT_EQ(Find<QPushButton>("RecalculateButton")->text(), QStringLiteral("Calculate spectrum"));
  OpenTheViews(QStringLiteral("1100001011000000001"), torival::LineCode::Hdb3);
  if (HasFatalFailure()) return;
  QTest::mouseClick(Find<QPushButton>("StepButton"), Qt::LeftButton);
  Find<QPushButton>("Conventions1Button")->click();
  // The properties' page, with its table filled in.
  auto* pages = Find<QTabWidget>("CodedFormPages");
  pages->setCurrentIndex(pages->count() - 1);
  int worded = 0;
  for (QWidget* widget : QApplication::allWidgets()) {
    for (const QString& text : TextsOf(widget)) worded += HasWords(text) ? 1 : 0;
  }
  EXPECT_GT(worded, 80);
  EXPECT_EQ(CyrillicTexts(), std::set<std::string>{});
  QMenu* menu = OpenContextMenu(Find<QCustomPlot>("SpectrumChart"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(CyrillicTexts(), std::set<std::string>{});
  menu->close();
}

TEST(WindowTextsMatcher, FindsATextTypedOutsideTheTable) {
  EXPECT_EQ(Unaccounted(QStringLiteral("Введено 12 символов")), std::vector<std::string>{});
  EXPECT_EQ(Unaccounted(QStringLiteral("t = 0.25, k = 1\n1: 1")), std::vector<std::string>{});
  EXPECT_EQ(Unaccounted(QStringLiteral("Расчёт спектра")),
            std::vector<std::string>{"Расчёт спектра"});
  EXPECT_EQ(Unaccounted(QStringLiteral("Бит: 16, ошибок: 0\nПосторонний текст")),
            std::vector<std::string>{"Посторонний текст"});
}

}  // namespace
