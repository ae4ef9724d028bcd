#pragma once

// The properties' tab page after the coded forms: how each sequence's code is judged on its own
// signal, one column per sequence in its colour, one row per criterion with its meaning on hover.

#include <QColor>
#include <QObject>
#include <array>
#include <optional>

#include "signal/LineCode.h"
#include "signal/SignalProperties.h"

class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

class PropertiesPage : public QObject {
  Q_OBJECT

 public:
  /** The page, last of `tabs`. */
  explicit PropertiesPage(QTabWidget* tabs);

  QTableWidget* Table() const { return Cells; }
  /** Where criterion `kind` (its index in the catalogue) shows its value for a sequence. */
  QTableWidgetItem* ValueCell(std::size_t kind, std::size_t sequence) const;
  bool IsShown() const;
  void ShowPage();
  /** Each sequence's properties (none: empty cells) in its colour; the rows' tooltips give what
   *  random bits give under the sequences' codes. */
  void Show(const std::array<std::optional<torival::SignalProperties>, 2>& properties,
            const std::array<torival::LineCode, 2>& codes, const std::array<QColor, 2>& colours);
  /** The whole table, tab-separated, as Ctrl+C on it and its menu copy it. */
  std::string TableTsv() const;

 private:
  std::array<std::optional<torival::SignalProperties>, 2> Shown;
  std::array<torival::LineCode, 2> Codes{};
  QTabWidget* Tabs;
  QWidget* Sheet;
  QTableWidget* Cells;
};
