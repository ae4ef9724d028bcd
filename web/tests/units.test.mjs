// The page's own pure functions, in node: how the workers share a sweep and join its parts, how
// two signals meet on one axis, the vertical fit, and what is kept for the next visit.
// Usage: node --test tests/units.test.mjs
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { alignOnX, fittedRange } from "../src/charts.js";
import { joined, shareOf } from "../src/pool.js";
import { keep, restore } from "../src/stored.js";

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

describe("the vertical fit", () => {
  const data = [
    [0, 1, 2, 3],
    [0.2, 0.4, null, 10],
    [0.3, null, 0.1, null],
  ];
  const cases = [
    ["the curves within the range, 5 % beyond them", 0, 2, { min: 0.1 - 0.015, max: 0.4 + 0.015 }],
    ["a flat curve, 0.05 beyond it", 1, 1, { min: 0.4 - 0.05, max: 0.4 + 0.05 }],
    ["no point in the range", 1.2, 1.8, null],
  ];
  for (const [name, min, max, expected] of cases) {
    test(name, () => {
      const fitted = fittedRange(data, min, max);
      if (expected === null) return assert.equal(fitted, null);
      assert.ok(Math.abs(fitted.min - expected.min) < 1e-12 && Math.abs(fitted.max - expected.max) < 1e-12, JSON.stringify(fitted));
    });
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
  const inputs = { seq1: "1".repeat(5000), seq2: "0".repeat(50), grid: true };

  test("kept whole where there is room, and read back", () => {
    storage(Infinity);
    assert.deepEqual(keep(inputs), []);
    assert.deepEqual(restore(), inputs);
  });

  test("the longer sequence goes first when there is no room, and is named", () => {
    storage(1000);
    assert.deepEqual(keep(inputs), ["seq1"]);
    assert.deepEqual(restore(), { ...inputs, seq1: "" });
  });

  test("both go when even that has no room", () => {
    storage(30);
    assert.deepEqual(keep(inputs), ["seq1", "seq2"]);
  });

  test("what cannot be read counts as nothing kept", () => {
    const items = storage(Infinity);
    for (const text of ["{broken", "42", "null"]) {
      items.set("torival.inputs", text);
      assert.equal(restore(), null, text);
    }
  });
});
