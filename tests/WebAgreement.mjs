// The WebAssembly build (make web) against the native torival-cli on a table of inputs: the
// page's typed arrays hold the JSON's numbers bit for bit, and its texts, notices and errors are
// the same.
// The module with relaxed SIMD (torival-fused.js) is held to the same: its sweep fuses the
// multiply-adds, and must still give the same floats.
// Usage: node WebAgreement.mjs TORIVAL.JS TORIVAL-CLI
import { spawnSync } from "node:child_process";
import { setFlagsFromString } from "node:v8";
import { readFileSync, existsSync } from "node:fs";
import { createRequire } from "node:module";
import { joined, shareOf } from "../web/src/pool.js";
import { randomBits } from "../web/tests/bits.mjs";

const [moduleFile, cli] = process.argv.slice(2);
if (!existsSync(moduleFile)) {
  console.log(`skipped: no ${moduleFile} ('make web' builds it)`);
  process.exit(77);
}
// node 20 reads relaxed SIMD only when asked; later versions always do.
setFlagsFromString("--experimental-wasm-relaxed-simd");
const require = createRequire(import.meta.url);
const createTorival = require(moduleFile);
// Emscripten 3.1.6 would fetch() its .wasm, which node 20 has but cannot use on a file path.
const torival = await createTorival({
  wasmBinary: readFileSync(moduleFile.replace(/\.js$/, ".wasm")),
});
const catalogue = torival.catalogue();
// Frequencies per block of the sweep: progress comes a block at a time, and parts are whole blocks.
const blockSize = 800 / catalogue.sweepBlocks;


const nrz = "Потенциальный код NRZ";
const ami = "Биполярный код AMI (NRZI)";
const rz = "Биполярный импульсный код";
const manchester = "Манчестерский код";
const miller = "Код Миллера";
const cases = [
  ["100111010001", "0110", nrz, ami, true],
  ["100111010001", "0110", ami, ami, false],
  ["11100000000011", "11", rz, manchester, true],
  [randomBits(40, 1), randomBits(33, 2), manchester, rz, false],
  [randomBits(64, 3), "", miller, nrz, true],
  [randomBits(48, 4), randomBits(65536, 5), miller, manchester, false],
  ["1001110100019", "0123456789", nrz, rz, true], // pasted digits
  ["", "", miller, nrz, false], // both take the default pattern
  ["101", "1", miller, nrz, false], // a short sequence 1: the notice
  ["1001a1010001", "0110", miller, nrz, false], // a letter: the error
  ["-10011101000", "0110", miller, nrz, false], // a minus sign is a character, not an option
  ["100111010001", "0110", "no such code", miller, false], // fallbacks and their notes
  // The codes after Miller: substitutions, and 2B1Q completing an odd count.
  ["1100000000110000101000000001", "110100111", "Код HDB3", "Код 2B1Q", false],
  [randomBits(100, 6), "1000000001" + randomBits(20, 7), "Трехуровневый код MLT-3", "Код B8ZS", true],
  [randomBits(37, 8), randomBits(64, 9), "Потенциальный код NRZI", "Код HDB3", false],
  // The textbooks' codes: the unipolar ones' constant component, the half-bit ones, alternation.
  ["1100000000110000101000000001", randomBits(37, 10), "Униполярный код NRZ", "Униполярный код RZ", false],
  [randomBits(64, 11), randomBits(50, 12), "Дифф. манчестерский код", "Код CMI", true],
  [randomBits(33, 13), "0000111100", "Псевдотроичный код", "Дифф. манчестерский код", false],
];
// Every convention away from its default, on each code it changes, and in sequence 2 beside
// sequence 1's defaults.
const turned = "manchester=up,start=-1,firstMark=-1,hdb3Parity=odd";
for (const [code1, code2] of [
  [manchester, "Потенциальный код NRZI"],
  ["Трехуровневый код MLT-3", "Код HDB3"],
  [ami, "Код B8ZS"],
  ["Псевдотроичный код", "Код CMI"],
  ["Дифф. манчестерский код", ami],
]) {
  cases.push(["1100000000110000101000000001" + randomBits(40, 14), "0000100001" + randomBits(30, 15), code1, code2, false, [turned, turned]]);
  cases.push([randomBits(45, 16), randomBits(45, 17), code1, code2, true, ["", "firstMark=-1,start=-1"]]);
}

let failures = 0;
function differ(label, what) {
  console.log(`DIFFERENT: ${label}: ${what}`);
  failures++;
}

/** Bit for bit: a Float32Array against the numbers of the JSON, read back as 32-bit floats. */
function sameFloats(array, numbers) {
  if (array.length !== numbers.length) return false;
  const expected = Float32Array.from(numbers);
  for (let i = 0; i < array.length; ++i) {
    if (!Object.is(array[i], expected[i])) return false;
  }
  return true;
}

const calculator = new torival.Calculator();
/** A code as the page's boxes carry it, its key; a text no code has passes as it is, and falls
 *  back as torival-cli's does. */
const { codes } = torival.catalogue();
const keyOf = (text) => codes.find((code) => code.text === text)?.key ?? text;
/** The page's settings: a record per sequence. */
const settingsOf = (seq1, seq2, code1, code2, commas = false, conventions = ["", ""]) => ({
  sequences: [
    { bits: seq1, code: keyOf(code1), conventions: conventions[0] },
    { bits: seq2, code: keyOf(code2), conventions: conventions[1] },
  ],
  commas,
});
for (const [seq1, seq2, code1, code2, commas, conventions = ["", ""]] of cases) {
  const args = [];
  for (const [name, value] of [
    ["--seq1", seq1],
    ["--seq2", seq2],
    ["--code1", code1],
    ["--code2", code2],
    ["--conventions1", conventions[0]],
    ["--conventions2", conventions[1]],
  ]) {
    args.push(...(value === "" ? [name, value] : [`${name}=${value}`]));
  }
  if (commas) args.push("--commas");
  const native = spawnSync(cli, args, { maxBuffer: 1 << 30 });
  const messages = native.stderr.toString();
  const web = calculator.recalculate(settingsOf(seq1, seq2, code1, code2, commas, conventions), undefined, true);
  const label = `${seq1.slice(0, 16)}${seq1.length > 16 ? "…" : ""} / ${seq2.length} bits / ${code1} / ${code2} / ${conventions.join(" ; ")}`;
  if (native.status !== 0) {
    // The error torival-cli prints after the notices is the run's error.
    if (!web.error || !messages.endsWith(`${web.error}\n`)) differ(label, `error ${JSON.stringify(web.error)} vs ${JSON.stringify(messages)}`);
    else console.log(`same: ${label} (error)`);
    continue;
  }
  const json = JSON.parse(native.stdout.toString());
  const checks = {
    "no error": web.error === "",
    "the short notice": web.notice === "" ? !messages.includes("Количество") : messages.includes(`${web.notice}\n`),
    sequences: web.sequences.every(({ bits }, i) => bits === json[`seq${i + 1}`]),
    codes: web.sequences.every(({ code }, i) => code === json[`code${i + 1}`]),
    conventions: web.sequences.every(({ conventions }, i) =>
      conventions === Object.entries(json[`conventions${i + 1}`]).map(([name, value]) => `${name}=${value}`).join(",")),
    "coded forms": web.pages.every(({ key, shown, plain }) => json.pages[key].shown === shown && json.pages[key].plain === plain) &&
      web.pages.length === Object.keys(json.pages).length,
    levels: web.sequences.every(({ levels }, i) => sameFloats(levels, json[`levels${i + 1}`])),
    spectra: web.sequences.every(({ spectrum }, i) => sameFloats(spectrum, json[`spectrum${i + 1}`].map((p) => p[1]))) &&
      (json.spectrum1.length === 0 || sameFloats(catalogue.frequencies, json.spectrum1.map((p) => p[0]))),
    // At a column per sample, the signal's columns are its samples.
    signals: [json.waveform1, json.waveform2].every((points, i) => {
      if (points.length === 0) return true;
      const drawn = calculator.signalColumns(i, 0, web.signalEnd, points.length);
      return sameFloats(drawn.x, points.map((p) => p[0])) && sameFloats(drawn.y, points.map((p) => p[1]));
    }),
  };
  const wrong = Object.entries(checks).filter(([, ok]) => !ok).map(([what]) => what);
  if (wrong.length) differ(label, wrong.join(", "));
  else console.log(`same: ${label}`);
}

// Progress reaches exactly the total the core announces, also when sequence 1 is empty and both
// take the default pattern: two sweeps.
for (const [seq1, seq2, sweeps] of [["", "0110", 2], [randomBits(4096, 6), randomBits(100, 7), 2], [randomBits(100, 8), "", 1]]) {
  const seen = [];
  const web = calculator.recalculate(settingsOf(seq1, seq2, miller, nrz), (done, total) => seen.push([done, total]), true);
  const total = 800 * sweeps;
  const ok = web.progressTotal === total && seen.length === total / blockSize && seen.every(([, t]) => t === total) && seen[seen.length - 1][0] === total;
  if (!ok) differ(`progress of ${seq1.length} and ${seq2.length} bits`, `total ${web.progressTotal}, ${seen.length} reports, last ${JSON.stringify(seen[seen.length - 1])}`);
}

// The page's workers sweep parts of the frequencies, shared and joined by the page's own pool:
// laid end to end, the parts are one run's spectra, float for float, and each part's progress
// counts to its own frequencies.
for (const [seq1, seq2, code1, code2, workers] of [
  [randomBits(4096, 9), randomBits(1000, 10), manchester, ami, 2],
  [randomBits(777, 11), "", miller, nrz, 3],
  ["", "0110", ami, nrz, 8],
]) {
  const settings = settingsOf(seq1, seq2, code1, code2);
  const whole = calculator.recalculate(settings, undefined, true);
  const withoutSweep = calculator.recalculate(settings, undefined, false);
  const blocks = catalogue.sweepBlocks;
  const parts = Array.from({ length: workers }, (_, w) => {
    const { first, count } = shareOf(w, workers, blocks);
    let reported = 0;
    const part = torival.Calculator.spectra(settings, first, count, (done) => (reported = done));
    return { ...part, count, reported };
  });
  const joinedOf = (i) => joined(parts.map((part) => part.spectra[i]));
  const sweeps = whole.sequences.filter(({ spectrum }) => spectrum.length).length;
  const checks = {
    "spectra": whole.sequences.every(({ spectrum }, i) => sameFloats(joinedOf(i), Array.from(spectrum))),
    "progress": parts.every((part) => part.reported === part.count * blockSize * sweeps),
    "no sweep without asking": withoutSweep.sequences.every(({ spectrum }) => spectrum.length === 0) &&
      withoutSweep.progressTotal === whole.progressTotal && sameFloats(withoutSweep.sequences[0].levels, Array.from(whole.sequences[0].levels)),
  };
  const wrong = Object.entries(checks).filter(([, ok]) => !ok).map(([what]) => what);
  if (wrong.length) differ(`${workers} parts of ${seq1.length} and ${seq2.length} bits`, wrong.join(", "));
  else console.log(`same: ${workers} parts of ${seq1.length} and ${seq2.length} bits`);
}
const failedPart = torival.Calculator.spectra(settingsOf("1001110100x1", "", miller, nrz), 0, catalogue.sweepBlocks, undefined);
if (!failedPart.error) differ("a part of a sequence with a letter", "no error");
const settingsOfParts = settingsOf("100111010001", "0110", miller, nrz);
const emptyPart = torival.Calculator.spectra(settingsOfParts, catalogue.sweepBlocks, 0, undefined);
if (emptyPart.error || emptyPart.spectra[0].length !== 0) differ("an empty part", JSON.stringify(emptyPart.error));
// What fails inside the core reaches JavaScript as an Error with the text the page says, from
// every entry alike, not as a bare number.
const failure = (call) => {
  try {
    call();
    return null;
  } catch (error) {
    return error;
  }
};
for (const [what, call, text] of [
  ["a part past the sweep's end", () => torival.Calculator.spectra(settingsOfParts, catalogue.sweepBlocks - 5, 10, undefined), null],
  ["a channel's table through fields that do not read", () => calculator.table({ ...settingsOfParts, channel: { limited: false, cutoff: "", noisy: true, ebn0: "six", seed: "1" } }, "ber1"), "Eb/N0 должно быть числом децибел"],
  ["a reception of a form that is none", () => new torival.Reception("bogus"), null],
]) {
  const error = failure(call);
  if (!(error instanceof Error) || !error.message || (text !== null && error.message !== text)) differ(what, `throws ${error}`);
  else console.log(`same: ${what} throws «${error.message}»`);
}

// The theory curves, as torival-cli --theory prints them, for every code, by the defaults and by
// every convention turned.
for (const [code, conventions] of catalogue.codes.flatMap((code) => [[code, ""], [code, turned]])) {
  const seq1 = randomBits(300, 12);
  const web = calculator.recalculate(settingsOf(seq1, "0110", code.text, nrz, false, [conventions, ""]), undefined, false);
  const json = JSON.parse(
    spawnSync(cli, ["--seq1", seq1, "--seq2", "0110", "--code1", code.key, `--conventions1=${conventions}`, "--theory"]).stdout.toString(),
  );
  const same = [1, 2].every((n) =>
    ["amplitude", "low", "high"].every((part, column) => sameFloats(web.sequences[n - 1].theory[part], json[`theory${n}`].map((p) => p[column + 1]))),
  );
  if (!same) differ(`the theory of ${code.key} by ${conventions || "the defaults"}`, "values");
  else console.log(`same: the theory of ${code.key} by ${conventions || "the defaults"}`);
}

// The CSV tables, as torival-cli prints them.
for (const table of catalogue.tables) {
  const text = calculator.table(settingsOf("100111010001", "0110", miller, nrz, true), table);
  const nativeCsv = spawnSync(cli, ["--seq1", "100111010001", "--seq2", "0110", "--commas", "--format", "csv", "--what", table]);
  if (text !== nativeCsv.stdout.toString()) differ(`the CSV table ${table}`, "text");
}

// The channel: the counts, the rates and the eye's opening as torival-cli prints them (floats bit
// for bit), and its tables byte for byte, for settings typed into the panel's fields.
for (const [seq1, code1, form, args] of [
  [randomBits(5000, 13), "Код HDB3", { limited: false, cutoff: "", noisy: true, ebn0: "5", seed: "3" }, ["--ebn0", "5", "--seed", "3"]],
  [randomBits(777, 14), manchester, { limited: true, cutoff: "0,8", noisy: true, ebn0: "2.5", seed: "11" }, ["--cutoff", "0.8", "--ebn0", "2.5", "--seed", "11"]],
  [randomBits(2001, 15), "Код 2B1Q", { limited: true, cutoff: "0.3", noisy: false, ebn0: "", seed: "1" }, ["--cutoff", "0.3"]],
]) {
  const settings = settingsOf(seq1, "0110", code1, ami);
  calculator.recalculate(settings, undefined, false);
  const web = calculator.passChannel(form, ["#ff0000", "#0000a0"]);
  const native = JSON.parse(spawnSync(cli, ["--seq1", seq1, "--code1", code1, "--seq2", "0110", "--code2", ami, ...args], { maxBuffer: 1 << 28 }).stdout.toString());
  const label = `the channel of ${seq1.length} bits of ${code1}, ${args.join(" ")}`;
  const same = [1, 2].every((n) => {
    const mine = web.sequences[n - 1].outcome;
    const theirs = native[`channel${n}`];
    return ["bits", "bitErrors", "violations"].every((key) => mine[key] === theirs[key]) &&
      ["ber", "berTheory", "eyeOpening"].every((key) => Object.is(Math.fround(mine[key]), Math.fround(theirs[key])));
  });
  if (!same) differ(label, "counts");
  else console.log(`same: ${label}`);
  for (const table of ["received1", "eye1", "ber1", "eye2"]) {
    const text = calculator.table({ ...settings, channel: form }, table);
    const nativeCsv = spawnSync(cli, ["--seq1", seq1, "--code1", code1, "--seq2", "0110", "--code2", ami, ...args, "--format", "csv", "--what", table], { maxBuffer: 1 << 28 });
    if (text !== nativeCsv.stdout.toString()) differ(`${label}: the CSV table ${table}`, "text");
  }
}

// A run that asks for the shown tab's form alone brings that one; each other comes on its own,
// as torival-cli prints it.
{
  const bits = randomBits(3001, 16);
  const json = JSON.parse(spawnSync(cli, ["--seq1", bits, "--commas"], { maxBuffer: 1 << 28 }).stdout.toString());
  const one = calculator.recalculate({ ...settingsOf(bits, "", miller, nrz, true), form: "codedHamming" }, undefined, false);
  const alone = one.pages.length === 1 && one.pages[0].key === "codedHamming" && one.pages[0].shown === json.pages.codedHamming.shown;
  const each = catalogue.pages.every(({ key }) => {
    const form = torival.Calculator.form(key, one.sequences[0].bits, true);
    return form.key === key && form.shown === json.pages[key].shown && form.plain === json.pages[key].plain;
  });
  if (!alone || !each) differ("the coded forms one at a time", `alone ${alone}, each ${each}`);
  else console.log("same: the coded forms one at a time");
}

// The catalogue is the core's: the codes and their keys as torival-cli takes them.
for (const code of catalogue.codes) {
  const byKey = JSON.parse(spawnSync(cli, ["--seq1", "100111010001", "--code1", code.key]).stdout.toString());
  if (byKey.code1 !== code.number) differ(`the code key ${code.key}`, `gives ${byKey.code1}`);
}
calculator.delete();
process.exit(failures === 0 ? 0 : 1);
