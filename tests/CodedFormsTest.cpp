// The six pages of coded forms and their copy markers.

#include <qcustomplot.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>

#include "ClickLabel.h"
#include "GuiHelpers.h"
#include "ResultField.h"
#include "recalc/Catalogue.h"

namespace {

/** The window's names of a coded form's field and copy marker. */
std::string FieldOf(const torival::CodedFormKind& kind) {
  return std::string(kind.Stem) + "Field";
}

std::string MarkerOf(const torival::CodedFormKind& kind) {
  return "Copy" + std::string(kind.Stem) + "Marker";
}

// Each test works on the window through its widgets' object names and compares what the pages show
// with the strings kept in the window's state. The entries of State().CodedForms stand in the
// order of CodedFormKinds(), so one index serves both.
class CodedFormsTest : public WindowTest {
 protected:
  // Only sequence 1 is replaced; whatever a marker has put into sequence 2 stays and takes part in
  // the run.
  void RunWith(const QString& first) {
    Find<QLineEdit>("Sequence1Edit")->setText(first);
    QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
  }

  // A click toggles the box and starts a run, so it is made only when the state differs. A failed
  // ASSERT here leaves this helper, not the calling test.
  void SetCommas(bool ticked) {
    auto* commas = Find<QCheckBox>("CommasCheck");
    if (commas->isChecked() != ticked) QTest::mouseClick(commas, Qt::LeftButton);
    ASSERT_EQ(commas->isChecked(), ticked);
  }

  QString Shown(const char* field) const { return Find<ResultField>(field)->text(); }

  void ClickMarker(const char* marker) {
    auto* pages = Find<QTabWidget>("CodedFormPages");
    auto* label = Find<ClickLabel>(marker);
    // The marker's page has to be in front to receive the click. setCurrentWidget takes only a
    // page of the tab widget, so the marker must be a direct child of its page.
    pages->setCurrentWidget(label->parentWidget());
    QTest::mouseClick(label, Qt::LeftButton);
  }
};

TEST_F(CodedFormsTest, StartUpShowsTheFormsOfTheDefaultPattern) {
  EXPECT_EQ(Shown("Scramble135Field"), QStringLiteral("01011100,00110010,10010011,10111111"));
  const auto& forms = Window->State().CodedForms;
  EXPECT_EQ(forms[0], "01011100001100101001001110111111");  // 1,3,5
  EXPECT_EQ(forms[1], "01010111000010011011100000111111");  // 1,3,5,7,9
  EXPECT_EQ(forms[2], "01000111100110101101100010000001");  // 2,4,6
  EXPECT_EQ(Shown("Coded4B5BField"),
            QStringLiteral("01011,01011,01011,01011,01011,01011,01011,01011"));
  // 32 digits make 8 groups of four, each coded as 5 digits: 40. Hamming's 7 digits a group give
  // 56.
  EXPECT_EQ(forms[4].size(), 40U);  // 4B/5B
  EXPECT_TRUE(Shown("HammingField").startsWith(QStringLiteral("(0)(1)0(0)101,(0)(1)0(0)101,")));
  EXPECT_EQ(forms[5].size(), 56U);  // Hamming
}

TEST_F(CodedFormsTest, WithoutCommasEveryPageShowsItsPlainForm) {
  // Both changes of the box are covered, ticked to clear and clear to ticked.
  for (bool commas : {false, true, false}) {
    SetCommas(commas);
    // 12 digits divide by 4 but not by 8, so only 8B/10B refuses them; 14 digits are refused by
    // both block codes.
    for (const QString& input :
         {QStringLiteral("100111010001"), QStringLiteral("10011101000110")}) {
      RunWith(input);
      const auto& kinds = torival::CodedFormKinds();
      for (std::size_t i = 0; i < kinds.size(); ++i) {
        const std::string field = FieldOf(kinds[i]);
        const QString plain = QString::fromStdString(Window->State().CodedForms[i]);
        const bool refused4 = field == "Coded4B5BField" && input.size() % 4 != 0;
        const bool refused8 = field == "Coded8B10BField" && input.size() % 8 != 0;
        if (refused4 || refused8) {
          EXPECT_EQ(Shown(field.c_str()),
                    refused4 ? QStringLiteral("не кратно 4") : QStringLiteral("не кратно 8"));
          EXPECT_TRUE(plain.isEmpty());
        } else if (!commas) {
          EXPECT_EQ(Shown(field.c_str()), plain) << field;
        } else {
          // Both inputs are long enough for at least two groups in every form, so a comma must
          // appear.
          EXPECT_NE(Shown(field.c_str()), plain) << field;
          EXPECT_TRUE(Shown(field.c_str()).contains(QLatin1Char(','))) << field;
        }
      }
    }
  }
}

TEST_F(CodedFormsTest, TickingCommasRegroupsAtOnce) {
  RunWith(QStringLiteral("100111010001"));
  const int runs = Window->RunCount();
  SetCommas(false);
  EXPECT_EQ(Window->RunCount(), runs + 1);
  EXPECT_EQ(Shown("Scramble135Field"), QStringLiteral("100010000101"));
  EXPECT_EQ(Shown("HammingField"), QStringLiteral("001100110101011101001"));
  SetCommas(true);
  EXPECT_EQ(Shown("Scramble135Field"), QStringLiteral("10001000,0101"));
  EXPECT_EQ(Shown("Coded4B5BField"), QStringLiteral("10011,11011,01001"));
  // The parity digits stand in brackets at positions 1, 2 and 4. For 1001 the data digits at 3, 5,
  // 6 and 7 are 1, 0, 0, 1, which gives parities 0, 0 and 1: (0)(0)1(1)001.
  EXPECT_EQ(Shown("HammingField"), QStringLiteral("(0)(0)1(1)001,(1)(0)1(0)101,(1)(1)0(1)001"));
}

TEST_F(CodedFormsTest, AMarkerCopiesThePlainFormWithoutRecalculating) {
  SetCommas(true);
  RunWith(QStringLiteral("100111010001"));
  // Page by page, left to right.
  const auto& kinds = torival::CodedFormKinds();
  for (int tab = 0; tab < static_cast<int>(kinds.size()); ++tab) {
    // The kinds need not be listed in tab order, so each tab's kind is searched for, and its place
    // in the list then finds its plain form.
    const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                   [tab](const torival::CodedFormKind& k) { return k.Tab == tab; });
    ASSERT_NE(kind, kinds.end());
    const std::string marker = MarkerOf(*kind);
    const int runs = Window->RunCount();
    ClickMarker(marker.c_str());
    const QString expected = QString::fromStdString(
        Window->State().CodedForms[static_cast<std::size_t>(kind - kinds.begin())]);
    EXPECT_EQ(Find<QLineEdit>("Sequence2Edit")->text(), expected) << marker;
    EXPECT_EQ(Find<QLabel>("Sequence2Counter")->text(),
              QStringLiteral("Введено %1 символов").arg(expected.size()));
    EXPECT_EQ(Window->RunCount(), runs) << marker;
  }
  // A written-out value, since the loop compares only with the window's own state: 10011, 11011
  // and 01001 joined without commas.
  ClickMarker("CopyCoded4B5BMarker");
  EXPECT_EQ(Find<QLineEdit>("Sequence2Edit")->text(), QStringLiteral("100111101101001"));
}

TEST_F(CodedFormsTest, ACopiedFormIsDrawnAtTheNextRun) {
  RunWith(QStringLiteral("100111010001"));
  ClickMarker("CopyHammingMarker");  // Hamming: 21 characters
  // Copying changes the text alone; the second series follows only after this run.
  QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
  auto* signal =
      Find<QCustomPlot>("SignalChart")->findChild<QCPGraph*>(QStringLiteral("Signal2Series"));
  auto* spectrum =
      Find<QCustomPlot>("SpectrumChart")->findChild<QCPGraph*>(QStringLiteral("Spectrum2Series"));
  // 21 digits and the extra element at index 0, digits being counted from 1.
  EXPECT_EQ(Window->State().Sequences[1].Levels.size(), 22U);
  EXPECT_GT(signal->dataCount(), 400);
  EXPECT_EQ(spectrum->dataCount(), 800);
}

TEST_F(CodedFormsTest, AFormLongerThanTheFieldIsNotCutButRefusedWithANotice) {
  RunWith(QStringLiteral("100111010001"));  // Hamming: 21 characters, 4B/5B: 15
  auto* sequence2 = Find<QLineEdit>("Sequence2Edit");
  sequence2->setText(QStringLiteral("0110"));
  // The limit lies between the two forms' lengths, so one input gives a form that is refused and
  // one that fits. QLineEdit would silently cut a longer text set by the program.
  sequence2->setMaxLength(20);
  {
    BoxAnswerer boxes;
    ClickMarker("CopyHammingMarker");
    ASSERT_EQ(boxes.Seen().size(), 1U);
    EXPECT_EQ(boxes.Seen()[0].ObjectName, QStringLiteral("NoticeBox"));
    EXPECT_TRUE(boxes.Seen()[0].Text.contains(QStringLiteral("(21 символов)")))
        << boxes.Seen()[0].Text.toStdString();
    EXPECT_TRUE(boxes.Seen()[0].Text.contains(QStringLiteral("не более 20 символов")));
  }
  // The refused copy leaves the earlier text whole.
  EXPECT_EQ(sequence2->text(), QStringLiteral("0110"));
  BoxAnswerer none;
  ClickMarker("CopyCoded4B5BMarker");
  EXPECT_TRUE(none.Seen().empty());
  EXPECT_EQ(sequence2->text(), QStringLiteral("100111101101001"));
}

TEST_F(CodedFormsTest, ARefused4B5BFormCopiesAsAnEmptySequence) {
  RunWith(QStringLiteral("10011101000110"));
  EXPECT_EQ(Shown("Coded4B5BField"), QStringLiteral("не кратно 4"));
  EXPECT_FALSE(Shown("Scramble135Field").isEmpty());
  ClickMarker("CopyCoded4B5BMarker");
  // The plain form of a refused code is empty, so the message shown on the page is not what gets
  // copied.
  EXPECT_TRUE(Find<QLineEdit>("Sequence2Edit")->text().isEmpty());
  EXPECT_EQ(Find<QLabel>("Sequence2Counter")->text(), QStringLiteral("Введено 0 символов"));
  BoxAnswerer answerer;
  QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
  EXPECT_TRUE(answerer.Seen().empty());
  // With no digits only the element at index 0 remains, and the run accepts that without a message
  // box.
  EXPECT_EQ(Window->State().Sequences[1].Levels.size(), 1U);
}

}  // namespace
