// Where the last run's time went, stage by stage, on the page's thread and in each worker: what
// `make web-bench` reads (window.torivalProfile) to print its table. Times are absolute (ms since
// the epoch, as performance.timeOrigin + now()), so that a worker's and the page's compare.

export const now = () => performance.timeOrigin + performance.now();

export const profile = {
  /** [{stage, thread, start, end}] of the last run. */
  spans: [],
  /** Whether the workers sweep with relaxed SIMD's fused multiply-adds. */
  fused: false,
  begin() {
    this.spans = [];
  },
  add(stage, thread, start, end = now()) {
    this.spans.push({ stage, thread, start, end });
  },
  /** Runs `work` and adds its span on the page's thread; returns what it does. */
  time(stage, work) {
    const start = now();
    try {
      return work();
    } finally {
      this.add(stage, "page", start);
    }
  },
};
globalThis.torivalProfile = profile;
