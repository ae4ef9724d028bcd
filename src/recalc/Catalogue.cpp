#include "Catalogue.h"

#include <algorithm>

#include "coding/Scramble.h"
#include "signal/CodeTheory.h"

namespace torival {

namespace {

/** "I(k) ⊕ I(k−3)" for the offsets that reach a position at or after 1. */
std::string InputSum(const std::vector<int>& offsets) {
  std::string sum;
  for (int d : offsets) {
    if (!sum.empty()) sum += " ⊕ ";
    sum += d == 0 ? std::string("I(k)") : "I(k−" + std::to_string(d) + ")";
  }
  return sum;
}

/** A scrambler's equations: copied positions, start-up positions, and the recursion. */
std::string ScramblerRule(const ScramblerRow& row) {
  std::string taps;
  for (int t : row.Taps) {
    if (!taps.empty()) taps += " ⊕ ";
    taps += "O(k−" + std::to_string(t) + ")";
  }
  std::string rule = "I — вход, O — результат, ⊕ — сумма по модулю 2.\n";
  rule += "Позиции 1–" + std::to_string(row.CopiedPrefix) + ": O(k) = I(k).\n";
  if (row.RecursionFrom - 1 > row.CopiedPrefix) {
    rule += "Позиции " + std::to_string(row.CopiedPrefix + 1) + "–" +
            std::to_string(row.RecursionFrom - 1) + ": O(k) = " + InputSum(row.StartUpOffsets) +
            " (слагаемые с номером меньше 1 опускаются).\n";
  }
  rule += "С позиции " + std::to_string(row.RecursionFrom) + ": O(k) = I(k) ⊕ " + taps + ".\n";
  rule += "Цифры 2–9 считаются по чётности.\n";
  rule += "Приём: с позиции " + std::to_string(row.RecursionFrom) + " I(k) = O(k) ⊕ " + taps +
          ", так что ошибка портит свой бит и биты через каждый отвод; в позициях запуска I(k) "
          "находится из принятой цифры и уже декодированных бит.";
  return rule;
}

std::string Code4B5BRule() {
  std::string rule = "4B/5B: каждая группа из 4 бит заменяется кодом из 5 бит:";
  for (int group = 0; group < 16; ++group) {
    const std::string bits = {
        static_cast<char>('0' + (group >> 3 & 1)), static_cast<char>('0' + (group >> 2 & 1)),
        static_cast<char>('0' + (group >> 1 & 1)), static_cast<char>('0' + (group & 1))};
    rule += group % 4 == 0 ? "\n" : "   ";
    rule += bits + " → " + Code4B5B(bits, false).Plain;
  }
  rule += "\nДлина не кратна 4 — «" + std::string(NotMultipleOf4) +
          "»; группа с цифрой 2–9 остаётся как есть.\n"
          "Приём: группа из 5 бит, которой нет в таблице, обнаруживается как ошибка.";
  return rule;
}

std::string HammingRule() {
  return "Хэминг 7/4: группа из 4 бит d1 d2 d3 d4 даёт слово p1 p2 d1 p3 d2 d3 d4,\n"
         "p1 = d1 ⊕ d2 ⊕ d4,  p2 = d1 ⊕ d3 ⊕ d4,  p3 = d2 ⊕ d3 ⊕ d4.\n"
         "С запятыми контрольные биты показаны в скобках: (p1)(p2)d1(p3)d2d3d4.\n"
         "Остаток из 1–3 бит передаётся как есть, без кодирования.\n"
         "Приём: три проверки, прочитанные как двоичное число, указывают позицию ошибки в слове; "
         "её бит исправляется.";
}

/** A scrambler as a coder: its result, grouped by eight when commas are asked for. */
template <const ScramblerRow& (*Row)()>
CodedForm Scrambled(std::string_view bits, bool commas) {
  std::string plain = Scramble(bits, Row());
  std::string shown = commas ? GroupByEight(plain) : plain;
  return {std::move(shown), std::move(plain)};
}

template <const ScramblerRow& (*Row)()>
Decoding Descrambled(std::string_view received) {
  return Descramble(received, Row());
}

template <const ScramblerRow& (*Row)()>
std::string ScramblerRuleOf() {
  return ScramblerRule(Row());
}

}  // namespace

constexpr std::array<int, 1> ScrambledColumns = {0};
constexpr std::array<int, 4> FourBFiveBColumns = {0, 1, 2, 3};
constexpr std::array<int, 4> HammingColumns = {2, 4, 5, 6};

const std::array<CodedFormKind, CodedFormCount>& CodedFormKinds() {
  static const std::array<CodedFormKind, CodedFormCount> kinds = {{
      {"scramble135", "Scramble135", "Скремблирование 1,3,5", 0, Scrambled<Scrambler135>,
       Descrambled<Scrambler135>, 1, ScrambledColumns, ScramblerRuleOf<Scrambler135>},
      {"scramble13579", "Scramble13579", "Скремблирование 1,3,5,7,9", 1, Scrambled<Scrambler13579>,
       Descrambled<Scrambler13579>, 1, ScrambledColumns, ScramblerRuleOf<Scrambler13579>},
      {"scramble246", "Scramble246", "Скремблирование 2,4,6", 3, Scrambled<Scrambler246>,
       Descrambled<Scrambler246>, 1, ScrambledColumns, ScramblerRuleOf<Scrambler246>},
      {"scramble2468", "Scramble2468", "Скремблирование 2,4,6,8", 4, Scrambled<Scrambler2468>,
       Descrambled<Scrambler2468>, 1, ScrambledColumns, ScramblerRuleOf<Scrambler2468>},
      {"coded4b5b", "Coded4B5B", "4b/5b", 5, Code4B5B, Decode4B5B, 5, FourBFiveBColumns,
       Code4B5BRule},
      {"codedHamming", "Hamming", "Хэминг 7/4", 2, CodeHamming, DecodeHamming, 7, HammingColumns,
       HammingRule},
  }};
  return kinds;
}

const std::array<LineCodeKind, AllLineCodes.size()>& LineCodeKinds() {
  static const std::array<LineCodeKind, AllLineCodes.size()> kinds = {{
      {LineCode::Nrz, "nrz",
       [] {
         return std::string(
             "NRZ: бит 1 — уровень −1, бит 0 — уровень +1 на всю длительность бита.");
       }},
      {LineCode::Ami, "ami",
       [] {
         return std::string(
             "AMI: бит 0 — уровень 0; единицы поочерёдно +1 и −1 на всю длительность бита, "
             "первая единица +1. Счёт единиц последовательности 1 продолжается в "
             "последовательности 2.");
       }},
      {LineCode::BipolarPulse, "rz",
       [] {
         return std::string(
             "Биполярный импульсный: бит 1 — импульс +1, бит 0 — импульс −1 в первой половине "
             "бита; во второй половине уровень 0 (импульс шириной в половину бита).");
       }},
      {LineCode::Manchester, "manchester",
       [] {
         return std::string(
             "Манчестерский: бит 1 — переход с −1 на +1 в середине бита, бит 0 — переход с +1 "
             "на −1 в середине бита.");
       }},
      {LineCode::Miller, "miller",
       [] {
         return std::string(
             "Миллера: линия начинается с уровня +1; бит 1 — переход в середине бита; бит 0 "
             "после бита 0 — переход в начале бита; бит 0 после единицы — без перехода.");
       }},
      {LineCode::Nrzi, "nrzi",
       [] {
         return std::string(
             "NRZI: до первого бита уровень +1; бит 1 меняет уровень на противоположный на всю "
             "длительность бита, бит 0 сохраняет его.");
       }},
      {LineCode::Mlt3, "mlt3",
       [] {
         return std::string(
             "MLT-3: уровень проходит по кругу 0, +1, 0, −1, 0, +1, … — на шаг при каждом бите 1; "
             "бит 0 сохраняет уровень. До первого бита уровень 0, следующий шаг — вверх.");
       }},
      {LineCode::TwoB1Q, "2b1q",
       [] {
         return std::string(
             "2B1Q: биты берутся парами (1 и 2, 3 и 4, …); пара передаёт один уровень на два "
             "битовых интервала: 10 — +1, 11 — +1/3, 01 — −1/3, 00 — −1. К нечётному числу "
             "битов дописывается 0, и сигнал длится на один битовый интервал больше.");
       }},
      {LineCode::Hdb3, "hdb3",
       [] {
         return std::string(
             "HDB3: AMI (первая единица +1, далее поочерёдно), но каждые четыре нуля подряд, "
             "считая слева, заменяются: на 000V, если после последней V было нечётное число "
             "единиц, и на B00V, если чётное (до первой V счёт идёт с начала, ноль — чётное). "
             "B — импульс, противоположный предыдущему; V — импульс той же полярности, что "
             "предыдущий (нарушение). До первого импульса предыдущим считается −1.");
       }},
      {LineCode::B8zs, "b8zs",
       [] {
         return std::string(
             "B8ZS: AMI (первая единица +1, далее поочерёдно), но каждые восемь нулей подряд, "
             "считая слева, заменяются на 000VB0VB: при полярности P последнего импульса перед "
             "ними (до первого импульса −1) уровни 0, 0, 0, P, −P, 0, −P, P; следующая единица "
             "— −P.");
       }},
  }};
  return kinds;
}

std::span<const SignalPropertyKind> SignalPropertyKinds() {
  using P = const SignalProperties&;
  constexpr std::optional<double> (*none)(LineCode) = nullptr;
  static constexpr SignalPropertyKind Kinds[] = {
      {"bits", "Число бит", "", "Сколько бит передаёт сигнал.", true,
       [](P p) -> std::optional<double> { return static_cast<double>(p.Bits); }, none},
      {"levels", "Число уровней", "",
       "Сколько различных уровней принимает сигнал. Больше уровней — больше бит на символ, но "
       "меньше расстояние между уровнями и запас помехоустойчивости.",
       true, [](P p) -> std::optional<double> { return static_cast<double>(p.Levels); }, none},
      {"dc", "Постоянная составляющая", "",
       "Среднее значение сигнала за всё время. Трансформаторы и разделительные конденсаторы "
       "линии её не пропускают, поэтому хороший линейный код её не передаёт: у "
       "сбалансированного кода для случайных бит она равна 0.",
       false, [](P p) -> std::optional<double> { return p.Dc; },
       // Every code here is balanced: its levels average 0 over random bits.
       [](LineCode) -> std::optional<double> { return 0.0; }},
      {"rdsMin", "Дрейф базовой линии: минимум", "бит",
       "Наименьшее значение текущего интеграла сигнала ∫₀ᵗ s dt (от 0 в начале). Чем уже "
       "размах между минимумом и максимумом, тем меньше плывёт базовая линия приёмника; хороший "
       "код держит его ограниченным при любых данных.",
       false, [](P p) -> std::optional<double> { return p.RdsMin; }, none},
      {"rdsMax", "Дрейф базовой линии: максимум", "бит",
       "Наибольшее значение текущего интеграла сигнала ∫₀ᵗ s dt (от 0 в начале). Чем уже "
       "размах между минимумом и максимумом, тем меньше плывёт базовая линия приёмника; хороший "
       "код держит его ограниченным при любых данных.",
       false, [](P p) -> std::optional<double> { return p.RdsMax; }, none},
      {"longestFlat", "Самый длинный участок без перехода", "бит",
       "Самый длинный интервал, на котором сигнал не меняется (участки у концов сигнала тоже "
       "считаются). Столько времени приёмник держит синхронизацию без подсказки сигнала; "
       "хороший код ограничивает его при любых данных.",
       false, [](P p) -> std::optional<double> { return p.LongestFlat; }, none},
      {"transitionsPerBit", "Переходов на бит", "",
       "Число смен уровня внутри сигнала, деленное на число битовых интервалов. Чем больше "
       "переходов, тем легче приёмнику держать синхронизацию, но тем шире спектр.",
       false, [](P p) -> std::optional<double> { return p.TransitionsPerBit; },
       [](LineCode code) -> std::optional<double> { return ExpectedTransitionsPerBit(code); }},
      {"shareBelowHalfRate", "Доля энергии ниже w = π", "",
       "Доля энергии сигнала на частотах до половины битовой скорости (w ≤ π), по точкам "
       "спектра. Чем она больше, тем уже полоса, нужная коду.",
       false, [](P p) -> std::optional<double> { return p.ShareBelowHalfRate; }, none},
      {"shareBelowRate", "Доля энергии ниже w = 2π", "",
       "Доля энергии сигнала на частотах до битовой скорости (w ≤ 2π), по точкам спектра. Чем "
       "она больше, тем уже полоса, нужная коду.",
       false, [](P p) -> std::optional<double> { return p.ShareBelowRate; }, none},
      {"band90", "Полоса 90 % энергии", "рад/бит",
       "Наименьшая частота спектра, до которой набирается 90 % энергии сигнала; «> 8», если "
       "и на последней точке спектра её меньше. Чем она ниже, тем уже полоса, нужная коду.",
       false, [](P p) { return p.Band90; }, none},
  };
  return Kinds;
}

const LineCodeKind& KindOf(LineCode code) {
  return LineCodeKinds()[static_cast<std::size_t>(LineCodeNumber(code) - 1)];
}

std::string CounterText(std::string_view count) {
  return "Введено " + std::string(count) + " символов";
}

std::string DoesNotFitNotice(std::size_t length, std::size_t limit) {
  return "Кодовая последовательность (" + std::to_string(length) +
         " символов) не помещается в поле 2 (не более " + std::to_string(limit) +
         " символов). Последовательность 2 не изменена.";
}

std::string TooLongForFieldNotice(std::string_view field, std::string_view length,
                                  std::string_view limit) {
  const std::string number(field);
  return "Текст из " + std::string(length) + " символов не помещается в поле " + number +
         " (не более " + std::string(limit) + " символов). Последовательность " + number +
         " не изменена.";
}

std::string LineCodeKeys(Sequence sequence) {
  std::string keys;
  for (const LineCode code : OfferedLineCodes(sequence)) {
    if (!keys.empty()) keys += ", ";
    keys += KindOf(code).Key;
  }
  return keys;
}

std::string FileNotice(std::string_view name, std::string_view reason) {
  return "«" + std::string(name) + "»: " + std::string(reason);
}

std::string BrokenLinkNotice(std::string_view reason) {
  return "Ссылка повреждена: " + std::string(reason.empty() ? "данные не читаются" : reason);
}

std::string UnkeptSequencesNotice(std::span<const std::size_t> sequences) {
  std::vector<std::size_t> named(sequences.begin(), sequences.end());
  std::sort(named.begin(), named.end());
  std::string numbers;
  for (const std::size_t sequence : named) {
    if (!numbers.empty()) numbers += " и ";
    numbers += std::to_string(sequence + 1);
  }
  return named.size() > 1
             ? "Последовательности " + numbers +
                   " слишком велики для хранилища браузера и не сохранятся до следующего посещения."
             : "Последовательность " + numbers +
                   " слишком велика для хранилища браузера и не сохранится до следующего "
                   "посещения.";
}

std::string TooLargeFileNotice(std::string_view name, std::uintmax_t limitBytes) {
  return FileNotice(name, "файл больше " + std::to_string(limitBytes >> 20) + " МиБ.");
}

std::optional<std::size_t> CodedFormIndex(std::string_view key) {
  const auto& kinds = CodedFormKinds();
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i].Key == key) return i;
  }
  return std::nullopt;
}

std::optional<LineCode> LineCodeOfKey(std::string_view key) {
  for (const LineCodeKind& kind : LineCodeKinds()) {
    if (kind.Key == key) return kind.Code;
  }
  return std::nullopt;
}

std::span<const PenStyleKind> PenStyleKinds() {
  static constexpr float Dash[] = {4, 2};
  static constexpr float Dot[] = {1, 2};
  static constexpr float DashDot[] = {4, 2, 1, 2};
  static constexpr float DashDotDot[] = {4, 2, 1, 2, 1, 2};
  static constexpr PenStyleKind Kinds[] = {{"solid", {}},
                                           {"dash", Dash},
                                           {"dot", Dot},
                                           {"dashdot", DashDot},
                                           {"dashdotdot", DashDotDot}};
  return Kinds;
}

std::string InternalErrorNotice(std::string_view what) {
  std::string notice = "Внутренняя ошибка программы";
  if (!what.empty()) notice += ": " + std::string(what);
  return notice;
}

}  // namespace torival
