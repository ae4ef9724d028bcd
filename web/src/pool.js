// The core's workers: one per core the page may use, each with its own WebAssembly instance.
// The first keeps the last recalculation (its signals, for the chart at any zoom); all of them
// sweep the spectra, each its own run of frequencies. The parts travel as transferred arrays, so
// the page needs no SharedArrayBuffer and runs on any static server.

/** Sequences this short in all are swept by the first worker alone: the others would cost more
 *  to start (each compiles the WebAssembly) than they save. */
const ONE_WORKER_BITS = 16384;

/** How many workers to start: the machine's cores, at most 8 (more buy little and cost memory). */
export function workerCount() {
  return Math.min(Math.max(navigator.hardwareConcurrency || 1, 1), 8);
}

/** The blocks [first, first + count) of a sweep's `blocks` that worker `index` of `workers`
 *  sweeps: even shares. */
export function shareOf(index, workers, blocks) {
  const first = Math.floor((index * blocks) / workers);
  return { first, count: Math.floor(((index + 1) * blocks) / workers) - first };
}

/** Parts of amplitudes laid end to end, in the order of their frequencies. */
export function joined(parts) {
  const out = new Float32Array(parts.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of parts) {
    out.set(part, at);
    at += part.length;
  }
  return out;
}

export class Pool {
  /** Sweeps of `blocks` blocks of frequencies; onReady() is called once, when the first worker
   *  is ready; onFailure(text) whenever the core fails in a worker, whose run then answers null,
   *  as a cancelled one does. */
  constructor(size, blocks, onReady, onFailure) {
    this.size = size;
    this.blocks = blocks;
    this.onReady = onReady;
    this.onFailure = onFailure;
    this.nextId = 0;
    this.pending = new Map();
    this.workers = [];
    this.start();
  }

  /** The first worker; the others wait until a long run needs them, so that a page's first
   *  load starts one. */
  start() {
    this.workers = [];
    this.grow(1);
    /** Whether the first worker holds the signals of what the page shows. */
    this.hasSignals = false;
  }

  grow(count) {
    while (this.workers.length < count) {
      const index = this.workers.length;
      const worker = new Worker("worker.js");
      worker.onmessage = (event) => this.received(index, event.data);
      this.workers.push(worker);
    }
  }

  received(index, data) {
    if ("ready" in data) {
      if (index === 0 && this.onReady) {
        this.onReady();
        this.onReady = null;
      }
      return;
    }
    const job = this.pending.get(data.id);
    if (!job) return;
    if ("progress" in data) {
      job.onProgress?.(data.progress, data.total);
    } else if ("failure" in data) {
      this.pending.delete(data.id);
      this.onFailure?.(data.failure);
      job.resolve(null);
    } else {
      this.pending.delete(data.id);
      job.resolve(data);
    }
  }

  /** One message to one worker; the reply, or null when the run was cancelled or failed. */
  ask(index, message, onProgress) {
    const id = ++this.nextId;
    return new Promise((resolve) => {
      this.pending.set(id, { resolve, onProgress });
      this.workers[index].postMessage({ id, ...message });
    });
  }

  /** The core cannot be interrupted; its workers can: fresh ones take the next run, and every
   *  run still waiting answers null. */
  cancel() {
    for (const worker of this.workers) worker.terminate();
    for (const job of this.pending.values()) job.resolve(null);
    this.pending.clear();
    this.start();
  }

  /**
   * A recalculation, its spectra swept by every worker at once. onProgress(done, total) sums
   * the workers' frequencies. Resolves to {result, signals} as one worker would give them, or
   * null when cancelled.
   */
  async recalculate(settings, width, onProgress) {
    if (settings.sequences.reduce((bits, sequence) => bits + sequence.bits.length, 0) <= ONE_WORKER_BITS) {
      const reply = await this.ask(0, { kind: "recalculate", settings, width, sweep: true }, onProgress);
      if (reply !== null && !reply.result.error) this.hasSignals = true;
      return reply;
    }
    this.grow(this.size);
    // The parts start with the run itself: the first worker sweeps its part after the run, the
    // others at once. A run that fails fails in every part alike, and the parts are dropped.
    const run = this.ask(0, { kind: "recalculate", settings, width, sweep: false });
    const done = new Array(this.size).fill(0);
    let total = 0;
    const parts = Promise.all(
      this.workers.map((_, index) =>
        this.ask(index, { kind: "spectra", settings, ...shareOf(index, this.size, this.blocks) }, (count) => {
          done[index] = count;
          if (total) onProgress?.(done.reduce((a, b) => a + b, 0), total);
        }),
      ),
    );
    const reply = await run;
    if (reply === null) return null;
    const { result } = reply;
    if (result.error) {
      // The parts end with the same error; the workers are free once they have.
      await parts;
      return reply;
    }
    total = result.progressTotal;
    this.hasSignals = true;
    const replies = await parts;
    if (replies.includes(null)) return null;
    const failed = replies.find(({ part }) => part.error);
    if (failed) return { result: { ...result, error: failed.part.error }, signals: [] };
    result.sequences.forEach((sequence, i) => (sequence.spectrum = joined(replies.map(({ part }) => part.spectra[i]))));
    return reply;
  }
}
