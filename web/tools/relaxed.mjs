// Gives a WebAssembly module's relaxed SIMD multiply-adds the standard's opcodes, in place.
// Debian's compiler (clang 14) still writes them with the proposal's first numbers, 0xfd 0xcf
// and 0xfd 0xd0, which no engine reads any more; the standard numbers them 0xfd 0x107
// (f64x2.relaxed_madd: a b + c) and 0xfd 0x108 (f64x2.relaxed_nmadd: c - a b), with the operands
// in the same order. Only instructions are rewritten, found by walking every function body, so
// that no constant or data byte that happens to look like one is touched; each opcode keeps its
// length (a longer LEB128 is padded), so no size or offset moves.
// Usage: node relaxed.mjs MODULE.wasm
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { setFlagsFromString } from "node:v8";

/** The proposal's opcodes after the 0xfd prefix, and the standard's. */
const RENUMBERED = new Map([
  [0xcf, 0x107],
  [0xd0, 0x108],
]);

class Reader {
  constructor(bytes, at, end) {
    this.bytes = bytes;
    this.at = at;
    this.end = end;
  }
  byte() {
    if (this.at >= this.end) throw new Error(`the module ends inside an instruction at ${this.at}`);
    return this.bytes[this.at++];
  }
  /** An unsigned or signed LEB128: its value (unsigned reading) and where it began. */
  leb() {
    const start = this.at;
    let value = 0;
    let shift = 0;
    let byte;
    do {
      byte = this.byte();
      if (shift < 35) value += (byte & 0x7f) * 2 ** shift;
      shift += 7;
    } while (byte & 0x80);
    return { value, start, length: this.at - start };
  }
  skip(count) {
    this.at += count;
    if (this.at > this.end) throw new Error("the module ends inside an immediate");
  }
  memarg() {
    this.leb();
    this.leb();
  }
}

/** Writes `value` as a LEB128 of exactly `length` bytes. */
function writeLeb(bytes, at, length, value) {
  if (value >= 2 ** (7 * length)) throw new Error(`opcode ${value} does not fit in ${length} bytes`);
  for (let i = 0; i < length; ++i) {
    bytes[at + i] = (value & 0x7f) | (i + 1 < length ? 0x80 : 0);
    value = Math.floor(value / 128);
  }
}

const VALUE_TYPES = new Set([0x7f, 0x7e, 0x7d, 0x7c, 0x7b, 0x70, 0x6f]);

function blockType(reader) {
  const first = reader.bytes[reader.at];
  if (first === 0x40 || VALUE_TYPES.has(first)) reader.skip(1);
  else reader.leb();
}

/** The 0xfd instructions with immediates, by their (standard) number. */
function simdImmediates(reader, op) {
  if (op <= 11 || op === 92 || op === 93) reader.memarg();
  else if (op === 12 || op === 13) reader.skip(16);
  else if (op >= 21 && op <= 34) reader.skip(1);
  else if (op >= 84 && op <= 91) {
    reader.memarg();
    reader.skip(1);
  }
}

function miscImmediates(reader, op) {
  if (op === 8) {
    reader.leb();
    reader.skip(1);
  } else if (op === 10) reader.skip(2);
  else if (op === 11) reader.skip(1);
  else if (op === 12 || op === 14) {
    reader.leb();
    reader.leb();
  } else if (op === 9 || (op >= 13 && op <= 17)) reader.leb();
}

/** Walks one function body; renumbers its multiply-adds and answers how many it did. */
function renumberBody(bytes, at, end) {
  const reader = new Reader(bytes, at, end);
  const localGroups = reader.leb().value;
  for (let i = 0; i < localGroups; ++i) {
    reader.leb();
    reader.skip(1);
  }
  let renumbered = 0;
  let depth = 1;
  while (depth > 0) {
    const op = reader.byte();
    if (op === 0x02 || op === 0x03 || op === 0x04 || op === 0x06) {
      blockType(reader);
      depth++;
    } else if (op === 0x0b) depth--;
    else if (op === 0x07 || op === 0x08 || op === 0x09 || op === 0x18) reader.leb();
    else if (op === 0x0c || op === 0x0d || op === 0x10 || op === 0x12 || op === 0xd2) reader.leb();
    else if (op === 0x0e) {
      const targets = reader.leb().value;
      for (let i = 0; i <= targets; ++i) reader.leb();
    } else if (op === 0x11 || op === 0x13) {
      reader.leb();
      reader.leb();
    } else if (op === 0x1c) reader.skip(reader.leb().value);
    else if (op >= 0x20 && op <= 0x26) reader.leb();
    else if (op >= 0x28 && op <= 0x3e) reader.memarg();
    else if (op === 0x3f || op === 0x40 || op === 0xd0) reader.skip(1);
    else if (op === 0x41 || op === 0x42) reader.leb();
    else if (op === 0x43) reader.skip(4);
    else if (op === 0x44) reader.skip(8);
    else if (op === 0xfc) miscImmediates(reader, reader.leb().value);
    else if (op === 0xfd) {
      const sub = reader.leb();
      const standard = RENUMBERED.get(sub.value);
      if (standard !== undefined) {
        writeLeb(bytes, sub.start, Math.max(sub.length, 2), standard);
        renumbered++;
      } else simdImmediates(reader, sub.value);
    } else if (op > 0xc4 && op !== 0xd1) {
      throw new Error(`unknown opcode 0x${op.toString(16)} at ${reader.at - 1}`);
    }
  }
  if (reader.at !== end) throw new Error(`a function body ends at ${reader.at}, not at ${end}`);
  return renumbered;
}

/** Renumbers the module's multiply-adds in place and answers how many there were. */
export function renumberRelaxed(bytes) {
  const magic = [0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00];
  if (!magic.every((byte, i) => bytes[i] === byte)) throw new Error("not a WebAssembly module");
  const reader = new Reader(bytes, 8, bytes.length);
  let renumbered = 0;
  while (reader.at < bytes.length) {
    const id = reader.byte();
    const size = reader.leb().value;
    const end = reader.at + size;
    if (id === 10) {
      const functions = reader.leb().value;
      for (let i = 0; i < functions; ++i) {
        const bodySize = reader.leb().value;
        renumbered += renumberBody(bytes, reader.at, reader.at + bodySize);
        reader.at += bodySize;
      }
      if (reader.at !== end) throw new Error("the code section's size disagrees with its bodies");
    }
    reader.at = end;
  }
  return renumbered;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const file = process.argv[2];
  try {
    const bytes = new Uint8Array(readFileSync(file));
    const renumbered = renumberRelaxed(bytes);
    if (renumbered === 0) throw new Error("no multiply-add found: was it built with -mrelaxed-simd?");
    // node 20 reads relaxed SIMD only when asked; later versions always do.
    setFlagsFromString("--experimental-wasm-relaxed-simd");
    if (!WebAssembly.validate(bytes)) throw new Error("it does not validate after renumbering");
    writeFileSync(file, bytes);
    console.log(`${file}: ${renumbered} relaxed multiply-adds renumbered`);
  } catch (error) {
    // Without its loader the module counts as not built, and the next build links it again
    // instead of leaving the proposal's opcodes in place.
    rmSync(file.replace(/\.wasm$/, ".js"), { force: true });
    console.error(`${file}: ${error.message}`);
    process.exit(1);
  }
}
