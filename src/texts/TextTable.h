#pragma once

// The table itself: every text a learner can see or read in the window, on the page or from
// torival-cli, UTF-8, each under its key. Texts.h reads it; nothing else includes it. A {name}
// in a text is filled in where it is said (Fill); the page fills in its own the same way.

#include <string_view>

namespace torival {

/** One text under its key. */
struct TextEntry {
  std::string_view Key;
  std::string_view Russian;
};

inline constexpr TextEntry TextTable[] = {
    // The program and its window.
    {"app.title", "Ториваль сигналов"},
    {"app.short", "Ториваль"},
    {"app.description",
     "Линейные коды, скремблирование, 4B/5B и код Хэмминга: сигналы и их амплитудные спектры, "
     "точно посчитанные прямо в браузере, и без сети."},
    {"app.installDescription",
     "Линейные коды, кодированные формы последовательности и амплитудные спектры сигналов"},

    // The sequences' controls.
    {"input.sequences", "Входная последовательность:"},
    {"input.randomBits", "Произвольно"},
    {"input.randomBitsTip", "Случайные биты в последовательность 1"},
    {"input.code", "Тип кодирования:"},
    {"input.codeDefault", "Значение по умолчанию \"Потенциальный код NRZ\""},
    {"input.chooseCode", "Выберите тип кодирования"},
    {"input.counter", "Введено {count} символов"},
    {"input.commas", "ставить запятые"},
    {"input.colour", "Цвет последовательности {number}"},
    {"input.width", "Толщина линии"},
    {"input.widthOf", "Толщина линии {number}"},
    {"input.thicker", "Толще"},
    {"input.thinner", "Тоньше"},
    {"input.style", "Стиль линии"},
    {"input.styleOf", "Стиль линии: {style}"},
    {"input.tooShort", "Количество символов не меньше 12"},
    {"input.doesNotFit",
     "Кодовая последовательность ({length} символов) не помещается в поле 2 (не более {limit} "
     "символов). Последовательность 2 не изменена."},
    {"input.tooLongForField",
     "Текст из {length} символов не помещается в поле {number} (не более {limit} символов). "
     "Последовательность {number} не изменена."},

    // Pen styles, as a screen reader names them.
    {"pen.solid", "сплошная"},
    {"pen.dash", "штрих"},
    {"pen.dot", "пунктир"},
    {"pen.dashdot", "штрих-пунктир"},
    {"pen.dashdotdot", "штрих-пунктир с двумя точками"},

    // The line codes: their names in the code lists, and their rules.
    {"code.nrz", "Потенциальный код NRZ"},
    {"code.ami", "Биполярный код AMI (NRZI)"},
    {"code.rz", "Биполярный импульсный код"},
    {"code.manchester", "Манчестерский код"},
    {"code.miller", "Код Миллера"},
    {"code.nrzi", "Потенциальный код NRZI"},
    {"code.mlt3", "Трехуровневый код MLT-3"},
    {"code.2b1q", "Код 2B1Q"},
    {"code.hdb3", "Код HDB3"},
    {"code.b8zs", "Код B8ZS"},
    {"code.unrz", "Униполярный код NRZ"},
    {"code.urz", "Униполярный код RZ"},
    {"code.dmanchester", "Дифф. манчестерский код"},
    {"code.pseudoternary", "Псевдотроичный код"},
    {"code.cmi", "Код CMI"},
    {"code.nrz.rule", "NRZ: бит 1 — уровень −1, бит 0 — уровень +1 на всю длительность бита."},
    {"code.ami.rule",
     "AMI: бит 0 — уровень 0; единицы поочерёдно +1 и −1 на всю длительность бита, первая "
     "единица +1. Счёт единиц последовательности 1 продолжается в последовательности 2."},
    {"code.rz.rule",
     "Биполярный импульсный: бит 1 — импульс +1, бит 0 — импульс −1 в первой половине бита; во "
     "второй половине уровень 0 (импульс шириной в половину бита)."},
    {"code.manchester.rule",
     "Манчестерский: бит 1 — переход с −1 на +1 в середине бита, бит 0 — переход с +1 на −1 в "
     "середине бита."},
    {"code.miller.rule",
     "Миллера: линия начинается с уровня +1; бит 1 — переход в середине бита; бит 0 после бита "
     "0 — переход в начале бита; бит 0 после единицы — без перехода."},
    {"code.nrzi.rule",
     "NRZI: до первого бита уровень +1; бит 1 меняет уровень на противоположный на всю "
     "длительность бита, бит 0 сохраняет его."},
    {"code.mlt3.rule",
     "MLT-3: уровень проходит по кругу 0, +1, 0, −1, 0, +1, … — на шаг при каждом бите 1; бит 0 "
     "сохраняет уровень. До первого бита уровень 0, следующий шаг — вверх."},
    {"code.2b1q.rule",
     "2B1Q: биты берутся парами (1 и 2, 3 и 4, …); пара передаёт один уровень на два битовых "
     "интервала: 10 — +1, 11 — +1/3, 01 — −1/3, 00 — −1. К нечётному числу битов дописывается "
     "0, и сигнал длится на один битовый интервал больше."},
    {"code.hdb3.rule",
     "HDB3: AMI (первая единица +1, далее поочерёдно), но каждые четыре нуля подряд, считая "
     "слева, заменяются: на 000V, если после последней V было нечётное число единиц, и на B00V, "
     "если чётное (до первой V счёт идёт с начала, ноль — чётное). B — импульс, "
     "противоположный предыдущему; V — импульс той же полярности, что предыдущий (нарушение). "
     "До первого импульса предыдущим считается −1."},
    {"code.b8zs.rule",
     "B8ZS: AMI (первая единица +1, далее поочерёдно), но каждые восемь нулей подряд, считая "
     "слева, заменяются на 000VB0VB: при полярности P последнего импульса перед ними (до "
     "первого импульса −1) уровни 0, 0, 0, P, −P, 0, −P, P; следующая единица — −P."},

    {"code.unrz.rule",
     "Униполярный NRZ: бит 1 — уровень +1, бит 0 — уровень 0 на всю длительность бита. Средний "
     "уровень случайных битов 1/2: у спектра постоянная составляющая — дискретная линия на w = 0."},
    {"code.urz.rule",
     "Униполярный RZ: бит 1 — импульс +1 в первой половине бита, затем 0; бит 0 — уровень 0. "
     "Средний уровень случайных битов 1/4: у спектра дискретные линии на w = 0 и на w = 2π."},
    {"code.dmanchester.rule",
     "Дифференциальный манчестерский: переход в середине каждого бита; бит 0 добавляет переход "
     "в начале бита, бит 1 — без перехода в начале. До первого бита уровень +1."},
    {"code.pseudoternary.rule",
     "Псевдотроичный: AMI с обратными ролями — бит 1 — уровень 0; нули поочерёдно +1 и −1 на "
     "всю длительность бита, первый ноль +1."},
    {"code.cmi.rule",
     "CMI: бит 1 — поочерёдно +1 и −1 на всю длительность бита, первая единица +1; бит 0 — −1 в "
     "первой половине и +1 во второй. У спектра дискретная линия на w = 2π."},

    // The conventions textbooks differ in, set per sequence.
    {"conventions.button", "Соглашения…"},
    {"conventions.buttonTip", "Соглашения последовательности {number}: полярность и начальные состояния кодов"},
    {"conventions.title", "Соглашения последовательности {number}"},
    {"conventions.intro",
     "Учебники расходятся в нескольких соглашениях. По умолчанию — правила этой программы; "
     "соглашение меняет сигнал только у названных кодов."},
    {"conventions.manchester", "Манчестерский код, бит 0:"},
    {"conventions.manchester.down", "переход вниз (+1, затем −1)"},
    {"conventions.manchester.up", "переход вверх (−1, затем +1)"},
    {"conventions.manchester.words", "бит 0 — переход вверх в середине, бит 1 — вниз"},
    {"conventions.start", "Начальный уровень (NRZI и дифф. манчестерский — до первого бита, MLT-3 — первый ненулевой):"},
    {"conventions.start.words", "уровень до первого бита −1"},
    {"conventions.start.wordsMlt3", "первый ненулевой уровень −1"},
    {"conventions.firstMark", "Первая метка (AMI, псевдотроичный, HDB3, B8ZS, CMI):"},
    {"conventions.firstMark.words", "первая метка −1"},
    {"conventions.hdb3Parity", "HDB3, число меток до первой подстановки:"},
    {"conventions.hdb3Parity.even", "чётное (первая подстановка B00V)"},
    {"conventions.hdb3Parity.odd", "нечётное (первая подстановка 000V)"},
    {"conventions.hdb3Parity.words", "до первой подстановки меток нечётное число"},
    {"conventions.plus", "+1"},
    {"conventions.minus", "−1"},
    {"conventions.defaults", "По умолчанию"},
    {"conventions.apply", "Применить"},
    {"conventions.cancel", "Отмена"},
    {"conventions.inWords", "Соглашения: {conventions}."},
    {"conventions.error.pair", "Соглашение «{pair}» не в виде имя=значение."},
    {"conventions.error.name",
     "Неизвестное соглашение «{pair}»: есть manchester, start, firstMark и hdb3Parity."},
    {"conventions.error.value",
     "Неизвестное значение в «{pair}»: manchester=down|up, start=+1|-1, firstMark=+1|-1, "
     "hdb3Parity=even|odd."},
    {"conventions.error.twice", "Соглашение «{pair}» задано дважды."},

    // The coded forms: their tabs' captions and their rules.
    {"form.scramble135", "Скремблирование 1,3,5"},
    {"form.scramble13579", "Скремблирование 1,3,5,7,9"},
    {"form.scramble246", "Скремблирование 2,4,6"},
    {"form.scramble2468", "Скремблирование 2,4,6,8"},
    {"form.coded4b5b", "4b/5b"},
    {"form.codedHamming", "Хэминг 7/4"},
    {"form.coded8b10b", "8b/10b"},
    {"form.scrambler.legend", "I — вход, O — результат, ⊕ — сумма по модулю 2."},
    {"form.scrambler.copied", "Позиции 1–{last}: O(k) = I(k)."},
    {"form.scrambler.startUp",
     "Позиции {first}–{last}: O(k) = {sum} (слагаемые с номером меньше 1 опускаются)."},
    {"form.scrambler.recursion", "С позиции {first}: O(k) = I(k) ⊕ {taps}."},
    {"form.scrambler.digits", "Цифры 2–9 считаются по чётности."},
    {"form.scrambler.reception",
     "Приём: с позиции {first} I(k) = O(k) ⊕ {taps}, так что ошибка портит свой бит и биты через "
     "каждый отвод; в позициях запуска I(k) находится из принятой цифры и уже декодированных "
     "бит."},
    {"form.coded4b5b.rule", "4B/5B: каждая группа из 4 бит заменяется кодом из 5 бит:"},
    {"form.coded4b5b.notMultipleOf4", "не кратно 4"},
    {"form.coded4b5b.otherLengths",
     "Длина не кратна 4 — «{shown}»; группа с цифрой 2–9 остаётся как есть."},
    {"form.coded4b5b.reception",
     "Приём: группа из 5 бит, которой нет в таблице, обнаруживается как ошибка."},
    {"form.coded8b10b.rule",
     "8B/10B: каждая группа из 8 бит — байт HGFEDCBA (старший бит первым) — заменяется кодовой "
     "группой abcdei fghj из 10 бит: EDCBA (x) по таблице 5b/6b, HGF (y) по таблице 3b/4b. "
     "Несбалансированные коды берутся по текущему неравенству (RD): при RD −1 — с избытком "
     "единиц, при +1 — с избытком нулей, и RD меняет знак; в начале RD −1. Серия одинаковых цифр "
     "не длиннее 5, текущая сумма остаётся в пределах ±3 (±1 на границах групп)."},
    {"form.coded8b10b.notMultipleOf8", "не кратно 8"},
    {"form.coded8b10b.otherLengths",
     "Длина не кратна 8 — «{shown}»; группа с цифрой 2–9 остаётся как есть."},
    {"form.coded8b10b.reception",
     "Приём: подблок, которого нет в таблицах, и подблок не того неравенства обнаруживаются как "
     "ошибка."},
    {"form.codedHamming.rule",
     "Хэминг 7/4: группа из 4 бит d1 d2 d3 d4 даёт слово p1 p2 d1 p3 d2 d3 d4,\n"
     "p1 = d1 ⊕ d2 ⊕ d4,  p2 = d1 ⊕ d3 ⊕ d4,  p3 = d2 ⊕ d3 ⊕ d4.\n"
     "С запятыми контрольные биты показаны в скобках: (p1)(p2)d1(p3)d2d3d4.\n"
     "Остаток из 1–3 бит передаётся как есть, без кодирования.\n"
     "Приём: три проверки, прочитанные как двоичное число, указывают позицию ошибки в слове; её "
     "бит исправляется."},
    {"form.copyMarker", "Копировать во вторую последовательность"},
    {"form.copy", "Копировать"},
    {"form.copyTip", "Копировать в буфер обмена"},

    // The properties' tab page.
    {"properties.caption", "Свойства"},
    {"properties.explanation",
     "Как линейный код оценивают, измеренное на сигнале каждой последовательности: постоянная "
     "составляющая, дрейф базовой линии, синхронизация и полоса. Наведите на строку, чтобы "
     "узнать, что она значит и чего от неё ждут."},
    {"properties.withUnit", "{caption}, {unit}"},
    {"properties.forRandomBits", "Для случайных бит: {values}."},
    {"properties.expected", "{sequence} — {value} ({code})"},
    {"properties.beyond", "> {value}"},
    {"unit.bits", "бит"},
    {"unit.radiansPerBit", "рад/бит"},
    {"property.bits", "Число бит"},
    {"property.bits.explanation", "Сколько бит передаёт сигнал."},
    {"property.levels", "Число уровней"},
    {"property.levels.explanation",
     "Сколько различных уровней принимает сигнал. Больше уровней — больше бит на символ, но "
     "меньше расстояние между уровнями и запас помехоустойчивости."},
    {"property.dc", "Постоянная составляющая"},
    {"property.dc.explanation",
     "Среднее значение сигнала за всё время. Трансформаторы и разделительные конденсаторы линии "
     "её не пропускают, поэтому хороший линейный код её не передаёт: у сбалансированного кода "
     "для случайных бит она равна 0. Униполярные коды её несут — в их спектре дискретная линия "
     "на w = 0."},
    {"property.rdsMin", "Дрейф базовой линии: минимум"},
    {"property.rdsMin.explanation",
     "Наименьшее значение текущего интеграла сигнала ∫₀ᵗ s dt (от 0 в начале). Чем уже размах "
     "между минимумом и максимумом, тем меньше плывёт базовая линия приёмника; хороший код "
     "держит его ограниченным при любых данных."},
    {"property.rdsMax", "Дрейф базовой линии: максимум"},
    {"property.rdsMax.explanation",
     "Наибольшее значение текущего интеграла сигнала ∫₀ᵗ s dt (от 0 в начале). Чем уже размах "
     "между минимумом и максимумом, тем меньше плывёт базовая линия приёмника; хороший код "
     "держит его ограниченным при любых данных."},
    {"property.longestFlat", "Самый длинный участок без перехода"},
    {"property.longestFlat.explanation",
     "Самый длинный интервал, на котором сигнал не меняется (участки у концов сигнала тоже "
     "считаются). Столько времени приёмник держит синхронизацию без подсказки сигнала; хороший "
     "код ограничивает его при любых данных."},
    {"property.transitionsPerBit", "Переходов на бит"},
    {"property.transitionsPerBit.explanation",
     "Число смен уровня внутри сигнала, деленное на число битовых интервалов. Чем больше "
     "переходов, тем легче приёмнику держать синхронизацию, но тем шире спектр."},
    {"property.shareBelowHalfRate", "Доля энергии ниже w = π"},
    {"property.shareBelowHalfRate.explanation",
     "Доля энергии сигнала на частотах до половины битовой скорости (w ≤ π), по точкам спектра. "
     "Чем она больше, тем уже полоса, нужная коду."},
    {"property.shareBelowRate", "Доля энергии ниже w = 2π"},
    {"property.shareBelowRate.explanation",
     "Доля энергии сигнала на частотах до битовой скорости (w ≤ 2π), по точкам спектра. Чем она "
     "больше, тем уже полоса, нужная коду."},
    {"property.band90", "Полоса 90 % энергии"},
    {"property.band90.explanation",
     "Наименьшая частота спектра, до которой набирается 90 % энергии сигнала; «> 8», если и на "
     "последней точке спектра её меньше. Чем она ниже, тем уже полоса, нужная коду."},

    // The receiving strip under a coded form.
    {"reception.received", "Принято"},
    {"reception.sent", "Передано"},
    {"reception.decoded", "Декодировано"},
    {"reception.randomErrors", "Случайные ошибки"},
    {"reception.noErrors", "Без ошибок"},
    {"reception.nothingSent", "Форма пуста: передавать нечего"},
    {"reception.rateExplanation", "Доля цифр в процентах, которые меняют «Случайные ошибки»"},
    {"reception.explanation",
     "Приём кодированной формы. Щелчок по цифре строки «Принято» (или пробел на ней) вносит "
     "ошибку канала: цифра меняется и становится красной; повторный щелчок её убирает. Под ней "
     "последовательность 1, какой её восстановил декодер: неверные биты красные, нечитаемые — "
     "«?». Зелёным — ошибка, которую декодер исправил; оранжевым — цифры, где он нашёл "
     "нарушение кода или исправил верную цифру."},
    {"reception.flipped", "Ошибок в канале: {count}"},
    {"reception.detected", "Обнаружено: {detected}, исправлено: {repaired} из {flipped}"},
    {"reception.wrong", "Неверных бит: {count}"},
    {"reception.multiplied", "Неверных бит: {count}, ×{times} на ошибку"},
    {"reception.outsideEmpty", "Позиция {position} вне кодированной формы: форма пуста"},
    {"reception.outside",
     "Позиция {position} вне кодированной формы: в ней позиции от 1 до {length}"},
    {"reception.badRate", "Доля ошибок — число от 0 до 1"},

    // The channel.
    {"channel.caption", "Канал"},
    {"channel.button", "Канал…"},
    {"channel.lowPass", "Фильтр нижних частот, fc ="},
    {"channel.cutoffUnit", "битовой скорости"},
    {"channel.cutoffField", "fc, битовой скорости"},
    {"channel.ebn0", "Eb/N0, дБ"},
    {"channel.noise", "шум, Eb/N0, дБ"},
    {"channel.seed", "зерно"},
    {"channel.showReceived", "принятый сигнал на графике сигналов"},
    {"channel.eye", "Глаз {number}: {code}"},
    {"channel.berChart", "Вероятность ошибки на бит"},
    {"channel.measured", "измерено {number}"},
    {"channel.cutoffNotNumber", "Полоса канала fc должна быть числом"},
    {"channel.ebn0NotNumber", "Eb/N0 должно быть числом децибел"},
    {"channel.badSeed", "Зерно шума должно быть целым неотрицательным числом"},
    {"channel.ebn0Range", "Eb/N0 должно лежать от {low} до {high} дБ"},
    {"channel.cutoffRange", "Полоса канала fc должна лежать от {low} до {high} битовой скорости"},
    {"channel.progress", "Расчет канала…"},
    {"channel.bits", "Бит: {bits}, ошибок: {errors}"},
    {"channel.ber", "BER: {ber} (теория {theory})"},
    {"channel.violations", "Нарушений кода: {count}"},
    {"channel.noEye", "Глаз: нет бит"},
    {"channel.eyeClosed", "Глаз закрыт"},
    {"channel.eyeOpening", "Раскрыв глаза: {percent} %"},
    {"channel.explanation",
     "Обе последовательности проходят через канал: фильтр нижних частот первого порядка с "
     "частотой среза fc (в долях битовой скорости) и белый гауссов шум при отношении Eb/N0, где "
     "Eb — средняя энергия сигнала на бит. Приёмник интегрирует каждую половину бита "
     "(согласованный фильтр прямоугольных импульсов) и решает по правилу своего кода. Глаз — "
     "выход этого фильтра, наложенный на два битовых интервала; пунктир — моменты решения. "
     "График справа: измеренная доля ошибок при том же шуме (точки) и теория для "
     "неограниченной полосы (линия)."},

    // The charts.
    {"chart.signal", "Сигналы"},
    {"chart.spectrum", "Ториваль  сигналов"},
    {"chart.signalLabel", "График сигналов"},
    {"chart.spectrumLabel", "График спектров"},
    {"chart.signalAxis", "t"},
    {"chart.spectrumAxis", "w"},
    {"chart.signalReadout", "t = {t}, k = {bit}"},
    {"chart.spectrumReadout", "w = {w}"},
    {"chart.discreteLine", "{curve}: дискретная линия при w = {at}"},
    {"chart.curve", "{curve}: {value}"},
    {"chart.theory", "теория"},
    {"chart.theoryCurve", "теория {number}"},
    {"chart.theoryExplanation",
     "Пунктир: ожидаемая амплитуда для случайной последовательности той же длины и того же кода "
     "(равновероятные независимые биты), среднеквадратичное значение |A(w)| в единицах графика: "
     "модуль преобразования Фурье сигнала, деленный на число битовых интервалов, бит длится 1. "
     "Заливка: полоса, в которой лежат 90 % амплитуд одной последовательности (от 0,226 до 1,731 "
     "среднеквадратичного). Для кодов Миллера, MLT-3, HDB3 и B8ZS кривая — предел для длинных "
     "последовательностей."},
    {"chart.hint",
     "Колесо мыши — масштаб, перетаскивание — сдвиг, двойной щелчок — исходный вид, правая "
     "кнопка (долгое касание, клавиша меню) — меню."},
    {"chart.copyImage", "Копировать изображение"},
    {"chart.saveImage", "Сохранить изображение…"},
    {"chart.saveData", "Сохранить данные (CSV)…"},
    {"chart.fitVertical", "Вписать по вертикали"},
    {"chart.saveImageTitle", "Сохранить изображение"},
    {"chart.saveDataTitle", "Сохранить данные"},
    {"chart.pngFilter", "Изображение PNG (*.png)"},
    {"chart.pdfFilter", "Документ PDF (*.pdf)"},
    {"chart.csvFilter", "Таблица CSV (*.csv)"},
    {"chart.imageRefused", "Браузер не дал записать изображение в буфер обмена."},
    {"file.signal", "сигналы"},
    {"file.spectrum", "спектры"},
    {"file.session", "сеанс"},

    // The buttons along the bottom, and a run's progress.
    {"button.recalculate", "Расчет спектра"},
    {"button.quit", "Выход"},
    {"button.print", "Печать результатов"},
    {"button.grid", "показывать сетку"},
    {"button.savePng", "Сохранить PNG"},
    {"button.saveCsv", "Сохранить CSV"},
    {"run.progress", "Расчет спектра…"},
    {"run.cancel", "Отмена"},
    {"run.cancelling", "Отмена…"},
    {"print.failed", "Printing failed"},
    {"print.noPrinter", "There is no default printer currently selected"},

    // Sessions, links and files.
    {"session.open", "Открыть сеанс"},
    {"session.openAction", "Открыть сеанс…"},
    {"session.openTip", "Открыть файл сеанса (.torival); файл можно и перетащить на страницу"},
    {"session.save", "Сохранить сеанс"},
    {"session.saveAction", "Сохранить сеанс…"},
    {"session.saveTip", "Сохранить последовательности и настройки в файл (.torival)"},
    {"session.link", "Ссылка"},
    {"session.linkTip", "Скопировать ссылку, которая откроет страницу с этим сеансом"},
    {"session.filter", "Сеанс Ториваль (*{suffix})"},
    {"session.bitsFilter", "Биты в поле (*)"},
    {"session.notRestored", "Сохраненный сеанс не восстановлен, окно начинает заново: {reason}"},
    {"session.linkTooLong", "Слишком длинно для ссылки — сохраните сеанс в файл"},
    {"session.linkCopied", "Ссылка на сеанс скопирована в буфер обмена."},
    {"session.clipboardRefused", "Браузер не дал записать в буфер обмена."},
    {"session.brokenLink", "Ссылка повреждена: {reason}"},
    {"session.unreadableLink", "данные не читаются"},
    {"session.unkeptOne",
     "Последовательность {numbers} слишком велика для хранилища браузера и не сохранится до "
     "следующего посещения."},
    {"session.unkeptMany",
     "Последовательности {numbers} слишком велики для хранилища браузера и не сохранятся до "
     "следующего посещения."},
    {"session.and", " и "},
    {"session.wrongField", "В сеансе неверное поле \"{field}\": ожидается {expected}."},
    {"session.expectBool", "true или false"},
    {"session.expectBits", "строка из 0 и 1"},
    {"session.expectCode", "один из кодов {keys}"},
    {"session.expectConventions", "объект соглашений {pairs}"},
    {"session.expectTab", "одна из кодированных форм {keys} или {properties}"},
    {"session.expectColour", "цвет вида \"#rrggbb\""},
    {"session.expectStyle", "один из стилей {keys}"},
    {"session.expectWidth", "целое от {low} до {high}"},
    {"session.expectChannel", "объект полей канала"},
    {"session.expectChannelText", "строка до 64 символов"},
    {"session.expectWindow", "{\"x\": целое, \"y\": целое}"},
    {"session.expectVersion", "номер версии формата"},
    {"session.notJson", "Файл сеанса поврежден или обрезан: это не текст JSON."},
    {"session.notSession", "Это не файл сеанса: в нем нет \"format\": \"{format}\"."},
    {"session.newer",
     "Сеанс записан более новой версией программы (версия формата {version}); эта версия читает "
     "версию {supported}."},
    {"file.notice", "«{name}»: {reason}"},
    {"file.tooLarge", "файл больше {size} МиБ."},
    {"file.notOpened", "файл не открывается ({reason})."},
    {"file.notRead", "файл не читается."},
    {"file.notWritten", "Не удалось записать файл «{path}»: {reason}."},

    // Exercises: the kinds, their questions and what an answer must hold.
    {"exercise.any", "Любое"},
    {"exercise.encode", "Кодирование сигнала"},
    {"exercise.decode", "Декодирование сигнала"},
    {"exercise.identify", "Определение кода"},
    {"exercise.scramble", "Скремблирование"},
    {"exercise.multiply", "Размножение ошибок"},
    {"exercise.block4b5b", "Код 4B/5B"},
    {"exercise.hamming", "Код Хэмминга 7/4"},
    {"exercise.property", "Свойства сигнала"},
    {"exercise.encode.text",
     "Закодируйте последовательность {bits} кодом «{code}»: укажите уровень сигнала в каждой "
     "половине каждого битового интервала (всего {count})."},
    {"exercise.decode.text",
     "Сигнал кода «{code}» по половинам битовых интервалов: {halves}. Какую последовательность "
     "он передает?"},
    {"exercise.identify.text",
     "Последовательность {bits} передана сигналом с уровнями по половинам битовых интервалов: "
     "{halves}. Каким из этих кодов?"},
    {"exercise.identify.choice", "«{code}». {rule}"},
    {"exercise.scramble.text",
     "Найдите результат преобразования «{form}» для последовательности {bits}."},
    {"exercise.multiply.text",
     "Последовательность из {length} бит передана после преобразования «{form}». При приеме "
     "искажена цифра {flipped}. В каких позициях последовательности приемник получит неверные "
     "биты?"},
    {"exercise.block4b5b.text", "Закодируйте последовательность {bits} кодом 4B/5B."},
    {"exercise.hamming.text",
     "Принято слово кода Хэмминга 7/4: {word}. В какой позиции ошибка (0 — ошибки нет) и какие 4 "
     "бита данных передавались?"},
    {"exercise.property.text",
     "Последовательность {bits} передана кодом «{code}». Найдите самый длинный участок сигнала без "
     "смены уровня (в битовых интервалах), число смен уровня и есть ли у сигнала постоянная "
     "составляющая (не равен ли нулю средний уровень)."},
    {"exercise.sheet.title", "Задания"},
    {"exercise.sheet.variant", "Вариант {seed}. {kind}"},
    {"exercise.sheet.key", "Ответы"},
    {"exercise.field.halves", "Уровни по половинам битовых интервалов"},
    {"exercise.field.bits", "Биты"},
    {"exercise.field.code", "Код"},
    {"exercise.field.digits", "Цифры"},
    {"exercise.field.positions", "Позиции с неверными битами"},
    {"exercise.field.position", "Позиция ошибки"},
    {"exercise.field.data", "Биты данных"},
    {"exercise.field.longestFlat", "Самый длинный участок без смены уровня, битовых интервалов"},
    {"exercise.field.transitions", "Смен уровня"},
    {"exercise.field.dc", "Постоянная составляющая"},
    {"exercise.yes", "есть"},
    {"exercise.no", "нет"},
    {"exercise.open", "Задания…"},
    {"exercise.title", "Задания"},
    {"exercise.kind", "Вид:"},
    {"exercise.variant", "Вариант:"},
    {"exercise.new", "Новое задание"},
    {"exercise.check", "Проверить"},
    {"exercise.solution", "Показать решение"},
    {"exercise.close", "Закрыть"},
    {"exercise.count", "Решено: {solved} из {tried}"},
    {"exercise.sheetCount", "Вариантов на листе:"},
    {"exercise.printSheet", "Печать листа"},
    {"exercise.printSheetTip", "Лист вариантов этого вида, начиная с этого номера, и ответы к ним"},
    {"exercise.right", "Верно!"},
    {"exercise.wrong", "Неверно: {fields}."},
    {"exercise.wrongAt", "{field} — позиции {positions}"},
    {"exercise.input.halves", "Уровни половин бит (+1, −1, 0, 1/3 …), через пробел:"},
    {"exercise.input.grid", "Сигнал: щелкните уровень каждой половины бита (клавиши: ← → ↑ ↓, Delete)"},
    {"exercise.input.unset", "У половины бита {position} не выбран уровень."},
    {"exercise.input.bits", "Биты:"},
    {"exercise.input.code", "Код:"},
    {"exercise.input.digits", "Цифры результата:"},
    {"exercise.input.positions", "Позиции с неверными битами, через пробел:"},
    {"exercise.input.position", "Позиция ошибки (0 — нет):"},
    {"exercise.input.data", "Биты данных:"},
    {"exercise.input.longestFlat", "Самый длинный участок без смены уровня, битовых интервалов:"},
    {"exercise.input.transitions", "Число смен уровня:"},
    {"exercise.input.dc", "Есть постоянная составляющая"},
    {"exercise.input.notLevel", "«{text}» — не уровень: ожидаются числа вроде +1, −1, 0, 1/3."},
    {"exercise.input.notNumber", "«{text}» — не число."},
    {"exercise.input.choose", "Выберите ответ: {label}"},
    {"exercise.input.empty", "Заполните поле: {label}"},
    {"exercise.input.count", "{label} ожидается {count}, введено {given}."},
    {"exercise.unknown", "Нет такого вида заданий: «{kind}». Есть: {kinds}."},
    {"exercise.answer.notJson", "Ответ не читается: ожидается объект JSON ({reason})."},
    {"exercise.answer.missing", "В ответе нет поля «{field}»: ожидается {expected}."},
    {"exercise.answer.wrongType", "Поле «{field}»: ожидается {expected}."},
    {"exercise.answer.wrongLength", "Поле «{field}»: ожидается {count}, а дано {given}."},
    {"exercise.expect.levels", "список уровней (чисел)"},
    {"exercise.expect.bits", "строка из цифр 0 и 1"},
    {"exercise.expect.code", "ключ линейного кода ({codes})"},
    {"exercise.expect.positions", "список номеров позиций (целых чисел от 1)"},
    {"exercise.expect.position", "целое число от 0 до 7"},
    {"exercise.expect.number", "число"},
    {"exercise.expect.count", "целое число"},
    {"exercise.expect.flag", "true или false"},

    // «По шагам»: each coder's rules as a step names them, and the parts of its state.
    {"step.onlyBits", "По шагам показываются последовательности из цифр 0 и 1."},
    {"step.nrz.zero", "Бит 0 — уровень +1 на весь интервал: {levels}."},
    {"step.nrz.one", "Бит 1 — уровень −1 на весь интервал: {levels}."},
    {"step.ami.zero", "Бит 0 — нулевой уровень: {levels}."},
    {"step.ami.mark", "Бит 1 — импульс, противоположный предыдущему: {levels}."},
    {"step.rz.zero", "Бит 0 — импульс −1 в первой половине, затем 0: {levels}."},
    {"step.rz.one", "Бит 1 — импульс +1 в первой половине, затем 0: {levels}."},
    {"step.manchester.zero", "Бит 0 — переход вниз в середине: {levels}."},
    {"step.manchester.one", "Бит 1 — переход вверх в середине: {levels}."},
    {"step.manchester.zeroUp", "Бит 0 — переход вверх в середине: {levels}."},
    {"step.manchester.oneDown", "Бит 1 — переход вниз в середине: {levels}."},
    {"step.unrz.zero", "Бит 0 — уровень 0 на весь интервал: {levels}."},
    {"step.unrz.one", "Бит 1 — уровень +1 на весь интервал: {levels}."},
    {"step.urz.zero", "Бит 0 — уровень 0: {levels}."},
    {"step.urz.one", "Бит 1 — импульс +1 в первой половине, затем 0: {levels}."},
    {"step.dmanchester.zero", "Бит 0 — переход в начале и в середине: {levels}."},
    {"step.dmanchester.one", "Бит 1 — без перехода в начале, переход в середине: {levels}."},
    {"step.pseudoternary.zero", "Бит 0 — импульс, противоположный предыдущему: {levels}."},
    {"step.pseudoternary.one", "Бит 1 — нулевой уровень: {levels}."},
    {"step.cmi.zero", "Бит 0 — −1, затем +1: {levels}."},
    {"step.cmi.one", "Бит 1 — уровень, противоположный прошлой единице, на весь интервал: {levels}."},
    {"step.miller.one", "Бит 1 — переход в середине бита: {levels}."},
    {"step.miller.zero", "Бит 0 после единицы (или первый) — без перехода: {levels}."},
    {"step.miller.zeroAfterZero", "Бит 0 после нуля — переход в начале бита: {levels}."},
    {"step.nrzi.zero", "Бит 0 — уровень сохраняется: {levels}."},
    {"step.nrzi.one", "Бит 1 — уровень меняется на противоположный: {levels}."},
    {"step.mlt3.zero", "Бит 0 — уровень сохраняется: {levels}."},
    {"step.mlt3.one", "Бит 1 — следующий шаг цикла 0, +1, 0, −1: {levels}."},
    {"step.2b1q.pair", "Пара {read} — один уровень на два интервала: {levels}."},
    {"step.2b1q.padded", "Последний бит дополнен нулем до пары {read}: {levels}."},
    {"step.hdb3.mark", "{read}: нули, затем импульс, противоположный предыдущему: {levels}."},
    {"step.hdb3.000V", "Четыре нуля после нечётного числа меток — 000V: {levels} (V — нарушение: {pulses})."},
    {"step.hdb3.B00V", "Четыре нуля после чётного числа меток — B00V: {levels} (B — балансирующий, V — нарушение: {pulses})."},
    {"step.b8zs.mark", "{read}: нули, затем импульс, противоположный предыдущему: {levels}."},
    {"step.b8zs.000VB0VB", "Восемь нулей — 000VB0VB: {levels} ({pulses})."},
    {"step.tokens.tail", "Хвост {read}: нулей меньше, чем для замены, — нулевой уровень."},
    {"step.scramble.copied", "Позиция {position} копирует вход: {digits}."},
    {"step.scramble.startUp", "Позиция {position} пуска: O({position}) = {terms} = {digits}."},
    {"step.scramble.recursion", "Позиция {position}: O({position}) = {terms} = {digits}."},
    {"step.4b5b.group", "Группа {read} (строка {row} таблицы) — кодовая группа {digits}."},
    {"step.4b5b.kept", "Группа {read} с цифрами кроме 0 и 1 остаётся как есть."},
    {"step.8b10b.byte", "Байт {read} — D.{x}.{y}: кодовая группа {digits} (abcdei fghj)."},
    {"step.8b10b.kept", "Группа {read} с цифрами кроме 0 и 1 остаётся как есть."},
    {"step.hamming.word", "Данные d1 d2 d3 d4 = {read}: p1 = d1 ⊕ d2 ⊕ d4, p2 = d1 ⊕ d3 ⊕ d4, p3 = d2 ⊕ d3 ⊕ d4, то есть {values} — слово {digits}."},
    {"step.hamming.remainder", "Остаток {read} передаётся без кодирования."},
    {"step.title", "По шагам"},
    {"step.open", "Шаги…"},
    {"step.openTip", "Как получается каждая цифра кодированной формы и каждый уровень линейного кода, шаг за шагом"},
    {"step.subject", "Что:"},
    {"step.subject.line", "Линейный код {sequence}: {code}"},
    {"step.next", "Шаг"},
    {"step.back", "Назад"},
    {"step.wholeButton", "Весь"},
    {"step.play", "Пуск"},
    {"step.pause", "Пауза"},
    {"step.speed", "Скорость, шагов в секунду:"},
    {"step.keys", "Клавиши: → шаг, ← назад, Home — первый шаг, End — весь результат."},
    {"step.register", "Регистр сдвига: результат до позиции k, отводы выделены"},
    {"step.delay", "k−{delay}"},
    {"step.none", "Шагов нет: результат пуст."},
    {"step.whole", "Весь результат: шагов — {count}."},
    {"step.caption", "Шаг {at} из {count}"},
    {"step.state", "До: {before}. После: {after}."},
    {"step.state.last", "последний импульс {value}"},
    {"step.state.level", "уровень {value}"},
    {"step.state.line", "уровень линии {value}"},
    {"step.state.phase", "шаг цикла {number}"},
    {"step.state.rd", "текущее неравенство {value}"},
    {"step.state.oddMarks.0", "с последнего нарушения чётное число меток"},
    {"step.state.oddMarks.1", "с последнего нарушения нечётное число меток"},

    // What fails.
    {"error.outOfMemory", "Недостаточно памяти для этого расчета"},
    {"error.internal", "Внутренняя ошибка программы"},
    {"error.internalWith", "Внутренняя ошибка программы: {what}"},
};

}  // namespace torival
