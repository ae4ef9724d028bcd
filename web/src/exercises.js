// «Задания» on the page: the kind and variant chosen, the question, the answer area the exercise
// asks for, the check and the count, and the solution shown in the page's own views. Every rule
// and text comes from the application layer on the page's thread (tool.Exercises); this builds
// the elements and hands what they hold back.

const $ = (id) => document.getElementById(id);

export class ExercisePanel {
  /** loadTool() resolves to the page's core; showSolution(solution) puts a solution's bits, code
   *  and tab into the page and runs it; colours are the catalogue's {right, wrong}, limits its
   *  {drawnVariants, largestVariant, largestSheet}. */
  constructor(loadTool, showSolution, colours, limits) {
    this.loadTool = loadTool;
    this.colours = colours;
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
    const exercise = this.sitting?.start($("exercise-kind").value, variant);
    if (!exercise) return;
    this.variant = exercise.variant;
    $("exercise-variant").value = String(exercise.variant);
    $("exercise-question").textContent = exercise.text;
    this.say("", true);
    const form = $("exercise-answer");
    form.replaceChildren();
    this.inputs = exercise.fields.map((field) => {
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
      form.append(row);
      return input;
    });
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

