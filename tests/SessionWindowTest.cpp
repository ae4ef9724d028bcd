// Sessions in the window: remembered between starts, opened and saved as files (by keys, menu,
// drag and drop), files of bits into a field, and every bad file refused with nothing changed.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <fstream>
#include <sys/stat.h>

#include "CompareWindow.h"
#include "GuiHelpers.h"
#include "recalc/SessionFile.h"
#include "signal/BitInput.h"
#include "tool/ReportPaper.h"

namespace {

class SessionWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    QStandardPaths::setTestModeEnabled(true);
    WindowTest::SetUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window->RunCount() >= 2; }));
  }

  /** A session with every field away from the design's start-up. */
  static torival::SessionState Changed() {
    torival::SessionState session;
    session.Sequences[0].Text = "111000101011";
    session.Sequences[1].Text = "0101101";
    session.Sequences[0].Code = torival::LineCode::Manchester;
    session.Sequences[1].Code = torival::LineCode::Ami;
    session.Sequences[0].Rules.ManchesterZeroUp = true;
    session.Sequences[1].Rules.FirstMark = -1.0F;
    session.Commas = false;
    session.Grid = false;
    session.Theory = true;
    session.Tab = "codedHamming";
    session.Sequences[0].Pen = torival::SessionPen{0x008000, "dash", 2};
    session.Sequences[1].Pen = torival::SessionPen{0x800080, "dot", 5};
    return session;
  }

  std::string Shown() const { return torival::WriteSession(Window->CurrentSession()); }

  QString Write(const char* name, const std::string& text) const {
    const QString path = Folder.filePath(QString::fromUtf8(name));
    std::ofstream(path.toStdString(), std::ios::binary) << text;
    return path;
  }

  /** Drops a file on a widget of the window, as a file manager does. */
  void Drop(QWidget* target, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPointF at = QPointF(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
  }

  QTemporaryDir Folder;
};

// Closed and started again, the window shows what it showed; the first start, with nothing
// remembered, is the design's.
TEST_F(SessionWindowTest, AWindowStartedAgainShowsWhatTheLastOneShowed) {
  const QString path = Folder.filePath(QStringLiteral("last.torival"));
  const std::string design = Shown();
  EXPECT_TRUE(Window->RememberIn(path).isEmpty());
  EXPECT_EQ(Shown(), design) << "nothing remembered yet";
  Window->ApplySession(Changed());
  Window->Recalculate();
  const std::string before = Shown();
  Window->close();
  Window = std::make_unique<MainWindow>();
  EXPECT_TRUE(Window->RememberIn(path).isEmpty());
  EXPECT_EQ(Shown(), before);
  EXPECT_TRUE(Window->CurrentSession(true).Window.has_value());
  EXPECT_FALSE(Window->CurrentSession().Window.has_value()) << "shared files keep no place";
}

// A remembered state that cannot be read never stops the start: the window is the design's and
// says in one line why. What could not be read is set aside whole before the first run writes
// over it, each under a name of its own, and the line names it.
TEST_F(SessionWindowTest, AnUnreadableRememberedStateIsSaidSetAsideAndPassedOver) {
  const std::string design = torival::WriteSession(MainWindow().CurrentSession());
  const std::string million = std::string(1000000, '1');
  const std::string texts[] = {
      R"({"format":"torival-session","version":1,"seq1":)",
      R"({"format":"torival-session","version":7,"seq1":")" + million + "\"}",
      R"({"format":"torival-session","version":1,"width1":6,"seq2":")" + million + "\"}",
      "\x01\x02garbage"};
  const QString path = Folder.filePath(QStringLiteral("last.torival"));
  const QString asides[] = {path + QStringLiteral(".bad"), path + QStringLiteral(".bad2"),
                            path + QStringLiteral(".bad3"), path + QStringLiteral(".bad4")};
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    SCOPED_TRACE(i);
    Write("last.torival", texts[i]);
    auto window = std::make_unique<MainWindow>();
    const QString notice = window->RememberIn(path);
    EXPECT_FALSE(notice.contains(QLatin1Char('\n')));
    EXPECT_TRUE(notice.contains(QDir::toNativeSeparators(asides[i]))) << notice.toStdString();
    EXPECT_EQ(torival::WriteSession(window->CurrentSession()), design) << notice.toStdString();
    window->Recalculate();
    QFile aside(asides[i]);
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll().toStdString(), texts[i]);
    EXPECT_NO_THROW(torival::ReadSessionFile(path.toStdString())) << "remembered anew";
  }
}

// Remembering that fails (here the folder is gone) is said as a failed save is, once until it
// works again, and again on closing, the last chance.
TEST_F(SessionWindowTest, RememberingThatFailsIsSaid) {
  const QString path = Folder.filePath(QStringLiteral("gone/last.torival"));
  EXPECT_TRUE(Window->RememberIn(path).isEmpty());
  BoxAnswerer boxes;
  Window->Recalculate();
  ASSERT_EQ(boxes.Seen().size(), 1U);
  EXPECT_TRUE(boxes.Seen().front().Text.contains(QStringLiteral("last.torival")));
  EXPECT_TRUE(boxes.Seen().front().Text.contains(QStringLiteral("нет такого файла")))
      << boxes.Seen().front().Text.toStdString();
  Window->Recalculate();
  EXPECT_EQ(boxes.Seen().size(), 1U) << "said once";
  Window->close();
  EXPECT_EQ(boxes.Seen().size(), 2U) << "said on closing";
}

// What is typed is remembered a moment after it stops, without a run or a close: a window that
// is killed keeps it.
TEST_F(SessionWindowTest, TypingIsRememberedWithoutARun) {
  const QString path = Folder.filePath(QStringLiteral("last.torival"));
  EXPECT_TRUE(Window->RememberIn(path).isEmpty());
  const int runs = Window->RunCount();
  QTest::keyClicks(Find<QLineEdit>("Sequence2Edit"), QStringLiteral("0110"));
  const auto remembered = [&] {
    try {
      return torival::ReadSessionFile(path.toStdString()).Sequences[1].Text.ends_with("0110");
    } catch (const torival::SessionError&) {
      return false;
    }
  };
  EXPECT_TRUE(QTest::qWaitFor(remembered, 60000));
  EXPECT_EQ(Window->RunCount(), runs);
}

// A saved session opens in another window as it was, spectra and all.
TEST_F(SessionWindowTest, ASavedSessionOpensAsItWas) {
  Window->ApplySession(Changed());
  Window->Recalculate();
  const QString path = Folder.filePath(QStringLiteral("lesson.torival"));
  ASSERT_TRUE(Window->SaveSessionFile(path));
  const std::string saved = Shown();
  const CalcState calc = Window->State();
  auto other = std::make_unique<MainWindow>();
  other->OpenFile(path);
  EXPECT_EQ(torival::WriteSession(other->CurrentSession()), saved);
  EXPECT_EQ(other->State().Sequences[0].Coding, calc.Sequences[0].Coding);
  EXPECT_EQ(other->State().Sequences[1].Coding.Rules.FirstMark, -1.0F);
  EXPECT_EQ(other->State().Sequences[0].Levels, calc.Sequences[0].Levels);
  EXPECT_EQ(other->State().Sequences[1].Levels, calc.Sequences[1].Levels);
  EXPECT_EQ(other->State().CodedForms, calc.CodedForms);
  EXPECT_EQ(other->findChild<QTabWidget*>(QStringLiteral("CodedFormPages"))->currentIndex(),
            Window->findChild<QTabWidget*>(QStringLiteral("CodedFormPages"))->currentIndex());
}

// Every bad file gives its reason, and the window keeps what it had.
TEST_F(SessionWindowTest, BadFilesChangeNothing) {
  Window->ApplySession(Changed());
  const std::string before = Shown();
  const QString huge = Write("huge.torival", "");
  QFile(huge).resize(qint64{20} << 20);
  const std::string start = R"({"format":"torival-session","version":1,)";
  struct Case {
    const char* Name;
    QString Path;
  };
  const Case cases[] = {
      {"truncated", Write("truncated.torival", start + R"("seq1":"10)")},
      {"wrong types", Write("types.torival", start + R"("seq1":101,"grid":"no"})")},
      {"a newer version", Write("newer.torival", R"({"format":"torival-session","version":99})")},
      {"20 MiB", huge},
      {"binary garbage", Write("garbage.torival", std::string("\x89PNG\r\n\x1a\n\0\xff", 10))},
      {"an unreadable path", Folder.filePath(QStringLiteral("missing/lesson.torival"))},
      {"a sequence over the limit",
       Write("long.torival",
             start + "\"seq1\":\"" + std::string(torival::MaxSequenceLength + 1, '1') + "\"}")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      Window->OpenFile(c.Path);
      ADD_FAILURE() << "opened";
    } catch (const torival::SessionError& error) {
      EXPECT_NE(std::string(error.what()), "");
    }
    EXPECT_EQ(Shown(), before);
  }
}

// A text file of bits fills the field it is dropped on or opened into: its final line break
// goes, anything else stays as typed; one longer than the field is refused.
TEST_F(SessionWindowTest, AFileOfBitsFillsItsField) {
  auto* field = Find<QLineEdit>("Sequence2Edit");
  Window->OpenFile(Write("bits.txt", "0110101\r\n"), field);
  EXPECT_EQ(field->text(), QStringLiteral("0110101"));
  Drop(field, Write("typed.txt", "10x1 \n"));
  EXPECT_EQ(field->text(), QStringLiteral("10x1 "));
  field->setText(QStringLiteral("0110"));
  EXPECT_THROW(
      Window->OpenFile(Write("long.txt", std::string(torival::MaxSequenceLength + 1, '1')), field),
      torival::SessionError);
  EXPECT_EQ(field->text(), QStringLiteral("0110"));
  // A device or a pipe is no file of bits: refused at once, not read until memory runs out or
  // waited on for ever.
  const QString pipe = Folder.filePath(QStringLiteral("pipe"));
  ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
  for (const QString& device : {QStringLiteral("/dev/zero"), pipe}) {
    EXPECT_THROW(Window->OpenFile(device, field), torival::SessionError);
    EXPECT_EQ(field->text(), QStringLiteral("0110"));
  }
  // Read as every edition reads a file: a UTF-8 mark goes, UTF-16 is read as its characters.
  Window->OpenFile(Write("marked.txt", "\xEF\xBB\xBF" "0110111\n"), field);
  EXPECT_EQ(field->text(), QStringLiteral("0110111"));
  Window->OpenFile(Write("unicode.txt", std::string("\xFF\xFE" "1\0" "0\0", 6)), field);
  EXPECT_EQ(field->text(), QStringLiteral("10"));
  // A session dropped anywhere opens, on a field too.
  const QString lesson = Folder.filePath(QStringLiteral("lesson.torival"));
  auto other = std::make_unique<MainWindow>();
  other->ApplySession(Changed());
  ASSERT_TRUE(other->SaveSessionFile(lesson));
  Drop(Find<QLineEdit>("Sequence1Edit"), lesson);
  EXPECT_EQ(Shown(), torival::WriteSession(other->CurrentSession()));
}

// A save that fails names the file and the reason, and leaves no file behind.
TEST_F(SessionWindowTest, AFailedSaveIsSaidAndLeavesNoFile) {
  const QString path = Folder.filePath(QStringLiteral("missing/lesson.torival"));
  BoxAnswerer boxes;
  EXPECT_FALSE(Window->SaveSessionFile(path));
  ASSERT_EQ(boxes.Seen().size(), 1U);
  EXPECT_TRUE(boxes.Seen().front().Text.contains(QStringLiteral("lesson.torival")))
      << boxes.Seen().front().Text.toStdString();
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(QDir(Folder.path()).entryList(QDir::Files).isEmpty());
}

// Ctrl+O and Ctrl+S, also in the menu of the window's background.
TEST_F(SessionWindowTest, TheKeysAndTheBackgroundsMenuOpenAndSave) {
  auto* open = Find<QAction>("OpenSessionAction");
  auto* save = Find<QAction>("SaveSessionAction");
  EXPECT_EQ(open->shortcut(), QKeySequence(QKeySequence::Open));
  EXPECT_EQ(save->shortcut(), QKeySequence(QKeySequence::Save));
  EXPECT_EQ(open->text(), QStringLiteral("Открыть сеанс…"));
  EXPECT_EQ(save->text(), QStringLiteral("Сохранить сеанс…"));
  const QString path = Folder.filePath(QStringLiteral("by-key.torival"));
  DialogAnswerer answerer([&](QDialog& dialog) {
    SelectFile(dialog, path);
    dialog.accept();
  });
  Window->ApplySession(Changed());
  QTest::keyClick(Window.get(), Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(QFile::exists(path));
  EXPECT_EQ(torival::ReadSessionFile(path.toStdString()).Sequences[1].Text, "0101101");
  EXPECT_EQ(answerer.Count(), 1);
}

}  // namespace

namespace {

// A lab report's head a session brings (typed in another edition, say) is no control of the
// window's, and still goes out with every session it saves or remembers.
TEST_F(SessionWindowTest, ALabReportsHeadIsKeptWithTheSession) {
  torival::SessionState session = Window->CurrentSession();
  session.Report = {"Анна Петрова", "ИКТ-21", "Вариант 7"};
  Window->ApplySession(session);
  const torival::SessionState again = torival::ReadSession(torival::WriteSession(Window->CurrentSession()));
  EXPECT_EQ(again.Report.Name, "Анна Петрова");
  EXPECT_EQ(again.Report.Group, "ИКТ-21");
  EXPECT_EQ(again.Report.Task, "Вариант 7");
}

}  // namespace

namespace {

// «Отчёт…»: the head typed in its dialog is kept with the session, and the PDF saved is the
// report every edition writes of that session, with the step and the exercise shown.
TEST_F(SessionWindowTest, TheReportButtonWritesTheSessionsReportWithTheHeadTyped) {
  const QString path = Folder.filePath(QStringLiteral("Отчёт.pdf"));
  int dialogs = 0;
  DialogAnswerer answerer([&](QDialog& dialog) {
    ++dialogs;
    if (qobject_cast<QFileDialog*>(&dialog) != nullptr) {
      SelectFile(dialog, path);
    } else {
      ASSERT_EQ(dialog.objectName(), QStringLiteral("ReportDialog"));
      dialog.findChild<QLineEdit*>(QStringLiteral("ReportNameEdit"))->setText(QStringLiteral("  Анна Петрова "));
      dialog.findChild<QLineEdit*>(QStringLiteral("ReportGroupEdit"))->setText(QStringLiteral("ИКТ-21"));
    }
    dialog.accept();
  });
  Find<QPushButton>("ReportButton")->click();
  EXPECT_EQ(dialogs, 2);
  ASSERT_TRUE(QFile::exists(path));
  const torival::SessionState session = Window->CurrentSession();
  EXPECT_EQ(session.Report.Name, "Анна Петрова");
  EXPECT_EQ(session.Report.Group, "ИКТ-21");
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray bytes = written.readAll();
  EXPECT_EQ(bytes.toStdString(), torival::SessionReportPdf(session, {}));
  EXPECT_TRUE(QDir(Folder.path()).entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty());
}

// A report the learner cancels writes nothing and keeps the head as it was.
TEST_F(SessionWindowTest, ACancelledReportChangesNothing) {
  torival::SessionState session = Window->CurrentSession();
  session.Report = {"Вера", "", ""};
  Window->ApplySession(session);
  DialogAnswerer answerer([&](QDialog& dialog) {
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("ReportNameEdit"))) name->setText(QStringLiteral("Борис"));
    dialog.reject();
  });
  Find<QPushButton>("ReportButton")->click();
  EXPECT_EQ(answerer.Count(), 1);
  EXPECT_EQ(Window->CurrentSession().Report.Name, "Вера");
  EXPECT_TRUE(QDir(Folder.path()).entryList(QDir::Files).isEmpty());
}

}  // namespace

namespace {

// «Сравнить коды…»: sequence 1 under the codes ticked, six at most, drawn as the report draws
// them, its table copied whole; while it is open the report holds it too.
TEST_F(SessionWindowTest, CodesAreComparedSixAtMostAndTheReportHoldsThem) {
  Find<QLineEdit>("Sequence1Edit")->setText(QStringLiteral("1011000011000000101"));
  Find<QPushButton>("RecalculateButton")->click();
  Find<QPushButton>("CompareButton")->click();
  auto* window = Window->findChild<CompareWindow*>(QStringLiteral("CompareWindow"));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->isVisible());
  const std::vector<torival::LineCode> first = {torival::LineCode::Nrz, torival::LineCode::Ami,
                                                torival::LineCode::Manchester, torival::LineCode::Hdb3};
  EXPECT_EQ(window->Compared(), first);
  // Two more make six; the rest wait.
  window->findChild<QCheckBox*>(QStringLiteral("Compare_cmi"))->setChecked(true);
  window->findChild<QCheckBox*>(QStringLiteral("Compare_mlt3"))->setChecked(true);
  EXPECT_FALSE(window->findChild<QCheckBox*>(QStringLiteral("Compare_b8zs"))->isEnabled());
  window->findChild<QCheckBox*>(QStringLiteral("Compare_mlt3"))->setChecked(false);
  EXPECT_TRUE(window->findChild<QCheckBox*>(QStringLiteral("Compare_b8zs"))->isEnabled());
  window->findChild<QPushButton*>(QStringLiteral("CompareButton"))->click();
  // Each code's curves in its colour: the third's green among them.
  const QImage figure = window->findChild<QLabel*>(QStringLiteral("CompareFigure"))->pixmap().toImage();
  int green = 0;
  for (int y = 0; y < figure.height(); ++y) {
    for (int x = 0; x < figure.width(); ++x) green += figure.pixelColor(x, y) == QColor::fromRgb(torival::ComparedColours[2]) ? 1 : 0;
  }
  EXPECT_GT(green, 100);
  QApplication::clipboard()->clear();
  window->findChild<QAction*>(QStringLiteral("CopyComparisonAction"))->trigger();
  const QStringList rows = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_FALSE(rows.isEmpty());
  EXPECT_EQ(rows[0], QStringLiteral("\tПотенциальный код NRZ\tБиполярный код AMI (NRZI)\tМанчестерский код\tКод HDB3\tКод CMI"));
  // The report of the window shows the comparison open.
  const QString path = Folder.filePath(QStringLiteral("report.pdf"));
  DialogAnswerer answerer([&](QDialog& dialog) {
    if (qobject_cast<QFileDialog*>(&dialog) != nullptr) SelectFile(dialog, path);
    dialog.accept();
  });
  Find<QPushButton>("ReportButton")->click();
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  torival::ReportExtras extras;
  extras.Compared = window->Compared();
  EXPECT_EQ(extras.Compared.size(), 5U);
  EXPECT_EQ(written.readAll().toStdString(), torival::SessionReportPdf(Window->CurrentSession(), extras));
}

}  // namespace
