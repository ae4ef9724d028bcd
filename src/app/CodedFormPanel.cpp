#include "CodedFormPanel.h"

#include "ReplacedBar.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QProxyStyle>
#include <QTabBar>
#include <QTabWidget>

#include "ClickLabel.h"
#include "ErrorBox.h"
#include "Look.h"
#include "ReceptionStrip.h"
#include "ResultField.h"
#include "Text.h"
#include "recalc/Notices.h"

namespace {

/**
 * Tabs with less padding around their captions, so that the seven captions fit in one row of the
 * page control's width as they did in the design.
 */
class CompactTabStyle : public QProxyStyle {
 public:
  explicit CompactTabStyle(QObject* owner) : QProxyStyle(QApplication::style()->name()) {
    setParent(owner);
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_TabBarTabHSpace) return 4;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

}  // namespace

CodedFormPanel::CodedFormPanel(QWidget* window, const CalcState& calc, QLineEdit* target,
                               ReplacedBar* replacer)
    : QObject(window), Calc(calc), Target(target), Replacer(replacer) {
  setObjectName(QStringLiteral("CodedFormPanel"));
  Tabs = Place(new QTabWidget(window), "CodedFormPages", {2, 76, 791, 103}, DesignFont(13));
  Tabs->tabBar()->setStyle(new CompactTabStyle(Tabs));
  Tabs->setElideMode(Qt::ElideNone);

  QFont scissorsFont(QString::fromLatin1(SymbolFamily));
  scissorsFont.setPixelSize(13);
  scissorsFont.setBold(true);
  const auto& kinds = torival::CodedFormKinds();
  std::array<std::size_t, torival::CodedFormCount> tabOrder{};
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    tabOrder.at(static_cast<std::size_t>(kinds[i].Tab)) = i;
  }
  for (const std::size_t i : tabOrder) {
    const torival::CodedFormKind& kind = kinds[i];
    const QString stem = ToQString(kind.Stem);
    auto* sheet = new QWidget;
    sheet->setObjectName(stem + QStringLiteral("Page"));
    const int tab = Tabs->addTab(sheet, ToQString(kind.Caption));
    Tabs->setTabToolTip(tab, ToQString(kind.Rule(torival::RuleUse::Tip)));
    ResultField* field = Place(new ResultField(sheet), stem + QStringLiteral("Field"),
                               {0, 0, 765, 24}, DesignFont(13));
    ClickLabel* marker = Place(new ClickLabel(QString(QChar(0x2702)), sheet),
                               QStringLiteral("Copy") + stem + QStringLiteral("Marker"),
                               {768, 2, 16, 15}, scissorsFont);
    SetTextColour(marker, Navy);
    marker->setAlignment(Qt::AlignCenter);
    marker->setToolTip(ToQString(torival::TextOf("form.copyMarker")));
    auto* reception = new ReceptionStrip(kind, sheet, {0, 26, 765, 49});
    Forms.at(i) = {field, marker, reception};
    connect(marker, &ClickLabel::Click, this, Guarded(window, [this, i] { Copy(i); }));
    // The field is disabled, so its right-clicks reach the page.
    sheet->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sheet, &QWidget::customContextMenuRequested, this,
            [this, window, sheet, field](const QPoint& at) {
              RunGuarded(window, [&] { MenuRequested(field, sheet->mapToGlobal(at)); });
            });
  }
  Tabs->setCurrentIndex(0);
}

void CodedFormPanel::FitCaptions() {
  // Every caption in one row, where a learner sees them all: the captions take the design's
  // font where they fit in it, a pixel less at a time where more pages would need scrolling.
  QFont captions = Tabs->tabBar()->font();
  while (Tabs->tabBar()->sizeHint().width() > Tabs->width() && captions.pixelSize() > 9) {
    captions.setPixelSize(captions.pixelSize() - 1);
    Tabs->tabBar()->setFont(captions);
  }
}

void CodedFormPanel::ShowForms(const std::vector<torival::CodedPage>& pages,
                               std::string_view sent) {
  for (std::size_t i = 0; i < pages.size(); ++i) {
    Forms.at(i).Field->setText(ToQString(pages[i].Shown));
    Forms.at(i).Reception->Show(pages[i].Plain, sent);
  }
}

std::string_view CodedFormPanel::ShownKey() const {
  for (const torival::CodedFormKind& kind : torival::CodedFormKinds()) {
    if (kind.Tab == Tabs->currentIndex()) return kind.Key;
  }
  return {};
}

void CodedFormPanel::ShowKey(std::string_view key) {
  for (const torival::CodedFormKind& kind : torival::CodedFormKinds()) {
    if (kind.Key == key) Tabs->setCurrentIndex(kind.Tab);
  }
}

void CodedFormPanel::Copy(std::size_t kind) {
  const QString text = ToQString(Calc.CodedForms.at(kind));
  // A cut form would be plotted as a code that is not the one shown.
  if (text.size() > Target->maxLength()) {
    ShowNotice(ToQString(torival::DoesNotFitNotice(static_cast<std::size_t>(text.size()),
                                                   static_cast<std::size_t>(Target->maxLength()))));
    return;
  }
  Replacer->Replace(1, text, torival::ReplacedBy::CodedForm);
}

void CodedFormPanel::MenuRequested(const ResultField* field, const QPoint& globalPosition) {
  auto* menu = new QMenu(Tabs->window());
  menu->setObjectName(QStringLiteral("CodedFormMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* copy = menu->addAction(ToQString(torival::TextOf("form.copy")));
  connect(copy, &QAction::triggered, this,
          [field] { QGuiApplication::clipboard()->setText(field->text()); });
  menu->popup(globalPosition);
}

void CodedFormPanel::LightDigits(const torival::StepWalk& walk) {
  for (std::size_t i = 0; i < Forms.size(); ++i) {
    ResultField* field = Forms[i].Field;
    std::optional<torival::TextSpan> lit;
    if (walk.FormKey() == torival::CodedFormKinds()[i].Key) lit = walk.LitInShown(field->text().toStdString());
    field->SetLit(lit ? static_cast<int>(lit->First) : 0, lit ? static_cast<int>(lit->Length) : 0);
  }
}

