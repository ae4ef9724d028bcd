// The page inside a learning management system, as a SCORM 1.2 activity: it finds the run-time's
// API in the windows above it, sets the learner's exercises from their id there, and reports each
// check's score and status, keeping what was done between visits. Outside an LMS there is no API
// and nothing here runs. What is set, scored and kept is the application layer's (tool.Lms).

/** How many windows up the API is looked for: an LMS nests its frames a few levels deep. */
const SEARCH_DEPTH = 10;

function apiAbove(start) {
  let win = start;
  for (let level = 0; win && level < SEARCH_DEPTH; level++) {
    try {
      if (win.API && typeof win.API.LMSInitialize === "function") return win.API;
    } catch {
      // A window of another origin: its API is not for this page.
    }
    if (win.parent === win) break;
    win = win.parent;
  }
  return null;
}

/** The LMS's SCORM 1.2 API, or null outside one. */
export function lmsApi() {
  if (window.parent !== window) {
    const found = apiAbove(window.parent);
    if (found) return found;
  }
  return window.opener ? apiAbove(window.opener) : null;
}

export class LmsActivity {
  /** api: the run-time's; tool: the page's core; defaultMastery: the score to pass, in percent,
   *  where the LMS names none. */
  constructor(api, tool, defaultMastery) {
    this.api = api;
    this.finished = false;
    api.LMSInitialize("");
    const learner = api.LMSGetValue("cmi.core.student_id") || "";
    this.record = new tool.Lms(learner);
    this.record.restore(api.LMSGetValue("cmi.suspend_data") || "");
    const mastery = Number(api.LMSGetValue("cmi.student_data.mastery_score"));
    this.mastery = Number.isFinite(mastery) && mastery > 0 ? mastery : defaultMastery;
    this.report();
    window.addEventListener("pagehide", () => this.finish());
  }

  /** The next exercise to set: {kind, variant}. */
  next() {
    return this.record.next();
  }

  checked(kind, variant, correct, solutionShown) {
    this.record.checked(kind, variant, correct, solutionShown);
    this.report();
  }

  report() {
    const { api, record } = this;
    api.LMSSetValue("cmi.core.score.min", "0");
    api.LMSSetValue("cmi.core.score.max", String(record.most()));
    api.LMSSetValue("cmi.core.score.raw", String(record.score()));
    api.LMSSetValue("cmi.core.lesson_status", record.status(this.mastery));
    api.LMSSetValue("cmi.suspend_data", record.kept());
    api.LMSCommit("");
  }

  finish() {
    if (this.finished) return;
    this.finished = true;
    this.report();
    this.api.LMSFinish("");
  }
}
