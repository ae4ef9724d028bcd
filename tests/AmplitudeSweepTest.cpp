#include "MappedBits.h"
#include "signal/AmplitudeSweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "InstructionProbe.h"
#include "MarchProbe.h"
#include "ReferenceSweep.h"
#include "signal/LineCode.h"
#include "signal/PulseTrain.h"
#include "signal/SignalTrace.h"
#include "signal/SweepKernel.h"

namespace torival {
namespace {

std::vector<float> Bits(const std::string& bits) {
  std::vector<float> levels{0.0F};
  for (char c : bits) levels.push_back(static_cast<float>(c - '0'));
  return levels;
}

/** Index of the largest amplitude. */
std::size_t Peak(const Spectrum& spectrum) {
  const auto peak = std::max_element(spectrum.Points.begin(), spectrum.Points.end(),
                                     [](auto a, auto b) { return a.Y < b.Y; });
  return static_cast<std::size_t>(peak - spectrum.Points.begin());
}

/** Distance of two floats in units in the last place. */
int64_t UlpDistance(float a, float b) {
  auto key = [](float x) {
    int32_t i = 0;
    std::memcpy(&i, &x, sizeof i);
    return i < 0 ? int64_t{INT32_MIN} - i : int64_t{i};
  };
  return std::llabs(key(a) - key(b));
}

TEST(SweepFrequencies, DriftAsAccumulatedFloats) {
  const auto& omega = SweepFrequencies();
  EXPECT_EQ(omega[0], 9.99999975e-5F);
  EXPECT_EQ(omega[1], 0.0100999996F);
  EXPECT_EQ(omega[100], 1.00009942F);
  EXPECT_EQ(omega[400], 4.0000968F);
  EXPECT_EQ(omega[600], 6.00014257F);
  EXPECT_EQ(omega[799], 7.99018812F);
  EXPECT_EQ(SweepEndFrequency(), 8.00018787F);
}

TEST(PlotSpectrum, EdgeCaseAmplitudes) {
  const std::string zeros(12, '0');
  const std::string ones(12, '1');
  const std::string pattern = "01010101010101010101010101010101";

  const Spectrum nrz = PlotSpectrum(MappedBits(zeros, LineCode::Nrz), LineCode::Nrz);
  ASSERT_EQ(nrz.Points.size(), 800U);
  EXPECT_EQ(nrz.Points[0].Y, 0.99999994F);
  EXPECT_NEAR(nrz.Points[100].Y, 0.0465, 5e-5);
  // |sin(6w)/(6w)|: zeros near the multiples of pi/6.
  for (int m = 1; m <= 15; ++m) {
    const double w = m * M_PI / 6;
    const auto nearest = static_cast<std::size_t>(std::lround((w - 0.0001) / 0.01));
    EXPECT_LT(nrz.Points[nearest].Y, 0.01) << "null " << m;
  }

  EXPECT_EQ(
      PlotSpectrum(MappedBits(ones, LineCode::BipolarPulse), LineCode::BipolarPulse).Points[0].Y,
      0.49999997F);

  for (const std::string& bits : {zeros, ones}) {
    const Spectrum manchester =
        PlotSpectrum(MappedBits(bits, LineCode::Manchester), LineCode::Manchester);
    EXPECT_NEAR(manchester.Points[0].Y, 2.5e-5, 1e-7);
    ASSERT_EQ(Peak(manchester), 627U);
    EXPECT_EQ(manchester.Points[627].X, 6.27014875F);
    EXPECT_NEAR(manchester.Points[627].Y, 0.6373, 5e-5);
  }

  const Spectrum alternating = PlotSpectrum(MappedBits(pattern, LineCode::Nrz), LineCode::Nrz);
  EXPECT_NEAR(alternating.Points[0].Y, 5.0e-5, 1e-7);
  ASSERT_EQ(Peak(alternating), 314U);
  EXPECT_EQ(alternating.Points[314].X, 3.14009738F);
  EXPECT_NEAR(alternating.Points[314].Y, 0.6369, 5e-5);
}

TEST(PlotSpectrum, NegatingEveryLevelLeavesTheCurve) {
  std::vector<float> levels = MappedBits("100111010001100", LineCode::Ami);
  const Spectrum plain = PlotSpectrum(levels, LineCode::Ami);
  for (float& level : levels) level = -level;
  const Spectrum negated = PlotSpectrum(levels, LineCode::Ami);
  for (std::size_t i = 0; i < 800; ++i) EXPECT_EQ(plain.Points[i].Y, negated.Points[i].Y) << i;
}

TEST(PlotSpectrum, MillerSendsTwoHalfWidthPulsesPerBit) {
  // Ones alternate in mid-bit, so a run of them has no direct component, like Manchester.
  const Spectrum ones = PlotSpectrum(Bits(std::string(64, '1')), LineCode::Miller);
  EXPECT_LT(ones.Points[0].Y, 1e-3);
  // A lone zero between ones keeps the line for a whole bit: at w near 0 the pulse train of
  // "1 0 1" sums to one full bit at one level over three bits.
  const Spectrum zero = PlotSpectrum(Bits("101"), LineCode::Miller);
  EXPECT_NEAR(zero.Points[0].Y, 1.0 / 3.0, 1e-4);
  for (const SamplePoint& p : PlotSpectrum(Bits("100111010001"), LineCode::Miller).Points) {
    EXPECT_LE(p.Y, 1.0F);
  }
}

// A part of a sweep is what the whole sweep has at those frequencies, also when it is large
// enough to be spread over threads.
TEST(PlotSpectrum, APartIsTheWholeAtItsFrequencies) {
  std::mt19937 random(7);
  std::string bits(200, '0');
  for (char& bit : bits) bit = static_cast<char>('0' + random() % 2);
  const std::vector<float> levels = MappedBits(bits, LineCode::Manchester);
  const Spectrum whole = PlotSpectrum(levels, LineCode::Manchester);
  constexpr int blocks = SweepPointCount / SweepBlockSize;
  const SweepBlocks parts[] = {
      {0, 1}, {blocks / 3, 3}, {blocks - 1, 1}, {blocks / 10, blocks * 9 / 10}};
  for (const SweepBlocks part : parts) {
    SweepProgress progress;
    const Spectrum some =
        PlotSpectrumWith(ChosenSweepPath(), levels, LineCode::Manchester, &progress, part);
    const auto first = static_cast<std::size_t>(part.First * SweepBlockSize);
    ASSERT_EQ(some.Points.size(), static_cast<std::size_t>(part.Count * SweepBlockSize));
    for (std::size_t i = 0; i < some.Points.size(); ++i) {
      EXPECT_EQ(some.Points[i].X, whole.Points[first + i].X);
      EXPECT_EQ(some.Points[i].Y, whole.Points[first + i].Y);
    }
    EXPECT_EQ(progress.Frequencies, part.Count * SweepBlockSize);
  }
}

// Workers ask for parts by number: an empty part has no point, and one outside the sweep is
// refused instead of read past the sweep's end.
TEST(PlotSpectrum, APartMustLieWithinTheSweep) {
  const std::vector<float> levels = MappedBits("100111010001", LineCode::Nrz);
  constexpr int blocks = SweepPointCount / SweepBlockSize;
  EXPECT_TRUE(PlotSpectrumWith(ChosenSweepPath(), levels, LineCode::Nrz, nullptr, {blocks / 2, 0})
                  .Points.empty());
  EXPECT_TRUE(PlotSpectrumWith(ChosenSweepPath(), levels, LineCode::Nrz, nullptr, {blocks, 0})
                  .Points.empty());
  for (const SweepBlocks outside :
       {SweepBlocks{-1, 2}, SweepBlocks{blocks - 1, 2}, SweepBlocks{0, blocks + 1},
        SweepBlocks{3, -1}, SweepBlocks{blocks + 1, 0}}) {
    EXPECT_THROW(PlotSpectrumWith(ChosenSweepPath(), levels, LineCode::Nrz, nullptr, outside),
                 std::out_of_range)
        << outside.First << " " << outside.Count;
  }
}

TEST(PlotSpectrum, AnEmptySequenceHasNoPoint) {
  EXPECT_TRUE(PlotSpectrum({0.0F}, LineCode::Nrz).Points.empty());
  EXPECT_TRUE(PlotSpectrum({0.0F}, LineCode::Manchester).Points.empty());
}

/** The fast sweep against the straightforward one, for every code and many lengths. */
class FastSweepTest : public ::testing::TestWithParam<LineCode> {};

TEST_P(FastSweepTest, EqualsTheStraightforwardLoop) {
  const LineCode code = GetParam();
  std::mt19937 random(static_cast<unsigned>(LineCodeNumber(code) * 1000));
  std::vector<std::string> inputs;
  for (std::size_t n : {1, 2, 3, 7, 12, 31, 32, 100, 511, 512, 513, 1000, 3000}) {
    std::string bits(n, '0');
    for (char& c : bits) c = static_cast<char>('0' + random() % 2);
    inputs.push_back(bits);
  }
  inputs.emplace_back(1500, '0');
  inputs.emplace_back(1500, '1');
  std::string alternating;
  for (int i = 0; i < 1025; ++i) alternating.push_back(i % 2 == 0 ? '0' : '1');
  inputs.push_back(alternating);
  // Periodic patterns keep many sums near zero, where roundings are most often in doubt.
  std::string period4;
  for (int i = 0; i < 1200; ++i) period4.push_back("0011"[i % 4]);
  inputs.push_back(period4);
  // Mostly zeros: single-pulse codes send nothing for most bits.
  std::string sparse(1200, '0');
  for (std::size_t i = 0; i < sparse.size(); i += 37) sparse[i] = '1';
  inputs.push_back(sparse);
  inputs.push_back("0192837465");  // pasted digits

  // Every instruction set this processor has: each path must give the same floats.
  const std::vector<SweepPath> paths = SupportedSweepPaths();
  for (const std::string& bits : inputs) {
    const std::vector<float> levels = MappedBits(bits, code);
    const Spectrum slow = ReferenceSweep(levels, code);
    ASSERT_EQ(slow.Points.size(), 800U);
    for (const SweepPath path : paths) {
      const std::string where = "code " + std::to_string(LineCodeNumber(code)) + ", " +
                                std::to_string(bits.size()) + " bits, " +
                                std::string(SweepPathName(path));
      const Spectrum fast = PlotSpectrumWith(path, levels, code);
      ASSERT_EQ(fast.Points.size(), 800U);
      int64_t worst = 0;
      for (std::size_t i = 0; i < 800; ++i) {
        ASSERT_EQ(fast.Points[i].X, slow.Points[i].X);
        worst = std::max(worst, UlpDistance(fast.Points[i].Y, slow.Points[i].Y));
      }
      EXPECT_EQ(worst, 0) << where;
      EXPECT_EQ(fast.SumRe, slow.SumRe) << where;
      EXPECT_EQ(fast.SumIm, slow.SumIm) << where;
    }
  }
}

/** Inputs on which two copies of the sweep's kernel must give the same sums: periodic bits,
 *  whose sums come near zero where the error bound is widest, random bits and pasted digits. */
std::vector<std::pair<std::string, std::string>> KernelInputs() {
  std::mt19937 random(11);
  std::string randomBits(9000, '0');
  for (char& c : randomBits) c = static_cast<char>('0' + random() % 2);
  std::string digits(700, '0');
  for (char& c : digits) c = static_cast<char>('0' + random() % 10);
  auto periodic = [](const std::string& period) {
    std::string bits;
    while (bits.size() < 1100) bits += period;
    return bits;
  };
  return {{"period 2", periodic("01")},
          {"period 4", periodic("0011")},
          {"random", randomBits},
          {"pasted digits", digits}};
}

using KernelCopy = void (*)(const sweep::PulseView&, const float*, float*, float*, double*);

/** For every code and input, the blocks whose sums from `copy` differ from the baseline's. */
void ExpectTheBaselinesSums(KernelCopy copy) {
  for (const auto& [name, bits] : KernelInputs()) {
    for (const LineCode code : AllLineCodes()) {
      SCOPED_TRACE(name + ", code " + std::to_string(LineCodeNumber(code)));
      const std::vector<float> levels = MappedBits(bits, code);
      const std::size_t n = levels.size() - 1;
      const PulseTrain train = PulsesOf(levels, code);
      const sweep::PulseView pulses = train.View();
      std::vector<double> table(sweep::TableSize(n));
      int differing = 0;
      for (std::size_t first = 0; first < SweepPointCount; first += sweep::Lanes) {
        float re[sweep::Lanes];
        float im[sweep::Lanes];
        float otherRe[sweep::Lanes];
        float otherIm[sweep::Lanes];
        sweep::baseline::SweepBlock(pulses, &SweepFrequencies()[first], re, im, table.data());
        copy(pulses, &SweepFrequencies()[first], otherRe, otherIm, table.data());
        differing += static_cast<int>(std::memcmp(re, otherRe, sizeof re) != 0 ||
                                      std::memcmp(im, otherIm, sizeof im) != 0);
      }
      EXPECT_EQ(differing, 0) << "blocks whose sums differ";
    }
  }
}

// The sweep decides from its own error bound when a rounding may be in doubt. A copy whose every
// evaluation is pushed most of that bound toward a rounding boundary must still give the same
// sums: a check that trusted a value closer to a boundary than the bound allows would keep the
// pushed rounding and differ.
TEST(SweepCheck, CatchesEveryRoundingWithinTheErrorBound) {
  ExpectTheBaselinesSums(sweep::pushed::SweepBlock);
}

// The copy other processors take, without any target's intrinsics.
TEST(SweepCheck, TheGenericCopyGivesTheSameSums) {
  ExpectTheBaselinesSums(sweep::generic::SweepBlock);
}

// Past 16 runs of 512 bits the angle at a run's start comes from direct values again; the
// straightforward loop is too slow there for the whole sweep, so a few blocks stand for it.
TEST_P(FastSweepTest, EqualsTheStraightforwardLoopOnALongSequence) {
  const LineCode code = GetParam();
  std::mt19937 random(static_cast<unsigned>(LineCodeNumber(code)));
  std::string bits(20000, '0');
  for (char& c : bits) c = static_cast<char>('0' + random() % 2);
  const std::vector<float> levels = MappedBits(bits, code);
  constexpr int blocks = SweepPointCount / SweepBlockSize;
  for (const SweepBlocks part :
       {SweepBlocks{0, 1}, SweepBlocks{blocks / 2, 1}, SweepBlocks{blocks - 1, 1}}) {
    const Spectrum slow =
        ReferenceSweep(levels, code, static_cast<std::size_t>(part.First * SweepBlockSize),
                       static_cast<std::size_t>(SweepBlockSize));
    for (const SweepPath path : SupportedSweepPaths()) {
      const Spectrum fast = PlotSpectrumWith(path, levels, code, nullptr, part);
      ASSERT_EQ(fast.Points.size(), slow.Points.size());
      for (std::size_t i = 0; i < fast.Points.size(); ++i) {
        EXPECT_EQ(fast.Points[i].Y, slow.Points[i].Y)
            << SweepPathName(path) << ", block " << part.First;
      }
      EXPECT_EQ(fast.SumRe, slow.SumRe) << SweepPathName(path) << ", block " << part.First;
      EXPECT_EQ(fast.SumIm, slow.SumIm) << SweepPathName(path) << ", block " << part.First;
    }
  }
}

// The sweep's pulses are the signal the chart draws, half by half: a phase or a sign means the
// same in both.
TEST(PulseTrain, SendsWhatTheSignalChartDraws) {
  std::mt19937 random(7);
  std::string bits(64, '0');
  for (char& c : bits) c = static_cast<char>('0' + random() % 2);
  for (const LineCode code : AllLineCodes()) {
    const std::vector<float> levels = MappedBits(bits, code);
    const PulseTrain train = PulsesOf(levels, code);
    const SignalTrace trace(levels, code);
    for (std::size_t k = 1; k < levels.size(); ++k) {
      float first = 0.0F;
      float second = 0.0F;
      ASSERT_TRUE(trace.LevelAt(static_cast<double>(k) - 0.75, first));
      ASSERT_TRUE(trace.LevelAt(static_cast<double>(k) - 0.25, second));
      const float start = train.Start[k - 1];
      const float middle = !train.Middle.empty()      ? train.Middle[k - 1]
                           : HasFullWidthPulses(code) ? start
                                                      : 0.0F;
      EXPECT_EQ(first, start) << LineCodeText(code) << ", bit " << k;
      EXPECT_EQ(second, middle) << LineCodeText(code) << ", bit " << k;
    }
  }
}

TEST(SweepPaths, TheFastestSupportedIsChosen) {
  const std::vector<SweepPath> paths = SupportedSweepPaths();
  ASSERT_FALSE(paths.empty());
  EXPECT_EQ(paths.front(), SweepPath::Baseline);
  EXPECT_EQ(ChosenSweepPath(), paths.back());
  EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end()));
}

/** The flags of the first processor in /proc/cpuinfo; empty where there is none (not Linux). */
std::set<std::string, std::less<>> CpuinfoFlags() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("flags", 0) != 0) continue;
    std::istringstream words(line.substr(line.find(':') + 1));
    return {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
  }
  return {};
}

/** Whether the processor has the feature: listed by the kernel, or, where a kernel or hypervisor
 *  hides or renames the flag, reported by CPUID and confirmed by running one of its
 *  instructions. */
bool Present(const std::set<std::string, std::less<>>& flags, std::string_view feature) {
  return flags.contains(feature) || probe::Executes(feature).value_or(false);
}

// A path is taken exactly where the processor has every feature its copy may use: a feature
// missed by the detection would let an illegal instruction through, a wrong CPUID bit would
// refuse a path the processor has.
TEST(SweepPaths, SupportedExactlyWhereTheProcessorHasEveryFeature) {
  const auto flags = CpuinfoFlags();
  if (flags.empty()) GTEST_SKIP() << "no /proc/cpuinfo flags to compare with";
  const std::vector<SweepPath> supported = SupportedSweepPaths();
  for (const SweepPath path :
       {SweepPath::Baseline, SweepPath::Sse42, SweepPath::Avx2, SweepPath::Avx512}) {
    std::vector<std::string_view> missing;
    for (const std::string_view feature : SweepPathFeatures(path)) {
      if (!Present(flags, feature)) missing.push_back(feature);
    }
    const bool isSupported = std::find(supported.begin(), supported.end(), path) != supported.end();
#ifdef TORIVAL_SWEEP_PROBES
    EXPECT_EQ(isSupported, missing.empty())
        << SweepPathName(path) << " lacks " << ::testing::PrintToString(missing);
#else
    EXPECT_EQ(isSupported, path == SweepPath::Baseline);
#endif
  }
  for (const std::string_view feature : SweepPathFeatures(ChosenSweepPath())) {
    EXPECT_TRUE(Present(flags, feature)) << feature;
  }
}

// The oracle above is only as good as its instructions: each must run, with the right result,
// wherever the kernel lists its feature.
TEST(SweepPaths, EveryListedFeaturesInstructionRuns) {
  const auto flags = CpuinfoFlags();
  if (flags.empty()) GTEST_SKIP() << "no /proc/cpuinfo flags to compare with";
  for (const std::string_view feature : SweepPathFeatures(SweepPath::Avx512)) {
    const std::optional<bool> runs = probe::Executes(feature);
    ASSERT_TRUE(runs.has_value()) << "no instruction to probe " << feature;
    if (flags.contains(feature)) {
      EXPECT_TRUE(*runs) << feature;
    }
  }
}

#ifdef TORIVAL_SWEEP_PROBES
// Each copy is compiled with a -march level; every feature the compiler may then emit must be one
// the detection checks before taking that copy.
TEST(SweepPaths, DetectionChecksEverythingTheCompilerMayEmit) {
  const std::pair<SweepPath, const char* const*> announced[] = {
      {SweepPath::Sse42, probe::sse42::AnnouncedFeatures},
      {SweepPath::Avx2, probe::avx2::AnnouncedFeatures},
      {SweepPath::Avx512, probe::avx512::AnnouncedFeatures},
  };
  for (const auto& [path, features] : announced) {
    const std::span<const std::string_view> checked = SweepPathFeatures(path);
    EXPECT_NE(features[0], nullptr) << SweepPathName(path);
    for (const char* const* name = features; *name != nullptr; ++name) {
      const std::string_view feature = *name;
      EXPECT_NE(std::find(checked.begin(), checked.end(), feature), checked.end())
          << SweepPathName(path) << " may use " << feature << " unchecked";
    }
  }
}
#endif

INSTANTIATE_TEST_SUITE_P(EveryCode, FastSweepTest, ::testing::ValuesIn(AllLineCodes()),
                         [](const ::testing::TestParamInfo<LineCode>& info) {
                           return "Code" + std::to_string(LineCodeNumber(info.param));
                         });

}  // namespace
}  // namespace torival
