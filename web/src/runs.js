// A run in the workers as the learner sees it: what it computes from, and its progress. The page
// takes input while a run computes; one that lasts beyond the design's delay shows the progress
// dialog, whose bar counts to the total the core announces and whose «Отмена» (or Escape) cancels
// it. The dialog holds the page as a modal one does, by a veil and the keyboard, without making
// the page inert: that would lay out again a field of a million characters, at a quarter of a
// second.

import { profile } from "./profile.js";

const $ = (id) => document.getElementById(id);

/** What a run computes from: a record per sequence, as the core holds them. */
export function runSettings(fields, codeBoxes, conventions, commas) {
  return {
    sequences: fields.map((field, i) => ({ bits: field.value, code: codeBoxes[i].value, conventions: conventions[i] })),
    commas,
  };
}

/** `run(onProgress)`, with the progress shown after `delay` ms; `cancel()` ends it (its promise
 *  then resolves to null). Resolves to what `run` does. */
/** The runs in progress: the dialog is one for all of them, and goes with the last. */
let running = 0;
/** What had the focus before the dialog took it. */
let focused = null;

export function withProgress(run, { delay, cancel }) {
  const dialog = $("progress");
  const bar = $("progress-bar");
  bar.value = 0;
  running += 1;
  // While it shows, keys reach the dialog alone: Escape cancels, Tab stays on «Отмена».
  const hold = (event) => {
    if (event.key === "Escape") cancel();
    if (event.key === "Escape" || event.key === "Tab" || !dialog.contains(event.target)) {
      event.preventDefault();
      event.stopPropagation();
    }
  };
  const timer = setTimeout(() => {
    profile.time("progress dialog", () => {
      // Each run holds the keys while it lasts, and lets them go when it ends, however the
      // runs overlap (a double click starts two).
      document.addEventListener("keydown", hold, true);
      if (dialog.open) return;
      focused = document.activeElement;
      $("progress-veil").hidden = false;
      dialog.show();
      $("cancel").focus();
    });
  }, delay);
  document.body.classList.add("busy");
  $("cancel").onclick = cancel;
  return run((done, total) => {
    bar.max = total;
    bar.value = done;
  }).finally(() => {
    clearTimeout(timer);
    document.removeEventListener("keydown", hold, true);
    running -= 1;
    if (running > 0) return;
    if (dialog.open) {
      dialog.close();
      $("progress-veil").hidden = true;
      focused?.focus();
    }
    document.body.classList.remove("busy");
  });
}
