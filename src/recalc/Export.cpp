#include "Export.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>

#include "Catalogue.h"
#include "FloatText.h"

namespace torival {

namespace {

/** Buffered output of text and floats (in the format of WriteFloat). */
class Writer {
 public:
  explicit Writer(std::ostream& out) : Out(out) { Buffer.reserve(Capacity + 64); }
  ~Writer() { Flush(); }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void Text(std::string_view text) {
    Buffer.append(text);
    if (Buffer.size() >= Capacity) Flush();
  }

  void Number(float value) {
    char digits[FloatTextSize];
    const char* end = WriteFloat(digits, value);
    Text(std::string_view(digits, static_cast<std::size_t>(end - digits)));
  }

  void Number(long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    Text(std::string_view(digits, static_cast<std::size_t>(end - digits)));
  }

  void Flush() {
    Out.write(Buffer.data(), static_cast<std::streamsize>(Buffer.size()));
    Buffer.clear();
  }

 private:
  static constexpr std::size_t Capacity = std::size_t{1} << 20;
  std::ostream& Out;
  std::string Buffer;
};

void JsonLevels(Writer& w, const std::vector<float>& levels) {
  w.Text("[");
  for (std::size_t k = 1; k < levels.size(); ++k) {
    if (k > 1) w.Text(",");
    w.Number(levels[k]);
  }
  w.Text("]");
}

void JsonPoints(Writer& w, const std::vector<SamplePoint>& points) {
  w.Text("[");
  for (std::size_t i = 0; i < points.size(); ++i) {
    w.Text(i > 0 ? ",[" : "[");
    w.Number(points[i].X);
    w.Text(",");
    w.Number(points[i].Y);
    w.Text("]");
  }
  w.Text("]");
}

void JsonTheory(Writer& w, const std::vector<TheoryPoint>& points) {
  w.Text("[");
  for (std::size_t i = 0; i < points.size(); ++i) {
    w.Text(i > 0 ? ",[" : "[");
    for (const float value : {points[i].Omega, points[i].Amplitude, points[i].Low}) {
      w.Number(value);
      w.Text(",");
    }
    w.Number(points[i].High);
    w.Text("]");
  }
  w.Text("]");
}

/** One value of a sequence's properties, as JSON writes it: null for none. */
nlohmann::json PropertyValue(const SignalPropertyKind& kind, const SignalProperties& properties) {
  const std::optional<double> value = kind.Value(properties);
  if (!value) return nullptr;
  if (kind.Whole) return static_cast<long long>(*value);
  return *value;
}

void JsonProperties(Writer& w, const SignalProperties& properties) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const SignalPropertyKind& kind : SignalPropertyKinds()) {
    object[std::string(kind.Key)] = PropertyValue(kind, properties);
  }
  w.Text(object.dump());
}

void CsvProperties(Writer& w, const RecalcResult& r) {
  // The code by its name, so that a table taken out of the tool says what it judges.
  w.Text("sequence,code");
  for (const SignalPropertyKind& kind : SignalPropertyKinds()) {
    w.Text(",");
    w.Text(kind.Key);
  }
  w.Text("\n");
  for (std::size_t i = 0; i < r.Sequences.size(); ++i) {
    if (!r.Sequences[i].Properties) continue;
    w.Number(static_cast<long long>(i + 1));
    w.Text(",");
    w.Text(CsvField(LineCodeText(r.Sequences[i].Code)));
    for (const SignalPropertyKind& kind : SignalPropertyKinds()) {
      const nlohmann::json value = PropertyValue(kind, *r.Sequences[i].Properties);
      w.Text(",");
      if (!value.is_null()) w.Text(value.dump());
    }
    w.Text("\n");
  }
}

void JsonReception(Writer& w, const Reception& reception) {
  const nlohmann::ordered_json json = {{"form", reception.Form},
                                       {"flipped", reception.Flipped},
                                       {"decoded", reception.Decoded.Bits},
                                       {"errors", reception.Errors},
                                       {"detected", reception.Decoded.Detected},
                                       {"corrected", reception.Decoded.Corrected}};
  w.Text(json.dump());
}

void JsonChannel(Writer& w, const ChannelOutcome& outcome) {
  w.Text("{\"bits\":");
  w.Number(static_cast<long long>(outcome.Bits));
  w.Text(",\"bitErrors\":");
  w.Number(static_cast<long long>(outcome.BitErrors));
  w.Text(",\"ber\":");
  w.Number(static_cast<float>(outcome.Ber));
  w.Text(",\"berTheory\":");
  w.Number(static_cast<float>(outcome.BerTheory));
  w.Text(",\"violations\":");
  w.Number(static_cast<long long>(outcome.Violations));
  w.Text(",\"eyeOpening\":");
  // No decision, no eye: a sequence without bits has none.
  if (std::isfinite(outcome.EyeOpening)) {
    w.Number(static_cast<float>(outcome.EyeOpening));
  } else {
    w.Text("null");
  }
  w.Text("}");
}

void JsonOf(Writer& w, const RecalcResult& r, const Reception* received,
            std::span<const Channel> channels, std::string_view members) {
  nlohmann::ordered_json pages = nlohmann::ordered_json::object();
  for (const CodedPage& page : r.Pages) {
    pages[std::string(page.Name)] = {{"shown", page.Shown}, {"plain", page.Plain}};
  }
  w.Text("{\"seq1\":");
  w.Text(nlohmann::json(r.Sequences[0].Text).dump());
  w.Text(",\"seq2\":");
  w.Text(nlohmann::json(r.Sequences[1].Text).dump());
  w.Text(",\"code1\":");
  w.Number(static_cast<long long>(LineCodeNumber(r.Sequences[0].Code)));
  w.Text(",\"code2\":");
  w.Number(static_cast<long long>(LineCodeNumber(r.Sequences[1].Code)));
  for (std::size_t i = 0; i < r.Sequences.size(); ++i) {
    w.Text(",\"conventions" + std::to_string(i + 1) + "\":");
    nlohmann::ordered_json rules = nlohmann::ordered_json::object();
    for (const auto& [key, value] : ConventionValues(r.Sequences[i].Rules)) rules[key] = value;
    w.Text(rules.dump());
  }
  w.Text(",\"pages\":");
  w.Text(pages.dump());
  w.Text(",\"levels1\":");
  JsonLevels(w, r.Sequences[0].Levels);
  w.Text(",\"levels2\":");
  JsonLevels(w, r.Sequences[1].Levels);
  w.Text(",\"waveform1\":");
  JsonPoints(w, r.Sequences[0].Signal.Points);
  w.Text(",\"waveform2\":");
  JsonPoints(w, r.Sequences[1].Signal.Points);
  w.Text(",\"spectrum1\":");
  JsonPoints(w, r.Sequences[0].Sweep.Points);
  w.Text(",\"spectrum2\":");
  JsonPoints(w, r.Sequences[1].Sweep.Points);
  for (const auto& [key, theory] : {std::pair{",\"theory1\":", &r.Sequences[0].Theory},
                                    std::pair{",\"theory2\":", &r.Sequences[1].Theory}}) {
    if (!theory->has_value()) continue;
    w.Text(key);
    JsonTheory(w, **theory);
  }
  for (const auto& [key, properties] :
       {std::pair{",\"properties1\":", &r.Sequences[0].Properties},
        std::pair{",\"properties2\":", &r.Sequences[1].Properties}}) {
    if (!properties->has_value()) continue;
    w.Text(key);
    JsonProperties(w, **properties);
  }
  if (received != nullptr) {
    w.Text(",\"received\":");
    JsonReception(w, *received);
  }
  for (std::size_t i = 0; i < channels.size(); ++i) {
    w.Text(i == 0 ? ",\"channel1\":" : ",\"channel2\":");
    JsonChannel(w, channels[i].Outcome());
  }
  w.Text(members);
  w.Text("}\n");
}

}  // namespace

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted.push_back('"');
    quoted.push_back(c);
  }
  quoted.push_back('"');
  return quoted;
}

namespace {

void CsvPoints(Writer& w, std::string_view header, const std::vector<SamplePoint>& points) {
  w.Text(header);
  for (const SamplePoint& p : points) {
    w.Number(p.X);
    w.Text(",");
    w.Number(p.Y);
    w.Text("\n");
  }
}

void CsvTheory(Writer& w, const std::vector<TheoryPoint>& points) {
  w.Text("w,amplitude,low,high\n");
  for (const TheoryPoint& p : points) {
    for (const float value : {p.Omega, p.Amplitude, p.Low}) {
      w.Number(value);
      w.Text(",");
    }
    w.Number(p.High);
    w.Text("\n");
  }
}

void CsvLevels(Writer& w, const std::vector<float>& levels) {
  w.Text("k,level\n");
  for (std::size_t k = 1; k < levels.size(); ++k) {
    w.Number(static_cast<long long>(k));
    w.Text(",");
    w.Number(levels[k]);
    w.Text("\n");
  }
}

void CsvEye(Writer& w, const EyeDensity& eye) {
  w.Text("t,level,count\n");
  for (int row = 0; row < EyeDensity::Rows; ++row) {
    for (int column = 0; column < EyeDensity::Columns; ++column) {
      const std::uint32_t count =
          eye.Counts[static_cast<std::size_t>(row * EyeDensity::Columns + column)];
      if (count == 0) continue;
      // The cell's middle.
      w.Number(static_cast<float>((column + 0.5) * EyeDensity::Span / EyeDensity::Columns));
      w.Text(",");
      w.Number(static_cast<float>(
          EyeDensity::Low + (row + 0.5) * (EyeDensity::High - EyeDensity::Low) / EyeDensity::Rows));
      w.Text(",");
      w.Number(static_cast<long long>(count));
      w.Text("\n");
    }
  }
}

void CsvBer(Writer& w, const std::vector<BerPoint>& curve) {
  w.Text("ebn0,measured,theory\n");
  for (const BerPoint& point : curve) {
    w.Number(static_cast<float>(point.EbN0Db));
    w.Text(",");
    w.Number(static_cast<float>(point.Measured));
    w.Text(",");
    w.Number(static_cast<float>(point.Theory));
    w.Text("\n");
  }
}

/** A symbol's start, end and level, between commas: a CSV row's cells and a JSON array's. */
void SymbolNumbers(Writer& w, const LineSymbol& symbol) {
  w.Number(static_cast<float>(symbol.Start));
  w.Text(",");
  w.Number(static_cast<float>(symbol.End));
  w.Text(",");
  w.Number(symbol.Level);
}

void CsvSymbols(Writer& w, const SequenceResult& sequence) {
  w.Text("start,end,level\n");
  for (const LineSymbol& symbol : SymbolsOf(sequence.Levels, sequence.Coding())) {
    SymbolNumbers(w, symbol);
    w.Text("\n");
  }
}

void CsvChannel(Writer& w, std::span<const Channel> channels, std::string_view what) {
  for (std::size_t i = 0; i < channels.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    if (what == "received" + number) CsvPoints(w, "t,y\n", channels[i].ReceivedSamples());
    if (what == "eye" + number) CsvEye(w, channels[i].Eye());
    if (what == "ber" + number) CsvBer(w, channels[i].BerCurve());
  }
}

void CsvOf(Writer& w, const RecalcResult& r, std::string_view what,
           std::span<const Channel> channels) {
  CsvChannel(w, channels, what);
  if (what == "waveform1") CsvPoints(w, "t,y\n", r.Sequences[0].Signal.Points);
  if (what == "waveform2") CsvPoints(w, "t,y\n", r.Sequences[1].Signal.Points);
  if (what == "spectrum1") CsvPoints(w, "w,amplitude\n", r.Sequences[0].Sweep.Points);
  if (what == "spectrum2") CsvPoints(w, "w,amplitude\n", r.Sequences[1].Sweep.Points);
  if (what == "theory1" && r.Sequences[0].Theory) CsvTheory(w, *r.Sequences[0].Theory);
  if (what == "theory2" && r.Sequences[1].Theory) CsvTheory(w, *r.Sequences[1].Theory);
  if (what == "levels1") CsvLevels(w, r.Sequences[0].Levels);
  if (what == "levels2") CsvLevels(w, r.Sequences[1].Levels);
  if (what == "symbols1") CsvSymbols(w, r.Sequences[0]);
  if (what == "symbols2") CsvSymbols(w, r.Sequences[1]);
  if (what == "properties") CsvProperties(w, r);
  if (what == "pages") {
    w.Text("page,shown,plain\n");
    for (const CodedPage& page : r.Pages) {
      w.Text(page.Name);
      w.Text(",");
      w.Text(CsvField(page.Shown));
      w.Text(",");
      w.Text(CsvField(page.Plain));
      w.Text("\n");
    }
  }
}

}  // namespace

void AskForTable(RecalcInput& input, std::string_view table) {
  for (std::size_t i = 0; i < input.Sequences.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    input.Sequences[i].Parts = {.Waveform = table == "waveform" + number,
                                .Spectrum = table == "spectrum" + number,
                                .Theory = table == "theory" + number,
                                .Properties = table == "properties"};
  }
}

bool IsChannelTable(std::string_view table) {
  return table.starts_with("received") || table.starts_with("eye") || table.starts_with("ber");
}

std::string SymbolsMembers(const RecalcResult& result) {
  std::ostringstream out;
  {
    Writer w(out);
    for (std::size_t i = 0; i < result.Sequences.size(); ++i) {
      const SequenceResult& sequence = result.Sequences[i];
      w.Text(",\"symbols" + std::to_string(i + 1) + "\":[");
      bool first = true;
      for (const LineSymbol& symbol : SymbolsOf(sequence.Levels, sequence.Coding())) {
        w.Text(first ? "[" : ",[");
        first = false;
        SymbolNumbers(w, symbol);
        w.Text("]");
      }
      w.Text("]");
    }
  }
  return out.str();
}

std::string CompareMember(std::span<const SequenceResult> compared) {
  std::ostringstream out;
  {
    Writer w(out);
    w.Text(",\"compare\":[");
    for (std::size_t i = 0; i < compared.size(); ++i) {
      const SequenceResult& sequence = compared[i];
      w.Text(i > 0 ? ",{\"code\":" : "{\"code\":");
      w.Text(nlohmann::json(std::string(DefinitionOf(sequence.Code).Key)).dump());
      w.Text(",\"levels\":");
      JsonLevels(w, sequence.Levels);
      w.Text(",\"spectrum\":");
      JsonPoints(w, sequence.Sweep.Points);
      w.Text(",\"properties\":");
      JsonProperties(w, *sequence.Properties);
      w.Text("}");
    }
    w.Text("]");
  }
  return out.str();
}

void WriteJson(std::ostream& out, const RecalcResult& result, const Reception* received,
               std::span<const Channel> channels, std::string_view members) {
  Writer writer(out);
  JsonOf(writer, result, received, channels, members);
}

void WriteCsv(std::ostream& out, const RecalcResult& result, std::string_view table,
              std::span<const Channel> channels) {
  Writer writer(out);
  CsvOf(writer, result, table, channels);
}

std::string SpectrumChartCsv(std::span<const SamplePoint> spectrum1,
                             std::span<const SamplePoint> spectrum2,
                             const std::optional<std::vector<TheoryPoint>>& theory1,
                             const std::optional<std::vector<TheoryPoint>>& theory2) {
  const bool theory = theory1.has_value() || theory2.has_value();
  std::ostringstream out;
  {
    Writer w(out);
    w.Text(theory ? "w,amplitude1,amplitude2,theory1,theory2\n" : "w,amplitude1,amplitude2\n");
    const std::size_t rows = std::max(spectrum1.size(), spectrum2.size());
    const auto theoryCell = [&](const std::optional<std::vector<TheoryPoint>>& curve,
                                std::size_t i) {
      w.Text(",");
      if (curve && i < curve->size()) w.Number((*curve)[i].Amplitude);
    };
    for (std::size_t i = 0; i < rows; ++i) {
      w.Number(i < spectrum1.size() ? spectrum1[i].X : spectrum2[i].X);
      w.Text(",");
      if (i < spectrum1.size()) w.Number(spectrum1[i].Y);
      w.Text(",");
      if (i < spectrum2.size()) w.Number(spectrum2[i].Y);
      if (theory) {
        theoryCell(theory1, i);
        theoryCell(theory2, i);
      }
      w.Text("\n");
    }
  }
  return out.str();
}

std::string SignalChartCsv(std::span<const SamplePoint> signal1,
                           std::span<const SamplePoint> signal2) {
  std::ostringstream out;
  {
    Writer w(out);
    w.Text("sequence,t,y\n");
    for (const auto& [number, signal] : {std::pair{"1,", signal1}, std::pair{"2,", signal2}}) {
      for (const SamplePoint& p : signal) {
        w.Text(number);
        w.Number(p.X);
        w.Text(",");
        w.Number(p.Y);
        w.Text("\n");
      }
    }
  }
  return out.str();
}

}  // namespace torival
