#include "SvgWriter.h"

#include <array>
#include <set>

namespace torival::paper {

namespace {

std::string Base64(std::string_view bytes) {
  static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
    out += Alphabet[(group >> 18) & 63];
    out += Alphabet[(group >> 12) & 63];
    out += i + 1 < bytes.size() ? Alphabet[(group >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? Alphabet[group & 63] : '=';
  }
  return out;
}

std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string ColourText(const Colour& colour) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string out = "#";
  for (const std::uint8_t part : {colour.R, colour.G, colour.B}) {
    out += Digits[part >> 4];
    out += Digits[part & 0xF];
  }
  return out;
}

std::string PolylineOf(const Polyline& line) {
  std::string points;
  for (const Point& point : line.Points) points += Number(point.X) + "," + Number(point.Y) + " ";
  std::string out = std::string("<polyline fill=\"none\" stroke=\"") + ColourText(line.Stroke.Ink) + "\" stroke-width=\"" +
                    Number(line.Stroke.Width) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
  if (line.Stroke.Dash > 0) out += std::string(" stroke-dasharray=\"") + Number(line.Stroke.Dash) + "\"";
  return out + " points=\"" + points + "\"/>\n";
}

std::string RectOf(const Rect& a) {
  std::string out = "x=\"";
  out += Number(a.X) + "\" y=\"" + Number(a.Y) + "\" width=\"" + Number(a.Width) + "\" height=\"" + Number(a.Height) + "\"";
  return out;
}

}  // namespace

std::string SvgText(const Page& page) {
  std::array<std::set<std::uint16_t>, FaceCount> used;
  for (const Mark& mark : page.Marks) {
    if (const auto* text = std::get_if<Text>(&mark)) {
      for (const char32_t c : CodePoints(text->Utf8)) used[static_cast<std::size_t>(text->Weight)].insert(GlyphOf(text->Weight, c));
    }
  }
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    Number(page.Width) + "pt\" height=\"" + Number(page.Height) + "pt\" viewBox=\"0 0 " +
                    Number(page.Width) + " " + Number(page.Height) + "\">\n<style>\n";
  // The faces under a family of their own, so that no installed font of the same name stands in.
  for (int f = 0; f < FaceCount; ++f) {
    if (used[static_cast<std::size_t>(f)].empty()) continue;
    out += "@font-face { font-family: \"Torival Sans\"; font-weight: " + std::string(f == 1 ? "bold" : "normal") +
           std::string("; src: url(data:font/ttf;base64,") + Base64(CutFont(static_cast<Face>(f), used[static_cast<std::size_t>(f)])) + "); }\n";
  }
  out += "text { font-family: \"Torival Sans\", \"" + std::string(Family) + "\", sans-serif; white-space: pre; }\n</style>\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  int clips = 0;
  for (const Mark& mark : page.Marks) {
    if (const auto* line = std::get_if<Polyline>(&mark)) {
      if (line->Points.size() >= 2) out += PolylineOf(*line);
    } else if (const auto* box = std::get_if<Box>(&mark)) {
      out += std::string("<rect ") + RectOf(box->Area) + " fill=\"" + (box->Filled ? ColourText(box->Fill) : std::string("none")) + "\"";
      if (box->Outlined) out += std::string(" stroke=\"") + ColourText(box->Edge.Ink) + "\" stroke-width=\"" + Number(box->Edge.Width) + "\"";
      out += "/>\n";
    } else if (const auto* text = std::get_if<Text>(&mark)) {
      out += std::string("<text x=\"") + Number(text->At.X) + "\" y=\"" + Number(text->At.Y) + "\" font-size=\"" + Number(text->Size) + "\"";
      if (text->Weight == Face::Bold) out += " font-weight=\"bold\"";
      if (text->Ink != Black) out += std::string(" fill=\"") + ColourText(text->Ink) + "\"";
      out += std::string(">") + Escaped(text->Utf8) + "</text>\n";
    } else if (const auto* clipped = std::get_if<Clipped>(&mark)) {
      const std::string id = std::string("clip") + std::to_string(++clips);
      out += "<clipPath id=\"" + id + "\"><rect " + RectOf(clipped->Area) + "/></clipPath>\n<g clip-path=\"url(#" + id + ")\">\n";
      for (const Polyline& line : clipped->Lines) {
        if (line.Points.size() >= 2) out += PolylineOf(line);
      }
      out += "</g>\n";
    }
  }
  return out + "</svg>\n";
}

}  // namespace torival::paper
