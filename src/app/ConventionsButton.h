#pragma once

// «Соглашения…» beside a sequence's code box: the conventions its code is sent by, kept by the
// button and set in a dialog of the catalogue's conventions, one choice each.

#include <QPushButton>
#include <cstddef>
#include <vector>

#include "signal/LineCode.h"

class QComboBox;
class QDialog;

class ConventionsButton : public QPushButton {
  Q_OBJECT

 public:
  /** For sequence `which` (0 or 1). */
  ConventionsButton(std::size_t which, QWidget* parent);

  const torival::Conventions& Rules() const { return Held; }
  /** Takes conventions (a session's) without a change event. */
  void SetRules(const torival::Conventions& rules);
  /** The dialog, built on first use; a test answers it. */
  QDialog* Dialog();

 signals:
  /** The learner accepted the dialog with other conventions than before. */
  void Changed();

 private:
  void Open();
  void ShowInDialog(const torival::Conventions& rules);
  torival::Conventions Chosen() const;

  std::size_t Which;
  torival::Conventions Held;
  QDialog* Window = nullptr;
  std::vector<QComboBox*> Choices;  ///< one per convention, in the catalogue's order
};
