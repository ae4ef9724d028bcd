#include "PropertiesPage.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Look.h"
#include "TableCopy.h"
#include "Text.h"
#include "recalc/Catalogue.h"
#include "tool/PropertiesTable.h"
#include "tool/ShownCurves.h"

namespace {

/** The criteria stand in two halves side by side, each a caption and a value per sequence, so
 *  that the page shows them all at the design's size. */
constexpr int Halves = 2;
constexpr int ColumnsPerHalf = 3;

int RowsOf(std::size_t criteria) {
  return static_cast<int>((criteria + Halves - 1) / Halves);
}

/** Where criterion `index` stands: its row and its caption's column. */
std::pair<int, int> CellOf(std::size_t index, std::size_t criteria) {
  const int rows = RowsOf(criteria);
  const int at = static_cast<int>(index);
  return {at % rows, at / rows * ColumnsPerHalf};
}

}  // namespace

PropertiesPage::PropertiesPage(QTabWidget* tabs) : QObject(tabs), Tabs(tabs) {
  setObjectName(QStringLiteral("PropertiesPage"));
  Sheet = new QWidget;
  Sheet->setObjectName(QStringLiteral("PropertiesSheet"));
  const auto kinds = torival::SignalPropertyKinds();
  Cells = new QTableWidget(RowsOf(kinds.size()), Halves * ColumnsPerHalf, Sheet);
  Cells->setObjectName(QStringLiteral("PropertiesTable"));
  Cells->setFont(DesignFont(11));
  Cells->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Cells->setSelectionMode(QAbstractItemView::ContiguousSelection);
  Cells->verticalHeader()->hide();
  Cells->verticalHeader()->setMinimumSectionSize(12);
  Cells->verticalHeader()->setDefaultSectionSize(12);
  Cells->horizontalHeader()->setMinimumSectionSize(12);
  Cells->horizontalHeader()->setFixedHeight(12);
  Cells->setFrameShape(QFrame::NoFrame);
  Cells->horizontalHeader()->setFont(DesignFont(11, true));
  Cells->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  for (int half = 0; half < Halves; ++half) {
    const int first = half * ColumnsPerHalf;
    Cells->setHorizontalHeaderItem(first, new QTableWidgetItem(QString()));
    Cells->horizontalHeader()->setSectionResizeMode(first, QHeaderView::Stretch);
    for (int sequence = 0; sequence < 2; ++sequence) {
      Cells->setHorizontalHeaderItem(first + 1 + sequence,
                                     new QTableWidgetItem(ToQString(torival::CurveName(sequence))));
      Cells->setColumnWidth(first + 1 + sequence, 72);
    }
  }
  for (int row = 0; row < Cells->rowCount(); ++row) {
    for (int column = 0; column < Cells->columnCount(); ++column) {
      auto* cell = new QTableWidgetItem;
      cell->setTextAlignment(column % ColumnsPerHalf == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                                          : Qt::AlignRight | Qt::AlignVCenter);
      Cells->setItem(row, column, cell);
    }
  }
  for (std::size_t index = 0; index < kinds.size(); ++index) {
    const torival::SignalPropertyKind& kind = kinds[index];
    const auto [row, column] = CellOf(index, kinds.size());
    Cells->item(row, column)->setText(ToQString(torival::PropertyCaption(kind)));
    Cells->item(row, column)->setForeground(Navy);
  }
  auto* layout = new QVBoxLayout(Sheet);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Cells);
  AddTableCopy(Cells, "CopyPropertiesAction", torival::TextOf("properties.copy"), {Cells}, [this] { return TableTsv(); });
  const int tab = Tabs->addTab(Sheet, ToQString(torival::TextOf("properties.caption")));
  Tabs->setTabToolTip(tab, ToQString(torival::TextOf("properties.explanation")));
}

QTableWidgetItem* PropertiesPage::ValueCell(std::size_t kind, std::size_t sequence) const {
  const auto [row, column] = CellOf(kind, torival::SignalPropertyKinds().size());
  return Cells->item(row, column + 1 + static_cast<int>(sequence));
}

bool PropertiesPage::IsShown() const {
  return Tabs->currentWidget() == Sheet;
}

void PropertiesPage::ShowPage() {
  Tabs->setCurrentWidget(Sheet);
}

void PropertiesPage::Show(const std::array<std::optional<torival::SignalProperties>, 2>& properties,
                          const std::array<torival::LineCode, 2>& codes,
                          const std::array<QColor, 2>& colours) {
  Shown = properties;
  Codes = codes;
  const auto kinds = torival::SignalPropertyKinds();
  for (int half = 0; half < Halves; ++half) {
    for (int sequence = 0; sequence < 2; ++sequence) {
      Cells->horizontalHeaderItem(half * ColumnsPerHalf + 1 + sequence)
          ->setForeground(colours.at(static_cast<std::size_t>(sequence)));
    }
  }
  for (std::size_t index = 0; index < kinds.size(); ++index) {
    const QString explanation = ToQString(torival::PropertyExplanation(kinds[index], codes));
    const auto [row, column] = CellOf(index, kinds.size());
    Cells->item(row, column)->setToolTip(explanation);
    for (std::size_t sequence = 0; sequence < 2; ++sequence) {
      QTableWidgetItem* cell = ValueCell(index, sequence);
      cell->setText(ToQString(torival::PropertyText(kinds[index], properties.at(sequence))));
      cell->setForeground(colours.at(sequence));
      cell->setToolTip(explanation);
    }
  }
}

std::string PropertiesPage::TableTsv() const {
  std::array<std::vector<std::string>, 2> cells;
  for (const torival::SignalPropertyKind& kind : torival::SignalPropertyKinds()) {
    for (std::size_t sequence = 0; sequence < cells.size(); ++sequence) {
      cells[sequence].push_back(torival::PropertyText(kind, Shown[sequence]));
    }
  }
  return torival::PropertiesTsv(cells, Codes);
}
