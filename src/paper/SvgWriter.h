#pragma once

// A page as SVG, its faces embedded cut to the glyphs it uses, so that it looks the same in any
// browser or editor, on a machine without them too.

#include <string>

#include "Drawing.h"

namespace torival::paper {

std::string SvgText(const Page& page);

}  // namespace torival::paper
