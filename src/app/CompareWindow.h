#pragma once

// «Сравнить коды…»: sequence 1 under up to six codes at once, beside the main window: a signal
// chart a code with the bits over it, one spectrum chart with a legend naming the codes, and
// their properties in one table, drawn as the report draws them.

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "recalc/Catalogue.h"
#include "recalc/SessionFile.h"
#include "signal/LineCode.h"

class ChartPanel;
class QCheckBox;
class QLabel;
class QPushButton;

class CompareWindow : public QWidget {
  Q_OBJECT

 public:
  /** Closed until `opener` is pressed; compares sequence 1 of the session `session` gives, and
   *  again after each run `charts` shows while it is open. */
  CompareWindow(QWidget* owner, QPushButton* opener, ChartPanel* charts,
                std::function<torival::SessionState()> session);

  /** The codes ticked, in the catalogue's order; none while the window is closed. */
  std::vector<torival::LineCode> Compared() const;
  /** The comparison shown, as Ctrl+C copies its table. */
  std::string TableTsv() const;

 private:
  void BuildControls();
  /** At most six codes: the others wait while six are ticked. */
  void LimitChoice();
  /** Sequence 1 under the codes ticked, drawn. */
  void Compare();
  void SavePdf();

  std::function<torival::SessionState()> Session;
  std::vector<QCheckBox*> Choices;  ///< one a code, in number order
  QLabel* Figure = nullptr;
  QPushButton* SaveButton = nullptr;
  std::vector<torival::SequenceResult> Shown;
};
