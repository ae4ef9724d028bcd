// The page's own pure functions, in node: how the workers share a sweep and join its parts, how
// two signals meet on one axis, and what is kept for the next visit.
// Usage: node --test tests/units.test.mjs
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { alignOnX, axisNumbers } from "../src/charts.js";
import { joined, shareOf } from "../src/pool.js";
import { keep, restore } from "../src/stored.js";
import { renumberRelaxed } from "../tools/relaxed.mjs";

describe("a sweep shared by the workers", () => {
  for (const [workers, blocks] of [[1, 50], [2, 50], [3, 50], [7, 50], [8, 50], [8, 5]]) {
    test(`${workers} workers, ${blocks} blocks: whole, in order, even`, () => {
      const shares = Array.from({ length: workers }, (_, i) => shareOf(i, workers, blocks));
      let next = 0;
      for (const { first, count } of shares) {
        assert.equal(first, next);
        next += count;
      }
      assert.equal(next, blocks);
      const counts = shares.map(({ count }) => count);
      assert.ok(Math.max(...counts) - Math.min(...counts) <= 1, `${counts}`);
    });
  }

  test("parts are joined end to end, empty ones included", () => {
    const whole = joined([Float32Array.of(1, 2), new Float32Array(), Float32Array.of(3)]);
    assert.ok(whole instanceof Float32Array);
    assert.deepEqual(Array.from(whole), [1, 2, 3]);
    assert.equal(joined([]).length, 0);
  });
});

describe("two signals on one axis", () => {
  const cases = {
    "interleaved times": [
      [{ x: [0, 1, 3], y: [1, -1, 1] }, { x: [0, 2, 3], y: [5, 6, 7] }],
      [[0, 1, 2, 3], [1, -1, null, 1], [5, null, 6, 7]],
    ],
    "an empty second": [
      [{ x: [0, 0.5], y: [1, 1] }, { x: [], y: [] }],
      [[0, 0.5], [1, 1], [null, null]],
    ],
    "both empty": [[{ x: [], y: [] }, { x: [], y: [] }], [[], [], []]],
  };
  for (const [name, [signals, expected]] of Object.entries(cases)) {
    test(name, () => assert.deepEqual(alignOnX(signals), expected));
  }
});

describe("what is kept for the next visit", () => {
  /** A localStorage with room for `room` characters a value (Infinity: any). */
  function storage(room) {
    const items = new Map();
    globalThis.localStorage = {
      getItem: (key) => items.get(key) ?? null,
      setItem: (key, value) => {
        if (value.length > room) throw new DOMException("full", "QuotaExceededError");
        items.set(key, value);
      },
    };
    return items;
  }
  /** A session and its smaller forms, as the page offers them. */
  const candidates = [
    { text: "a".repeat(5050), left: [] },
    { text: "a".repeat(60), left: [0] },
    { text: "a".repeat(10), left: [0, 1] },
  ];

  test("kept whole where there is room, and read back", () => {
    storage(Infinity);
    assert.deepEqual(keep(candidates), []);
    assert.equal(restore(), candidates[0].text);
  });

  test("a smaller form when there is no room, named by what it leaves out", () => {
    storage(1000);
    assert.deepEqual(keep(candidates), [0]);
    assert.equal(restore(), candidates[1].text);
  });

  // Nothing at all could be kept: the storage is off or full, which is what is to be said, not
  // that the sequences are too large.
  test("none kept when even the smallest has no room", () => {
    storage(5);
    assert.equal(keep(candidates), null);
    assert.equal(restore(), null);
  });

  test("only as many forms are made as are tried", () => {
    storage(Infinity);
    let made = 0;
    function* lazily() {
      for (const candidate of candidates) {
        ++made;
        yield candidate;
      }
    }
    keep(lazily());
    assert.equal(made, 1);
  });
});

describe("relaxed SIMD's multiply-adds renumbered after linking", () => {
  /** A module of one function (v128, v128, v128) -> v128 with the given body's instructions. */
  const moduleOf = (instructions) => {
    const body = [0, ...instructions, 0x0b];
    return new Uint8Array([
      0, 97, 115, 109, 1, 0, 0, 0, 1, 8, 1, 0x60, 3, 0x7b, 0x7b, 0x7b, 1, 0x7b, 3, 2, 1, 0,
      10, body.length + 2, 1, body.length, ...body,
    ]);
  };
  const args = [0x20, 0, 0x20, 1, 0x20, 2];
  // Immediates that hold the proposal's bytes, which must stay as they are.
  const decoys = [0xfd, 12, ...[0xfd, 0xcf, 0x01, 0xfd, 0xd0, 0x01], ...new Array(10).fill(0), 0x1a, 0x41, 0xcf, 0x01, 0x1a];
  const cases = {
    "madd": [[...args, 0xfd, 0xcf, 0x01], [...args, 0xfd, 0x87, 0x02], 1],
    "nmadd": [[...args, 0xfd, 0xd0, 0x01], [...args, 0xfd, 0x88, 0x02], 1],
    "a padded opcode keeps its length": [[...args, 0xfd, 0xcf, 0x81, 0x00], [...args, 0xfd, 0x87, 0x82, 0x00], 1],
    "constants that look like one": [[...decoys, ...args, 0xfd, 0xcf, 0x01], [...decoys, ...args, 0xfd, 0x87, 0x02], 1],
    "other SIMD left alone": [[...args, 0xfd, 0xcb, 0x01, 0x1a, 0x1a, 0x20, 0, 0xfd, 0x0c, ...new Array(16).fill(0xcf), 0xfd, 0xf0, 0x01], null, 0],
  };
  for (const [name, [given, expected, count]] of Object.entries(cases)) {
    test(name, () => {
      const bytes = moduleOf(given);
      assert.equal(renumberRelaxed(bytes), count);
      assert.deepEqual(Array.from(bytes), Array.from(moduleOf(expected ?? given)));
    });
  }

  test("a body whose instructions overrun it is refused", () => {
    const bytes = moduleOf([...args, 0xfd, 0x0c, 1, 2, 3]);
    assert.throws(() => renumberRelaxed(bytes), /ends inside|ends at/);
  });
});

describe("the axes' numbers", () => {
  test("a point in every language, without float noise or grouping", () => {
    assert.deepEqual(axisNumbers(null, [0, 0.1 + 0.2, -0.05, 2.5, 1048576, 1e-7, null]), ["0", "0.3", "-0.05", "2.5", "1048576", "1e-7", ""]);
  });
});

