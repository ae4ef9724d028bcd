#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "signal/LineCode.h"

/**
 * The state one recalculation leaves behind, shared by all handlers of the window. Levels hold
 * n + 1 elements for n characters (element 0 unused): bit values after loading, signal levels
 * after mapping. The six texts are the coded forms of sequence 1 without separators, as the copy
 * markers put them into sequence 2.
 */
struct CalcState {
  std::vector<float> Levels1;
  std::vector<float> Levels2;
  int32_t BitIndex = 0;
  torival::LineCode Code1 = torival::LineCode::Nrz;
  torival::LineCode Code2 = torival::LineCode::Nrz;
  float Omega = 0.0F;  ///< angular frequency, radians per bit duration
  float Amplitude = 0.0F;
  float SampleTime = 0.0F;  ///< in bit durations
  float SumRe = 0.0F;       ///< cosine sum; before the spectra, the AMI mark count
  float SumIm = 0.0F;
  std::string Scramble135;
  std::string Coded4B5B;
  std::string CodedHamming;
  std::string Scramble13579;
  std::string Scramble246;
  std::string Scramble2468;
};
