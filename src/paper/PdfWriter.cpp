#include "PdfWriter.h"

#include <array>
#include <map>
#include <set>

#include "Deflate.h"

namespace torival::paper {

namespace {

std::string Hex4(unsigned value) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string out(4, '0');
  for (int i = 3; i >= 0; --i) {
    out[static_cast<std::size_t>(i)] = Digits[value & 0xF];
    value >>= 4;
  }
  return out;
}

/** A text string as PDF's UTF-16 with its byte order mark, for the document's title. */
std::string Utf16Hex(std::string_view utf8) {
  std::string out = "<FEFF";
  for (char32_t c : CodePoints(utf8)) {
    if (c >= 0x10000) {
      c -= 0x10000;
      out += Hex4(0xD800 + static_cast<unsigned>(c >> 10)) + Hex4(0xDC00 + static_cast<unsigned>(c & 0x3FF));
    } else {
      out += Hex4(static_cast<unsigned>(c));
    }
  }
  return out + ">";
}

std::string Rgb(const Colour& colour) {
  return Number(colour.R / 255.0) + " " + Number(colour.G / 255.0) + " " + Number(colour.B / 255.0);
}

/** The glyphs each face draws, and which character each glyph stands for. */
struct UsedGlyphs {
  std::array<std::map<std::uint16_t, char32_t>, FaceCount> Glyphs;
  void Add(const Text& text) {
    for (const char32_t c : CodePoints(text.Utf8)) {
      const std::uint16_t glyph = GlyphOf(text.Weight, c);
      Glyphs[static_cast<std::size_t>(text.Weight)].emplace(glyph, c);
    }
  }
};

class Writer {
 public:
  /** Reserves an object's number. */
  int Reserve() {
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size());
  }

  void Object(int number, const std::string& body) {
    offsets_[static_cast<std::size_t>(number) - 1] = out_.size();
    out_ += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
  }

  /** A stream, compressed: a page's numbers and a font's outlines shrink to a third or less. */
  void Stream(int number, const std::string& dictionary, const std::string& data) {
    const std::string packed = ZlibCompressed(data);
    Object(number, "<<" + dictionary + " /Filter /FlateDecode /Length " + std::to_string(packed.size()) + ">>\nstream\n" + packed +
                       "\nendstream");
  }

  std::string Finish(int root, int info) {
    const std::size_t xref = out_.size();
    out_ += std::string("xref\n0 ") + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets_) {
      std::string number = std::to_string(offset);
      out_ += std::string(10 - number.size(), '0') + number + " 00000 n \n";
    }
    out_ += std::string("trailer\n<</Size ") + std::to_string(offsets_.size() + 1) + " /Root " + std::to_string(root) +
            std::string(" 0 R /Info ") + std::to_string(info) + " 0 R>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return std::move(out_);
  }

 private:
  // A binary comment after the header tells transfer programs the file is not text.
  std::string out_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets_;
};

void PathOf(std::string& out, const std::vector<Point>& points, double height) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    out += Number(points[i].X) + " " + Number(height - points[i].Y) + (i == 0 ? " m\n" : " l\n");
  }
}

void StrokeOf(std::string& out, const Polyline& line, double height) {
  if (line.Points.size() < 2) return;
  out += Rgb(line.Stroke.Ink) + " RG " + Number(line.Stroke.Width) + " w ";
  out += line.Stroke.Dash > 0 ? std::string("[") + Number(line.Stroke.Dash) + "] 0 d\n" : "[] 0 d\n";
  PathOf(out, line.Points, height);
  out += "S\n";
}

std::string Content(const Page& page) {
  std::string out = "1 J 1 j\n";
  const double h = page.Height;
  for (const Mark& mark : page.Marks) {
    if (const auto* line = std::get_if<Polyline>(&mark)) {
      StrokeOf(out, *line, h);
    } else if (const auto* box = std::get_if<Box>(&mark)) {
      const Rect& a = box->Area;
      const std::string rect = Number(a.X) + " " + Number(h - a.Y - a.Height) + " " + Number(a.Width) + " " + Number(a.Height) + " re ";
      if (box->Filled) out += Rgb(box->Fill) + " rg " + rect + "f\n";
      if (box->Outlined) out += Rgb(box->Edge.Ink) + " RG " + Number(box->Edge.Width) + " w [] 0 d " + rect + "S\n";
    } else if (const auto* text = std::get_if<Text>(&mark)) {
      out += std::string("BT ") + Rgb(text->Ink) + " rg /F" + std::to_string(static_cast<int>(text->Weight)) + " " + Number(text->Size) +
             std::string(" Tf ") + Number(text->At.X) + " " + Number(h - text->At.Y) + " Td <";
      for (const char32_t c : CodePoints(text->Utf8)) out += Hex4(GlyphOf(text->Weight, c));
      out += "> Tj ET\n";
    } else if (const auto* clipped = std::get_if<Clipped>(&mark)) {
      const Rect& a = clipped->Area;
      out += std::string("q ") + Number(a.X) + " " + Number(h - a.Y - a.Height) + " " + Number(a.Width) + " " + Number(a.Height) + " re W n\n";
      for (const Polyline& line : clipped->Lines) StrokeOf(out, line, h);
      out += "Q\n";
    }
  }
  return out;
}

/** A face as a composite font: its glyphs by number, their widths, the characters they stand
 *  for (so that a viewer finds and copies the text) and the cut font file. */
std::string FontObjects(Writer& writer, Face face, const std::map<std::uint16_t, char32_t>& glyphs, int font) {
  const int descendant = writer.Reserve();
  const int descriptor = writer.Reserve();
  const int file = writer.Reserve();
  const int unicode = writer.Reserve();
  const std::string name = std::string(face == Face::Bold ? "TRVLAB+DejaVuSans-Bold" : "TRVLAA+DejaVuSans");
  writer.Object(font, "<</Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts [" +
                          std::to_string(descendant) + " 0 R] /ToUnicode " + std::to_string(unicode) + " 0 R>>");
  std::string widths;
  for (const auto& [glyph, character] : glyphs) widths += std::to_string(glyph) + " [" + Number(AdvanceOf(face, glyph)) + "] ";
  writer.Object(descendant, "<</Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                                " /CIDSystemInfo <</Registry (Adobe) /Ordering (Identity) /Supplement 0>> /FontDescriptor " +
                                std::to_string(descriptor) + " 0 R /CIDToGIDMap /Identity /DW 600 /W [" + widths + "]>>");
  const FaceMetrics& m = MetricsOf(face);
  writer.Object(descriptor, "<</Type /FontDescriptor /FontName /" + name + " /Flags 32 /FontBBox [" + Number(m.Box[0]) + " " +
                                Number(m.Box[1]) + " " + Number(m.Box[2]) + " " + Number(m.Box[3]) + "] /ItalicAngle 0 /Ascent " +
                                Number(m.Ascent) + " /Descent " + Number(m.Descent) + " /CapHeight " + Number(m.CapHeight) +
                                " /StemV " + (face == Face::Bold ? "140" : "80") + " /FontFile2 " + std::to_string(file) + " 0 R>>");
  std::set<std::uint16_t> used;
  for (const auto& entry : glyphs) used.insert(entry.first);
  const std::string cut = CutFont(face, used);
  writer.Stream(file, std::string("/Length1 ") + std::to_string(cut.size()), cut);
  std::string map =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo <</Registry (Adobe) /Ordering (UCS) "
      "/Supplement 0>> def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n<0000> <FFFF>\n"
      "endcodespacerange\n";
  std::vector<std::pair<std::uint16_t, char32_t>> entries;
  for (const auto& entry : glyphs) {
    if (entry.first != 0) entries.push_back(entry);
  }
  for (std::size_t start = 0; start < entries.size(); start += 100) {
    const std::size_t end = std::min(entries.size(), start + 100);
    map += std::to_string(end - start) + " beginbfchar\n";
    for (std::size_t i = start; i < end; ++i) {
      map += std::string("<") + Hex4(entries[i].first) + "> <";
      const char32_t c = entries[i].second;
      map += c >= 0x10000 ? Hex4(0xD800 + static_cast<unsigned>((c - 0x10000) >> 10)) +
                                Hex4(0xDC00 + static_cast<unsigned>((c - 0x10000) & 0x3FF))
                          : Hex4(static_cast<unsigned>(c));
      map += ">\n";
    }
    map += "endbfchar\n";
  }
  map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  writer.Stream(unicode, "", map);
  return "/F" + std::to_string(static_cast<int>(face)) + " " + std::to_string(font) + " 0 R ";
}

}  // namespace

std::string PdfBytes(const Document& document) {
  Writer writer;
  const int catalog = writer.Reserve();
  const int pages = writer.Reserve();
  const int info = writer.Reserve();
  UsedGlyphs used;
  for (const Page& page : document.Pages) {
    for (const Mark& mark : page.Marks) {
      if (const auto* text = std::get_if<Text>(&mark)) used.Add(*text);
    }
  }
  std::array<int, FaceCount> fonts{};
  for (int& font : fonts) font = writer.Reserve();
  std::vector<int> pageObjects;
  std::vector<int> contents;
  for (std::size_t p = 0; p < document.Pages.size(); ++p) {
    pageObjects.push_back(writer.Reserve());
    contents.push_back(writer.Reserve());
  }
  writer.Object(catalog, std::string("<</Type /Catalog /Pages ") + std::to_string(pages) + " 0 R>>");
  writer.Object(info, std::string("<</Title ") + Utf16Hex(document.Title) + " /Creator (torival) /Producer (torival)>>");
  std::string resources = "<</Font <<";
  for (int f = 0; f < FaceCount; ++f) {
    const auto& glyphs = used.Glyphs[static_cast<std::size_t>(f)];
    if (glyphs.empty()) {
      writer.Object(fonts[static_cast<std::size_t>(f)], "null");
      continue;
    }
    resources += FontObjects(writer, static_cast<Face>(f), glyphs, fonts[static_cast<std::size_t>(f)]);
  }
  resources += ">> >>";
  std::string kids;
  for (std::size_t p = 0; p < document.Pages.size(); ++p) {
    const Page& page = document.Pages[p];
    kids += std::to_string(pageObjects[p]) + " 0 R ";
    writer.Object(pageObjects[p], std::string("<</Type /Page /Parent ") + std::to_string(pages) + " 0 R /MediaBox [0 0 " +
                                      Number(page.Width) + " " + Number(page.Height) + "] /Resources " + resources +
                                      std::string(" /Contents ") + std::to_string(contents[p]) + " 0 R>>");
    writer.Stream(contents[p], "", Content(page));
  }
  writer.Object(pages, "<</Type /Pages /Kids [" + kids + "] /Count " + std::to_string(document.Pages.size()) + ">>");
  return writer.Finish(catalog, info);
}

}  // namespace torival::paper
