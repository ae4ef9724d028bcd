#include "ReplacedBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Look.h"
#include "Text.h"
#include "recalc/Catalogue.h"

namespace {

/** Replaces a field's whole text as an edit, which the field's Ctrl+Z takes back. */
void ReplaceUndoably(QLineEdit* field, const QString& text) {
  field->selectAll();
  field->insert(text);
}

}  // namespace

ReplacedBar::ReplacedBar(QWidget* window, std::array<QLineEdit*, 2> fields, QComboBox* code1)
    : QFrame(window), Fields(fields), Code1(code1) {
  setObjectName(QStringLiteral("ReplacedBar"));
  // A note's pale yellow, framed in the window's navy, so that it reads as said, not as a field.
  setStyleSheet(QStringLiteral("#ReplacedBar { background: #ffffe1; border: 1px solid #000080; }"
                               "#ReplacedText { color: black; }"));
  setFont(DesignFont(11));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 0, 2, 0);
  Text = new QLabel(this);
  Text->setObjectName(QStringLiteral("ReplacedText"));
  Back = new QPushButton(ToQString(torival::TextOf("replaced.undo")), this);
  Back->setObjectName(QStringLiteral("ReplacedUndo"));
  Back->setToolTip(ToQString(torival::TextOf("replaced.undoTip")));
  Close = new QPushButton(QStringLiteral("×"), this);
  Close->setObjectName(QStringLiteral("ReplacedClose"));
  Close->setToolTip(ToQString(torival::TextOf("replaced.close")));
  Close->setFlat(true);
  Close->setFixedWidth(22);
  row->addWidget(Text, 1);
  row->addWidget(Back);
  row->addWidget(Close);
  connect(Back, &QPushButton::clicked, this, [this] { PutBack(); });
  connect(Close, &QPushButton::clicked, this, [this] {
    Kept.Clear();
    Refresh();
  });
  for (std::size_t i = 0; i < Fields.size(); ++i) {
    // What the learner types in a field is theirs: what was kept of it is no longer needed.
    connect(Fields[i], &QLineEdit::textEdited, this, [this, i] {
      if (Replacing) return;
      Kept.Forget(i);
      Refresh();
    });
  }
  hide();
}

void ReplacedBar::Replace(std::size_t field, const QString& text, torival::ReplacedBy why) {
  QLineEdit* edit = Fields.at(field);
  if (edit->text() == text) return;
  const std::optional<torival::LineCode> code =
      why == torival::ReplacedBy::Solution
          ? torival::LineCodeOfText(Code1->currentText().toStdString(), torival::Sequence::First)
          : std::nullopt;
  Kept.Add(field, edit->text().toStdString(), text.toStdString(), why, code);
  Replacing = true;
  ReplaceUndoably(edit, text);
  Replacing = false;
  Refresh();
}

void ReplacedBar::ReplaceCode(torival::LineCode code) {
  Code1->setCurrentIndex(torival::OfferedIndex(code, torival::Sequence::First));
}

void ReplacedBar::PutBack() {
  const std::vector<torival::Replaced> kept = Kept.Kept();
  Kept.Clear();
  Replacing = true;
  for (const torival::Replaced& item : kept) {
    ReplaceUndoably(Fields.at(item.Field), ToQString(item.Before));
    if (item.CodeBefore) ReplaceCode(*item.CodeBefore);
  }
  Replacing = false;
  Refresh();
}

void ReplacedBar::Refresh() {
  Text->setText(ToQString(Kept.Notice()));
  setVisible(!Kept.Empty());
  if (isVisible()) raise();
}
