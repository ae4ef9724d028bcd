#pragma once

// The coded forms of sequence 1 on their tab pages: each form as the page shows it, its rule on
// the tab, «Копировать» in the page's menu, the copy marker that puts the plain form into
// sequence 2, and under the form its reception.

#include <QObject>
#include <array>
#include <string_view>

#include "CalcState.h"
#include "recalc/Catalogue.h"
#include "recalc/Recalculation.h"

class ClickLabel;
class QLineEdit;
class QTabWidget;
class ReceptionStrip;
class ReplacedBar;
class ResultField;

class CodedFormPanel : public QObject {
  Q_OBJECT

 public:
  /** The pages on `window` where the design places them. A copy marker puts the plain form that
   *  `calc` holds into `target`. */
  CodedFormPanel(QWidget* window, const CalcState& calc, QLineEdit* target, ReplacedBar* replacer);

  QTabWidget* Pages() const { return Tabs; }
  /** Once every page is added: the captions in one row, in a smaller font where they need it. */
  void FitCaptions();
  /** Each page shows its form as a run made it from `sent` (sequence 1), and its reception. */
  void ShowForms(const std::vector<torival::CodedPage>& pages, std::string_view sent);
  /** The key of the form whose page is shown. */
  std::string_view ShownKey() const;
  /** Shows the page of the form with this key, if there is one. */
  void ShowKey(std::string_view key);
  /** The digits a walk's step sent, lit in its form's field; the other fields unlit. */
  void LightDigits(const torival::StepWalk& walk);

 private:
  /** The plain form of a page into the target, or why it does not fit. */
  void Copy(std::size_t kind);
  /** Offers «Копировать» at a global position: the form as the page shows it, to the clipboard. */
  void MenuRequested(const ResultField* field, const QPoint& globalPosition);

  struct Page {
    ResultField* Field;
    ClickLabel* CopyMarker;
    ReceptionStrip* Reception;
  };

  const CalcState& Calc;
  QLineEdit* Target;
  ReplacedBar* Replacer;
  QTabWidget* Tabs;
  /** Indexed as torival::CodedFormKinds(). */
  std::array<Page, torival::CodedFormCount> Forms{};
};
