// The page's entries as JavaScript sees them, each bound through the one guard: in its workers
// the calculator, on its own thread the charts, the receiving strip, sessions and the controls'
// texts, and in both the catalogue.

#include <emscripten/bind.h>

#include "CatalogueExport.h"
#include "EntryGuard.h"
#include "PageExercises.h"
#include "PageSteps.h"
#include "PageSessions.h"
#include "PageViews.h"
#include "WorkerCalculator.h"

using namespace torival::web;

EMSCRIPTEN_BINDINGS(torival) {
  using emscripten::allow_raw_pointers;
  using emscripten::function;
  function("catalogue", &Guarded<&Catalogue>::Call);
  function("setLanguage", &Guarded<&SetLanguageOf>::Call);
  function("sessionText", &Guarded<&SessionText>::Call);
  function("readSession", &Guarded<&ReadPageSession>::Call);
  function("reportPdf", &Guarded<&ReportPdfOfSession>::Call);
  function("compareCodes", &Guarded<&CompareCodesOfSession>::Call);
  function("randomBits", &Guarded<&RandomBitsFrom>::Call);
  function("bitsFileText", &Guarded<&BitsFileText>::Call);
  function("textOfFile", &Guarded<&TextOfFile>::Call);
  function("counterText", &Guarded<&CounterOf>::Call);
  function("ruleOf", &Guarded<&RuleOfCoding>::Call);
  function("tooLongForField", &Guarded<&TooLongForField>::Call);
  function("propertyExplanations", &Guarded<&PropertyExplanations>::Call);
  function("propertiesTsv", &Guarded<&PropertiesTsvOf>::Call);
  function("fileNotice", &Guarded<&FileNoticeOf>::Call);
  function("brokenLinkNotice", &Guarded<&BrokenLinkNoticeOf>::Call);
  function("unkeptSequencesNotice", &Guarded<&UnkeptSequencesNoticeOf>::Call);
  function("clampedPenWidth", &Guarded<&ClampedPenWidthOf>::Call);
  function("penWidthOf", &Guarded<&PenWidthOfTyped>::Call);
  function("hoverText", &Guarded<&HoverTextOf>::Call);
  function("ebn0SliderValue", &Guarded<&EbN0SliderValueOf>::Call);
  function("stripCursorAfterKey", &Guarded<&StripCursorAfterKey>::Call);
  function("stripFirstColumn", &Guarded<&StripFirstColumnOf>::Call);
  function("errorRateOfPercent", &Guarded<&ErrorRateOfPercentText>::Call);
  emscripten::class_<PageCurves>("PageCurves")
      .constructor<>()
      .function("show", &Guarded<&PageCurves::Show>::Call)
      .function("setTheoryShown", &Guarded<&PageCurves::SetTheoryShown>::Call)
      .function("readout", &Guarded<&PageCurves::Readout>::Call)
      .function("keyboardKey", &Guarded<&PageCurves::KeyboardKey>::Call)
      .function("fittedRange", &Guarded<&PageCurves::FittedRange>::Call)
      .function("csv", &Guarded<&PageCurves::Csv>::Call)
      .function("figure", &Guarded<&PageCurves::Figure>::Call)
      .function("marksInView", &Guarded<&PageCurves::MarksInView>::Call)
      .function("properties", &Guarded<&PageCurves::Properties>::Call);
  emscripten::class_<PageSteps>("Steps")
      .constructor<>()
      .function("take", &Guarded<&PageSteps::Take>::Call)
      .function("start", &Guarded<&PageSteps::Start>::Call)
      .function("move", &Guarded<&PageSteps::Move>::Call)
      .function("view", &Guarded<&PageSteps::View>::Call)
      .function("litInShown", &Guarded<&PageSteps::LitInShown>::Call);
  emscripten::class_<PageReplacements>("Replacements")
      .constructor<>()
      .function("add", &Guarded<&PageReplacements::Add>::Call)
      .function("forget", &Guarded<&PageReplacements::Forget>::Call)
      .function("clear", &Guarded<&PageReplacements::Clear>::Call)
      .function("notice", &Guarded<&PageReplacements::Notice>::Call)
      .function("kept", &Guarded<&PageReplacements::Kept>::Call);
  emscripten::class_<PageReception>("Reception")
      .constructor(&Guarded<&MakeReception>::Call, allow_raw_pointers())
      .function("show", &Guarded<&PageReception::Show>::Call)
      .function("toggle", &Guarded<&PageReception::Toggle>::Call)
      .function("drawAtRandom", &Guarded<&PageReception::DrawAtRandom>::Call)
      .function("clear", &Guarded<&PageReception::Clear>::Call)
      .function("columns", &Guarded<&PageReception::Columns>::Call)
      .function("received", &Guarded<&PageReception::Received>::Call)
      .function("counts", &Guarded<&PageReception::Counts>::Call)
      .function("countsTsv", &Guarded<&PageReception::CountsTsv>::Call)
      .function("inView", &Guarded<&PageReception::InView>::Call);
  function("exerciseKinds", &Guarded<&ExerciseKindList>::Call);
  function("exerciseSheet", &Guarded<&ExerciseSheetParts>::Call);
  emscripten::class_<PageExercises>("Exercises")
      .constructor<>()
      .function("start", &Guarded<&PageExercises::Start>::Call)
      .function("check", &Guarded<&PageExercises::Check>::Call)
      .function("grid", &Guarded<&PageExercises::Grid>::Call)
      .function("chooseOnGrid", &Guarded<&PageExercises::ChooseOnGrid>::Call)
      .function("keyOnGrid", &Guarded<&PageExercises::KeyOnGrid>::Call)
      .function("readIntoGrid", &Guarded<&PageExercises::ReadIntoGrid>::Call)
      .function("solution", &Guarded<&PageExercises::Solution>::Call)
      .function("count", &Guarded<&PageExercises::Count>::Call);
  emscripten::class_<PageLms>("Lms")
      .constructor<const std::string&>()
      .function("next", &Guarded<&PageLms::Next>::Call)
      .function("checked", &Guarded<&PageLms::Checked>::Call)
      .function("score", &Guarded<&PageLms::Score>::Call)
      .function("most", &Guarded<&PageLms::Most>::Call)
      .function("status", &Guarded<&PageLms::Status>::Call)
      .function("kept", &Guarded<&PageLms::Kept>::Call)
      .function("restore", &Guarded<&PageLms::Restore>::Call);
  emscripten::class_<PageTest>("Test")
      .constructor<>()
      .function("open", &Guarded<&PageTest::Open>::Call)
      .function("restore", &Guarded<&PageTest::Restore>::Call)
      .function("state", &Guarded<&PageTest::State>::Call)
      .function("isOpen", &Guarded<&PageTest::IsOpen>::Call)
      .function("close", &Guarded<&PageTest::Close>::Call)
      .function("learners", &Guarded<&PageTest::Learners>::Call)
      .function("choose", &Guarded<&PageTest::Choose>::Call)
      .function("shown", &Guarded<&PageTest::Shown>::Call)
      .function("go", &Guarded<&PageTest::Go>::Call)
      .function("keep", &Guarded<&PageTest::Keep>::Call)
      .function("answerFile", &Guarded<&PageTest::AnswerFile>::Call)
      .function("answerFileName", &Guarded<&PageTest::AnswerFileName>::Call)
      .function("grid", &Guarded<&PageTest::Grid>::Call)
      .function("chooseOnGrid", &Guarded<&PageTest::ChooseOnGrid>::Call)
      .function("keyOnGrid", &Guarded<&PageTest::KeyOnGrid>::Call)
      .function("readIntoGrid", &Guarded<&PageTest::ReadIntoGrid>::Call);
  emscripten::class_<Calculator>("Calculator")
      .constructor<>()
      .function("recalculate", &Guarded<&Calculator::Recalculate>::Call)
      .class_function("spectra", &Guarded<&Calculator::Spectra>::Call)
      .class_function("form", &Guarded<&Calculator::Form>::Call)
      .function("signalColumns", &Guarded<&Calculator::SignalColumns>::Call)
      .function("passChannel", &Guarded<&Calculator::PassChannel>::Call)
      .function("eyes", &Guarded<&Calculator::Eyes>::Call)
      .function("closeChannel", &Guarded<&Calculator::CloseChannel>::Call)
      .function("receivedColumns", &Guarded<&Calculator::ReceivedColumns>::Call)
      .function("table", &Guarded<&Calculator::Table>::Call)
      .function("tables", &Guarded<&Calculator::Tables>::Call);
}
