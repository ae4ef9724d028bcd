// The page: the window's work in a browser. The numbers come from the WebAssembly core in a
// worker (public/worker.js); this file reads the controls, sends them, and draws what comes back.
import uPlot from "uplot";
import "uplot/dist/uPlot.min.css";
import "./style.css";

const CODES = [
  ["Потенциальный код NRZ", "NRZ: бит 1 — уровень −1, бит 0 — уровень +1 на всю длительность бита."],
  ["Биполярный код AMI (NRZI)", "AMI: бит 0 — уровень 0; единицы поочерёдно +1 и −1 на всю длительность бита, первая единица +1. Счёт единиц последовательности 1 продолжается в последовательности 2."],
  ["Биполярный импульсный код", "Биполярный импульсный: бит 1 — импульс +1, бит 0 — импульс −1 в первой половине бита; во второй половине уровень 0 (импульс шириной в половину бита)."],
  ["Манчестерский код", "Манчестерский: бит 1 — переход с −1 на +1 в середине бита, бит 0 — переход с +1 на −1 в середине бита."],
  ["Код Миллера", "Миллера: линия начинается с уровня +1; бит 1 — переход в середине бита; бит 0 после бита 0 — переход в начале бита; бит 0 после единицы — без перехода."],
];
const PAGES = [
  ["scramble135", "Скремблирование 1,3,5"],
  ["scramble13579", "Скремблирование 1,3,5,7,9"],
  ["codedHamming", "Хэминг 7/4"],
  ["scramble246", "Скремблирование 2,4,6"],
  ["scramble2468", "Скремблирование 2,4,6,8"],
  ["coded4b5b", "4b/5b"],
];
const COLOURS = ["#ff0000", "#0000a0"];
const WIDTHS = [4, 2];
const SIGNAL_Y = [-1.5, 1.5];
const SPECTRUM_Y = [-0.05, 1.1];
const MAX_LENGTH = 1048576;
const PROGRESS_DELAY = 500;

const $ = (id) => document.getElementById(id);
const seq = [$("seq1"), $("seq2")];
const codeBox = [$("code1"), $("code2")];
const counters = [$("count1"), $("count2")];

// ---- Controls

CODES.forEach(([text, rule], i) => {
  for (const [box, offered] of [[codeBox[0], true], [codeBox[1], i < 4]]) {
    if (!offered) continue;
    const option = new Option(text, text);
    option.title = rule;
    box.add(option);
  }
});
codeBox[0].value = CODES[4][0];
codeBox[1].value = CODES[0][0];
for (const box of codeBox) {
  const showRule = () => (box.title = CODES.find(([text]) => text === box.value)?.[1] ?? "");
  showRule();
  box.addEventListener("change", () => {
    showRule();
    recalculate();
  });
}

function showCount(i) {
  counters[i].textContent = `Введено ${seq[i].value.length} символов`;
}
seq.forEach((field, i) => {
  // Typing lets through 0 and 1 only; a paste is taken as it is, as the window does.
  field.addEventListener("keydown", (event) => {
    if (event.key === "Enter") {
      // The document's handler recalculates.
    } else if (event.key.length === 1 && !event.ctrlKey && !event.metaKey && !/[01]/.test(event.key)) {
      event.preventDefault();
    }
  });
  field.addEventListener("input", () => showCount(i));
  showCount(i);
});

let page = 0;
let result = null;
const tabs = PAGES.map(([, name], i) => {
  const tab = document.createElement("button");
  tab.className = "tab";
  tab.setAttribute("role", "tab");
  tab.textContent = name;
  tab.addEventListener("click", () => {
    page = i;
    showPage();
  });
  $("tabs").append(tab);
  return tab;
});
function showPage() {
  tabs.forEach((tab, i) => tab.setAttribute("aria-selected", String(i === page)));
  const form = result?.pages?.[PAGES[page][0]];
  $("coded-form").textContent = form ? form.shown : "";
  $("coded-form").title = form ? form.shown : "";
}
showPage();

$("copy-form").addEventListener("click", () => {
  const form = result?.pages?.[PAGES[page][0]];
  if (!form) return;
  if (form.plain.length > MAX_LENGTH) {
    // The window's own notice.
    say(`Кодовая последовательность (${form.plain.length} символов) не помещается в поле 2 (не более ${MAX_LENGTH} символов). Последовательность 2 не изменена.`);
    return;
  }
  seq[1].value = form.plain;
  showCount(1);
});

$("random-bits").addEventListener("click", (event) => {
  event.preventDefault();
  const bits = new Uint8Array(32);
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

// ---- The calculation in a worker

let worker = null;
let runId = 0;
const pending = new Map();

function startWorker() {
  worker = new Worker("worker.js");
  worker.onmessage = (event) => {
    const job = pending.get(event.data.id);
    if (!job) return;
    if ("progress" in event.data) {
      job.onProgress?.(event.data.progress);
    } else {
      pending.delete(event.data.id);
      job.resolve(event.data);
    }
  };
}
startWorker();

/** One run of the core; a run that lasts beyond PROGRESS_DELAY shows the progress dialog. */
function calculate(inputs, table = "") {
  const id = ++runId;
  // A spectrum per sequence that has one; two empty fields both take the default pattern.
  const sweeps = inputs.seq1 === "" && inputs.seq2 === "" ? 2 : (inputs.seq1 !== "") + (inputs.seq2 !== "");
  const total = 800 * sweeps;
  const dialog = $("progress");
  const bar = $("progress-bar");
  bar.max = Math.max(total, 800);
  bar.value = 0;
  const timer = setTimeout(() => dialog.showModal(), PROGRESS_DELAY);
  document.body.classList.add("busy");
  return new Promise((resolve) => {
    pending.set(id, { resolve, onProgress: (done) => (bar.value = done) });
    $("cancel").onclick = () => {
      // The core cannot be interrupted; its worker can: a fresh one takes the next run.
      worker.terminate();
      pending.clear();
      startWorker();
      resolve(null);
    };
    worker.postMessage({ id, table, ...inputs });
  }).finally(() => {
    clearTimeout(timer);
    if (dialog.open) dialog.close();
    document.body.classList.remove("busy");
  });
}

function inputs() {
  return {
    seq1: seq[0].value,
    seq2: seq[1].value,
    code1: codeBox[0].value,
    code2: codeBox[1].value,
    commas: $("commas").checked,
  };
}

async function recalculate() {
  say("");
  const run = await calculate(inputs());
  if (run === null) return; // cancelled: what was drawn stays
  if (run.status !== 0) {
    say(run.messages.trim());
    return;
  }
  if (run.messages) say(run.messages.trim());
  result = JSON.parse(run.output);
  // The input rules may have changed the sequences (the default pattern).
  seq[0].value = result.seq1;
  seq[1].value = result.seq2;
  showCount(0);
  showCount(1);
  codeBox[0].value = CODES[result.code1 - 1][0];
  codeBox[1].value = CODES[result.code2 - 1][0];
  showPage();
  draw();
  seq[0].focus();
}

// ---- Charts

/** The points where the level changes, with the sample before each change: the same polyline
 *  as every sample draws, in a fraction of the points. */
function stepPoints(waveform) {
  const kept = [];
  for (let i = 0; i < waveform.length; ++i) {
    const y = waveform[i][1];
    const changes = i === 0 || i === waveform.length - 1 || waveform[i - 1][1] !== y || waveform[i + 1][1] !== y;
    if (changes) kept.push(waveform[i]);
  }
  return kept;
}

/** Series with points at different x, on one x axis: nulls where a series has none. */
function alignOnX(seriesPoints) {
  const xs = [...new Set(seriesPoints.flatMap((points) => points.map((p) => p[0])))].sort((a, b) => a - b);
  const index = new Map(xs.map((x, i) => [x, i]));
  const columns = seriesPoints.map((points) => {
    const ys = new Array(xs.length).fill(null);
    for (const [x, y] of points) ys[index.get(x)] = y;
    return ys;
  });
  return [xs, ...columns];
}

/** Wheel zoom about the cursor and drag to pan, on the x axis; a double-click goes back. */
function exploring(designX) {
  return {
    hooks: {
      ready: (u) => {
        const over = u.over;
        over.addEventListener("wheel", (event) => {
          event.preventDefault();
          const { min, max } = u.scales.x;
          const at = u.posToVal(event.offsetX, "x");
          const factor = event.deltaY < 0 ? 0.8 : 1.25;
          u.setScale("x", { min: at - (at - min) * factor, max: at + (max - at) * factor });
        });
        let drag = null;
        over.addEventListener("mousedown", (event) => {
          drag = { x: event.clientX, min: u.scales.x.min, max: u.scales.x.max };
        });
        window.addEventListener("mousemove", (event) => {
          if (!drag) return;
          const perPixel = (drag.max - drag.min) / u.over.clientWidth;
          const shift = (event.clientX - drag.x) * perPixel;
          u.setScale("x", { min: drag.min - shift, max: drag.max - shift });
        });
        window.addEventListener("mouseup", () => (drag = null));
        over.addEventListener("dblclick", () => u.setScale("x", designX()));
      },
    },
  };
}

const charts = {};

const PLOT_HEIGHTS = { "signal-chart": 200, "spectrum-chart": 270 };

function chartOptions(id, xLabel, yRange, designX, valueDigits) {
  const element = $(id);
  return {
    width: element.clientWidth,
    height: PLOT_HEIGHTS[id],
    cursor: { drag: { x: false, y: false }, points: { size: 6 } },
    scales: { x: { time: false }, y: { range: yRange } },
    axes: [{ label: xLabel, stroke: "#000", grid: { stroke: "#ddd" } }, { stroke: "#000", grid: { stroke: "#ddd" } }],
    legend: { live: true },
    series: [
      { label: xLabel, value: (u, v) => (v == null ? "—" : v.toPrecision(4)) },
      { label: "1", stroke: COLOURS[0], width: WIDTHS[0], spanGaps: true, points: { show: false }, value: (u, v) => (v == null ? "—" : v.toPrecision(valueDigits)) },
      { label: "2", stroke: COLOURS[1], width: WIDTHS[1], spanGaps: true, points: { show: false }, value: (u, v) => (v == null ? "—" : v.toPrecision(valueDigits)) },
    ],
    plugins: [exploring(designX)],
  };
}

function draw() {
  const signals = [stepPoints(result.waveform1), stepPoints(result.waveform2)];
  const signalEnd = Math.max(...signals.map((s) => (s.length ? s[s.length - 1][0] : 0)), 1);
  const signalData = alignOnX(signals);
  const spectrumData = alignOnX([result.spectrum1, result.spectrum2]);
  const spectrumX = () => ({ min: 0, max: 8 });
  const signalX = () => ({ min: 0, max: signalEnd });
  for (const [id, data, label, yRange, designX, digits] of [
    ["signal-chart", signalData, "t", SIGNAL_Y, signalX, 2],
    ["spectrum-chart", spectrumData, "w", SPECTRUM_Y, spectrumX, 4],
  ]) {
    charts[id]?.destroy();
    const element = $(id);
    element.textContent = "";
    charts[id] = new uPlot(chartOptions(id, label, yRange, designX, digits), data, element);
    charts[id].setScale("x", designX());
  }
}

// ---- Downloads

function download(name, blob) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

$("save-png").addEventListener("click", () => {
  for (const [id, name] of [["signal-chart", "signals.png"], ["spectrum-chart", "spectra.png"]]) {
    charts[id]?.ctx.canvas.toBlob((blob) => download(name, blob));
  }
});

$("save-csv").addEventListener("click", async () => {
  // The tables as torival-cli prints them, from the core itself.
  for (const table of ["waveform1", "waveform2", "spectrum1", "spectrum2"]) {
    const run = await calculate(inputs(), table);
    if (run === null || run.status !== 0) return;
    download(`${table}.csv`, new Blob([run.output], { type: "text/csv" }));
  }
});

window.addEventListener("resize", () => {
  for (const [id, chart] of Object.entries(charts)) {
    chart.setSize({ width: $(id).clientWidth, height: PLOT_HEIGHTS[id] });
  }
});

// Enter anywhere but on a button recalculates, as the window's default button does.
document.addEventListener("keydown", (event) => {
  if (event.key !== "Enter" || event.defaultPrevented) return;
  if (event.target instanceof HTMLButtonElement || event.target instanceof HTMLAnchorElement) return;
  if ($("progress").open) return;
  event.preventDefault();
  recalculate();
});

seq[0].focus();
recalculate();
