#include "Fonts.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>

#include "FontFiles.h"

namespace torival::paper {

namespace {

std::uint16_t U16(std::string_view file, std::size_t at) {
  if (at + 2 > file.size()) throw std::runtime_error("font file ends early");
  return static_cast<std::uint16_t>((static_cast<unsigned char>(file[at]) << 8) |
                                    static_cast<unsigned char>(file[at + 1]));
}

std::int16_t S16(std::string_view file, std::size_t at) { return static_cast<std::int16_t>(U16(file, at)); }

std::uint32_t U32(std::string_view file, std::size_t at) {
  return (static_cast<std::uint32_t>(U16(file, at)) << 16) | U16(file, at + 2);
}

void Put16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
  out.push_back(static_cast<char>(value & 0xFF));
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value >> 16);
  Put16(out, value & 0xFFFF);
}

/** A face read once: its tables, its characters' glyphs and its glyphs' advances. */
struct LoadedFace {
  std::string_view File;
  std::map<std::string, std::pair<std::uint32_t, std::uint32_t>, std::less<>> Tables;  ///< offset, length
  std::map<char32_t, std::uint16_t> Glyphs;
  std::vector<double> Advances;
  std::vector<std::uint32_t> Locations;  ///< numGlyphs + 1 offsets into glyf
  FaceMetrics Metrics{};

  explicit LoadedFace(std::string_view file) : File(file) {
    const std::uint16_t tables = U16(file, 4);
    for (std::uint16_t t = 0; t < tables; ++t) {
      const std::size_t entry = 12 + 16 * static_cast<std::size_t>(t);
      Tables.emplace(std::string(file.substr(entry, 4)), std::pair{U32(file, entry + 8), U32(file, entry + 12)});
    }
    const std::uint32_t head = Table("head");
    const double unitsPerEm = U16(file, head + 18);
    const auto thousandths = [&](double units) { return units * 1000.0 / unitsPerEm; };
    Metrics.Box = {thousandths(S16(file, head + 36)), thousandths(S16(file, head + 38)),
                   thousandths(S16(file, head + 40)), thousandths(S16(file, head + 42))};
    const bool longOffsets = S16(file, head + 50) == 1;
    const std::uint32_t hhea = Table("hhea");
    Metrics.Ascent = thousandths(S16(file, hhea + 4));
    Metrics.Descent = thousandths(S16(file, hhea + 6));
    const std::uint32_t os2 = Table("OS/2");
    Metrics.CapHeight = U16(file, os2) >= 2 ? thousandths(S16(file, os2 + 88)) : Metrics.Ascent;
    const std::uint16_t glyphCount = U16(file, Table("maxp") + 4);
    const std::uint16_t metricCount = U16(file, hhea + 34);
    const std::uint32_t hmtx = Table("hmtx");
    for (std::uint16_t g = 0; g < glyphCount; ++g) {
      Advances.push_back(thousandths(U16(file, hmtx + 4 * static_cast<std::uint32_t>(std::min(g, static_cast<std::uint16_t>(metricCount - 1))))));
    }
    const std::uint32_t loca = Table("loca");
    for (std::uint32_t g = 0; g <= glyphCount; ++g) {
      Locations.push_back(longOffsets ? U32(file, loca + 4 * g) : 2U * U16(file, loca + 2 * g));
    }
    ReadCharacters();
  }

  std::uint32_t Table(std::string_view tag) const {
    const auto found = Tables.find(tag);
    if (found == Tables.end()) throw std::runtime_error("font file lacks a table");
    return found->second.first;
  }

  /** The Windows Unicode subtable, segment by segment (format 4: the basic plane). */
  void ReadCharacters() {
    const std::uint32_t cmap = Table("cmap");
    const std::uint16_t subtables = U16(File, cmap + 2);
    for (std::uint16_t s = 0; s < subtables; ++s) {
      const std::uint32_t record = cmap + 4 + 8 * static_cast<std::uint32_t>(s);
      if (U16(File, record) != 3 || U16(File, record + 2) != 1) continue;
      const std::uint32_t sub = cmap + U32(File, record + 4);
      if (U16(File, sub) != 4) continue;
      const std::uint16_t segments = U16(File, sub + 6) / 2;
      const std::uint32_t ends = sub + 14;
      const std::uint32_t starts = ends + 2 * segments + 2;
      const std::uint32_t deltas = starts + 2 * segments;
      const std::uint32_t ranges = deltas + 2 * segments;
      for (std::uint16_t i = 0; i < segments; ++i) {
        const std::uint16_t end = U16(File, ends + 2 * i);
        const std::uint16_t start = U16(File, starts + 2 * i);
        const std::uint16_t delta = U16(File, deltas + 2 * i);
        const std::uint16_t range = U16(File, ranges + 2 * i);
        for (std::uint32_t c = start; c <= end && c != 0xFFFF; ++c) {
          std::uint16_t glyph = 0;
          if (range == 0) {
            glyph = static_cast<std::uint16_t>(c + delta);
          } else {
            const std::uint32_t at = ranges + 2 * i + range + 2 * (c - start);
            glyph = U16(File, at);
            if (glyph != 0) glyph = static_cast<std::uint16_t>(glyph + delta);
          }
          if (glyph != 0) Glyphs.emplace(static_cast<char32_t>(c), glyph);
        }
      }
      return;
    }
    throw std::runtime_error("font file has no Unicode characters");
  }

  /** The glyphs a composite glyph is built of. */
  std::vector<std::uint16_t> Parts(std::uint16_t glyph) const {
    std::vector<std::uint16_t> parts;
    if (Locations[glyph] == Locations[glyph + 1u]) return parts;
    std::uint32_t at = Table("glyf") + Locations[glyph];
    if (S16(File, at) >= 0) return parts;
    at += 10;
    for (;;) {
      const std::uint16_t flags = U16(File, at);
      parts.push_back(U16(File, at + 2));
      at += 4 + ((flags & 0x1) != 0 ? 4 : 2);
      if ((flags & 0x8) != 0) {
        at += 2;
      } else if ((flags & 0x40) != 0) {
        at += 4;
      } else if ((flags & 0x80) != 0) {
        at += 8;
      }
      if ((flags & 0x20) == 0) break;
    }
    return parts;
  }
};

const LoadedFace& Loaded(Face face) {
  static const LoadedFace regular(RegularFontFile());
  static const LoadedFace bold(BoldFontFile());
  return face == Face::Bold ? bold : regular;
}

}  // namespace

const FaceMetrics& MetricsOf(Face face) { return Loaded(face).Metrics; }

std::string_view FontFile(Face face) { return Loaded(face).File; }

std::u32string CodePoints(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
    char32_t c = length == 1 ? byte : length == 2 ? byte & 0x1F : length == 3 ? byte & 0x0F : byte & 0x07;
    bool whole = length > 0 && i + static_cast<std::size_t>(length) <= utf8.size();
    for (int k = 1; whole && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      whole = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    out.push_back(whole ? c : U'\uFFFD');
    i += whole ? static_cast<std::size_t>(length) : 1;
  }
  return out;
}

std::uint16_t GlyphOf(Face face, char32_t character) {
  const auto& glyphs = Loaded(face).Glyphs;
  const auto found = glyphs.find(character);
  return found == glyphs.end() ? 0 : found->second;
}

double AdvanceOf(Face face, std::uint16_t glyph) {
  const auto& advances = Loaded(face).Advances;
  return glyph < advances.size() ? advances[glyph] : 0.0;
}

double TextWidth(std::string_view utf8, double size, Face face) {
  double width = 0.0;
  for (const char32_t c : CodePoints(utf8)) width += AdvanceOf(face, GlyphOf(face, c));
  return width * size / 1000.0;
}

std::string CutFont(Face face, const std::set<std::uint16_t>& glyphs) {
  const LoadedFace& loaded = Loaded(face);
  // Glyph 0 stays: it is what a viewer draws for a character it cannot find.
  std::set<std::uint16_t> kept = glyphs;
  kept.insert(0);
  for (std::vector<std::uint16_t> open(kept.begin(), kept.end()); !open.empty();) {
    const std::uint16_t glyph = open.back();
    open.pop_back();
    if (glyph + 1u >= loaded.Locations.size()) continue;
    for (const std::uint16_t part : loaded.Parts(glyph)) {
      if (kept.insert(part).second) open.push_back(part);
    }
  }
  const std::string_view file = loaded.File;
  const std::uint32_t glyf = loaded.Table("glyf");
  std::string newGlyf;
  std::string newLoca;
  for (std::size_t g = 0; g + 1 < loaded.Locations.size(); ++g) {
    Put32(newLoca, static_cast<std::uint32_t>(newGlyf.size()));
    if (!kept.contains(static_cast<std::uint16_t>(g))) continue;
    newGlyf.append(file.substr(glyf + loaded.Locations[g], loaded.Locations[g + 1] - loaded.Locations[g]));
    while (newGlyf.size() % 4 != 0) newGlyf.push_back('\0');
  }
  Put32(newLoca, static_cast<std::uint32_t>(newGlyf.size()));
  std::map<std::string, std::string> tables;
  for (const auto& [tag, place] : loaded.Tables) tables[tag] = std::string(file.substr(place.first, place.second));
  tables["glyf"] = newGlyf;
  tables["loca"] = newLoca;
  // The long offsets the new loca is written in; the whole file's checksum is no viewer's concern.
  std::string& head = tables["head"];
  head[50] = 0;
  head[51] = 1;
  std::memset(head.data() + 8, 0, 4);
  // The file: its directory, then each table on a four-byte boundary.
  std::string out;
  const auto count = static_cast<std::uint16_t>(tables.size());
  std::uint16_t power = 1;
  std::uint16_t log = 0;
  while (power * 2 <= count) {
    power = static_cast<std::uint16_t>(power * 2);
    ++log;
  }
  Put32(out, 0x00010000);
  Put16(out, count);
  Put16(out, power * 16u);
  Put16(out, log);
  Put16(out, count * 16u - power * 16u);
  std::uint32_t offset = 12 + 16 * static_cast<std::uint32_t>(count);
  std::string body;
  for (auto& [tag, table] : tables) {
    const std::size_t length = table.size();
    while (table.size() % 4 != 0) table.push_back('\0');
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < table.size(); i += 4) sum += U32(table, i);
    out += tag;
    Put32(out, sum);
    Put32(out, offset);
    Put32(out, static_cast<std::uint32_t>(length));
    offset += static_cast<std::uint32_t>(table.size());
    body += table;
  }
  return out + body;
}

}  // namespace torival::paper
