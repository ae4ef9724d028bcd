// The six pages of coded forms and their copy markers.

#include <qcustomplot.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "ClickLabel.h"
#include "GuiHelpers.h"
#include "ResultField.h"

namespace {

struct Page {
  const char* Field;
  const char* Marker;
  std::string CalcState::*Plain;
};

const Page Pages[] = {
    {"Scramble135Field", "CopyScramble135Marker", &CalcState::Scramble135},
    {"Scramble13579Field", "CopyScramble13579Marker", &CalcState::Scramble13579},
    {"HammingField", "CopyHammingMarker", &CalcState::CodedHamming},
    {"Scramble246Field", "CopyScramble246Marker", &CalcState::Scramble246},
    {"Scramble2468Field", "CopyScramble2468Marker", &CalcState::Scramble2468},
    {"Coded4B5BField", "CopyCoded4B5BMarker", &CalcState::Coded4B5B},
};

class CodedFormsTest : public WindowTest {
 protected:
  void RunWith(const QString& first) {
    Find<QLineEdit>("Sequence1Edit")->setText(first);
    QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
  }

  void SetCommas(bool ticked) {
    auto* commas = Find<QCheckBox>("CommasCheck");
    if (commas->isChecked() != ticked) QTest::mouseClick(commas, Qt::LeftButton);
    ASSERT_EQ(commas->isChecked(), ticked);
  }

  QString Shown(const char* field) const { return Find<ResultField>(field)->text(); }

  void ClickMarker(const char* marker) {
    auto* pages = Find<QTabWidget>("CodedFormPages");
    auto* label = Find<ClickLabel>(marker);
    pages->setCurrentWidget(label->parentWidget());
    QTest::mouseClick(label, Qt::LeftButton);
  }
};

TEST_F(CodedFormsTest, StartUpShowsTheFormsOfTheDefaultPattern) {
  EXPECT_EQ(Shown("Scramble135Field"), QStringLiteral("01011100,00110010,10010011,10111111"));
  EXPECT_EQ(Window->State().Scramble135, "01011100001100101001001110111111");
  EXPECT_EQ(Window->State().Scramble13579, "01000010001001011001001001100111");
  EXPECT_EQ(Window->State().Scramble246, "01000111100110101101100010000001");
  EXPECT_EQ(Shown("Coded4B5BField"),
            QStringLiteral("01011,01011,01011,01011,01011,01011,01011,01011"));
  EXPECT_EQ(Window->State().Coded4B5B.size(), 40U);
  EXPECT_TRUE(Shown("HammingField").startsWith(QStringLiteral("(0)(1)0(0)101,(0)(1)0(0)101,")));
  EXPECT_EQ(Window->State().CodedHamming.size(), 56U);
}

TEST_F(CodedFormsTest, WithoutCommasEveryPageShowsItsPlainForm) {
  for (bool commas : {false, true, false}) {
    SetCommas(commas);
    for (const QString& input :
         {QStringLiteral("100111010001"), QStringLiteral("10011101000110")}) {
      RunWith(input);
      for (const Page& page : Pages) {
        const QString plain = QString::fromStdString(Window->State().*page.Plain);
        const bool refused =
            std::string_view(page.Field) == "Coded4B5BField" && input.size() % 4 != 0;
        if (refused) {
          EXPECT_EQ(Shown(page.Field), QStringLiteral("не кратно 4"));
          EXPECT_TRUE(plain.isEmpty());
        } else if (!commas) {
          EXPECT_EQ(Shown(page.Field), plain) << page.Field;
        } else {
          EXPECT_NE(Shown(page.Field), plain) << page.Field;
          EXPECT_TRUE(Shown(page.Field).contains(QLatin1Char(','))) << page.Field;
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
  EXPECT_EQ(Shown("HammingField"), QStringLiteral("(0)(0)1(1)001,(1)(0)1(0)101,(1)(1)0(1)001"));
}

TEST_F(CodedFormsTest, AMarkerCopiesThePlainFormWithoutRecalculating) {
  SetCommas(true);
  RunWith(QStringLiteral("100111010001"));
  for (const Page& page : Pages) {
    const int runs = Window->RunCount();
    ClickMarker(page.Marker);
    const QString expected = QString::fromStdString(Window->State().*page.Plain);
    EXPECT_EQ(Find<QLineEdit>("Sequence2Edit")->text(), expected) << page.Marker;
    EXPECT_EQ(Find<QLabel>("Sequence2Counter")->text(),
              QStringLiteral("Введено %1 символов").arg(expected.size()));
    EXPECT_EQ(Window->RunCount(), runs) << page.Marker;
  }
  EXPECT_EQ(Find<QLineEdit>("Sequence2Edit")->text(), QStringLiteral("100111101101001"));
}

TEST_F(CodedFormsTest, ACopiedFormIsDrawnAtTheNextRun) {
  RunWith(QStringLiteral("100111010001"));
  ClickMarker("CopyHammingMarker");  // Hamming: 21 characters
  QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
  auto* signal =
      Find<QCustomPlot>("SignalChart")->findChild<QCPGraph*>(QStringLiteral("Signal2Series"));
  auto* spectrum =
      Find<QCustomPlot>("SpectrumChart")->findChild<QCPGraph*>(QStringLiteral("Spectrum2Series"));
  EXPECT_EQ(Window->State().Levels2.size(), 22U);
  EXPECT_GT(signal->dataCount(), 400);
  EXPECT_EQ(spectrum->dataCount(), 800);
}

TEST_F(CodedFormsTest, AFormLongerThanTheFieldIsNotCutButRefusedWithANotice) {
  RunWith(QStringLiteral("100111010001"));  // Hamming: 21 characters, 4B/5B: 15
  auto* sequence2 = Find<QLineEdit>("Sequence2Edit");
  sequence2->setText(QStringLiteral("0110"));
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
  EXPECT_TRUE(Find<QLineEdit>("Sequence2Edit")->text().isEmpty());
  EXPECT_EQ(Find<QLabel>("Sequence2Counter")->text(), QStringLiteral("Введено 0 символов"));
  BoxAnswerer answerer;
  QTest::mouseClick(Find<QPushButton>("RecalculateButton"), Qt::LeftButton);
  EXPECT_TRUE(answerer.Seen().empty());
  EXPECT_EQ(Window->State().Levels2.size(), 1U);
}

}  // namespace
