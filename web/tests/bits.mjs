// Reproducible pseudo-random bits for the page's tests and the benchmarks: the same seed gives
// the same string everywhere.

/** n bits ("0" and "1") from a linear congruential generator started at `seed`. */
export function randomBits(n, seed) {
  let x = seed;
  let bits = "";
  for (let i = 0; i < n; ++i) {
    x = (x * 1103515245 + 12345) % 2147483648;
    bits += x & 65536 ? "1" : "0";
  }
  return bits;
}
