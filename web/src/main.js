// The page: the window's work in a browser. The numbers come from the WebAssembly core in a
// worker (public/worker.js), and so does everything the page offers: the codes and their rules,
// the coded forms, the limits, the design's colours, widths and ranges. This file reads the
// controls, sends them, and draws what comes back.
import uPlot from "uplot";
import "uplot/dist/uPlot.min.css";
import "./style.css";

const $ = (id) => document.getElementById(id);
const seq = [$("seq1"), $("seq2")];
const codeBox = [$("code1"), $("code2")];
const counters = [$("count1"), $("count2")];
const swatches = [$("swatch1"), $("swatch2")];

/** The core's catalogue, once the worker has it. */
let catalogue = null;
/** The coded forms in the order of their tabs. */
let pages = [];

// ---- Controls

function setUpControls() {
  for (const field of seq) field.maxLength = catalogue.maxLength;
  catalogue.sequences.forEach((design, i) => (swatches[i].style.background = design.colour));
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
    const showRule = () => (box.title = catalogue.codes.find((code) => code.text === box.value)?.rule ?? "");
    showRule();
    box.addEventListener("change", () => {
      showRule();
      recalculate();
    });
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
    });
    $("tabs").append(tab);
    return tab;
  });
  showPage();
}

function codeText(number) {
  return catalogue.codes[number - 1].text;
}

function showCount(i) {
  counters[i].textContent = `Введено ${seq[i].value.length} символов`;
}
seq.forEach((field, i) => {
  // Typing lets through the bits only; a paste is taken as it is, as the window does.
  field.addEventListener("keydown", (event) => {
    if (event.key === "Enter") {
      // The document's handler recalculates.
    } else if (event.key.length === 1 && !event.ctrlKey && !event.metaKey && !catalogue?.typedBits.includes(event.key)) {
      event.preventDefault();
    }
  });
  field.addEventListener("input", () => showCount(i));
  showCount(i);
});

let page = 0;
let tabs = [];
let result = null;
function formShown() {
  return result?.pages?.find((form) => form.key === pages[page]?.key);
}
function showPage() {
  tabs.forEach((tab, i) => tab.setAttribute("aria-selected", String(i === page)));
  const form = formShown();
  $("coded-form").textContent = form ? form.shown : "";
  $("coded-form").title = form ? form.shown : "";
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

// ---- The calculation in a worker

let worker = null;
let runId = 0;
const pending = new Map();
/** The worker holds the signals last computed (not after a cancel, which replaces it). */
let workerHasSignals = false;

function startWorker() {
  worker = new Worker("worker.js");
  workerHasSignals = false;
  worker.onmessage = (event) => {
    if ("catalogue" in event.data) {
      if (catalogue === null) {
        catalogue = event.data.catalogue;
        setUpControls();
        seq[0].focus();
        recalculate();
      }
      return;
    }
    const job = pending.get(event.data.id);
    if (!job) return;
    if ("progress" in event.data) {
      job.onProgress?.(event.data.progress, event.data.total);
    } else {
      pending.delete(event.data.id);
      job.resolve(event.data);
    }
  };
}
startWorker();

function ask(message, onProgress) {
  const id = ++runId;
  return new Promise((resolve) => {
    pending.set(id, { resolve, onProgress });
    worker.postMessage({ id, ...message });
  });
}

/** One run of the core; a run that lasts beyond the design's delay shows the progress dialog,
 *  whose bar counts to the total the core announces. Null when cancelled. */
function calculate(message) {
  const dialog = $("progress");
  const bar = $("progress-bar");
  bar.value = 0;
  const timer = setTimeout(() => dialog.showModal(), catalogue.progressDelay);
  document.body.classList.add("busy");
  return new Promise((resolve) => {
    $("cancel").onclick = () => {
      // The core cannot be interrupted; its worker can: a fresh one takes the next run.
      worker.terminate();
      pending.clear();
      startWorker();
      resolve(null);
    };
    ask(message, (done, total) => {
      bar.max = total;
      bar.value = done;
    }).then(resolve);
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
  const reply = await calculate({ kind: "recalculate", settings: settings(), width: signalColumns() });
  if (reply === null) return; // cancelled: what was drawn stays
  const run = reply.result;
  // The input rules may have changed the sequences (the default pattern), as the window shows.
  seq[0].value = run.seq1;
  seq[1].value = run.seq2;
  showCount(0);
  showCount(1);
  say(run.error || run.notice);
  if (run.error) return;
  result = run;
  workerHasSignals = true;
  codeBox[0].value = codeText(result.code1);
  codeBox[1].value = codeText(result.code2);
  showPage();
  draw(reply.signals);
  seq[0].focus();
}

// ---- Charts

/** The signal chart's pixel columns, on which the core lays out each signal's points. */
function signalColumns() {
  return Math.max(1, Math.ceil($("signal-chart").clientWidth * devicePixelRatio));
}

/** Two signals, each with its own sorted x, on one x axis: nulls where a signal has no point. */
function alignOnX([first, second]) {
  const xs = [];
  const ys = [[], []];
  let i = 0;
  let j = 0;
  while (i < first.x.length || j < second.x.length) {
    const a = i < first.x.length ? first.x[i] : Infinity;
    const b = j < second.x.length ? second.x[j] : Infinity;
    const x = Math.min(a, b);
    xs.push(x);
    ys[0].push(a === x ? first.y[i++] : null);
    ys[1].push(b === x ? second.y[j++] : null);
  }
  return [xs, ...ys];
}

/** An amplitude series, or a gap for a sequence that has none. */
function amplitudes(values) {
  return values.length ? values : new Array(catalogue.frequencies.length).fill(null);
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

/** A zoomed or panned signal chart asks the core for the samples of the range shown. */
function refinedOnZoom() {
  let asked = 0;
  return {
    hooks: {
      setScale: (u, key) => {
        if (key !== "x" || !workerHasSignals) return;
        const { min, max } = u.scales.x;
        const mine = ++asked;
        ask({ kind: "columns", lower: min, upper: max, width: signalColumns() }).then((reply) => {
          // Only the latest range counts, and only while the chart still shows this result.
          if (mine !== asked || charts["signal-chart"] !== u) return;
          u.setData(alignOnX(reply.signals), false);
        });
      },
    },
  };
}

const charts = {};

const PLOT_HEIGHTS = { "signal-chart": 200, "spectrum-chart": 270 };

function chartOptions(id, xLabel, yRange, designX, valueDigits, plugins) {
  const element = $(id);
  const value = (digits) => (u, v) => (v == null ? "—" : v.toPrecision(digits));
  return {
    width: element.clientWidth,
    height: PLOT_HEIGHTS[id],
    cursor: { drag: { x: false, y: false }, points: { size: 6 } },
    scales: { x: { time: false }, y: { range: yRange } },
    axes: [{ label: xLabel, stroke: "#000", grid: { stroke: "#ddd" } }, { stroke: "#000", grid: { stroke: "#ddd" } }],
    legend: { live: true },
    series: [
      { label: xLabel, value: value(4) },
      ...catalogue.sequences.map((design, i) => ({
        label: String(i + 1),
        stroke: design.colour,
        width: design.width,
        spanGaps: true,
        points: { show: false },
        value: value(valueDigits),
      })),
    ],
    plugins: [exploring(designX), ...plugins],
  };
}

function draw(signals) {
  const signalEnd = Math.max(result.signalEnd, 1);
  const [lowFrequency, highFrequency] = catalogue.frequencyRange;
  const spectrumX = () => ({ min: lowFrequency, max: highFrequency });
  const signalX = () => ({ min: 0, max: signalEnd });
  const spectrumData = [catalogue.frequencies, amplitudes(result.spectrum1), amplitudes(result.spectrum2)];
  for (const [id, data, label, yRange, designX, digits, plugins] of [
    ["signal-chart", alignOnX(signals), "t", catalogue.signalRange, signalX, 2, [refinedOnZoom()]],
    ["spectrum-chart", spectrumData, "w", catalogue.spectrumRange, spectrumX, 4, []],
  ]) {
    charts[id]?.destroy();
    const element = $(id);
    element.textContent = "";
    charts[id] = new uPlot(chartOptions(id, label, yRange, designX, digits, plugins), data, element);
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
    const reply = await calculate({ kind: "table", settings: settings(), table });
    if (reply === null || reply.text === "") return;
    download(`${table}.csv`, new Blob([reply.text], { type: "text/csv" }));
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

