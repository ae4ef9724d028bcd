#include "Drawing.h"

#include <algorithm>
#include <cmath>

namespace torival::paper {

std::string Number(double value) {
  // Hundredths of a point: finer than any printer, and integers that every locale writes alike.
  const long long hundredths = std::llround(value * 100.0);
  const unsigned long long magnitude = static_cast<unsigned long long>(hundredths < 0 ? -hundredths : hundredths);
  std::string out = std::string(hundredths < 0 ? "-" : "") + std::to_string(magnitude / 100);
  const unsigned long long fraction = magnitude % 100;
  if (fraction != 0) {
    out += '.';
    out += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) out += static_cast<char>('0' + fraction % 10);
  }
  return out;
}

double LineHeight(double size) { return size * 1.2; }

namespace {

std::string Utf8Of(std::u32string_view characters) {
  std::string out;
  for (const char32_t c : characters) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> WrapText(std::string_view utf8, double size, Face face, double width) {
  std::vector<std::string> lines;
  const std::u32string text = CodePoints(utf8);
  const double room = width * 1000.0 / size;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(U'\n', start), text.size());
    // One line of the text, broken where it runs over.
    std::size_t from = start;
    do {
      double used = 0.0;
      std::size_t to = from;
      std::size_t lastSpace = std::u32string::npos;
      while (to < end) {
        const double advance = AdvanceOf(face, GlyphOf(face, text[to]));
        if (used + advance > room && to > from) break;
        if (text[to] == U' ') lastSpace = to;
        used += advance;
        ++to;
      }
      std::size_t next = to;
      if (to < end && text[to] == U' ') {
        next = to + 1;
      } else if (to < end && lastSpace != std::u32string::npos && lastSpace > from) {
        to = lastSpace;
        next = lastSpace + 1;
      }
      lines.push_back(Utf8Of(std::u32string_view(text).substr(from, to - from)));
      from = next;
      while (from < end && text[from] == U' ' && from > start) ++from;
    } while (from < end);
    start = end + 1;
  }
  return lines;
}

void TextIn(Page& page, const Rect& area, Align align, double size, Face face, std::string_view utf8,
            Colour colour) {
  const double width = TextWidth(utf8, size, face);
  const double x = align == Align::Left    ? area.X
                   : align == Align::Right ? area.X + area.Width - width
                                           : area.X + (area.Width - width) / 2;
  // Capitals and digits centred: what the eye takes for a line's middle.
  const double baseline = area.Y + area.Height / 2 + MetricsOf(face).CapHeight * size / 2000.0;
  page.Marks.emplace_back(Text{{x, baseline}, size, face, colour, std::string(utf8)});
}

double ParagraphHeight(std::string_view utf8, double size, Face face, double width) {
  return LineHeight(size) * static_cast<double>(WrapText(utf8, size, face, width).size());
}

double Paragraph(Page& page, double x, double y, double width, double size, Face face, std::string_view utf8) {
  const std::vector<std::string> lines = WrapText(utf8, size, face, width);
  const double ascent = MetricsOf(face).Ascent * size / 1000.0;
  const double step = LineHeight(size);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    page.Marks.emplace_back(Text{{x, y + ascent + step * static_cast<double>(i)}, size, face, Black, lines[i]});
  }
  return step * static_cast<double>(lines.size());
}

void Line(Page& page, Point from, Point to, const Pen& pen) {
  page.Marks.emplace_back(Polyline{{from, to}, pen});
}

Flow::Flow(Document& document, double side, double head) : Flow(document, A4Width, A4Height, side, head) {}

Flow::Flow(Document& document, double width, double height, double side, double head)
    : document_(document), width_(width), height_(height), side_(side), head_(head) {
  NewPage();
}

Flow Flow::Endless(Document& document, double width, double margin) {
  return Flow(document, width, std::numeric_limits<double>::infinity(), margin, margin);
}

void Flow::NewPage() {
  document_.Pages.push_back(Page{width_, height_, {}});
  Y = head_;
}

void Flow::Finish() {
  if (!std::isfinite(height_)) Current().Height = Y + head_;
}

void Flow::Ensure(double height) {
  if (Y + height > Bottom() && Y > Top()) NewPage();
}

void Flow::Write(std::string_view utf8, double size, Face face, double indent) {
  const std::vector<std::string> lines = WrapText(utf8, size, face, Width() - indent);
  // A long paragraph (a sequence of bits) runs on over pages, a line at a time.
  for (const std::string& line : lines) {
    Ensure(LineHeight(size));
    Paragraph(Current(), Left() + indent, Y, Width() - indent, size, face, line);
    Y += LineHeight(size);
  }
}

}  // namespace torival::paper
