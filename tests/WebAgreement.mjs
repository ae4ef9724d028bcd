// The WebAssembly build (make web) against the native torival-cli: the same JSON, messages and
// status, byte for byte, on a table of inputs.
// Usage: node WebAgreement.mjs TORIVAL.JS TORIVAL-CLI
import { spawnSync } from "node:child_process";
import { readFileSync, existsSync } from "node:fs";
import { createRequire } from "node:module";

const [moduleFile, cli] = process.argv.slice(2);
if (!existsSync(moduleFile)) {
  console.log(`skipped: no ${moduleFile} ('make web' builds it)`);
  process.exit(77);
}
const require = createRequire(import.meta.url);
const createTorival = require(moduleFile);
// Emscripten 3.1.6 would fetch() its .wasm, which node 20 has but cannot use on a file path.
const torival = await createTorival({
  wasmBinary: readFileSync(moduleFile.replace(/\.js$/, ".wasm")),
});

function random(n, seed) {
  let x = seed;
  let bits = "";
  for (let i = 0; i < n; ++i) {
    x = (x * 1103515245 + 12345) % 2147483648;
    bits += x & 65536 ? "1" : "0";
  }
  return bits;
}

const nrz = "Потенциальный код NRZ";
const ami = "Биполярный код AMI (NRZI)";
const rz = "Биполярный импульсный код";
const manchester = "Манчестерский код";
const miller = "Код Миллера";
const cases = [
  ["100111010001", "0110", nrz, ami, true],
  ["100111010001", "0110", ami, ami, false],
  ["11100000000011", "11", rz, manchester, true],
  [random(40, 1), random(33, 2), manchester, rz, false],
  [random(64, 3), "", miller, nrz, true],
  [random(48, 4), random(65536, 5), miller, manchester, false],
  ["1001110100019", "0123456789", nrz, rz, true], // pasted digits
  ["", "", miller, nrz, false], // both take the default pattern
  ["101", "1", miller, nrz, false], // a short sequence 1: the notice
  ["1001a1010001", "0110", miller, nrz, false], // a letter: the error
  ["-10011101000", "0110", miller, nrz, false], // a minus sign is a character, not an option
  ["100111010001", "0110", "no such code", miller, false], // fallbacks and their notes
];

let failures = 0;
for (const [seq1, seq2, code1, code2, commas] of cases) {
  const args = [];
  for (const [name, value] of [["--seq1", seq1], ["--seq2", seq2], ["--code1", code1], ["--code2", code2]]) {
    args.push(...(value === "" ? [name, value] : [`${name}=${value}`]));
  }
  if (commas) args.push("--commas");
  const native = spawnSync(cli, args, { maxBuffer: 1 << 30 });
  const status = native.status;
  const output = native.stdout.toString();
  const messages = native.stderr.toString();
  const web = torival.calculate(seq1, seq2, code1, code2, commas, "", undefined);
  const label = `${seq1.slice(0, 16)}${seq1.length > 16 ? "…" : ""} / ${seq2.length} bits / ${code1} / ${code2}`;
  if (web.status !== status || web.output !== output || web.messages !== messages) {
    console.log(`DIFFERENT: ${label}: status ${web.status} vs ${status}`);
    if (web.messages !== messages) console.log(`  messages: ${JSON.stringify(web.messages)} vs ${JSON.stringify(messages)}`);
    failures++;
  } else {
    console.log(`same: ${label} (${output.length} bytes)`);
  }
}

// Progress reaches the page while the sweep runs.
const seen = [];
torival.calculate(random(4096, 6), random(100, 7), miller, nrz, false, "", (done) => seen.push(done));
// A CSV table, as torival-cli prints it.
const csv = torival.calculate("100111010001", "0110", miller, nrz, false, "spectrum2", undefined);
const nativeCsv = spawnSync(cli, ["--seq1", "100111010001", "--seq2", "0110", "--format", "csv", "--what", "spectrum2"]);
if (csv.output !== nativeCsv.stdout.toString()) {
  console.log("DIFFERENT: the CSV of spectrum 2");
  failures++;
}
if (seen.length !== 200 || seen[seen.length - 1] !== 1600) {
  console.log(`progress: ${seen.length} reports, last ${seen[seen.length - 1]}`);
  failures++;
}
process.exit(failures === 0 ? 0 : 1);
