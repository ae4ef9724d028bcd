#include "ReceptionStrip.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QLineEdit>
#include <algorithm>

#include "ErrorBox.h"
#include "FieldKeys.h"
#include "Look.h"
#include "TableCopy.h"
#include "Text.h"
#include "tool/Design.h"

namespace {

/** Rows of 12 pixels, so that three rows and the scroll bar fit under the form's field. */
constexpr int RowPitch = 12;
constexpr int CaptionWidth = 84;
constexpr int DigitsWidth = 430;
constexpr int PanelLeft = CaptionWidth + DigitsWidth + 6;

QColor ColourOf(torival::DigitMark mark, const QColor& plain) {
  if (mark == torival::DigitMark::Plain) return plain;
  return QColor::fromRgb(torival::MarkColour(mark));
}

}  // namespace

/** The three rows of digits: painted a screenful at a time, since a form may be a million
 *  digits long. */
class ReceptionStrip::DigitRows : public QWidget {
 public:
  DigitRows(ReceptionStrip* strip) : QWidget(strip), Owner(strip) {
    setObjectName(QStringLiteral("ReceptionDigits"));
    setFocusPolicy(Qt::StrongFocus);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPixelSize(11);
    setFont(mono);
  }

  int ColumnWidth() const { return fontMetrics().horizontalAdvance(QLatin1Char('0')); }
  int VisibleColumns() const { return std::max(1, (width() - CaptionWidth) / ColumnWidth()); }
  /** The received digit under a point of the widget, from 1, or 0. */
  int PositionAt(const QPoint& at) const {
    if (at.y() >= RowPitch || at.x() < CaptionWidth) return 0;
    const int column = Owner->Scroll->value() + (at.x() - CaptionWidth) / ColumnWidth();
    const auto& digits = Owner->Strip().Rows[0].Digits;
    return column < static_cast<int>(digits.size()) ? column + 1 : 0;
  }

  /** The received digit the keyboard stands on, from 0. */
  int Cursor = 0;

  void MoveCursor(torival::StripMove move) {
    const auto visible = static_cast<std::size_t>(VisibleColumns());
    Cursor = static_cast<int>(torival::StripCursorAfter(
        move, static_cast<std::size_t>(Cursor), Owner->Strip().Rows[0].Digits.size(), visible));
    QScrollBar* scroll = Owner->Scroll;
    scroll->setValue(static_cast<int>(torival::StripFirstColumnFor(
        static_cast<std::size_t>(Cursor), static_cast<std::size_t>(scroll->value()), visible)));
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QColor plain = palette().color(QPalette::WindowText);
    const int cw = ColumnWidth();
    const int ascent = fontMetrics().ascent();
    const std::size_t first = static_cast<std::size_t>(Owner->Scroll->value());
    const auto columns = static_cast<std::size_t>(VisibleColumns());
    QFont caption = DesignFont(11);
    const torival::StripContents& shown = Owner->Strip();
    for (std::size_t row = 0; row < shown.Rows.size(); ++row) {
      const torival::StripRow& strip = shown.Rows[row];
      const int top = static_cast<int>(row) * RowPitch;
      painter.setFont(caption);
      painter.setPen(Navy);
      painter.drawText(QRect(0, top, CaptionWidth - 4, RowPitch), Qt::AlignLeft | Qt::AlignVCenter,
                       ToQString(strip.Caption));
      painter.setFont(font());
      for (const torival::DigitInView digit :
           Owner->Reception.InView(static_cast<torival::StripRowKind>(row), first, columns)) {
        painter.setPen(ColourOf(strip.Marks[digit.Index], plain));
        const int x = CaptionWidth + static_cast<int>(digit.Column - first) * cw;
        painter.drawText(x, top + (RowPitch + ascent) / 2 - 1,
                         QString(QLatin1Char(strip.Digits[digit.Index])));
      }
    }
    const int cursor = Cursor - static_cast<int>(first);
    if (hasFocus() && cursor >= 0 && cursor < static_cast<int>(columns) &&
        !shown.Rows[0].Digits.empty()) {
      painter.setPen(palette().color(QPalette::Highlight));
      painter.drawRect(CaptionWidth + cursor * cw, 0, cw - 1, RowPitch - 1);
    }
  }

  void mousePressEvent(QMouseEvent* event) override {
    setFocus(Qt::MouseFocusReason);
    const int position = PositionAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || position == 0) return;
    Cursor = position - 1;
    Owner->Reception.Toggle(position);
    Owner->Refresh();
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    setCursor(PositionAt(event->position().toPoint()) != 0 ? Qt::PointingHandCursor
                                                           : Qt::ArrowCursor);
  }

  void wheelEvent(QWheelEvent* event) override {
    const int notches = (event->angleDelta().y() + event->angleDelta().x()) / 120;
    Owner->Scroll->setValue(Owner->Scroll->value() - notches * Owner->Scroll->singleStep());
  }

  void keyPressEvent(QKeyEvent* event) override {
    if (const std::optional<torival::StripMove> move =
            torival::StripMoveOfKey(DomKeyName(event->key()).toStdString())) {
      MoveCursor(*move);
      return;
    }
    switch (event->key()) {
      case Qt::Key_Space:
      case Qt::Key_Return:
      case Qt::Key_Enter:
        Owner->Reception.Toggle(Cursor + 1);
        Owner->Refresh();
        break;
      default:
        QWidget::keyPressEvent(event);
        return;
    }
  }

  void focusInEvent(QFocusEvent* event) override {
    update();
    QWidget::focusInEvent(event);
  }
  void focusOutEvent(QFocusEvent* event) override {
    update();
    QWidget::focusOutEvent(event);
  }

 private:
  ReceptionStrip* Owner;
};

ReceptionStrip::ReceptionStrip(const torival::CodedFormKind& kind, QWidget* sheet,
                               const QRect& geometry)
    : QWidget(sheet), Reception(kind) {
  setObjectName(ToQString(kind.Stem) + QStringLiteral("Reception"));
  setGeometry(geometry);
  setToolTip(ToQString(torival::TextOf("reception.explanation")));
  Rows = new DigitRows(this);
  Rows->setGeometry(0, 0, CaptionWidth + DigitsWidth, 3 * RowPitch);
  Scroll = new QScrollBar(Qt::Horizontal, this);
  Scroll->setObjectName(QStringLiteral("ReceptionScroll"));
  Scroll->setGeometry(CaptionWidth, 3 * RowPitch + 1, DigitsWidth, RowPitch - 2);
  Scroll->setFocusPolicy(Qt::NoFocus);
  connect(Scroll, &QScrollBar::valueChanged, Rows, qOverload<>(&QWidget::update));

  // Flat buttons that read as the window's links, and take the keyboard as buttons do.
  const auto link = [this](std::string_view caption, const QString& name, QRect geometry) {
    auto* button =
        Place(new QPushButton(ToQString(caption), this), name, geometry, DesignFont(11, true));
    button->setFlat(true);
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: #000080; border: none; padding: 0; "
                       "text-align: left; } QPushButton:focus { "
                       "text-decoration: underline; }"));
    button->setCursor(Qt::PointingHandCursor);
    return button;
  };
  QPushButton* random = link(torival::TextOf("reception.randomErrors"), QStringLiteral("RandomErrors"),
                             {PanelLeft, 0, 112, RowPitch});
  // Typed as every number of the tool is, with a point or a comma: a spin box would take "2,5"
  // for 25 with its group separator.
  Rate = Place(new QLineEdit(ToQString(torival::DefaultErrorPercent()), this),
               QStringLiteral("ErrorRate"), {PanelLeft + 114, 0, 32, RowPitch}, DesignFont(11));
  Rate->setAlignment(Qt::AlignRight);
  Rate->setToolTip(ToQString(torival::TextOf("reception.rateExplanation")));
  Place(new QLabel(QStringLiteral("%"), this), QStringLiteral("ErrorRateUnit"),
        {PanelLeft + 148, 0, 14, RowPitch}, DesignFont(11));
  QPushButton* none = link(torival::TextOf("reception.noErrors"), QStringLiteral("NoErrors"),
                           {PanelLeft + 166, 0, 76, RowPitch});
  for (std::size_t line = 0; line < Counts.size(); ++line) {
    Counts[line] = Place(
        new QLabel(this), QStringLiteral("ReceptionCount%1").arg(line),
        {PanelLeft, RowPitch * static_cast<int>(line + 1), geometry.width() - PanelLeft, RowPitch},
        DesignFont(11));
  }

  AddTableCopy(this, "CopyReceptionCountsAction", torival::TextOf("reception.copy"), {Counts[0], Counts[1], Counts[2]},
               [this] { return torival::StripCountsTsv(Reception.Strip(), Reception.Form().Caption); });
  connect(random, &QPushButton::clicked, this, Guarded(this, [this] {
            Reception.DrawAtRandom(torival::ErrorRateOfPercent(Rate->text().toStdString()));
            Refresh();
          }));
  connect(none, &QPushButton::clicked, this, [this] {
    Reception.Clear();
    Refresh();
  });
}

void ReceptionStrip::Show(std::string_view form, std::string_view sent) {
  Reception.Show(form, sent);
  Refresh();
}

void ReceptionStrip::Refresh() {
  const torival::StripContents& shown = Reception.Strip();
  for (std::size_t line = 0; line < Counts.size(); ++line) {
    Counts[line]->setText(line < shown.Counts.size() ? ToQString(shown.Counts[line]) : QString());
  }
  const auto columns = static_cast<int>(Reception.Columns());
  Scroll->setRange(0, std::max(0, columns - Rows->VisibleColumns()));
  Scroll->setPageStep(Rows->VisibleColumns());
  Scroll->setSingleStep(std::max(1, Reception.Form().WordLength));
  // The cursor stays on a digit, but the view stays where the learner scrolled it.
  const auto received = static_cast<int>(shown.Rows[0].Digits.size());
  Rows->Cursor = std::clamp(Rows->Cursor, 0, std::max(0, received - 1));
  Rows->update();
}
