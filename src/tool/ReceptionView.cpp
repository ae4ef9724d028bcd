#include "ReceptionView.h"

#include "TableText.h"

#include "Design.h"
#include "recalc/FloatText.h"
#include "recalc/TypedNumber.h"
#include "signal/RunError.h"

#include <fmt/format.h>
#include <algorithm>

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

StripContents StripOf(const Reception& reception, std::string_view sent) {
  StripContents strip;
  StripRow& received = strip.Rows[static_cast<std::size_t>(StripRowKind::Received)];
  received.Caption = TextOf("reception.received");
  received.Digits = reception.Received;
  received.Marks.assign(received.Digits.size(), DigitMark::Plain);
  auto at = [](std::vector<DigitMark>& marks, int position) -> DigitMark& {
    return marks[static_cast<std::size_t>(position - 1)];
  };
  for (int position : reception.Decoded.Detected)
    at(received.Marks, position) = DigitMark::Detected;
  for (int position : reception.Flipped) at(received.Marks, position) = DigitMark::Flipped;
  for (int position : reception.Decoded.Corrected) {
    DigitMark& mark = at(received.Marks, position);
    mark = mark == DigitMark::Flipped ? DigitMark::Repaired : DigitMark::Miscorrected;
  }

  StripRow& sentRow = strip.Rows[static_cast<std::size_t>(StripRowKind::Sent)];
  sentRow.Caption = TextOf("reception.sent");
  sentRow.Digits.assign(sent);
  sentRow.Marks.assign(sent.size(), DigitMark::Plain);

  StripRow& decoded = strip.Rows[static_cast<std::size_t>(StripRowKind::Decoded)];
  decoded.Caption = TextOf("reception.decoded");
  decoded.Digits = reception.Decoded.Bits;
  decoded.Digits.resize(std::max(decoded.Digits.size(), sent.size()), ' ');
  decoded.Marks.assign(decoded.Digits.size(), DigitMark::Plain);
  for (int position : reception.Errors) {
    DigitMark& mark = at(decoded.Marks, position);
    mark = decoded.Digits[static_cast<std::size_t>(position - 1)] == Unreadable
               ? DigitMark::Unreadable
               : DigitMark::Wrong;
  }

  if (reception.Received.empty() && !sent.empty()) {
    // 4B/5B refuses a length that is not a multiple of 4: nothing was sent to go wrong.
    decoded.Marks.assign(decoded.Digits.size(), DigitMark::Plain);
    strip.Counts.emplace_back(TextOf("reception.nothingSent"));
    return strip;
  }
  const std::size_t flipped = reception.Flipped.size();
  std::size_t repaired = 0;
  for (DigitMark mark : received.Marks) repaired += mark == DigitMark::Repaired ? 1 : 0;
  strip.Counts.push_back(Fill(TextOf("reception.flipped"), {{"count", std::to_string(flipped)}}));
  strip.Counts.push_back(Fill(TextOf("reception.detected"),
                              {{"detected", std::to_string(reception.Decoded.Detected.size())},
                               {"repaired", std::to_string(repaired)},
                               {"flipped", std::to_string(flipped)}}));
  const std::string wrong = std::to_string(reception.Errors.size());
  const std::optional<double> times = Multiplication(reception);
  strip.Counts.push_back(
      times ? Fill(TextOf("reception.multiplied"), {{"count", wrong}, {"times", ReadoutNumber(*times)}})
            : Fill(TextOf("reception.wrong"), {{"count", wrong}}));
  strip.Table = {{std::string(TextOf("reception.tsv.flipped")), std::to_string(flipped)},
                 {std::string(TextOf("reception.tsv.detected")), std::to_string(reception.Decoded.Detected.size())},
                 {std::string(TextOf("reception.tsv.repaired")), std::to_string(repaired)},
                 {std::string(TextOf("reception.tsv.wrong")), wrong}};
  if (times) strip.Table.push_back({std::string(TextOf("reception.tsv.times")), ReadoutNumber(*times)});
  return strip;
}

std::string StripCountsTsv(const StripContents& strip, std::string_view formCaption) {
  std::vector<std::vector<std::string>> rows = {{std::string(TextOf("reception.tsv.form")), std::string(formCaption)}};
  rows.insert(rows.end(), strip.Table.begin(), strip.Table.end());
  return TsvText(rows);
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

std::optional<StripMove> StripMoveOfKey(std::string_view key) {
  static constexpr std::pair<std::string_view, StripMove> Keys[] = {
      {"ArrowLeft", StripMove::Back},     {"ArrowRight", StripMove::On},
      {"PageUp", StripMove::PageBack},    {"PageDown", StripMove::PageOn},
      {"Home", StripMove::First},         {"End", StripMove::Last}};
  for (const auto& [name, move] : Keys) {
    if (name == key) return move;
  }
  return std::nullopt;
}

std::size_t StripCursorAfter(StripMove move, std::size_t cursor, std::size_t received,
                             std::size_t visible) {
  if (received == 0) return 0;
  const std::size_t last = received - 1;
  const std::size_t page = std::max<std::size_t>(1, visible > 0 ? visible - 1 : 0);
  const std::size_t at = std::min(cursor, last);
  switch (move) {
    case StripMove::Back:
      return at == 0 ? 0 : at - 1;
    case StripMove::On:
      return std::min(last, at + 1);
    case StripMove::PageBack:
      return at < page ? 0 : at - page;
    case StripMove::PageOn:
      return std::min(last, at + page);
    case StripMove::First:
      return 0;
    case StripMove::Last:
      return last;
  }
  return at;
}

std::size_t StripFirstColumnFor(std::size_t cursor, std::size_t first, std::size_t visible) {
  if (cursor < first) return cursor;
  const std::size_t shown = std::max<std::size_t>(1, visible);
  if (cursor >= first + shown) return cursor - shown + 1;
  return first;
}

void FormReception::Show(std::string_view form, std::string_view sent, bool changedMeanwhile) {
  if (changedMeanwhile) Errors.Flips.clear();
  Errors.Follow(form);
  Sent.assign(sent);
  Receive();
}

void FormReception::Toggle(int position) {
  if (position < 1 || static_cast<std::size_t>(position) > Errors.Form.size()) return;
  Errors.Toggle(position);
  Receive();
}

double ErrorRateOfPercent(std::string_view typed) {
  const std::optional<double> percent = ReadTypedNumber(typed);
  if (!percent || ErrorRateNotice(*percent / 100.0)) {
    throw RunError(std::string(TextOf("reception.badPercent")));
  }
  return *percent / 100.0;
}

std::string DefaultErrorPercent() {
  char digits[FloatTextSize];
  return {digits, WriteFloat(digits, static_cast<float>(DefaultErrorRate * 100.0))};
}

void FormReception::DrawAtRandom(double rate) {
  Errors.DrawAtRandom(rate);
  Receive();
}

void FormReception::Clear() {
  Errors.Flips.clear();
  Receive();
}

void FormReception::Receive() {
  Shown = StripOf(torival::Receive(Kind, Sent, Errors.Form, Errors.Flips), Sent);
}

std::size_t FormReception::Columns() const {
  const std::size_t bits = Shown.Rows[static_cast<std::size_t>(StripRowKind::Sent)].Digits.size();
  return std::max(Errors.Form.size(), bits == 0 ? 0 : ColumnOfBit(Kind, bits - 1, bits) + 1);
}

std::vector<DigitInView> FormReception::InView(StripRowKind row, std::size_t first,
                                               std::size_t count) const {
  std::vector<DigitInView> digits;
  const StripRow& strip = Shown.Rows[static_cast<std::size_t>(row)];
  const bool received = row == StripRowKind::Received;
  for (std::size_t at = received ? first : FirstBitAt(Kind, first); at < strip.Digits.size();
       ++at) {
    const std::size_t column = received ? at : ColumnOfBit(Kind, at, strip.Digits.size());
    if (column < first) continue;
    if (column >= first + count) break;
    digits.push_back({column, at});
  }
  return digits;
}

}  // namespace torival
