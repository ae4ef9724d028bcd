// A run in the workers as the learner sees it: what it computes from, and its progress. The page
// takes input while a run computes; one that lasts beyond the design's delay shows the progress
// dialog, whose bar counts to the total the core announces and whose «Отмена» cancels it.

import { profile } from "./profile.js";

const $ = (id) => document.getElementById(id);

/** What a run computes from: a record per sequence, as the core holds them. */
export function runSettings(fields, codeBoxes, commas) {
  return {
    sequences: fields.map((field, i) => ({ bits: field.value, code: codeBoxes[i].value })),
    commas,
  };
}

/** `run(onProgress)`, with the progress shown after `delay` ms; `cancel()` ends it (its promise
 *  then resolves to null). Resolves to what `run` does. */
export function withProgress(run, { delay, cancel }) {
  const dialog = $("progress");
  const bar = $("progress-bar");
  bar.value = 0;
  const timer = setTimeout(() => profile.time("progress dialog", () => dialog.showModal()), delay);
  document.body.classList.add("busy");
  $("cancel").onclick = cancel;
  return run((done, total) => {
    bar.max = total;
    bar.value = done;
  }).finally(() => {
    clearTimeout(timer);
    if (dialog.open) dialog.close();
    document.body.classList.remove("busy");
  });
}
