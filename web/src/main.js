// The page: the window's work in a browser. The numbers come from the WebAssembly core in
// workers (public/worker.js, pool.js), and so does everything the page offers: the codes and
// their rules, the coded forms, the limits, the design's colours, widths, pen styles and ranges.
// This file reads the controls, sends them, and draws what comes back.
import "uplot/dist/uPlot.min.css";
import "./style.css";
import { alignOnX, Chart } from "./charts.js";
import { Pool, workerCount } from "./pool.js";
import { keep, restore } from "./stored.js";
import { StylePicker } from "./stylePicker.js";

const $ = (id) => document.getElementById(id);
const seq = [$("seq1"), $("seq2")];
const codeBox = [$("code1"), $("code2")];
const counters = [$("count1"), $("count2")];
const swatches = [$("swatch1"), $("swatch2")];
const colourChoices = [$("colour1"), $("colour2")];
const widthFields = [$("width1"), $("width2")];

/** The core's catalogue, once a worker has it. */
let catalogue = null;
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

const charts = {
  signal: new Chart("signal-chart", { xLabel: "t", digits: 2, onScale: refineSignals }),
  spectrum: new Chart("spectrum-chart", { xLabel: "w", digits: 4 }),
};

const pool = new Pool(workerCount(), (received) => {
  catalogue = received;
  setUpControls();
  restoreInputs();
  seq[0].focus();
  recalculate();
});

// ---- Controls

function setUpControls() {
  charts.signal.valueRange = catalogue.signalRange;
  charts.spectrum.valueRange = catalogue.spectrumRange;
  for (const field of seq) field.maxLength = catalogue.maxLength;
  catalogue.codes.forEach((code) => {
    for (const [box, offered] of [[codeBox[0], true], [codeBox[1], code.second]]) {
      if (!offered) continue;
      const option = new Option(code.text, code.text);
      option.title = code.rule;
      box.add(option);
    }
  });
  codeBox.forEach((box, i) => {
    box.value = codeText(catalogue.fallbacks[i]);
    box.addEventListener("change", () => {
      showRule(i);
      recalculate();
    });
    showRule(i);
  });
  pages = [...catalogue.pages].sort((a, b) => a.tab - b.tab);
  tabs = pages.map(({ caption, rule }, i) => {
    const tab = document.createElement("button");
    tab.className = "tab";
    tab.setAttribute("role", "tab");
    tab.textContent = caption;
    tab.title = rule;
    tab.addEventListener("click", () => {
      page = i;
      showPage();
      storeInputs();
    });
    $("tabs").append(tab);
    return tab;
  });
  catalogue.sequences.forEach((design, i) => {
    pens[i] = { colour: design.colour, width: design.width, style: catalogue.penStyles[0].key, dashes: [] };
    widthFields[i].min = catalogue.minWidth;
    widthFields[i].max = catalogue.maxWidth;
  });
  chosenColour = catalogue.sequences[0].colour;
  $("theory-caption").textContent = catalogue.theoryCaption;
  $("theory-switch").title = catalogue.theoryExplanation;
  charts.spectrum.theoryCaption = catalogue.theoryCaption;
  // The window draws the theory with its dashed pen, one pixel wide.
  charts.spectrum.theoryDashes = catalogue.penStyles.find((style) => style.key === "dash").dashes;
  stylePickers = [0, 1].map((i) => new StylePicker($(`style${i + 1}`), catalogue.penStyles, (key) => setPen(i, { style: key })));
  showPens();
  showPage();
}

function codeText(number) {
  return catalogue.codes[number - 1].text;
}

function showRule(i) {
  codeBox[i].title = catalogue.codes.find((code) => code.text === codeBox[i].value)?.rule ?? "";
}

function showCount(i) {
  counters[i].textContent = `Введено ${seq[i].value.length} символов`;
}

seq.forEach((field, i) => {
  // Typing lets through the bits only; a paste is taken as it is, as the window does.
  field.addEventListener("keydown", (event) => {
    if (event.key.length === 1 && !event.ctrlKey && !event.metaKey && !catalogue?.typedBits.includes(event.key)) {
      event.preventDefault();
    }
  });
  field.addEventListener("input", () => showCount(i));
  // A paste the field cannot hold whole would be cut without a word; it is refused instead, and
  // the field keeps what it had.
  field.addEventListener("paste", (event) => {
    const pasted = event.clipboardData?.getData("text") ?? "";
    const length = field.value.length - (field.selectionEnd - field.selectionStart) + pasted.length;
    if (catalogue && length > catalogue.maxLength) {
      event.preventDefault();
      say(
        catalogue.tooLongForField
          .replaceAll("{field}", String(i + 1))
          .replace("{length}", String(length))
          .replace("{limit}", String(catalogue.maxLength)),
      );
    }
  });
  showCount(i);
});

function formShown() {
  return result?.pages?.find((form) => form.key === pages[page]?.key);
}

/** The whole form for its tooltip, in lines as the window's, cut where the window cuts it. */
function hoverText(text) {
  const cut = text.length > catalogue.hoverCharacterLimit;
  const shown = cut ? text.slice(0, catalogue.hoverCharacterLimit) : text;
  const lines = [];
  for (let at = 0; at < shown.length; at += catalogue.hoverLineLength) lines.push(shown.slice(at, at + catalogue.hoverLineLength));
  return lines.join("\n") + (cut ? "…" : "");
}

function showPage() {
  tabs.forEach((tab, i) => tab.setAttribute("aria-selected", String(i === page)));
  const form = formShown();
  $("coded-form").textContent = form ? form.shown : "";
  $("coded-form").title = form ? hoverText(form.shown) : "";
}

$("copy-form").addEventListener("click", () => {
  const form = formShown();
  if (!form) return;
  if (form.tooLong) {
    say(form.tooLong);
    return;
  }
  seq[1].value = form.plain;
  showCount(1);
});

$("copy-text").addEventListener("click", async () => {
  const form = formShown();
  if (!form) return;
  try {
    await navigator.clipboard.writeText(form.shown);
  } catch {
    say("Браузер не дал записать в буфер обмена.");
  }
});

$("random-bits").addEventListener("click", (event) => {
  event.preventDefault();
  const bits = new Uint8Array(catalogue.randomBitCount);
  crypto.getRandomValues(bits);
  seq[0].value = Array.from(bits, (b) => b & 1).join("");
  showCount(0);
  recalculate();
});
$("commas").addEventListener("change", recalculate);
$("recalculate").addEventListener("click", recalculate);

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
  for (const chart of Object.values(charts)) chart.restyle(pens, $("grid").checked);
  storeInputs();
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

function clampedWidth(value, fallback) {
  const width = Math.round(Number(value));
  if (!Number.isFinite(width) || String(value).trim() === "") return fallback;
  return Math.min(Math.max(width, catalogue.minWidth), catalogue.maxWidth);
}

widthFields.forEach((field, i) => {
  field.addEventListener("change", () => setPen(i, { width: clampedWidth(field.value, pens[i].width) }));
  for (const [button, step] of [[$(`width${i + 1}-up`), 1], [$(`width${i + 1}-down`), -1]]) {
    button.addEventListener("click", () => setPen(i, { width: clampedWidth(pens[i].width + step, pens[i].width) }));
  }
});

$("theory").addEventListener("change", () => {
  charts.spectrum.theoryShown = $("theory").checked;
  charts.spectrum.restyle(pens, $("grid").checked);
  storeInputs();
});

$("grid").addEventListener("change", () => {
  for (const chart of Object.values(charts)) chart.restyle(pens, $("grid").checked);
  storeInputs();
});

$("print").addEventListener("click", () => window.print());

// ---- The calculation in workers

/** One run; a run that lasts beyond the design's delay shows the progress dialog, whose bar
 *  counts to the total the core announces. `run` gets the progress callback; null when
 *  cancelled. */
function calculate(run) {
  const dialog = $("progress");
  const bar = $("progress-bar");
  bar.value = 0;
  const timer = setTimeout(() => dialog.showModal(), catalogue.progressDelay);
  document.body.classList.add("busy");
  $("cancel").onclick = () => pool.cancel();
  return run((done, total) => {
    bar.max = total;
    bar.value = done;
  }).finally(() => {
    clearTimeout(timer);
    if (dialog.open) dialog.close();
    document.body.classList.remove("busy");
  });
}

function settings() {
  return {
    seq1: seq[0].value,
    seq2: seq[1].value,
    code1: codeBox[0].value,
    code2: codeBox[1].value,
    commas: $("commas").checked,
  };
}

async function recalculate() {
  if (catalogue === null) return;
  say("");
  const reply = await calculate((onProgress) => pool.recalculate(settings(), signalColumns(), onProgress));
  if (reply === null) return; // cancelled: what was drawn stays
  const run = reply.result;
  // The input rules may have changed the sequences (the default pattern), as the window shows.
  // (Only then: a field given its own long text again lays it out again.)
  for (const [field, value] of [[seq[0], run.seq1], [seq[1], run.seq2]]) {
    if (value !== undefined && field.value !== value) field.value = value;
  }
  showCount(0);
  showCount(1);
  say(run.error || run.notice);
  storeInputsSoon();
  if (run.error) return;
  result = run;
  codeBox[0].value = codeText(result.code1);
  codeBox[1].value = codeText(result.code2);
  showRule(0);
  showRule(1);
  showPage();
  draw(reply.signals);
  seq[0].focus();
  // Counts the runs drawn, for the tests and the benchmark that wait on them.
  document.body.dataset.drawn = String(Number(document.body.dataset.drawn ?? 0) + 1);
}

// ---- Charts

/** The signal chart's pixel columns, on which the core lays out each signal's points. */
function signalColumns() {
  return Math.max(1, Math.ceil($("signal-chart").clientWidth * devicePixelRatio));
}

/** An amplitude series, or a gap for a sequence that has none. */
function amplitudes(values) {
  return values.length ? values : new Array(catalogue.frequencies.length).fill(null);
}

function draw(signals) {
  const grid = $("grid").checked;
  const [low, high] = catalogue.frequencyRange;
  charts.signal.show(alignOnX(signals), { min: 0, max: Math.max(result.signalEnd, 1) }, pens, grid);
  const spectra = [catalogue.frequencies, amplitudes(result.spectrum1), amplitudes(result.spectrum2)];
  charts.spectrum.theory = [result.theory1, result.theory2];
  charts.spectrum.theoryShown = $("theory").checked;
  charts.spectrum.show(spectra, { min: low, max: high }, pens, grid);
}

/** A zoomed or panned signal chart asks the core for the samples of the range shown. */
let refinements = 0;
function refineSignals(chart) {
  if (!pool.hasSignals || !chart.xRange) return;
  const { min, max } = chart.xRange;
  const mine = ++refinements;
  const plot = chart.plot;
  pool.ask(0, { kind: "columns", lower: min, upper: max, width: signalColumns() }).then((reply) => {
    // Only the latest range counts, and only while the chart still shows this result.
    if (reply === null || mine !== refinements || chart.plot !== plot) return;
    chart.refill(alignOnX(reply.signals));
  });
}

// ---- The charts' menu

const menu = $("chart-menu");
let menuChart = null;

function openMenu(chart, x, y) {
  menuChart = chart;
  menu.hidden = false;
  // Within the window, wherever the click was.
  const left = Math.min(x, window.innerWidth - menu.offsetWidth - 4);
  const top = Math.min(y, window.innerHeight - menu.offsetHeight - 4);
  menu.style.left = `${Math.max(left, 4) + window.scrollX}px`;
  menu.style.top = `${Math.max(top, 4) + window.scrollY}px`;
  menu.querySelector("button").focus();
}
for (const chart of Object.values(charts)) chart.onMenu = openMenu;

function closeMenu() {
  menu.hidden = true;
}
document.addEventListener("pointerdown", (event) => {
  if (!menu.hidden && !menu.contains(event.target)) closeMenu();
});
menu.addEventListener("keydown", (event) => {
  if (event.key === "Escape") closeMenu();
});

const fileNames = { "signal-chart": "сигналы", "spectrum-chart": "спектры" };

const menuActions = {
  "copy-image": async (chart) => {
    try {
      await navigator.clipboard.write([new ClipboardItem({ "image/png": chart.image() })]);
    } catch {
      say("Браузер не дал записать изображение в буфер обмена.");
    }
  },
  "save-image": async (chart) => download(`${fileNames[chart.id]}.png`, await chart.image()),
  "save-csv": async (chart) => {
    const message =
      chart === charts.signal
        ? { kind: "signalCsv" }
        : {
            kind: "spectrumCsv",
            spectrum1: result?.spectrum1 ?? new Float32Array(),
            spectrum2: result?.spectrum2 ?? new Float32Array(),
            // The theory's columns while it shows, as the window's chart adds them.
            ...(charts.spectrum.theoryShown && result
              ? { theory1: result.theory1.amplitude, theory2: result.theory2.amplitude }
              : { theory1: null, theory2: null }),
          };
    const reply = await pool.ask(0, message);
    if (reply) download(`${fileNames[chart.id]}.csv`, new Blob([reply.text], { type: "text/csv" }));
  },
  "fit-vertical": (chart) => chart.fitVertical(),
};
menu.addEventListener("click", (event) => {
  const action = event.target.closest("button")?.dataset.action;
  if (!action || !menuChart) return;
  closeMenu();
  menuActions[action](menuChart);
});

// ---- Downloads

function download(name, blob) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

$("save-png").addEventListener("click", async () => {
  for (const chart of Object.values(charts)) {
    if (chart.plot) download(`${fileNames[chart.id]}.png`, await chart.image());
  }
});

$("save-csv").addEventListener("click", async () => {
  // The tables as torival-cli prints them, from the core itself.
  // The theory's tables only while it shows.
  const tables = catalogue.tables.filter((table) => $("theory").checked || !table.startsWith("theory"));
  for (const table of tables) {
    const reply = await calculate(() => pool.ask(0, { kind: "table", settings: settings(), table }));
    if (reply === null || reply.text === "") return;
    download(`${table}.csv`, new Blob([reply.text], { type: "text/csv" }));
  }
});

window.addEventListener("resize", () => {
  for (const chart of Object.values(charts)) chart.resize();
});

// Enter anywhere but on a button recalculates, as the window's default button does.
document.addEventListener("keydown", (event) => {
  if (event.key !== "Enter" || event.defaultPrevented) return;
  if (event.target instanceof HTMLButtonElement || event.target instanceof HTMLAnchorElement) return;
  if ($("progress").open) return;
  event.preventDefault();
  recalculate();
});

// ---- The last inputs, kept for the next visit

function inputs() {
  return {
    ...settings(),
    grid: $("grid").checked,
    theory: $("theory").checked,
    tab: pages[page]?.key,
    pens: pens.map(({ colour, width, style }) => ({ colour, width, style })),
  };
}

function storeInputs() {
  if (catalogue === null) return;
  const left = keep(inputs());
  // Said where nothing more pressing is: an error of the run stays in view.
  if (left.length && $("message").textContent === "") {
    const names = left.map((field) => field.slice(-1)).join(" и ");
    say(`Последовательность ${names} слишком велика для хранилища браузера и не сохранится до следующего посещения.`);
  }
}

/** After the charts are on screen: storing a long sequence takes a while. */
function storeInputsSoon() {
  setTimeout(storeInputs, 100);
}

function restoreInputs() {
  const kept = restore();
  if (!kept) return;
  const text = (value) => (typeof value === "string" ? value.slice(0, catalogue.maxLength) : "");
  seq[0].value = text(kept.seq1);
  seq[1].value = text(kept.seq2);
  codeBox.forEach((box, i) => {
    const wanted = kept[`code${i + 1}`];
    if ([...box.options].some((option) => option.value === wanted)) box.value = wanted;
    showRule(i);
  });
  if (typeof kept.commas === "boolean") $("commas").checked = kept.commas;
  if (typeof kept.grid === "boolean") $("grid").checked = kept.grid;
  if (typeof kept.theory === "boolean") $("theory").checked = kept.theory;
  const tab = pages.findIndex((p) => p.key === kept.tab);
  if (tab >= 0) page = tab;
  (Array.isArray(kept.pens) ? kept.pens : []).slice(0, 2).forEach((pen, i) => {
    if (typeof pen?.colour === "string" && /^#[0-9a-f]{6}$/i.test(pen.colour)) pens[i].colour = pen.colour;
    pens[i].width = clampedWidth(pen?.width, pens[i].width);
    if (catalogue.penStyles.some((style) => style.key === pen?.style)) pens[i].style = pen.style;
  });
  showPens();
  showPage();
  showCount(0);
  showCount(1);
}
window.addEventListener("pagehide", storeInputs);

// ---- Offline and installable

if ("serviceWorker" in navigator && location.protocol !== "file:") {
  navigator.serviceWorker.register("service-worker.js").catch(() => {
    // Without it the page still works online.
  });
}
