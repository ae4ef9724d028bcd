#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "signal/Channel.h"
#include "signal/LineCode.h"
#include "signal/PortableRandom.h"
#include "tool/ChannelView.h"

namespace torival {
namespace {

constexpr double NoNoise = std::numeric_limits<double>::infinity();

std::vector<float> RandomBits(std::size_t n, std::uint64_t seed) {
  std::vector<float> bits(n + 1, 0.0F);
  for (std::size_t k = 1; k <= n; ++k) bits[k] = static_cast<float>(NextRandom(seed) & 1U);
  return bits;
}

Channel Through(const std::vector<float>& bits, LineCode code, const ChannelSettings& settings) {
  std::vector<float> levels = bits;
  int carried = 0;
  MapLevels(levels, code, carried);
  return Channel(levels, code, bits.size() - 1, settings);
}

double Q(double x) {
  return 0.5 * std::erfc(x / std::sqrt(2.0));
}

double FourStandardErrors(double p, std::size_t n) {
  return 4.0 * std::sqrt(p * (1.0 - p) / static_cast<double>(n));
}

TEST(PortableMath, LogAndExpAgreeWithTheLibraryToTheirLastBits) {
  for (double x = 1e-300; x < 1e300; x *= 1.37) {
    EXPECT_NEAR(PortableLog(x), std::log(x), 4e-16 * std::max(1.0, std::abs(std::log(x)))) << x;
  }
  for (double x = -700.0; x < 700.0; x += 0.731) {
    EXPECT_NEAR(PortableExp(x) / std::exp(x), 1.0, 4e-15) << x;
  }
}

// Polar NRZ and Manchester decide a pulse of energy Eb against noise of density N0/2: the
// textbook's Q(sqrt(2 Eb/N0)), independently of how the receiver is written.
TEST(Channel, PolarCodesErrAsTheTextbookSays) {
  constexpr std::size_t Bits = std::size_t{1} << 18;
  const std::vector<float> bits = RandomBits(Bits, 11);
  for (const LineCode code : {LineCode::Nrz, LineCode::Manchester}) {
    for (const double db : {4.0, 6.0, 8.0}) {
      const ChannelOutcome outcome = Through(bits, code, {.Cutoff = {}, .EbN0Db = db}).Outcome();
      const double expected = Q(std::sqrt(2.0 * std::pow(10.0, db / 10.0)));
      EXPECT_NEAR(outcome.Ber, expected, FourStandardErrors(expected, Bits))
          << LineCodeText(code) << " at " << db << " dB";
      EXPECT_NEAR(outcome.BerTheory, expected, 1e-10 * expected) << LineCodeText(code);
    }
  }
}

TEST(Channel, EveryCodeErrsAsItsOwnTheorySays) {
  constexpr std::size_t Bits = std::size_t{1} << 18;
  const std::vector<float> bits = RandomBits(Bits, 12);
  for (const LineCode code : AllLineCodes()) {
    const ChannelOutcome outcome =
        Through(bits, code, {.Cutoff = {}, .EbN0Db = 6.0, .Seed = 3}).Outcome();
    const double theory = outcome.BerTheory;
    ASSERT_GT(theory, 1e-4) << LineCodeText(code);
    EXPECT_NEAR(outcome.Ber, theory, std::max(FourStandardErrors(theory, Bits), 0.2 * theory))
        << LineCodeText(code);
  }
}

TEST(Channel, WithoutNoiseEveryCodeIsReadBackWithoutErrorsOrBreaches) {
  // Runs of zeros long and short, at both ends, so that every substitution comes in.
  std::vector<float> bits = RandomBits(400, 13);
  for (const std::size_t k :
       {1,   2,   3,   4,   5,   6,   7,   8,   100, 101, 102, 103, 104, 105, 106,
        107, 108, 109, 110, 111, 112, 393, 394, 395, 396, 397, 398, 399, 400}) {
    bits[k] = 0.0F;
  }
  const std::vector<std::uint8_t> typed(bits.begin() + 1, bits.end());
  for (const LineCode code : AllLineCodes()) {
    for (const std::size_t n : {std::size_t{400}, std::size_t{399}}) {
      const std::vector<float> some(bits.begin(),
                                    bits.begin() + static_cast<std::ptrdiff_t>(n) + 1);
      const Channel channel = Through(some, code, {});
      EXPECT_EQ(channel.Carried(), std::vector<std::uint8_t>(typed.begin(), typed.begin() + n))
          << LineCodeText(code) << ", " << n << " bits";
      EXPECT_EQ(channel.Outcome().BitErrors, 0U) << LineCodeText(code);
      EXPECT_EQ(channel.Outcome().Violations, 0U) << LineCodeText(code);
      // 2B1Q's inner levels are the floats nearest ±1/3.
      EXPECT_NEAR(channel.Outcome().EyeOpening, 1.0, 1e-7) << LineCodeText(code);
      EXPECT_EQ(channel.Outcome().BerTheory, 0.0) << LineCodeText(code);
    }
  }
}

// Runs of equal bits charge the low-pass fully; a lone bit after one is the hardest to read.
TEST(Channel, TheEyeClosesAsTheBandNarrows) {
  const std::vector<float> bits = RandomBits(4096, 14);
  struct Row {
    double Cutoff;
    bool Errors;
  };
  const Row rows[] = {{8.0, false}, {2.0, false}, {1.0, false}, {0.5, false},
                      {0.3, false}, {0.2, true},  {0.1, true}};
  double wider = 1.0;
  for (const Row& row : rows) {
    const ChannelOutcome outcome = Through(bits, LineCode::Nrz, {.Cutoff = row.Cutoff}).Outcome();
    EXPECT_LT(outcome.EyeOpening, wider) << "fc " << row.Cutoff;
    EXPECT_EQ(outcome.BitErrors > 0, row.Errors) << "fc " << row.Cutoff;
    EXPECT_EQ(outcome.BitErrors > 0, outcome.EyeOpening < 0.0) << "fc " << row.Cutoff;
    wider = outcome.EyeOpening;
  }
}

TEST(Channel, BreachesOfTheCodesRuleAreCounted) {
  const std::vector<float> bits = RandomBits(20000, 15);
  for (const LineCode code :
       {LineCode::Ami, LineCode::Manchester, LineCode::Hdb3, LineCode::B8zs}) {
    EXPECT_GT(Through(bits, code, {.Cutoff = {}, .EbN0Db = 4.0}).Outcome().Violations, 0U)
        << LineCodeText(code);
  }
  for (const LineCode code : {LineCode::Nrz, LineCode::Nrzi, LineCode::TwoB1Q}) {
    EXPECT_EQ(Through(bits, code, {.Cutoff = {}, .EbN0Db = 4.0}).Outcome().Violations, 0U)
        << LineCodeText(code) << " has no rule to breach";
  }
}

TEST(Channel, TheSameSeedGivesTheSameNoise) {
  const std::vector<float> bits = RandomBits(3000, 16);
  for (const LineCode code : AllLineCodes()) {
    const ChannelSettings settings{.Cutoff = 0.7, .EbN0Db = 5.0, .Seed = 9};
    const Channel first = Through(bits, code, settings);
    const Channel again = Through(bits, code, settings);
    EXPECT_EQ(first.ErrorPositions(), again.ErrorPositions()) << LineCodeText(code);
    EXPECT_EQ(first.Eye().Counts, again.Eye().Counts) << LineCodeText(code);
    ChannelSettings other = settings;
    other.Seed = 10;
    EXPECT_NE(first.ErrorPositions(), Through(bits, code, other).ErrorPositions())
        << LineCodeText(code);
  }
}

TEST(Channel, TheErrorRateCurveScalesTheRunsOwnNoise) {
  const std::vector<float> bits = RandomBits(50000, 17);
  for (const LineCode code : AllLineCodes()) {
    const ChannelSettings settings{.Cutoff = 1.0, .EbN0Db = 5.0, .Seed = 4};
    const Channel channel = Through(bits, code, settings);
    const std::vector<BerPoint> curve = channel.BerCurve();
    ASSERT_EQ(curve.size(), BerCurveDb.size());
    EXPECT_EQ(curve[5].Measured, channel.Outcome().Ber) << LineCodeText(code);
    EXPECT_EQ(curve[5].Theory, channel.Outcome().BerTheory) << LineCodeText(code);
    for (std::size_t i = 1; i < curve.size(); ++i) {
      EXPECT_LT(curve[i].Theory, curve[i - 1].Theory) << LineCodeText(code);
      EXPECT_LE(curve[i].Measured, curve[i - 1].Measured * 1.5 + 1e-4) << LineCodeText(code);
    }
  }
}

TEST(Channel, TheEyeShowsTheOpeningWhereTheReceiverDecides) {
  const std::vector<float> bits = RandomBits(2000, 18);
  const Channel channel = Through(bits, LineCode::Nrz, {});
  const EyeDensity& eye = channel.Eye();
  ASSERT_EQ(eye.SamplingInstants, (std::vector<double>{0.5, 1.5}));
  // Noiseless NRZ through the matched filter: at the instant, ±1 only, nothing between.
  const int column = static_cast<int>(0.5 / EyeDensity::Span * EyeDensity::Columns);
  const auto rowOf = [](double level) {
    return static_cast<int>((level - EyeDensity::Low) / (EyeDensity::High - EyeDensity::Low) *
                            EyeDensity::Rows);
  };
  const auto at = [&](int row) {
    return eye.Counts[static_cast<std::size_t>(row * EyeDensity::Columns + column)];
  };
  EXPECT_GT(at(rowOf(1.0) - 1) + at(rowOf(1.0)), 0U);
  EXPECT_GT(at(rowOf(-1.0)) + at(rowOf(-1.0) + 1), 0U);
  for (int row = rowOf(-0.8); row <= rowOf(0.8); ++row) EXPECT_EQ(at(row), 0U) << row;
}

TEST(Channel, ColumnsHoldEverySampleTheyStandFor) {
  const std::vector<float> bits = RandomBits(5000, 19);
  const Channel channel = Through(bits, LineCode::Ami, {.Cutoff = 0.8, .EbN0Db = 3.0});
  const std::vector<SamplePoint> samples = channel.ReceivedSamples();
  ASSERT_EQ(samples.size(), 5000U * ReceivedSamplesPerBit);
  const float low =
      std::min_element(samples.begin(), samples.end(), [](auto a, auto b) { return a.Y < b.Y; })->Y;
  const float high =
      std::max_element(samples.begin(), samples.end(), [](auto a, auto b) { return a.Y < b.Y; })->Y;
  const std::vector<SamplePoint> columns = channel.ReceivedColumns(0.0, 5000.0, 500);
  EXPECT_LE(columns.size(), 2U * 502U);
  float columnsLow = columns.front().Y;
  float columnsHigh = columns.front().Y;
  for (const SamplePoint& p : columns) {
    columnsLow = std::min(columnsLow, p.Y);
    columnsHigh = std::max(columnsHigh, p.Y);
  }
  EXPECT_EQ(columnsLow, low);
  EXPECT_EQ(columnsHigh, high);
  // Zoomed in, the samples themselves, drawn again from their place alone.
  const std::vector<SamplePoint> near = channel.ReceivedColumns(1000.0, 1002.0, 800);
  ASSERT_FALSE(near.empty());
  const auto first = static_cast<std::size_t>(near.front().X * ReceivedSamplesPerBit);
  for (std::size_t i = 0; i < near.size(); ++i) {
    EXPECT_EQ(near[i].Y, samples[first + i].Y) << i;
    EXPECT_EQ(near[i].X, samples[first + i].X) << i;
  }
}

TEST(Channel, NoBitsNothingToReceive) {
  const Channel channel = Through({0.0F}, LineCode::Nrz, {.Cutoff = {}, .EbN0Db = 3.0});
  EXPECT_EQ(channel.Outcome().Bits, 0U);
  EXPECT_TRUE(std::isnan(channel.Outcome().EyeOpening));
  EXPECT_TRUE(channel.BerCurve().empty());
  EXPECT_TRUE(channel.ReceivedSamples().empty());
}

TEST(ChannelForm, WhatIsTypedBecomesSettingsOrTheFirstFault) {
  struct Row {
    const char* Name;
    ChannelForm Form;
    std::optional<double> Cutoff;
    double EbN0;
    std::uint64_t Seed;
    std::string Notice;
  };
  const Row rows[] = {
      {"the defaults", {}, {}, 6.0, 1, ""},
      {"a decimal comma, spaces", {true, " 0,75 ", true, "7,5", "42"}, 0.75, 7.5, 42, ""},
      {"no noise reads no Eb/N0", {false, "x", false, "x", "3"}, {}, NoNoise, 3, ""},
      {"a cutoff that is no number",
       {true, "fast", true, "x", "1"},
       {},
       0,
       0,
       "Полоса канала fc должна быть числом"},
      {"a cutoff out of range",
       {true, "0", true, "6", "1"},
       {},
       0,
       0,
       "Полоса канала fc должна лежать от 0,01 до 100 битовой скорости"},
      {"Eb/N0 that is no number",
       {false, "", true, "6 dB", "1"},
       {},
       0,
       0,
       "Eb/N0 должно быть числом децибел"},
      {"Eb/N0 out of range",
       {false, "", true, "-21", "1"},
       {},
       0,
       0,
       "Eb/N0 должно лежать от -20 до 60 дБ"},
      {"a negative seed",
       {false, "", true, "6", "-1"},
       {},
       0,
       0,
       "Зерно шума должно быть целым неотрицательным числом"},
      {"an empty seed",
       {false, "", true, "6", ""},
       {},
       0,
       0,
       "Зерно шума должно быть целым неотрицательным числом"},
  };
  for (const Row& row : rows) {
    const ChannelReading reading = ReadChannelForm(row.Form);
    EXPECT_EQ(reading.Notice, row.Notice) << row.Name;
    ASSERT_EQ(reading.Settings.has_value(), row.Notice.empty()) << row.Name;
    if (!reading.Settings) continue;
    EXPECT_EQ(reading.Settings->Cutoff, row.Cutoff) << row.Name;
    EXPECT_EQ(reading.Settings->EbN0Db, row.EbN0) << row.Name;
    EXPECT_EQ(reading.Settings->Seed, row.Seed) << row.Name;
  }
}

TEST(ChannelForm, TheErrorRateChartLeavesOutRatesOfNoneAndTicksEachDecade) {
  const std::vector<std::vector<BerPoint>> curves = {{{0, 0.1, 0.2}, {1, 0.0, 0.05}},
                                                     {{0, 0.3, 0.0}}};
  const RateChart chart = RateChartOf(curves);
  ASSERT_EQ(chart.Series.size(), 4u);
  const std::vector<std::string> names = {chart.Series[0].Name, chart.Series[1].Name,
                                          chart.Series[2].Name, chart.Series[3].Name};
  EXPECT_EQ(names, (std::vector<std::string>{"теория 1", "измерено 1", "теория 2", "измерено 2"}));
  EXPECT_EQ(chart.Series[0].Points.size(), 2u);
  EXPECT_EQ(chart.Series[1].Points.size(), 1u) << "a measured rate of 0";
  EXPECT_EQ(chart.Series[2].Points.size(), 0u) << "a theory of 0";
  EXPECT_EQ(chart.Series[3].Sequence, 1u);
  EXPECT_GT(chart.Series[0].LineWidth, 0.0);
  EXPECT_FALSE(chart.Series[0].Dashes.empty());
  EXPECT_EQ(chart.Series[1].LineWidth, 0.0);
  EXPECT_GT(chart.Series[1].DiscSize, 0.0);
  ASSERT_EQ(chart.YTicks.size(), 7u);
  EXPECT_EQ(chart.YTicks.front().Label, "10⁻⁶");
  EXPECT_DOUBLE_EQ(chart.YTicks.front().Value, LowestShownBer);
  EXPECT_EQ(chart.YTicks[5].Label, "10⁻¹");
  EXPECT_EQ(chart.YTicks.back().Label, "1");
  EXPECT_EQ(chart.Y.Low, LowestShownBer);
}

TEST(ChannelForm, CountsAndTheEyesPixels) {
  const std::vector<float> bits = RandomBits(1000, 20);
  const Channel clean = Through(bits, LineCode::Nrz, {});
  EXPECT_EQ(ChannelCounts(clean.Outcome()),
            (std::vector<std::string>{"Бит: 1000, ошибок: 0", "BER: 0 (теория 0)",
                                      "Нарушений кода: 0", "Раскрыв глаза: 100 %"}));
  const Channel noisy = Through(bits, LineCode::Ami, {.Cutoff = {}, .EbN0Db = 0.0});
  EXPECT_EQ(ChannelCounts(noisy.Outcome())[3], "Глаз закрыт");
  EXPECT_EQ(ChannelCounts(Through({0.0F}, LineCode::Nrz, {}).Outcome())[3], "Глаз: нет бит");
  // Both as a spreadsheet takes them: the codes over the columns, a row a count; a closed eye
  // opens by 0 %, one of no bits leaves its cell empty.
  const std::array<ChannelOutcome, 2> outcomes = {clean.Outcome(), Through({0.0F}, LineCode::Nrz, {}).Outcome()};
  EXPECT_EQ(ChannelCountsTsv(outcomes, {LineCode::Nrz, LineCode::Ami}),
            "\t1: Потенциальный код NRZ\t2: Биполярный код AMI (NRZI)\nБит\t1000\t0\nОшибок\t0\t0\nBER\t0\t0\n"
            "BER, теория\t0\t0\nНарушений кода\t0\t0\nРаскрыв глаза, %\t100\t\n");
  const std::string closed = ChannelCountsTsv(std::array{noisy.Outcome()}, {LineCode::Ami, LineCode::Nrz});
  EXPECT_TRUE(closed.ends_with("Раскрыв глаза, %\t0\n")) << closed;

  // The most crossed cell opaque in the colour, a cell never crossed clear but for the guides.
  const EyeDensity& eye = clean.Eye();
  const std::vector<std::uint32_t> pixels = EyePixels(eye, 0x123456);
  ASSERT_EQ(pixels.size(), eye.Counts.size());
  const auto most = std::max_element(eye.Counts.begin(), eye.Counts.end()) - eye.Counts.begin();
  const auto row = most / EyeDensity::Columns;
  const auto column = most % EyeDensity::Columns;
  EXPECT_EQ(
      pixels[static_cast<std::size_t>((EyeDensity::Rows - 1 - row) * EyeDensity::Columns + column)],
      0xFF123456U);
  const std::size_t crossed = static_cast<std::size_t>(std::count_if(
      pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p & 0xFFFFFF) == 0x123456; }));
  EXPECT_EQ(crossed,
            static_cast<std::size_t>(std::count_if(eye.Counts.begin(), eye.Counts.end(),
                                                   [](std::uint32_t c) { return c > 0; })));
}

}  // namespace
}  // namespace torival
