#pragma once

#include "texts/Texts.h"

// What the program looks like beyond its window's layout: the fonts it asks for, its icon, and
// how a control is put in its design place.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QWidget>

class QApplication;

/** The colour of the window's captions. */
inline const QColor Navy(0, 0, 128);

/** A control's text in `colour`, whatever its kind draws it with. */
void SetTextColour(QWidget* widget, const QColor& colour);

/** A control named, placed and given its font as the design has it. */
template <typename Widget>
Widget* Place(Widget* widget, const QString& name, QRect geometry, const QFont& font) {
  widget->setObjectName(name);
  widget->setGeometry(geometry);
  widget->setFont(font);
  return widget;
}

/**
 * Maps the font families the window was designed with ("MS Sans Serif" for controls, "Arial"
 * for chart titles) to families installed on Linux with similar metrics.
 */
void InstallFontSubstitutes();

/** A font of the design face, `pixels` high (the character height the layout was drawn with). */
QFont DesignFont(int pixels, bool bold = false);

/** Family that holds the scissors pictogram of the copy markers. */
inline constexpr const char* SymbolFamily = "DejaVu Sans";

/** The application icon: a square wave over a spectrum, at 16 and 32 pixels. */
QIcon MakeAppIcon();

/**
 * The light palette the window is drawn in on every desktop, dark themes included: the window's
 * own colours (navy captions, a light 3-D face) are chosen for it. Disabled text is a grey that
 * keeps 4.5 : 1 against the disabled fields, so the coded forms stay readable.
 */
QPalette FixedPalette();

/**
 * Everything the application sets up before its window: the font substitutes, the icon, the
 * Fusion style with the fixed palette, and Qt's own texts for its dialogs and menus in the
 * language given (Russian from Debian's Qt translations when installed; English is Qt's own).
 */
void PrepareApplication(QApplication& app, torival::Language language = torival::Language::Russian);

/** Qt's own texts in a language, in place of those before. */
void UseQtTexts(QApplication& app, torival::Language language);
