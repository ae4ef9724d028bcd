// One WebAssembly recalculation as the page runs it, in node: a random 1,048,576-bit sequence 1
// and the default pattern as sequence 2, from the call to numbers the charts can take, beside the
// time of its two spectrum sweeps alone (from their own progress reports). The median of a few
// runs, in seconds, on one core.
// Usage: node bench/WebBench.mjs TORIVAL.JS [RUNS]
import { performance } from "node:perf_hooks";
import { randomBits } from "../web/tests/bits.mjs";
import { loadTorival } from "./WebModule.mjs";

const [given, runsText] = process.argv.slice(2);
const torival = await loadTorival(given);

const bits = randomBits(1 << 20, 12345);
const pattern = "01010101010101010101010101010101";
// A record per sequence, and the numbered fields of builds before it, so that one of those can be
// timed beside this one.
const settings = {
  sequences: [{ bits, code: "Код Миллера" }, { bits: pattern, code: "Потенциальный код NRZ" }],
  seq1: bits, seq2: pattern, code1: "Код Миллера", code2: "Потенциальный код NRZ", commas: false,
};

/** One run: the whole call, and the sweeps from their first progress report to their last. */
function run() {
  let first = null;
  let last = null;
  const progress = () => {
    const now = performance.now();
    first ??= now;
    last = now;
  };
  const start = performance.now();
  if (torival.Calculator) {
    const calculator = new torival.Calculator();
    const result = calculator.recalculate(settings, progress, true);
    if (result.error || (result.sequences?.[0].spectrum ?? result.spectrum1).length !== 800) throw new Error("the recalculation failed");
    calculator.delete();
  } else {
    // The page before: torival-cli's run, its JSON text parsed.
    const out = torival.calculate(settings.seq1, settings.seq2, settings.code1, settings.code2, settings.commas, "", progress);
    if (JSON.parse(out.output).spectrum1.length !== 800) throw new Error("the recalculation failed");
  }
  const end = performance.now();
  // The first report comes after one block of the two sweeps' blocks.
  const blocks = 2 * torival.catalogue().sweepBlocks;
  const sweeps = ((last - first) * blocks) / (blocks - 1);
  return { total: (end - start) / 1000, sweeps: sweeps / 1000 };
}

const runs = Number(runsText ?? 3);
const results = Array.from({ length: runs }, run);
const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
const total = median(results.map((r) => r.total));
const sweeps = median(results.map((r) => r.sweeps));
console.log(`${torival.Calculator ? "typed arrays" : "JSON text"}: recalculation ${total.toFixed(2)} s, its two sweeps ${sweeps.toFixed(2)} s, ratio ${(total / sweeps).toFixed(2)} (median of ${runs})`);
