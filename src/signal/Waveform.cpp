#include "Waveform.h"

#include "LineCode.h"
#include "SignalTrace.h"

namespace torival {

Waveform PlotWaveform(const std::vector<float>& levels, const LineCoding& coding) {
  const SignalTrace trace(levels, coding);
  Waveform wave;
  wave.Points.reserve(static_cast<std::size_t>(trace.SampleCount()));
  trace.ForEachSample([&](SamplePoint p) { wave.Points.push_back(p); });
  const WaveformEnd end = trace.End();
  wave.BitIndex = end.BitIndex;
  wave.SampleTime = end.SampleTime;
  return wave;
}

}  // namespace torival
