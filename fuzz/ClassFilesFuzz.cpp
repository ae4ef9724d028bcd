// What a class hands a teacher, and what a learner opens, on arbitrary bytes: a roster, a test
// plan, a test file, an answer file, a table typed from paper and a kept sitting are each read
// or refused with a message, never anything else; what reads is marked, and a sitting it opens
// keeps and takes back its state.

#include <string_view>

#include "FuzzFields.h"
#include "recalc/ClassTests.h"
#include "tool/TestSitting.h"

using torival::fuzz::Finding;

namespace {

template <typename Read>
void ReadOrRefuse(Read read) {
  try {
    read();
  } catch (const torival::TestError& error) {
    if (std::string_view(error.what()).empty()) Finding();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // A small class whose test every answer is marked against.
  static const torival::ClassTest test = torival::MakeClassTest(
      torival::ReadTestPlan("all"), std::vector<torival::Learner>{{"s1", "А", "1"}, {"s2", "Б", "1"}}, "k");
  ReadOrRefuse([&] { torival::ReadRoster(text); });
  ReadOrRefuse([&] { torival::ReadTestPlan(text); });
  ReadOrRefuse([&] { torival::ReadCodeList(text); });
  ReadOrRefuse([&] {
    const torival::HandedIn handed = torival::ReadAnswerFile(text, "f");
    torival::MarkClass(test, std::vector<torival::HandedIn>{handed});
  });
  ReadOrRefuse([&] { torival::MarkClass(test, torival::ReadPaperAnswers(text, "p")); });
  ReadOrRefuse([&] {
    torival::TestSitting sitting;
    sitting.Open(text);
    if (sitting.LearnerChoices().empty()) Finding();
    sitting.ChooseLearner(0);
    for (std::size_t q = 0; q < sitting.Count(); ++q) {
      sitting.Go(q);
      sitting.Keep({std::string(text.substr(0, 16)), "0"});
    }
    const std::string state = sitting.StateText();
    torival::TestSitting again;
    if (!again.RestoreState(state) || again.StateText() != state) Finding();
    torival::ReadAnswerFile(sitting.AnswerFile(), "a");
  });
  torival::TestSitting kept;
  kept.RestoreState(text);
  return 0;
}
