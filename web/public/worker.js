// Runs the core off the page's thread, in WebAssembly; the page starts one per core it may use.
// When ready it posts {ready, fused}: fused when it took the module with relaxed SIMD. Messages in, each with an id:
// - {kind: "recalculate", settings, width, sweep} -> {id, progress, total} while the spectra are
//   swept, then {id, result, signals}. With sweep false the spectra are left to "spectra";
// - {kind: "spectra", settings, first, count} -> {id, progress, total}, then
//   {id, part: {spectra: [amplitudes per sequence]} or {error}}: blocks [first, first + count);
// - {kind: "columns", lower, upper, width} -> {id, signals, received};
// - {kind: "channel", form, colours, lower, upper, width} -> {id, channel, received}: both
//   sequences of the last "recalculate" here through the channel the panel's form sets;
// - {kind: "form", key, bits, commas} -> {id, form: {key, shown, plain, tooLong}}: a coded form of
//   sequence 1 (as a run gave it), which a run whose settings' `form` asked for another left out;
// - {kind: "closeChannel"} -> {id}: the received signals are no longer drawn;
// - {kind: "tables", settings, tables} -> {id, zip}: the tables named, as one ZIP of CSV files;
// - {kind: "compare", session, codes} -> {id, svg, pdf, tsv}: sequence 1 of a session's text under
//   each code key, as «Сравнить коды…» shows, saves and copies it;
// - {kind: "report", session, extras} -> {id, pdf}: the lab report of a session's text and what
//   else the page shows (the core's reportPdf), a PDF's bytes;
// - {kind: "eyes", colours} -> {id, eyes}: the last channel's eyes in new colours, not passed again;
// Settings hold a record per sequence, {sequences: [{bits, code}, …], commas}; a recalculation's
// result a record per sequence too: {bits, counter, code, levels, spectrum, theory}.
// A result and a part hold their span as well: when the worker began and ended them ({start,
// end}, ms since the epoch), for the page's profile.
// Whatever fails in the core comes back as {id, failure}, with the text the page says.
// signals holds each sequence's {x, y} at the chart's width, from the last "recalculate" here;
// received the same of what the channel received (empty while none is set).
// The page cancels a run by ending its workers.
// Where the engine has relaxed SIMD, the module whose sweep fuses its multiply-adds: the same
// floats, sooner. A module of one function using f64x2.relaxed_madd tells.
const RELAXED_PROBE = new Uint8Array([
  0, 97, 115, 109, 1, 0, 0, 0, 1, 8, 1, 0x60, 3, 0x7b, 0x7b, 0x7b, 1, 0x7b, 3, 2, 1, 0,
  10, 13, 1, 11, 0, 0x20, 0, 0x20, 1, 0x20, 2, 0xfd, 0x87, 0x02, 0x0b,
]);
const fused = WebAssembly.validate(RELAXED_PROBE);
importScripts(fused ? "torival-fused.js" : "torival.js");

let torival = null;
let calculator = null;
/** How many frequencies pass between two reports of progress: a few blocks of the sweep's. */
let reportEvery = 0;

const ready = createTorival().then((module) => {
  torival = module;
  // The page's language, which it names the worker by.
  torival.setLanguage(self.name.startsWith("lang=") ? self.name.slice(5) : "ru");
  calculator = new torival.Calculator();
  const { frequencies, sweepBlocks } = torival.catalogue();
  reportEvery = 3 * (frequencies.length / sweepBlocks);
  self.postMessage({ ready: true, fused });
});

function signals(lower, upper, width) {
  return [0, 1].map((sequence) => calculator.signalColumns(sequence, lower, upper, width));
}

function received(lower, upper, width) {
  return [0, 1].map((sequence) => calculator.receivedColumns(sequence, lower, upper, width));
}

/** Now, in ms since the epoch: a worker's times compare with the page's. */
const now = () => performance.timeOrigin + performance.now();

/** Reports every few blocks: every block is more often than a page needs. */
function reporter(id) {
  let last = 0;
  return (done, total) => {
    if (done - last >= reportEvery || done === total) {
      last = done;
      self.postMessage({ id, progress: done, total });
    }
  };
}

/** The arrays' memory moves to the page instead of being copied. */
function buffersOf(...arrays) {
  return arrays.filter((array) => array instanceof Float32Array).map((array) => array.buffer);
}

// A module that does not load (a file missing or cut short) leaves this worker of no use: the
// page is told, and starts another when it next needs one.
ready.catch((error) => self.postMessage({ broken: String(error?.message ?? error) }));
self.addEventListener("unhandledrejection", (event) => self.postMessage({ broken: String(event.reason?.message ?? event.reason) }));

self.onmessage = async (event) => {
  // A message may come before the module is ready, as after a cancel.
  try {
    await ready;
  } catch {
    return;
  }
  const { id } = event.data;
  try {
    answer(event.data);
  } catch (error) {
    // The core's entries throw an Error with the text to say; the page ends the run with it
    // instead of waiting for ever.
    self.postMessage({ id, failure: String(error?.message ?? error) });
  }
};

function answer(message) {
  const { id, kind } = message;
  if (kind === "recalculate") {
    const { settings, width, sweep } = message;
    const start = now();
    const result = calculator.recalculate(settings, reporter(id), sweep);
    const drawn = result.error ? [] : signals(0, result.signalEnd, width);
    result.span = { start, end: now() };
    for (const stage of result.stages ?? []) {
      for (const key of ["start", "computed", "handed"]) stage[key] += performance.timeOrigin;
    }
    const arrays = result.sequences.flatMap(({ levels, spectrum, theory }) => [levels, spectrum, theory?.amplitude, theory?.low, theory?.high]);
    self.postMessage({ id, result, signals: drawn }, buffersOf(...arrays, ...drawn.flatMap((s) => [s.x, s.y])));
  } else if (kind === "spectra") {
    const { settings, first, count } = message;
    const start = now();
    const part = torival.Calculator.spectra(settings, first, count, reporter(id));
    part.span = { start, end: now() };
    self.postMessage({ id, part }, buffersOf(...(part.spectra ?? [])));
  } else if (kind === "columns") {
    const { lower, upper, width } = message;
    const drawn = signals(lower, upper, width);
    const under = received(lower, upper, width);
    self.postMessage({ id, signals: drawn, received: under }, buffersOf(...[...drawn, ...under].flatMap((s) => [s.x, s.y])));
  } else if (kind === "channel") {
    const { form, colours, lower, upper, width } = message;
    const channel = calculator.passChannel(form, colours);
    const under = received(lower, upper, width);
    self.postMessage({ id, channel, received: under }, buffersOf(...under.flatMap((s) => [s.x, s.y])));
  } else if (kind === "eyes") {
    const { colours } = message;
    const eyes = calculator.eyes(colours);
    self.postMessage({ id, eyes }, eyes.map((eye) => eye.buffer));
  } else if (kind === "form") {
    self.postMessage({ id, form: torival.Calculator.form(message.key, message.bits, message.commas) });
  } else if (kind === "closeChannel") {
    calculator.closeChannel();
    self.postMessage({ id });
  } else if (kind === "tables") {
    const zip = calculator.tables(message.settings, message.tables);
    self.postMessage({ id, zip }, [zip.buffer]);
  } else if (kind === "compare") {
    const compared = torival.compareCodes(message.session, message.codes);
    self.postMessage({ id, ...compared }, [compared.pdf.buffer]);
  } else if (kind === "report") {
    const pdf = torival.reportPdf(message.session, message.extras);
    self.postMessage({ id, pdf }, [pdf.buffer]);
  }
}
