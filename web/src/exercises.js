// «Задания» on the page: the kind and variant chosen, the question, the answer area the exercise
// asks for, the check and the count, and the solution shown in the page's own views; or, with a
// class's test open, its questions one after another, every answer kept in the page's storage
// as it is typed, and «Сдать» downloading the answers to hand in. Every rule and text comes from
// the application layer on the page's thread (tool.Exercises, tool.Test); this builds the
// elements and hands what they hold back.

import { download } from "./files.js";
import { forgetLink, linkedExercise, linkedTest } from "./links.js";
import { textOf } from "./texts.js";

/** Where the test being sat is kept: every answer, as typed, survives a reload or a crash. */
const SITTING_KEY = "torival.sitting";

const $ = (id) => document.getElementById(id);

export class ExercisePanel {
  /** loadTool() resolves to the page's core; showSolution(solution) puts a solution's bits, code
   *  and tab into the page and runs it; colours are the catalogue's {right, wrong}, limits its
   *  {drawnVariants, largestVariant, largestSheet, maxTestBytes}, gridLook its levelGrid with the gridColour;
   *  conventions() gives sequence 1's, which its exercises are set by. */
  constructor(loadTool, showSolution, colours, limits, gridLook, conventions) {
    this.loadTool = loadTool;
    this.conventions = conventions;
    this.colours = colours;
    this.gridLook = gridLook;
    this.grid = null;
    this.limits = limits;
    $("exercise-variant").max = String(limits.largestVariant);
    $("sheet-count").max = String(limits.largestSheet);
    this.showSolution = showSolution;
    this.section = $("exercises");
    this.button = $("exercise-button");
    this.sitting = null;
    this.test = null;
    /** The LMS activity the page reports to, or null outside one. */
    this.lms = null;
    this.variant = 0;
    this.kind = "";
    this.solutionShown = false;
    this.inputs = [];
    this.button.addEventListener("click", () => (this.open ? this.close() : this.openPanel()));
    $("exercise-new").addEventListener("click", () => (this.lms ? this.startNextAssigned() : this.start(this.drawnVariant())));
    $("exercise-kind").addEventListener("change", () => this.start(Number($("exercise-variant").value) || this.drawnVariant()));
    // A variant typed starts its exercise; the same one again keeps what was answered.
    $("exercise-variant").addEventListener("change", () => {
      const variant = Number($("exercise-variant").value);
      if (Number.isInteger(variant) && variant >= 1 && variant !== this.variant) this.start(variant);
    });
    $("exercise-check").addEventListener("click", () => this.check());
    $("print-sheet").addEventListener("click", () => this.printSheet());
    $("exercise-solution").addEventListener("click", () => this.solve());
    // Enter in an answer field checks it; the form itself is never sent.
    $("exercise-answer").addEventListener("submit", (event) => event.preventDefault());
    $("exercise-answer").addEventListener("keydown", (event) => {
      if (event.key !== "Enter" || !(event.target instanceof HTMLInputElement)) return;
      event.preventDefault();
      // In a test nothing is checked: Enter goes on to the next question.
      if (this.testOpen) this.goTo(this.test.shown().at + 1);
      else this.check();
    });
    $("exercise-answer").addEventListener("input", () => this.keepTyped());
    $("exercise-answer").addEventListener("change", () => this.keepTyped());
    $("test-begin").addEventListener("click", () => {
      const index = $("test-learner").selectedIndex - 1;
      if (index < 0) return;
      this.test.choose(index);
      this.storeTest();
      this.showTest();
    });
    $("test-back").addEventListener("click", () => this.goTo(this.test.shown().at - 1));
    $("test-next").addEventListener("click", () => this.goTo(this.test.shown().at + 1));
    $("test-hand-in").addEventListener("click", () => this.handIn());
    $("test-close").addEventListener("click", () => this.closeTest());
    // A test's link pasted into the address of the open page changes only its fragment.
    window.addEventListener("hashchange", async () => {
      await this.openLinkedExercise();
      const linked = linkedTest(limits.maxTestBytes);
      if (linked === null) return;
      forgetLink();
      const text = await linked.catch(() => null);
      const refused = text === null ? textOf("test.linkBroken") : await this.openTest(text);
      if (refused) this.say(refused, false);
    });
  }

  get testOpen() {
    return Boolean(this.test?.isOpen());
  }

  /** What the grid is worked through: the test's question, or the exercise. */
  get gridSource() {
    return this.testOpen ? this.test : this.sitting;
  }

  /** Opens a class's test file's text; resolves to the reason it was refused, or null. */
  async openTest(text) {
    const tool = await this.loadTool();
    const opened = new tool.Test();
    const said = opened.open(text);
    if (said.error !== undefined) {
      opened.delete();
      return said.error;
    }
    // Answers to another test not handed in would be lost: asked first.
    if (this.test?.shown().chosen && !window.confirm(textOf("test.replaceAsk"))) {
      opened.delete();
      return null;
    }
    this.test?.delete();
    this.test = opened;
    this.storeTest();
    await this.openPanel();
    this.showTest();
    return null;
  }

  /** A test a link brings, else the one kept by the last visit, sat on from where it was left.
   *  Resolves to what is to be said of a link that could not be taken, or "". */
  async restoreTest(limit) {
    await this.openLinkedExercise();
    const linked = linkedTest(limit);
    if (linked !== null) {
      forgetLink();
      const text = await linked.catch(() => null);
      const refused = text === null ? textOf("test.linkBroken") : await this.openTest(text);
      if (refused === null) return "";
      // The link's test could not be taken: the one being sat, if any, goes on.
      await this.restoreKept();
      return refused;
    }
    await this.restoreKept();
    return "";
  }

  /** The variant a link names (a Moodle question's feedback), opened in «Задания». */
  async openLinkedExercise() {
    const linked = linkedExercise();
    if (linked === null) return;
    forgetLink();
    await this.openPanel();
    if (this.testOpen) return;
    const kinds = $("exercise-kind");
    if ([...kinds.options].some((option) => option.value === linked.kind)) kinds.value = linked.kind;
    this.start(linked.variant);
  }

  async restoreKept() {
    if (this.testOpen) return;
    const kept = localStorage.getItem(SITTING_KEY);
    if (kept === null) return;
    const tool = await this.loadTool();
    const test = new tool.Test();
    if (!test.restore(kept)) {
      test.delete();
      return;
    }
    this.test = test;
    await this.openPanel();
    this.showTest();
  }

  storeTest() {
    try {
      if (this.testOpen) localStorage.setItem(SITTING_KEY, this.test.state());
      else localStorage.removeItem(SITTING_KEY);
    } catch {
      this.say(textOf("test.notKeptHere"), false);
    }
  }

  /** The panel as the test stands: who to choose, or the question shown and its answer. */
  showTest() {
    const open = this.testOpen;
    for (const id of ["exercise-practice", "exercise-practice-actions", "exercise-sheet-actions"]) $(id).hidden = open;
    $("test-bar").hidden = !open;
    this.say("", true);
    if (!open) {
      this.start(this.variant || this.drawnVariant());
      return;
    }
    const shown = this.test.shown();
    $("test-title").textContent = shown.title;
    $("test-who").hidden = shown.chosen;
    $("test-moves").hidden = !shown.chosen;
    if (!shown.chosen) {
      const learners = $("test-learner");
      learners.replaceChildren(new Option("", ""));
      for (const learner of this.test.learners()) learners.add(new Option(learner, learner));
      $("exercise-question").textContent = "";
      this.buildArea([], []);
      learners.focus();
      return;
    }
    $("test-back").disabled = shown.at === 0;
    $("test-next").disabled = shown.at + 1 >= shown.count;
    $("test-progress").textContent = shown.progress;
    $("exercise-question").textContent = shown.text;
    this.buildArea(shown.fields, shown.typed);
    (this.grid?.canvas ?? this.inputs[0])?.focus();
  }

  goTo(question) {
    if (!this.testOpen) return;
    const shown = this.test.shown();
    if (question < 0 || question >= shown.count) return;
    this.test.go(question);
    this.storeTest();
    this.showTest();
  }

  /** What the answer area holds, kept at once while a test is sat. */
  keepTyped() {
    if (!this.testOpen || !this.test.shown().chosen) return;
    this.test.keep(this.typed());
    this.storeTest();
    $("test-progress").textContent = this.test.shown().progress;
  }

  handIn() {
    if (!this.testOpen || !this.test.shown().chosen) return;
    download(this.test.answerFileName(), new Blob([this.test.answerFile()], { type: "application/json" }));
    this.say(textOf("test.handedInHere").replace("{file}", this.test.answerFileName()), true);
  }

  closeTest() {
    if (this.test?.shown().chosen && !window.confirm(textOf("test.closeAsk"))) return;
    this.test?.close();
    this.storeTest();
    this.showTest();
  }

  get open() {
    return !this.section.hidden;
  }

  async openPanel() {
    this.section.hidden = false;
    this.button.setAttribute("aria-expanded", "true");
    const tool = await this.loadTool();
    if (!this.sitting) {
      this.sitting = new tool.Exercises();
      const kinds = $("exercise-kind");
      for (const { key, name } of tool.exerciseKinds()) kinds.add(new Option(name, key));
      $("exercise-count").textContent = this.sitting.count();
      if (this.lms) this.startNextAssigned();
      else if (!this.testOpen) this.start(this.drawnVariant());
    }
    this.section.scrollIntoView({ block: "nearest" });
    if (!this.testOpen) $("exercise-kind").focus();
  }

  close() {
    this.section.hidden = true;
    this.button.setAttribute("aria-expanded", "false");
    this.button.focus();
  }

  start(variant) {
    if (this.testOpen) return;
    const exercise = this.sitting?.start($("exercise-kind").value, variant, this.conventions());
    if (!exercise) return;
    this.variant = exercise.variant;
    this.kind = exercise.kind;
    this.solutionShown = false;
    $("exercise-variant").value = String(exercise.variant);
    $("exercise-question").textContent = exercise.text;
    this.say("", true);
    this.buildArea(exercise.fields, []);
  }

  /** The answer area of `fields`, the texts `typed` put back. */
  buildArea(fields, typed) {
    const form = $("exercise-answer");
    form.replaceChildren();
    this.grid = null;
    this.inputs = fields.map((field, f) => {
      const given = typed[f] ?? "";
      if (field.input === "levels") this.grid = this.buildGrid(form);
      const row = document.createElement("label");
      row.className = "exercise-field";
      let input;
      if (field.input === "flag") {
        input = Object.assign(document.createElement("input"), { type: "checkbox", checked: given === "1" });
        row.append(input, " ", field.label);
      } else {
        if (field.input === "choice") {
          input = document.createElement("select");
          input.add(new Option("", "-1"));
          field.choices.forEach((choice, i) => input.add(new Option(choice, String(i))));
          if (given !== "") input.value = given;
        } else {
          input = Object.assign(document.createElement("input"), { type: "text", autocomplete: "off", spellcheck: false, value: given });
        }
        row.append(field.label, " ", input);
      }
      input.id = `answer-${field.key}`;
      if (field.input === "levels" && this.grid) {
        // The levels typed are drawn, and what is drawn is typed: one answer in two forms.
        input.addEventListener("input", () => {
          this.gridSource.readIntoGrid(input.value);
          this.paintGrid();
        });
        this.grid.field = input;
      }
      form.append(row);
      return input;
    });
    if (this.grid) this.paintGrid();
  }

  /** The grid an encode exercise's signal is drawn on: a canvas the application layer's picture
   *  is painted on, worked by the pointer and the keys it names. */
  buildGrid(form) {
    const caption = Object.assign(document.createElement("span"), {
      id: "answer-grid-caption",
      textContent: textOf("exercise.input.grid"),
    });
    const canvas = Object.assign(document.createElement("canvas"), { id: "answer-grid", tabIndex: 0 });
    canvas.setAttribute("role", "img");
    canvas.setAttribute("aria-labelledby", "answer-grid-caption");
    const scroller = Object.assign(document.createElement("div"), { className: "exercise-grid" });
    scroller.append(canvas);
    const block = Object.assign(document.createElement("div"), { className: "exercise-field exercise-grid-field" });
    block.append(caption, scroller);
    form.append(block);
    const grid = { canvas, field: null };
    const look = this.gridLook;
    const drawn = (text) => {
      if (grid.field) grid.field.value = text;
      this.paintGrid();
      this.keepTyped();
    };
    canvas.addEventListener("pointerdown", (event) => {
      const box = canvas.getBoundingClientRect();
      const column = Math.floor((event.clientX - box.left - look.rowLabelWidth) / look.cellWidth);
      const row = Math.floor((event.clientY - box.top - look.columnLabelHeight) / look.cellHeight);
      if (column < 0 || row < 0) return;
      event.preventDefault();
      canvas.focus();
      drawn(this.gridSource.chooseOnGrid(column, row));
    });
    canvas.addEventListener("keydown", (event) => {
      const text = this.gridSource.keyOnGrid(event.key);
      if (text === null) return;
      event.preventDefault();
      drawn(text);
    });
    canvas.addEventListener("focus", () => this.paintGrid());
    canvas.addEventListener("blur", () => this.paintGrid());
    return grid;
  }

  paintGrid() {
    const picture = this.gridSource?.grid();
    if (!picture || !this.grid) return;
    const look = this.gridLook;
    const { canvas } = this.grid;
    const width = look.rowLabelWidth + picture.columns * look.cellWidth + 1;
    const height = look.columnLabelHeight + picture.rows * look.cellHeight + 1;
    const ratio = window.devicePixelRatio || 1;
    if (canvas.width !== Math.round(width * ratio)) {
      canvas.width = Math.round(width * ratio);
      canvas.height = Math.round(height * ratio);
      canvas.style.width = `${width}px`;
      canvas.style.height = `${height}px`;
    }
    const g = canvas.getContext("2d");
    g.setTransform(ratio, 0, 0, ratio, 0, 0);
    const style = getComputedStyle(canvas);
    const left = look.rowLabelWidth;
    const top = look.columnLabelHeight;
    const w = look.cellWidth;
    const h = look.cellHeight;
    g.fillStyle = "#fff";
    g.fillRect(0, 0, width, height);
    g.fillStyle = this.colours.wrong;
    g.globalAlpha = look.wrongAlpha / 255;
    for (const column of picture.wrong) g.fillRect(left + column * w, top, w, picture.rows * h);
    g.globalAlpha = 1;
    g.fillStyle = style.color;
    g.font = `13px ${style.fontFamily}`;
    g.textBaseline = "middle";
    g.textAlign = "right";
    picture.rowLabels.forEach((label, row) => g.fillText(label, left - 4, top + row * h + h / 2));
    g.textAlign = "center";
    picture.columnLabels.forEach((label, column) => label && g.fillText(label, left + column * w + w, top / 2));
    // Thin lines between half bits, darker ones between bits.
    g.lineWidth = 1;
    for (let column = 0; column <= picture.columns; column++) {
      g.strokeStyle = column % 2 === 0 ? look.bitLine : look.gridColour;
      g.beginPath();
      g.moveTo(left + column * w + 0.5, top);
      g.lineTo(left + column * w + 0.5, top + picture.rows * h);
      g.stroke();
    }
    g.strokeStyle = look.gridColour;
    for (let row = 0; row <= picture.rows; row++) {
      g.beginPath();
      g.moveTo(left, top + row * h + 0.5);
      g.lineTo(left + picture.columns * w, top + row * h + 0.5);
      g.stroke();
    }
    g.strokeStyle = look.trace;
    g.lineWidth = look.traceWidth;
    g.lineCap = "square";
    g.beginPath();
    for (const [x0, y0, x1, y1] of picture.trace) {
      g.moveTo(left + x0 * w, top + y0 * h);
      g.lineTo(left + x1 * w, top + y1 * h);
    }
    g.stroke();
    if (document.activeElement === canvas && picture.columns > 0) {
      g.strokeStyle = "#000080";
      g.lineWidth = 2;
      g.strokeRect(left + picture.cursor * w + 1, top + 1, w - 2, picture.rows * h - 2);
    }
  }

  /** A sheet of variants of the chosen kind from the shown variant on, with their key, printed
   *  from a frame of its own so that the page itself is not. */
  async printSheet() {
    const tool = await this.loadTool();
    const count = Math.min(Math.max(Math.trunc(Number($("sheet-count").value)) || 1, 1), this.limits.largestSheet);
    const sheet = tool.exerciseSheet($("exercise-kind").value || "any", this.variant || 1, count, this.conventions());
    $("sheet-frame")?.remove();
    const frame = document.createElement("iframe");
    frame.id = "sheet-frame";
    frame.className = "sheet-frame";
    frame.title = sheet.title;
    document.body.append(frame);
    const page = frame.contentDocument;
    page.documentElement.lang = document.documentElement.lang;
    // A variant to a page, so that each can be handed out; the key only when asked for.
    const style = page.createElement("style");
    style.textContent =
      "body { font: 12pt sans-serif; } pre { white-space: pre-wrap; font: inherit; margin: 0; }" +
      " section { break-after: page; break-inside: avoid; } section:last-child { break-after: auto; }";
    page.head.append(style);
    const blocks = [...sheet.variants];
    if ($("sheet-key").checked) blocks.push(sheet.key);
    for (const text of blocks) {
      const section = page.createElement("section");
      section.append(Object.assign(page.createElement("pre"), { textContent: text }));
      page.body.append(section);
    }
    frame.contentWindow.addEventListener("afterprint", () => frame.remove());
    frame.contentWindow.print();
  }

  typed() {
    return this.inputs.map((input) => (input.type === "checkbox" ? (input.checked ? "1" : "0") : input.value));
  }

  check() {
    if (!this.sitting || this.testOpen) return;
    const said = this.sitting.check(this.typed());
    this.say(said.text, said.correct);
    if (said.readable) this.lms?.checked(this.kind, this.variant, said.correct, this.solutionShown);
    this.paintGrid();
    $("exercise-count").textContent = this.sitting.count();
  }

  solve() {
    const solution = this.sitting?.solution();
    if (!solution) return;
    this.solutionShown = true;
    this.say(solution.text, true);
    this.showSolution(solution);
  }

  /** Reports to an LMS from now on: its exercises are the ones set. */
  async useLms(lms) {
    this.lms = lms;
    await this.openPanel();
    if (!this.testOpen) this.startNextAssigned();
  }

  /** The next of the learner's exercises in the LMS. */
  startNextAssigned() {
    const { kind, variant } = this.lms.next();
    $("exercise-kind").value = kind;
    this.start(variant);
  }

  drawnVariant() {
    return 1 + Math.floor(Math.random() * this.limits.drawnVariants);
  }

  say(text, right) {
    const result = $("exercise-result");
    result.textContent = text;
    result.style.color = right ? this.colours.right : this.colours.wrong;
  }
}

