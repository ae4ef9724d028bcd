// The calculation core on long sequences: one recalculation's work for one sequence; the
// spectrum sweep alone, exact on every path this processor has, straightforward, and inexact as a
// yardstick of speed, on random and on periodic bits; and torival-cli's whole run with its
// output.

#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/resource.h>

#include <ostream>
#include <random>
#include <streambuf>
#include <string>
#include <vector>

#include "Cli.h"
#include "InexactSweep.h"
#include "ReferenceSweep.h"
#include "recalc/Catalogue.h"
#include "recalc/ClassTests.h"
#include "signal/AmplitudeSweep.h"
#include "signal/BitInput.h"
#include "signal/Channel.h"
#include "signal/LineCode.h"
#include "signal/SignalProperties.h"
#include "signal/Waveform.h"
#include "tool/PaperSheets.h"
#include "tool/ReceptionView.h"
#include "tool/ReportPaper.h"
#include "tool/StepView.h"

namespace {

std::string RandomBitString(std::size_t n) {
  std::mt19937 random(42);
  std::string bits(n, '0');
  for (char& c : bits) c = static_cast<char>('0' + random() % 2);
  return bits;
}

void ReportPeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

/** Loading, mapping, waveform and spectrum of one sequence under a code. */
void Recalculation(benchmark::State& state, torival::LineCode code) {
  const std::string bits = RandomBitString(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::vector<float> levels = torival::LoadBits(bits);
    int carried = 0;
    torival::MapLevels(levels, code, carried);
    benchmark::DoNotOptimize(torival::PlotWaveform(levels, code));
    benchmark::DoNotOptimize(torival::PlotSpectrum(levels, code));
  }
  ReportPeakMemory(state);
}

/** Bits the sweep meets: random ones, and periodic ones, whose sums hover near zero at most
 *  frequencies, where the exact sweep most often has to check again. */
enum class Input { Random, Period2, Period4 };

std::string InputBits(Input input, std::size_t n) {
  if (input == Input::Random) return RandomBitString(n);
  const std::string period = input == Input::Period2 ? "01" : "0011";
  std::string bits;
  bits.reserve(n);
  while (bits.size() < n) bits += period;
  bits.resize(n);
  return bits;
}

std::vector<float> MappedInput(Input input, std::size_t n, torival::LineCode code) {
  std::vector<float> levels = torival::LoadBits(InputBits(input, n));
  int carried = 0;
  torival::MapLevels(levels, code, carried);
  return levels;
}

/** Items are bit-frequency pairs; with process CPU time, items per second are pairs per
 *  CPU-second whatever the number of threads. */
void ExactSweep(benchmark::State& state, torival::SweepPath path, torival::LineCode code,
                Input input) {
  const std::vector<float> levels =
      MappedInput(input, static_cast<std::size_t>(state.range(0)), code);
  for (auto _ : state) benchmark::DoNotOptimize(torival::PlotSpectrumWith(path, levels, code));
  state.SetItemsProcessed(state.iterations() * state.range(0) * torival::SweepPointCount);
}

/** The same structure without rounding each update: what the exact sweep is measured against. */
void Yardstick(benchmark::State& state, torival::LineCode code, Input input) {
  const std::vector<float> levels =
      MappedInput(input, static_cast<std::size_t>(state.range(0)), code);
  for (auto _ : state) benchmark::DoNotOptimize(InexactSweep(levels, code));
  state.SetItemsProcessed(state.iterations() * state.range(0) * torival::SweepPointCount);
}

void Reference(benchmark::State& state, torival::LineCode code) {
  const std::vector<float> levels =
      MappedInput(Input::Random, static_cast<std::size_t>(state.range(0)), code);
  for (auto _ : state) benchmark::DoNotOptimize(torival::ReferenceSweep(levels, code));
  state.SetItemsProcessed(state.iterations() * state.range(0) * torival::SweepPointCount);
}

/** Discards what is written, as a redirection to /dev/null does, but counts it. */
class NullBuffer : public std::streambuf {
 public:
  std::size_t Bytes = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override {
    Bytes += static_cast<std::size_t>(count);
    return count;
  }
  int overflow(int c) override {
    ++Bytes;
    return c;
  }
};

/** torival-cli with two random sequences of the given length, Manchester and NRZ. */
void CliRun(benchmark::State& state, std::vector<std::string> format) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<std::string> args = {"--seq1",     RandomBitString(n), "--code1",
                                   "manchester", "--seq2",           RandomBitString(n)};
  args.insert(args.end(), format.begin(), format.end());
  NullBuffer sink;
  std::ostream out(&sink);
  std::ostream err(&sink);
  for (auto _ : state) {
    if (torival::RunCli(args, out, err) != 0) state.SkipWithError("torival-cli failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(sink.Bytes));
}

void BM_Recalculation_Nrz(benchmark::State& state) {
  Recalculation(state, torival::LineCode::Nrz);
}
void BM_Recalculation_Miller(benchmark::State& state) {
  Recalculation(state, torival::LineCode::Miller);
}
void BM_ReferenceSweep_Nrz(benchmark::State& state) {
  Reference(state, torival::LineCode::Nrz);
}
void BM_ReferenceSweep_Manchester(benchmark::State& state) {
  Reference(state, torival::LineCode::Manchester);
}
/** The properties of one sequence, its spectrum already swept: what each run adds for them. */
void BM_Properties_Hdb3(benchmark::State& state) {
  const auto code = torival::LineCode::Hdb3;
  const std::vector<float> levels =
      MappedInput(Input::Random, static_cast<std::size_t>(state.range(0)), code);
  const torival::Spectrum spectrum = torival::PlotSpectrum(levels, code);
  const torival::SignalTrace signal(levels, code);
  for (auto _ : state) {
    benchmark::DoNotOptimize(torival::PropertiesOf(signal, levels.size() - 1, spectrum.Points));
  }
}
/** A click on a form of sequence 1: the form received with one error more, decoded and
 *  compared, and its strip's marks and counts; what the window and the page redo per click. */
void Reception(benchmark::State& state, std::string_view key) {
  const std::string sent = InputBits(Input::Random, static_cast<std::size_t>(state.range(0)));
  const torival::CodedFormKind& kind =
      torival::CodedFormKinds().at(torival::CodedFormIndex(key).value());
  torival::FormReception reception(kind);
  reception.Show(kind.Encode(sent, false).Plain, sent);
  int position = 1;
  for (auto _ : state) {
    reception.Toggle(position);
    benchmark::DoNotOptimize(reception.Strip());
    position = position % 1000 + 1;
  }
}
void BM_Reception_Scramble2468(benchmark::State& state) {
  Reception(state, "scramble2468");
}
void BM_Reception_Hamming(benchmark::State& state) {
  Reception(state, "codedHamming");
}
/** One sequence through the channel at 6 dB, with a low-pass at the bit rate: the noise, the
 *  receiver, the theory and the eye, as the window computes them when a setting changes; and the
 *  error-rate curve beside them. Real time: the eye is drawn on every thread. */
void ChannelPass(benchmark::State& state, torival::LineCode code, bool curve) {
  const std::vector<float> levels =
      MappedInput(Input::Random, static_cast<std::size_t>(state.range(0)), code);
  const torival::ChannelSettings settings{.Cutoff = 1.0, .EbN0Db = 6.0, .Seed = 1};
  for (auto _ : state) {
    const torival::Channel channel(levels, code, static_cast<std::size_t>(state.range(0)),
                                   settings);
    if (curve) benchmark::DoNotOptimize(channel.BerCurve());
    benchmark::DoNotOptimize(channel.Outcome());
  }
  ReportPeakMemory(state);
}
/** Every code through the channel with its error-rate curve, as the window passes it, on the
 *  first `cores` processors this process may use: BM_ChannelOnCores/<code>/<cores>/<bits>. */
void ChannelOnCores(benchmark::State& state, torival::LineCode code, int cores) {
  cpu_set_t allowed;
  sched_getaffinity(0, sizeof allowed, &allowed);
  cpu_set_t chosen;
  CPU_ZERO(&chosen);
  for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) {
      CPU_SET(cpu, &chosen);
      ++taken;
    }
  }
  if (CPU_COUNT(&chosen) < cores) {
    state.SkipWithError("fewer processors than asked for");
    return;
  }
  sched_setaffinity(0, sizeof chosen, &chosen);
  ChannelPass(state, code, true);
  sched_setaffinity(0, sizeof allowed, &allowed);
}
void RegisterChannels() {
  for (const torival::LineCodeDefinition& kind : torival::LineCodeDefinitions()) {
    for (const int cores : {1, 2}) {
      benchmark::RegisterBenchmark(
          ("BM_ChannelOnCores/" + std::string(kind.Key) + "/" + std::to_string(cores)).c_str(),
          [code = kind.Code, cores](benchmark::State& state) { ChannelOnCores(state, code, cores); })
          ->Arg(1048576)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
}
void BM_Channel_Nrz(benchmark::State& state) {
  ChannelPass(state, torival::LineCode::Nrz, false);
}
void BM_Channel_Manchester(benchmark::State& state) {
  ChannelPass(state, torival::LineCode::Manchester, false);
}
void BM_Channel_Hdb3(benchmark::State& state) {
  ChannelPass(state, torival::LineCode::Hdb3, false);
}
void BM_Channel_B8zs(benchmark::State& state) {
  ChannelPass(state, torival::LineCode::B8zs, false);
}
void BM_ChannelWithCurve_Nrz(benchmark::State& state) {
  ChannelPass(state, torival::LineCode::Nrz, true);
}
void BM_ChannelWithCurve_B8zs(benchmark::State& state) {
  ChannelPass(state, torival::LineCode::B8zs, true);
}
void BM_CliJson(benchmark::State& state) {
  CliRun(state, {});
}
void BM_CliCsvWaveform(benchmark::State& state) {
  CliRun(state, {"--format", "csv", "--what", "waveform1"});
}

}  // namespace

/** Lengths from a short example to the field limit, timed in milliseconds of real time (the
 *  sweep runs on several threads). */
void LongSequences(benchmark::internal::Benchmark* b) {
  b->Arg(32)->Arg(1024)->Arg(65536)->Arg(1048576)->Unit(benchmark::kMillisecond)->UseRealTime();
}

/** Sweeps on CPU time, at two lengths. */
void SweepLengths(benchmark::internal::Benchmark* b) {
  b->Arg(65536)->Arg(1048576)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
}

/** The exact sweep on every path this processor has, and the yardstick: NRZ and Manchester on
 *  random and periodic bits, the codes after Miller on random bits beside NRZ's:
 *  BM_Sweep/<path>/<code>/<bits>/<length>. The path the program takes is the last of each
 *  group. */
void RegisterSweeps() {
  using torival::LineCode;
  const std::vector<Input> all = {Input::Random, Input::Period2, Input::Period4};
  const std::vector<Input> random = {Input::Random};
  const struct {
    LineCode Code;
    const char* Name;
    const std::vector<Input>& Inputs;
  } codes[] = {{LineCode::Nrz, "NRZ", all},        {LineCode::Manchester, "Manchester", all},
               {LineCode::Nrzi, "NRZI", random},   {LineCode::Mlt3, "MLT-3", random},
               {LineCode::TwoB1Q, "2B1Q", random}, {LineCode::Hdb3, "HDB3", random},
               {LineCode::B8zs, "B8ZS", random}};
  const auto inputName = [](Input input) {
    return input == Input::Random ? "random" : input == Input::Period2 ? "period2" : "period4";
  };
  for (const auto& [code, codeName, inputs] : codes) {
    for (const Input input : inputs) {
      const std::string what = std::string("/") + codeName + "/" + inputName(input);
      for (const torival::SweepPath path : torival::SupportedSweepPaths()) {
        benchmark::RegisterBenchmark(
            ("BM_Sweep/" + std::string(torival::SweepPathName(path)) + what).c_str(),
            [path, code = code, input = input](benchmark::State& state) {
              ExactSweep(state, path, code, input);
            })
            ->Apply(SweepLengths);
      }
      benchmark::RegisterBenchmark(
          ("BM_Sweep/yardstick" + what).c_str(),
          [code = code, input = input](benchmark::State& state) { Yardstick(state, code, input); })
          ->Apply(SweepLengths);
    }
  }
}

/** A class's test for a roster of 75: making every learner's questions (the keyed draws, the
 *  class's check that none repeats), and marking the 75 learners' answers typed as the sheets
 *  ask for them. */
std::vector<torival::Learner> Roster75() {
  std::vector<torival::Learner> roster;
  for (int i = 1; i <= 75; ++i) roster.push_back({std::string("s").append(std::to_string(i)), "Учащийся", "ИКТ-21"});
  return roster;
}
void BM_ClassTest_Make75(benchmark::State& state) {
  const torival::TestPlan plan = torival::ReadTestPlan("all");
  const std::vector<torival::Learner> roster = Roster75();
  for (auto _ : state) benchmark::DoNotOptimize(torival::MakeClassTest(plan, roster, "secret"));
}
void BM_ClassTest_Mark75(benchmark::State& state) {
  const torival::ClassTest test = torival::MakeClassTest(torival::ReadTestPlan("all"), Roster75(), "secret");
  std::string csv = "id,number,answer\n";
  for (const torival::LearnerTest& learner : test.Learners) {
    for (std::size_t q = 0; q < learner.Questions.size(); ++q) {
      std::string boxes;
      for (const torival::ExerciseFieldKind* field : torival::AskedFields(learner.Questions[q].Answer)) {
        if (!boxes.empty()) boxes += ';';
        boxes += torival::FieldText(*field, learner.Questions[q].Answer);
      }
      csv += learner.Who.Id + "," + std::to_string(q + 1) + ",\"" + boxes + "\"\n";
    }
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(torival::MarksJson(torival::MarkClass(test, torival::ReadPaperAnswers(csv, "paper.csv"))));
  }
}

/** What a teacher and a learner keep on paper, laid out and written as PDF by the core: a class's
 *  sheets for 75 learners, and a lab report of a 1,048,576-bit sequence (its signal cut to the
 *  columns a page shows). */
void BM_ClassSheetsPdf75(benchmark::State& state) {
  const torival::ClassTest test = torival::MakeClassTest(torival::ReadTestPlan("all"), Roster75(), "secret");
  for (auto _ : state) benchmark::DoNotOptimize(torival::ClassSheetsPdf(test, false));
}
void BM_ReportPdf(benchmark::State& state) {
  torival::SessionState session;
  session.Sequences[0].Text = RandomBitString(static_cast<std::size_t>(state.range(0)));
  session.Sequences[0].Code = torival::LineCode::Hdb3;
  session.Sequences[1].Text = "01101100";
  for (auto _ : state) benchmark::DoNotOptimize(torival::SessionReportPdf(session, {}));
}

/** A million bits mapped to levels by a code's machine: the codes of one bit a token, of pairs,
 *  of substitutions, and of halves (which keep their bits). */
void BM_MapLevels(benchmark::State& state) {
  const auto code = torival::LineCode{static_cast<int>(state.range(0))};
  const std::vector<float> bits = torival::LoadBits(RandomBitString(std::size_t{1} << 20));
  for (auto _ : state) {
    std::vector<float> levels = bits;
    int carried = 0;
    torival::MapLevels(levels, code, carried);
    benchmark::DoNotOptimize(levels.data());
  }
}
BENCHMARK(BM_MapLevels)
    ->ArgName("code")
    ->Args({torival::LineCode::Nrz.Number})
    ->Args({torival::LineCode::Ami.Number})
    ->Args({torival::LineCode::TwoB1Q.Number})
    ->Args({torival::LineCode::Hdb3.Number})
    ->Args({torival::LineCode::Manchester.Number})
    ->Unit(benchmark::kMillisecond);

/** What each run adds for HDB3's B and V on the signal chart, and what «По шагам» costs for a
 *  long line code: every record at once (torival-cli's --steps), and the walk, which holds a page
 *  of them: its start, and a move to the last page and back to the first. */
void BM_SubstitutionMarks_Hdb3(benchmark::State& state) {
  const std::string bits = RandomBitString(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(torival::SubstitutionMarks(bits, torival::LineCode::Hdb3));
}
void BM_LineSteps_Hdb3(benchmark::State& state) {
  const std::string bits = RandomBitString(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(torival::LineSteps(bits, torival::LineCode::Hdb3));
}
void BM_StepWalk_Hdb3(benchmark::State& state) {
  const std::string bits = RandomBitString(static_cast<std::size_t>(state.range(0)));
  const torival::StepSource source{
      {{{bits, torival::LineCode::Hdb3, 0}, {bits, torival::LineCode::Hdb3, 0}}}};
  torival::StepWalk walk;
  for (auto _ : state) {
    walk.Start("line1", source);
    walk.Move(torival::StepMove::Whole);
    walk.Move(torival::StepMove::Back);
    walk.Move(torival::StepMove::First);
    benchmark::DoNotOptimize(walk.RuleText());
  }
}
BENCHMARK(BM_ClassTest_Make75)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassTest_Mark75)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassSheetsPdf75)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportPdf)->Arg(32)->Arg(1048576)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubstitutionMarks_Hdb3)->Arg(65536)->Arg(1048576)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepWalk_Hdb3)->Arg(65536)->Arg(1048576)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineSteps_Hdb3)->Arg(65536)->Arg(1048576)->Unit(benchmark::kMillisecond);

/** The straightforward loop takes minutes beyond 65,536 bits. */
void ReferenceLengths(benchmark::internal::Benchmark* b) {
  b->Arg(32)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

BENCHMARK(BM_Recalculation_Nrz)->Apply(LongSequences);
BENCHMARK(BM_Recalculation_Miller)->Apply(LongSequences);
BENCHMARK(BM_ReferenceSweep_Nrz)->Apply(ReferenceLengths);
BENCHMARK(BM_ReferenceSweep_Manchester)->Apply(ReferenceLengths);
BENCHMARK(BM_Properties_Hdb3)->Arg(65536)->Arg(1048576)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reception_Scramble2468)->Arg(65536)->Arg(1048576)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reception_Hamming)->Arg(65536)->Arg(1048576)->Unit(benchmark::kMillisecond);

/** The channel at the field's limit and below, in real time. */
void ChannelLengths(benchmark::internal::Benchmark* b) {
  b->Arg(65536)->Arg(1048576)->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(BM_Channel_Nrz)->Apply(ChannelLengths);
BENCHMARK(BM_Channel_Manchester)->Apply(ChannelLengths);
BENCHMARK(BM_Channel_Hdb3)->Apply(ChannelLengths);
BENCHMARK(BM_Channel_B8zs)->Apply(ChannelLengths);
BENCHMARK(BM_ChannelWithCurve_Nrz)->Apply(ChannelLengths);
BENCHMARK(BM_ChannelWithCurve_B8zs)->Apply(ChannelLengths);

BENCHMARK(BM_CliJson)->Arg(65536)->Arg(1048576)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliCsvWaveform)
    ->Arg(65536)
    ->Arg(1048576)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
  RegisterSweeps();
  RegisterChannels();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
