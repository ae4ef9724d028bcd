// The core's workers: one per core the page may use, each with its own WebAssembly instance.
// The first keeps the last recalculation (its signals, for the chart at any zoom); all of them
// sweep the spectra, each the runs of frequencies it takes as it is free. The parts travel as transferred arrays, so
// the page needs no SharedArrayBuffer and runs on any static server.
import { now, profile } from "./profile.js";

/** Sequences this short in all are swept by the first worker alone: the others would cost more
 *  to start (each compiles the WebAssembly) than they save. */
const ONE_WORKER_BITS = 16384;

/** The core's stages of a recalculation, by number. */
const STAGES = ["rules", "levels", "coded forms", "codes", "curves"];

/** How many workers to start: the machine's cores, at most 8 (more buy little and cost memory). */
export function workerCount() {
  return Math.min(Math.max(navigator.hardwareConcurrency || 1, 1), 8);
}

/** A long run's sweep comes in this many parts a worker: the workers take them as they are free,
 *  and each part costs a setting-up of the sequences again. */
const PARTS_PER_WORKER = 2;

/** The blocks [first, first + count) of a sweep's `blocks` that part `index` of `parts` holds:
 *  even shares. */
export function shareOf(index, parts, blocks) {
  const first = Math.floor((index * blocks) / parts);
  return { first, count: Math.floor(((index + 1) * blocks) / parts) - first };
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
  /** Sweeps of `blocks` blocks of frequencies, the core speaking `language`; onReady() is called once, when the first worker
   *  is ready; onFailure(text) whenever the core fails in a worker, whose run then answers null,
   *  as a cancelled one does. */
  constructor(size, blocks, language, onReady, onFailure, brokenNotice) {
    /** What is said of a worker that failed (its reason in). */
    this.brokenNotice = brokenNotice;
    this.size = size;
    this.language = language;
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

  /** The second worker, started while the page is idle after its first run: it compiles the
   *  module then, not when a long run needs it (on two cores, the machine's every worker). The
   *  others wait for a long run: each holds its own memory. */
  prepare() {
    this.grow(Math.min(this.size, 2));
  }

  grow(count) {
    while (this.workers.length < count) {
      const index = this.workers.length;
      // Its name tells it the page's language: the core's texts are said in it.
      const worker = new Worker("worker.js", { name: `lang=${this.language}` });
      worker.onmessage = (event) => this.received(index, event.data);
      // A script that does not load, or an error the worker does not catch.
      worker.onerror = (event) => {
        event.preventDefault();
        this.broke(event.message || "worker.js");
      };
      worker.onmessageerror = () => this.broke("messageerror");
      this.workers.push(worker);
    }
  }

  /** A worker that failed to load or died: every run waiting ends as a failed one does, saying
   *  so, and fresh workers start when the next run needs them (not at once: a file that is
   *  missing would fail them again and again). */
  broke(what) {
    for (const worker of this.workers) worker.terminate();
    this.workers = [];
    this.hasSignals = false;
    const jobs = [...this.pending.values()];
    this.pending.clear();
    this.onFailure?.(this.brokenNotice(what));
    for (const job of jobs) job.resolve(null);
    // The page's first run waits for a ready worker: it is tried once more with a fresh one.
    if (this.onReady) {
      const ready = this.onReady;
      this.onReady = null;
      ready();
    }
  }

  received(index, data) {
    const arrived = now();
    if ("broken" in data) {
      this.broke(data.broken);
      return;
    }
    if ("ready" in data) {
      profile.fused = data.fused;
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
      // Where the worker's time went, and how long its answer took to reach the page.
      const done = data.result ?? data.part;
      if (done?.span) {
        const thread = `worker ${index}`;
        // A recalculation's stages: each computed, then handed to JavaScript.
        for (const { stage, start, computed, handed } of done.stages ?? []) {
          const name = STAGES[stage];
          profile.add(`  ${name}`, thread, start, computed);
          profile.add(`  ${name}: handing over`, thread, computed, handed);
        }
        profile.add(data.result ? "recalculation" : "sweep", thread, done.span.start, done.span.end);
        profile.add(data.result ? "sending the result" : "sending a part", thread, done.span.end, arrived);
      }
      job.resolve(data);
    }
  }

  /** One message to one worker; the reply, or null when the run was cancelled or failed. */
  ask(index, message, onProgress) {
    const id = ++this.nextId;
    this.grow(index + 1);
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
    // The parts start with the run itself: the other workers sweep at once, each taking the next
    // run of blocks as it is done with one, and the first joins them when its run is done, so
    // that none sits idle while another has work left. A run that fails fails in every part
    // alike, and the parts are dropped.
    const run = this.ask(0, { kind: "recalculate", settings, width, sweep: false });
    const shares = Array.from({ length: PARTS_PER_WORKER * this.size }, (_, i) => shareOf(i, PARTS_PER_WORKER * this.size, this.blocks));
    const done = new Array(shares.length).fill(0);
    const replies = new Array(shares.length);
    let total = 0;
    let next = 0;
    const sweep = async (index) => {
      while (next < shares.length) {
        const at = next++;
        const reply = await this.ask(index, { kind: "spectra", settings, ...shares[at] }, (count) => {
          done[at] = count;
          if (total) onProgress?.(done.reduce((a, b) => a + b, 0), total);
        });
        replies[at] = reply;
        // A cancel, or an error, which every part has alike: nothing more to sweep.
        if (reply === null || reply.part.error) next = shares.length;
      }
    };
    const others = Promise.all(this.workers.slice(1).map((_, i) => sweep(i + 1)));
    const first = run.then((reply) => (reply === null || reply.result.error ? null : sweep(0)));
    const parts = Promise.all([others, first]);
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
    await parts;
    const failed = replies.find((part) => part?.part.error);
    if (failed) return { result: { ...result, error: failed.part.error }, signals: [] };
    if (replies.some((part) => part === null || part === undefined)) return null;
    result.sequences.forEach((sequence, i) => (sequence.spectrum = joined(replies.map(({ part }) => part.spectra[i]))));
    return reply;
  }
}
