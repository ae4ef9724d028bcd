// The page's own pure functions, in node: how the workers share a sweep and join its parts, how
// two signals meet on one axis, and what is kept for the next visit.
// Usage: node --test tests/units.test.mjs
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { alignOnX } from "../src/charts.js";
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

  test("everything named when even the smallest has no room", () => {
    storage(5);
    assert.deepEqual(keep(candidates), [0, 1]);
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
