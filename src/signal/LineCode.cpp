#include "LineCode.h"

#include <array>
#include <cstddef>

namespace torival {

namespace {

constexpr std::array<std::string_view, 5> Texts = {
    "Потенциальный код NRZ", "Биполярный код AMI (NRZI)", "Биполярный импульсный код",
    "Манчестерский код", "Код Миллера"};

std::size_t OfferedCount(Sequence sequence) {
  return sequence == Sequence::First ? 5 : 4;
}

}  // namespace

std::string_view LineCodeText(LineCode code) {
  return Texts.at(static_cast<std::size_t>(LineCodeNumber(code)) - 1);
}

std::vector<std::string_view> LineCodeTexts(Sequence sequence) {
  return {Texts.begin(), Texts.begin() + static_cast<std::ptrdiff_t>(OfferedCount(sequence))};
}

std::optional<LineCode> LineCodeOfText(std::string_view text, Sequence sequence) {
  for (std::size_t i = 0; i < OfferedCount(sequence); ++i) {
    if (text == Texts[i]) return static_cast<LineCode>(i + 1);
  }
  return std::nullopt;
}

LineCode FallbackLineCode(Sequence sequence) {
  return sequence == Sequence::First ? LineCode::Miller : LineCode::Nrz;
}

void MapLevels(std::vector<float>& levels, LineCode code, float& markSum) {
  for (std::size_t k = 1; k < levels.size(); ++k) {
    float& level = levels[k];
    if (code == LineCode::BipolarPulse) {
      if (level == 0.0F) level = -1.0F;
    } else if (code == LineCode::Ami) {
      if (markSum == 1.0F && level == 1.0F) level = -1.0F;
      markSum = markSum + level;
    } else if (code == LineCode::Nrz) {
      level = level == 1.0F ? -level : 1.0F;
    }
  }
}

HalfLevels ManchesterHalves(float level) {
  return level == 0.0F ? HalfLevels{1.0F, -1.0F} : HalfLevels{-1.0F, 1.0F};
}

std::vector<HalfLevels> MillerHalves(const std::vector<float>& levels) {
  std::vector<HalfLevels> halves(levels.size(), HalfLevels{0.0F, 0.0F});
  float line = 1.0F;
  for (std::size_t k = 1; k < levels.size(); ++k) {
    const bool zero = levels[k] == 0.0F;
    if (zero && k >= 2 && levels[k - 1] == 0.0F) line = -line;
    halves[k].First = line;
    if (!zero) line = -line;
    halves[k].Second = line;
  }
  return halves;
}

}  // namespace torival
