#include "Cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "Recalculation.h"
#include "signal/BitInput.h"
#include "signal/LineCode.h"
#include "signal/RunError.h"

namespace torival {

namespace {

/** Short names of the line codes; Miller has one for sequence 1 only. */
std::string CodeText(const std::string& given, bool first) {
  static const std::map<std::string, std::string, std::less<>> names = {
      {"nrz", "Потенциальный код NRZ"},    {"ami", "Биполярный код AMI (NRZI)"},
      {"rz", "Биполярный импульсный код"}, {"manchester", "Манчестерский код"},
      {"miller", "Код Миллера"},
  };
  const auto name = names.find(given);
  if (name == names.end() || (!first && given == "miller")) return given;
  return name->second;
}

/** The sequence in a file: its text without a final line break. */
bool ReadSequence(const std::string& path, std::string& sequence, std::ostream& err) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  if (!(text << file.rdbuf())) {
    err << "torival-cli: cannot read " << path << "\n";
    return false;
  }
  sequence = std::move(text).str();
  if (!sequence.empty() && sequence.back() == '\n') sequence.pop_back();
  if (!sequence.empty() && sequence.back() == '\r') sequence.pop_back();
  return true;
}

/** Buffered output of text and floats; floats with 9 significant digits, so that each reads
 *  back as the same 32-bit value. */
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
    char digits[32];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 9).ptr;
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

void WriteJson(Writer& w, const RecalcResult& r) {
  nlohmann::ordered_json pages = nlohmann::ordered_json::object();
  for (const CodedPage& page : r.Pages) {
    pages[std::string(page.Name)] = {{"shown", page.Shown}, {"plain", page.Plain}};
  }
  w.Text("{\"seq1\":");
  w.Text(nlohmann::json(r.Sequence1).dump());
  w.Text(",\"seq2\":");
  w.Text(nlohmann::json(r.Sequence2).dump());
  w.Text(",\"code1\":");
  w.Number(static_cast<long long>(LineCodeNumber(r.Code1)));
  w.Text(",\"code2\":");
  w.Number(static_cast<long long>(LineCodeNumber(r.Code2)));
  w.Text(",\"pages\":");
  w.Text(pages.dump());
  w.Text(",\"levels1\":");
  JsonLevels(w, r.Levels1);
  w.Text(",\"levels2\":");
  JsonLevels(w, r.Levels2);
  w.Text(",\"waveform1\":");
  JsonPoints(w, r.Waveform1.Points);
  w.Text(",\"waveform2\":");
  JsonPoints(w, r.Waveform2.Points);
  w.Text(",\"spectrum1\":");
  JsonPoints(w, r.Spectrum1.Points);
  w.Text(",\"spectrum2\":");
  JsonPoints(w, r.Spectrum2.Points);
  w.Text("}\n");
}

/** A CSV field, quoted when it holds a separator or a quote. */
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

void CsvPoints(Writer& w, std::string_view header, const std::vector<SamplePoint>& points) {
  w.Text(header);
  for (const SamplePoint& p : points) {
    w.Number(p.X);
    w.Text(",");
    w.Number(p.Y);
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

void WriteCsv(Writer& w, const RecalcResult& r, const std::string& what) {
  if (what == "waveform1") CsvPoints(w, "t,y\n", r.Waveform1.Points);
  if (what == "waveform2") CsvPoints(w, "t,y\n", r.Waveform2.Points);
  if (what == "spectrum1") CsvPoints(w, "w,amplitude\n", r.Spectrum1.Points);
  if (what == "spectrum2") CsvPoints(w, "w,amplitude\n", r.Spectrum2.Points);
  if (what == "levels1") CsvLevels(w, r.Levels1);
  if (what == "levels2") CsvLevels(w, r.Levels2);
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

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app(
      "Computes what one recalculation of the window computes and prints it: the coded forms "
      "of sequence 1, the levels, the signal and the amplitude spectrum of both sequences.",
      "torival-cli");
  RecalcInput input;
  input.CodeText1 = "miller";
  input.CodeText2 = "nrz";
  std::string format = "json";
  std::string what;
  app.add_option("--seq1", input.Sequence1,
                 "Sequence 1 as typed into its field; left out, it is empty and both sequences "
                 "take the default pattern; 1 to 11 characters take the default pattern too")
      ->type_name("BITS");
  app.add_option("--seq2", input.Sequence2, "Sequence 2 as typed into its field (may be empty)")
      ->type_name("BITS");
  // A command line holds no argument beyond 128 KiB, so long sequences come from files.
  std::string file1;
  std::string file2;
  app.add_option("--seq1-file", file1,
                 "Read sequence 1 from a file instead (one line; a final line break is dropped)")
      ->type_name("PATH")
      ->check(CLI::ExistingFile)
      ->excludes("--seq1");
  app.add_option("--seq2-file", file2, "Read sequence 2 from a file instead")
      ->type_name("PATH")
      ->check(CLI::ExistingFile)
      ->excludes("--seq2");
  app.add_option("--code1", input.CodeText1,
                 "Line code of sequence 1: nrz, ami, rz, manchester, miller, or a combo box "
                 "text (an unknown text gives Miller); default miller")
      ->type_name("CODE");
  app.add_option("--code2", input.CodeText2,
                 "Line code of sequence 2: nrz, ami, rz, manchester, or a combo box text (an "
                 "unknown text gives NRZ); default nrz")
      ->type_name("CODE");
  app.add_flag("--commas", input.Commas, "Show the coded forms as with \"ставить запятые\" ticked");
  app.add_option("--format", format, "Output format: json (default) or csv")
      ->check(CLI::IsMember({"json", "csv"}));
  app.add_option("--what", what,
                 "With --format csv, the table to print: waveform1, waveform2, spectrum1, "
                 "spectrum2, levels1, levels2 or pages")
      ->check(CLI::IsMember(
          {"waveform1", "waveform2", "spectrum1", "spectrum2", "levels1", "levels2", "pages"}));

  const std::string usage =
      "usage: torival-cli [--seq1 BITS | --seq1-file PATH] [--code1 CODE] "
      "[--seq2 BITS | --seq2-file PATH] [--code2 CODE] [--commas] [--format json|csv] "
      "[--what WHAT]\n";
  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
    if (format == "csv" && what.empty()) throw CLI::ValidationError("--format csv needs --what");
    if (format == "json" && !what.empty()) throw CLI::ValidationError("--what needs --format csv");
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::ParseError& error) {
    err << usage << "torival-cli: " << error.what() << "\n";
    return UsageStatus;
  }

  if (!file1.empty() && !ReadSequence(file1, input.Sequence1, err)) return UsageStatus;
  if (!file2.empty() && !ReadSequence(file2, input.Sequence2, err)) return UsageStatus;
  input.CodeText1 = CodeText(input.CodeText1, true);
  input.CodeText2 = CodeText(input.CodeText2, false);
  RecalcResult result;
  try {
    result = Recalculate(input);
  } catch (const RunError& error) {
    err << error.what() << "\n";
    return UsageStatus;
  }
  if (result.Sequence1WasShort) err << ShortSequenceMessage << "\n";

  Writer writer(out);
  if (format == "json") {
    WriteJson(writer, result);
  } else {
    WriteCsv(writer, result, what);
  }
  return 0;
}

}  // namespace torival
