#pragma once

// A document as PDF 1.4: its texts in the built-in faces, embedded cut to the glyphs used and
// searchable (each glyph mapped back to its character), its strokes as vector paths, every
// stream compressed. No dates
// and no random identifiers: the same document gives the same bytes in every edition.

#include <string>

#include "Drawing.h"

namespace torival::paper {

std::string PdfBytes(const Document& document);

}  // namespace torival::paper
