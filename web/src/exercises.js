// «Задания» on the page: the kind and variant chosen, the question, the answer area the exercise
// asks for, the check and the count, and the solution shown in the page's own views. Every rule
// and text comes from the application layer on the page's thread (tool.Exercises); this builds
// the elements and hands what they hold back.

import { textOf } from "./texts.js";

const $ = (id) => document.getElementById(id);

export class ExercisePanel {
  /** loadTool() resolves to the page's core; showSolution(solution) puts a solution's bits, code
   *  and tab into the page and runs it; colours are the catalogue's {right, wrong}, limits its
   *  {drawnVariants, largestVariant, largestSheet}, gridLook its levelGrid with the gridColour;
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
    this.variant = 0;
    this.inputs = [];
    this.button.addEventListener("click", () => (this.open ? this.close() : this.openPanel()));
    $("exercise-new").addEventListener("click", () => this.start(this.drawnVariant()));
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
      this.check();
    });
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
      this.start(this.drawnVariant());
    }
    this.section.scrollIntoView({ block: "nearest" });
    $("exercise-kind").focus();
  }

  close() {
    this.section.hidden = true;
    this.button.setAttribute("aria-expanded", "false");
    this.button.focus();
  }

  start(variant) {
    const exercise = this.sitting?.start($("exercise-kind").value, variant, this.conventions());
    if (!exercise) return;
    this.variant = exercise.variant;
    $("exercise-variant").value = String(exercise.variant);
    $("exercise-question").textContent = exercise.text;
    this.say("", true);
    const form = $("exercise-answer");
    form.replaceChildren();
    this.grid = null;
    this.inputs = exercise.fields.map((field) => {
      if (field.input === "levels") this.grid = this.buildGrid(form);
      const row = document.createElement("label");
      row.className = "exercise-field";
      let input;
      if (field.input === "flag") {
        input = Object.assign(document.createElement("input"), { type: "checkbox" });
        row.append(input, " ", field.label);
      } else {
        if (field.input === "choice") {
          input = document.createElement("select");
          input.add(new Option("", "-1"));
          field.choices.forEach((choice, i) => input.add(new Option(choice, String(i))));
        } else {
          input = Object.assign(document.createElement("input"), { type: "text", autocomplete: "off", spellcheck: false });
        }
        row.append(field.label, " ", input);
      }
      input.id = `answer-${field.key}`;
      if (field.input === "levels" && this.grid) {
        // The levels typed are drawn, and what is drawn is typed: one answer in two forms.
        input.addEventListener("input", () => {
          this.sitting.readIntoGrid(input.value);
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
    };
    canvas.addEventListener("pointerdown", (event) => {
      const box = canvas.getBoundingClientRect();
      const column = Math.floor((event.clientX - box.left - look.rowLabelWidth) / look.cellWidth);
      const row = Math.floor((event.clientY - box.top - look.columnLabelHeight) / look.cellHeight);
      if (column < 0 || row < 0) return;
      event.preventDefault();
      canvas.focus();
      drawn(this.sitting.chooseOnGrid(column, row));
    });
    canvas.addEventListener("keydown", (event) => {
      const text = this.sitting.keyOnGrid(event.key);
      if (text === null) return;
      event.preventDefault();
      drawn(text);
    });
    canvas.addEventListener("focus", () => this.paintGrid());
    canvas.addEventListener("blur", () => this.paintGrid());
    return grid;
  }

  paintGrid() {
    const picture = this.sitting?.grid();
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
    const text = tool.exerciseSheet($("exercise-kind").value || "any", this.variant || 1, count);
    $("sheet-frame")?.remove();
    const frame = document.createElement("iframe");
    frame.id = "sheet-frame";
    frame.className = "sheet-frame";
    frame.title = text.split("\n")[0];
    document.body.append(frame);
    const sheet = frame.contentDocument;
    sheet.documentElement.lang = document.documentElement.lang;
    sheet.body.append(Object.assign(sheet.createElement("pre"), { textContent: text }));
    sheet.body.style.font = "12pt sans-serif";
    sheet.querySelector("pre").style.whiteSpace = "pre-wrap";
    frame.contentWindow.addEventListener("afterprint", () => frame.remove());
    frame.contentWindow.print();
  }

  typed() {
    return this.inputs.map((input) => (input.type === "checkbox" ? (input.checked ? "1" : "0") : input.value));
  }

  check() {
    if (!this.sitting) return;
    const said = this.sitting.check(this.typed());
    this.say(said.text, said.correct);
    this.paintGrid();
    $("exercise-count").textContent = this.sitting.count();
  }

  solve() {
    const solution = this.sitting?.solution();
    if (!solution) return;
    this.say(solution.text, true);
    this.showSolution(solution);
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

