#include "SessionFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "Catalogue.h"
#include "Files.h"
#include "Notices.h"
#include "Pens.h"
#include "signal/BitInput.h"
#include "signal/RunError.h"

namespace torival {

namespace {

using Json = nlohmann::json;

[[noreturn]] void Refuse(const std::string& why) {
  throw SessionError(why);
}

[[noreturn]] void WrongField(std::string_view field, std::string_view expected) {
  Refuse(Fill(TextOf("session.wrongField"), {{"field", field}, {"expected", expected}}));
}

/** The field's value when present; wrong types are refused. */
const Json* Field(const Json& session, const char* name) {
  const auto found = session.find(name);
  return found == session.end() ? nullptr : &*found;
}

void ReadBool(const Json& session, const char* name, bool& into) {
  if (const Json* value = Field(session, name)) {
    if (!value->is_boolean()) WrongField(name, TextOf("session.expectBool"));
    into = value->get<bool>();
  }
}

void ReadSequence(const Json& session, const char* name, std::string_view field, int number, std::string& into) {
  const Json* value = Field(session, name);
  if (value == nullptr) return;
  if (!value->is_string()) WrongField(field, TextOf("session.expectBits"));
  const auto& text = value->get_ref<const std::string&>();
  if (CharacterCount(text) > MaxSequenceLength) {
    const std::string field = std::to_string(number);
    Refuse(TooLongForFieldNotice(field, std::to_string(CharacterCount(text)),
                                 std::to_string(MaxSequenceLength)));
  }
  into = text;
}

void ReadCode(const Json& session, const char* name, std::string_view field, Sequence sequence, LineCode& into) {
  const Json* value = Field(session, name);
  if (value == nullptr) return;
  const std::optional<LineCode> code =
      value->is_string() ? LineCodeOfKey(value->get<std::string>()) : std::nullopt;
  // A code the sequence is not offered (Miller for sequence 2) is no choice of its box.
  if (!code || !LineCodeOfText(LineCodeText(*code), sequence)) {
    WrongField(field, Fill(TextOf("session.expectCode"), {{"keys", LineCodeKeys(sequence)}}));
  }
  into = *code;
}

/** An object of the conventions' names and values, each over the defaults. */
void ReadConventions(const Json& session, const char* name, std::string_view field, Conventions& into) {
  const Json* value = Field(session, name);
  if (value == nullptr) return;
  const auto expected = [] {
    std::string list;
    for (const ConventionKind& kind : ConventionKinds()) {
      if (!list.empty()) list += ", ";
      list += std::string(kind.Key) + ": \"" + std::string(kind.Values[0]) + "\" | \"" +
              std::string(kind.Values[1]) + "\"";
    }
    return Fill(TextOf("session.expectConventions"), {{"pairs", list}});
  };
  if (!value->is_object()) WrongField(field, expected());
  std::vector<std::pair<std::string_view, std::string_view>> pairs;
  for (const auto& [key, member] : value->items()) {
    if (!member.is_string()) WrongField(field, expected());
    pairs.emplace_back(key, member.get_ref<const std::string&>());
  }
  try {
    into = ConventionsOfPairs(pairs);
  } catch (const RunError&) {
    WrongField(field, expected());
  }
}

void ReadTab(const Json& session, std::string_view& into) {
  const Json* value = Field(session, "tab");
  if (value == nullptr) return;
  std::string keys;
  for (const CodedFormKind& kind : CodedFormKinds()) {
    if (value->is_string() && value->get<std::string>() == kind.Key) {
      into = kind.Key;
      return;
    }
    keys += (keys.empty() ? "" : ", ") + std::string(kind.Key);
  }
  if (value->is_string() && value->get<std::string>() == PropertiesTabKey) {
    into = PropertiesTabKey;
    return;
  }
  WrongField("tab", Fill(TextOf("session.expectTab"), {{"keys", keys}, {"properties", PropertiesTabKey}}));
}

/** The key of the form on the first tab, which the window shows at start-up. */
std::string_view FirstTab() {
  for (const CodedFormKind& kind : CodedFormKinds()) {
    if (kind.Tab == 0) return kind.Key;
  }
  return CodedFormKinds().front().Key;
}

std::string ColourText(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb & 0xFFFFFFU));
  return text;
}

/** A pen's colour, style and width under `keys` of `from`, refusals naming `fields`. */
void ReadPen(const Json& from, const std::array<std::string, 3>& keys, const std::array<std::string, 3>& fields,
             SessionPen& into) {
  if (const Json* value = Field(from, keys[0].c_str())) {
    const std::string text = value->is_string() ? value->get<std::string>() : std::string();
    // Six hex digits exactly: a scanf would take a sign or blanks among them.
    const bool hex = text.size() == 7 && text[0] == '#' &&
                     std::all_of(text.begin() + 1, text.end(),
                                 [](unsigned char c) { return std::isxdigit(c) != 0; });
    if (!hex) WrongField(fields[0], TextOf("session.expectColour"));
    into.Colour = static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16));
  }
  if (const Json* value = Field(from, keys[1].c_str())) {
    std::string names;
    bool found = false;
    for (const PenStyleKind& kind : PenStyleKinds()) {
      if (value->is_string() && value->get<std::string>() == kind.Key) {
        into.Style = kind.Key;
        found = true;
      }
      names += (names.empty() ? "" : ", ") + std::string(kind.Key);
    }
    if (!found) WrongField(fields[1], Fill(TextOf("session.expectStyle"), {{"keys", names}}));
  }
  if (const Json* value = Field(from, keys[2].c_str())) {
    if (!value->is_number_integer() || value->get<long long>() < MinPenWidth ||
        value->get<long long>() > MaxPenWidth) {
      WrongField(fields[2],
                 Fill(TextOf("session.expectWidth"), {{"low", std::to_string(MinPenWidth)},
                                                      {"high", std::to_string(MaxPenWidth)}}));
    }
    into.Width = value->get<int>();
  }
}

/** Version 1's numbered fields of sequence i: "seq1", "code1", "conventions1", "colour1", …. */
void ReadNumberedSequence(const Json& session, std::size_t i, SessionSequence& sequence) {
  const std::string n = std::to_string(i + 1);
  const auto named = [&](const char* stem) { return stem + n; };
  ReadSequence(session, named("seq").c_str(), named("seq"), static_cast<int>(i + 1), sequence.Text);
  ReadCode(session, named("code").c_str(), named("code"), SequenceAt(i), sequence.Code);
  ReadConventions(session, named("conventions").c_str(), named("conventions"), sequence.Rules);
  const std::array<std::string, 3> pen = {named("colour"), named("style"), named("width")};
  ReadPen(session, pen, pen, sequence.Pen);
}

/** Version 2's record of sequence i: {"bits", "code", "conventions", "colour", "style",
 *  "width"}, each optional; a refusal names the record's field ("sequences[1].code"). */
void ReadSequenceRecord(const Json& record, std::size_t i, SessionSequence& sequence) {
  const std::string at = "sequences[" + std::to_string(i) + "].";
  if (!record.is_object()) WrongField("sequences", TextOf("session.expectSequences"));
  ReadSequence(record, "bits", at + "bits", static_cast<int>(i + 1), sequence.Text);
  ReadCode(record, "code", at + "code", SequenceAt(i), sequence.Code);
  ReadConventions(record, "conventions", at + "conventions", sequence.Rules);
  ReadPen(record, {"colour", "style", "width"}, {at + "colour", at + "style", at + "width"}, sequence.Pen);
}

/** "channel": {"shown", "limited", "cutoff", "noisy", "ebn0", "seed"}, each optional; the
 *  numbers as typed, which a run reads. */
void ReadChannel(const Json& session, bool& shown, ChannelForm& into) {
  const Json* value = Field(session, "channel");
  if (value == nullptr) return;
  if (!value->is_object()) WrongField("channel", TextOf("session.expectChannel"));
  const auto flag = [&](const char* name, bool& flagInto) {
    const Json* at = Field(*value, name);
    if (at == nullptr) return;
    if (!at->is_boolean()) WrongField(std::string("channel.") + name, TextOf("session.expectBool"));
    flagInto = at->get<bool>();
  };
  const auto text = [&](const char* name, std::string& textInto) {
    const Json* at = Field(*value, name);
    if (at == nullptr) return;
    // A field of a few characters: anything longer is no value typed into it.
    if (!at->is_string() || at->get_ref<const std::string&>().size() > 64) {
      WrongField(std::string("channel.") + name, TextOf("session.expectChannelText"));
    }
    textInto = at->get<std::string>();
  };
  flag("shown", shown);
  flag("limited", into.Limited);
  text("cutoff", into.Cutoff);
  flag("noisy", into.Noisy);
  text("ebn0", into.EbN0);
  text("seed", into.Seed);
}

void ReadWindow(const Json& session, std::optional<WindowPlace>& into) {
  const Json* value = Field(session, "window");
  if (value == nullptr) return;
  const auto coordinate = [&](const char* name) {
    const Json* at = value->is_object() ? Field(*value, name) : nullptr;
    if (at == nullptr || !at->is_number_integer() || at->get<long long>() < -100000 ||
        at->get<long long>() > 100000) {
      WrongField("window", TextOf("session.expectWindow"));
    }
    return at->get<int>();
  };
  into = WindowPlace{coordinate("x"), coordinate("y")};
}

/** Whether brackets outside JSON strings nest deeper than `limit` anywhere in `text`. */
bool BracketDepthExceeds(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace

std::array<SessionSequence, 2> SessionState::DesignSequenceStates() {
  const std::string_view solid = PenStyleKinds().front().Key;
  std::array<SessionSequence, 2> sequences;
  for (std::size_t i = 0; i < sequences.size(); ++i) {
    sequences[i] = {"", FallbackLineCode(SequenceAt(i)),
                    SessionPen{DesignSequences[i].Colour, solid, DesignSequences[i].Width}, {}};
  }
  return sequences;
}

SessionState ReadSession(std::string_view text) {
  // The parser would build every level of a text of nothing but "[" before it found no session
  // there: a gigabyte for a file of 16 MiB.
  if (BracketDepthExceeds(text, MaxSessionNesting)) {
    Refuse(Fill(TextOf("session.tooDeep"), {{"depth", std::to_string(MaxSessionNesting)}}));
  }
  const Json session = Json::parse(text, nullptr, false);
  if (session.is_discarded()) {
    Refuse(std::string(TextOf("session.notJson")));
  }
  if (!session.is_object() || !session.contains("format") ||
      session["format"] != std::string(SessionFormatName)) {
    Refuse(Fill(TextOf("session.notSession"), {{"format", SessionFormatName}}));
  }
  const Json* version = Field(session, "version");
  if (version == nullptr || !version->is_number_integer() || version->get<long long>() < 1) {
    WrongField("version", TextOf("session.expectVersion"));
  }
  if (version->get<long long>() > SessionFormatVersion) {
    Refuse(Fill(TextOf("session.newer"),
                {{"version", std::to_string(version->get<long long>())},
                 {"supported", std::to_string(SessionFormatVersion)}}));
  }
  SessionState state;
  if (version->get<long long>() == 1) {
    for (std::size_t i = 0; i < state.Sequences.size(); ++i) ReadNumberedSequence(session, i, state.Sequences[i]);
  } else if (const Json* sequences = Field(session, "sequences")) {
    if (!sequences->is_array() || sequences->size() != state.Sequences.size()) {
      WrongField("sequences", TextOf("session.expectSequences"));
    }
    for (std::size_t i = 0; i < state.Sequences.size(); ++i) ReadSequenceRecord((*sequences)[i], i, state.Sequences[i]);
  }
  ReadBool(session, "commas", state.Commas);
  ReadBool(session, "grid", state.Grid);
  ReadBool(session, "theory", state.Theory);
  if (const Json* value = Field(session, "scale")) {
    if (!value->is_number() || !(value->get<double>() >= SmallestScale && value->get<double>() <= LargestScale)) {
      WrongField("scale", Fill(TextOf("session.expectScale"),
                               {{"low", fmt::format("{:g}", SmallestScale)}, {"high", fmt::format("{:g}", LargestScale)}}));
    }
    state.Scale = value->get<double>();
  }
  ReadTab(session, state.Tab);
  ReadChannel(session, state.ChannelShown, state.Channel);
  ReadWindow(session, state.Window);
  if (const Json* lang = Field(session, "lang")) {
    const std::optional<Language> language =
        lang->is_string() ? LanguageOfCode(lang->get<std::string>()) : std::nullopt;
    if (!language || lang->get<std::string>().size() != 2) {
      WrongField("lang", TextOf("session.expectLanguage"));
    }
    state.Lang = language;
  }
  if (const Json* report = Field(session, "report")) {
    if (!report->is_object()) WrongField("report", TextOf("session.expectReport"));
    for (const auto& [name, into] : {std::pair{"name", &state.Report.Name},
                                     std::pair{"group", &state.Report.Group},
                                     std::pair{"task", &state.Report.Task}}) {
      if (!report->contains(name)) continue;
      const Json& value = (*report)[name];
      if (!value.is_string() || CharacterCount(value.get<std::string>()) > LargestReportField) {
        WrongField("report", TextOf("session.expectReport"));
      }
      *into = value.get<std::string>();
    }
  }
  return state;
}

SessionState ReadSessionFile(const std::filesystem::path& path) {
  const std::string text = TextOfFileBytes(ReadFileBytes(path, MaxSessionFileBytes));
  try {
    return ReadSession(text);
  } catch (const SessionError& why) {
    const auto name = path.filename().u8string();
    Refuse(FileNotice(std::string(name.begin(), name.end()), why.what()));
  }
}

std::string WriteSession(const SessionState& state) {
  nlohmann::ordered_json sequences = nlohmann::ordered_json::array();
  for (const SessionSequence& sequence : state.Sequences) {
    nlohmann::ordered_json rules = nlohmann::ordered_json::object();
    for (const auto& [key, value] : ConventionValues(sequence.Rules)) rules[key] = value;
    sequences.push_back({{"bits", sequence.Text},
                         {"code", DefinitionOf(sequence.Code).Key},
                         {"conventions", rules},
                         {"colour", ColourText(sequence.Pen.Colour)},
                         {"style", sequence.Pen.Style},
                         {"width", sequence.Pen.Width}});
  }
  nlohmann::ordered_json session = {
      {"format", SessionFormatName}, {"version", SessionFormatVersion}, {"sequences", sequences},
      {"commas", state.Commas},      {"grid", state.Grid},              {"theory", state.Theory},
      {"tab", state.Tab.empty() ? FirstTab() : state.Tab},
  };
  const ChannelForm& channel = state.Channel;
  session["channel"] = {{"shown", state.ChannelShown}, {"limited", channel.Limited},
                        {"cutoff", channel.Cutoff},    {"noisy", channel.Noisy},
                        {"ebn0", channel.EbN0},        {"seed", channel.Seed}};
  if (state.Window) session["window"] = {{"x", state.Window->X}, {"y", state.Window->Y}};
  if (state.Lang) session["lang"] = LanguageCode(*state.Lang);
  if (state.Scale != 1.0) session["scale"] = state.Scale;
  if (!state.Report.Empty()) {
    session["report"] = {{"name", state.Report.Name}, {"group", state.Report.Group}, {"task", state.Report.Task}};
  }
  // Invalid UTF-8 in a sequence (a paste of anything) is written replaced, never refused.
  return session.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace torival
