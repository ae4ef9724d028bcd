#include "Receiver.h"

#include "LineCodeDefinition.h"

namespace torival {

namespace {

/** The line's class before the first bit: what a zero sends, or the first half a one of the codes
 *  of two halves keeps (differential Manchester's line before it). */
int InitialClassOf(const Receiver& receiver, const LineCoding& coding) {
  if (HasHalvesOfBits(coding.Code)) {
    return Classify(receiver.Levels, HalvesOfBits({0.0F, 1.0F}, coding)[1].First);
  }
  std::vector<float> zero = {0.0F, 0.0F};
  int carried = 0;
  MapLevels(zero, coding, carried);
  return Classify(receiver.Levels, zero[1]);
}

}  // namespace

int HalvesPerDecision(DecisionSpan span) {
  switch (span) {
    case DecisionSpan::Symbol:
      return 4;
    case DecisionSpan::Interval:
      return 2;
    default:
      return 1;
  }
}

Receiver ReceiverOf(const LineCoding& coding) {
  const LineCodeDefinition& definition = DefinitionOf(coding.Code);
  Receiver receiver = definition.Receive;
  receiver.InitialClass = InitialClassOf(receiver, coding);
  if (definition.PulseBeforeFirst) receiver.PulseBeforeFirst = coding.Rules.FirstMark > 0.0F ? -1 : 1;
  receiver.ZeroUp = coding.Rules.ManchesterZeroUp;
  return receiver;
}

}  // namespace torival
