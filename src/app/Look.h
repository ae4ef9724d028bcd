#pragma once

// What the program looks like beyond its window's layout: the fonts it asks for and its icon.

#include <QFont>
#include <QIcon>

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
