#pragma once

// A document as what is drawn on its pages, in points from a page's top left: strokes, boxes
// and texts in the built-in faces. Layouts write it; the PDF and SVG writers (and a painter, for
// a raster picture) read it, so a page looks the same whichever of them shows it.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Fonts.h"

namespace torival::paper {

struct Colour {
  std::uint8_t R = 0;
  std::uint8_t G = 0;
  std::uint8_t B = 0;
  bool operator==(const Colour&) const = default;
};

inline constexpr Colour Black{};
inline constexpr Colour White{255, 255, 255};

/** A colour from 0xRRGGBB. */
constexpr Colour ColourOf(std::uint32_t rgb) {
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)};
}

struct Point {
  double X = 0.0;
  double Y = 0.0;
};

struct Pen {
  Colour Ink = Black;
  double Width = 0.5;
  double Dash = 0.0;  ///< the length of a dash and of the gap after it; 0 draws solid
};

/** Connected straight strokes. */
struct Polyline {
  std::vector<Point> Points;
  Pen Stroke;
};

struct Rect {
  double X = 0.0;
  double Y = 0.0;
  double Width = 0.0;
  double Height = 0.0;
};

/** A rectangle filled, outlined, or both. */
struct Box {
  Rect Area;
  bool Filled = false;
  Colour Fill = White;
  bool Outlined = false;
  Pen Edge;
};

/** One line of text from its baseline's left end. */
struct Text {
  Point At;
  double Size = 10.0;
  Face Weight = Face::Regular;
  Colour Ink = Black;
  std::string Utf8;
};

/** Strokes that show only inside `Area`: a chart's curves within its frame. */
struct Clipped {
  Rect Area;
  std::vector<Polyline> Lines;
};

using Mark = std::variant<Polyline, Box, Text, Clipped>;

struct Page {
  double Width = 0.0;
  double Height = 0.0;
  std::vector<Mark> Marks;
};

struct Document {
  std::string Title;
  std::vector<Page> Pages;
};

/** A4 in points. */
inline constexpr double A4Width = 595.28;
inline constexpr double A4Height = 841.89;

/** A number as the PDF and SVG writers write it: at most two decimals, a dot whatever the
 *  locale. */
std::string Number(double value);

/** The distance between the baselines of lines of text of `size`. */
double LineHeight(double size);

/** A text broken into lines no wider than `width`: at spaces, and a word wider than a line (a
 *  long sequence of bits) anywhere; the breaks of the text are kept. */
std::vector<std::string> WrapText(std::string_view utf8, double size, Face face, double width);

enum class Align : std::uint8_t { Left, Centre, Right };

/** Writes one line of text in `area`, aligned across it and centred down it. */
void TextIn(Page& page, const Rect& area, Align align, double size, Face face, std::string_view utf8,
            Colour colour = Black);

/** Writes a text wrapped to `width` from its first line's top at (x, y); returns its height. */
double Paragraph(Page& page, double x, double y, double width, double size, Face face, std::string_view utf8);

/** The height Paragraph would take. */
double ParagraphHeight(std::string_view utf8, double size, Face face, double width);

void Line(Page& page, Point from, Point to, const Pen& pen);

/** Pages filled from top to bottom within margins: where the next thing goes, and a new page
 *  when it would not fit. */
class Flow {
 public:
  /** A4 pages with the margins of a printed sheet. */
  explicit Flow(Document& document, double side = 45.0, double head = 40.0);

  /** One page `width` wide that grows with what is put on it, as a picture does: Finish gives
   *  it its height. */
  static Flow Endless(Document& document, double width, double margin);

  Page& Current() { return document_.Pages.back(); }
  double Left() const { return side_; }
  double Width() const { return width_ - 2 * side_; }
  double Top() const { return head_; }
  double Bottom() const { return height_ - head_; }

  double Y = 0.0;

  /** Starts a new page unless `height` fits under Y (or Y is still at the page's top). */
  void Ensure(double height);
  void NewPage();
  /** A paragraph across the width, on a new page if it does not fit here; Y moves under it. */
  void Write(std::string_view utf8, double size, Face face, double indent = 0.0);

  /** An endless page ends under what was last put on it. */
  void Finish();

 private:
  Flow(Document& document, double width, double height, double side, double head);

  Document& document_;
  double width_;
  double height_;  ///< infinite for an endless page
  double side_;
  double head_;
};

}  // namespace torival::paper
