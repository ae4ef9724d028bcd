// The drawing every page and exported chart is made of, and its writers: lines broken where a
// reader expects, a PDF whose cross-reference table points at its objects and whose fonts keep
// the glyphs used, numbers that read the same in every locale, and a chart that names its
// curves' codes.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "paper/Drawing.h"
#include "paper/PdfWriter.h"
#include "paper/SvgWriter.h"
#include "texts/Texts.h"
#include "tool/PaperCharts.h"

namespace torival::paper {
namespace {

std::uint32_t Be32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

TEST(Paper, TextBreaksAtSpacesAndALongWordAnywhere) {
  struct Case {
    const char* Name;
    std::string Text;
    double Width;
    std::vector<std::string> Lines;
  };
  const double digit = TextWidth("0", 10, Face::Regular);
  const std::vector<Case> cases = {
      {"fits", "Код HDB3", 200, {"Код HDB3"}},
      {"breaks at the last space that fits", "один два три", TextWidth("один два", 10, Face::Regular) + 1, {"один два", "три"}},
      {"keeps the text's own breaks", "первая\n\nтретья", 200, {"первая", "", "третья"}},
      {"a sequence of bits wider than a line", "0101010101", digit * 4 + 0.1, {"0101", "0101", "01"}},
      {"a word alone on a line too narrow for it", "HDB3", 1, {"H", "D", "B", "3"}},
      {"nothing", "", 100, {""}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = WrapText(c.Text, 10, Face::Regular, c.Width);
    EXPECT_EQ(lines, c.Lines) << c.Name;
    for (const std::string& line : lines) {
      if (CodePoints(line).size() > 1) {
        EXPECT_LE(TextWidth(line, 10, Face::Regular), c.Width) << c.Name << ": " << line;
      }
    }
  }
}

TEST(Paper, EveryCharacterOfTheTextsHasAGlyph) {
  // The scripts and signs the tool's texts use, in both faces.
  for (const Face face : {Face::Regular, Face::Bold}) {
    for (const char32_t c : CodePoints("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя«»—–…−±×·π2πωΣ⊕≤≥→←↑↓⁰¹²³⁴⁵⁶⁷⁸⁹⁻₀ᵗ№")) {
      EXPECT_NE(GlyphOf(face, c), 0) << static_cast<std::uint32_t>(c);
    }
  }
  EXPECT_EQ(GlyphOf(Face::Regular, U'\u4E2D'), 0) << "a character the faces do not have draws the empty box";
  EXPECT_GT(TextWidth("Ш", 10, Face::Bold), TextWidth("Ш", 10, Face::Regular));
}

TEST(Paper, NumbersAreWrittenWithADotAndAtMostTwoDecimals) {
  const std::vector<std::pair<double, std::string>> cases = {
      {0.0, "0"}, {1.0, "1"}, {-2.5, "-2.5"}, {841.89, "841.89"}, {0.005, "0.01"}, {-0.004, "0"}, {123.456, "123.46"}, {1e6, "1000000"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(Number(value), text) << value;
}

Document Sample() {
  Document document{"Отчёт «один»", {}};
  Flow flow(document);
  flow.Write("Последовательность 1: Код HDB3", 11, Face::Bold);
  flow.Write(std::string(20000, '1'), 8, Face::Regular);
  Line(flow.Current(), {10, 10}, {100, 100}, {ColourOf(0xFF0000), 1.0, 2.0});
  return document;
}

TEST(Paper, APdfsCrossReferencePointsAtItsObjectsAndTheSameDocumentGivesTheSameBytes) {
  const Document document = Sample();
  ASSERT_GT(document.Pages.size(), 1U) << "20,000 bits run onto a second page";
  const std::string pdf = PdfBytes(document);
  EXPECT_EQ(pdf, PdfBytes(Sample()));
  ASSERT_TRUE(pdf.starts_with("%PDF-1.4\n"));
  ASSERT_TRUE(pdf.ends_with("%%EOF\n"));
  const std::size_t start = std::stoul(pdf.substr(pdf.rfind("startxref\n") + 10));
  ASSERT_EQ(pdf.compare(start, 5, "xref\n"), 0);
  std::istringstream table(pdf.substr(start + 5));
  std::size_t first = 0;
  std::size_t count = 0;
  table >> first >> count;
  std::string line;
  std::getline(table, line);
  std::getline(table, line);  // the free entry
  for (std::size_t object = 1; object < count; ++object) {
    std::getline(table, line);
    const std::size_t offset = std::stoul(line.substr(0, 10));
    EXPECT_EQ(pdf.compare(offset, std::to_string(object).size() + 6, std::to_string(object) + " 0 obj"), 0) << object;
  }
  // Every stream's length is its data's.
  const std::regex stream(R"(/Length (\d+)[^>]*>>\nstream\n)");
  for (auto found = std::sregex_iterator(pdf.begin(), pdf.end(), stream); found != std::sregex_iterator(); ++found) {
    const std::size_t data = static_cast<std::size_t>(found->position() + found->length());
    EXPECT_EQ(pdf.compare(data + std::stoul((*found)[1]), 11, "\nendstream\n"), 0);
  }
  EXPECT_NE(pdf.find("/Count " + std::to_string(document.Pages.size())), std::string::npos);
}

TEST(Paper, AFontCutToAPagesGlyphsKeepsThemAndEmptiesTheRest) {
  const std::set<std::uint16_t> used = {GlyphOf(Face::Regular, U'Й'), GlyphOf(Face::Regular, U'1')};
  const std::string cut = CutFont(Face::Regular, used);
  const std::string_view whole = FontFile(Face::Regular);
  EXPECT_LT(cut.size(), whole.size() / 2);
  // The tables' directory: glyf's length is the kept glyphs' and their parts' (Й is built of И
  // and a breve), each on four bytes.
  const std::size_t tables = static_cast<unsigned char>(cut[4]) << 8 | static_cast<unsigned char>(cut[5]);
  std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> directory;
  for (std::size_t t = 0; t < tables; ++t) {
    directory[cut.substr(12 + 16 * t, 4)] = {Be32(cut, 12 + 16 * t + 8), Be32(cut, 12 + 16 * t + 12)};
  }
  ASSERT_TRUE(directory.contains("glyf") && directory.contains("loca") && directory.contains("head"));
  const auto [loca, locaLength] = directory["loca"];
  std::size_t nonEmpty = 0;
  for (std::size_t g = 0; g + 1 < locaLength / 4; ++g) {
    const std::uint32_t from = Be32(cut, loca + 4 * g);
    const std::uint32_t to = Be32(cut, loca + 4 * g + 4);
    EXPECT_LE(from, to);
    if (to > from) ++nonEmpty;
  }
  EXPECT_GE(nonEmpty, 3U) << "the empty box, 1, Й and what Й is built of";
  EXPECT_LE(nonEmpty, 6U);
  EXPECT_EQ(Be32(cut, loca + locaLength - 4), directory["glyf"].second);
}

TEST(Paper, AnSvgEmbedsItsFacesAndEscapesItsTexts) {
  Page page{100, 50, {}};
  TextIn(page, {0, 0, 100, 20}, Align::Left, 10, Face::Bold, "a < b & «в»");
  const std::string svg = SvgText(page);
  EXPECT_NE(svg.find("font-weight: bold; src: url(data:font/ttf;base64,"), std::string::npos);
  EXPECT_NE(svg.find("a &lt; b &amp; «в»"), std::string::npos);
  EXPECT_EQ(svg.find("font-weight: normal"), std::string::npos) << "only the faces used";
}

}  // namespace
}  // namespace torival::paper

namespace torival {
namespace {

/** The texts of a page, in order; with `bold`, those in the bold face alone (the bits). */
std::vector<std::string> Texts(const paper::Page& page, bool bold = false) {
  std::vector<std::string> texts;
  for (const paper::Mark& mark : page.Marks) {
    const auto* text = std::get_if<paper::Text>(&mark);
    if (text != nullptr && (!bold || text->Weight == paper::Face::Bold)) texts.push_back(text->Utf8);
  }
  return texts;
}

// A chart taken out of the tool says what it shows: each sequence's code in the legend, the
// axes' units, the bits over their intervals where a digit fits, π and 2π.
TEST(PaperCharts, AnExportedChartNamesItsCodesUnitsAndBits) {
  const std::vector<SamplePoint> signal = {{0, 1}, {1, 1}, {1, -1}, {2, -1}, {2, 1}, {4, 1}};
  const std::vector<SamplePoint> spectrum = {{0.1F, 0.2F}, {4, 0.5F}, {7.9F, 0.1F}};
  const std::array<FigureSequence, 2> sequences = {
      FigureSequence{signal, spectrum, {}, "1011", "1: Код HDB3", 0xFF0000},
      FigureSequence{signal, spectrum, {}, "0110", "2: Манчестерский код", 0x0000A0}};
  const std::vector<std::string> texts = Texts(SignalFigure(sequences, SignalView(sequences), FigureWidth, FigureHeight));
  const auto has = [&](const std::vector<std::string>& in, std::string_view text) {
    return std::find(in.begin(), in.end(), text) != in.end();
  };
  EXPECT_TRUE(has(texts, "1: Код HDB3") && has(texts, "2: Манчестерский код"));
  EXPECT_TRUE(has(texts, TextOf("report.time")) && has(texts, TextOf("report.level")));
  const std::vector<std::string> bits = Texts(SignalFigure(sequences, SignalView(sequences), FigureWidth, FigureHeight), true);
  EXPECT_EQ(bits, (std::vector<std::string>{"1", "0", "1", "1", "0", "1", "1", "0"})) << "both rows of bits";
  const std::vector<std::string> spectra = Texts(SpectrumFigure(sequences, SpectrumView(sequences), FigureWidth, FigureHeight));
  EXPECT_TRUE(has(spectra, "1: Код HDB3") && has(spectra, TextOf("report.omega")));
  EXPECT_TRUE(has(spectra, TextOf("report.pi")) && has(spectra, TextOf("report.twoPi")));
  // Too many bits for a digit each: none are written.
  const std::vector<SamplePoint> longSignal = {{0, 1}, {2000, 1}};
  const std::array<FigureSequence, 1> crowded = {FigureSequence{longSignal, {}, {}, std::string(2000, '1'), "1: NRZ", 0}};
  EXPECT_TRUE(Texts(SignalFigure(crowded, SignalView(crowded), FigureWidth, FigureHeight), true).empty());
}

}  // namespace
}  // namespace torival

#ifdef TORIVAL_HAVE_ZLIB
#include <zlib.h>

#include <random>

#include "paper/Deflate.h"

namespace torival::paper {
namespace {

// Every stream a PDF holds, as zlib itself inflates it: nothing, a word, a page's repeats far and
// near, bytes with no repeats at all, and a match at deflate's longest.
TEST(Deflate, ZlibInflatesWhatIsWritten) {
  std::mt19937 random(5);
  std::string noise(70000, '\0');
  for (char& byte : noise) byte = static_cast<char>(random());
  std::string page;
  for (int i = 0; i < 20000; ++i) page += Number(i * 0.37) + " " + Number(841.89 - i * 0.01) + (i % 7 == 0 ? " m\n" : " l\n");
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"nothing", ""}, {"a word", "Отчёт"}, {"a page's numbers", page}, {"no repeats", noise},
      {"the longest match and more", std::string(1000, 'a')}, {"repeats past the window", noise + page + noise}};
  for (const auto& [name, bytes] : cases) {
    const std::string packed = ZlibCompressed(bytes);
    std::string back(bytes.size() + 1, '\0');
    uLongf length = static_cast<uLongf>(back.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(back.data()), &length, reinterpret_cast<const Bytef*>(packed.data()),
                         static_cast<uLong>(packed.size())),
              Z_OK)
        << name;
    back.resize(length);
    EXPECT_EQ(back, bytes) << name;
  }
  EXPECT_LT(ZlibCompressed(page).size(), page.size() / 2) << "a page's numbers shrink";
}

}  // namespace
}  // namespace torival::paper
#endif
