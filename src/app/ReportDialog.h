#pragma once

// «Отчёт…»: who the lab report is by and for what, typed once and kept with the session.

#include <QDialog>

#include "recalc/SessionFile.h"

class QLineEdit;

class ReportDialog : public QDialog {
  Q_OBJECT

 public:
  ReportDialog(QWidget* parent, const torival::ReportHead& head);

  /** The head as typed. */
  torival::ReportHead Head() const;

 private:
  QLineEdit* Name;
  QLineEdit* Group;
  QLineEdit* Task;
};
