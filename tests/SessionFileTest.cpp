// Session files: every field through a write and a read, the design's defaults for what a file
// leaves out, and a refusal with its reason for anything that is not a session.

#include "recalc/Pens.h"
#include "recalc/SessionFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "recalc/Catalogue.h"
#include "signal/BitInput.h"

namespace torival {
namespace {

void ExpectSame(const SessionState& a, const SessionState& b) {
  EXPECT_EQ(a.Commas, b.Commas);
  EXPECT_EQ(a.Grid, b.Grid);
  EXPECT_EQ(a.Theory, b.Theory);
  EXPECT_EQ(a.Tab, b.Tab);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(a.Sequences[i].Text, b.Sequences[i].Text) << i;
    EXPECT_EQ(a.Sequences[i].Code, b.Sequences[i].Code) << i;
    EXPECT_EQ(a.Sequences[i].Rules, b.Sequences[i].Rules) << i;
    EXPECT_EQ(a.Sequences[i].Pen.Colour, b.Sequences[i].Pen.Colour) << i;
    EXPECT_EQ(a.Sequences[i].Pen.Style, b.Sequences[i].Pen.Style) << i;
    EXPECT_EQ(a.Sequences[i].Pen.Width, b.Sequences[i].Pen.Width) << i;
  }
  EXPECT_EQ(a.ChannelShown, b.ChannelShown);
  EXPECT_EQ(a.Channel, b.Channel);
  EXPECT_EQ(a.Report.Name, b.Report.Name);
  EXPECT_EQ(a.Report.Group, b.Report.Group);
  EXPECT_EQ(a.Report.Task, b.Report.Task);
  EXPECT_EQ(a.Scale, b.Scale);
  EXPECT_EQ(a.Window.has_value(), b.Window.has_value());
  if (a.Window && b.Window) {
    EXPECT_EQ(a.Window->X, b.Window->X);
    EXPECT_EQ(a.Window->Y, b.Window->Y);
  }
}

TEST(SessionFile, EveryFieldSurvivesAWriteAndARead) {
  struct Case {
    const char* Name;
    SessionState State;
  };
  SessionState changed;
  changed.Sequences[0].Text = "100111010001";
  changed.Sequences[1].Text = "01x0";  // kept as typed: the recalculation reports the letter
  changed.Sequences[0].Code = LineCode::Manchester;
  changed.Sequences[1].Code = LineCode::BipolarPulse;
  changed.Sequences[0].Rules.ManchesterZeroUp = true;
  changed.Sequences[1].Rules.FirstMark = -1.0F;
  changed.Sequences[1].Rules.Hdb3OddParity = true;
  changed.Commas = false;
  changed.Grid = false;
  changed.Theory = true;
  changed.Tab = "coded4b5b";
  changed.Scale = 1.75;
  changed.Sequences[0].Pen = SessionPen{0x123456, "dashdot", 5};
  changed.Sequences[1].Pen = SessionPen{0xFEDCBA, "dot", 1};
  changed.Window = WindowPlace{-20, 300};
  // The channel's fields as typed, one that does not read among them: a run says so.
  changed.ChannelShown = true;
  changed.Channel = {true, "0,75", false, "six", "42"};
  changed.Report = {"Петрова, Анна \"Аня\"", "ИКТ-21", "Вариант 7: сравнить NRZ и HDB3"};
  SessionState longest;
  longest.Sequences[0].Text = std::string(MaxSequenceLength, '1');
  longest.Sequences[0].Code = LineCode::Ami;
  longest.Sequences[1].Code = LineCode::Ami;
  SessionState substituting = changed;
  substituting.Sequences[0].Code = LineCode::Hdb3;
  substituting.Sequences[1].Code = LineCode::TwoB1Q;
  substituting.Tab = PropertiesTabKey;
  const Case cases[] = {{"the design's start-up", SessionState{}},
                        {"every field changed", changed},
                        {"a sequence as long as a field holds", longest},
                        {"the codes after Miller", substituting}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SessionState read = ReadSession(WriteSession(c.State));
    SessionState expected = c.State;
    if (expected.Tab.empty()) expected.Tab = read.Tab;  // written as the first tab's key
    ExpectSame(read, expected);
  }
  // The example of the format's description reads as written.
  const SessionState example = ReadSession(R"({"format": "torival-session", "version": 1,
      "seq1": "100111010001", "code1": "miller", "seq2": "0110", "code2": "nrz",
      "commas": true, "grid": true, "theory": false, "tab": "scramble135",
      "colour1": "#ff0000", "colour2": "#0000a0", "style1": "solid", "style2": "solid",
      "width1": 4, "width2": 2})");
  EXPECT_EQ(example.Sequences[0].Code, LineCode::Miller);
  EXPECT_EQ(example.Sequences[1].Pen.Colour, 0x0000A0U);
  EXPECT_FALSE(example.Window.has_value());
}

// Version 2 keeps a record per sequence, and is what every edition writes; version 1's numbered
// fields are read from a file of version 1 alone.
TEST(SessionFile, VersionTwoKeepsARecordPerSequenceAndVersionOneStillReads) {
  SessionState state;
  state.Sequences[0].Text = "100111010001";
  state.Sequences[1].Code = LineCode::Ami;
  state.Sequences[1].Pen.Width = 5;
  const nlohmann::json written = nlohmann::json::parse(WriteSession(state));
  EXPECT_EQ(written["version"], 2);
  ASSERT_EQ(written["sequences"].size(), 2U);
  EXPECT_EQ(written["sequences"][0]["bits"], "100111010001");
  EXPECT_EQ(written["sequences"][1]["code"], "ami");
  EXPECT_EQ(written["sequences"][1]["width"], 5);
  EXPECT_FALSE(written.contains("seq1") || written.contains("code2") || written.contains("width2"));
  const SessionState ignored = ReadSession(
      R"({"format":"torival-session","version":2,"sequences":[{"bits":"0110"},{}],"seq1":"1111","code2":"ami"})");
  EXPECT_EQ(ignored.Sequences[0].Text, "0110");
  EXPECT_EQ(ignored.Sequences[1].Code, SessionState().Sequences[1].Code);
  const SessionState first = ReadSession(R"({"format":"torival-session","version":1,"seq2":"0110","code2":"ami","width2":5})");
  EXPECT_EQ(first.Sequences[1].Text, "0110");
  EXPECT_EQ(first.Sequences[1].Code, LineCode::Ami);
  EXPECT_EQ(first.Sequences[1].Pen.Width, 5);
}

// A file that leaves fields out gets the design's start-up for them; fields this version does
// not know are passed over.
TEST(SessionFile, MissingFieldsTakeTheDesignsDefaultsAndUnknownOnesAreIgnored) {
  const SessionState read = ReadSession(
      R"({"format":"torival-session","version":1,"seq2":"0110","future":{"x":[1,2]},"note":"hi"})");
  SessionState expected;
  expected.Sequences[1].Text = "0110";
  expected.Tab = read.Tab;
  ExpectSame(read, expected);
  EXPECT_EQ(read.Sequences[0].Pen.Colour, DesignSequences[0].Colour);
  EXPECT_EQ(read.Sequences[1].Pen.Width, DesignSequences[1].Width);
  EXPECT_EQ(read.Sequences[0].Code, LineCode::Miller);
  EXPECT_TRUE(read.Commas);
}

// Brackets inside a text are no nesting: a sequence pasted with them still reads, and is refused
// where its letters are read, at a run.
TEST(SessionFile, BracketsInsideTextsAreNoNesting) {
  const std::string brackets(100, '[');
  const SessionState read = ReadSession(R"({"format":"torival-session","version":1,"seq2":"[\"[)" +
                                        brackets + R"(","note":{"a":[[1]]}})");
  EXPECT_EQ(read.Sequences[1].Text, "[\"[" + brackets);
}

TEST(SessionFile, WhatIsNoSessionIsRefusedWithItsReason) {
  struct Case {
    const char* Name;
    std::string Text;
    const char* Says;
  };
  const std::string start = R"({"format":"torival-session","version":1,)";
  const std::string v2 = R"({"format":"torival-session","version":2,)";
  const Case cases[] = {
      {"truncated", start + R"("seq1":"1001)", "не текст JSON"},
      {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0\xff\xfe", 12), "не текст JSON"},
      {"empty", "", "не текст JSON"},
      {"another JSON", R"({"seq1":"1001"})", "не файл сеанса"},
      {"a list", R"([1,2,3])", "не файл сеанса"},
      {"a newer version", R"({"format":"torival-session","version":99})", "версия формата 99"},
      {"no version", R"({"format":"torival-session"})", "\"version\""},
      {"a sequence of the wrong type", start + R"("seq1":1001})", "\"seq1\""},
      {"a flag of the wrong type", start + R"("grid":"yes"})", "\"grid\""},
      {"an unknown code", start + R"("code1":"hdb2"})", "\"code1\""},
      {"Miller for sequence 2", start + R"("code2":"miller"})", "\"code2\""},
      {"an unknown tab", start + R"("tab":"scramble9"})", "\"tab\""},
      {"conventions that are no object", start + R"("conventions1":"start=-1"})",
       "\"conventions1\""},
      {"an unknown convention", start + R"("conventions2":{"polarity":"+1"}})",
       "\"conventions2\": ожидается объект соглашений manchester: \"down\" | \"up\""},
      {"a convention's value unknown", start + R"("conventions1":{"start":"1"}})",
       "\"conventions1\""},
      {"a convention's value of the wrong type", start + R"("conventions1":{"start":-1}})",
       "\"conventions1\""},
      {"a colour without #", start + R"("colour1":"ff0000"})", "\"colour1\""},
      {"a report that is no object", start + R"("report":"Анна"})", "\"report\""},
      {"version 2's sequences that are no list", v2 + R"("sequences":{"bits":"1"}})", "\"sequences\": ожидается список из двух записей"},
      {"version 2 with one sequence", v2 + R"("sequences":[{"bits":"1"}]})", "\"sequences\""},
      {"version 2's record that is no object", v2 + R"("sequences":["1001",{}]})", "\"sequences\""},
      {"version 2's bits of the wrong type", v2 + R"("sequences":[{"bits":1001},{}]})", "\"sequences[0].bits\""},
      {"version 2's Miller for sequence 2", v2 + R"("sequences":[{},{"code":"miller"}]})", "\"sequences[1].code\""},
      {"version 2's width out of range", v2 + R"("sequences":[{},{"width":9}]})", "\"sequences[1].width\""},
      {"a presentation size below the design's", start + R"("scale":0.5})", "\"scale\": ожидается число от 1 до 2.5"},
      {"a presentation size too large", start + R"("scale":10})", "\"scale\""},
      {"a presentation size of the wrong type", start + R"("scale":"2"})", "\"scale\""},
      {"a report's name of the wrong type", start + R"("report":{"name":7}})", "\"report\""},
      {"a report's task too long", start + R"("report":{"task":")" + std::string(501, 'x') + R"("}})",
       "\"report\""},
      {"a colour too long", start + R"("colour2":"#ff00001"})", "\"colour2\""},
      {"a colour with a sign", start + R"("colour1":"#-12345"})", "\"colour1\""},
      {"a colour with a plus", start + R"("colour1":"#+12345"})", "\"colour1\""},
      {"a colour with a blank", start + R"("colour2":"# 12345"})", "\"colour2\""},
      {"a convention's name that holds a list",
       start + R"("conventions1":{"manchester=up,start":"+1"}})", "\"conventions1\""},
      {"a convention's value that holds a list",
       start + R"("conventions1":{"manchester":"up,start=-1"}})", "\"conventions1\""},
      {"brackets nested past any session's",
       start + "\"x\":" + std::string(MaxSessionNesting, '['), "вложены глубже 32"},
      {"millions of brackets", start + "\"x\":" + std::string(std::size_t{16} << 20, '['),
       "вложены глубже"},
      {"an unknown style", start + R"("style1":"wavy"})", "\"style1\""},
      {"a width too large", start + R"("width2":6})", "\"width2\""},
      {"a width that is no integer", start + R"("width1":2.5})", "\"width1\""},
      {"a window that is no place", start + R"("window":[1,2]})", "\"window\""},
      {"a channel that is no object", start + R"("channel":true})", "\"channel\""},
      {"a channel's flag of the wrong type", start + R"("channel":{"noisy":1}})",
       "\"channel.noisy\""},
      {"a channel's field that is no text", start + R"("channel":{"ebn0":6}})", "\"channel.ebn0\""},
      {"a channel's field longer than typed",
       start + R"("channel":{"seed":")" + std::string(65, '1') + R"("}})", "\"channel.seed\""},
      {"a sequence over the limit",
       start + "\"seq2\":\"" + std::string(MaxSequenceLength + 1, '0') + "\"}",
       "не более 1048576 символов"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      ReadSession(c.Text);
      ADD_FAILURE() << "read";
    } catch (const SessionError& error) {
      EXPECT_NE(std::string(error.what()).find(c.Says), std::string::npos) << error.what();
    }
  }
}

// Files: one larger than any session is refused before it is read; a path that cannot be read
// and a file of garbage are refused; each message names the file.
TEST(SessionFile, FilesThatAreNoSessionAreRefusedByName) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "torival-session-files";
  std::filesystem::create_directories(folder);
  const std::filesystem::path huge = folder / "huge.torival";
  std::ofstream(huge).close();
  std::filesystem::resize_file(huge, std::uintmax_t{20} << 20);
  const std::filesystem::path garbage = folder / "garbage.torival";
  std::ofstream(garbage, std::ios::binary) << std::string("\0\x01\xff{\"format\"", 12);
  const std::filesystem::path good = folder / "good.torival";
  std::ofstream(good) << WriteSession(SessionState{});
  struct Case {
    std::filesystem::path Path;
    const char* Says;
  };
  const Case cases[] = {{huge, "больше 16 МиБ"},
                        {folder / "missing.torival", "не открывается"},
                        {folder, "не"},
                        {garbage, "не текст JSON"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path.string());
    try {
      ReadSessionFile(c.Path);
      ADD_FAILURE() << "read";
    } catch (const SessionError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("«" + c.Path.filename().string() + "»"), std::string::npos) << message;
      EXPECT_NE(message.find(c.Says), std::string::npos) << message;
    }
  }
  EXPECT_EQ(ReadSessionFile(good).Sequences[0].Code, LineCode::Miller);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace torival
