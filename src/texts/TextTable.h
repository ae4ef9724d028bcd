#pragma once

// The table itself: every text a learner can see or read in the window, on the page or from
// torival-cli, UTF-8, each under its key. Texts.h reads it; nothing else includes it. A {name}
// in a text is filled in where it is said (Fill); the page fills in its own the same way.

#include <string_view>

namespace torival {

/** One text under its key, in each language. */
struct TextEntry {
  std::string_view Key;
  std::string_view Russian;
  std::string_view English;
};

inline constexpr TextEntry TextTable[] = {
    // The program and its window.
    {"app.title", "Ториваль сигналов",
     "Torival Signals"},
    {"app.short", "Ториваль",
     "Torival"},
    {"app.description",
     "Линейные коды, скремблирование, 4B/5B и код Хэмминга: сигналы и их амплитудные спектры, "
     "точно посчитанные прямо в браузере, и без сети.",
     "Line codes, scrambling, 4B/5B and Hamming code: signals and their amplitude spectra, "
     "computed exactly right in the browser, and offline."},
    {"app.installDescription",
     "Линейные коды, кодированные формы последовательности и амплитудные спектры сигналов",
     "Line codes, coded forms of a sequence and the amplitude spectra of signals"},

    {"language.choice", "Язык / Language", "Язык / Language"},
    {"language.ru", "Русский", "Русский"},
    {"language.en", "English", "English"},

    // The sequences' controls.
    {"input.sequences", "Входная последовательность:",
     "Input sequence:"},
    {"input.randomBits", "Произвольно",
     "Random"},
    {"input.randomBitsTip", "Случайные биты в последовательность 1",
     "Random bits into sequence 1"},
    {"input.code", "Тип кодирования:",
     "Line code:"},
    {"input.codeDefault", "Значение по умолчанию \"Потенциальный код NRZ\"",
     "Default: \"NRZ code\""},
    {"input.chooseCode", "Выберите тип кодирования",
     "Choose the line code"},
    {"replaced.default",
     "Последовательность {sequence} заменена образцом по умолчанию (было {count} символов).",
     "Sequence {sequence} was replaced by the default pattern (it held {count} characters)."},
    {"replaced.random", "Последовательность {sequence} заменена случайными битами (было {count} символов).",
     "Sequence {sequence} was replaced by random bits (it held {count} characters)."},
    {"replaced.form", "Последовательность {sequence} заменена кодированной формой (было {count} символов).",
     "Sequence {sequence} was replaced by a coded form (it held {count} characters)."},
    {"replaced.solution",
     "Последовательность {sequence} и ее код заменены решением задания (было {count} символов).",
     "Sequence {sequence} and its code were replaced by the exercise's solution (it held {count} "
     "characters)."},
    {"replaced.undo", "Вернуть",
     "Undo"},
    {"replaced.undoTip", "Вернуть прежнее; в поле то же делает Ctrl+Z",
     "Put back what was there; Ctrl+Z in the field does the same"},
    {"replaced.close", "Скрыть",
     "Dismiss"},
    {"input.notABit", "Символ {position} в последовательности {sequence} — не 0 и не 1",
     "Character {position} of sequence {sequence} is neither 0 nor 1"},
    {"input.onlyBits", "Только 0 и 1",
     "Only 0 and 1"},
    {"input.counter", "Введено {count} символов",
     "{count} characters typed"},
    {"input.commas", "ставить запятые",
     "show commas"},
    {"input.colour", "Цвет последовательности {number}",
     "Colour of sequence {number}"},
    {"input.width", "Толщина линии",
     "Line width"},
    {"input.widthOf", "Толщина линии {number}",
     "Line width {number}"},
    {"input.thicker", "Толще",
     "Thicker"},
    {"input.thinner", "Тоньше",
     "Thinner"},
    {"input.style", "Стиль линии",
     "Line style"},
    {"input.styleOf", "Стиль линии: {style}",
     "Line style: {style}"},
    {"input.tooShort", "Количество символов не меньше 12",
     "At least 12 characters are needed"},
    {"input.doesNotFit",
     "Кодовая последовательность ({length} символов) не помещается в поле 2 (не более {limit} "
     "символов). Последовательность 2 не изменена.",
     "The coded sequence ({length} characters) does not fit into field 2 (at most {limit} "
     "characters). Sequence 2 is unchanged."},
    {"input.tooLongForField",
     "Текст из {length} символов не помещается в поле {number} (не более {limit} символов). "
     "Последовательность {number} не изменена.",
     "A text of {length} characters does not fit into field {number} (at most {limit} "
     "characters). Sequence {number} is unchanged."},

    // Pen styles, as a screen reader names them.
    {"pen.solid", "сплошная",
     "solid"},
    {"pen.dash", "штрих",
     "dash"},
    {"pen.dot", "пунктир",
     "dot"},
    {"pen.dashdot", "штрих-пунктир",
     "dash-dot"},
    {"pen.dashdotdot", "штрих-пунктир с двумя точками",
     "dash-dot-dot"},

    // The line codes: their names in the code lists, and their rules.
    {"code.nrz", "Потенциальный код NRZ",
     "NRZ code"},
    {"code.ami", "Биполярный код AMI (NRZI)",
     "Bipolar AMI code"},
    {"code.rz", "Биполярный импульсный код",
     "Bipolar RZ pulse code"},
    {"code.manchester", "Манчестерский код",
     "Manchester code"},
    {"code.miller", "Код Миллера",
     "Miller code"},
    {"code.nrzi", "Потенциальный код NRZI",
     "NRZI code"},
    {"code.mlt3", "Трехуровневый код MLT-3",
     "MLT-3 three-level code"},
    {"code.2b1q", "Код 2B1Q",
     "2B1Q code"},
    {"code.hdb3", "Код HDB3",
     "HDB3 code"},
    {"code.b8zs", "Код B8ZS",
     "B8ZS code"},
    {"code.unrz", "Униполярный код NRZ",
     "Unipolar NRZ code"},
    {"code.urz", "Униполярный код RZ",
     "Unipolar RZ code"},
    {"code.dmanchester", "Дифф. манчестерский код",
     "Diff. Manchester code"},
    {"code.pseudoternary", "Псевдотроичный код",
     "Pseudoternary code"},
    {"code.cmi", "Код CMI",
     "CMI code"},
    {"code.nrz.rule", "NRZ: бит 1 — уровень −1, бит 0 — уровень +1 на всю длительность бита.",
     "NRZ: bit 1 is level −1, bit 0 level +1, for the whole bit."},
    {"code.ami.rule",
     "AMI: бит 0 — уровень 0; единицы поочерёдно +1 и −1 на всю длительность бита, первая "
     "единица {first}.",
     "AMI: bit 0 is level 0; ones are +1 and −1 in turn for the whole bit, the first one "
     "{first}."},
    {"code.ami.note", "Счёт единиц последовательности 1 продолжается в последовательности 2.",
     "The count of ones of sequence 1 goes on in sequence 2."},
    {"code.rz.rule",
     "Биполярный импульсный: бит 1 — импульс +1, бит 0 — импульс −1 в первой половине бита; во "
     "второй половине уровень 0 (импульс шириной в половину бита).",
     "Bipolar RZ pulse: bit 1 is a pulse +1, bit 0 a pulse −1 in the first half of the bit; "
     "level 0 in the second half (a pulse half a bit wide)."},
    {"code.manchester.rule",
     "Манчестерский: бит 1 — переход {one} в середине бита, бит 0 — переход {zero} в середине "
     "бита.",
     "Manchester: bit 1 goes {one} in the middle of the bit, bit 0 {zero} in the middle of the "
     "bit."},
    {"rule.rise", "с −1 на +1",
     "from −1 to +1"},
    {"rule.fall", "с +1 на −1",
     "from +1 to −1"},
    {"rule.up", "вверх",
     "up"},
    {"rule.down", "вниз",
     "down"},
    {"code.miller.rule",
     "Миллера: линия начинается с уровня +1; бит 1 — переход в середине бита; бит 0 после бита "
     "0 — переход в начале бита; бит 0 после единицы и первый бит, если это 0, — без перехода.",
     "Miller: the line starts at level +1; bit 1 has a transition in the middle of the bit; "
     "bit 0 after bit 0 a transition at the start of the bit; bit 0 after a one, and a first "
     "bit 0, none."},
    {"code.nrzi.rule",
     "NRZI: до первого бита уровень {start}; бит 1 меняет уровень на противоположный на всю "
     "длительность бита, бит 0 сохраняет его.",
     "NRZI: level {start} before the first bit; bit 1 turns the level to its opposite for the "
     "whole bit, bit 0 keeps it."},
    {"code.mlt3.rule",
     "MLT-3: уровень проходит по кругу 0, +1, 0, −1, 0, +1, … — на шаг при каждом бите 1; бит 0 "
     "сохраняет уровень. До первого бита уровень 0, следующий шаг — {step}.",
     "MLT-3: the level goes round 0, +1, 0, −1, 0, +1, … one step at every bit 1; bit 0 keeps "
     "the level. Level 0 before the first bit, the next step {step}."},
    {"code.2b1q.rule",
     "2B1Q: биты берутся парами (1 и 2, 3 и 4, …); пара передаёт один уровень на два битовых "
     "интервала: 10 — +1, 11 — +1/3, 01 — −1/3, 00 — −1. К нечётному числу битов дописывается "
     "0, и сигнал длится на один битовый интервал больше.",
     "2B1Q: the bits are taken in pairs (1 and 2, 3 and 4, …); a pair sends one level for two "
     "bit intervals: 10 is +1, 11 +1/3, 01 −1/3, 00 −1. An odd count of bits gets a 0 "
     "appended, and the signal lasts one bit interval longer."},
    {"code.hdb3.rule",
     "HDB3: AMI (первая единица {first}, далее поочерёдно), но каждые четыре нуля подряд, "
     "считая слева, заменяются: на 000V, если после последней V было нечётное число единиц, и "
     "на B00V, если чётное ({parity}). B — импульс, противоположный предыдущему; V — импульс той "
     "же полярности, что предыдущий (нарушение). До первого импульса предыдущим считается "
     "{before}.",
     "HDB3: AMI (the first one {first}, then in turn), but every four zeros in a row, counted "
     "from the left, are replaced: by 000V if an odd number of ones went since the last V, by "
     "B00V if an even number ({parity}). B is a pulse opposite to the one before; V a pulse of "
     "the same polarity as the one before (a violation). Before the first pulse the one before "
     "is taken as {before}."},
    {"code.hdb3.parity.even", "до первой V счёт идёт с начала, ноль — чётное",
     "before the first V the count is from the start, and zero is even"},
    {"code.hdb3.parity.odd", "до первой V число единиц считается нечётным",
     "before the first V the number of ones is taken as odd"},
    {"code.b8zs.rule",
     "B8ZS: AMI (первая единица {first}, далее поочерёдно), но каждые восемь нулей подряд, "
     "считая слева, заменяются на 000VB0VB: при полярности P последнего импульса перед ними (до "
     "первого импульса {before}) уровни 0, 0, 0, P, −P, 0, −P, P; следующая единица — −P.",
     "B8ZS: AMI (the first one {first}, then in turn), but every eight zeros in a row, counted "
     "from the left, are replaced by 000VB0VB: with P the polarity of the last pulse before "
     "them ({before} before the first pulse), the levels 0, 0, 0, P, −P, 0, −P, P; the next one is "
     "−P."},

    {"code.unrz.rule",
     "Униполярный NRZ: бит 1 — уровень +1, бит 0 — уровень 0 на всю длительность бита.",
     "Unipolar NRZ: bit 1 is level +1, bit 0 level 0, for the whole bit."},
    {"code.unrz.note",
     "Средний уровень случайных битов 1/2: у спектра постоянная составляющая — дискретная линия "
     "на w = 0.",
     "Random bits have the mean level 1/2: the spectrum has a constant component, a discrete "
     "line at w = 0."},
    {"code.urz.rule",
     "Униполярный RZ: бит 1 — импульс +1 в первой половине бита, затем 0; бит 0 — уровень 0.",
     "Unipolar RZ: bit 1 is a pulse +1 in the first half of the bit, then 0; bit 0 is level "
     "0."},
    {"code.urz.note",
     "Средний уровень случайных битов 1/4: у спектра дискретные линии на w = 0 и на w = 2π.",
     "Random bits have the mean level 1/4: the spectrum has discrete lines at w = 0 and at "
     "w = 2π."},
    {"code.dmanchester.rule",
     "Дифференциальный манчестерский: переход в середине каждого бита; бит 0 добавляет переход "
     "в начале бита, бит 1 — без перехода в начале. До первого бита уровень {start}.",
     "Differential Manchester: a transition in the middle of every bit; bit 0 adds one at the "
     "start of the bit, bit 1 has none at the start. Level {start} before the first bit."},
    {"code.pseudoternary.rule",
     "Псевдотроичный: AMI с обратными ролями — бит 1 — уровень 0; нули поочерёдно +1 и −1 на "
     "всю длительность бита, первый ноль {first}.",
     "Pseudoternary: AMI with the roles swapped: bit 1 is level 0; zeros are +1 and −1 in "
     "turn for the whole bit, the first zero {first}."},
    {"code.cmi.rule",
     "CMI: бит 1 — поочерёдно +1 и −1 на всю длительность бита, первая единица {first}; бит 0 — "
     "−1 в первой половине и +1 во второй.",
     "CMI: bit 1 is +1 and −1 in turn for the whole bit, the first one {first}; bit 0 is −1 in "
     "the first half and +1 in the second."},
    {"code.cmi.note", "У спектра дискретная линия на w = 2π.",
     "The spectrum has a discrete line at w = 2π."},

    // The conventions textbooks differ in, set per sequence.
    {"conventions.button", "Соглашения…",
     "Conventions…"},
    {"conventions.buttonTip", "Соглашения последовательности {number}: полярность и начальные состояния кодов",
     "Conventions of sequence {number}: the codes' polarity and starting states"},
    {"conventions.title", "Соглашения последовательности {number}",
     "Conventions of sequence {number}"},
    {"conventions.intro",
     "Учебники расходятся в нескольких соглашениях. По умолчанию — правила этой программы; "
     "соглашение меняет сигнал только у названных кодов.",
     "Textbooks differ in a few conventions. The defaults are this program's rules; a "
     "convention changes the signal of the codes it names only."},
    {"conventions.manchester", "Манчестерский код, бит 0:",
     "Manchester code, bit 0:"},
    {"conventions.manchester.down", "переход вниз (+1, затем −1)",
     "turns down (+1, then −1)"},
    {"conventions.manchester.up", "переход вверх (−1, затем +1)",
     "turns up (−1, then +1)"},
    {"conventions.start", "Начальный уровень (NRZI и дифф. манчестерский — до первого бита, MLT-3 — первый ненулевой):",
     "Starting level (NRZI and diff. Manchester: before the first bit; MLT-3: the first "
     "non-zero one):"},
    {"conventions.firstMark", "Первая метка (AMI, псевдотроичный, HDB3, B8ZS, CMI):",
     "First mark (AMI, pseudoternary, HDB3, B8ZS, CMI):"},
    {"conventions.hdb3Parity", "HDB3, число меток до первой подстановки:",
     "HDB3, count of marks before the first substitution:"},
    {"conventions.hdb3Parity.even", "чётное (первая подстановка B00V)",
     "even (first substitution B00V)"},
    {"conventions.hdb3Parity.odd", "нечётное (первая подстановка 000V)",
     "odd (first substitution 000V)"},
    {"conventions.plus", "+1",
     "+1"},
    {"conventions.minus", "−1",
     "−1"},
    {"conventions.defaults", "По умолчанию",
     "Defaults"},
    {"conventions.apply", "Применить",
     "Apply"},
    {"conventions.cancel", "Отмена",
     "Cancel"},
    {"conventions.error.pair", "Соглашение «{pair}» не в виде имя=значение.",
     "The convention “{pair}” is not of the form name=value."},
    {"conventions.error.name",
     "Неизвестное соглашение «{pair}»: есть manchester, start, firstMark и hdb3Parity.",
     "Unknown convention “{pair}”: there are manchester, start, firstMark and hdb3Parity."},
    {"conventions.error.value",
     "Неизвестное значение в «{pair}»: manchester=down|up, start=+1|-1, firstMark=+1|-1, "
     "hdb3Parity=even|odd.",
     "Unknown value in “{pair}”: manchester=down|up, start=+1|-1, firstMark=+1|-1, "
     "hdb3Parity=even|odd."},
    {"conventions.error.twice", "Соглашение «{pair}» задано дважды.",
     "The convention “{pair}” is given twice."},

    // The coded forms: their tabs' captions and their rules.
    {"form.scramble135", "Скремблирование 1,3,5",
     "Scrambling 1,3,5"},
    {"form.scramble13579", "Скремблирование 1,3,5,7,9",
     "Scrambling 1,3,5,7,9"},
    {"form.scramble246", "Скремблирование 2,4,6",
     "Scrambling 2,4,6"},
    {"form.scramble2468", "Скремблирование 2,4,6,8",
     "Scrambling 2,4,6,8"},
    {"form.coded4b5b", "4b/5b",
     "4b/5b"},
    {"form.codedHamming", "Хэминг 7/4",
     "Hamming 7/4"},
    {"form.coded8b10b", "8b/10b",
     "8b/10b"},
    {"form.scrambler.legend", "I — вход, O — результат, ⊕ — сумма по модулю 2.",
     "I is the input, O the result, ⊕ the sum modulo 2."},
    {"form.scrambler.copied", "Позиции 1–{last}: O(k) = I(k).",
     "Positions 1–{last}: O(k) = I(k)."},
    {"form.scrambler.startUp",
     "Позиции {first}–{last}: O(k) = {sum} (слагаемые с номером меньше 1 опускаются).",
     "Positions {first}–{last}: O(k) = {sum} (terms numbered below 1 are left out)."},
    {"form.scrambler.recursion", "С позиции {first}: O(k) = I(k) ⊕ {taps}.",
     "From position {first}: O(k) = I(k) ⊕ {taps}."},
    {"form.scrambler.digits", "Цифры 2–9 считаются по чётности.",
     "Digits 2–9 count by their parity."},
    {"form.scrambler.reception",
     "Приём: с позиции {first} I(k) = O(k) ⊕ {taps}, так что ошибка портит свой бит и биты через "
     "каждый отвод; в позициях запуска I(k) находится из принятой цифры и уже декодированных "
     "бит.",
     "Receiving: from position {first} I(k) = O(k) ⊕ {taps}, so that an error spoils its own "
     "bit and the bits one tap further each; at the start-up positions I(k) is found from the "
     "received digit and the bits already decoded."},
    {"form.scrambler.receptionRule",
     "Приём: с позиции {first} I(k) = O(k) ⊕ {taps}; в позициях запуска I(k) находится из "
     "принятой цифры и уже принятых бит.",
     "Receiving: from position {first} I(k) = O(k) ⊕ {taps}; at the start-up positions I(k) is "
     "found from the received digit and the bits already received."},
    {"form.coded4b5b.rule", "4B/5B: каждая группа из 4 бит заменяется кодом из 5 бит:",
     "4B/5B: each group of 4 bits is replaced by a code of 5 bits:"},
    {"form.coded4b5b.notMultipleOf4", "не кратно 4",
     "not a multiple of 4"},
    {"form.coded4b5b.otherLengths",
     "Длина не кратна 4 — «{shown}»; группа с цифрой 2–9 остаётся как есть.",
     "A length that is not a multiple of 4 gives “{shown}”; a group with a digit 2–9 stays as "
     "it is."},
    {"form.coded4b5b.reception",
     "Приём: группа из 5 бит, которой нет в таблице, обнаруживается как ошибка.",
     "Receiving: a group of 5 bits that is not in the table is detected as an error."},
    {"form.coded8b10b.rule",
     "8B/10B: каждая группа из 8 бит — байт HGFEDCBA (старший бит первым) — заменяется кодовой "
     "группой abcdei fghj из 10 бит: EDCBA (x) по таблице 5b/6b, HGF (y) по таблице 3b/4b. "
     "Несбалансированные коды берутся по текущему неравенству (RD): при RD −1 — с избытком "
     "единиц, при +1 — с избытком нулей, и RD меняет знак; в начале RD −1. Серия одинаковых цифр "
     "не длиннее 5, текущая сумма остаётся в пределах ±3 (±1 на границах групп).",
     "8B/10B: each group of 8 bits, a byte HGFEDCBA (highest bit first), is replaced by a "
     "code group abcdei fghj of 10 bits: EDCBA (x) by the 5b/6b table, HGF (y) by the 3b/4b "
     "table. Unbalanced codes are taken by the running disparity (RD): at RD −1 the one with "
     "more ones, at +1 the one with more zeros, and RD changes its sign; RD is −1 at the "
     "start. A run of equal digits is at most 5 long, and the running sum stays within ±3 (±1 "
     "at the groups' boundaries)."},
    {"form.coded8b10b.notMultipleOf8", "не кратно 8",
     "not a multiple of 8"},
    {"form.coded8b10b.otherLengths",
     "Длина не кратна 8 — «{shown}»; группа с цифрой 2–9 остаётся как есть.",
     "A length that is not a multiple of 8 gives “{shown}”; a group with a digit 2–9 stays as "
     "it is."},
    {"form.coded8b10b.reception",
     "Приём: подблок, которого нет в таблицах, и подблок не того неравенства обнаруживаются как "
     "ошибка.",
     "Receiving: a sub-block that is not in the tables, and a sub-block of the wrong "
     "disparity, are detected as errors."},
    {"form.codedHamming.rule",
     "Хэминг 7/4: группа из 4 бит d1 d2 d3 d4 даёт слово p1 p2 d1 p3 d2 d3 d4,\n"
     "p1 = d1 ⊕ d2 ⊕ d4,  p2 = d1 ⊕ d3 ⊕ d4,  p3 = d2 ⊕ d3 ⊕ d4.\n"
     "С запятыми контрольные биты показаны в скобках: (p1)(p2)d1(p3)d2d3d4.\n"
     "Остаток из 1–3 бит передаётся как есть, без кодирования.\n"
     "Приём: три проверки, прочитанные как двоичное число, указывают позицию ошибки в слове; её "
     "бит исправляется.",
     "Hamming 7/4: a group of 4 bits d1 d2 d3 d4 gives the word p1 p2 d1 p3 d2 d3 d4,\np1 = "
     "d1 ⊕ d2 ⊕ d4,  p2 = d1 ⊕ d3 ⊕ d4,  p3 = d2 ⊕ d3 ⊕ d4.\nWith commas the check bits are "
     "shown in brackets: (p1)(p2)d1(p3)d2d3d4.\nA remainder of 1–3 bits is sent as it is, "
     "without coding.\nReceiving: the three checks, read as a binary number, give the "
     "position of the error in the word; its bit is corrected."},
    {"form.codedHamming.question",
     "Хэминг 7/4: группа из 4 бит d1 d2 d3 d4 даёт слово p1 p2 d1 p3 d2 d3 d4,\n"
     "p1 = d1 ⊕ d2 ⊕ d4,  p2 = d1 ⊕ d3 ⊕ d4,  p3 = d2 ⊕ d3 ⊕ d4.\n"
     "Приём: проверки s1 = p1 ⊕ d1 ⊕ d2 ⊕ d4, s2 = p2 ⊕ d1 ⊕ d3 ⊕ d4, s3 = p3 ⊕ d2 ⊕ d3 ⊕ d4; "
     "число s3 s2 s1 (s3 — старший разряд) — позиция ошибки в слове, 0 — ошибки нет.",
     "Hamming 7/4: a group of 4 bits d1 d2 d3 d4 gives the word p1 p2 d1 p3 d2 d3 d4,\n"
     "p1 = d1 ⊕ d2 ⊕ d4,  p2 = d1 ⊕ d3 ⊕ d4,  p3 = d2 ⊕ d3 ⊕ d4.\n"
     "Receiving: the checks s1 = p1 ⊕ d1 ⊕ d2 ⊕ d4, s2 = p2 ⊕ d1 ⊕ d3 ⊕ d4, s3 = p3 ⊕ d2 ⊕ d3 ⊕ "
     "d4; the number s3 s2 s1 (s3 the high digit) is the error's position in the word, 0 for "
     "none."},
    {"form.copyMarker", "Копировать во вторую последовательность",
     "Copy into the second sequence"},
    {"form.copy", "Копировать",
     "Copy"},
    {"form.copyTip", "Копировать в буфер обмена",
     "Copy to the clipboard"},

    // The properties' tab page.
    {"properties.caption", "Свойства",
     "Properties"},
    {"properties.explanation",
     "Как линейный код оценивают, измеренное на сигнале каждой последовательности: постоянная "
     "составляющая, дрейф базовой линии, синхронизация и полоса. Наведите на строку, чтобы "
     "узнать, что она значит и чего от неё ждут.",
     "How a line code is judged, measured on each sequence's signal: the constant component, "
     "baseline wander, synchronisation and bandwidth. Hover over a row to learn what it means "
     "and what is wanted of it."},
    {"properties.withUnit", "{caption}, {unit}",
     "{caption}, {unit}"},
    {"properties.forRandomBits", "Для случайных бит: {values}.",
     "For random bits: {values}."},
    {"properties.expected", "{sequence} — {value} ({code})",
     "{sequence}: {value} ({code})"},
    {"properties.beyond", "> {value}",
     "> {value}"},
    {"unit.none", "", ""},
    {"unit.bits", "бит",
     "bits"},
    {"unit.radiansPerBit", "рад/бит",
     "rad/bit"},
    {"property.bits", "Число бит",
     "Bits"},
    {"property.bits.explanation", "Сколько бит передаёт сигнал.",
     "How many bits the signal carries."},
    {"property.levels", "Число уровней",
     "Levels"},
    {"property.levels.explanation",
     "Сколько различных уровней принимает сигнал. Больше уровней — больше бит на символ, но "
     "меньше расстояние между уровнями и запас помехоустойчивости.",
     "How many different levels the signal takes. More levels carry more bits per symbol, but "
     "lie closer together, with less margin against noise."},
    {"property.dc", "Постоянная составляющая",
     "Constant component"},
    {"property.dc.explanation",
     "Среднее значение сигнала за всё время. Трансформаторы и разделительные конденсаторы линии "
     "её не пропускают, поэтому хороший линейный код её не передаёт: у сбалансированного кода "
     "для случайных бит она равна 0. Униполярные коды её несут — в их спектре дискретная линия "
     "на w = 0.",
     "The signal's mean over the whole time. A line's transformers and coupling capacitors do "
     "not pass it, so a good line code does not send one: a balanced code's is 0 for random "
     "bits. The unipolar codes carry it, as a discrete line at w = 0 in their spectrum."},
    {"property.rdsMin", "Дрейф базовой линии: минимум",
     "Baseline wander: minimum"},
    {"property.rdsMin.explanation",
     "Наименьшее значение текущего интеграла сигнала ∫₀ᵗ s dt (от 0 в начале). Чем уже размах "
     "между минимумом и максимумом, тем меньше плывёт базовая линия приёмника; хороший код "
     "держит его ограниченным при любых данных.",
     "The least value of the signal's running integral ∫₀ᵗ s dt (from 0 at the start). The "
     "narrower the swing between the minimum and the maximum, the less the receiver's "
     "baseline wanders; a good code keeps it bounded for any data."},
    {"property.rdsMax", "Дрейф базовой линии: максимум",
     "Baseline wander: maximum"},
    {"property.rdsMax.explanation",
     "Наибольшее значение текущего интеграла сигнала ∫₀ᵗ s dt (от 0 в начале). Чем уже размах "
     "между минимумом и максимумом, тем меньше плывёт базовая линия приёмника; хороший код "
     "держит его ограниченным при любых данных.",
     "The greatest value of the signal's running integral ∫₀ᵗ s dt (from 0 at the start). The "
     "narrower the swing between the minimum and the maximum, the less the receiver's "
     "baseline wanders; a good code keeps it bounded for any data."},
    {"property.longestFlat", "Самый длинный участок без перехода",
     "Longest stretch without a transition"},
    {"property.longestFlat.explanation",
     "Самый длинный интервал, на котором сигнал не меняется (участки у концов сигнала тоже "
     "считаются). Столько времени приёмник держит синхронизацию без подсказки сигнала; хороший "
     "код ограничивает его при любых данных.",
     "The longest interval over which the signal does not change (the stretches at its ends "
     "count too). The receiver keeps its clock that long without a hint from the signal; a "
     "good code bounds it for any data."},
    {"property.transitionsPerBit", "Переходов на бит",
     "Transitions per bit"},
    {"property.transitionsPerBit.explanation",
     "Число смен уровня внутри сигнала, деленное на число битовых интервалов. Чем больше "
     "переходов, тем легче приёмнику держать синхронизацию, но тем шире спектр.",
     "The changes of level within the signal, divided by the number of bit intervals. The "
     "more transitions, the easier the receiver keeps its clock, but the wider the spectrum."},
    {"property.shareBelowHalfRate", "Доля энергии ниже w = π",
     "Energy below w = π"},
    {"property.shareBelowHalfRate.explanation",
     "Доля энергии сигнала на частотах до половины битовой скорости (w ≤ π), по точкам спектра. "
     "Чем она больше, тем уже полоса, нужная коду.",
     "The share of the signal's energy at frequencies up to half the bit rate (w ≤ π), over "
     "the points of the spectrum. The greater it is, the narrower the band the code needs."},
    {"property.shareBelowRate", "Доля энергии ниже w = 2π",
     "Energy below w = 2π"},
    {"property.shareBelowRate.explanation",
     "Доля энергии сигнала на частотах до битовой скорости (w ≤ 2π), по точкам спектра. Чем она "
     "больше, тем уже полоса, нужная коду.",
     "The share of the signal's energy at frequencies up to the bit rate (w ≤ 2π), over the "
     "points of the spectrum. The greater it is, the narrower the band the code needs."},
    {"property.band90", "Полоса 90 % энергии",
     "Band of 90 % of the energy"},
    {"property.band90.explanation",
     "Наименьшая частота спектра, до которой набирается 90 % энергии сигнала; «> 8», если и на "
     "последней точке спектра её меньше. Чем она ниже, тем уже полоса, нужная коду.",
     "The least frequency of the spectrum up to which 90 % of the signal's energy is "
     "gathered; “> 8” if even the last point of the spectrum has less. The lower it is, the "
     "narrower the band the code needs."},

    // The receiving strip under a coded form.
    {"reception.received", "Принято",
     "Received"},
    {"reception.sent", "Передано",
     "Sent"},
    {"reception.decoded", "Декодировано",
     "Decoded"},
    {"reception.randomErrors", "Случайные ошибки",
     "Random errors"},
    {"reception.noErrors", "Без ошибок",
     "No errors"},
    {"reception.nothingSent", "Форма пуста: передавать нечего",
     "The form is empty: there is nothing to send"},
    {"reception.rateExplanation", "Доля цифр в процентах, которые меняют «Случайные ошибки»",
     "The share of digits, in per cent, that “Random errors” changes"},
    {"reception.explanation",
     "Приём кодированной формы. Щелчок по цифре строки «Принято» (или пробел на ней) вносит "
     "ошибку канала: цифра меняется и становится красной; повторный щелчок её убирает. Под ней "
     "последовательность 1, какой её восстановил декодер: неверные биты красные, нечитаемые — "
     "«?». Зелёным — ошибка, которую декодер исправил; оранжевым — цифры, где он нашёл "
     "нарушение кода или исправил верную цифру.",
     "Receiving the coded form. A click on a digit of the “Received” row (or the space bar on "
     "it) makes a channel error: the digit changes and turns red; a second click takes it "
     "back. Below it, sequence 1 as the decoder restored it: wrong bits are red, unreadable "
     "ones “?”. Green is an error the decoder corrected; orange the digits where it found a "
     "breach of the code or corrected a right digit."},
    {"reception.flipped", "Ошибок в канале: {count}",
     "Channel errors: {count}"},
    {"reception.detected", "Обнаружено: {detected}, исправлено: {repaired} из {flipped}",
     "Detected: {detected}, corrected: {repaired} of {flipped}"},
    {"reception.wrong", "Неверных бит: {count}",
     "Wrong bits: {count}"},
    {"reception.multiplied", "Неверных бит: {count}, ×{times} на ошибку",
     "Wrong bits: {count}, ×{times} per error"},
    {"reception.outsideEmpty", "Позиция {position} вне кодированной формы: форма пуста",
     "Position {position} lies outside the coded form: the form is empty"},
    {"reception.outside",
     "Позиция {position} вне кодированной формы: в ней позиции от 1 до {length}",
     "Position {position} lies outside the coded form: its positions are 1 to {length}"},
    {"reception.badPercent", "Доля ошибок — число от 0 до 100 (в процентах), например 2,5",
     "The error rate is a number from 0 to 100 (per cent), such as 2.5"},
    {"reception.badRate", "Доля ошибок — число от 0 до 1",
     "The error rate is a number from 0 to 1"},

    // The channel.
    {"channel.caption", "Канал",
     "Channel"},
    {"channel.button", "Канал…",
     "Channel…"},
    {"channel.lowPass", "Фильтр нижних частот, fc =",
     "Low-pass filter, fc ="},
    {"channel.cutoffUnit", "битовой скорости",
     "of the bit rate"},
    {"channel.cutoffField", "fc, битовой скорости",
     "fc, of the bit rate"},
    {"channel.ebn0", "Eb/N0, дБ",
     "Eb/N0, dB"},
    {"channel.noise", "шум, Eb/N0, дБ",
     "noise, Eb/N0, dB"},
    {"channel.seed", "зерно",
     "seed"},
    {"channel.showReceived", "принятый сигнал на графике сигналов",
     "received signal on the signal chart"},
    {"channel.eye", "Глаз {number}: {code}",
     "Eye {number}: {code}"},
    {"channel.berChart", "Вероятность ошибки на бит",
     "Bit error probability"},
    {"channel.measured", "измерено {number}",
     "measured {number}"},
    {"channel.cutoffNotNumber", "Полоса канала fc должна быть числом",
     "The channel's band fc must be a number"},
    {"channel.ebn0NotNumber", "Eb/N0 должно быть числом децибел",
     "Eb/N0 must be a number of decibels"},
    {"channel.badSeed", "Зерно шума должно быть целым неотрицательным числом",
     "The noise seed must be a whole number, not negative"},
    {"channel.ebn0Range", "Eb/N0 должно лежать от {low} до {high} дБ",
     "Eb/N0 must lie from {low} to {high} dB"},
    {"channel.cutoffRange", "Полоса канала fc должна лежать от {low} до {high} битовой скорости",
     "The channel's band fc must lie from {low} to {high} of the bit rate"},
    {"channel.progress", "Расчет канала…",
     "Computing the channel…"},
    {"channel.bits", "Бит: {bits}, ошибок: {errors}",
     "Bits: {bits}, errors: {errors}"},
    {"channel.ber", "BER: {ber} (теория {theory})",
     "BER: {ber} (theory {theory})"},
    {"channel.violations", "Нарушений кода: {count}",
     "Code violations: {count}"},
    {"channel.noEye", "Глаз: нет бит",
     "Eye: no bits"},
    {"channel.eyeClosed", "Глаз закрыт",
     "Eye closed"},
    {"channel.eyeOpening", "Раскрыв глаза: {percent} %",
     "Eye opening: {percent} %"},
    {"channel.explanation",
     "Обе последовательности проходят через канал: фильтр нижних частот первого порядка с "
     "частотой среза fc (в долях битовой скорости) и белый гауссов шум при отношении Eb/N0, где "
     "Eb — средняя энергия сигнала на бит. Приёмник интегрирует каждую половину бита "
     "(согласованный фильтр прямоугольных импульсов) и решает по правилу своего кода. Глаз — "
     "выход этого фильтра, наложенный на два битовых интервала; пунктир — моменты решения. "
     "График справа: измеренная доля ошибок при том же шуме (точки) и теория для "
     "неограниченной полосы (линия).",
     "Both sequences pass through a channel: a first-order low-pass filter with the cutoff fc "
     "(in parts of the bit rate) and white Gaussian noise at the ratio Eb/N0, Eb being the "
     "signal's mean energy per bit. The receiver integrates each half bit (the matched filter "
     "of rectangular pulses) and decides by its code's rule. The eye is that filter's output "
     "laid over two bit intervals; the dotted lines are the moments of decision. The chart on "
     "the right: the measured share of errors at the same noise (dots) and the theory for an "
     "unlimited band (line)."},

    // The charts.
    {"chart.signal", "Сигналы",
     "Signals"},
    {"chart.spectrum", "Ториваль  сигналов",
     "Torival  Signals"},
    {"chart.signalLabel", "График сигналов",
     "Chart of the signals"},
    {"chart.spectrumLabel", "График спектров",
     "Chart of the spectra"},
    {"chart.signalAxis", "t",
     "t"},
    {"chart.spectrumAxis", "w",
     "w"},
    {"chart.signalReadout", "t = {t}, k = {bit}",
     "t = {t}, k = {bit}"},
    {"chart.spectrumReadout", "w = {w}",
     "w = {w}"},
    {"chart.discreteLine", "{curve}: дискретная линия при w = {at}",
     "{curve}: discrete line at w = {at}"},
    {"chart.curve", "{curve}: {value}",
     "{curve}: {value}"},
    {"chart.theory", "теория",
     "theory"},
    {"chart.theoryCurve", "теория {number}",
     "theory {number}"},
    {"chart.theoryExplanation",
     "Пунктир: ожидаемая амплитуда для случайной последовательности той же длины и того же кода "
     "(равновероятные независимые биты), среднеквадратичное значение |A(w)| в единицах графика: "
     "модуль преобразования Фурье сигнала, деленный на число битовых интервалов, бит длится 1. "
     "Заливка: полоса, в которой лежат 90 % амплитуд одной последовательности (от 0.226 до 1.731 "
     "среднеквадратичного). Для кодов Миллера, MLT-3, HDB3 и B8ZS кривая — предел для длинных "
     "последовательностей.",
     "Dotted: the amplitude expected of a random sequence of the same length and code "
     "(equiprobable independent bits), the root mean square of |A(w)| in the chart's units: "
     "the modulus of the signal's Fourier transform divided by the number of bit intervals, a "
     "bit lasting 1. Shaded: the band in which 90 % of one sequence's amplitudes lie (from "
     "0.226 to 1.731 times the root mean square). For the Miller, MLT-3, HDB3 and B8ZS codes "
     "the curve is the limit for long sequences."},
    {"chart.hint",
     "Колесо мыши — масштаб, перетаскивание — сдвиг, двойной щелчок — исходный вид, правая "
     "кнопка (долгое касание, клавиша меню) — меню.",
     "Mouse wheel: zoom, drag: pan, double click: the original view, right button (long "
     "touch, menu key): menu."},
    {"chart.copyImage", "Копировать изображение",
     "Copy image"},
    {"chart.saveImage", "Сохранить изображение…",
     "Save image…"},
    {"chart.saveData", "Сохранить данные (CSV)…",
     "Save data (CSV)…"},
    {"chart.fitVertical", "Вписать по вертикали",
     "Fit vertically"},
    {"chart.saveImageTitle", "Сохранить изображение",
     "Save image"},
    {"chart.saveDataTitle", "Сохранить данные",
     "Save data"},
    {"chart.pngFilter", "Изображение PNG (*.png)",
     "PNG image (*.png)"},
    {"chart.pdfFilter", "Документ PDF (*.pdf)",
     "PDF document (*.pdf)"},
    {"chart.csvFilter", "Таблица CSV (*.csv)",
     "CSV table (*.csv)"},
    {"chart.imageRefused", "Браузер не дал записать изображение в буфер обмена.",
     "The browser did not let the image be written to the clipboard."},
    {"file.signal", "сигналы",
     "signals"},
    {"file.spectrum", "спектры",
     "spectra"},
    {"file.session", "сеанс",
     "session"},

    // The buttons along the bottom, and a run's progress.
    {"button.recalculate", "Расчет спектра",
     "Calculate spectrum"},
    {"button.quit", "Выход",
     "Quit"},
    {"button.print", "Печать результатов",
     "Print results"},
    {"button.grid", "показывать сетку",
     "show grid"},
    {"button.savePng", "Сохранить PNG",
     "Save PNG"},
    {"button.saveCsv", "Сохранить CSV",
     "Save CSV"},
    {"run.progress", "Расчет спектра…",
     "Calculating the spectrum…"},
    {"run.cancel", "Отмена",
     "Cancel"},
    {"run.cancelling", "Отмена…",
     "Cancelling…"},
    {"print.failed", "Printing failed",
     "Printing failed"},
    {"print.noPrinter", "There is no default printer currently selected",
     "There is no default printer currently selected"},

    // Sessions, links and files.
    {"session.open", "Открыть сеанс",
     "Open session"},
    {"session.openAction", "Открыть сеанс…",
     "Open session…"},
    {"session.openTip", "Открыть файл сеанса (.torival); файл можно и перетащить на страницу",
     "Open a session file (.torival); a file can also be dropped on the page"},
    {"session.save", "Сохранить сеанс",
     "Save session"},
    {"session.saveAction", "Сохранить сеанс…",
     "Save session…"},
    {"session.saveTip", "Сохранить последовательности и настройки в файл (.torival)",
     "Save the sequences and settings to a file (.torival)"},
    {"session.link", "Ссылка",
     "Link"},
    {"session.linkTip", "Скопировать ссылку, которая откроет страницу с этим сеансом",
     "Copy a link that opens the page with this session"},
    {"session.filter", "Сеанс Ториваль (*{suffix})",
     "Torival session (*{suffix})"},
    {"session.bitsFilter", "Биты в поле (*)",
     "Bits for the field (*)"},
    {"session.notRestored", "Сохраненный сеанс не восстановлен, окно начинает заново: {reason}",
     "The saved session was not restored, the window starts afresh: {reason}"},
    {"session.setAside", "Он сохранен как «{path}».",
     "It is kept as «{path}»."},
    {"session.notSetAside", "Отложить его не удалось, поэтому окно не будет его перезаписывать.",
     "It could not be set aside, so the window will not write over it."},
    {"session.linkTooLong", "Слишком длинно для ссылки — сохраните сеанс в файл",
     "Too long for a link: save the session to a file"},
    {"session.linkCopied", "Ссылка на сеанс скопирована в буфер обмена.",
     "The link to the session is copied to the clipboard."},
    {"session.clipboardRefused", "Браузер не дал записать в буфер обмена.",
     "The browser did not let the clipboard be written."},
    {"session.brokenLink", "Ссылка повреждена: {reason}",
     "The link is broken: {reason}"},
    {"session.unreadableLink", "данные не читаются",
     "its data do not read"},
    {"session.unkeptOne",
     "Последовательность {numbers} слишком велика для хранилища браузера и не сохранится до "
     "следующего посещения.",
     "Sequence {numbers} is too large for the browser's storage and will not be kept until "
     "the next visit."},
    {"session.unkeptMany",
     "Последовательности {numbers} слишком велики для хранилища браузера и не сохранятся до "
     "следующего посещения.",
     "Sequences {numbers} are too large for the browser's storage and will not be kept until "
     "the next visit."},
    {"session.and", " и ",
     " and "},
    {"session.wrongField", "В сеансе неверное поле \"{field}\": ожидается {expected}.",
     "The session has a wrong field \"{field}\": {expected} is expected."},
    {"session.expectBool", "true или false",
     "true or false"},
    {"session.expectBits", "строка из 0 и 1",
     "a string of 0 and 1"},
    {"session.expectCode", "один из кодов {keys}",
     "one of the codes {keys}"},
    {"session.expectConventions", "объект соглашений {pairs}",
     "an object of conventions {pairs}"},
    {"session.expectTab", "одна из кодированных форм {keys} или {properties}",
     "one of the coded forms {keys} or {properties}"},
    {"session.expectColour", "цвет вида \"#rrggbb\"",
     "a colour of the form \"#rrggbb\""},
    {"session.expectStyle", "один из стилей {keys}",
     "one of the styles {keys}"},
    {"session.expectWidth", "целое от {low} до {high}",
     "a whole number from {low} to {high}"},
    {"session.expectChannel", "объект полей канала",
     "an object of the channel's fields"},
    {"session.expectChannelText", "строка до 64 символов",
     "a string of up to 64 characters"},
    {"session.expectWindow", "{\"x\": целое, \"y\": целое}",
     "{\"x\": whole number, \"y\": whole number}"},
    {"session.expectLanguage", "\"ru\" или \"en\"",
     "\"ru\" or \"en\""},
    {"session.expectVersion", "номер версии формата",
     "the format's version number"},
    {"session.tooDeep",
     "Файл сеанса поврежден: скобки в нем вложены глубже {depth} уровней.",
     "The session file is damaged: its brackets nest deeper than {depth} levels."},
    {"session.notJson", "Файл сеанса поврежден или обрезан: это не текст JSON.",
     "The session file is damaged or cut short: it is no JSON text."},
    {"session.notSession", "Это не файл сеанса: в нем нет \"format\": \"{format}\".",
     "This is no session file: it has no \"format\": \"{format}\"."},
    {"session.newer",
     "Сеанс записан более новой версией программы (версия формата {version}); эта версия читает "
     "версию {supported}.",
     "The session was written by a newer version of the program (format version {version}); "
     "this version reads version {supported}."},
    // torival-cli: its help, its options and what it says of a command line it cannot take.
    {"cli.description",
     "Считает то же, что окно за один расчет, и печатает: кодированные формы последовательности 1, "
     "уровни, сигнал и амплитудный спектр обеих последовательностей.",
     "Computes what one recalculation of the window computes and prints it: the coded forms of "
     "sequence 1, the levels, the signal and the amplitude spectrum of both sequences."},
    {"cli.label.usage", "Вызов",
     "Usage"},
    {"cli.label.options", "ПАРАМЕТРЫ",
     "OPTIONS"},
    {"cli.label.group", "Параметры",
     "Options"},
    {"cli.usage", "вызов: ",
     "usage: "},
    {"cli.option.help", "Напечатать эту справку и выйти",
     "Print this help message and exit"},
    {"cli.option.version", "Напечатать версию и выйти",
     "Print the version and exit"},
    {"cli.option.seq1",
     "Последовательность 1, как ее вводят в поле; без нее поле пусто и обе последовательности "
     "получают образец по умолчанию; от 1 до 11 символов тоже дают образец",
     "Sequence 1 as typed into its field; left out, it is empty and both sequences take the "
     "default pattern; 1 to 11 characters take the default pattern too"},
    {"cli.option.seq2", "Последовательность 2, как ее вводят в поле (может быть пустой)",
     "Sequence 2 as typed into its field (may be empty)"},
    {"cli.option.seq1File",
     "Прочитать последовательность 1 из файла (одна строка; последний перевод строки отбрасывается)",
     "Read sequence 1 from a file instead (one line; a final line break is dropped)"},
    {"cli.option.seq2File", "Прочитать последовательность 2 из файла",
     "Read sequence 2 from a file instead"},
    {"cli.option.code",
     "Линейный код последовательности {sequence}: {keys} или текст из списка кодов (неизвестный "
     "текст дает {fallback}); по умолчанию {default}",
     "Line code of sequence {sequence}: {keys}, or a combo box text (an unknown text gives "
     "{fallback}); default {default}"},
    {"cli.option.conventions",
     "Соглашения, по которым передается код последовательности {sequence}: пары ИМЯ=ЗНАЧЕНИЕ через "
     "запятую: {names} (первое значение каждой — по умолчанию)",
     "The conventions sequence {sequence}'s code is sent by, as NAME=VALUE pairs separated by "
     "commas: {names} (the first value of each is the default)"},
    {"cli.option.lang",
     "Язык сообщений и текстов: ru или en; по умолчанию тот, что называет LC_ALL, LC_MESSAGES или "
     "LANG (русский, если не английский). Ключи JSON и заголовки CSV не меняются",
     "The language of the messages and texts: ru or en; by default LC_ALL, LC_MESSAGES or LANG "
     "says (Russian unless English). JSON keys and CSV headers stay as they are"},
    {"cli.option.commas", "Показать кодированные формы, как при отмеченном «{commas}»",
     "Show the coded forms as with «{commas}» ticked"},
    {"cli.option.format",
     "Формат вывода: json (по умолчанию) или csv; для --sheet — text (по умолчанию) или markdown",
     "Output format: json (default) or csv; for --sheet, text (default) or markdown"},
    {"cli.option.what", "С --format csv — какую таблицу печатать: {tables}",
     "With --format csv, the table to print: {tables}"},
    {"cli.option.session",
     "Прочитать ввод (последовательности, коды, соглашения, запятые и канал) из файла сеанса "
     "(.torival); то, что задано в командной строке, важнее",
     "Read the inputs (sequences, codes, conventions, commas and the channel) from a session file "
     "(.torival); what the command line gives overrides it"},
    {"cli.option.theory",
     "Добавить theory1 и theory2: на каждой частоте среднеквадратичную амплитуду случайной "
     "последовательности той же длины и того же кода и полосу, в которой лежат 90 % амплитуд одной "
     "последовательности ([w, amplitude, low, high])",
     "Add theory1 and theory2: at each frequency, the root-mean-square amplitude of a random "
     "sequence of the same length and code, and the band 90 % of one sequence's amplitudes lie in "
     "([w, amplitude, low, high])"},
    {"cli.option.properties",
     "Добавить properties1 и properties2: как код каждой последовательности оценивается по ее "
     "сигналу ({keys})",
     "Add properties1 and properties2: how each sequence's code is judged on its signal ({keys})"},
    {"cli.option.receive",
     "Добавить received: кодированную форму FORM последовательности 1, как ее декодирует приемник, "
     "после изменений --flip или --error-rate (form, flipped, decoded, errors, detected, "
     "corrected; позиции с 1); нужен --format json",
     "Add received: the coded form FORM of sequence 1 as its receiver decodes it, after the "
     "changes --flip or --error-rate make (form, flipped, decoded, errors, detected, corrected; "
     "positions from 1); needs --format json"},
    {"cli.option.flip",
     "С --receive: изменить цифры принятой формы в этих позициях (с 1, форма без запятых), "
     "например 3,17",
     "With --receive, change the digits of the received form at these positions (from 1, as the "
     "form is written without commas), e.g. 3,17"},
    {"cli.option.errorRate",
     "С --receive, вместо --flip: изменить каждую цифру принятой формы с этой вероятностью (от 0 до "
     "1)",
     "With --receive, instead of --flip: change each digit of the received form with this "
     "probability (0 to 1)"},
    {"cli.option.seed",
     "Зерно случайных изменений и шума канала, а также номер варианта задания: одно и то же зерно "
     "дает одни и те же цифры и тот же шум в каждой редакции (по умолчанию 1)",
     "Seed of the random changes and of the channel's noise, and an exercise's variant: the same "
     "seed gives the same digits and the same noise in every edition (default 1)"},
    {"cli.option.ebn0",
     "Добавить channel1 и channel2: обе последовательности через канал с белым гауссовым шумом при "
     "этом Eb/N0 в дБ (inf — без шума), решения принимает приемник каждого кода (bits, bitErrors, "
     "ber, berTheory, violations, eyeOpening)",
     "Add channel1 and channel2: both sequences through a channel with white Gaussian noise at "
     "this Eb/N0 in dB (inf: none), decided by each code's receiver (bits, bitErrors, ber, "
     "berTheory, violations, eyeOpening)"},
    {"cli.option.cutoff",
     "Ограничить полосу канала фильтром нижних частот первого порядка с этой частотой среза по "
     "уровню −3 дБ в единицах битовой скорости (тоже добавляет channel1 и channel2)",
     "Limit the channel's band with a first-order low-pass at this -3 dB frequency, in units of "
     "the bit rate (adds channel1 and channel2 too)"},
    {"cli.option.steps",
     "Добавить steps: как получается KEY (кодированная форма последовательности 1 или line1/line2 "
     "— линейный код последовательности), запись на каждый шаг (позиция с 1, правило, прочитано, "
     "состояние до и после, выход); HDB3 и B8ZS добавляют substitutions (bit, pulses B/V); нужен "
     "--format json",
     "Add steps: how KEY (a coded form of sequence 1, or line1/line2: a sequence's line code) is "
     "made, a record per step (position from 1, rule, read, state before and after, out); HDB3 "
     "and B8ZS add substitutions (bit, pulses B/V); needs --format json"},
    {"cli.option.exercise",
     "Добавить exercise: одно задание этого вида ({kinds}) по --seed, с текстом, тем, что дано, и "
     "ответом",
     "Add exercise: one exercise of this kind ({kinds}), made from --seed, with its text, what it "
     "gives and its answer"},
    {"cli.option.answer",
     "С --exercise: проверить этот ответ — объект JSON того же вида, что ответ задания (например "
     "{\"position\": 5, \"data\": \"1011\"}), — и добавить check: correct, неверные позиции (с 1) "
     "и поля с ошибкой",
     "With --exercise, check this answer, a JSON object shaped as the exercise's answer (e.g. "
     "{\"position\": 5, \"data\": \"1011\"}), and add check: correct, the wrong positions (from "
     "1) and the fields with a mistake"},
    {"cli.option.sheet",
     "Напечатать лист из N вариантов (зерна --seed, --seed + 1, ...) заданий вида --exercise или "
     "всех видов по очереди, а за ними ключ ответов, текстом или в markdown (от 1 до {most})",
     "Print a sheet of N variants (seeds --seed, --seed + 1, ...) of --exercise's kind, or of "
     "every kind in turn, and then their answer key, as text or markdown (1 to {most})"},
    {"cli.unknownCode", "неизвестный код «{code}»; последовательность {sequence} получает «{fallback}»",
     "unknown code «{code}»; sequence {sequence} uses «{fallback}»"},
    {"cli.millerFirstOnly",
     "код Миллера есть только у последовательности 1; последовательность 2 получает «{fallback}»",
     "Miller is offered for sequence 1 only; sequence 2 uses «{fallback}»"},
    {"cli.tooLong",
     "последовательность {sequence} длиннее {limit} символов — больше, чем может быть в "
     "последовательности",
     "sequence {sequence} is longer than {limit} characters, the most a sequence may have"},
    {"cli.option.test",
     "Контрольная работа класса: all (по заданию каждого вида) или виды с числами, например "
     "encode:2,hamming,identify; каждому учащемуся из --roster свои задания, выведенные из "
     "--secret. Выводит задания (JSON), листы учащихся (--format markdown | pdf) или файл теста "
     "для экрана (--format test)",
     "A class's test: all (one question of every kind) or kinds with counts such as "
     "encode:2,hamming,identify; every learner of --roster gets their own questions, drawn from "
     "--secret. Prints the questions (JSON), the learners' sheets (--format markdown | pdf) or a "
     "test file for the screen (--format test)"},
    {"cli.option.roster", "Список учащихся, CSV в UTF-8 со столбцами id и, по желанию, name и group",
     "The roster, CSV in UTF-8 with the columns id and optionally name and group"},
    {"cli.option.secret",
     "Секрет учителя, из которого выводятся задания; без него ответы не вычислить",
     "The teacher's secret the questions are drawn from; without it no answer can be computed"},
    {"cli.option.secretFile", "Файл с секретом учителя (его первая строка), вместо --secret",
     "A file holding the teacher's secret (its text), instead of --secret"},
    {"cli.option.codes", "Коды, из которых тест выбирает, через запятую (по умолчанию все)",
     "The codes a test draws from, by commas (all by default)"},
    {"cli.option.learner", "Только тест учащегося с этим id",
     "Only the test of the learner with this id"},
    {"cli.option.key", "Ключ учителя: ответ к каждому заданию",
     "The teacher's key: each question's answer"},
    {"cli.option.grade",
     "Оценить класс по файлам ответов из окна и страницы и таблицам CSV (id,number,answer), "
     "набранным с бумаги; выводит оценки (JSON, CSV или сводку PDF)",
     "Mark a class by the answer files of the window and the page and by CSV tables "
     "(id,number,answer) typed from paper; prints the marks (JSON, CSV or a PDF summary)"},
    {"cli.option.output", "Записать вывод в файл (через временный файл и переименование)",
     "Write the output to a file (through a temporary file and a rename)"},
    {"cli.noPdf", "Эта сборка не пишет PDF: используйте --format markdown.",
     "This edition writes no PDF: use --format markdown."},
    {"cli.noLearner", "В списке нет учащегося с id «{id}».",
     "The roster has no learner with the id “{id}”."},
    {"cli.needs", "{option} требует {other}",
     "{option} needs {other}"},
    {"cli.excludes", "{option} нельзя вместе с {other}",
     "{option} cannot go with {other}"},
    {"cli.notIn", "{option}: «{value}» — нет такого; есть {choices}",
     "{option}: «{value}» is none of {choices}"},
    {"cli.notANumber", "{option}: «{value}» — не число",
     "{option}: «{value}» is not a number"},
    {"cli.notDecibels", "{option}: «{value}» — не число децибел и не inf",
     "{option}: «{value}» is neither a number of dB nor inf"},
    {"cli.sheetRange", "--sheet: «{value}» — не целое число от 1 до {most}",
     "--sheet: «{value}» is no whole number from 1 to {most}"},
    {"cli.missingValue", "{option}: нет значения",
     "{option}: the value is missing"},
    {"cli.notExpected", "лишнее в командной строке: {arguments}",
     "not expected on the command line: {arguments}"},
    {"cli.noFile", "{option}: нет такого файла: {path}",
     "{option}: no such file: {path}"},
    {"cli.isFolder", "{option}: это папка, а не файл: {path}",
     "{option}: a folder, not a file: {path}"},
    {"cli.emptyValue", "{option}: пустое значение; уберите параметр или укажите значение",
     "{option}: an empty value; leave the option out or give it a value"},
    {"cli.badSeed", "«{seed}» — не зерно: ожидается целое число от 0 до 18446744073709551615, записанное десятичными цифрами",
     "«{seed}» is no seed: a whole number from 0 to 18446744073709551615 in decimal digits is expected"},
    {"cli.badFlip", "«{position}» — не номер позиции: ожидается целое число",
     "«{position}» is no position: a whole number is expected"},
    {"cli.flipTwice", "позиция {position} указана дважды",
     "position {position} is given twice"},
    {"cli.notWritten", "не удалось записать вывод: {reason}",
     "cannot write the output: {reason}"},
    {"file.notice", "«{name}»: {reason}",
     "“{name}”: {reason}"},
    {"file.tooLarge", "файл больше {size} МиБ.",
     "the file is larger than {size} MiB."},
    {"file.notOpened", "файл не открывается ({reason}).",
     "the file does not open ({reason})."},
    {"file.notRegular", "это не обычный файл (папка, устройство или канал).",
     "it is no regular file (a folder, a device or a pipe)."},
    {"file.reason.full", "на диске нет места",
     "the disk is full"},
    {"file.reason.denied", "нет прав на запись или чтение",
     "permission denied"},
    {"file.reason.readOnly", "диск только для чтения",
     "the disk is read-only"},
    {"file.reason.missing", "нет такого файла или папки",
     "no such file or folder"},
    {"file.reason.folder", "это папка",
     "it is a folder"},
    {"file.reason.tooLarge", "файл слишком велик для этого диска",
     "the file is too large for this disk"},
    {"file.notRead", "файл не читается.",
     "the file does not read."},
    {"file.notWritten", "Не удалось записать файл «{path}»: {reason}.",
     "The file “{path}” could not be written: {reason}."},

    // A class's test: its plan, roster, sheets, files and marks.
    {"test.spec.empty", "Тест не задан: ожидается all или виды с числами, например encode:2,hamming.",
     "No test given: all, or kinds with counts such as encode:2,hamming, expected."},
    {"test.spec.kind", "Нет такого вида заданий: «{kind}». Есть: {kinds}.",
     "No such kind of exercise: “{kind}”. There are: {kinds}."},
    {"test.spec.count", "«{item}»: число заданий должно быть целым от 1 до {most}.",
     "“{item}”: the number of questions must be a whole number from 1 to {most}."},
    {"test.spec.twice", "Вид «{kind}» указан в тесте дважды.",
     "The kind “{kind}” is given twice in the test."},
    {"test.codes.unknown", "Нет такого кода: «{code}». Есть: {codes}.",
     "No such code: “{code}”. There are: {codes}."},
    {"test.codes.none", "Тесту не из чего выбирать коды: список кодов пуст.",
     "The test has no codes to draw from: the list of codes is empty."},
    {"test.roster.empty", "В списке учащихся нет ни одной строки с учащимся.",
     "The roster lists no learner."},
    {"test.roster.noId", "Строка {line} списка учащихся: нет столбца id.",
     "Line {line} of the roster: there is no id column."},
    {"test.roster.emptyId", "Строка {line} списка учащихся: пустой id.",
     "Line {line} of the roster: the id is empty."},
    {"test.roster.twice", "Строка {line} списка учащихся: id «{id}» уже был в строке {first}.",
     "Line {line} of the roster: the id “{id}” was already on line {first}."},
    {"test.roster.tooLong", "В списке учащихся больше {most} строк.",
     "The roster has more than {most} learners."},
    {"test.secret.empty", "Секрет пуст: без него ответы теста может вычислить любой.",
     "The secret is empty: without one anyone could compute the test's answers."},
    {"test.tooFew", "Заданий вида «{kind}» не хватает, чтобы у учащегося они не повторялись.",
     "There are too few questions of the kind “{kind}” for a learner's not to repeat."},
    {"test.sheet.title", "Контрольная работа",
     "Test"},
    {"test.sheet.keyTitle", "Ответы к контрольной работе",
     "Answers to the test"},
    {"test.sheet.learner", "{name}, группа {group}, id {id}",
     "{name}, group {group}, id {id}"},
    {"test.sheet.identity", "Тест {identity}",
     "Test {identity}"},
    {"test.file.bad", "Это не файл теста или он поврежден.",
     "This is no test file, or it is damaged."},
    {"test.answers.bad", "«{file}»: это не файл ответов или он поврежден.",
     "“{file}”: this is no answer file, or it is damaged."},
    {"test.paper.header", "«{file}»: в первой строке ожидаются столбцы id, number и answer.",
     "“{file}”: the first line must name the columns id, number and answer."},
    {"test.paper.row", "«{file}», строка {line}: ожидаются id и номер задания от 1.",
     "“{file}”, line {line}: an id and a question's number from 1 expected."},
    {"test.mark.otherTest", "«{file}»: ответы к другому тесту — не оценены.",
     "“{file}”: answers to another test, not marked."},
    {"test.mark.notOnRoster", "«{file}»: учащегося «{id}» нет в списке — не оценено.",
     "“{file}”: the learner “{id}” is not on the roster, not marked."},
    {"test.mark.twice", "«{file}»: ответы учащегося «{id}» уже взяты из «{first}» — не оценено.",
     "“{file}”: the answers of “{id}” were already taken from “{first}”, not marked."},
    {"test.mark.otherQuestion",
     "«{file}»: задание {number} учащегося «{id}» не то, что дает этот тест (список, тест или "
     "секрет изменились?) — не оценено.",
     "“{file}”: question {number} of “{id}” is not the one this test gives (has the roster, the "
     "test or the secret changed?), not marked."},
    {"paper.yesOrNo", " (да или нет):",
     " (yes or no):"},
    {"test.marks.title", "Оценки класса",
     "The class's marks"},
    {"test.marks.name", "Учащийся",
     "Learner"},
    {"test.marks.group", "Группа",
     "Group"},
    {"test.marks.score", "Баллы",
     "Score"},
    {"test.marks.questions", "Задания",
     "Questions"},
    {"test.marks.legend", "Задания: + верно, − неверно.",
     "Questions: + right, − wrong."},
    {"test.marks.none", "не сдано",
     "not handed in"},
    {"test.marks.byKind", "Верные ответы по видам заданий",
     "Right answers by kind of question"},
    {"test.marks.right", "{right} из {asked}",
     "{right} of {asked}"},
    {"test.marks.byPosition", "Где ошибались: число неверных ответов в каждой позиции",
     "Where the class went wrong: wrong answers at each position"},
    {"test.mark.unanswered", "Нет ответа.",
     "No answer."},

    // Exercises: the kinds, their questions and what an answer must hold.
    {"exercise.any", "Любое",
     "Any"},
    {"exercise.encode", "Кодирование сигнала",
     "Encoding a signal"},
    {"exercise.decode", "Декодирование сигнала",
     "Decoding a signal"},
    {"exercise.identify", "Определение кода",
     "Which code is it?"},
    {"exercise.scramble", "Скремблирование",
     "Scrambling"},
    {"exercise.multiply", "Размножение ошибок",
     "Error multiplication"},
    {"exercise.block4b5b", "Код 4B/5B",
     "4B/5B code"},
    {"exercise.hamming", "Код Хэмминга 7/4",
     "Hamming code 7/4"},
    {"exercise.property", "Свойства сигнала",
     "Properties of a signal"},
    {"exercise.encode.text",
     "Закодируйте последовательность {bits} кодом «{code}»: укажите уровень сигнала в каждой "
     "половине каждого битового интервала (всего {count}).",
     "Encode the sequence {bits} with the “{code}”: give the signal's level in each half of "
     "each bit interval ({count} in all)."},
    {"exercise.decode.text",
     "Сигнал кода «{code}» по половинам битовых интервалов: {halves}. Какую последовательность "
     "он передает?",
     "The signal of the “{code}” by halves of bit intervals: {halves}. Which sequence does it "
     "send?"},
    {"exercise.identify.text",
     "Последовательность {bits} передана сигналом с уровнями по половинам битовых интервалов: "
     "{halves}. Каким из этих кодов?",
     "The sequence {bits} is sent by a signal with these levels by halves of bit intervals: "
     "{halves}. By which of these codes?"},
    {"exercise.decode.paper",
     "Сигнал кода «{code}» показан на рисунке. Какую последовательность он передает?",
     "The signal of the “{code}” is drawn below. Which sequence does it send?"},
    {"exercise.identify.paper",
     "Последовательность {bits} передана сигналом, показанным на рисунке. Каким из этих кодов?",
     "The sequence {bits} is sent by the signal drawn below. By which of these codes?"},
    {"exercise.identify.choice", "«{code}». {rule}",
     "“{code}”. {rule}"},
    {"exercise.scramble.text",
     "Найдите результат преобразования «{form}» для последовательности {bits}.",
     "Find the result of the transform “{form}” for the sequence {bits}."},
    {"exercise.multiply.text",
     "Последовательность из {length} бит передана после преобразования «{form}». При приеме "
     "искажена цифра {flipped}. В каких позициях последовательности приемник получит неверные "
     "биты?",
     "A sequence of {length} bits is sent after the transform “{form}”. Digit {flipped} "
     "arrives wrong. At which positions of the sequence does the receiver get wrong bits?"},
    {"exercise.block4b5b.text", "Закодируйте последовательность {bits} кодом 4B/5B.",
     "Encode the sequence {bits} with the 4B/5B code."},
    {"exercise.hamming.text",
     "Принято слово кода Хэмминга 7/4: {word}. В какой позиции ошибка (0 — ошибки нет) и какие 4 "
     "бита данных передавались?",
     "A word of the Hamming code 7/4 is received: {word}. At which position is the error (0 "
     "for none), and which 4 data bits were sent?"},
    {"exercise.property.text",
     "Последовательность {bits} передана кодом «{code}». Найдите самый длинный участок сигнала без "
     "смены уровня (в битовых интервалах), число смен уровня и есть ли у сигнала постоянная "
     "составляющая (не равен ли нулю средний уровень).",
     "The sequence {bits} is sent with the “{code}”. Find the signal's longest stretch "
     "without a change of level (in bit intervals), the number of changes of level, and "
     "whether the signal has a constant component (whether its mean level is not zero)."},
    {"exercise.sheet.title", "Задания",
     "Exercises"},
    {"exercise.sheet.variant", "Вариант {seed}. {kind}",
     "Variant {seed}. {kind}"},
    {"exercise.sheet.key", "Ответы",
     "Answers"},
    {"exercise.field.halves", "Уровни по половинам битовых интервалов",
     "Levels by halves of bit intervals"},
    {"exercise.field.bits", "Биты",
     "Bits"},
    {"exercise.field.code", "Код",
     "Code"},
    {"exercise.field.digits", "Цифры",
     "Digits"},
    {"exercise.field.positions", "Позиции с неверными битами",
     "Positions of wrong bits"},
    {"exercise.field.position", "Позиция ошибки",
     "Position of the error"},
    {"exercise.field.data", "Биты данных",
     "Data bits"},
    {"exercise.field.longestFlat", "Самый длинный участок без смены уровня, битовых интервалов",
     "Longest stretch without a change of level, bit intervals"},
    {"exercise.field.transitions", "Смен уровня",
     "Changes of level"},
    {"exercise.field.dc", "Постоянная составляющая",
     "Constant component"},
    {"exercise.yes", "есть",
     "yes"},
    {"exercise.no", "нет",
     "no"},
    {"exercise.open", "Задания…",
     "Exercises…"},
    {"exercise.title", "Задания",
     "Exercises"},
    {"exercise.kind", "Вид:",
     "Kind:"},
    {"exercise.variant", "Вариант:",
     "Variant:"},
    {"exercise.new", "Новое задание",
     "New exercise"},
    {"exercise.check", "Проверить",
     "Check"},
    {"exercise.solution", "Показать решение",
     "Show solution"},
    {"exercise.close", "Закрыть",
     "Close"},
    {"exercise.count", "Решено: {solved} из {tried}",
     "Solved: {solved} of {tried}"},
    {"exercise.sheetCount", "Вариантов на листе:",
     "Variants on the sheet:"},
    {"exercise.printSheet", "Печать листа",
     "Print sheet"},
    {"exercise.printSheetTip", "Лист вариантов этого вида, начиная с этого номера, и ответы к ним",
     "A sheet of variants of this kind, from this number on, and their answers"},
    {"exercise.right", "Верно!",
     "Right!"},
    {"exercise.wrong", "Неверно: {fields}.",
     "Wrong: {fields}."},
    {"exercise.wrongAt", "{field} — позиции {positions}",
     "{field}: positions {positions}"},
    {"exercise.input.halves", "Уровни половин бит (+1, −1, 0, 1/3 …), через пробел:",
     "Levels of the half bits (+1, −1, 0, 1/3 …), separated by spaces:"},
    {"exercise.input.grid", "Сигнал: щелкните уровень каждой половины бита (клавиши: ← → ↑ ↓, Delete)",
     "Signal: click the level of each half bit (keys: ← → ↑ ↓, Delete)"},
    {"exercise.input.unset", "У половины бита {position} не выбран уровень.",
     "Half bit {position} has no level chosen."},
    {"exercise.input.bits", "Биты:",
     "Bits:"},
    {"exercise.input.code", "Код:",
     "Code:"},
    {"exercise.input.digits", "Цифры результата:",
     "Digits of the result:"},
    {"exercise.input.positions", "Позиции с неверными битами, через пробел:",
     "Positions of wrong bits, separated by spaces:"},
    {"exercise.input.position", "Позиция ошибки (0 — нет):",
     "Position of the error (0 for none):"},
    {"exercise.input.data", "Биты данных:",
     "Data bits:"},
    {"exercise.input.longestFlat", "Самый длинный участок без смены уровня, битовых интервалов:",
     "Longest stretch without a change of level, bit intervals:"},
    {"exercise.input.transitions", "Число смен уровня:",
     "Number of changes of level:"},
    {"exercise.input.dc", "Есть постоянная составляющая",
     "There is a constant component"},
    {"exercise.input.notLevel", "«{text}» — не уровень: ожидаются числа вроде +1, −1, 0, 1/3.",
     "“{text}” is no level: numbers like +1, −1, 0, 1/3 are expected."},
    {"exercise.input.notNumber", "«{text}»: ожидается {expected}.",
     "“{text}”: {expected} expected."},
    {"exercise.input.choose", "Выберите ответ: {label}",
     "Choose an answer: {label}"},
    {"exercise.input.empty", "Заполните поле: {label}",
     "Fill in the field: {label}"},
    {"exercise.input.count", "{label} ожидается {count}, введено {given}.",
     "{label}: {count} expected, {given} typed."},
    {"exercise.unknown", "Нет такого вида заданий: «{kind}». Есть: {kinds}.",
     "No such kind of exercise: “{kind}”. There are: {kinds}."},
    {"exercise.answer.notJson", "Ответ не читается: ожидается объект JSON ({reason}).",
     "The answer does not read: a JSON object is expected ({reason})."},
    {"exercise.answer.stopsAt", "текст не читается с символа {at}",
     "the text does not read from character {at}"},
    {"exercise.answer.missing", "Нет ответа: {field} ({expected}).",
     "No answer: {field} ({expected})."},
    {"exercise.answer.twice", "Позиция названа дважды: {positions}.",
     "A position named twice: {positions}."},
    {"exercise.why.bit", "Бит {bit}: {rule}",
     "Bit {bit}: {rule}"},
    {"exercise.why.digit", "Цифра {digit}: {rule}",
     "Digit {digit}: {rule}"},
    {"exercise.why.slip",
     "Ошибка одна — {first} Все уровни после нее следуют из нее.",
     "There is one mistake — {first} Every level after it follows from it."},
    {"exercise.why.turned",
     "Ошибка одна — {first} После нее все уровни перевернуты.",
     "There is one mistake — {first} After it every level is turned over."},
    {"exercise.why.convention",
     "Сигнал был бы верен при другом соглашении — {convention} {value}.",
     "The signal would be right under the other convention — {convention} {value}."},
    {"exercise.why.choice",
     "Сигнал нарушает правило кода «{code}». {rule} А в сигнале: {seen}.",
     "The signal breaks the rule of the “{code}”. {rule} But the signal has {seen}."},
    {"exercise.answer.wrongType", "Поле «{field}»: ожидается {expected}.",
     "Field “{field}”: {expected} is expected."},
    {"exercise.answer.wrongLength", "{field}: ожидается {count}, а дано {given}.",
     "{field}: {count} expected, but {given} given."},
    {"exercise.expect.levels", "список уровней (чисел)",
     "a list of levels (numbers)"},
    {"exercise.expect.bits", "строка из цифр 0 и 1",
     "a string of the digits 0 and 1"},
    {"exercise.expect.code", "ключ линейного кода ({codes})",
     "a line code's key ({codes})"},
    {"exercise.expect.positions", "список номеров позиций (целых чисел от 1)",
     "a list of position numbers (whole numbers from 1)"},
    {"exercise.expect.range", "целое число от {low} до {high}",
     "a whole number from {low} to {high}"},
    {"exercise.expect.number", "число",
     "a number"},
    {"exercise.expect.count", "целое число",
     "a whole number"},
    {"exercise.expect.flag", "true или false",
     "true or false"},

    // «По шагам»: each coder's rules as a step names them, and the parts of its state.
    {"step.onlyBits", "По шагам показываются последовательности из цифр 0 и 1.",
     "Step by step shows sequences of the digits 0 and 1."},
    {"step.nrz.zero", "Бит 0 — уровень +1 на весь интервал: {levels}.",
     "Bit 0: level +1 for the whole interval: {levels}."},
    {"step.nrz.one", "Бит 1 — уровень −1 на весь интервал: {levels}.",
     "Bit 1: level −1 for the whole interval: {levels}."},
    {"step.ami.zero", "Бит 0 — нулевой уровень: {levels}.",
     "Bit 0: level zero: {levels}."},
    {"step.ami.mark", "Бит 1 — импульс, противоположный предыдущему: {levels}.",
     "Bit 1: a pulse opposite to the one before: {levels}."},
    {"step.rz.zero", "Бит 0 — импульс −1 в первой половине, затем 0: {levels}.",
     "Bit 0: a pulse −1 in the first half, then 0: {levels}."},
    {"step.rz.one", "Бит 1 — импульс +1 в первой половине, затем 0: {levels}.",
     "Bit 1: a pulse +1 in the first half, then 0: {levels}."},
    {"step.manchester.zero", "Бит 0 — переход вниз в середине: {levels}.",
     "Bit 0: turns down in the middle: {levels}."},
    {"step.manchester.one", "Бит 1 — переход вверх в середине: {levels}.",
     "Bit 1: turns up in the middle: {levels}."},
    {"step.manchester.zeroUp", "Бит 0 — переход вверх в середине: {levels}.",
     "Bit 0: turns up in the middle: {levels}."},
    {"step.manchester.oneDown", "Бит 1 — переход вниз в середине: {levels}.",
     "Bit 1: turns down in the middle: {levels}."},
    {"step.unrz.zero", "Бит 0 — уровень 0 на весь интервал: {levels}.",
     "Bit 0: level 0 for the whole interval: {levels}."},
    {"step.unrz.one", "Бит 1 — уровень +1 на весь интервал: {levels}.",
     "Bit 1: level +1 for the whole interval: {levels}."},
    {"step.urz.zero", "Бит 0 — уровень 0: {levels}.",
     "Bit 0: level 0: {levels}."},
    {"step.urz.one", "Бит 1 — импульс +1 в первой половине, затем 0: {levels}.",
     "Bit 1: a pulse +1 in the first half, then 0: {levels}."},
    {"step.dmanchester.zero", "Бит 0 — переход в начале и в середине: {levels}.",
     "Bit 0: a transition at the start and in the middle: {levels}."},
    {"step.dmanchester.one", "Бит 1 — без перехода в начале, переход в середине: {levels}.",
     "Bit 1: no transition at the start, one in the middle: {levels}."},
    {"step.pseudoternary.zero", "Бит 0 — импульс, противоположный предыдущему: {levels}.",
     "Bit 0: a pulse opposite to the one before: {levels}."},
    {"step.pseudoternary.one", "Бит 1 — нулевой уровень: {levels}.",
     "Bit 1: level zero: {levels}."},
    {"step.cmi.zero", "Бит 0 — −1, затем +1: {levels}.",
     "Bit 0: −1, then +1: {levels}."},
    {"step.cmi.one", "Бит 1 — уровень, противоположный прошлой единице, на весь интервал: {levels}.",
     "Bit 1: the level opposite to the last one's, for the whole interval: {levels}."},
    {"step.miller.one", "Бит 1 — переход в середине бита: {levels}.",
     "Bit 1: a transition in the middle of the bit: {levels}."},
    {"step.miller.zero", "Бит 0 после единицы (или первый) — без перехода: {levels}.",
     "Bit 0 after a one (or the first): no transition: {levels}."},
    {"step.miller.zeroAfterZero", "Бит 0 после нуля — переход в начале бита: {levels}.",
     "Bit 0 after a zero: a transition at the start of the bit: {levels}."},
    {"step.nrzi.zero", "Бит 0 — уровень сохраняется: {levels}.",
     "Bit 0: the level stays: {levels}."},
    {"step.nrzi.one", "Бит 1 — уровень меняется на противоположный: {levels}.",
     "Bit 1: the level turns to its opposite: {levels}."},
    {"step.mlt3.zero", "Бит 0 — уровень сохраняется: {levels}.",
     "Bit 0: the level stays: {levels}."},
    {"step.mlt3.one", "Бит 1 — следующий шаг цикла 0, +1, 0, −1: {levels}.",
     "Bit 1: the next step of the cycle 0, +1, 0, −1: {levels}."},
    {"step.2b1q.pair", "Пара {read} — один уровень на два интервала: {levels}.",
     "Pair {read}: one level for two intervals: {levels}."},
    {"step.2b1q.padded", "Последний бит дополнен нулем до пары {read}: {levels}.",
     "The last bit is completed with a zero to the pair {read}: {levels}."},
    {"step.hdb3.mark", "{read}: нули, затем импульс, противоположный предыдущему: {levels}.",
     "{read}: zeros, then a pulse opposite to the one before: {levels}."},
    {"step.hdb3.000V", "Четыре нуля после нечётного числа меток — 000V: {levels} (V — нарушение: {pulses}).",
     "Four zeros after an odd count of marks: 000V: {levels} (V is the violation: {pulses})."},
    {"step.hdb3.B00V", "Четыре нуля после чётного числа меток — B00V: {levels} (B — балансирующий, V — нарушение: {pulses}).",
     "Four zeros after an even count of marks: B00V: {levels} (B balancing, V the violation: "
     "{pulses})."},
    {"step.b8zs.mark", "{read}: нули, затем импульс, противоположный предыдущему: {levels}.",
     "{read}: zeros, then a pulse opposite to the one before: {levels}."},
    {"step.b8zs.000VB0VB", "Восемь нулей — 000VB0VB: {levels} ({pulses}).",
     "Eight zeros: 000VB0VB: {levels} ({pulses})."},
    {"step.tokens.tail", "Хвост {read}: нулей меньше, чем для замены, — нулевой уровень.",
     "Tail {read}: fewer zeros than a substitution takes, level zero."},
    {"step.scramble.copied", "Позиция {position} копирует вход: {digits}.",
     "Position {position} copies the input: {digits}."},
    {"step.scramble.startUp", "Позиция {position} пуска: O({position}) = {terms} = {digits}.",
     "Start-up position {position}: O({position}) = {terms} = {digits}."},
    {"step.scramble.recursion", "Позиция {position}: O({position}) = {terms} = {digits}.",
     "Position {position}: O({position}) = {terms} = {digits}."},
    {"step.4b5b.group", "Группа {read} (строка {row} таблицы) — кодовая группа {digits}.",
     "Group {read} (row {row} of the table): code group {digits}."},
    {"step.4b5b.kept", "Группа {read} с цифрами кроме 0 и 1 остаётся как есть.",
     "Group {read}, with digits other than 0 and 1, stays as it is."},
    {"step.8b10b.byte", "Байт {read} — D.{x}.{y}: кодовая группа {digits} (abcdei fghj).",
     "Byte {read}, D.{x}.{y}: code group {digits} (abcdei fghj)."},
    {"step.8b10b.kept", "Группа {read} с цифрами кроме 0 и 1 остаётся как есть.",
     "Group {read}, with digits other than 0 and 1, stays as it is."},
    {"step.hamming.word", "Данные d1 d2 d3 d4 = {read}: p1 = d1 ⊕ d2 ⊕ d4, p2 = d1 ⊕ d3 ⊕ d4, p3 = d2 ⊕ d3 ⊕ d4, то есть {values} — слово {digits}.",
     "Data d1 d2 d3 d4 = {read}: p1 = d1 ⊕ d2 ⊕ d4, p2 = d1 ⊕ d3 ⊕ d4, p3 = d2 ⊕ d3 ⊕ d4, "
     "that is {values}: the word {digits}."},
    {"step.hamming.remainder", "Остаток {read} передаётся без кодирования.",
     "The remainder {read} is sent without coding."},
    {"step.title", "По шагам",
     "Step by step"},
    {"step.open", "Шаги…",
     "Steps…"},
    {"step.openTip", "Как получается каждая цифра кодированной формы и каждый уровень линейного кода, шаг за шагом",
     "How each digit of a coded form and each level of a line code comes about, step by step"},
    {"step.subject", "Что:",
     "What:"},
    {"step.subject.line", "Линейный код {sequence}: {code}",
     "Line code {sequence}: {code}"},
    {"step.next", "Шаг",
     "Step"},
    {"step.back", "Назад",
     "Back"},
    {"step.wholeButton", "Весь",
     "Whole"},
    {"step.play", "Пуск",
     "Play"},
    {"step.pause", "Пауза",
     "Pause"},
    {"step.speed", "Скорость, шагов в секунду:",
     "Speed, steps per second:"},
    {"step.keys", "Клавиши: → шаг, ← назад, Home — первый шаг, End — весь результат.",
     "Keys: → step, ← back, Home the first step, End the whole result."},
    {"step.register", "Регистр сдвига: результат до позиции k, отводы выделены",
     "Shift register: the result before position k, the taps marked"},
    {"step.delay", "k−{delay}",
     "k−{delay}"},
    {"step.none", "Шагов нет: результат пуст.",
     "No steps: the result is empty."},
    {"step.whole", "Весь результат: шагов — {count}.",
     "The whole result: {count} steps."},
    {"step.caption", "Шаг {at} из {count}",
     "Step {at} of {count}"},
    {"step.state", "До: {before}. После: {after}.",
     "Before: {before}. After: {after}."},
    {"step.state.last", "последний импульс {value}",
     "last pulse {value}"},
    {"step.state.level", "уровень {value}",
     "level {value}"},
    {"step.state.line", "уровень линии {value}",
     "line level {value}"},
    {"step.state.phase", "шаг цикла {number}",
     "cycle step {number}"},
    {"step.state.rd", "текущее неравенство {value}",
     "running disparity {value}"},
    {"step.state.oddMarks.0", "с последнего нарушения чётное число меток",
     "an even count of marks since the last violation"},
    {"step.state.oddMarks.1", "с последнего нарушения нечётное число меток",
     "an odd count of marks since the last violation"},

    // What fails.
    {"page.fromFile",
     "Страница открыта из файла, а так браузер не запускает ее расчеты. Откройте ее с веб-сервера: "
     "например, запустите в ее папке «python3 -m http.server» и откройте http://localhost:8000 — "
     "или установите ее с сайта, и она будет работать и без сети.",
     "The page was opened from a file, and so the browser runs none of its calculations. Open it "
     "from a web server: for example, run «python3 -m http.server» in its folder and open "
     "http://localhost:8000, or install it from its site, and it works offline too."},
    {"session.storageRefused",
     "Браузер не дает сохранить введенное (хранилище отключено или заполнено): до следующего "
     "визита оно не сохранится.",
     "The browser does not let the page keep what was typed (its storage is off or full): it will "
     "not be kept until the next visit."},
    {"session.keptUnreadable",
     "Сохраненные в браузере данные не читаются, страница начинает заново: {reason} Они отложены в "
     "хранилище браузера под ключом «{key}».",
     "What the browser kept does not read, the page starts afresh: {reason} It is set aside in the "
     "browser's storage under the key «{key}»."},
    {"worker.broken",
     "Расчет прерван: вычислитель страницы не загрузился или упал ({what}). При следующем расчете "
     "запустится новый; если и он не загрузится, обновите страницу.",
     "The calculation stopped: the page's calculator did not load or failed ({what}). The next "
     "calculation starts a new one; should that fail to load too, reload the page."},
    {"error.outOfMemory", "Недостаточно памяти для этого расчета",
     "Not enough memory for this calculation"},
    {"error.internal", "Внутренняя ошибка программы",
     "An internal error of the program"},
    {"error.internalWith", "Внутренняя ошибка программы: {what}",
     "An internal error of the program: {what}"},
};

}  // namespace torival
