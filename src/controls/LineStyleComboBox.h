#pragma once

// A drop-down list of pen styles, each item drawn as a sample line in its style.

#include <QComboBox>

class QPainter;

/** Pen styles in the order of the list's items: item i stands for the style with ordinal i. */
enum class PenStyle : unsigned char { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };

/** The Qt pen style that draws a PenStyle; Clear draws nothing and InsideFrame draws solid. */
Qt::PenStyle ToQtPenStyle(PenStyle style);

/**
 * Draws item `index` of a pen-style list into `item`: the rectangle filled with `background`,
 * a grey framed box 4 px in from the sides and 2 px from top and bottom filled with
 * `boxColor`, and a grey sample line in the item's style from 7 px after the left edge to 7 px
 * before the right edge, at half the item's height.
 */
void DrawLineStyleItem(QPainter& painter, const QRect& item, int index, const QColor& background,
                       const QColor& boxColor);

class LineStyleComboBox : public QComboBox {
  Q_OBJECT

 public:
  /** Item height of the list, in pixels. */
  static constexpr int ItemHeight = 17;
  /** Height of the closed control, in pixels. */
  static constexpr int ControlHeight = 23;

  explicit LineStyleComboBox(QWidget* parent = nullptr);

  PenStyle LineStyle() const { return Style; }
  /** Selects the style's item; a style above MaxLineStyle is ignored. Emits no Change. */
  void SetLineStyle(PenStyle style);

  PenStyle MaxLineStyle() const { return MaxStyle; }
  /** Offers the styles up to `style` and selects the current style again when it is offered;
   *  otherwise LineStyle keeps reporting it with no item selected. Emits no Change. */
  void SetMaxLineStyle(PenStyle style);

  /** Refills the list with one item per offered style (texts "Ancho 1" ..., never drawn). */
  virtual void RebuildItems();

 signals:
  /** The user selected an item; LineStyle already holds it. Comes right after Click. */
  void Change();
  /** The user selected an item. */
  void Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void UserSelected(int index);

  PenStyle Style = PenStyle::Dot;
  PenStyle MaxStyle = PenStyle::DashDotDot;
  bool ItemsBuilt = false;
};
