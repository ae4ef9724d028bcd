// Runs the core off the page's thread, in WebAssembly. When ready it posts {catalogue}. Messages
// in, each with an id: {kind: "recalculate", settings, width} -> {id, progress, total} while the
// spectra are swept, then {id, result, signals}; {kind: "columns", lower, upper, width} ->
// {id, signals}; {kind: "table", settings, table} -> {id, text}. signals holds each sequence's
// {x, y} at the chart's width. The page cancels a run by ending this worker.
importScripts("torival.js");

let session = null;

const ready = createTorival().then((torival) => {
  session = new torival.Session();
  self.postMessage({ catalogue: torival.catalogue() });
});

function signals(lower, upper, width) {
  return [1, 2].map((which) => session.signalColumns(which, lower, upper, width));
}

/** The arrays' memory moves to the page instead of being copied. */
function buffersOf(result, drawn) {
  const arrays = [];
  if (result && !result.error) arrays.push(result.levels1, result.levels2, result.spectrum1, result.spectrum2);
  for (const signal of drawn ?? []) arrays.push(signal.x, signal.y);
  return arrays.map((array) => array.buffer);
}

self.onmessage = async (event) => {
  // A message may come before the module is ready, as after a cancel.
  await ready;
  const { id, kind } = event.data;
  if (kind === "recalculate") {
    let last = 0;
    const result = session.recalculate(event.data.settings, (done, total) => {
      // Every 8 frequencies is more often than a page needs to hear.
      if (done - last >= 40 || done === total) {
        last = done;
        self.postMessage({ id, progress: done, total });
      }
    });
    const drawn = result.error ? null : signals(0, result.signalEnd, event.data.width);
    self.postMessage({ id, result, signals: drawn }, buffersOf(result, drawn));
  } else if (kind === "columns") {
    const drawn = signals(event.data.lower, event.data.upper, event.data.width);
    self.postMessage({ id, signals: drawn }, buffersOf(null, drawn));
  } else if (kind === "table") {
    self.postMessage({ id, text: session.table(event.data.settings, event.data.table) });
  }
};
