#pragma once

// The two faces everything the tool puts on paper or in a picture is set in, built into the
// program (fonts/), so that a page is laid out and written the same on every machine and in
// every edition: how wide a text is, which glyphs draw it, and a font file cut to the glyphs a
// document uses.

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace torival::paper {

enum class Face : std::uint8_t { Regular, Bold };

inline constexpr int FaceCount = 2;

/** A face's measures, in thousandths of the size (the unit PDF's fonts are measured in). */
struct FaceMetrics {
  double Ascent;
  double Descent;  ///< negative: below the baseline
  double CapHeight;
  std::array<double, 4> Box;  ///< the glyphs' bounds: left, bottom, right, top
};

const FaceMetrics& MetricsOf(Face face);

/** The code points of a UTF-8 text; a malformed byte reads as U+FFFD. */
std::u32string CodePoints(std::string_view utf8);

/** The glyph that draws a character, or 0 (the face's empty box) where the face has none. */
std::uint16_t GlyphOf(Face face, char32_t character);

/** A glyph's advance, in thousandths of the size. */
double AdvanceOf(Face face, std::uint16_t glyph);

/** How wide a text is, in the units of `size`. */
double TextWidth(std::string_view utf8, double size, Face face);

/** The face's TrueType file with every glyph but `glyphs` (and the parts they are built of)
 *  emptied: the glyphs keep their numbers, so a document's text needs no renumbering. */
std::string CutFont(Face face, const std::set<std::uint16_t>& glyphs);

/** The face's whole file, as built into the program. */
std::string_view FontFile(Face face);

/** The faces' family, as other programs name it (the bold is its weight). */
inline constexpr std::string_view Family = "DejaVu Sans";

}  // namespace torival::paper
