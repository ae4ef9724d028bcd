#pragma once

// The notice the window shows when the program has put something into a sequence field in
// place of the learner's text (the default pattern, «Произвольно», a copied coded form, a shown
// solution): what replaced what, with «Вернуть» to put it back. The field's own Ctrl+Z does the
// same, since every such change is made as an edit the field can undo.

#include <QFrame>
#include <array>
#include <cstddef>

#include "tool/Replacements.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class ReplacedBar : public QFrame {
  Q_OBJECT

 public:
  /** Over the top of the signal chart, hidden until something is replaced. */
  ReplacedBar(QWidget* window, std::array<QLineEdit*, 2> fields, QComboBox* code1);

  /** The program puts `text` into field `field` (0 or 1) for `why`: undoable in the field, and
   *  said here when the learner's text is lost by it. */
  void Replace(std::size_t field, const QString& text, torival::ReplacedBy why);
  /** A solution's code in sequence 1's box, after Replace of its bits. */
  void ReplaceCode(torival::LineCode code);

  /** «Вернуть»: every field, and the code, as the learner had them. */
  void PutBack();

 private:
  void Refresh();

  std::array<QLineEdit*, 2> Fields;
  QComboBox* Code1;
  torival::Replacements Kept;
  /** While the program itself edits a field: that edit is not the learner's. */
  bool Replacing = false;
  QLabel* Text;
  QPushButton* Back;
  QPushButton* Close;
};
