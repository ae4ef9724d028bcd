#pragma once

// The receiving end under a coded form: the form as received, sequence 1 as sent and what the
// form's decoder made of it, in rows of digits that scroll together; a click (or the space bar)
// on a received digit makes or takes back an error there. Beside them «Случайные ошибки» with
// its rate, «Без ошибок» and the counts.

#include <QWidget>
#include <array>
#include <string_view>

#include "recalc/Catalogue.h"
#include "tool/ReceptionView.h"

class QLabel;
class QScrollBar;
class QLineEdit;

class ReceptionStrip : public QWidget {
  Q_OBJECT

 public:
  ReceptionStrip(const torival::CodedFormKind& kind, QWidget* sheet, const QRect& geometry);

  /** A run's plain form and sequence 1: the errors stay while the form is the same. */
  void Show(std::string_view form, std::string_view sent);

  /** What the strip shows now, as the application layer gives it. */
  const torival::StripContents& Strip() const { return Reception.Strip(); }

 private:
  class DigitRows;

  /** Shows what the reception now holds. */
  void Refresh();

  torival::FormReception Reception;
  DigitRows* Rows;
  QScrollBar* Scroll;
  QLineEdit* Rate;
  /** A line each, at the rows' pitch. */
  std::array<QLabel*, 3> Counts{};
};
