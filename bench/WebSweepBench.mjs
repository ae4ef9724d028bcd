// The exact spectrum sweep in WebAssembly, on one core in node, as core_bench times the native
// paths: bit-frequency pairs per CPU-second for NRZ and Manchester on random bits and on periods
// of 2 and 4 (where the sums hover near zero), at 65,536 and 1,048,576 bits. Sequence 2 is one
// bit, which adds nothing measurable. The median of a few runs.
// Usage: node bench/WebSweepBench.mjs TORIVAL.JS [RUNS] (torival-fused.js for relaxed SIMD)
import { basename } from "node:path";
import { setFlagsFromString } from "node:v8";
import { randomBits } from "../web/tests/bits.mjs";
import { loadTorival } from "./WebModule.mjs";

// node 20 reads relaxed SIMD only when asked; later versions always do.
setFlagsFromString("--experimental-wasm-relaxed-simd");

const [given, runsText] = process.argv.slice(2);
const torival = await loadTorival(given);
const catalogue = torival.catalogue();
const codeText = (key) => catalogue.codes.find((code) => code.key === key).text;

/** core_bench's inputs: its random bits come from another generator, with the same share of ones. */
function inputBits(input, n) {
  if (input === "random") return randomBits(n, 42);
  const period = input === "period2" ? "01" : "0011";
  return period.repeat(Math.ceil(n / period.length)).slice(0, n);
}

/** CPU seconds of one whole sweep of sequence 1. */
function sweepSeconds(settings) {
  const start = process.cpuUsage();
  const part = torival.Calculator.spectra(settings, 0, catalogue.sweepBlocks, () => {});
  const used = process.cpuUsage(start);
  if (part.error || (part.spectra?.[0] ?? part.spectrum1).length !== 800) throw new Error(`the sweep failed: ${part.error}`);
  return (used.user + used.system) / 1e6;
}

const runs = Number(runsText ?? 3);
const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
// NRZ and Manchester on random and periodic bits; the codes after Miller on random bits, beside NRZ.
const cases = [
  ["nrz", ["random", "period2", "period4"]],
  ["manchester", ["random", "period2", "period4"]],
  ...["nrzi", "mlt3", "2b1q", "hdb3", "b8zs"].map((key) => [key, ["random"]]),
];
for (const [key, inputs] of cases) {
  for (const input of inputs) {
    for (const n of [65536, 1048576]) {
      const bits = inputBits(input, n);
      // A record per sequence, and the numbered fields of builds before it.
      const settings = {
        sequences: [{ bits, code: codeText(key) }, { bits: "1", code: codeText("nrz") }],
        seq1: bits, seq2: "1", code1: codeText(key), code2: codeText("nrz"), commas: false,
      };
      const seconds = median(Array.from({ length: runs }, () => sweepSeconds(settings)));
      const pairs = (n * 800) / seconds / 1e9;
      console.log(`WebAssembly sweep (${basename(given)}) ${key}/${input}/${n}: ${pairs.toFixed(3)} G pairs/CPU·s (${(seconds * 1000).toFixed(0)} ms)`);
    }
  }
}
