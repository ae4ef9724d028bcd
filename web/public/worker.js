// Runs the calculation off the page's thread: torival-cli's run in WebAssembly. Messages in:
// {id, seq1, seq2, code1, code2, commas, table}; out: {id, progress} while the spectra are swept, then
// {id, status, output, messages}. The page cancels a run by ending this worker.
importScripts("torival.js");

const ready = createTorival();

self.onmessage = async (event) => {
  const { id, seq1, seq2, code1, code2, commas, table } = event.data;
  const torival = await ready;
  let last = 0;
  const run = torival.calculate(seq1, seq2, code1, code2, commas, table || "", (done) => {
    // Every 8 frequencies is more often than a page needs to hear.
    if (done - last >= 40 || done % 800 === 0) {
      last = done;
      self.postMessage({ id, progress: done });
    }
  });
  self.postMessage({ id, status: run.status, output: run.output, messages: run.messages });
};
