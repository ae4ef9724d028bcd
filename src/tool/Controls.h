#pragma once

// The rules of the controls that are not the core's input rules: what a pen-width field makes of
// what was typed, how a coded form's whole text is offered on hover, and the presentation size
// the keys step through.

#include <cstddef>
#include <string>
#include <string_view>

#include "Design.h"
#include "recalc/Catalogue.h"

namespace torival {

/** A width within the pens' limits. */
int ClampedPenWidth(long long width);

/** The width a pen-width field holds: its text as a whole number (spaces around it allowed),
 *  clamped to the limits; `last` when the text is no whole number. */
int PenWidthOf(std::string_view typed, int last);

/** A coded form's whole text for its hover: in lines of `lineLength` characters, cut after
 *  `limit` characters with a closing "…". */
std::string HoverText(std::string_view text, std::size_t lineLength = HoverLineLength,
                      std::size_t limit = HoverCharacterLimit);

/** The presentation size `steps` steps of PresentationScales on from `scale` (back for steps <
 *  0), held at the first and the last; from a size between two steps, the next one on. */
double PresentationScaleAfter(double scale, int steps);

}  // namespace torival
