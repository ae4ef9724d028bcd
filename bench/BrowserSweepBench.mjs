// The exact spectrum sweep in Chromium's workers, as the page's workers run it: bit-frequency
// pairs per second of one worker's whole sweep, with the module every browser takes
// (torival.wasm) and with the one taken where the engine has relaxed SIMD (torival-fused.wasm),
// one worker alone and then as many at once as the page starts. Random bits in NRZ and Miller at
// 65,536 and 1,048,576 bits; the median of a few sweeps after one that warms the worker up.
// Usage: node bench/BrowserSweepBench.mjs PAGE-FOLDER [RUNS]
import { existsSync } from "node:fs";
import { createRequire } from "node:module";
import { join, resolve } from "node:path";
import { randomBits } from "../web/tests/bits.mjs";
import { browserPath, serveFolder } from "../web/tests/harness.mjs";

const [folderText, runsText] = process.argv.slice(2);
const folder = resolve(folderText ?? "");
if (!existsSync(join(folder, "torival-fused.wasm"))) {
  console.log(`no page in ${folder} ('make web' builds it)`);
  process.exit(1);
}
const require = createRequire(join(process.cwd(), "web", "package.json"));
const { chromium } = require("playwright-core");
const runs = Number(runsText ?? 3);

const server = await serveFolder(folder);
const browser = await chromium.launch({ executablePath: browserPath, args: ["--no-sandbox", "--disable-gpu"] });
try {
  const page = await browser.newPage();
  await page.goto(server.url);
  const workers = await page.evaluate(() => Math.min(navigator.hardwareConcurrency, 8));
  for (const module of ["torival", "torival-fused"]) {
    for (const [code, key] of [["Потенциальный код NRZ", "nrz"], ["Код Миллера", "miller"]]) {
      for (const n of [65536, 1048576]) {
        const bits = randomBits(n, 42);
        for (const together of [1, workers]) {
          const seconds = await page.evaluate(
            async ({ module, code, bits, together, runs }) => {
              // A worker of the module's own: it sweeps every block of sequence 1 and times it.
              // A worker made from a blob finds no folder of its own: the module is told where its
              // .wasm is.
              const source = `importScripts(${JSON.stringify(new URL(`${module}.js`, location.href).href)});
                const ready = createTorival({ locateFile: (file) => ${JSON.stringify(location.href)} + file });
                onmessage = async ({ data }) => {
                  const torival = await ready;
                  const { sweepBlocks } = torival.catalogue();
                  const start = performance.now();
                  const part = torival.Calculator.spectra(data, 0, sweepBlocks, () => {});
                  postMessage(part.error ? { error: part.error } : { ms: performance.now() - start });
                };`;
              const url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
              const pool = Array.from({ length: together }, () => new Worker(url));
              const settings = { sequences: [{ bits, code }, { bits: "1", code }], commas: false };
              const sweep = (worker) =>
                new Promise((resolve, reject) => {
                  worker.onmessage = ({ data }) => (data.error ? reject(new Error(data.error)) : resolve(data.ms));
                  worker.postMessage(settings);
                });
              const times = [];
              for (let run = 0; run <= runs; ++run) {
                const each = await Promise.all(pool.map(sweep));
                if (run > 0) times.push(...each);
              }
              pool.forEach((worker) => worker.terminate());
              return times.sort((a, b) => a - b)[Math.floor(times.length / 2)] / 1000;
            },
            { module, code, bits, together, runs },
          );
          const pairs = (n * 800) / seconds / 1e9;
          console.log(`Chromium sweep ${module}.wasm ${key}/${n}, ${together} worker${together > 1 ? "s at once" : ""}: ${pairs.toFixed(3)} G pairs/s per worker (${(seconds * 1000).toFixed(0)} ms)`);
        }
      }
    }
  }
} finally {
  await browser.close();
  server.close();
}
