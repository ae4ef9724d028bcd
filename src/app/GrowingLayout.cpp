#include "GrowingLayout.h"

#include <QTabWidget>
#include <algorithm>

namespace {

/** A control at least this wide takes the extra width. */
constexpr int WideControl = 600;
/** A control whose left edge lies this far right moves with the right edge. */
constexpr int RightColumn = 500;

}  // namespace

GrowingLayout::GrowingLayout(QWidget* window, QSize design, std::vector<QWidget*> charts)
    : Design(design) {
  const auto keep = [this, &charts](QWidget* widget) {
    if (widget->isWindow()) return;
    const bool chart = std::find(charts.begin(), charts.end(), widget) != charts.end();
    (chart ? Charts : Controls).push_back({widget, widget->geometry()});
  };
  for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    keep(child);
    if (auto* pages = qobject_cast<QTabWidget*>(child)) {
      for (int i = 0; i < pages->count(); ++i) {
        for (QWidget* control :
             pages->widget(i)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
          keep(control);
        }
      }
    }
  }
  // Charts in the order given, top to bottom.
  std::vector<Placed> ordered;
  for (QWidget* chart : charts) {
    for (const Placed& placed : Charts) {
      if (placed.Widget == chart) ordered.push_back(placed);
    }
  }
  Charts = std::move(ordered);
}

void GrowingLayout::Apply(QSize size) const {
  const int wider = std::max(0, size.width() - Design.width());
  const int taller = std::max(0, size.height() - Design.height());
  int chartsHeight = 0;
  for (const Placed& chart : Charts) chartsHeight += chart.Design.height();
  const int chartsBottom = Charts.empty() ? Design.height() : Charts.back().Design.bottom();

  int shift = 0;
  for (const Placed& chart : Charts) {
    if (!chart.Widget) continue;
    // The last chart takes what rounding left over.
    const int share = &chart == &Charts.back()
                          ? taller - shift
                          : taller * chart.Design.height() / std::max(1, chartsHeight);
    chart.Widget->setGeometry(chart.Design.x(), chart.Design.y() + shift,
                              chart.Design.width() + wider, chart.Design.height() + share);
    shift += share;
  }
  for (const Placed& control : Controls) {
    if (!control.Widget) continue;
    const QRect& design = control.Design;
    const int down = design.top() > chartsBottom ? taller : 0;
    if (design.width() >= WideControl) {
      control.Widget->setGeometry(design.x(), design.y() + down, design.width() + wider,
                                  design.height());
    } else {
      // Only moved: a control may size itself to its text (the counters do).
      const int right = design.left() >= RightColumn ? wider : 0;
      control.Widget->move(design.x() + right, design.y() + down);
    }
  }
}
