#include "ClassTests.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "Catalogue.h"
#include "Export.h"
#include "Keyed.h"
#include "signal/BitInput.h"
#include "texts/Texts.h"

namespace torival {

namespace {

[[noreturn]] void Refuse(std::string_view key, std::initializer_list<TextValue> values) {
  throw TestError(Fill(FindText(key).value_or(key), values));
}

std::vector<std::string> Split(std::string_view text, char by) {
  std::vector<std::string> pieces;
  std::size_t at = 0;
  while (true) {
    const std::size_t next = text.find(by, at);
    pieces.emplace_back(text.substr(at, next == std::string_view::npos ? text.npos : next - at));
    if (next == std::string_view::npos) break;
    at = next + 1;
  }
  return pieces;
}

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

const ExerciseKind* KindOfKey(std::string_view key) {
  for (const ExerciseKind& kind : ExerciseKinds()) {
    if (kind.Key == key) return &kind;
  }
  return nullptr;
}

std::string KindList() {
  std::string kinds;
  for (const ExerciseKind& kind : ExerciseKinds()) kinds += (kinds.empty() ? "" : ", ") + std::string(kind.Key);
  return kinds;
}

/** The line of the first byte that is no UTF-8, if any: a roster saved by a spreadsheet in a
 *  Russian desktop's Windows-1251, say. */
std::optional<int> FirstLineNotUtf8(std::string_view text) {
  int line = 1;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') ++line;
    const std::size_t length = byte < 0x80 ? 1 : (byte >> 5) == 6 ? 2 : (byte >> 4) == 14 ? 3 : (byte >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return line;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return line;
    }
    i += length;
  }
  return std::nullopt;
}

/** Whether a file's member names it as the first version of its format (a number of any size
 *  or type elsewhere is no version, and is never converted). */
bool IsVersionOne(const nlohmann::json& file, const char* member) {
  return file.is_object() && file.contains(member) && file[member].is_number_integer() &&
         file[member] == 1;
}

/** JSON as the files write it: a text that is no UTF-8 (which the readers refuse) never stops
 *  the writing. */
std::string Written(const nlohmann::json& json, int indent = -1) {
  return json.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

/** One row of a CSV text, with the line it starts on. */
struct CsvRow {
  int Line = 0;
  std::vector<std::string> Cells;
};

/** CSV as spreadsheets write it: quoted cells with doubled quotes and line breaks in them, a
 *  BOM dropped, commas or (as a Russian desktop's spreadsheet writes) semicolons, found from the
 *  header. Empty rows are passed over. */
std::vector<CsvRow> ReadCsv(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const std::string_view header = text.substr(0, text.find('\n'));
  const char by = header.find(',') == std::string_view::npos &&
                          header.find(';') != std::string_view::npos
                      ? ';'
                      : ',';
  std::vector<CsvRow> rows;
  CsvRow row;
  std::string cell;
  bool quoted = false;
  int line = 1;
  row.Line = 1;
  const auto endRow = [&]() {
    row.Cells.push_back(cell);
    cell.clear();
    const bool empty =
        std::all_of(row.Cells.begin(), row.Cells.end(), [](const std::string& c) { return Trimmed(c).empty(); });
    if (!empty) rows.push_back(row);
    row = CsvRow{};
    row.Line = line;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++line;
        cell += c;
      }
    } else if (c == '"' && cell.empty()) {
      // A quote opens a quoted cell only at its start; elsewhere it is the quote itself.
      quoted = true;
    } else if (c == by) {
      row.Cells.push_back(cell);
      cell.clear();
    } else if (c == '\n') {
      ++line;
      endRow();
    } else if (c != '\r') {
      cell += c;
    }
  }
  if (!cell.empty() || !row.Cells.empty()) endRow();
  for (CsvRow& each : rows) {
    for (std::string& c : each.Cells) c = Trimmed(c);
  }
  return rows;
}

/** The place of a column named one of `names` (case aside), if any. */
std::optional<std::size_t> ColumnOf(const CsvRow& header, std::initializer_list<std::string_view> names) {
  for (std::size_t i = 0; i < header.Cells.size(); ++i) {
    std::string folded;
    for (const char c : header.Cells[i])
      folded += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    for (const std::string_view name : names) {
      if (folded == name) return i;
    }
  }
  return std::nullopt;
}

std::string CellAt(const CsvRow& row, std::optional<std::size_t> column) {
  return column && *column < row.Cells.size() ? row.Cells[*column] : std::string();
}

/** A question's seed: the secret's hash of what the question is, so that one learner's
 *  questions tell nothing of another's, nor of the secret. */
std::uint64_t QuestionSeed(std::string_view secret, const std::string& plan, const std::string& id,
                           std::string_view kind, int place, int attempt) {
  const std::string parts[] = {plan, id, std::string(kind), std::to_string(place),
                               std::to_string(attempt)};
  std::string message = "question";
  for (const std::string& part : parts) {
    message += '\0';
    message += part;
  }
  return NumberOf(HmacSha256(secret, message));
}

/** What makes two questions alike: their kind and what they give. */
std::string Likeness(const Exercise& exercise) {
  return std::string(exercise.Kind) + FieldsJson(exercise.Given);
}

nlohmann::json FieldsObject(const ExerciseFields& fields) {
  return nlohmann::json::parse(FieldsJson(fields));
}

/** What a question asks, without its values: each asked field and its length. */
nlohmann::json AsksOf(const ExerciseFields& key) {
  nlohmann::json asks = nlohmann::json::object();
  for (const ExerciseFieldKind* field : AskedFields(key)) {
    asks[std::string(field->Key)] = FieldLength(*field, key);
  }
  return asks;
}

/** A key of a question's shape, of values no answer is compared with. */
ExerciseFields BlankKey(const nlohmann::json& asks) {
  ExerciseFields key;
  for (const auto& [name, length] : asks.items()) {
    const ExerciseFieldKind* field = ExerciseFieldOf(name);
    if (field == nullptr || !field->Caption || !length.is_number_unsigned() ||
        length.get<std::size_t>() > MaxSequenceLength) {
      Refuse("test.file.bad", {});
    }
    const std::size_t count = length.get<std::size_t>();
    std::visit(
        [&key, count](auto member) {
          using Value = typename std::remove_reference_t<decltype(key.*member)>::value_type;
          if constexpr (std::is_same_v<Value, std::string>) {
            key.*member = std::string(count, '0');
          } else if constexpr (std::is_same_v<Value, std::vector<float>>) {
            key.*member = std::vector<float>(count, 0.0F);
          } else {
            key.*member = Value{};
          }
        },
        field->Member);
  }
  return key;
}

nlohmann::json LearnerObject(const Learner& who) {
  return {{"id", who.Id}, {"name", who.Name}, {"group", who.Group}};
}

Learner LearnerOf(const nlohmann::json& object) {
  Learner who;
  who.Id = object.value("id", "");
  who.Name = object.value("name", "");
  who.Group = object.value("group", "");
  return who;
}

}  // namespace

std::string LearnerLine(const Learner& who) {
  std::string line = who.Name;
  const auto add = [&line](const std::string& part) {
    line += (line.empty() ? "" : ", ") + part;
  };
  if (!who.Group.empty()) add(Fill(TextOf("test.sheet.group"), {{"group", who.Group}}));
  add(Fill(TextOf("test.sheet.id"), {{"id", who.Id}}));
  return line;
}

std::string BoxCaption(const ExerciseFieldKind& field) {
  // A flag is ticked on screen and written on paper.
  return std::string(*field.Caption) +
         (field.Shape == FieldShape::Flag ? std::string(TextOf("paper.yesOrNo")) : std::string());
}

TestPlan ReadTestPlan(std::string_view written) {
  TestPlan plan;
  for (const LineCodeDefinition& code : LineCodeDefinitions()) {
    if (!code.OnlyWhereNamed) plan.Codes.push_back(code.Code);
  }
  const std::string trimmed = Trimmed(written);
  if (trimmed.empty()) Refuse("test.plan.empty", {});
  if (trimmed == "all") {
    for (const ExerciseKind& kind : ExerciseKinds()) plan.Parts.push_back({kind.Key, 1});
    return plan;
  }
  for (const std::string& item : Split(trimmed, ',')) {
    const std::string piece = Trimmed(item);
    const std::size_t colon = piece.find(':');
    const std::string key = Trimmed(piece.substr(0, colon));
    const ExerciseKind* kind = KindOfKey(key);
    if (kind == nullptr) Refuse("test.plan.kind", {{"kind", key}, {"kinds", KindList()}});
    int count = 1;
    if (colon != std::string::npos) {
      const std::string number = Trimmed(piece.substr(colon + 1));
      const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), count);
      if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
          count < 1 || count > LargestTestPart) {
        Refuse("test.plan.count",
               {{"item", piece}, {"most", std::to_string(LargestTestPart)}});
      }
    }
    for (const TestPart& part : plan.Parts) {
      if (part.Kind == kind->Key) Refuse("test.plan.twice", {{"kind", key}});
    }
    plan.Parts.push_back({kind->Key, count});
  }
  return plan;
}

std::vector<LineCode> ReadCodeList(std::string_view list) {
  std::vector<LineCode> codes;
  for (const std::string& item : Split(list, ',')) {
    const std::string key = Trimmed(item);
    const std::optional<LineCode> code = LineCodeOfKey(key);
    if (!code) Refuse("test.codes.unknown", {{"code", key}, {"codes", LineCodeKeys(Sequence::First)}});
    if (std::find(codes.begin(), codes.end(), *code) == codes.end()) codes.push_back(*code);
  }
  return codes;
}

std::string PlanText(const TestPlan& plan) {
  std::string text;
  for (const TestPart& part : plan.Parts) {
    if (!text.empty()) text += ',';
    text += part.Kind;
    text += ':';
    text += std::to_string(part.Count);
  }
  text += ';';
  text += ConventionsList(plan.Rules);
  text += ';';
  for (std::size_t i = 0; i < plan.Codes.size(); ++i) {
    if (i > 0) text += ',';
    text += DefinitionOf(plan.Codes[i]).Key;
  }
  return text;
}

std::vector<Learner> ReadRoster(std::string_view csv) {
  if (const std::optional<int> line = FirstLineNotUtf8(csv)) {
    Refuse("test.roster.notUtf8", {{"line", std::to_string(*line)}});
  }
  const std::vector<CsvRow> rows = ReadCsv(csv);
  if (rows.empty()) Refuse("test.roster.empty", {});
  const CsvRow& header = rows.front();
  const std::optional<std::size_t> id = ColumnOf(header, {"id"});
  if (!id) Refuse("test.roster.noId", {{"line", std::to_string(header.Line)}});
  const std::optional<std::size_t> name = ColumnOf(header, {"name"});
  const std::optional<std::size_t> group = ColumnOf(header, {"group"});
  std::vector<Learner> learners;
  std::map<std::string, int> lines;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    Learner who{CellAt(row, id), CellAt(row, name), CellAt(row, group)};
    const std::string line = std::to_string(row.Line);
    if (who.Id.empty()) Refuse("test.roster.emptyId", {{"line", line}});
    if (const auto seen = lines.find(who.Id); seen != lines.end()) {
      Refuse("test.roster.twice",
             {{"line", line}, {"id", who.Id}, {"first", std::to_string(seen->second)}});
    }
    lines[who.Id] = row.Line;
    learners.push_back(std::move(who));
    if (learners.size() > LargestRoster) {
      Refuse("test.roster.tooLong", {{"most", std::to_string(LargestRoster)}});
    }
  }
  if (learners.empty()) Refuse("test.roster.empty", {});
  return learners;
}

ClassTest MakeClassTest(const TestPlan& plan, std::span<const Learner> roster,
                        std::string_view secret) {
  if (secret.empty()) Refuse("test.secret.empty", {});
  if (roster.empty()) Refuse("test.roster.empty", {});
  if (plan.Codes.empty()) Refuse("test.codes.none", {});
  ClassTest test;
  test.Plan = plan;
  const std::string planText = PlanText(plan);
  test.Identity = HexOf(HmacSha256(secret, "test" + std::string(1, '\0') + planText), 6);
  const ExerciseSetting setting{plan.Rules, plan.Codes};
  // Tries for a question no one before in the roster had: enough that a kind with room for
  // twice the class finds one, and few enough to stay quick where the kind has too few.
  constexpr int FreshTries = 64;
  constexpr int OwnTries = 4096;
  std::set<std::string> given;
  for (const Learner& who : roster) {
    LearnerTest learner{who, {}};
    std::set<std::string> own;
    for (const TestPart& part : plan.Parts) {
      for (int n = 0; n < part.Count; ++n) {
        std::optional<Exercise> chosen;
        for (int attempt = 0; attempt < OwnTries; ++attempt) {
          const std::uint64_t seed = QuestionSeed(secret, planText, who.Id, part.Kind, n, attempt);
          Exercise exercise = *MakeExercise(part.Kind, seed, setting);
          const std::string like = Likeness(exercise);
          if (own.contains(like)) continue;
          if (!chosen) chosen = exercise;
          if (!given.contains(like)) {
            chosen = std::move(exercise);
            break;
          }
          if (attempt + 1 >= FreshTries) break;
        }
        if (!chosen) Refuse("test.tooFew", {{"kind", part.Kind}});
        own.insert(Likeness(*chosen));
        given.insert(Likeness(*chosen));
        learner.Questions.push_back(std::move(*chosen));
      }
    }
    test.Learners.push_back(std::move(learner));
  }
  return test;
}

namespace {

/** The learners and their questions as JSON: each question's number, kind, text and given, and
 *  what `more` adds to it. */
nlohmann::json LearnersJson(const ClassTest& test,
                            const std::function<void(const Exercise&, nlohmann::json&)>& more) {
  nlohmann::json learners = nlohmann::json::array();
  for (const LearnerTest& learner : test.Learners) {
    nlohmann::json object = LearnerObject(learner.Who);
    nlohmann::json questions = nlohmann::json::array();
    for (std::size_t i = 0; i < learner.Questions.size(); ++i) {
      const Exercise& exercise = learner.Questions[i];
      nlohmann::json question = {{"number", i + 1},
                                 {"kind", exercise.Kind},
                                 {"text", exercise.Text},
                                 {"given", FieldsObject(exercise.Given)}};
      more(exercise, question);
      questions.push_back(std::move(question));
    }
    object["questions"] = std::move(questions);
    learners.push_back(std::move(object));
  }
  return learners;
}


}  // namespace

std::string ClassTestJson(const ClassTest& test, bool key) {
  const nlohmann::json learners = LearnersJson(test, [key](const Exercise& exercise, nlohmann::json& question) {
    if (key) question["answer"] = FieldsObject(exercise.Answer);
  });
  const nlohmann::json out = {
      {"test", {{"identity", test.Identity}, {"plan", PlanText(test.Plan)}, {"learners", learners}}}};
  return Written(out) + "\n";
}

std::string ClassTestMarkdown(const ClassTest& test, bool key) {
  std::string text;
  for (const LearnerTest& learner : test.Learners) {
    if (!text.empty()) text += "\n---\n\n";
    text += "# " + std::string(key ? TextOf("test.sheet.keyTitle") : TextOf("test.sheet.title")) + "\n\n";
    text += LearnerLine(learner.Who) + "  \n";
    text += Fill(TextOf("test.sheet.identity"), {{"identity", test.Identity}}) + "\n";
    for (std::size_t i = 0; i < learner.Questions.size(); ++i) {
      const Exercise& exercise = learner.Questions[i];
      text += "\n## " + std::to_string(i + 1) + ". " + std::string(ExerciseKindName(exercise.Kind)) + "\n\n";
      text += Paragraph(exercise.Text, true) + "\n\n";
      for (const ExerciseFieldKind* field : AskedFields(exercise.Answer)) {
        text += "- " + BoxCaption(*field) + " ";
        text += key ? "**" + FieldText(*field, exercise.Answer) + "**" : std::string("______________________");
        text += "\n";
      }
    }
  }
  return text;
}

namespace {

nlohmann::json TestFileObject(const ClassTest& test) {
  const nlohmann::json learners = LearnersJson(test, [](const Exercise& exercise, nlohmann::json& question) {
    question["asks"] = AsksOf(exercise.Answer);
  });
  return {{"torivalTest", 1}, {"identity", test.Identity}, {"learners", learners}};
}

}  // namespace

std::string TestFileText(const ClassTest& test) {
  return Written(TestFileObject(test), 1) + "\n";
}

namespace {

/** Bytes as deflate's stored blocks: what every inflater reads, with no compressor needed in
 *  any edition. */
std::string StoredDeflate(std::string_view bytes) {
  constexpr std::size_t Block = 65535;
  std::string out;
  std::size_t at = 0;
  do {
    const std::size_t length = std::min(Block, bytes.size() - at);
    const bool last = at + length == bytes.size();
    out += static_cast<char>(last ? 1 : 0);
    out += static_cast<char>(length & 0xFF);
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(~length & 0xFF);
    out += static_cast<char>((~length >> 8) & 0xFF);
    out += bytes.substr(at, length);
    at += length;
  } while (at < bytes.size());
  return out;
}

}  // namespace

std::string Base64Of(std::string_view bytes, bool url) {
  const std::string_view digits = url ? "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
                                      : "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (left > 1) group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
    text += digits[(group >> 18) & 63];
    text += digits[(group >> 12) & 63];
    // base64url leaves the padding out, as the page's links do.
    if (left > 1) {
      text += digits[(group >> 6) & 63];
    } else if (!url) {
      text += '=';
    }
    if (left > 2) {
      text += digits[group & 63];
    } else if (!url) {
      text += '=';
    }
  }
  return text;
}

std::optional<std::string> TestLink(const ClassTest& test, const LearnerTest& learner,
                                    std::string_view page, std::string_view language) {
  ClassTest one = test;
  one.Learners = {learner};
  // Compact: a link has no room for the file's indentation.
  const std::string encoded = Base64Of(StoredDeflate(Written(TestFileObject(one))), true);
  if (encoded.size() > LargestTestLink) return std::nullopt;
  std::string link(page.substr(0, page.find('#')));
  return link + "#test=" + encoded + "&lang=" + std::string(language);
}

std::string TestLinksCsv(const ClassTest& test, std::string_view page, std::string_view language) {
  std::string csv = "id,name,group,link\n";
  for (const LearnerTest& learner : test.Learners) {
    const std::optional<std::string> link = TestLink(test, learner, page, language);
    if (!link) Refuse("test.link.tooLong", {{"id", learner.Who.Id}});
    csv += CsvField(learner.Who.Id) + "," + CsvField(learner.Who.Name) + "," + CsvField(learner.Who.Group) + "," +
           CsvField(*link) + "\n";
  }
  return csv;
}

OpenedTest ReadTestFile(std::string_view text) {
  nlohmann::json file;
  try {
    file = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception&) {
    Refuse("test.file.bad", {});
  }
  if (!file.is_object() || !IsVersionOne(file, "torivalTest") || !file.contains("learners") ||
      !file["learners"].is_array() || !file.value("identity", nlohmann::json()).is_string()) {
    Refuse("test.file.bad", {});
  }
  OpenedTest opened;
  opened.Identity = file["identity"].get<std::string>();
  try {
    for (const nlohmann::json& object : file["learners"]) {
      LearnerTest learner{LearnerOf(object), {}};
      if (learner.Who.Id.empty()) Refuse("test.file.bad", {});
      for (const nlohmann::json& question : object.at("questions")) {
        const ExerciseKind* kind = KindOfKey(question.at("kind").get<std::string>());
        if (kind == nullptr) Refuse("test.file.bad", {});
        Exercise exercise;
        exercise.Kind = kind->Key;
        exercise.Text = question.at("text").get<std::string>();
        try {
          exercise.Given = ReadFieldsJson(question.at("given").dump());
        } catch (const ExerciseAnswerError&) {
          Refuse("test.file.bad", {});
        }
        exercise.Answer = BlankKey(question.at("asks"));
        learner.Questions.push_back(std::move(exercise));
      }
      opened.Learners.push_back(std::move(learner));
    }
  } catch (const nlohmann::json::exception&) {
    Refuse("test.file.bad", {});
  }
  if (opened.Learners.empty()) Refuse("test.file.bad", {});
  return opened;
}

std::string AnswerFileText(const OpenedTest& test, const LearnerTest& learner,
                           const std::vector<std::vector<std::string>>& typed) {
  nlohmann::json questions = nlohmann::json::array();
  for (std::size_t i = 0; i < learner.Questions.size(); ++i) {
    const Exercise& exercise = learner.Questions[i];
    nlohmann::json fields = nlohmann::json::array();
    const std::vector<const ExerciseFieldKind*> asked = AskedFields(exercise.Answer);
    for (std::size_t f = 0; f < asked.size(); ++f) {
      fields.push_back({{"field", asked[f]->Key},
                        {"text", i < typed.size() && f < typed[i].size() ? typed[i][f] : ""}});
    }
    questions.push_back({{"number", i + 1}, {"given", FieldsObject(exercise.Given)}, {"typed", fields}});
  }
  const nlohmann::json out = {{"torivalAnswers", 1},
                              {"identity", test.Identity},
                              {"learner", learner.Who.Id},
                              {"questions", questions}};
  return Written(out, 1) + "\n";
}

HandedIn ReadAnswerFile(std::string_view text, std::string source) {
  nlohmann::json file;
  try {
    file = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception&) {
    Refuse("test.answers.bad", {{"file", source}});
  }
  HandedIn handed;
  handed.Source = std::move(source);
  try {
    if (!file.is_object() || !IsVersionOne(file, "torivalAnswers")) {
      Refuse("test.answers.bad", {{"file", handed.Source}});
    }
    handed.Identity = file.at("identity").get<std::string>();
    handed.Learner = file.at("learner").get<std::string>();
    for (const nlohmann::json& question : file.at("questions")) {
      HandedIn::Question answered;
      // A number out of any question's range is none of them, never some other int.
      const nlohmann::json& number = question.at("number");
      if (!number.is_number_integer() || number.get<long long>() < 1 ||
          number.get<long long>() > LargestTestPart * static_cast<long long>(ExerciseKinds().size())) {
        Refuse("test.answers.bad", {{"file", handed.Source}});
      }
      answered.Number = number.get<int>();
      answered.Given = question.at("given").dump();
      for (const nlohmann::json& typed : question.at("typed")) {
        answered.Typed.emplace_back(typed.at("field").get<std::string>(),
                                    typed.at("text").get<std::string>());
      }
      handed.Questions.push_back(std::move(answered));
    }
  } catch (const nlohmann::json::exception&) {
    Refuse("test.answers.bad", {{"file", handed.Source}});
  }
  return handed;
}

std::vector<HandedIn> ReadPaperAnswers(std::string_view csv, std::string source) {
  if (const std::optional<int> line = FirstLineNotUtf8(csv)) {
    Refuse("test.paper.notUtf8", {{"file", source}, {"line", std::to_string(*line)}});
  }
  const std::vector<CsvRow> rows = ReadCsv(csv);
  if (rows.empty()) return {};
  const CsvRow& header = rows.front();
  const std::optional<std::size_t> id = ColumnOf(header, {"id"});
  const std::optional<std::size_t> number = ColumnOf(header, {"number"});
  const std::optional<std::size_t> answer = ColumnOf(header, {"answer"});
  if (!id || !number || !answer) Refuse("test.paper.header", {{"file", source}});
  std::vector<HandedIn> handed;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    const std::string who = CellAt(row, id);
    const std::string place = CellAt(row, number);
    int n = 0;
    const auto [end, error] = std::from_chars(place.data(), place.data() + place.size(), n);
    if (who.empty() || place.empty() || error != std::errc() || end != place.data() + place.size() || n < 1) {
      Refuse("test.paper.row", {{"file", source}, {"line", std::to_string(row.Line)}});
    }
    auto learner = std::find_if(handed.begin(), handed.end(),
                                [&who](const HandedIn& h) { return h.Learner == who; });
    if (learner == handed.end()) {
      handed.push_back(HandedIn{{}, who, {}, source});
      learner = handed.end() - 1;
    }
    HandedIn::Question question;
    question.Number = n;
    for (std::string& box : Split(CellAt(row, answer), ';')) question.Typed.emplace_back("", box);
    learner->Questions.push_back(std::move(question));
  }
  return handed;
}

ClassMarks MarkClass(const ClassTest& test, std::span<const HandedIn> answers) {
  ClassMarks marks;
  std::map<std::string, const HandedIn*> byLearner;
  for (const HandedIn& handed : answers) {
    if (!handed.Identity.empty() && handed.Identity != test.Identity) {
      marks.Notices.push_back(Fill(TextOf("test.mark.otherTest"), {{"file", handed.Source}}));
      continue;
    }
    const bool known = std::any_of(test.Learners.begin(), test.Learners.end(),
                                   [&handed](const LearnerTest& l) { return l.Who.Id == handed.Learner; });
    if (!known) {
      marks.Notices.push_back(
          Fill(TextOf("test.mark.notOnRoster"), {{"file", handed.Source}, {"id", handed.Learner}}));
      continue;
    }
    if (byLearner.contains(handed.Learner)) {
      marks.Notices.push_back(Fill(TextOf("test.mark.twice"),
                                   {{"file", handed.Source}, {"id", handed.Learner},
                                    {"first", byLearner[handed.Learner]->Source}}));
      continue;
    }
    byLearner[handed.Learner] = &handed;
  }
  for (const LearnerTest& learner : test.Learners) {
    LearnerMarks marked;
    marked.Who = learner.Who;
    const auto found = byLearner.find(learner.Who.Id);
    const HandedIn* handed = found == byLearner.end() ? nullptr : found->second;
    marked.HandedIn = handed != nullptr;
    for (std::size_t i = 0; i < learner.Questions.size(); ++i) {
      const Exercise& exercise = learner.Questions[i];
      QuestionMark mark;
      mark.Number = static_cast<int>(i + 1);
      mark.Kind = exercise.Kind;
      const HandedIn::Question* answered = nullptr;
      if (handed != nullptr) {
        for (const HandedIn::Question& q : handed->Questions) {
          if (q.Number == mark.Number) answered = &q;
        }
      }
      if (answered != nullptr && !answered->Given.empty() &&
          nlohmann::json::parse(answered->Given) != FieldsObject(exercise.Given)) {
        // Another question than the test gives: the roster, the test or the secret is not the
        // one the test was made with.
        marks.Notices.push_back(Fill(TextOf("test.mark.otherQuestion"),
                                     {{"file", handed->Source},
                                      {"id", learner.Who.Id},
                                      {"number", std::to_string(mark.Number)}}));
        answered = nullptr;
      }
      mark.Answered = answered != nullptr;
      GivenAnswer given;
      if (answered != nullptr) {
        const std::vector<const ExerciseFieldKind*> asked = AskedFields(exercise.Answer);
        for (std::size_t f = 0; f < asked.size(); ++f) {
          std::string typed;
          for (std::size_t t = 0; t < answered->Typed.size(); ++t) {
            const auto& [name, text] = answered->Typed[t];
            if (name == asked[f]->Key || (name.empty() && t == f)) typed = text;
          }
          if (typed.find_first_not_of(" \t") == std::string::npos &&
              asked[f]->Shape != FieldShape::Positions) {
            continue;
          }
          try {
            ReadTypedField(*asked[f], typed, exercise.Given, given.Fields);
          } catch (const ExerciseAnswerError& error) {
            given.Unread.push_back({asked[f]->Key, error.what()});
          }
        }
      }
      mark.Check = CheckExercise(exercise, given);
      if (!mark.Answered) mark.Check.Why = std::string(TextOf("test.mark.unanswered"));
      if (mark.Check.Correct) ++marked.Score;
      ++marked.OutOf;
      marked.Questions.push_back(std::move(mark));
    }
    marks.Learners.push_back(std::move(marked));
  }
  return marks;
}

std::vector<KindSummary> SummaryByKind(const ClassMarks& marks) {
  std::vector<KindSummary> kinds;
  for (const ExerciseKind& kind : ExerciseKinds()) {
    KindSummary summary{kind.Key, 0, 0, {}};
    for (const LearnerMarks& learner : marks.Learners) {
      for (const QuestionMark& question : learner.Questions) {
        if (question.Kind != kind.Key) continue;
        ++summary.Asked;
        if (question.Check.Correct) ++summary.Right;
        for (const int at : question.Check.Wrong) {
          if (at < 1 || at > static_cast<int>(MaxSequenceLength)) continue;
          if (summary.WrongAt.size() < static_cast<std::size_t>(at)) summary.WrongAt.resize(static_cast<std::size_t>(at));
          ++summary.WrongAt[static_cast<std::size_t>(at - 1)];
        }
      }
    }
    if (summary.Asked > 0) kinds.push_back(std::move(summary));
  }
  return kinds;
}

std::string MarksJson(const ClassMarks& marks) {
  nlohmann::json grades = nlohmann::json::array();
  double total = 0.0;
  for (const LearnerMarks& learner : marks.Learners) {
    nlohmann::json questions = nlohmann::json::array();
    for (const QuestionMark& question : learner.Questions) {
      questions.push_back({{"number", question.Number},
                           {"kind", question.Kind},
                           {"correct", question.Check.Correct},
                           {"wrong", question.Check.Wrong},
                           {"why", question.Check.Why}});
    }
    grades.push_back({{"id", learner.Who.Id},
                      {"name", learner.Who.Name},
                      {"group", learner.Who.Group},
                      {"handedIn", learner.HandedIn},
                      {"score", learner.Score},
                      {"outOf", learner.OutOf},
                      {"questions", questions}});
    total += learner.OutOf > 0 ? static_cast<double>(learner.Score) / learner.OutOf : 0.0;
  }
  nlohmann::json byKind = nlohmann::json::object();
  for (const KindSummary& kind : SummaryByKind(marks)) {
    byKind[std::string(kind.Kind)] = {{"asked", kind.Asked}, {"right", kind.Right}};
  }
  const double mean = marks.Learners.empty() ? 0.0 : total / static_cast<double>(marks.Learners.size());
  const nlohmann::json out = {
      {"grades", grades},
      {"summary", {{"learners", marks.Learners.size()}, {"mean", mean}, {"byKind", byKind}}},
      {"notices", marks.Notices}};
  return Written(out) + "\n";
}

std::string MarksCsv(const ClassMarks& marks) {
  std::size_t most = 0;
  for (const LearnerMarks& learner : marks.Learners) most = std::max(most, learner.Questions.size());
  std::string csv = "id,name,group,score,outOf";
  for (std::size_t i = 1; i <= most; ++i) csv += ",q" + std::to_string(i);
  csv += "\n";
  for (const LearnerMarks& learner : marks.Learners) {
    csv += CsvField(learner.Who.Id) + "," + CsvField(learner.Who.Name) + "," + CsvField(learner.Who.Group) +
           "," + std::to_string(learner.Score) + "," + std::to_string(learner.OutOf);
    for (const QuestionMark& question : learner.Questions) csv += question.Check.Correct ? ",1" : ",0";
    csv += "\n";
  }
  return csv;
}

}  // namespace torival
