/*
 * Words the coding rules as Russian text for the learner. The line codes and the Hamming code have
 * fixed sentences, while the scrambler and 4B/5B texts are put together from the data the
 * calculation uses. No state is kept: each call builds its string anew, and texts of several lines
 * are joined with line feeds.
 */
#include "Rules.h"

#include <QStringList>

#include "Text.h"
#include "coding/BlockCodes.h"
#include "coding/Scramble.h"

namespace {

/** "I(k) ⊕ I(k−3)" for the offsets that reach a position at or after 1. */
QString InputSum(const std::vector<int>& offsets) {
  // Offset 0 is written as I(k) instead of I(k−0); an empty list gives an empty string.
  QStringList terms;
  for (int d : offsets) {
    terms << (d == 0 ? QStringLiteral("I(k)") : QStringLiteral("I(k−%1)").arg(d));
  }
  return terms.join(QStringLiteral(" ⊕ "));
}

}  // namespace

QString LineCodeRule(torival::LineCode code) {
  using torival::LineCode;
  switch (code) {
    case LineCode::Nrz:
      return QStringLiteral(
          "NRZ: бит 1 — уровень −1, бит 0 — уровень +1 на всю длительность бита.");
    case LineCode::Ami:
      return QStringLiteral(
          "AMI: бит 0 — уровень 0; единицы поочерёдно +1 и −1 на всю длительность бита, первая "
          "единица +1. Счёт единиц последовательности 1 продолжается в последовательности 2.");
    case LineCode::BipolarPulse:
      return QStringLiteral(
          "Биполярный импульсный: бит 1 — импульс +1, бит 0 — импульс −1 в первой половине "
          "бита; во второй половине уровень 0 (импульс шириной в половину бита).");
    case LineCode::Manchester:
      return QStringLiteral(
          "Манчестерский: бит 1 — переход с −1 на +1 в середине бита, бит 0 — переход с +1 на "
          "−1 в середине бита.");
    case LineCode::Miller:
      return QStringLiteral(
          "Миллера: линия начинается с уровня +1; бит 1 — переход в середине бита; бит 0 после "
          "бита 0 — переход в начале бита; бит 0 после единицы — без перехода.");
  }
  // Reached only by a value that is none of the codes above.
  return {};
}

QString ScramblerRule(const torival::ScramblerRow& row) {
  // Taps 5 and 7 become "O(k−5) ⊕ O(k−7)", appended after I(k) in the recursion line.
  QStringList taps;
  for (int t : row.Taps) taps << QStringLiteral("O(k−%1)").arg(t);
  QStringList lines;
  lines << QStringLiteral("I — вход, O — результат, ⊕ — сумма по модулю 2.");
  lines << QStringLiteral("Позиции 1–%1: O(k) = I(k).").arg(row.CopiedPrefix);
  // The start-up stretch lies between the copied prefix and the recursion and may be empty. A
  // prefix of 3 with recursion from 6 gives positions 4–5; with recursion from 4 the line is left
  // out.
  if (row.RecursionFrom - 1 > row.CopiedPrefix) {
    lines << QStringLiteral("Позиции %1–%2: O(k) = %3 (слагаемые с номером меньше 1 опускаются).")
                 .arg(row.CopiedPrefix + 1)
                 .arg(row.RecursionFrom - 1)
                 .arg(InputSum(row.StartUpOffsets));
  }
  lines << QStringLiteral("С позиции %1: O(k) = I(k) ⊕ %2.")
               .arg(row.RecursionFrom)
               .arg(taps.join(QStringLiteral(" ⊕ ")));
  lines << QStringLiteral("Цифры 2–9 считаются по чётности.");
  return lines.join(QLatin1Char('\n'));
}

QString Code4B5BRule() {
  QStringList lines{QStringLiteral("4B/5B: каждая группа из 4 бит заменяется кодом из 5 бит:")};
  QStringList row;
  for (int group = 0; group < 16; ++group) {
    // The highest bit comes first: group 5 gives "0101".
    const std::string bits = {
        static_cast<char>('0' + (group >> 3 & 1)), static_cast<char>('0' + (group >> 2 & 1)),
        static_cast<char>('0' + (group >> 1 & 1)), static_cast<char>('0' + (group & 1))};
    // The code is asked of the encoder itself, so no second table is kept here.
    row << QStringLiteral("%1 → %2").arg(ToQString(bits),
                                         ToQString(torival::Code4B5B(bits, false).Plain));
    // Four pairs a line; 16 divides evenly by 4, so nothing is left in row after the loop.
    if (row.size() == 4) {
      lines << row.join(QStringLiteral("   "));
      row.clear();
    }
  }
  lines << QStringLiteral("Длина не кратна 4 — «%1»; группа с цифрой 2–9 остаётся как есть.")
               .arg(ToQString(torival::NotMultipleOf4));
  return lines.join(QLatin1Char('\n'));
}

// For 1011 the equations give p1 = 0, p2 = 1 and p3 = 0, so the word is 0110011. The equations and
// the bit order are fixed text and must be edited by hand if the encoder's order changes.
QString HammingRule() {
  return QStringLiteral(
      "Хэминг 7/4: группа из 4 бит d1 d2 d3 d4 даёт слово p1 p2 d1 p3 d2 d3 d4,\n"
      "p1 = d1 ⊕ d2 ⊕ d4,  p2 = d1 ⊕ d3 ⊕ d4,  p3 = d2 ⊕ d3 ⊕ d4.\n"
      "С запятыми контрольные биты показаны в скобках: (p1)(p2)d1(p3)d2d3d4.\n"
      "Остаток из 1–3 бит не кодируется.");
}
