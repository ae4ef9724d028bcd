// The built page in Chromium, as a learner waits on it: from the click on «Расчет спектра» to
// both charts drawn (the first run of its inputs, and the median of the steady ones after it),
// beside torival-cli's time for the same inputs, with the page's profile of a steady run: where
// its time went, stage by stage, on the page's thread and in each worker; the page's JS heap with
// two long sequences drawn; and the time of one hover readout over the signal chart.
// With --cores=N the browser runs on N of the machine's cores alone (taskset), as on a machine
// of that size: it then starts as many workers as it would there.
// Usage: node bench/PageBench.mjs [--cores=N] PAGE-FOLDER TORIVAL-CLI [RUNS]
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { performance } from "node:perf_hooks";
import { randomBits } from "../web/tests/bits.mjs";
import { browserPath, serveFolder } from "../web/tests/harness.mjs";

const given = process.argv.slice(2);
const coresOption = given.find((arg) => arg.startsWith("--cores="));
const [folderText, cli, runsText] = given.filter((arg) => arg !== coresOption);
const cores = coresOption ? Number(coresOption.slice("--cores=".length)) : 0;
const folder = resolve(folderText ?? "");
if (!existsSync(join(folder, "index.html"))) {
  console.log(`no page in ${folder} ('make web' builds it)`);
  process.exit(1);
}
const require = createRequire(join(process.cwd(), "web", "package.json"));
const { chromium } = require("playwright-core");
const runs = Number(runsText ?? 3);

const server = await serveFolder(folder);
const { url } = server;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/** torival-cli's wall time for the inputs' spectrum, in seconds. */
function cliSeconds(seq1, seq2, code1, code2) {
  const dir = mkdtempSync(join(tmpdir(), "torival-bench-"));
  writeFileSync(join(dir, "1"), seq1);
  writeFileSync(join(dir, "2"), seq2);
  const times = Array.from({ length: runs }, () => {
    const start = performance.now();
    // Only sequence 1's spectrum printed: the whole JSON of a long sequence (hundreds of MB) would
    // time its printing instead.
    const args = ["--seq1-file", join(dir, "1"), "--seq2-file", join(dir, "2"), "--code1", code1, "--code2", code2, "--format", "csv", "--what", "spectrum1"];
    const run = cores ? spawnSync("taskset", ["-c", `0-${cores - 1}`, cli, ...args], { maxBuffer: 1 << 30 }) : spawnSync(cli, args, { maxBuffer: 1 << 30 });
    if (run.status !== 0) throw new Error(run.stderr.toString());
    return (performance.now() - start) / 1000;
  });
  return median(times);
}

/** The browser, or a script that starts it on the first `cores` cores. */
function browserProgram() {
  if (!cores) return browserPath;
  const script = join(mkdtempSync(join(tmpdir(), "torival-bench-")), "chromium");
  writeFileSync(script, `#!/bin/sh\nexec taskset -c 0-${cores - 1} ${browserPath} "$@"\n`, { mode: 0o755 });
  return script;
}

const browser = await chromium.launch({ executablePath: browserProgram(), args: ["--no-sandbox", "--disable-gpu", "--enable-precise-memory-info"] });
try {
  const page = await browser.newPage({ viewport: { width: 1366, height: 900 } });
  await page.goto(url);
  await page.waitForFunction(() => Number(document.body.dataset.drawn ?? 0) >= 1, null, { timeout: 180000 });
  // A learner has moved or typed before a run: the page's own core is loaded, as then (its
  // coded form's tooltip comes from it).
  await page.mouse.move(5, 5);
  await page.waitForFunction(() => document.getElementById("coded-form").title !== "", null, { timeout: 60000 });
  const workers = await page.evaluate(() => Math.min(navigator.hardwareConcurrency, 8));
  const fused = await page.evaluate(() => window.torivalProfile?.fused);
  const on = cores ? `on ${cores} cores, ` : "";
  console.log(`Chromium, ${on}${workers} workers${fused ? ", relaxed SIMD" : ""}; times from the click to both charts drawn`);

  /** One click to both charts drawn, in seconds, and the run's profile: {stage, thread, start,
   *  end} in ms from the click. */
  async function clickToCharts() {
    return page.evaluate(async () => {
      // The page counts the runs it has drawn, both charts and all; the next frame shows them.
      const before = Number(document.body.dataset.drawn ?? 0);
      const start = performance.now();
      document.getElementById("recalculate").click();
      await new Promise((done) => {
        const check = () => (Number(document.body.dataset.drawn ?? 0) > before ? requestAnimationFrame(() => done()) : setTimeout(check, 1));
        check();
      });
      const clicked = performance.timeOrigin + start;
      const spans = (window.torivalProfile?.spans ?? []).map((span) => ({ ...span, start: span.start - clicked, end: span.end - clicked }));
      return { seconds: (performance.now() - start) / 1000, spans };
    });
  }

  /** The stages of steady runs, each with its median start and length, in the order they begin. */
  function profileTable(profiles) {
    const rows = new Map();
    for (const spans of profiles) {
      const summed = new Map();
      for (const { stage, thread, start, end } of spans) {
        const key = `${stage}|${thread}`;
        const row = summed.get(key) ?? { stage, thread, start, length: 0 };
        row.start = Math.min(row.start, start);
        row.length += end - start;
        summed.set(key, row);
      }
      for (const [key, row] of summed) {
        if (!rows.has(key)) rows.set(key, { stage: row.stage, thread: row.thread, starts: [], lengths: [] });
        rows.get(key).starts.push(row.start);
        rows.get(key).lengths.push(row.length);
      }
    }
    const table = [...rows.values()].map((row) => ({ ...row, start: median(row.starts), length: median(row.lengths) }));
    table.sort((a, b) => a.start - b.start);
    return table.map((row) => `  ${row.stage.padEnd(32)} ${row.thread.padEnd(9)} from ${row.start.toFixed(0).padStart(5)} ms  ${row.length.toFixed(0).padStart(5)} ms`).join("\n");
  }

  async function setInputs(seq1, seq2, code1, code2) {
    await page.evaluate(([a, b, c1, c2]) => {
      document.getElementById("seq1").value = a;
      document.getElementById("seq2").value = b;
      document.getElementById("code1").value = c1;
      document.getElementById("code2").value = c2;
    }, [seq1, seq2, code1, code2]);
  }

  const nrz = "Потенциальный код NRZ";
  // Sequence 2 as the page starts: the default pattern.
  const startUp = await page.inputValue("#seq2");
  const cases = [
    ["random 1,048,576-bit NRZ, sequence 2 default", randomBits(1 << 20, 1), startUp, nrz, nrz],
    ["random 1,048,576 bits (Miller), sequence 2 default", randomBits(1 << 20, 5), startUp, "Код Миллера", nrz],
    ["random 65,536-bit NRZ, sequence 2 default", randomBits(1 << 16, 6), startUp, nrz, nrz],
    ["random 65,536 bits (Miller), sequence 2 default", randomBits(1 << 16, 2), startUp, "Код Миллера", nrz],
  ];
  for (const [name, seq1, seq2, code1, code2] of cases) {
    const measured = [];
    // The first run of new inputs, then steady ones.
    for (let r = 0; r <= runs; ++r) {
      await setInputs(seq1, seq2, code1, code2);
      measured.push(await clickToCharts());
    }
    const shown = await page.evaluate(() => [document.getElementById("seq1").value, document.getElementById("seq2").value]);
    const native = cliSeconds(shown[0], shown[1], code1 === nrz ? "nrz" : "miller", "nrz");
    const steady = measured.slice(1);
    console.log(`${name}: page ${median(steady.map((run) => run.seconds)).toFixed(3)} s steady, ${measured[0].seconds.toFixed(3)} s first; torival-cli ${native.toFixed(3)} s`);
    console.log(profileTable(steady.map((run) => run.spans)));
  }

  // Two long sequences drawn: the page's heap, and a readout as the pointer moves.
  await setInputs(randomBits(1 << 20, 3), randomBits(1 << 20, 4), nrz, nrz);
  await clickToCharts();
  const client = await page.context().newCDPSession(page);
  await client.send("HeapProfiler.collectGarbage");
  const { usedSize } = await client.send("Runtime.getHeapUsage");
  console.log(`JS heap, 2 × 1,048,576 bits drawn: ${(usedSize / 1e6).toFixed(0)} MB`);
  // The readout's work for one pointer move: the chart's handler, its legend and the layout that
  // follows, timed inside the page (a round trip from node would time the driver instead).
  const perMove = await page.evaluate(() => {
    const over = document.querySelector("#signal-chart .u-over");
    const box = over.getBoundingClientRect();
    const legend = document.querySelector("#signal-chart .u-legend");
    const moves = 200;
    const start = performance.now();
    for (let i = 0; i < moves; ++i) {
      const x = box.left + 5 + ((box.width - 10) * i) / moves;
      over.dispatchEvent(new MouseEvent("mousemove", { clientX: x, clientY: box.top + box.height / 2, bubbles: true }));
      legend.getBoundingClientRect();
    }
    return (performance.now() - start) / moves;
  });
  console.log(`hover readout at 2 × 1,048,576 bits: ${perMove.toFixed(2)} ms per move`);
} finally {
  await browser.close();
  server.close();
}
