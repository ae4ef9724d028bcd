#include "ReceptionView.h"

#include <algorithm>
#include <fmt/format.h>

#include "ShownCurves.h"

namespace torival {

std::uint32_t MarkColour(DigitMark mark) {
  switch (mark) {
    case DigitMark::Flipped:
    case DigitMark::Wrong:
      return 0xE00000;
    case DigitMark::Repaired:
      return 0x008A00;
    case DigitMark::Miscorrected:
    case DigitMark::Detected:
    case DigitMark::Unreadable:
      return 0xD86A00;
    case DigitMark::Plain:
      break;
  }
  return 0x000000;
}

ReceptionStrip StripOf(const Reception& reception, std::string_view sent) {
  ReceptionStrip strip;
  StripRow& received = strip.Rows[static_cast<std::size_t>(StripRowKind::Received)];
  received.Caption = ReceivedCaption;
  received.Digits = reception.Received;
  received.Marks.assign(received.Digits.size(), DigitMark::Plain);
  auto at = [](std::vector<DigitMark>& marks, int position) -> DigitMark& {
    return marks[static_cast<std::size_t>(position - 1)];
  };
  for (int position : reception.Decoded.Detected) at(received.Marks, position) = DigitMark::Detected;
  for (int position : reception.Flipped) at(received.Marks, position) = DigitMark::Flipped;
  for (int position : reception.Decoded.Corrected) {
    DigitMark& mark = at(received.Marks, position);
    mark = mark == DigitMark::Flipped ? DigitMark::Repaired : DigitMark::Miscorrected;
  }

  StripRow& sentRow = strip.Rows[static_cast<std::size_t>(StripRowKind::Sent)];
  sentRow.Caption = SentCaption;
  sentRow.Digits.assign(sent);
  sentRow.Marks.assign(sent.size(), DigitMark::Plain);

  StripRow& decoded = strip.Rows[static_cast<std::size_t>(StripRowKind::Decoded)];
  decoded.Caption = DecodedCaption;
  decoded.Digits = reception.Decoded.Bits;
  decoded.Digits.resize(std::max(decoded.Digits.size(), sent.size()), ' ');
  decoded.Marks.assign(decoded.Digits.size(), DigitMark::Plain);
  for (int position : reception.Errors) {
    DigitMark& mark = at(decoded.Marks, position);
    mark = decoded.Digits[static_cast<std::size_t>(position - 1)] == Unreadable
               ? DigitMark::Unreadable
               : DigitMark::Wrong;
  }

  const std::size_t flipped = reception.Flipped.size();
  std::size_t repaired = 0;
  for (DigitMark mark : received.Marks) repaired += mark == DigitMark::Repaired ? 1 : 0;
  strip.Counts.push_back(fmt::format("Ошибок в канале: {}", flipped));
  strip.Counts.push_back(fmt::format("Обнаружено: {}, исправлено: {} из {}",
                                     reception.Decoded.Detected.size(), repaired, flipped));
  std::string wrong = fmt::format("Неверных бит: {}", reception.Errors.size());
  if (const std::optional<double> times = Multiplication(reception)) {
    wrong += fmt::format(", ×{} на ошибку", ReadoutNumber(*times));
  }
  strip.Counts.push_back(std::move(wrong));
  return strip;
}

void FormErrors::Follow(std::string_view form) {
  if (form == Form) return;
  Form.assign(form);
  Flips.clear();
}

void FormErrors::Toggle(int position) {
  const auto at = std::lower_bound(Flips.begin(), Flips.end(), position);
  if (at != Flips.end() && *at == position) {
    Flips.erase(at);
  } else {
    Flips.insert(at, position);
  }
}

void FormErrors::DrawAtRandom(double rate) {
  Flips = RandomFlips(Form.size(), rate, Seed++);
}

std::size_t ColumnOfBit(const CodedFormKind& kind, std::size_t bit, std::size_t bits) {
  const std::size_t data = kind.DataColumns.size();
  const auto word = static_cast<std::size_t>(kind.WordLength);
  const std::size_t words = bits / data;
  if (bit >= words * data) return words * word + (bit - words * data);
  return bit / data * word + static_cast<std::size_t>(kind.DataColumns[bit % data]);
}

std::size_t FirstBitAt(const CodedFormKind& kind, std::size_t column) {
  return column / static_cast<std::size_t>(kind.WordLength) * kind.DataColumns.size();
}

}  // namespace torival
