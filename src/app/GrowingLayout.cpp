#include "GrowingLayout.h"

#include <QTabWidget>
#include <algorithm>
#include <cmath>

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
    (chart ? Charts : Controls).push_back({widget, widget->geometry(), widget->font()});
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

void GrowingLayout::Apply(QSize size, double scale) const {
  const auto scaled = [scale](const QRect& rect) {
    return QRect(static_cast<int>(std::lround(rect.x() * scale)), static_cast<int>(std::lround(rect.y() * scale)),
                 static_cast<int>(std::lround(rect.width() * scale)), static_cast<int>(std::lround(rect.height() * scale)));
  };
  const QSize design(static_cast<int>(std::lround(Design.width() * scale)), static_cast<int>(std::lround(Design.height() * scale)));
  const int wider = std::max(0, size.width() - design.width());
  const int taller = std::max(0, size.height() - design.height());
  int chartsHeight = 0;
  for (const Placed& chart : Charts) chartsHeight += scaled(chart.Design).height();
  const int chartsBottom = Charts.empty() ? design.height() : scaled(Charts.back().Design).bottom();

  int shift = 0;
  for (const Placed& chart : Charts) {
    if (!chart.Widget) continue;
    const QRect place = scaled(chart.Design);
    // The last chart takes what rounding left over.
    const int share = &chart == &Charts.back() ? taller - shift : taller * place.height() / std::max(1, chartsHeight);
    chart.Widget->setGeometry(place.x(), place.y() + shift, place.width() + wider, place.height() + share);
    shift += share;
  }
  for (const Placed& control : Controls) {
    if (!control.Widget) continue;
    // Fonts change with the scale alone: a control may set its own meanwhile.
    if (scale != Applied) {
      QFont font = control.Font;
      if (font.pixelSize() > 0) {
        font.setPixelSize(static_cast<int>(std::lround(font.pixelSize() * scale)));
      } else {
        font.setPointSizeF(font.pointSizeF() * scale);
      }
      control.Widget->setFont(font);
    }
    const QRect design = scaled(control.Design);
    const int down = design.top() > chartsBottom ? taller : 0;
    if (control.Design.width() >= WideControl) {
      control.Widget->setGeometry(design.x(), design.y() + down, design.width() + wider, design.height());
    } else if (scale != 1.0 || Applied != 1.0) {
      // At a presentation size a control grows with its text.
      const int right = control.Design.left() >= RightColumn ? wider : 0;
      control.Widget->setGeometry(design.x() + right, design.y() + down, design.width(), design.height());
    } else {
      // Only moved: a control may size itself to its text (the counters do).
      const int right = design.left() >= RightColumn ? wider : 0;
      control.Widget->move(design.x() + right, design.y() + down);
    }
  }
  Applied = scale;
}
