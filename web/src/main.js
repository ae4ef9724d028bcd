// The page: the window's work in a browser. The numbers come from the WebAssembly core in
// workers (public/worker.js, pool.js), and so does everything the page offers: the codes and
// their rules, the coded forms, the limits, the design's colours, widths, pen styles and ranges.
// What the charts say, the controls' texts and the sessions come from the core's application
// layer on the page's own thread. This file binds the controls: it reads them, starts the runs
// (runs.js), draws what comes back, and hands the charts' menu (menu.js) and the sessions and
// links (sessions.js, links.js) what they act on.
import "uplot/dist/uPlot.min.css";
import "./style.css";
import { ChannelPanel } from "./channel.js";
import { ComparePanel } from "./compare.js";
import { alignOnX, Chart } from "./charts.js";
import { download } from "./files.js";
import { LmsActivity, lmsApi } from "./lms.js";
import { ChartMenu } from "./menu.js";
import { ConventionsDialog } from "./conventions.js";
import { chooseLanguage, pageLanguage } from "./language.js";
import { ExercisePanel } from "./exercises.js";
import { StepPanel } from "./steps.js";
import { Pool, workerCount } from "./pool.js";
import { now, profile } from "./profile.js";
import { ReceptionStrip } from "./reception.js";
import { ReplacedNotice } from "./replaced.js";
import { ReportDialog } from "./report.js";
import { runSettings, withProgress } from "./runs.js";
import { Sessions } from "./sessions.js";
import { StylePicker } from "./stylePicker.js";
import { characterCount, filled, putTexts, takeTexts, textOf } from "./texts.js";

const $ = (id) => document.getElementById(id);
const seq = [$("seq1"), $("seq2")];
const codeBox = [$("code1"), $("code2")];
const counters = [$("count1"), $("count2")];
const swatches = [$("swatch1"), $("swatch2")];
const colourChoices = [$("colour1"), $("colour2")];
const widthFields = [$("width1"), $("width2")];

/** The core's catalogue in each language it speaks, which the build writes into the page, and the
 *  page's language. */
const catalogues = JSON.parse($("catalogue").textContent);
const language = pageLanguage(Object.keys(catalogues));
const catalogue = catalogues[language.code];
document.documentElement.lang = language.code;
if (catalogue.manifest) document.querySelector('link[rel="manifest"]').href = catalogue.manifest;
// Every text of the page, before anything is drawn.
takeTexts(catalogue.texts);
putTexts();
/** The receiving strip under the coded form shown. */
const reception = new ReceptionStrip(
  catalogue.reception,
  (key) => loadTool().then(() => formOf(key ?? undefined)),
  (text) => say(text),
);
/** What the page put into a field in place of the learner's text, with «Вернуть». */
const replaced = new ReplacedNotice(
  seq,
  () => loadTool().then(() => tool),
  {
    get: () => catalogue.codes.find((code) => code.key === codeBox[0].value)?.number ?? 0,
    set: (number) => {
      codeBox[0].value = codeKey(number);
      showRule(0);
    },
  },
  (i) => showCount(i),
);
/** The coded forms in the order of their tabs. */
let pages = [];
let page = 0;
let tabs = [];
/** The last recalculation that succeeded, with its merged spectra. */
let result = null;
/** Each sequence's pen: {colour, width, style (key), dashes}. */
const pens = [];
let stylePickers = [];
/** The colour last chosen, where the colour choice opens (one choice for both, as the window's). */
let chosenColour = null;
/** «Соглашения…»: both sequences' conventions, set up with the controls. */
let conventions = null;

/** The core's application layer on the page's own thread, once loaded (beside the workers'
 *  copies, from the same files): what the charts show under a cursor and in their tables, the
 *  controls' texts, and sessions. */
let tool = null;
/** What the charts show, as the core keeps it for their readouts, fits and tables. */
let shown = null;
let toolLoading = null;

/** Loads the application layer, once: when the learner first moves, touches or types (or a kept
 *  or linked session, or a control, needs it), so that its compiling does not slow the first
 *  load. */
function loadTool() {
  toolLoading ??= new Promise((resolve, reject) => {
    const script = document.createElement("script");
    script.src = "torival.js";
    script.onload = () =>
      resolve(
        globalThis.createTorival().then((module) => {
          module.setLanguage(language.code);
          return module;
        }),
      );
    script.onerror = reject;
    document.head.append(script);
  }).then((module) => {
    tool = module;
    shown = new tool.PageCurves();
    // What came before it.
    showCount(0);
    showCount(1);
    showRule(0);
    showRule(1);
    showPage();
    if (result) {
      showInCharts(result);
      reception.show(tool, result);
    }
    for (const chart of Object.values(charts)) chart.refreshReadout();
    sessions.store();
  });
  return toolLoading;
}

const charts = {
  signal: new Chart("signal-chart", { kind: "signal", xLabel: textOf("chart.signalAxis"), onScale: refineSignals }),
  spectrum: new Chart("spectrum-chart", { kind: "spectrum", xLabel: textOf("chart.spectrumAxis") }),
};
for (const chart of Object.values(charts)) {
  chart.onReadout = (chart, key) => shown?.readout(chart.kind, key) ?? null;
  chart.onFit = (chart, min, max) => shown?.fittedRange(chart.kind, min, max) ?? null;
  chart.onStep = (chart, from, steps, min, max) => loadTool().then(() => shown.keyboardKey(chart.kind, from ?? NaN, steps, min, max));
}

/** «Канал»: both sequences through a channel, in the first worker, which keeps the last run. */
const channel = new ChannelPanel(
  { ...catalogue.channel, gridColour: catalogue.gridColour },
  (message) => pool.ask(0, message),
  () => {
    // Only while the first worker holds the run the page shows.
    if (!pool.hasSignals || !result || !charts.signal.xRange) return null;
    const { min, max } = charts.signal.xRange;
    return {
      view: { lower: min, upper: max, width: signalColumns() },
      colours: pens.map((pen) => pen.colour),
      codes: result.sequences.map((sequence) => codeText(sequence.code)),
    };
  },
  (received) => charts.signal.showReceived(received),
  (typed) => loadTool().then(() => tool.ebn0SliderValue(typed)),
);
// Its fields and whether it is open are kept with the other inputs.
channel.section.addEventListener("change", () => sessions.storeSoon());
// Enter passes the channel and keeps the browser from committing the field, so no change event
// comes for what was typed: it is kept here.
channel.section.addEventListener("keydown", (event) => {
  if (event.key === "Enter") sessions.storeSoon();
});
channel.button.addEventListener("click", () => sessions.storeSoon());

// «Задания»: a solution shown puts its bits and code into sequence 1, on the tab that shows the
// answer, and runs.
const exercises = new ExercisePanel(
  () => loadTool().then(() => tool),
  (solution) => {
    // In place of what the learner had, which «Вернуть» brings back.
    replaced.replace(0, solution.bits, "solution", solution.code);
    const tab = pages.findIndex((form) => form.tab === solution.tab);
    if (tab >= 0) page = tab;
    showPage();
    recalculate();
  },
  catalogue.answerColours,
  catalogue.exercises,
  { ...catalogue.levelGrid, gridColour: catalogue.gridColour },
  () => conventions.list(0),
);

// «По шагам»: a step lights its bits on the signal chart; a first opening walks the shown tab's
// coded form.
const steps = new StepPanel(
  () => loadTool().then(() => tool),
  (lit, formKey, litIn) => {
    charts.signal.showLit(lit);
    const lighting = formLit?.key ?? "";
    formLit = formKey ? { key: formKey, litIn } : null;
    // A walk over a coded form shows its page; each step relights it.
    const tab = pages.findIndex((form) => form.key === formKey);
    if (formKey && tab >= 0 && tab !== page) {
      page = tab;
      showPage();
    } else if (formKey || lighting) {
      showFormText(formShown());
    }
  },
  () => (propertiesShown() ? null : pages[page]?.key ?? null),
  catalogue.steps,
);

const pool = new Pool(
  workerCount(),
  catalogue.sweepBlocks,
  language.code,
  () => {
    // A restore that fails, however, still lets the page keep what is typed from now on.
    sessions.restore().catch((error) => String(error?.message ?? error)).then(async (notice) => {
      sessions.restored = true;
      seq[0].focus();
      await recalculate();
      // After the start-up run, which clears the message line for its own.
      if (notice && $("message").textContent === "") say(notice);
      // A class's test a link brings opens; one left half sat goes on where it was left.
      const refused = await exercises.restoreTest(catalogue.exercises.maxTestBytes);
      if (refused) say(refused);
      // Inside an LMS the exercises are a graded activity: its learner's, reported there.
      const api = lmsApi();
      if (api) await exercises.useLms(new LmsActivity(api, await loadTool().then(() => tool), catalogue.exercises.defaultMastery));
      workOffline();
      // The receiving strip and the readouts need the page's own core: it comes once the page
      // is idle, not only when the learner first moves.
      whenIdle(() => {
        pool.prepare();
        loadTool();
      });
    });
  },
  // What the core says of its failure in a worker; the run ends, as a cancelled one does.
  (text) => say(text),
  (what) => filled("worker.broken", { what }),
);

// The one catch point on the page's own thread: the core's entries throw an Error with the text
// to say, and what failed in a handler ends it there, as the window's error box does.
window.addEventListener("error", (event) => say(String(event.error?.message ?? event.message)));
window.addEventListener("unhandledrejection", (event) => say(String(event.reason?.message ?? event.reason)));

// ---- Controls

function setUpControls() {
  charts.signal.valueRange = catalogue.signalRange;
  charts.signal.stepLook = catalogue.steps;
  charts.signal.onMarks = (lower, upper) => (tool && result ? shown.marksInView(lower, upper) : []);
  charts.spectrum.valueRange = catalogue.spectrumRange;
  // The limit counts characters as the core does (the paste's check keeps it); the field's own
  // counts JavaScript's units, two for some characters, and must never cut what the core takes.
  for (const field of seq) field.maxLength = 2 * catalogue.maxLength;
  catalogue.codes.forEach((code) => {
    for (const [box, offered] of [[codeBox[0], true], [codeBox[1], code.second]]) {
      if (!offered) continue;
      // Each option's value is its code's key, which the core takes: its text is for the eye.
      const option = new Option(code.text, code.key);
      option.title = code.rule;
      box.add(option);
    }
  });
  // «Язык / Language»: the page is built in its language, so a choice loads it again, the inputs
  // kept as on any visit; an address's ?lang is left behind.
  const languageBox = $("language");
  for (const { code, name } of catalogue.languages) languageBox.add(new Option(name, code));
  languageBox.value = language.code;
  languageBox.addEventListener("change", () => {
    chooseLanguage(languageBox.value);
    sessions.store();
    const address = new URL(location.href);
    address.searchParams.delete("lang");
    location.replace(address);
  });
  conventions = new ConventionsDialog(catalogue.conventions, catalogue.defaultConventions, (i) => {
    showRule(i);
    sessions.storeSoon();
    recalculate({ keepFocus: true });
  });
  codeBox.forEach((box, i) => {
    box.value = codeKey(catalogue.fallbacks[i]);
    // A run from a code box leaves the keyboard there, so that the arrows step through the codes.
    box.addEventListener("change", () => {
      showRule(i);
      recalculate({ keepFocus: true });
    });
    showRule(i);
  });
  pages = [...catalogue.pages].sort((a, b) => a.tab - b.tab);
  tabs = pages.map(({ caption, rule }, i) => addTab(caption, rule, i));
  tabs.push(propertiesTab());
  catalogue.sequences.forEach((design, i) => {
    pens[i] = { colour: design.colour, width: design.width, style: catalogue.penStyles[0].key, dashes: [] };
    widthFields[i].min = catalogue.minWidth;
    widthFields[i].max = catalogue.maxWidth;
  });
  chosenColour = catalogue.sequences[0].colour;
  for (const chart of Object.values(charts)) {
    chart.curveNames = catalogue.curveNames;
    chart.colours = { gridColour: catalogue.gridColour, bandAlpha: catalogue.theoryBandAlpha, receivedAlpha: catalogue.channel.receivedAlpha };
    chart.wheelZoomFactor = catalogue.wheelZoomFactor;
  }
  // The window draws the theory with its dashed pen, one pixel wide.
  charts.spectrum.theoryDashes = catalogue.penStyles.find((style) => style.key === "dash").dashes;
  stylePickers = [0, 1].map((i) => new StylePicker($(`style${i + 1}`), catalogue.penStyles, (key) => setPen(i, { style: key })));
  showPens();
  showPage();
}

function codeText(number) {
  return catalogue.codes[number - 1].text;
}

function codeKey(number) {
  return catalogue.codes[number - 1].key;
}

/** The code box's tooltip: its code's rule, with the conventions it is sent by once the page's
 *  core can say them. */
function showRule(i) {
  const code = catalogue.codes.find((code) => code.key === codeBox[i].value);
  if (!code) codeBox[i].title = "";
  else codeBox[i].title = tool && conventions ? tool.ruleOf(code.number, conventions.list(i)) : code.rule;
}

/** The counter of field i; before the application layer is loaded, as a run gave it. */
function showCount(i, run = null) {
  if (tool) counters[i].textContent = tool.counterText(characterCount(seq[i].value));
  else if (run) counters[i].textContent = run.sequences[i].counter;
  else if (seq[i].value === "") counters[i].textContent = filled("input.counter", { count: 0 });
}

const hints = [$("hint1"), $("hint2")];
const hintTimers = [0, 0];
/** Says `text` beside field i's counter: for a moment, or until the field changes. */
function hint(i, text, moment) {
  const [counter, balloon] = [counters[i], hints[i]];
  balloon.textContent = text;
  balloon.style.left = `${counter.offsetLeft}px`;
  balloon.style.top = `${counter.offsetTop + counter.offsetHeight + 2}px`;
  balloon.hidden = false;
  clearTimeout(hintTimers[i]);
  if (moment) hintTimers[i] = setTimeout(() => (balloon.hidden = true), catalogue.hintMs);
}

seq.forEach((field, i) => {
  // Typing lets through the bits only, and says so; a paste is taken as it is, as the window
  // does.
  field.addEventListener("keydown", (event) => {
    // A synthetic event may come without a key.
    if (typeof event.key !== "string") return;
    if (event.key.length === 1 && !event.ctrlKey && !event.metaKey && !catalogue.typedBits.includes(event.key)) {
      event.preventDefault();
      hint(i, textOf("input.onlyBits"), true);
    }
  });
  field.addEventListener("input", () => {
    hints[i].hidden = true;
    showCount(i);
    // Its counter follows once the application layer is there.
    loadTool();
  });
  // A paste the field cannot hold whole would be cut without a word; it is refused instead, and
  // the field keeps what it had.
  field.addEventListener("paste", (event) => {
    const pasted = event.clipboardData?.getData("text") ?? "";
    const { value, selectionStart, selectionEnd } = field;
    const length = characterCount(value) - characterCount(value.slice(selectionStart, selectionEnd)) + characterCount(pasted);
    if (length > catalogue.maxLength) {
      event.preventDefault();
      loadTool().then(() => say(tooLong(i, length)));
    }
  });
  showCount(i);
});

/** What field i says of a text of `length` characters that it cannot hold. */
function tooLong(i, length) {
  return tool.tooLongForField(i + 1, length);
}

function formShown() {
  return result?.pages?.find((form) => form.key === pages[page]?.key);
}

/** The coded forms of the run shown that are on their way to the page, by key: a run brings only
 *  the form of the tab shown, and the others come when they are shown. */
let formsAsked = new Map();

/** The run's coded form of this key, once it is on the page (undefined for none). */
function formOf(key) {
  const run = result;
  const form = run?.pages?.find((page) => page.key === key);
  if (!run || form || key === undefined) return Promise.resolve(form);
  if (!formsAsked.has(key)) {
    const asked = pool.ask(0, { kind: "form", key, bits: run.sequences[0].bits, commas: run.commas }).then((reply) => {
      // A newer run brings its own.
      if (reply === null || result !== run) return undefined;
      run.pages.push(reply.form);
      if (tool) reception.show(tool, run);
      if (pages[page]?.key === key) showPage();
      return reply.form;
    });
    formsAsked.set(key, asked);
  }
  return formsAsked.get(key);
}

/** A tab, last of the row, that shows page `index`. */
function addTab(caption, title, index) {
  const tab = document.createElement("button");
  tab.className = "tab";
  tab.setAttribute("role", "tab");
  tab.textContent = caption;
  tab.title = title;
  tab.addEventListener("click", () => {
    page = index;
    showPage();
    sessions.store();
  });
  $("tabs").append(tab);
  return tab;
}

/** The properties' page, after the coded forms': its tab, and its table's rows from the
 *  catalogue, one column per sequence. */
function propertiesTab() {
  const tab = addTab(textOf("properties.caption"), textOf("properties.explanation"), pages.length);
  const table = $("properties");
  const head = table.createTHead().insertRow();
  head.append(document.createElement("th"));
  for (const { line } of catalogue.curveNames) {
    const cell = document.createElement("th");
    cell.textContent = line;
    head.append(cell);
  }
  const body = table.createTBody();
  for (const row of catalogue.properties.rows) {
    const line = body.insertRow();
    const name = document.createElement("th");
    name.textContent = row.caption;
    line.append(name);
    line.insertCell();
    line.insertCell();
  }
  return tab;
}

function propertiesShown() {
  return page === pages.length;
}

// The properties' table, the channel's counts and the receiving strip's are copied whole,
// tab-separated, as a spreadsheet takes them: from the keyboard with one focused (or a selection
// in it).
const copiedTables = [
  { element: $("properties"), text: () => (tool && measured.codes ? tool.propertiesTsv(measured.values, measured.codes) : null) },
  { element: document.querySelector(".channel-views"), text: () => channel.countsTsv },
  { element: $("reception"), text: () => reception.countsTsv() },
  { element: $("compare-view"), text: () => comparison.tsv },
];
for (const { element } of copiedTables) if (element.tabIndex < 0) element.tabIndex = 0;
document.addEventListener("copy", (event) => {
  const selection = document.getSelection();
  const within = (element) => element.contains(document.activeElement) || (selection && !selection.isCollapsed && element.contains(selection.anchorNode));
  const table = copiedTables.find(({ element }) => within(element));
  // A field's own text is the field's to copy.
  if (!table || document.activeElement instanceof HTMLInputElement) return;
  const text = table.text();
  if (text === null) return;
  event.preventDefault();
  event.clipboardData.setData("text/plain", text);
});

/** The properties' texts of the run the charts show: {values: [sequence][row], explanations},
 *  computed once per run by the core (a long signal takes a while), then only painted. */
let measured = { values: [[], []], explanations: [] };

/** A run's properties, from the core's record of what the charts show. */
function measureProperties(run) {
  measured = {
    codes: run.sequences.map((sequence) => sequence.code),
    values: run.sequences.map((sequence, i) => shown.properties(i)),
    explanations: tool.propertyExplanations(run.sequences.map((sequence) => sequence.code)),
  };
}

/** Each sequence's properties in its colour; each row's meaning on hover. */
function showProperties() {
  const table = $("properties");
  const { values, explanations } = measured;
  [...table.tHead.rows[0].cells].slice(1).forEach((cell, i) => (cell.style.color = pens[i].colour));
  [...table.tBodies[0].rows].forEach((row, k) => {
    row.title = explanations[k] ?? "";
    [1, 2].forEach((column) => {
      row.cells[column].textContent = values[column - 1][k] ?? "";
      row.cells[column].style.color = pens[column - 1].colour;
    });
  });
}

/** More characters than the coded form's lines hold on any screen: three lines of a field
 *  some 8,000 pixels wide. */
const SCREENFUL = 4096;

/** What «По шагам» lights in a coded form: {key, litIn(shown)}, or null. */
let formLit = null;

/** The coded form's text, as much as its lines can show (a form of millions of digits would
 *  cost a layout of them all), from where a step's lit digits are in view. */
function showFormText(form) {
  const element = $("coded-form");
  const lit = form && formLit?.key === form.key ? formLit.litIn(form.shown) : null;
  if (!lit) {
    element.textContent = form ? form.shown.slice(0, SCREENFUL) : "";
    return;
  }
  // The lines show the form's start until the lit digits would fall below it, then from a few
  // digits before them: its box shows three lines.
  const LEAD = 40;
  const start = lit.first <= 2 * LEAD ? 0 : lit.first - LEAD;
  const mark = Object.assign(document.createElement("mark"), { id: "coded-form-lit", textContent: form.shown.slice(lit.first, lit.first + lit.length) });
  mark.style.background = catalogue.steps.litColour;
  element.replaceChildren(form.shown.slice(start, lit.first), mark, form.shown.slice(lit.first + lit.length, start + SCREENFUL));
}

function showPage() {
  tabs.forEach((tab, i) => tab.setAttribute("aria-selected", String(i === page)));
  const onProperties = propertiesShown();
  $("coded-form").hidden = onProperties;
  $("page-actions").hidden = onProperties;
  $("properties").hidden = !onProperties;
  reception.select(onProperties ? null : pages[page]?.key ?? null);
  const form = formShown();
  if (!form && !onProperties) formOf(pages[page]?.key);
  showFormText(form);
  // The hover cuts the form after its limit; what lies beyond never crosses to the core.
  $("coded-form").title = form && tool ? tool.hoverText(form.shown.slice(0, catalogue.hoverLimit + 1)) : "";
  showProperties();
}

$("copy-form").addEventListener("click", async () => {
  const form = await formOf(pages[page]?.key);
  if (!form) return;
  if (form.tooLong) {
    say(form.tooLong);
    return;
  }
  replaced.replace(1, form.plain, "form");
});

$("copy-text").addEventListener("click", async () => {
  const form = await formOf(pages[page]?.key);
  if (!form) return;
  try {
    await navigator.clipboard.writeText(form.shown);
  } catch {
    say(textOf("session.clipboardRefused"));
  }
});

/** The state of «Произвольно»'s generator, the window's own: it starts where the window's does
 *  at every opening of the page, so that the n-th press gives the same bits in both. */
let randomState = 0;
$("random-bits").addEventListener("click", async (event) => {
  event.preventDefault();
  await loadTool();
  const random = tool.randomBits(randomState);
  randomState = random.state;
  replaced.replace(0, random.bits, "random");
  recalculate();
});
$("commas").addEventListener("change", () => recalculate({ keepFocus: true }));
$("recalculate").addEventListener("click", () => recalculate());

function say(text) {
  $("message").textContent = text;
}

// ---- Pens and grid

function showPens() {
  pens.forEach((pen, i) => {
    swatches[i].style.background = pen.colour;
    widthFields[i].value = pen.width;
    stylePickers[i].value = pen.style;
    pen.dashes = catalogue.penStyles.find((style) => style.key === pen.style).dashes;
  });
}

function setPen(i, change) {
  Object.assign(pens[i], change);
  showPens();
  showProperties();
  for (const chart of Object.values(charts)) chart.restyle(pens, $("grid").checked);
  // The eyes are drawn in the pens' colours; the channel itself stays as it was passed.
  if (change.colour) channel.recolour(pens.map((pen) => pen.colour));
  sessions.store();
}

swatches.forEach((swatch, i) => {
  swatch.addEventListener("click", () => {
    colourChoices[i].value = chosenColour;
    colourChoices[i].click();
  });
  colourChoices[i].addEventListener("change", () => {
    chosenColour = colourChoices[i].value;
    setPen(i, { colour: chosenColour });
  });
});

widthFields.forEach((field, i) => {
  field.addEventListener("change", async () => {
    await loadTool();
    setPen(i, { width: tool.penWidthOf(field.value, pens[i].width) });
  });
  for (const [button, step] of [[$(`width${i + 1}-up`), 1], [$(`width${i + 1}-down`), -1]]) {
    button.addEventListener("click", async () => {
      await loadTool();
      setPen(i, { width: tool.clampedPenWidth(pens[i].width + step) });
    });
  }
});

$("theory").addEventListener("change", () => {
  charts.spectrum.theoryShown = $("theory").checked;
  shown?.setTheoryShown($("theory").checked);
  charts.spectrum.restyle(pens, $("grid").checked);
  sessions.store();
});

$("grid").addEventListener("change", () => {
  for (const chart of Object.values(charts)) chart.restyle(pens, $("grid").checked);
  sessions.store();
});

$("print").addEventListener("click", () => window.print());

// ---- The calculation in workers


/** One run, its progress shown once it lasts; null when cancelled. */
function calculate(run) {
  return withProgress(run, { delay: catalogue.progressDelay, cancel: () => pool.cancel() });
}

/** The run's settings: it makes the coded form of the tab shown (the first while «Свойства»
 *  shows), and the others when they are shown. */
function settings() {
  return { ...runSettings(seq, codeBox, [0, 1].map((i) => conventions.list(i)), $("commas").checked), form: pages[propertiesShown() ? 0 : page]?.key };
}

/** The runs started, so that only the newest is drawn: an older one that ends later (a long run
 *  clicked, then «Произвольно») is dropped. */
let runsStarted = 0;

/** A run; the keyboard goes to sequence 1 after it, as the design has it after «Расчет спектра»,
 *  «Произвольно» and start-up, unless `keepFocus` (a run a code box, a check box or the
 *  conventions started). */
async function recalculate({ keepFocus = false } = {}) {
  const mine = ++runsStarted;
  profile.begin();
  say("");
  const given = settings();
  const reply = await calculate((onProgress) => pool.recalculate(given, signalColumns(), onProgress));
  if (mine !== runsStarted) return;
  if (reply === null) return; // cancelled: what was drawn stays
  const run = reply.result;
  // The input rules may have changed the sequences (the default pattern), as the window shows.
  // Only then, and only where the learner has not typed since the run began: the page takes
  // input while a run computes, and what was typed then is theirs.
  run.sequences.forEach(({ bits }, i) => {
    const was = given.sequences[i].bits;
    if (bits !== undefined && bits !== was && seq[i].value === was) replaced.replace(i, bits, "default");
  });
  showCount(0, run);
  showCount(1, run);
  say(run.error || run.notice);
  sessions.storeSoon();
  if (run.errorAt) pointAt(run.errorAt);
  if (run.error) {
    // A first run that fails (a kept text with a letter) still shows both charts, with nothing
    // in them, as the window does; later ones keep what was drawn.
    if (result === null) await draw(null, [{ x: [], y: [] }, { x: [], y: [] }]);
    return;
  }
  result = run;
  result.commas = given.commas;
  formsAsked = new Map();
  // The channel's received signals were of the last run; the new ones come once it is drawn.
  charts.signal.showReceived(null);
  if (tool) {
    showInCharts(run);
    profile.time("receptions", () => reception.show(tool, run));
  }
  // The code in force (an unknown text falls back), unless another was picked meanwhile.
  result.sequences.forEach(({ code }, i) => {
    if (codeBox[i].value === given.sequences[i].code) codeBox[i].value = codeKey(code);
  });
  showRule(0);
  showRule(1);
  profile.time("coded form and tab", () => showPage());
  // The charts' legend names each sequence's code, as a saved chart does.
  const names = result.sequences.map(({ code }, i) => {
    const line = `${i + 1}: ${codeText(code)}`;
    return { line, theory: filled("report.theoryOf", { code: line }) };
  });
  for (const chart of Object.values(charts)) chart.curveNames = names;
  const drawing = now();
  await draw(result, reply.signals);
  if (mine !== runsStarted) return;
  profile.add("charts drawn", "page", drawing);
  channel.pass();
  comparison.run();
  steps.take(result);
  if (!keepFocus) seq[0].focus();
  // Counts the runs drawn, for the tests and the benchmark that wait on them.
  document.body.dataset.drawn = String(Number(document.body.dataset.drawn ?? 0) + 1);
}

/** Selects the character that stopped a run in its field, and says where it stands beside it.
 *  Every character before it is an ASCII digit, so its place in the field is its position. */
function pointAt({ sequence, position, notice }) {
  const field = seq[sequence - 1];
  const at = position - 1;
  if (!field || at >= field.value.length) return;
  const unit = field.value.charCodeAt(at);
  field.focus();
  field.setSelectionRange(at, at + (unit >= 0xd800 && unit < 0xdc00 ? 2 : 1));
  hint(sequence - 1, notice, false);
}

// ---- Charts

/** A run's curves into the core's record of what the charts show. */
function showInCharts(run) {
  profile.time("charts' record", () => run.sequences.forEach((sequence, i) => shown.show(i, sequence)));
  shown.setTheoryShown($("theory").checked);
  profile.time("properties", () => {
    measureProperties(run);
    showProperties();
  });
}

/** The signal chart's pixel columns, on which the core lays out each signal's points. */
function signalColumns() {
  return Math.max(1, Math.ceil($("signal-chart").clientWidth * devicePixelRatio));
}

/** An amplitude series, or a gap for a sequence that has none. */
function amplitudes(values) {
  return values.length ? values : new Array(catalogue.frequencies.length).fill(null);
}

/** The next task: work split at it leaves the page free to answer input in between. */
function nextTask() {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

/** Both charts in their design view: a run's curves and its signals' samples, or none for no
 *  run. */
async function draw(run, signals) {
  const grid = $("grid").checked;
  const [low, high] = catalogue.frequencyRange;
  const designX = { min: 0, max: Math.max(run?.signalEnd ?? 0, 1) };
  sampled = run && { ...designX, width: signalColumns() };
  charts.signal.show(alignOnX(signals), designX, pens, grid);
  await nextTask();
  // A newer run draws its own.
  if (result !== run) return;
  const none = { amplitude: [], low: [], high: [] };
  charts.spectrum.theory = [0, 1].map((i) => run?.sequences[i].theory ?? none);
  charts.spectrum.theoryShown = $("theory").checked;
  const spectra = [catalogue.frequencies, ...[0, 1].map((i) => amplitudes(run?.sequences[i].spectrum ?? []))];
  charts.spectrum.show(spectra, { min: low, max: high }, pens, grid);
}

/** A zoomed or panned signal chart asks the core for the samples of the range shown, unless the
 *  signals it has were sampled for that range and width. */
let refinements = 0;
let sampled = null;
function refineSignals(chart) {
  if (!pool.hasSignals || !chart.xRange) return;
  const { min, max } = chart.xRange;
  const width = signalColumns();
  if (sampled && sampled.min === min && sampled.max === max && sampled.width === width) return;
  sampled = { min, max, width };
  const mine = ++refinements;
  const plot = chart.plot;
  pool.ask(0, { kind: "columns", lower: min, upper: max, width }).then((reply) => {
    if (reply === null && mine === refinements) sampled = null;
    // Only the latest range counts, and only while the chart still shows this result.
    if (reply === null || mine !== refinements || chart.plot !== plot) return;
    chart.refill(alignOnX(reply.signals));
    channel.refill(reply.received);
  });
}

// ---- The charts' menu

const fileNames = { "signal-chart": textOf("file.signal"), "spectrum-chart": textOf("file.spectrum") };

/** The chart as it is saved: drawn anew by the core over the view shown, with a legend naming
 *  the codes and the axes' units; an SVG's text or a PDF's bytes. */
function figureOf(chart, format) {
  const { x, y } = chart.plot.scales;
  return shown.figure(chart.kind, { x0: x.min, x1: x.max, y0: y.min, y1: y.max }, [pens[0].colour, pens[1].colour], format);
}

/** The figure as a PNG, catalogue.figure.scale pixels a point: the SVG, its faces inside it,
 *  drawn on a canvas of that size. */
async function figurePng(chart) {
  const url = URL.createObjectURL(new Blob([figureOf(chart, "svg")], { type: "image/svg+xml" }));
  try {
    const image = new Image();
    image.src = url;
    await image.decode();
    const { width, height, scale } = catalogue.figure;
    const canvas = Object.assign(document.createElement("canvas"), { width: Math.round(width * scale), height: Math.round(height * scale) });
    canvas.getContext("2d").drawImage(image, 0, 0, canvas.width, canvas.height);
    return await new Promise((resolve) => canvas.toBlob(resolve, "image/png"));
  } finally {
    URL.revokeObjectURL(url);
  }
}

new ChartMenu($("chart-menu"), Object.values(charts), {
  "copy-image": async (chart) => {
    await loadTool();
    try {
      await navigator.clipboard.write([new ClipboardItem({ "image/png": figurePng(chart) })]);
    } catch {
      say(textOf("chart.imageRefused"));
    }
  },
  "save-image": async (chart) => {
    await loadTool();
    download(`${fileNames[chart.id]}.png`, await figurePng(chart));
  },
  "save-svg": async (chart) => {
    await loadTool();
    download(`${fileNames[chart.id]}.svg`, new Blob([figureOf(chart, "svg")], { type: "image/svg+xml" }));
  },
  "save-pdf": async (chart) => {
    await loadTool();
    download(`${fileNames[chart.id]}.pdf`, new Blob([figureOf(chart, "pdf")], { type: "application/pdf" }));
  },
  "save-csv": async (chart) => {
    await loadTool();
    download(`${fileNames[chart.id]}.csv`, new Blob([shown.csv(chart.kind)], { type: "text/csv" }));
  },
  "fit-vertical": (chart) => chart.fitVertical(),
});

// ---- Downloads

$("save-png").addEventListener("click", async () => {
  await loadTool();
  for (const chart of Object.values(charts)) {
    if (chart.plot) download(`${fileNames[chart.id]}.png`, await figurePng(chart));
  }
});

$("save-csv").addEventListener("click", async () => {
  // The tables as torival-cli prints them, from the core itself.
  // The theory's tables only while it shows.
  // The channel's tables only while «Канал» is open, through the channel it shows.
  const tables = catalogue.tables.filter(
    (table) => ($("theory").checked || !table.startsWith("theory")) && (channel.open || !catalogue.channelTables.includes(table)),
  );
  const given = { ...settings(), channel: channel.form() };
  // One download, a ZIP of the tables: a browser holds back a page's tenth download and on.
  const reply = await calculate(() => pool.ask(0, { kind: "tables", settings: given, tables }));
  if (reply === null) return;
  download(`${textOf("file.tables")}.zip`, new Blob([reply.zip], { type: "application/zip" }));
});

window.addEventListener("resize", () => {
  for (const chart of Object.values(charts)) chart.resize();
  channel.resize();
});

// Enter anywhere but on a button recalculates, as the window's default button does.
document.addEventListener("keydown", (event) => {
  if (event.key !== "Enter" || event.defaultPrevented) return;
  if (event.target instanceof HTMLButtonElement || event.target instanceof HTMLAnchorElement) return;
  if ($("progress").open) return;
  event.preventDefault();
  // From a code box or a check box the keyboard stays where it is.
  const target = event.target;
  recalculate({ keepFocus: target instanceof HTMLSelectElement || (target instanceof HTMLInputElement && target.type === "checkbox") });
});

// ---- Sessions: the controls as the core's session state, and back (sessions.js keeps, opens
// and saves them)

/** The lab report's head a session brought: kept, and saved again with the session. */
let reportHead = null;
/** The window's presentation size a session brought: the page has the browser's own zoom, and
 *  keeps it for the window. */
let windowScale = 1;

/** What the page shows, as a session's own object (the format's newest version): the core reads
 *  and writes it as it does a file. */
function currentState() {
  return {
    ...catalogue.sessionFormat,
    sequences: [0, 1].map((i) => ({
      bits: seq[i].value,
      code: codeBox[i].value,
      conventions: conventions.record(i),
      colour: pens[i].colour,
      style: pens[i].style,
      width: pens[i].width,
    })),
    ...(language.chosen ? { lang: language.code } : {}),
    commas: $("commas").checked,
    grid: $("grid").checked,
    theory: $("theory").checked,
    tab: propertiesShown() ? catalogue.properties.key : pages[page].key,
    channel: { ...channel.form(), shown: channel.open },
    ...(reportHead ? { report: reportHead } : {}),
    ...(windowScale !== 1 ? { scale: windowScale } : {}),
  };
}

/** The controls take a session the core has read (every field there); nothing is recalculated. */
function applySession(state) {
  conventions.takeRecords(state.sequences.map((sequence) => sequence.conventions));
  state.sequences.forEach((sequence, i) => {
    seq[i].value = sequence.bits;
    codeBox[i].value = sequence.code;
    showRule(i);
    Object.assign(pens[i], { colour: sequence.colour, style: sequence.style, width: sequence.width });
  });
  reportHead = state.report ?? null;
  windowScale = state.scale ?? 1;
  $("commas").checked = state.commas;
  $("grid").checked = state.grid;
  $("theory").checked = state.theory;
  page = state.tab === catalogue.properties.key ? pages.length : Math.max(0, pages.findIndex((p) => p.key === state.tab));
  // The channel passes with the run that follows.
  channel.setForm(state.channel);
  showPens();
  showPage();
  showCount(0);
  showCount(1);
}

// ---- A projector: the whole screen

const fullScreen = $("full-screen");
fullScreen.hidden = !document.fullscreenEnabled;
fullScreen.addEventListener("click", () => {
  if (document.fullscreenElement) document.exitFullscreen();
  else document.documentElement.requestFullscreen().catch(() => say(textOf("page.fullScreenRefused")));
});
document.addEventListener("fullscreenchange", () => {
  fullScreen.textContent = textOf(document.fullscreenElement ? "page.leaveFullScreen" : "page.fullScreen");
});

// ---- «Сравнить коды…»

const comparison = new ComparePanel(catalogue.codes, catalogue.compare, async (codes) => {
  await loadTool();
  const session = tool.sessionText(currentState());
  return calculate(() => pool.ask(0, { kind: "compare", session, codes }));
});

// ---- The lab report

/** What else the page shows that a report holds: the exercise or the test, and the step. */
function reportExtras() {
  const extras = {};
  if (exercises.open) {
    if (exercises.testOpen) extras.variant = $("test-title").textContent;
    else if (exercises.kind) extras.exercise = { kind: exercises.kind, variant: exercises.variant };
  }
  if (comparison.open) extras.compared = comparison.compared;
  if (steps.open) extras.step = ["step-caption", "step-rule", "step-state"].map((id) => $(id).textContent).filter((text) => text !== "");
  return extras;
}

new ReportDialog({
  head: () => reportHead,
  write: async (head) => {
    reportHead = head;
    sessions.store();
    await loadTool();
    const session = tool.sessionText(currentState());
    const reply = await calculate(() => pool.ask(0, { kind: "report", session, extras: reportExtras() }));
    if (reply === null) return;
    download(`${textOf("report.fileName")}.pdf`, new Blob([reply.pdf], { type: "application/pdf" }));
  },
});

const sessions = new Sessions(
  {
    state: currentState,
    apply: applySession,
    recalculate: () => recalculate(),
    core: () => loadTool().then(() => tool),
    loaded: () => tool,
    say: (text) => say(text),
    fields: seq,
    showCount: (i) => showCount(i),
    tooLong: (i, length) => tooLong(i, length),
    openTest: (text) => exercises.openTest(text),
  },
  catalogue,
);

// ---- Offline and installable

/** Registers the service worker, which caches every file of the page: once the first run is
 *  drawn, so that its downloads and work do not slow the first load. */
let offlineAsked = false;
function workOffline() {
  if (offlineAsked || !("serviceWorker" in navigator) || location.protocol === "file:") return;
  offlineAsked = true;
  navigator.serviceWorker.register("service-worker.js").catch(() => {
    // Without it the page still works online.
  });
}

/** Runs `work` once the page's thread is idle (within a few seconds whatever happens). */
function whenIdle(work) {
  if ("requestIdleCallback" in window) requestIdleCallback(work, { timeout: 3000 });
  else setTimeout(work, 500);
}

for (const type of ["pointermove", "pointerdown", "keydown"]) {
  document.addEventListener(type, () => loadTool(), { once: true, passive: true });
}

// The controls from the catalogue, before the first paint, so that nothing moves when the first
// run comes. The workers start that run once one is ready.
setUpControls();
