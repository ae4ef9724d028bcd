/*
 * Shows pen styles as sample lines, in the drop-down list and in the closed control, both drawn by
 * DrawLineStyleItem. The chosen style is kept in Style, apart from the combo box's current index,
 * so it survives a refill of the list and can be set before any item exists. Qt emits activated
 * for the user's choices only, so selecting from code reaches neither Click nor Change.
 */
#include "LineStyleComboBox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace {

/** Draws the list's items as sample lines of fixed height. */
class LineStyleDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const QColor background = option.palette.color(selected ? QPalette::Highlight : QPalette::Base);
    // The row number is the style's ordinal, so items must stay in the enum's order.
    DrawLineStyleItem(*painter, option.rect, index.row(), background,
                      option.palette.color(QPalette::Base));
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), LineStyleComboBox::ItemHeight};
  }
};

}  // namespace

Qt::PenStyle ToQtPenStyle(PenStyle style) {
  switch (style) {
    case PenStyle::Solid:
    case PenStyle::InsideFrame:
      return Qt::SolidLine;
    case PenStyle::Dash:
      return Qt::DashLine;
    case PenStyle::Dot:
      return Qt::DotLine;
    case PenStyle::DashDot:
      return Qt::DashDotLine;
    case PenStyle::DashDotDot:
      return Qt::DashDotDotLine;
    case PenStyle::Clear:
      return Qt::NoPen;
  }
  // Reached by a value outside the enum, such as index 7 cast by DrawLineStyleItem.
  return Qt::SolidLine;
}

void DrawLineStyleItem(QPainter& painter, const QRect& item, int index, const QColor& background,
                       const QColor& boxColor) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(item, background);
  const QColor grey(128, 128, 128);
  // Width 0 is a cosmetic pen: one pixel wide whatever the painter's scale.
  painter.setPen(QPen(grey, 0, Qt::SolidLine));
  painter.setBrush(boxColor);
  // Outlines cover their right and bottom coordinate too, hence the extra pixel taken off.
  painter.drawRect(QRect(item.left() + 4, item.top() + 2, item.width() - 9, item.height() - 5));
  painter.setPen(QPen(grey, 0, ToQtPenStyle(static_cast<PenStyle>(index))));
  const int y = item.top() + item.height() / 2;
  // In an item 100 wide from x = 0 the line covers 7 to 92, which leaves 7 pixels on each side.
  painter.drawLine(item.left() + 7, y, item.left() + item.width() - 8, y);
  painter.restore();
}

LineStyleComboBox::LineStyleComboBox(QWidget* parent) : QComboBox(parent) {
  setItemDelegate(new LineStyleDelegate(this));
  setFixedHeight(ControlHeight);
  connect(this, &QComboBox::activated, this, &LineStyleComboBox::UserSelected);
}

void LineStyleComboBox::SetLineStyle(PenStyle style) {
  if (style > MaxStyle) return;
  Style = style;
  // Before the first show the list is empty, so the index is -1 and showEvent selects the item
  // later.
  setCurrentIndex(static_cast<int>(style) < count() ? static_cast<int>(style) : -1);
}

void LineStyleComboBox::SetMaxLineStyle(PenStyle style) {
  const PenStyle current = Style;
  MaxStyle = style;
  RebuildItems();
  // With Dot current and Dash as the new maximum, SetLineStyle returns early and the two items
  // stay unselected.
  SetLineStyle(current);
}

void LineStyleComboBox::RebuildItems() {
  clear();
  for (int i = 1; i <= static_cast<int>(MaxStyle) + 1; ++i)
    addItem(QStringLiteral("Ancho %1").arg(i));
  // A new list has no selection; the first item added would otherwise become current.
  setCurrentIndex(-1);
}

void LineStyleComboBox::showEvent(QShowEvent* event) {
  // Filling the list here lets an override of the virtual RebuildItems run, which a call from the
  // constructor would not reach. The flag keeps later shows from clearing the list.
  if (!ItemsBuilt) {
    ItemsBuilt = true;
    RebuildItems();
    SetLineStyle(Style);
  }
  QComboBox::showEvent(event);
}

void LineStyleComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  if (currentIndex() < 0) return;
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  const QColor box = palette().color(QPalette::Base);
  DrawLineStyleItem(painter, field, currentIndex(),
                    hasFocus() ? palette().color(QPalette::Highlight) : box, box);
}

void LineStyleComboBox::UserSelected(int index) {
  // A negative index leaves the style as it was, but both signals still go out.
  if (index >= 0) Style = static_cast<PenStyle>(index);
  emit Click();
  emit Change();
}
