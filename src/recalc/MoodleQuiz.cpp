#include "MoodleQuiz.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <fmt/format.h>

#include "Catalogue.h"
#include "texts/Texts.h"

namespace torival {

namespace {

/** The rows a signal is drawn on: the code's levels where the code is known, else the levels
 *  it and its choices take, with ±1. */
std::vector<float> RowsOf(const Exercise& question, const std::vector<float>& halves) {
  if (question.Given.Code && !question.Given.Choices) {
    const std::span<const float> levels = DefinitionOf(*question.Given.Code).LevelRows;
    return {levels.begin(), levels.end()};
  }
  std::vector<float> rows = {1.0F, -1.0F};
  const auto add = [&rows](float level) {
    if (std::none_of(rows.begin(), rows.end(),
                     [level](float row) { return std::fabs(row - level) <= LevelTolerance; })) {
      rows.push_back(level);
    }
  };
  for (const float level : halves) add(level);
  for (const LineCode code : question.Given.Choices.value_or(std::vector<LineCode>{})) {
    for (const float level : DefinitionOf(code).LevelRows) add(level);
  }
  std::sort(rows.begin(), rows.end(), std::greater<>());
  return rows;
}

std::string Html(std::string_view text) {
  std::string html;
  for (const char c : text) {
    switch (c) {
      case '&':
        html += "&amp;";
        break;
      case '<':
        html += "&lt;";
        break;
      case '>':
        html += "&gt;";
        break;
      case '"':
        html += "&quot;";
        break;
      case '\n':
        html += "<br>";
        break;
      default:
        html += c;
    }
  }
  return html;
}

/** Text for an XML element: CDATA, split where the text itself would end it. */
std::string Cdata(std::string_view text) {
  std::string out = "<![CDATA[";
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text.substr(at, 3) == "]]>") {
      out += "]]]]><![CDATA[>";
      at += 2;
    } else {
      out += text[at];
    }
  }
  return out + "]]>";
}

std::string Xml(std::string_view text) {
  std::string xml;
  for (const char c : text) {
    if (c == '&') {
      xml += "&amp;";
    } else if (c == '<') {
      xml += "&lt;";
    } else if (c == '>') {
      xml += "&gt;";
    } else {
      xml += c;
    }
  }
  return xml;
}

/** A number as Moodle's numerical answer reads it: a point, the shortest that reads back. */
std::string MoodleNumber(double value) {
  return fmt::format("{}", value);
}

/** The sub-questions of one field. */
void FieldCloze(const ExerciseFieldKind& field, const ExerciseFields& key,
                std::vector<std::string>& out) {
  switch (field.Shape) {
    case FieldShape::Levels: {
      // A level per half bit, within a hundredth: ±1/3 is typed 0.33, and "+1" and "1" alike.
      for (const float level : *key.Halves) {
        out.push_back("{1:NUMERICAL:=" + MoodleNumber(std::round(level * 10000.0) / 10000.0) +
                      ":0.01}");
      }
      return;
    }
    case FieldShape::Positions: {
      // The forms a sheet takes: "3, 7", "3,7" and "3 7".
      std::string comma;
      std::string tight;
      std::string blank;
      for (const int position : *key.Positions) {
        const std::string number = std::to_string(position);
        comma += (comma.empty() ? "" : ", ") + number;
        tight += (tight.empty() ? "" : ",") + number;
        blank += (blank.empty() ? "" : " ") + number;
      }
      std::string answers = "=" + ClozeEscaped(comma);
      for (const std::string& other : {tight, blank}) {
        if (other != comma) answers += "~=" + ClozeEscaped(other);
      }
      out.push_back("{1:SHORTANSWER:" + answers + "}");
      return;
    }
    case FieldShape::Flag: {
      const std::string yes = ClozeEscaped(TextOf("exercise.yes"));
      const std::string no = ClozeEscaped(TextOf("exercise.no"));
      out.push_back(*key.Dc ? "{1:MULTICHOICE:=" + yes + "~" + no + "}"
                            : "{1:MULTICHOICE:" + yes + "~=" + no + "}");
      return;
    }
    case FieldShape::Whole:
    case FieldShape::Number:
      out.push_back("{1:NUMERICAL:=" + FieldText(field, key) + ":0}");
      return;
    default:
      out.push_back("{1:SHORTANSWER:=" + ClozeEscaped(FieldText(field, key)) + "}");
      return;
  }
}

/** The cloze question's body: the question, its signals and the answer's fields. */
std::string ClozeBody(const Exercise& exercise, const std::vector<std::string>& images) {
  const std::string& text = exercise.PaperText.empty() ? exercise.Text : exercise.PaperText;
  std::string html = "<p>" + Html(text) + "</p>";
  for (const std::string& image : images) {
    html += "<p><img src=\"@@PLUGINFILE@@/" + image + "\" alt=\"\"></p>";
  }
  for (const ExerciseFieldKind* field : AskedFields(exercise.Answer)) {
    std::vector<std::string> answers;
    FieldCloze(*field, exercise.Answer, answers);
    if (field->Shape == FieldShape::Levels) {
      // A bit to a column, its two halves side by side, under its bit or its number.
      html += "<p>" + Html(std::string(TextOf("moodle.levels"))) + "</p><table><tr>";
      const std::string bits = exercise.Given.Bits.value_or(std::string());
      for (std::size_t b = 0; b * 2 < answers.size(); ++b) {
        html += "<th>" + (b < bits.size() ? std::string(1, bits[b]) : std::to_string(b + 1)) + "</th>";
      }
      html += "</tr><tr>";
      for (std::size_t b = 0; b * 2 < answers.size(); ++b) {
        html += "<td>" + answers[b * 2] + (b * 2 + 1 < answers.size() ? " " + answers[b * 2 + 1] : "") + "</td>";
      }
      html += "</tr></table>";
      continue;
    }
    html += "<p>" + Html(BoxCaption(*field)) + " " + answers.front() + "</p>";
  }
  return html;
}

std::string Feedback(const BankQuestion& bank) {
  const Exercise& exercise = *bank.Question;
  std::string text;
  for (const std::string& line : ExerciseKeyLines(exercise.Answer)) text += line + "\n";
  const std::size_t rules = exercise.Text.find('\n');
  if (rules != std::string::npos) text += exercise.Text.substr(rules + 1);
  std::string html = "<p>" + Html(text) + "</p>";
  if (!bank.Link.empty()) {
    html += "<p><a href=\"" + Html(bank.Link) + "\">" + Html(std::string(TextOf("moodle.open"))) + "</a></p>";
  }
  return html;
}

}  // namespace

std::vector<QuestionSignal> QuestionSignals(const Exercise& question, bool key) {
  std::vector<QuestionSignal> shown;
  const ExerciseFields& given = question.Given;
  if (given.Halves) {
    shown.push_back({*given.Halves, RowsOf(question, *given.Halves),
                     given.Bits.value_or(std::string()), given.Halves->size() / 2});
  }
  if (question.Answer.Halves) {
    const std::vector<float>& answer = *question.Answer.Halves;
    shown.push_back({key ? answer : std::vector<float>{}, RowsOf(question, answer),
                     given.Bits.value_or(std::string()), answer.size() / 2});
  }
  return shown;
}

std::string CategoryPart(std::string_view name) {
  std::string part;
  for (const char c : name) part += c == '/' ? std::string("//") : std::string(1, c);
  return part;
}

std::string ClozeEscaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '}' || c == '#' || c == '~' || c == '/' || c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::vector<std::string> ClozeAnswers(const Exercise& exercise) {
  std::vector<std::string> answers;
  for (const ExerciseFieldKind* field : AskedFields(exercise.Answer)) {
    FieldCloze(*field, exercise.Answer, answers);
  }
  return answers;
}

std::vector<BankQuestion> SheetBank(std::span<const Exercise> exercises, std::string_view page) {
  std::vector<BankQuestion> bank;
  for (const Exercise& exercise : exercises) {
    const std::string kind(ExerciseKindName(exercise.Kind));
    BankQuestion question;
    question.Category = std::string(TextOf("app.short")) + "/" + CategoryPart(kind);
    question.Name = Fill(TextOf("exercise.sheet.variant"),
                         {{"seed", std::to_string(exercise.Seed)}, {"kind", kind}});
    question.IdNumber = "torival-" + std::string(exercise.Kind) + "-" + std::to_string(exercise.Seed);
    question.Question = &exercise;
    if (!page.empty()) {
      question.Link = std::string(page.substr(0, page.find('#'))) + "#exercise=" +
                      std::string(exercise.Kind) + "&variant=" + std::to_string(exercise.Seed) +
                      "&lang=" + std::string(LanguageCode(CurrentLanguage()));
    }
    bank.push_back(std::move(question));
  }
  return bank;
}

std::vector<BankQuestion> TestBank(const ClassTest& test) {
  std::vector<BankQuestion> bank;
  const std::string category = std::string(TextOf("app.short")) + "/" +
                               CategoryPart(Fill(TextOf("test.sheet.identity"), {{"identity", test.Identity}}));
  for (const LearnerTest& learner : test.Learners) {
    for (std::size_t i = 0; i < learner.Questions.size(); ++i) {
      BankQuestion question;
      question.Category = category + "/" + CategoryPart(LearnerLine(learner.Who));
      question.Name = std::to_string(i + 1) + ". " + std::string(ExerciseKindName(learner.Questions[i].Kind));
      question.IdNumber = "torival-" + test.Identity + "-" + learner.Who.Id + "-" + std::to_string(i + 1);
      question.Question = &learner.Questions[i];
      bank.push_back(std::move(question));
    }
  }
  return bank;
}

std::string MoodleXml(std::span<const BankQuestion> questions, const SignalPainter& painter) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
  std::string category;
  for (const BankQuestion& bank : questions) {
    if (bank.Category != category) {
      category = bank.Category;
      xml += "  <question type=\"category\">\n    <category><text>$course$/" + Xml(category) +
             "</text></category>\n  </question>\n";
    }
    const Exercise& exercise = *bank.Question;
    // The signals it gives, drawn as on the sheets; an encode answer's grid is the table.
    std::vector<std::string> images;
    std::string files;
    if (painter) {
      std::size_t n = 0;
      for (const QuestionSignal& signal : QuestionSignals(exercise, false)) {
        if (signal.Halves.empty()) continue;
        const std::string png = painter(signal);
        if (png.empty()) continue;
        const std::string name = bank.IdNumber + "-" + std::to_string(++n) + ".png";
        images.push_back(name);
        files += "      <file name=\"" + Xml(name) + "\" path=\"/\" encoding=\"base64\">" + Base64Of(png, false) + "</file>\n";
      }
    }
    const bool choice = exercise.Answer.Code.has_value();
    xml += std::string("  <question type=\"") + (choice ? "multichoice" : "cloze") + "\">\n";
    xml += "    <name><text>" + Xml(bank.Name) + "</text></name>\n";
    std::string body;
    if (choice) {
      const std::string& text = exercise.PaperText.empty() ? exercise.Text : exercise.PaperText;
      body = "<p>" + Html(text) + "</p>";
      for (const std::string& image : images) body += "<p><img src=\"@@PLUGINFILE@@/" + image + "\" alt=\"\"></p>";
    } else {
      body = ClozeBody(exercise, images);
    }
    xml += "    <questiontext format=\"html\">\n      <text>" + Cdata(body) + "</text>\n" + files + "    </questiontext>\n";
    xml += "    <generalfeedback format=\"html\">\n      <text>" + Cdata(Feedback(bank)) + "</text>\n    </generalfeedback>\n";
    xml += "    <defaultgrade>1</defaultgrade>\n    <penalty>0.3333333</penalty>\n    <hidden>0</hidden>\n";
    xml += "    <idnumber>" + Xml(bank.IdNumber) + "</idnumber>\n";
    if (choice) {
      xml += "    <single>true</single>\n    <shuffleanswers>true</shuffleanswers>\n"
             "    <answernumbering>abc</answernumbering>\n";
      for (const LineCode code : *exercise.Given.Choices) {
        const bool right = code == *exercise.Answer.Code;
        ExerciseFields chosen;
        chosen.Code = code;
        const std::string why = right ? std::string(TextOf("exercise.right")) : CheckExercise(exercise, chosen).Why;
        xml += std::string("    <answer fraction=\"") + (right ? "100" : "0") + "\" format=\"html\">\n      <text>" +
               Cdata(Html(LineCodeText(code))) + "</text>\n      <feedback format=\"html\"><text>" +
               Cdata(Html(why)) + "</text></feedback>\n    </answer>\n";
      }
    }
    xml += "  </question>\n";
  }
  return xml + "</quiz>\n";
}

}  // namespace torival
